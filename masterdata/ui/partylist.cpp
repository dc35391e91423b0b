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

ColumnSpec hidden(const QString& field) {
    ColumnSpec c{field, field};
    c.hidden = true;
    return c;
}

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
    ck.visible = [] { return StrIsTrue(SysParams().cs_shtc); };
    c << ck;
    return c;
}

QStringList quickFields(const PartyDef& d) {
    return {d.sn, d.name, d.jm, d.lxr, d.tele, d.address};
}

template <class F> void clickTo(QWidget* form, const char* name, QObject* ctx, F f) {
    if (auto* b = Ctl<QPushButton>(form, QString::fromLatin1(name)))
        QObject::connect(b, &QPushButton::clicked, ctx, [f] { Guard(f); });
}
} // namespace

bool PartyCriteria::empty() const {
    return name.isEmpty() && lxr.isEmpty() && tele.isEmpty() && address.isEmpty() && type.isEmpty() &&
           zone.isEmpty();
}

// ---- the list ----

TPartyList::TPartyList(PartyKind kind, QWidget* parent) : TListWindow(parent), m_kind(kind) {}

void TPartyList::bindWindow() {
    bindGrid(Ctl<QTableView>(this, "cxGridView"));
    setColumnSpecs(listColumns(m_kind));
    auto* key = Ctl<QLineEdit>(this, "tkey");
    InstallSearchKeyFilter(key);
    connect(key, &QLineEdit::returnPressed, this, [this] { Guard([this] { searchKeys(); }); });
    clickTo(this, "btnSearch2", this, [this] { searchKeys(); });
    clickTo(this, "btn_Add", this, [this] { btnAddClick(); });
    clickTo(this, "btn_Modi", this, [this] { btnModiClick(); });
    clickTo(this, "btn_Dele", this, [this] { btnDeleClick(); });
    clickTo(this, "btn_Search", this, [this] { btnSearchClick(); });
    clickTo(this, "btn_Prin", this, [this] { btnPrinClick(); });
    clickTo(this, "btn_Export", this, [this] { btnExportClick(); });
    clickTo(this, "btn_Import", this, [this] { btnImportClick(); });
    clickTo(this, "btn_Copy", this, [this] { btnCopyClick(); });
    clickTo(this, "btn_Exit", this, [this] { reject(); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("gridMenu"));
    auto add = [this](const QString& text, const char* name, void (TPartyList::*slot)()) {
        QAction* a = m_menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, slot] { Guard([this, slot] { (this->*slot)(); }); });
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
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        QSignalBlocker b(m_actForbid);
        m_actForbid->setChecked(hasCurrent() && currentValue(PartyOf(m_kind).forbid).toInt() != 0);
    });
    QTableView* grid = Ctl<QTableView>(this, "cxGridView");
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& p) { m_menu->popup(grid->viewport()->mapToGlobal(p)); });
}

void TPartyList::FormActivate() {
    reload();
    applyColumns();
}

void TPartyList::reload() {
    const PartyDef& d = PartyOf(m_kind);
    const QString keep = currentText(d.sn);
    QVariantList params;
    const QString sql = PartyListSql(m_kind, params);
    loadRows(sql, params);
    if (keep.isEmpty() || !selectWhere(d.sn, keep)) selectRow(0);
}

void TPartyList::searchKeys() {
    const QString key = ReplaceSpecialChars(Ctl<QLineEdit>(this, "tkey")->text().trimmed());
    list().setRowFilter(nullptr);
    list().setSearch(key, quickFields(PartyOf(m_kind)));
    selectRow(0);
}

void TPartyList::allClick() {
    Ctl<QLineEdit>(this, "tkey")->clear();
    searchKeys();
}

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
    list().setRowFilter([items](const ListModel& m, int row) {
        for (const auto& [field, text] : items)
            if (!text.isEmpty() && !ValueText(m.loadedValue(row, field)).contains(text, Qt::CaseInsensitive))
                return false;
        return true;
    });
    selectRow(0);
}

void TPartyList::btnAddClick() {
    const bool customer = m_kind == PartyKind::Customer;
    if (customer) session().OpenerCode = QStringLiteral("khgl_add");
    openAddForm();
    if (customer) session().OpenerCode.clear();
    reload();
}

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
    if (DeletePartyAsked(m_kind, currentText(PartyOf(m_kind).sn))) reload();
}

void TPartyList::btnSearchClick() {
    openSearch();
}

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
    if (m_kind != PartyKind::Supplier) return;
    WindowRegistry::showModal<TF_Ghsgl_Copy>();
    reload();
}

void TPartyList::forbidClick() {
    if (!hasCurrent()) return;
    const PartyDef& d = PartyOf(m_kind);
    SetPartyDisabled(m_kind, currentText(d.sn), m_actForbid->isChecked());
    reload();
}

void TPartyList::jmClick() {
    if (!hasCurrent()) return;
    const PartyDef& d = PartyOf(m_kind);
    session().PickedKey.clear();
    TF_Ghsgl_Jm& dlg = WindowRegistry::get<TF_Ghsgl_Jm>();
    dlg.setParty(currentText(d.name), currentText(d.jm));
    Modal().run(dlg);
    if (!session().PickedKey.isEmpty()) {
        SetPartyShortCode(m_kind, currentText(d.sn), dlg.typedCode());
        reload();
    }
    session().PickedKey.clear();
}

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
    clickTo(this, "btnOK", this, [this] { btnOKClick(); });
    clickTo(this, "btnCancel", this, [this] { reject(); });
}

void TPartySearch::FormActivate() {
    for (const char* n : {"tname", "tlxr", "ttele", "taddress"})
        Ctl<QLineEdit>(this, QString::fromLatin1(n))->clear();
    ComboItems types, zones;
    if (m_kind == PartyKind::Customer)
        FillComboFromTable(types, "jxc_khtype", "kt_name", QString(), "1", "id");
    else
        FillComboFromTable(types, "jxc_ghstype", "gt_name", QString(), "1", "id");
    FillComboFromTable(zones, "jxc_zone", "z_name", QString(), "1", "id");
    types.current = zones.current = 0;
    FillBox(Ctl<QComboBox>(this, "comType"), types);
    FillBox(Ctl<QComboBox>(this, "comZone"), zones);
    Ctl<QLineEdit>(this, "tname")->setFocus();
}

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

// ---- the add and edit forms ----

TPartyForm::TPartyForm(PartyKind kind, bool edit, QWidget* parent)
    : TRecordDialog(parent), m_kind(kind), m_edit(edit) {}

QString TPartyForm::p(const char* suffix) const {
    return (m_kind == PartyKind::Customer ? QStringLiteral("kh") : QStringLiteral("ghs")) +
           QLatin1String(suffix);
}

QString TPartyForm::formCode() const {
    return (m_kind == PartyKind::Customer ? QStringLiteral("khgl_") : QStringLiteral("ghsgl_")) +
           (m_edit ? QStringLiteral("modi") : QStringLiteral("add"));
}

void TPartyForm::bindForm() {
    bindButtons(Ctl<QPushButton>(this, "btnOK"), Ctl<QPushButton>(this, "btnCancel"));
    clickTo(this, "btnOK", this, [this] { btnOKClick(); });
    clickTo(this, "btnCancel", this, [this] { reject(); });
    clickTo(this, "btnType", this, [this] { btnTypeClick(); });
    clickTo(this, "btnZone", this, [this] { btnZoneClick(); });
    clickTo(this, "btnZAdd", this, [this] { btnZAddClick(); });
    clickTo(this, "btnZOK", this, [this] { btnZOKClick(); });
    clickTo(this, "btnZExit", this, [this] { btnZExitClick(); });
    connect(Ctl<QLineEdit>(this, "tZone"), &QLineEdit::textChanged, this,
            [this] { Guard([this] { tZoneChange(); }); });
    m_zones = new ListModel(this);
    m_zones->setColumns({ColumnSpec{"z_sn", QStringLiteral("编号"), 70},
                         ColumnSpec{"z_name", QStringLiteral("所属地区"), 120},
                         ColumnSpec{"z_jm", QStringLiteral("简码"), 70}});
    auto* grid = Ctl<QTableView>(this, "gridZone");
    grid->setModel(m_zones);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnZOKClick(); }); });
    if (auto* note = Ctl<QPlainTextEdit>(this, p("_note").toLatin1().constData()))
        note->setTabChangesFocus(true);
}

void TPartyForm::loadZones() {
    QSqlQuery q = SelectSql(FlatListSql(ZoneList()));
    m_zones->load(q);
}

void TPartyForm::refillTypes(const QString& select) {
    if (m_kind == PartyKind::Customer)
        FillCodeCombo(m_types, "jxc_khtype", "kt_name", QString(), "id", "kt_sn");
    else
        FillCxComboFromTableHeadItems(m_types, "jxc_ghstype", "gt_name", QString(), "1", "id");
    m_types.current = m_types.indexOf(select);
    FillBox(Ctl<QComboBox>(this, "comType"), m_types);
}

bool TPartyForm::zonePanelShown() const {
    return !Ctl<QFrame>(const_cast<TPartyForm*>(this), "cxPanelZone")->isHidden();
}

void TPartyForm::FormActivate() {
    const bool customer = m_kind == PartyKind::Customer;
    auto* type = Ctl<QComboBox>(this, "comType");
    auto* ck = Ctl<QComboBox>(this, "comCk");
    refillTypes(QString());
    if (customer) {
        if (m_types.size() > 0) type->setCurrentIndex(0);
    } else {
        type->setCurrentIndex(0); // the blank item
    }
    FillPartyWarehouses(m_warehouses);
    FillBox(ck, m_warehouses);
    SelectText(ck, QStringLiteral("所有仓库"));
    Ctl<QFrame>(this, "cxPanelZone")->hide();
    loadZones();
    for (const char* n : {"_name", "_tele", "_lxr", "_address"})
        Ctl<QLineEdit>(this, p(n))->clear();
    Ctl<QPlainTextEdit>(this, p("_note"))->clear();
    Ctl<QLineEdit>(this, "tZone")->clear();
    Ctl<QLineEdit>(this, p("_lwje"))->setText(QStringLiteral("￥0.00"));
    Ctl<QCheckBox>(this, "chkDefault")->setChecked(false);
    Ctl<QCheckBox>(this, "chkForbid")->setChecked(false);
    auto* tree = Ctl<QTreeWidget>(this, "chkTree");
    if (tree) FillCheckTree(tree, QStringLiteral("选择业务员"), EmployeeNames());
    type->setEnabled(true);
    ck->setEnabled(true);
    if (m_edit) {
        const PartyRow r = ReadParty(m_kind, m_sn);
        if (r.found) {
            const PartyInput& v = r.values;
            Ctl<QLineEdit>(this, p("_name"))->setText(v.name);
            Ctl<QLineEdit>(this, p("_lxr"))->setText(v.lxr);
            Ctl<QLineEdit>(this, p("_tele"))->setText(v.tele);
            Ctl<QLineEdit>(this, p("_address"))->setText(v.address);
            Ctl<QPlainTextEdit>(this, p("_note"))->setPlainText(v.note);
            if (customer)
                Ctl<QLineEdit>(this, p("_lwje"))
                    ->setText(FormatCell(r.balance, QStringLiteral("￥,0.00;￥-,0.00")));
            SelectText(type, customer ? r.typeRowName : v.typeName);
            Ctl<QLineEdit>(this, "tZone")->setText(v.zone);
            Ctl<QCheckBox>(this, "chkDefault")->setChecked(v.isDefault);
            Ctl<QCheckBox>(this, "chkForbid")->setChecked(v.forbid);
            SelectText(ck, v.warehouseName);
            if (tree) TickNames(tree, v.salesmen);
        }
        Ctl<QFrame>(this, "cxPanelZone")->hide();
        if (m_sn == QLatin1String("100001")) {
            if (customer) type->setEnabled(false);
            ck->setEnabled(false);
        }
    }
    const bool bound = StrIsTrue(SysParams().cs_shtc);
    ck->setVisible(bound);
    Ctl<QLabel>(this, "Lck")->setVisible(bound);
    Ctl<QLineEdit>(this, p("_name"))->setFocus();
}

PartyInput TPartyForm::input() const {
    auto* self = const_cast<TPartyForm*>(this);
    PartyInput in;
    in.name = Ctl<QLineEdit>(self, p("_name"))->text();
    in.lxr = Ctl<QLineEdit>(self, p("_lxr"))->text();
    in.tele = Ctl<QLineEdit>(self, p("_tele"))->text();
    in.address = Ctl<QLineEdit>(self, p("_address"))->text();
    in.note = Ctl<QPlainTextEdit>(self, p("_note"))->toPlainText();
    in.zone = Ctl<QLineEdit>(self, "tZone")->text();
    in.isDefault = Ctl<QCheckBox>(self, "chkDefault")->isChecked();
    in.forbid = Ctl<QCheckBox>(self, "chkForbid")->isChecked();
    auto* type = Ctl<QComboBox>(self, "comType");
    in.typeName = type->currentText();
    in.typeSn = BoxCode(type);
    auto* ck = Ctl<QComboBox>(self, "comCk");
    if (ck->currentIndex() >= 0) {
        in.warehouseSn = BoxCode(ck);
        in.warehouseName = ck->currentText();
    } else if (m_edit) {
        // A binding this operator is not offered (or whose warehouse was renamed) stays as stored.
        const PartyRow r = ReadParty(m_kind, m_sn);
        in.warehouseSn = r.values.warehouseSn;
        in.warehouseName = r.values.warehouseName;
    }
    if (auto* tree = Ctl<QTreeWidget>(self, "chkTree")) in.salesmen = TickedNames(tree);
    return in;
}

void TPartyForm::btnOKClick() {
    const PartyInput in = input();
    const Outcome o = m_edit ? SaveParty(m_kind, m_sn, in) : AddParty(m_kind, in, &m_sn);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    if (!m_edit && m_kind == PartyKind::Customer) session().ContextCode = QStringLiteral("xs9");
    accept();
}

void TPartyForm::btnTypeClick() {
    const QString keep = session().OpenerCode;
    session().OpenerCode = formCode();
    if (m_kind == PartyKind::Customer)
        WindowRegistry::showModal<TF_Khgl_Type>();
    else
        WindowRegistry::showModal<TF_Ghsgl_Type>();
    session().OpenerCode = keep;
}

void TPartyForm::btnZoneClick() {
    Ctl<QFrame>(this, "cxPanelZone")->show();
    tZoneChange();
}

void TPartyForm::btnZAddClick() {
    const QString keep = session().OpenerCode;
    session().OpenerCode = formCode();
    WindowRegistry::showModal<TF_Zone>();
    session().OpenerCode = keep;
    loadZones();
    tZoneChange();
}

void TPartyForm::btnZOKClick() {
    auto* grid = Ctl<QTableView>(this, "gridZone");
    const int row =
        grid->currentIndex().isValid() ? grid->currentIndex().row() : (m_zones->rowCount() > 0 ? 0 : -1);
    if (row >= 0) {
        QSignalBlocker b(Ctl<QLineEdit>(this, "tZone"));
        Ctl<QLineEdit>(this, "tZone")->setText(m_zones->text(row, "z_name"));
    }
    Ctl<QFrame>(this, "cxPanelZone")->hide();
}

void TPartyForm::btnZExitClick() {
    Ctl<QFrame>(this, "cxPanelZone")->hide();
}

void TPartyForm::tZoneChange() {
    // Short codes are upper case; the comparison itself is exact.
    const QString key = ReplaceSpecialChars(Ctl<QLineEdit>(this, "tZone")->text().trimmed()).toUpper();
    m_zones->setRowFilter([key](const ListModel& m, int row) {
        if (key.isEmpty()) return true;
        for (const char* f : {"z_sn", "z_name", "z_jm"})
            if (ValueText(m.loadedValue(row, QString::fromLatin1(f))).contains(key)) return true;
        return false;
    });
    auto* grid = Ctl<QTableView>(this, "gridZone");
    if (m_zones->rowCount() > 0) grid->setCurrentIndex(m_zones->index(0, 0));
}

bool TPartyForm::functionKey(int key) {
    return false;
}

void TPartyForm::keyPressEvent(QKeyEvent* e) {
    if (m_kind == PartyKind::Customer && zonePanelShown()) {
        switch (e->key()) {
        case Qt::Key_F8:
            Guard([this] { btnZAddClick(); });
            return;
        case Qt::Key_F5:
            Guard([this] { btnZOKClick(); });
            return;
        case Qt::Key_Escape:
            btnZExitClick();
            return;
        default:
            break;
        }
    }
    TRecordDialog::keyPressEvent(e);
}

// ---- the short-code dialog ----

TF_Ghsgl_Jm::TF_Ghsgl_Jm(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Ghsgl_Jm) {
    ui->setupUi(this);
    bindButtons(ui->btnSave, ui->btnExit);
    InstallSearchKeyFilter(ui->tjm);
    connect(ui->btnSave, &QPushButton::clicked, this, [this] { Guard([this] { btnSaveClick(); }); });
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Ghsgl_Jm::~TF_Ghsgl_Jm() {
    delete ui;
}

void TF_Ghsgl_Jm::setParty(const QString& name, const QString& jm) {
    ui->lName->setText(name);
    ui->tjm->setText(jm);
}

QString TF_Ghsgl_Jm::typedCode() const {
    return ui->tjm->text();
}

void TF_Ghsgl_Jm::btnSaveClick() {
    session().PickedKey = QStringLiteral("1");
    accept();
}
