/*
 * Runs the operator list and its add and edit dialogs. The dialogs gather their input through a
 * shared entry() and hand it to the core routines; a refusal is shown and leaves the dialog open,
 * while success accepts it and makes the list reload. Copying stores an operator in a buffer
 * shared by the whole file, and a flag beside it tells whether pasting is allowed.
 */
#include "admin.h"
#include "errorhandler.h"
#include "ui_admin.h"
#include "ui_admin_add.h"
#include "uikit.h"
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace {
// The copy buffer outlives the window; only the paste flag starts clear at each opening.
OperatorCopy& copyBuffer() {
    static OperatorCopy buffer;
    return buffer;
}
// Shared like the buffer. It keeps paste from using an empty buffer or one filled during an
// earlier opening of the window.
bool g_pasteReady = false;
} // namespace

// ---- the record dialogs ----

TF_Admin_Add::TF_Admin_Add(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Admin_Add) {
    ui->setupUi(this);
    // Allows up to six digits and, after a point, up to two decimals: 123456.78 can be typed,
    // 1234567 and 1.234 cannot. An empty box matches as well.
    ui->tzreoje->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\d{0,6}(\\.\\d{0,2})?$")), ui->tzreoje));
    bindButtons(ui->btnOK, ui->btnCancel);
    // saveValue is virtual, so the same connection runs the edit dialog's version when the object
    // is a TF_Admin_Modi.
    onClick(ui->btnOK, &TF_Admin_Add::saveValue);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The edit dialog uses this same ui object through inheritance and must not delete it a second
// time.
TF_Admin_Add::~TF_Admin_Add() {
    delete ui;
}

// The list is rebuilt at each activation, so role changes show up. The visible text is the name,
// while entry() reads the code kept as the item's data.
void TF_Admin_Add::fillRoles() {
    ui->comRole->clear();
    for (const RoleChoice& r : RoleChoices())
        ui->comRole->addItem(r.name, r.sn);
}

// With no role selected, currentData() is invalid and the role code comes out as an empty string.
OperatorEntry TF_Admin_Add::entry() const {
    return {ui->tname->text(), ui->comRole->currentData().toString(), ui->tpwd->text(), ui->tpwd2->text(),
            Decimal::fromString(ui->tzreoje->text())};
}

// Resets each input, so nothing typed at an earlier showing remains.
void TF_Admin_Add::FormActivate() {
    ui->tname->clear();
    fillRoles();
    // Selects the first role, or nothing when there are no roles.
    ui->comRole->setCurrentIndex(ui->comRole->count() > 0 ? 0 : -1);
    ui->comRole->setEnabled(true);
    ui->tpwd->clear();
    ui->tpwd2->clear();
    ui->tzreoje->setText(QStringLiteral("0"));
    ui->tname->setFocus();
}

// The dialog closes only through accept(); after a refusal the operator's input is still there to
// correct.
void TF_Admin_Add::saveValue() {
    const Outcome o = AddOperator(entry());
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

TF_Admin_Modi::TF_Admin_Modi(QWidget* parent) : TF_Admin_Add(parent) {
    setObjectName(QStringLiteral("TF_Admin_Modi"));
    setWindowTitle(QStringLiteral("修改操作员"));
}

// Fills the dialog from the row given by setRow, which must be called before the dialog is run.
// The row carries no password, so both password boxes start blank.
void TF_Admin_Modi::FormActivate() {
    ui->tname->setText(m_row.name);
    fillRoles();
    // The role is found by its name, because the row holds no role code. A name that is not in the
    // list gives -1 and leaves the box without a selection.
    ui->comRole->setCurrentIndex(ui->comRole->findText(m_row.roleName));
    // The built-in operator's role can be seen but not changed.
    ui->comRole->setEnabled(m_row.sn != kBuiltInOperatorSn);
    ui->tpwd->clear();
    ui->tpwd2->clear();
    ui->tzreoje->setText(Decimal::fromString(m_row.zreoje).toString(2));
    ui->tname->setFocus();
}

// The operator is identified by the row's id, so the name itself can be edited.
void TF_Admin_Modi::saveValue() {
    const Outcome o = ModifyOperator(m_row.id, entry());
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

// ---- the list window ----

TF_Admin::TF_Admin(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Admin), m_menu(new QMenu(this)) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    QList<ColumnSpec> c;
    c << ColumnSpec{"a_sn", QStringLiteral("编号"), 80, {}, FooterKind::Count, QStringLiteral("数量：")};
    c << ColumnSpec{"a_name", QStringLiteral("用户名称"), 140};
    c << ColumnSpec{"r_name", QStringLiteral("所属角色"), 140};
    c << ColumnSpec{"a_zreoje", QStringLiteral("最多抹零金额"), 110, QStringLiteral("￥,0.00;￥-,0.00")};
    // These columns are loaded but not displayed; btnModiClick reads id from the current row.
    for (const char* h : {"id", "r_sn"}) {
        ColumnSpec s{QString::fromLatin1(h), QString::fromLatin1(h)};
        s.hidden = true;
        c << s;
    }
    setColumnSpecs(c);
    bindSearchBox(ui->tSearch, {QStringLiteral("a_name"), QStringLiteral("a_sn")}, false);
    m_menu->addAction(ui->actAdd);
    m_menu->addAction(ui->actModi);
    m_menu->addAction(ui->actDele);
    m_menu->addSeparator();
    m_menu->addAction(ui->actCopy);
    m_menu->addAction(ui->actPaste);
    ui->cxGridView->setContextMenuPolicy(Qt::CustomContextMenu);
    onSignal(ui->cxGridView, &QWidget::customContextMenuRequested,
             [this](const QPoint& p) { showGridMenu(p); });
    onClick(ui->btnAdd, &TF_Admin::btnAddClick);
    onClick(ui->btnModi, &TF_Admin::btnModiClick);
    onClick(ui->btnDele, &TF_Admin::btnDeleClick);
    onClick(ui->btnSearch, &TF_Admin::btnSearchClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    // The menu actions run the same slots as the buttons, so both ways make the same checks.
    onTriggered(ui->actAdd, &TF_Admin::btnAddClick);
    onTriggered(ui->actModi, &TF_Admin::btnModiClick);
    onTriggered(ui->actDele, &TF_Admin::btnDeleClick);
    onTriggered(ui->actCopy, &TF_Admin::actCopyClick);
    onTriggered(ui->actPaste, &TF_Admin::actPasteClick);
}

TF_Admin::~TF_Admin() {
    delete ui;
}

void TF_Admin::reload() {
    loadRows(OperatorListSql());
}

// The search text is cleared before loading, so a filter from an earlier opening does not hide
// rows. The paste flag is cleared too, which requires a new copy before pasting.
void TF_Admin::FormActivate() {
    g_pasteReady = false;
    ui->tSearch->clear();
    runSearch(QString());
    reload();
    selectRow(0);
}

void TF_Admin::btnSearchClick() {
    runSearch();
}

// Returning true reports F2 as handled; other keys are reported as not handled.
bool TF_Admin::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    btnSearchClick();
    return true;
}

void TF_Admin::btnAddClick() {
    if (Modal().run(WindowRegistry::get<TF_Admin_Add>()) != QDialog::Accepted) return;
    reload();
}

void TF_Admin::btnModiClick() {
    if (!hasCurrent()) return;
    TF_Admin_Modi& dlg = WindowRegistry::get<TF_Admin_Modi>();
    // The number is kept before the dialog runs, because the reload replaces the rows and the
    // current row can no longer be relied on. It then serves to select the same operator again.
    const QString sn = currentText("a_sn");
    dlg.setRow({currentValue("id").toInt(), sn, currentText("a_name"), currentText("r_name"),
                currentText("a_zreoje")});
    if (Modal().run(dlg) != QDialog::Accepted) return;
    reload();
    selectWhere("a_sn", sn);
}

// An operator who may not be deleted is refused before the question is asked. Answering No leaves
// the list as it is.
void TF_Admin::btnDeleClick() {
    if (!hasCurrent()) return;
    const QString sn = currentText("a_sn");
    const Outcome o = CheckDeleteOperator(sn);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除当前操作员吗！"))) return;
    DeleteOperator(sn);
    reload();
}

// Takes the operator as he is now; a later copy replaces the buffer.
void TF_Admin::actCopyClick() {
    if (!hasCurrent()) return;
    copyBuffer() = CopyOperator(currentText("a_sn"));
    g_pasteReady = true;
}

// The flag stays set after pasting, so one copy can be pasted several times.
void TF_Admin::actPasteClick() {
    if (!g_pasteReady) return;
    PasteOperator(copyBuffer());
    reload();
}

void TF_Admin::showGridMenu(const QPoint& at) {
    ui->actPaste->setEnabled(g_pasteReady);
    // The position arrives in the coordinates of the grid's viewport, so it is mapped from there;
    // mapping from the grid itself would shift the menu by the header.
    m_menu->popup(ui->cxGridView->viewport()->mapToGlobal(at));
}
