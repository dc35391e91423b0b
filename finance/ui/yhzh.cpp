/*
 * Maintains the list of cash and bank accounts, with separate dialogs to add an account, change it
 * and set its opening amount. The list window passes the number of the focused account to a dialog
 * through setAccount before running it, and the dialog then reads the account itself when it is
 * activated. Saving goes through core functions whose refusal keeps the dialog open. After each
 * dialog or deletion the list is read again and the focus goes back to the same account where it
 * still exists.
 */
#include "yhzh.h"
#include "clock.h"
#include "errorhandler.h"
#include "ui_yhzh.h"
#include "ui_yhzh_add.h"
#include "ui_yhzh_modi.h"
#include "ui_yhzh_qcjz.h"
#include "uikit.h"
#include <QDoubleSpinBox>

namespace {
// Rounds to the two decimals shown by way of text, so 0.1 becomes exactly "0.10" and not the
// nearest binary fraction.
Decimal amountOf(const QDoubleSpinBox* box) {
    return Decimal::fromString(QString::number(box->value(), 'f', 2));
}

// Shows a message only for a failed outcome that has a text. A refusal without one stays silent,
// as there is nothing to tell the user.
void showRefusal(const Outcome& o) {
    if (!o && !o.text.isEmpty()) ShowInfo(o.text, o.caption);
}
} // namespace

// ---- add ----

TF_Yhzh_Add::TF_Yhzh_Add(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Yhzh_Add) {
    ui->setupUi(this);
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSave, &TF_Yhzh_Add::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Yhzh_Add::~TF_Yhzh_Add() {
    delete ui;
}

// Clears what an earlier use of the dialog left behind and proposes today as the opening date.
void TF_Yhzh_Add::FormActivate() {
    ui->edtType->clear();
    ui->edtName->clear();
    ui->edtNote->clear();
    ui->edtAmount->setValue(0);
    ui->dtpDate->setDate(Clock::now().date());
    ui->edtType->setFocus();
}

// The dialog closes only when the account was added; on a refusal the entries stay for correction.
void TF_Yhzh_Add::btnSaveClick() {
    CashAccountInput in;
    in.type = ui->edtType->text();
    in.name = ui->edtName->text();
    in.note = ui->edtNote->text();
    in.amount = amountOf(ui->edtAmount);
    in.openingDate = ui->dtpDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (!refuse(AddCashAccount(in))) return;
    accept();
}

// ---- modify ----

TF_Yhzh_Modi::TF_Yhzh_Modi(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Yhzh_Modi) {
    ui->setupUi(this);
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSave, &TF_Yhzh_Modi::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Yhzh_Modi::~TF_Yhzh_Modi() {
    delete ui;
}

// Reads the account by m_sn, so setAccount must have been called before the dialog is shown. The
// values come from storage and not from the list, whose row may be older.
void TF_Yhzh_Modi::FormActivate() {
    const CashAccount a = ReadCashAccount(m_sn);
    ui->edtType->setText(a.type);
    ui->edtName->setText(a.name);
    ui->edtNote->setText(a.note);
    ui->edtAmount->setValue(a.amount.toDouble());
    // Once money moved through the account its opening amount is set in its own dialog.
    const bool amountShown = !CashAccountHasBusiness(a.name);
    ui->lblAmount->setVisible(amountShown);
    // Hiding the box doesn't empty it: it still holds the amount loaded above, and btnSaveClick
    // sends that value along.
    ui->edtAmount->setVisible(amountShown);
    ui->edtType->setFocus();
}

// The account is identified by m_sn, so its name can be changed freely here. The amount is sent in
// either case, as typed or, with the box hidden, as it was loaded.
void TF_Yhzh_Modi::btnSaveClick() {
    CashAccountInput in;
    in.type = ui->edtType->text();
    in.name = ui->edtName->text();
    in.note = ui->edtNote->text();
    in.amount = amountOf(ui->edtAmount);
    if (!refuse(ModifyCashAccount(m_sn, in))) return;
    accept();
}

// ---- opening amount ----

TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Yhzh_Qcjz) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Yhzh_Qcjz::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Yhzh_Qcjz::~TF_Yhzh_Qcjz() {
    delete ui;
}

// Shows the current opening amount already selected, so that typing replaces it. Like the modify
// dialog it depends on m_sn being set first.
void TF_Yhzh_Qcjz::FormActivate() {
    const CashAccount a = ReadCashAccount(m_sn);
    ui->lblAccount->setText(a.name);
    ui->edtAmount->setValue(a.amount.toDouble());
    ui->edtAmount->setFocus();
    ui->edtAmount->selectAll();
}

// Writes nothing but the opening amount; the name, type and note of the account are left alone.
void TF_Yhzh_Qcjz::btnOKClick() {
    if (!refuse(SetCashAccountOpening(m_sn, amountOf(ui->edtAmount)))) return;
    accept();
}

// ---- the list ----

TF_Yhzh::TF_Yhzh(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Yhzh) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    const auto col = [](const char* field, const QString& caption, int width) {
        ColumnSpec c;
        c.field = QString::fromLatin1(field);
        c.caption = caption;
        c.width = width;
        return c;
    };
    // The footer puts its label under the number and the row count under the type beside it; the
    // amount column has no footer.
    ColumnSpec code = col("yh_sn", QStringLiteral("编号"), 80);
    code.footer = FooterKind::Text;
    code.footerText = QStringLiteral("合计：");
    ColumnSpec type = col("yh_type", QStringLiteral("账户类型"), 120);
    type.footer = FooterKind::Count;
    ColumnSpec amount = col("yh_zje", QStringLiteral("期初金额"), 110);
    // The part after the semicolon is for negative amounts and puts the minus sign before the
    // currency sign.
    amount.format = QStringLiteral("￥,0.00;-￥,0.00");
    ColumnSpec id = col("id", QStringLiteral("id"), 0);
    id.hidden = true;
    const QList<ColumnSpec> cols{code,
                                 type,
                                 col("yh_name", QStringLiteral("账户名称"), 140),
                                 amount,
                                 col("yh_note", QStringLiteral("备注"), 160),
                                 id};
    setColumnSpecs(cols);
    // Takes a member pointer and keeps it by value in the handler, since the parameter is gone by
    // the time a button is clicked.
    const auto click = [this](QPushButton* b, void (TF_Yhzh::*slot)()) {
        onClick(b, [this, slot] { (this->*slot)(); });
    };
    click(ui->btnAdd, &TF_Yhzh::btnAddClick);
    click(ui->btnModi, &TF_Yhzh::btnModiClick);
    click(ui->btnQcje, &TF_Yhzh::btnQcjeClick);
    click(ui->btnDele, &TF_Yhzh::btnDeleClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Yhzh::~TF_Yhzh() {
    delete ui;
}

// Remembers the account by its number and not by its row, because rows can shift when the list is
// read again. The first row is selected when nothing was focused before or the account has been
// deleted.
void TF_Yhzh::reload() {
    const QString keep = currentText("yh_sn");
    loadRows(CashAccountListSql());
    if (keep.isEmpty() || !selectWhere("yh_sn", keep)) selectRow(0);
}

void TF_Yhzh::FormActivate() {
    reload();
}

// Activating a row does the same as the modify button, including its checks.
void TF_Yhzh::rowActivated() {
    btnModiClick();
}

void TF_Yhzh::hideEvent(QHideEvent* e) {
    // Closing releases the list; the next showing reads it again.
    loadRows(NoCashAccountsSql());
    TListWindow::hideEvent(e);
}

void TF_Yhzh::btnAddClick() {
    WindowRegistry::showModal<TF_Yhzh_Add>();
    reload();
}

// Asks the core before opening the dialog, so an account that may not be changed is refused before
// the user types anything. The number is copied out first and handed over before run, because the
// dialog loads the account on activation.
void TF_Yhzh::btnModiClick() {
    if (!hasCurrent()) return;
    const QString sn = currentText("yh_sn");
    const Outcome allowed = CheckCashAccountModify(sn);
    if (!allowed) return showRefusal(allowed);
    TF_Yhzh_Modi& form = WindowRegistry::get<TF_Yhzh_Modi>();
    form.setAccount(sn);
    Modal().run(form);
    reload();
}

void TF_Yhzh::btnQcjeClick() {
    if (!hasCurrent()) return;
    const QString sn = currentText("yh_sn");
    // The question is asked only for an account that money has already moved through; others go
    // straight to the dialog. Answering no leaves everything as it was.
    if (CashAccountHasBusiness(currentText("yh_name")) && !AskYesNo(kOpeningAmountQuestion)) return;
    TF_Yhzh_Qcjz& form = WindowRegistry::get<TF_Yhzh_Qcjz>();
    form.setAccount(sn);
    Modal().run(form);
    reload();
}

// The list is read again even after a refusal, so it shows the stored state in either case.
void TF_Yhzh::btnDeleClick() {
    if (!hasCurrent()) return;
    showRefusal(DeleteCashAccountAsked(currentText("yh_sn")));
    reload();
}
