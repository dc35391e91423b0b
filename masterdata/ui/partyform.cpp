// The add and edit forms of suppliers and customers, and the short-code dialog.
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

// ---- the add and edit forms ----

TPartyForm::TPartyForm(PartyKind kind, bool edit, QWidget* parent)
    : TRecordDialog(parent), m_kind(kind), m_edit(edit) {}

// Control names differ between the two kinds by prefix alone: "_name" becomes "kh_name" for
// customers and "ghs_name" for suppliers, so one set of code serves both layouts.
QString TPartyForm::p(const char* suffix) const {
    return (m_kind == PartyKind::Customer ? QStringLiteral("kh") : QStringLiteral("ghs")) +
           QLatin1String(suffix);
}

// Gives for example "khgl_add" or "ghsgl_modi". The type windows compare against these texts, so a
// change here has to be made there too.
QString TPartyForm::formCode() const {
    return (m_kind == PartyKind::Customer ? QStringLiteral("khgl_") : QStringLiteral("ghsgl_")) +
           (m_edit ? QStringLiteral("modi") : QStringLiteral("add"));
}

// Looks up controls by name, so it has to run after setupUi. Buttons that a layout lacks are
// skipped, but the zone grid and the zone edit box are used untested and must exist.
void TPartyForm::bindForm() {
    bindButtons(Ctl<QPushButton>(this, "btnOK"), Ctl<QPushButton>(this, "btnCancel"));
    const auto click = [this](const char* name, void (TPartyForm::*slot)()) {
        if (auto* b = Ctl<QPushButton>(this, QString::fromLatin1(name))) onClick(b, slot);
    };
    click("btnOK", &TPartyForm::btnOKClick);
    if (auto* b = Ctl<QPushButton>(this, "btnCancel")) connect(b, &QPushButton::clicked, this, &QDialog::reject);
    click("btnType", &TPartyForm::btnTypeClick);
    click("btnZone", &TPartyForm::btnZoneClick);
    click("btnZAdd", &TPartyForm::btnZAddClick);
    click("btnZOK", &TPartyForm::btnZOKClick);
    click("btnZExit", &TPartyForm::btnZExitClick);
    onSignal(Ctl<QLineEdit>(this, "tZone"), &QLineEdit::textChanged, [this] { tZoneChange(); });
    // The model is a child of the form and lives as long as it does; loadZones refills it and
    // tZoneChange filters it.
    m_zones = new ListModel(this);
    m_zones->setColumns({ColumnSpec{"z_sn", QStringLiteral("编号"), 70},
                         ColumnSpec{"z_name", QStringLiteral("所属地区"), 120},
                         ColumnSpec{"z_jm", QStringLiteral("简码"), 70}});
    auto* grid = Ctl<QTableView>(this, "gridZone");
    grid->setModel(m_zones);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    onSignal(grid, &QTableView::doubleClicked, [this] { btnZOKClick(); });
    // Makes Tab leave the note field instead of typing a tab character.
    if (auto* note = Ctl<QPlainTextEdit>(this, p("_note").toLatin1().constData()))
        note->setTabChangesFocus(true);
}

void TPartyForm::loadZones() {
    QSqlQuery q = SelectSql(FlatListSql(ZoneList()));
    m_zones->load(q);
}

// Rebuilds the type list from its table and selects the type with the given name. FormActivate
// calls it with no name and picks the entry itself; the type list window calls it with the name
// chosen there.
void TPartyForm::refillTypes(const QString& select) {
    if (m_kind == PartyKind::Customer)
        FillCodeCombo(m_types, "jxc_khtype", "kt_name", QString(), "id", "kt_sn");
    else
        FillCxComboFromTableHeadItems(m_types, "jxc_ghstype", "gt_name", QString(), "1", "id");
    m_types.current = m_types.indexOf(select);
    FillBox(Ctl<QComboBox>(this, "comType"), m_types);
}

// Asks whether the panel was hidden explicitly. isVisible would also be false while the form
// itself is not on screen.
bool TPartyForm::zonePanelShown() const {
    return !Ctl<QFrame>(const_cast<TPartyForm*>(this), "cxPanelZone")->isHidden();
}

// The form is kept and shown again, so all inputs first go back to their defaults and only then is
// the stored party laid over them. Without the first part, values of the party shown before could
// remain.
void TPartyForm::FormActivate() {
    const bool customer = m_kind == PartyKind::Customer;
    auto* type = Ctl<QComboBox>(this, "comType");
    auto* ck = Ctl<QComboBox>(this, "comCk");
    refillTypes(QString());
    if (customer) {
        // Customers start with the first type, if there is one, while suppliers start on a blank
        // entry.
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
    // The salesman tree is optional in a layout, so it is tested here and again in input().
    auto* tree = Ctl<QTreeWidget>(this, "chkTree");
    if (tree) FillCheckTree(tree, QStringLiteral("选择业务员"), EmployeeNames());
    // Undoes the lock that an earlier showing of party 100001 may have left on these boxes.
    type->setEnabled(true);
    ck->setEnabled(true);
    if (m_edit) {
        const PartyRow r = ReadParty(m_kind, m_sn);
        // A party that is no longer found leaves the form with its default values.
        if (r.found) {
            const PartyInput& v = r.values;
            Ctl<QLineEdit>(this, p("_name"))->setText(v.name);
            Ctl<QLineEdit>(this, p("_lxr"))->setText(v.lxr);
            Ctl<QLineEdit>(this, p("_tele"))->setText(v.tele);
            Ctl<QLineEdit>(this, p("_address"))->setText(v.address);
            Ctl<QPlainTextEdit>(this, p("_note"))->setPlainText(v.note);
            // Only customers show a stored balance; for suppliers the field keeps the "￥0.00" set
            // above.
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
        // This one party keeps its warehouse, and as a customer its type as well, so those boxes
        // are locked.
        if (m_sn == QLatin1String("100001")) {
            if (customer) type->setEnabled(false);
            ck->setEnabled(false);
        }
    }
    // The setting only decides whether the warehouse is shown. The box is filled and read by
    // input() either way.
    const bool bound = StrIsTrue(SysParams().cs_shtc);
    ck->setVisible(bound);
    Ctl<QLabel>(this, "Lck")->setVisible(bound);
    Ctl<QLineEdit>(this, p("_name"))->setFocus();
}

// Collects the controls into one record and checks nothing; SaveParty and AddParty return the
// verdict. The const_cast is there because the control lookup takes a non-const form, and no
// control is changed.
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
    // With no entry selected, the add form leaves both warehouse fields at their defaults, while
    // the edit form reads the stored pair again so that saving does not wipe it.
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

// Adding passes the address of m_sn, so AddParty can hand back the number of the new party. On
// failure the message is shown and the form stays open with the entries.
void TPartyForm::btnOKClick() {
    const PartyInput in = input();
    const Outcome o = m_edit ? SaveParty(m_kind, m_sn, in) : AddParty(m_kind, in, &m_sn);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    // Set only after a customer was really added, so a failed or cancelled form leaves the
    // session's context code alone.
    if (!m_edit && m_kind == PartyKind::Customer) session().ContextCode = QStringLiteral("xs9");
    accept();
}

// The type window reads the opener code while it is open, so it is set before the modal call. The
// old code is put back afterwards because this form may itself have been opened by a window that
// relies on it.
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
    // Filters by the text already in the box, so the panel opens on matching zones.
    tZoneChange();
}

// Zones may have been added or changed in the zone window, so the list is reloaded and the filter
// applied again, which also selects the first match.
void TPartyForm::btnZAddClick() {
    const QString keep = session().OpenerCode;
    session().OpenerCode = formCode();
    WindowRegistry::showModal<TF_Zone>();
    session().OpenerCode = keep;
    loadZones();
    tZoneChange();
}

// Takes the current row, or the first one if none is current. With an empty list the row is -1,
// the typed text stays and the panel just closes.
void TPartyForm::btnZOKClick() {
    auto* grid = Ctl<QTableView>(this, "gridZone");
    const int row =
        grid->currentIndex().isValid() ? grid->currentIndex().row() : (m_zones->rowCount() > 0 ? 0 : -1);
    if (row >= 0) {
        // Setting the text would otherwise fire textChanged and filter the list by the name just
        // picked.
        QSignalBlocker b(Ctl<QLineEdit>(this, "tZone"));
        Ctl<QLineEdit>(this, "tZone")->setText(m_zones->text(row, "z_name"));
    }
    Ctl<QFrame>(this, "cxPanelZone")->hide();
}

// Closes the panel and keeps whatever was typed as the zone.
void TPartyForm::btnZExitClick() {
    Ctl<QFrame>(this, "cxPanelZone")->hide();
}

// Keeps the zones whose number, name or short code contains the typed text; an empty text keeps
// them all. Typing " ab " searches for "AB", which finds the short code "XAB" but not a name
// written with a small "ab".
void TPartyForm::tZoneChange() {
    // Short codes are upper case; the comparison itself is exact.
    const QString key = ReplaceSpecialChars(Ctl<QLineEdit>(this, "tZone")->text().trimmed()).toUpper();
    // The filter works on the loaded rows, so the shown rows are recounted after it. The key is
    // copied into the filter because the model keeps using it after this method ends.
    m_zones->setRowFilter([key](const ListModel& m, int row) {
        if (key.isEmpty()) return true;
        for (const char* f : {"z_sn", "z_name", "z_jm"})
            if (ValueText(m.loadedValue(row, QString::fromLatin1(f))).contains(key)) return true;
        return false;
    });
    auto* grid = Ctl<QTableView>(this, "gridZone");
    // Selecting the first match lets btnZOKClick take it without a click in the grid.
    if (m_zones->rowCount() > 0) grid->setCurrentIndex(m_zones->index(0, 0));
}

bool TPartyForm::functionKey(int key) {
    return false;
}

// While the zone panel is open on a customer form, these keys act on the panel and are not passed
// on, so Escape closes the panel and not the form. Supplier forms and other keys go to the base
// class.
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
    onClick(ui->btnSave, &TF_Ghsgl_Jm::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Ghsgl_Jm::~TF_Ghsgl_Jm() {
    delete ui;
}

// Fills the controls directly, so it is called before the dialog is shown. The name goes to a
// label and cannot be edited here.
void TF_Ghsgl_Jm::setParty(const QString& name, const QString& jm) {
    ui->lName->setText(name);
    ui->tjm->setText(jm);
}

// Returns the text as typed, without trimming or changing case.
QString TF_Ghsgl_Jm::typedCode() const {
    return ui->tjm->text();
}

// Stores no short code itself. It marks the session with "1" and accepts; the typed text is still
// available through typedCode().
void TF_Ghsgl_Jm::btnSaveClick() {
    session().PickedKey = QStringLiteral("1");
    accept();
}
