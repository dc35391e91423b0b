/*
 * Runs the customer and supplier list windows and their find dialog, with PartyKind choosing
 * fields, captions and dialogs. bindWindow wires the form's controls, FormActivate loads the rows,
 * and the actions that change parties end in reload, which queries again and returns to the
 * focused party. Rows are narrowed in two ways that replace each other: searchKeys looks for one
 * key in several fields, while filterData tests one text per field. The find dialog writes its
 * inputs into the list's public criteria and then calls filterData. The session's OpenerCode and
 * PickedKey carry state between windows, so they are set or cleared around each call.
 */
#include "partylist.h"
#include "clock.h"
#include "core/user.h"
#include "core/zone.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "ghsgl.h"
#include "ghsgl_copy.h"
#include "ghsgl_import.h"
#include "ghsgl_type.h"
#include "khgl.h"
#include "khgl_import.h"
#include "khgl_type.h"
#include "partyui.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "ui_ghsgl_jm.h"
#include "uikit.h"
#include "zone.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>

namespace {
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// The field name doubles as the caption, since a hidden column shows no heading. Such columns
// still give the window values to read, such as the row's key.
ColumnSpec hidden(const QString& field) {
    ColumnSpec c{field, field};
    c.hidden = true;
    return c;
}

// Builds the grid for one kind. Fields that both kinds have under different names come from
// PartyDef; those written as literals are the same for both or belong to one kind.
QList<ColumnSpec> listColumns(PartyKind kind) {
    const bool customer = kind == PartyKind::Customer;
    const PartyDef& d = PartyOf(kind);
    QList<ColumnSpec> c;
    c << hidden("id") << hidden(d.sn);
    ColumnSpec name{d.name,
                    customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"),
                    160,
                    {},
                    FooterKind::Count,
                    customer ? QStringLiteral("合计：") : QStringLiteral("合计：  ")};
    c << name << ColumnSpec{d.lxr, QStringLiteral("联系人"), 70}
      << ColumnSpec{d.tele, QStringLiteral("联系电话"), 100};
    if (customer)
        c << ColumnSpec{"ktname", QStringLiteral("客户类型"), 80};
    else
        c << ColumnSpec{"gt_name", QStringLiteral("供货商类型"), 80};
    // The balance column gets the money format for customers and an empty format for suppliers.
    c << ColumnSpec{"z_name", QStringLiteral("所属地区"), 80}
      << ColumnSpec{d.balance, customer ? QStringLiteral("我方应收金额") : QStringLiteral("我方应付金额"),
                    100, customer ? kMoney : QString()}
      << ColumnSpec{d.address, QStringLiteral("联系地址"), 140}
      << ColumnSpec{d.isDefault, customer ? QStringLiteral("默认客户") : QStringLiteral("默认供货商"), 60,
                    QStringLiteral("check")}
      << ColumnSpec{d.forbid, QStringLiteral("禁用"), 40, QStringLiteral("check")}
      << ColumnSpec{d.jm, QStringLiteral("简码"), 70} << ColumnSpec{d.note, QStringLiteral("备注"), 120};
    if (customer)
        c << ColumnSpec{"kh_uname", QStringLiteral("业务员"), 100} << hidden("kh_usn") << hidden("kt_sn")
          << hidden("kt_name");
    else
        c << hidden("ghs_pl");
    ColumnSpec ck{"ck_name", QStringLiteral("所属仓库"), 80};
    // The test is a function, not a value, so cs_shtc is read whenever the column's visibility is
    // asked for and not once while the list is built.
    ck.visible = [] { return StrIsTrue(SysParams().cs_shtc); };
    c << ck;
    return c;
}

// The key field d.sn is among them, so a party can be found by it although the grid hides that
// column.
QStringList quickFields(const PartyDef& d) {
    return {d.sn, d.name, d.jm, d.lxr, d.tele, d.address};
}

} // namespace

// Texts are not trimmed here, so a lone blank would count as a criterion. TPartySearch::btnOKClick
// trims each one before storing it.
bool PartyCriteria::empty() const {
    return name.isEmpty() && lxr.isEmpty() && tele.isEmpty() && address.isEmpty() && type.isEmpty() &&
           zone.isEmpty();
}

// ---- the list ----

TPartyList::TPartyList(PartyKind kind, QWidget* parent) : TListWindow(parent), m_kind(kind) {}

// The grid and tkey must exist on the form, as they are used without a test. The buttons may be
// absent: findChild gives null for them and the wiring is skipped, so forms with different button
// sets can share this method.
void TPartyList::bindWindow() {
    bindGrid(Ctl<QTableView>(this, "cxGridView"));
    setColumnSpecs(listColumns(m_kind));
    auto* key = Ctl<QLineEdit>(this, "tkey");
    InstallSearchKeyFilter(key);
    onSignal(key, &QLineEdit::returnPressed, [this] { searchKeys(); });
    const auto click = [this](const char* name, void (TPartyList::*slot)()) {
        if (auto* b = Ctl<QPushButton>(this, QString::fromLatin1(name))) onClick(b, slot);
    };
    click("btnSearch2", &TPartyList::searchKeys);
    click("btn_Add", &TPartyList::btnAddClick);
    click("btn_Modi", &TPartyList::btnModiClick);
    click("btn_Dele", &TPartyList::btnDeleClick);
    click("btn_Search", &TPartyList::btnSearchClick);
    click("btn_Prin", &TPartyList::btnPrinClick);
    click("btn_Export", &TPartyList::btnExportClick);
    click("btn_Import", &TPartyList::btnImportClick);
    click("btn_Copy", &TPartyList::btnCopyClick);
    if (auto* b = Ctl<QPushButton>(this, "btn_Exit")) connect(b, &QPushButton::clicked, this, &QDialog::reject);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("gridMenu"));
    auto add = [this](const QString& text, const char* name, void (TPartyList::*slot)()) {
        QAction* a = m_menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        onTriggered(a, slot);
        return a;
    };
    add(QStringLiteral("增加(&S)"), "actAdd", &TPartyList::btnAddClick);
    add(QStringLiteral("修改(&T)"), "actModi", &TPartyList::btnModiClick);
    add(QStringLiteral("删除(&U)"), "actDele", &TPartyList::btnDeleClick);
    m_actForbid = add(QStringLiteral("禁用(&V)"), "actForbid", &TPartyList::forbidClick);
    m_actForbid->setCheckable(true);
    m_menu->addSeparator();
    add(QStringLiteral("修改简码(&W)"), "actJm", &TPartyList::jmClick);
    m_menu->addSeparator();
    add(QStringLiteral("查找(&X)"), "actSearch", &TPartyList::btnSearchClick);
    add(QStringLiteral("全部(&Y)"), "actAll", &TPartyList::allClick);
    add(QStringLiteral("打印(&Z)"), "actPrint", &TPartyList::btnPrinClick);
    // The tick shows the focused party's switch when the menu opens.
    onSignal(m_menu, &QMenu::aboutToShow, [this] {
        // Each opening sets the tick afresh from the current row, because the same action serves
        // all rows. With no current row it is cleared.
        QSignalBlocker b(m_actForbid);
        m_actForbid->setChecked(hasCurrent() && currentValue(PartyOf(m_kind).forbid).toInt() != 0);
    });
    // The position arrives in the coordinates of the grid's viewport, so the viewport must map it
    // to the screen. Mapping from the grid itself would shift the menu by the size of the headers.
    QTableView* grid = Ctl<QTableView>(this, "cxGridView");
    onSignal(grid, &QWidget::customContextMenuRequested,
             [this, grid](const QPoint& p) { m_menu->popup(grid->viewport()->mapToGlobal(p)); });
}

void TPartyList::FormActivate() {
    reload();
    applyColumns();
}

// Shared ending of the add, edit, delete, import and forbid actions. When the focused party is no
// longer among the rows, for instance after its deletion, the first row is selected instead.
void TPartyList::reload() {
    const PartyDef& d = PartyOf(m_kind);
    // Must be read before loadRows replaces the rows it comes from.
    const QString keep = currentText(d.sn);
    QVariantList params;
    // PartyListSql fills params as it builds the text, so it runs in a statement of its own before
    // both are passed on.
    const QString sql = PartyListSql(m_kind, params);
    loadRows(sql, params);
    if (keep.isEmpty() || !selectWhere(d.sn, keep)) selectRow(0);
}

void TPartyList::searchKeys() {
    const QString key = ReplaceSpecialChars(Ctl<QLineEdit>(this, "tkey")->text().trimmed());
    // The find dialog's filter has to go first, or the key would be looked for among the rows that
    // filter lets through.
    list().setRowFilter(nullptr);
    list().setSearch(key, quickFields(PartyOf(m_kind)));
    selectRow(0);
}

// An empty key together with the removed row filter brings back every loaded row.
void TPartyList::allClick() {
    Ctl<QLineEdit>(this, "tkey")->clear();
    searchKeys();
}

// Applies the criteria to the rows already loaded, without a new query. With no criterion at all
// it falls back to allClick, which also empties the key box.
void TPartyList::filterData() {
    if (criteria.empty()) {
        allClick();
        return;
    }
    const PartyDef& d = PartyOf(m_kind);
    const QList<QPair<QString, QString>> items = {{d.name, criteria.name},     {d.lxr, criteria.lxr},
                                                  {d.tele, criteria.tele},     {d.address, criteria.address},
                                                  {d.typeName, criteria.type}, {"z_name", criteria.zone}};
    list().setSearch(QString(), {});
    // The lambda outlives this call, so it holds its own copy of the items. Later changes to
    // criteria have no effect until filterData runs again.
    list().setRowFilter([items](const ListModel& m, int row) {
        // All criteria given must match, each anywhere in its field and regardless of case. With
        // name "ab" and tele "12", a row with "XABC" and "3124" stays, while one with "XABC" and
        // "345" is dropped at the second test.
        for (const auto& [field, text] : items)
            if (!text.isEmpty() && !ValueText(m.loadedValue(row, field)).contains(text, Qt::CaseInsensitive))
                return false;
        return true;
    });
    selectRow(0);
}

void TPartyList::btnAddClick() {
    const bool customer = m_kind == PartyKind::Customer;
    // The code must be in place before the form opens, and is cleared afterwards so that windows
    // opened later do not take it for theirs. The supplier branch leaves OpenerCode untouched.
    if (customer) session().OpenerCode = QStringLiteral("khgl_add");
    openAddForm();
    if (customer) session().OpenerCode.clear();
    reload();
}

// Also runs when a row is activated, through rowActivated. The form's result is not looked at, so
// the list is queried again after a cancel too.
void TPartyList::btnModiClick() {
    if (!hasCurrent()) return;
    const bool customer = m_kind == PartyKind::Customer;
    if (customer) session().OpenerCode = QStringLiteral("khgl_modi");
    openModiForm(currentText(PartyOf(m_kind).sn));
    if (customer) session().OpenerCode.clear();
    reload();
}

void TPartyList::btnDeleClick() {
    if (!hasCurrent()) return;
    // The list is left alone unless the call reports a deletion, so a refusal keeps the rows and
    // the selection as they are.
    if (DeletePartyAsked(m_kind, currentText(PartyOf(m_kind).sn))) reload();
}

void TPartyList::btnSearchClick() {
    openSearch();
}

// Prints five fixed fields whatever columns the grid shows. PreviewListRows takes the rows from
// list(), so an active search or filter also limits the print.
void TPartyList::btnPrinClick() {
    if (!hasCurrent()) return;
    const PartyDef& d = PartyOf(m_kind);
    const bool customer = m_kind == PartyKind::Customer;
    const QString title = customer ? QStringLiteral("客户信息") : QStringLiteral("供货商信息");
    PreviewListRows(list(), title, {QStringLiteral("打印日期：") + Today()},
                    {{d.name, customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称")},
                     {d.lxr, QStringLiteral("联系人")},
                     {d.tele, QStringLiteral("联系电话")},
                     {d.address, QStringLiteral("联系地址")},
                     {d.note, QStringLiteral("备注")}},
                    this);
}

void TPartyList::btnExportClick() {
    if (!hasCurrent()) return;
    exportVisible(m_kind == PartyKind::Customer ? QStringLiteral("(*.xls)|*.xls") : QStringLiteral("*.xls"));
}

void TPartyList::btnImportClick() {
    if (m_kind == PartyKind::Customer)
        WindowRegistry::showModal<TF_Khgl_Import>();
    else
        WindowRegistry::showModal<TF_Ghsgl_Import>();
    reload();
}

void TPartyList::btnCopyClick() {
    // bindWindow connects btn_Copy for either kind, so the customer list is turned away here.
    if (m_kind != PartyKind::Supplier) return;
    WindowRegistry::showModal<TF_Ghsgl_Copy>();
    reload();
}

void TPartyList::forbidClick() {
    if (!hasCurrent()) return;
    const PartyDef& d = PartyOf(m_kind);
    // A checkable action flips before it reports the click, so isChecked is already the wanted
    // state. A party with forbid 0 opens the menu unticked, the click ticks it, and true is passed
    // on.
    SetPartyDisabled(m_kind, currentText(d.sn), m_actForbid->isChecked());
    reload();
}

void TPartyList::jmClick() {
    if (!hasCurrent()) return;
    const PartyDef& d = PartyOf(m_kind);
    // Cleared first so that a value left by another window is not taken for a save. After the
    // dialog, a non-empty PickedKey is the sign that the user saved; the dialog's result code is
    // not used.
    session().PickedKey.clear();
    TF_Ghsgl_Jm& dlg = WindowRegistry::get<TF_Ghsgl_Jm>();
    dlg.setParty(currentText(d.name), currentText(d.jm));
    Modal().run(dlg);
    if (!session().PickedKey.isEmpty()) {
        // The typed code is read from the dialog after it has closed. The registry hands out the
        // dialog by reference, so it is not destroyed here.
        SetPartyShortCode(m_kind, currentText(d.sn), dlg.typedCode());
        reload();
    }
    session().PickedKey.clear();
}

// Returns true for a key it has handled and false for the rest. F2 does the same as Enter in the
// key box.
bool TPartyList::functionKey(int key) {
    if (key == Qt::Key_F2) {
        Guard([this] { searchKeys(); });
        return true;
    }
    return false;
}

// ---- the find dialog ----

TPartySearch::TPartySearch(PartyKind kind, QWidget* parent) : TRecordDialog(parent), m_kind(kind) {}

void TPartySearch::bindDialog() {
    bindButtons(Ctl<QPushButton>(this, "btnOK"), Ctl<QPushButton>(this, "btnCancel"));
    onClick(Ctl<QPushButton>(this, "btnOK"), &TPartySearch::btnOKClick);
    connect(Ctl<QPushButton>(this, "btnCancel"), &QPushButton::clicked, this, &QDialog::reject);
}

// Empties the inputs and refills both boxes on each activation, so the previous search does not
// carry over and the types and zones are read anew.
void TPartySearch::FormActivate() {
    for (const char* n : {"tname", "tlxr", "ttele", "taddress"})
        Ctl<QLineEdit>(this, QString::fromLatin1(n))->clear();
    ComboItems types, zones;
    if (m_kind == PartyKind::Customer)
        FillComboFromTable(types, "jxc_khtype", "kt_name", QString(), "1", "id");
    else
        FillComboFromTable(types, "jxc_ghstype", "gt_name", QString(), "1", "id");
    FillComboFromTable(zones, "jxc_zone", "z_name", QString(), "1", "id");
    // Both boxes start on their first item. Its text becomes a criterion on OK unless it is empty.
    types.current = zones.current = 0;
    FillBox(Ctl<QComboBox>(this, "comType"), types);
    FillBox(Ctl<QComboBox>(this, "comZone"), zones);
    Ctl<QLineEdit>(this, "tname")->setFocus();
}

// Overwrites all six criteria, so a field left blank drops what an earlier search had set. Without
// a list set by setList the dialog just closes.
void TPartySearch::btnOKClick() {
    if (m_list) {
        PartyCriteria& c = m_list->criteria;
        c.name = Ctl<QLineEdit>(this, "tname")->text().trimmed();
        c.lxr = Ctl<QLineEdit>(this, "tlxr")->text().trimmed();
        c.tele = Ctl<QLineEdit>(this, "ttele")->text().trimmed();
        c.address = Ctl<QLineEdit>(this, "taddress")->text().trimmed();
        c.type = Ctl<QComboBox>(this, "comType")->currentText().trimmed();
        c.zone = Ctl<QComboBox>(this, "comZone")->currentText().trimmed();
        m_list->filterData();
    }
    accept();
}
