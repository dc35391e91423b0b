/*
 * Maintains the employees: a list, dialogs to add, edit and find, and a picker that hands a
 * handler list to another window. The list and the picker both load kEmployeeListSql and reload
 * after an add or edit. The find dialog passes its texts back to TF_User::filterData. For the
 * picker, the opener registers a callback under its code with SetHandlerHandBack; PickHandler puts
 * that code into OpenerCode, and TF_User2::btnOKClick uses it to find the callback.
 */
#include "user.h"
#include "clock.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "partyui.h"
#include "rights.h"
#include "session.h"
#include "ui_user.h"
#include "ui_user2.h"
#include "ui_user_add.h"
#include "ui_user_modi.h"
#include "ui_user_search.h"
#include "uikit.h"
#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>

namespace {
const QStringList kSearchFields = {"u_name", "u_jm", "u_duty", "u_tele", "u_address"};

// The table is created on first use, so it is ready even for a call made while other statics are
// being set up.
QHash<QString, HandlerHandBack>& handBacks() {
    static QHash<QString, HandlerHandBack> h;
    return h;
}
} // namespace

// There is one callback per opener code: a second registration replaces the first, and an empty
// function removes it. A callback that captures a window must be removed before that window is
// destroyed.
void SetHandlerHandBack(const QString& openerCode, HandlerHandBack handBack) {
    if (handBack)
        handBacks().insert(openerCode, std::move(handBack));
    else
        handBacks().remove(openerCode);
}

// OpenerCode has to stay set while the picker is open, because its OK button reads it.
void PickHandler(const QString& openerCode) {
    Session& s = session();
    s.OpenerCode = openerCode;
    WindowRegistry::showModal<TF_User2>();
    s.OpenerCode.clear();
}

QList<ColumnSpec> EmployeeColumns() {
    QList<ColumnSpec> c{
        ColumnSpec{
            "u_name", QStringLiteral("员工姓名"), 90, {}, FooterKind::Count, QStringLiteral("合计人数：")},
        ColumnSpec{"u_duty", QStringLiteral("所任职务"), 80},
        ColumnSpec{"u_tc", QStringLiteral("提成比例"), 70, QStringLiteral("0.00%")},
        ColumnSpec{"u_tele", QStringLiteral("联系电话"), 100},
        ColumnSpec{"u_address", QStringLiteral("联系地址"), 140},
        ColumnSpec{"u_note", QStringLiteral("备注"), 140}};
    // Not shown but used by name: id opens the edit form, u_sn keeps the focus and deletes, and
    // u_jm is searched.
    for (const char* f : {"id", "u_sn", "u_jm"}) {
        ColumnSpec h{QString::fromLatin1(f), QString::fromLatin1(f)};
        h.hidden = true;
        c << h;
    }
    return c;
}

// ---- add and edit ----

TUserForm::TUserForm(bool edit, QWidget* parent) : TRecordDialog(parent), m_edit(edit) {}

// Called by the derived constructors after setupUi. The base constructor could not do it, as Ctl
// looks the controls up by object name and they do not exist yet. Both forms must therefore use
// the same names.
void TUserForm::bindForm() {
    auto* ok = Ctl<QPushButton>(this, "btnOK");
    auto* cancel = Ctl<QPushButton>(this, "btnCancel");
    bindButtons(ok, cancel);
    onClick(ok, &TUserForm::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The fields are emptied in both modes, so nothing of an earlier showing remains. Editing then
// fills them from the record of m_id, which must be set before the form is run.
void TUserForm::FormActivate() {
    for (const char* n : {"u_name", "u_duty", "u_tele", "u_address", "u_note"})
        Ctl<QLineEdit>(this, QString::fromLatin1(n))->clear();
    Ctl<QLineEdit>(this, "u_tc")->setText(QStringLiteral("0.00"));
    for (const char* n : {"chkCg", "chkXs", "chkKc"})
        Ctl<QCheckBox>(this, QString::fromLatin1(n))->setChecked(true);
    if (m_edit) {
        const EmployeeInput e = ReadEmployee(m_id);
        const QList<QPair<const char*, QString>> texts = {{"u_name", e.name},
                                                          {"u_duty", e.duty},
                                                          {"u_tele", e.tele},
                                                          {"u_address", e.address},
                                                          {"u_note", e.note}};
        for (const auto& [name, text] : texts)
            Ctl<QLineEdit>(this, QString::fromLatin1(name))->setText(text);
        Ctl<QLineEdit>(this, "u_tc")->setText(e.rate);
        Ctl<QCheckBox>(this, "chkCg")->setChecked(e.purchase);
        Ctl<QCheckBox>(this, "chkXs")->setChecked(e.sales);
        Ctl<QCheckBox>(this, "chkKc")->setChecked(e.stock);
    }
    Ctl<QLineEdit>(this, "u_name")->setFocus();
}

void TUserForm::btnOKClick() {
    EmployeeInput in;
    in.name = Ctl<QLineEdit>(this, "u_name")->text();
    in.duty = Ctl<QLineEdit>(this, "u_duty")->text();
    in.rate = Ctl<QLineEdit>(this, "u_tc")->text();
    in.tele = Ctl<QLineEdit>(this, "u_tele")->text();
    in.address = Ctl<QLineEdit>(this, "u_address")->text();
    in.note = Ctl<QLineEdit>(this, "u_note")->text();
    in.purchase = Ctl<QCheckBox>(this, "chkCg")->isChecked();
    in.sales = Ctl<QCheckBox>(this, "chkXs")->isChecked();
    in.stock = Ctl<QCheckBox>(this, "chkKc")->isChecked();
    // The rate goes on as the text typed. A refusal shows its message and keeps the dialog open
    // with the entries.
    const Outcome o = m_edit ? SaveEmployee(m_id, in) : AddEmployee(in);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

TF_User_Add::TF_User_Add(QWidget* parent) : TUserForm(false, parent), ui(new Ui::TF_User_Add) {
    ui->setupUi(this);
    bindForm();
}
TF_User_Add::~TF_User_Add() {
    delete ui;
}
TF_User_Modi::TF_User_Modi(QWidget* parent) : TUserForm(true, parent), ui(new Ui::TF_User_Modi) {
    ui->setupUi(this);
    bindForm();
}
TF_User_Modi::~TF_User_Modi() {
    delete ui;
}

// ---- find ----

TF_User_Search::TF_User_Search(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_User_Search) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnCancel);
    onClick(ui->btnOK, &TF_User_Search::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}
TF_User_Search::~TF_User_Search() {
    delete ui;
}

void TF_User_Search::FormActivate() {
    for (QLineEdit* e : {ui->tname, ui->tduty, ui->ttele, ui->taddress})
        e->clear();
    ui->tname->setFocus();
}

void TF_User_Search::btnOKClick() {
    // The order is name, duty, telephone, address, and filterData relies on it by index. The list
    // is filtered before the dialog closes; without a list set, OK just closes.
    if (m_list)
        m_list->filterData({ui->tname->text().trimmed(), ui->tduty->text().trimmed(),
                            ui->ttele->text().trimmed(), ui->taddress->text().trimmed()});
    accept();
}

// ---- the list ----

TF_User::TF_User(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_User) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    setColumnSpecs(EmployeeColumns());
    bindSearchBox(ui->tkey, kSearchFields, false);
    // Wraps a member pointer so that each button needs only one line.
    const auto click = [this](QPushButton* b, void (TF_User::*slot)()) {
        onClick(b, [this, slot] { (this->*slot)(); });
    };
    click(ui->btnSearch2, &TF_User::searchKeys);
    click(ui->btnAdd, &TF_User::btnAddClick);
    click(ui->btnModi, &TF_User::btnModiClick);
    click(ui->btnDele, &TF_User::btnDeleClick);
    click(ui->btnSearch, &TF_User::btnSearchClick);
    click(ui->btnAll, &TF_User::btnAllClick);
    click(ui->btnPrint, &TF_User::btnPrintClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridMenu"));
    const auto item = [this, menu](const QString& text, void (TF_User::*slot)()) {
        QAction* a = menu->addAction(text);
        onTriggered(a, [this, slot] { (this->*slot)(); });
    };
    item(QStringLiteral("增加(&U)"), &TF_User::btnAddClick);
    item(QStringLiteral("修改(&V)"), &TF_User::btnModiClick);
    item(QStringLiteral("删除(&W)"), &TF_User::btnDeleClick);
    menu->addSeparator();
    item(QStringLiteral("查找(&X)"), &TF_User::btnSearchClick);
    item(QStringLiteral("全部(&Y)"), &TF_User::btnAllClick);
    item(QStringLiteral("打印(&Z)"), &TF_User::btnPrintClick);
    connect(ui->cxGridView, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(ui->cxGridView->viewport()->mapToGlobal(p)); });
}

TF_User::~TF_User() {
    delete ui;
}

// Keeps the focus on the same employee by u_sn, and goes to the first row when none was focused or
// the employee is gone.
void TF_User::reload() {
    const QString keep = currentText("u_sn");
    loadRows(kEmployeeListSql);
    if (keep.isEmpty() || !selectWhere("u_sn", keep)) selectRow(0);
}

void TF_User::FormActivate() {
    reload();
}

void TF_User::searchKeys() {
    // The filter of the find dialog is dropped first, so the two kinds of search do not combine.
    list().setRowFilter(nullptr);
    runSearch(ui->tkey->text().trimmed());
    selectRow(0);
}

// An empty search text brings all rows back, and searchKeys also drops the row filter.
void TF_User::btnAllClick() {
    ui->tkey->clear();
    searchKeys();
}

// Expects four texts. If all are empty this equals showing everything; otherwise the search from
// the box is lifted before the row filter is set.
void TF_User::filterData(const QStringList& texts) {
    if (texts.join(QString()).isEmpty()) {
        btnAllClick();
        return;
    }
    runSearch(QString());
    list().setRowFilter([texts](const ListModel& m, int row) {
        // An empty text has to count as no match, because contains("") is true for any row and
        // would let the whole list through.
        const auto has = [&](const char* f, const QString& t) {
            return !t.isEmpty() &&
                   ValueText(m.loadedValue(row, QString::fromLatin1(f))).contains(t, Qt::CaseInsensitive);
        };
        // One match is enough: with "li" as name and "sales" as duty, a row that meets either is
        // shown. The name text is also looked for in u_jm.
        return has("u_name", texts[0]) || has("u_jm", texts[0]) || has("u_duty", texts[1]) ||
               has("u_tele", texts[2]) || has("u_address", texts[3]);
    });
    selectRow(0);
}

void TF_User::btnAddClick() {
    WindowRegistry::showModal<TF_User_Add>();
    reload();
}

void TF_User::btnModiClick() {
    if (!hasCurrent()) return;
    TF_User_Modi& form = WindowRegistry::get<TF_User_Modi>();
    // Set before the run, since FormActivate reads the record by this id.
    form.setEmployee(currentValue("id").toLongLong());
    Modal().run(form);
    reload();
}

void TF_User::btnDeleClick() {
    if (!hasCurrent()) return;
    // The list is read again only when the employee was really deleted.
    if (DeleteEmployeeAsked(currentText("u_sn"))) reload();
}

void TF_User::btnSearchClick() {
    TF_User_Search& dlg = WindowRegistry::get<TF_User_Search>();
    // Tells the dialog which list to filter when OK is pressed.
    dlg.setList(this);
    Modal().run(dlg);
}

void TF_User::btnPrintClick() {
    if (list().rowCount() == 0) return;
    PreviewListRows(list(), QStringLiteral("员工信息"), {QStringLiteral("打印日期：") + Today()},
                    {{"u_name", QStringLiteral("员工姓名")},
                     {"u_duty", QStringLiteral("职务")},
                     {"u_tc", QStringLiteral("提成比例")},
                     {"u_tele", QStringLiteral("联系电话")},
                     {"u_address", QStringLiteral("联系地址")},
                     {"u_note", QStringLiteral("备注")}},
                    this);
    list().clearFilters();
}

bool TF_User::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    searchKeys();
    return true;
}

// ---- the handler picker ----

TF_User2::TF_User2(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_User2) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    setColumnSpecs(EmployeeColumns());
    bindSearchBox(ui->tkey, kSearchFields, true);
    onClick(ui->btnOK, &TF_User2::btnOKClick);
    onClick(ui->btnAdd, &TF_User2::btnAddClick);
    onClick(ui->btnModi, &TF_User2::btnModiClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TF_User2::~TF_User2() {
    delete ui;
}

void TF_User2::reload() {
    const QString keep = currentText("u_sn");
    loadRows(kEmployeeListSql);
    if (keep.isEmpty() || !selectWhere("u_sn", keep)) selectRow(0);
}

void TF_User2::FormActivate() {
    reload();
    // Asked at each activation, so a change of rights takes effect the next time the picker opens.
    const bool may = HasRight(QStringLiteral("qtcz"), 4);
    ui->btnAdd->setVisible(may);
    ui->btnModi->setVisible(may);
}

void TF_User2::btnAddClick() {
    // F8 reaches this slot without the button, so the hidden state doubles as the check of the
    // right. isHidden tells whether the button itself was hidden, whatever the state of its
    // window.
    if (ui->btnAdd->isHidden()) return;
    WindowRegistry::showModal<TF_User_Add>();
    reload();
}

void TF_User2::btnModiClick() {
    // F9 needs the same check, and there must be a row to edit.
    if (ui->btnModi->isHidden() || !hasCurrent()) return;
    TF_User_Modi& form = WindowRegistry::get<TF_User_Modi>();
    form.setEmployee(currentValue("id").toLongLong());
    Modal().run(form);
    reload();
}

void TF_User2::btnOKClick() {
    // value() gives an empty function for an unknown opener; the picker then closes without
    // handing anything back.
    const HandlerHandBack fn = handBacks().value(session().OpenerCode);
    ComboItems items;
    // Without a focused row an empty name is passed. The callback runs only if HandlerItemsFor
    // returns true, and before accept, while OpenerCode is still set.
    if (fn && HandlerItemsFor(session().OpenerCode, hasCurrent() ? currentText("u_name") : QString(), items))
        fn(items);
    accept();
}

// The keys call the slots directly, so the conditions inside the slots apply to them as well.
bool TF_User2::functionKey(int key) {
    switch (key) {
    case Qt::Key_F5:
        btnOKClick();
        return true;
    case Qt::Key_F8:
        btnAddClick();
        return true;
    case Qt::Key_F9:
        btnModiClick();
        return true;
    default:
        return false;
    }
}
