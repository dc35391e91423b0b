// The entry dialogs of the cash and bank window: 进款, 出款 and 转账.
#include "clock.h"
#include "docfields.h"
#include "financelist.h"
#include "gridkit.h"
#include "session.h"
#include "ui_xjyh_ck.h"
#include "ui_xjyh_jk.h"
#include "ui_xjyh_zz.h"
#include "uikit.h"
#include "voucherprint.h"
#include "xjyh.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kModi = QStringLiteral("modi");

// Goes through text with two decimals so that the binary fraction of the double doesn't reach the
// stored amount: a box showing 19.99 holds roughly 19.98999999999999844, is written as "19.99" and
// becomes exactly that Decimal.
Decimal amountOf(const QDoubleSpinBox* box) {
    return Decimal::fromString(QString::number(box->value(), 'f', 2));
}

// Selects the first handler, or index -1 when there are none. The dialogs test for that -1 and
// then hand over an empty handler.
void fillHandlers(QComboBox* box) {
    ComboItems items;
    FillHandlerItems(items);
    FillCombo(box, items);
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}
} // namespace

// Each call rebuilds the entries and drops the earlier choice, so a wanted account has to be
// selected after this call, not before.
void FillCashAccountBox(QComboBox* box, const QString& allText) {
    ComboItems items;
    FillCashAccountItems(items, allText);
    FillCombo(box, items);
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

// ---- receipt in and payment out ----

TCashEntryDialog::TCashEntryDialog(CashDocKind kind, QWidget* parent) : TRecordDialog(parent), m_kind(kind) {}

// Has to be called from the derived constructor after setupUi: the widgets don't exist while the
// base constructor runs, and the member pointers stay null until this call. The pointers are only
// borrowed from the form.
void TCashEntryDialog::bindFields(QComboBox* account, QDoubleSpinBox* amount, QComboBox* handler,
                                  QDateEdit* date, QLineEdit* note, QPushButton* ok, QPushButton* exit,
                                  QPushButton* print) {
    m_account = account;
    m_amount = amount;
    m_handler = handler;
    m_date = date;
    m_note = note;
    bindButtons(ok, exit);
    onClick(ok, &TCashEntryDialog::btnOKClick);
    onClick(print, &TCashEntryDialog::btnPrintClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Prepares the dialog at each showing, as the same instance can be used again. The boxes are
// filled first because filling resets the choice that "modi" then restores from m_row.
void TCashEntryDialog::FormActivate() {
    FillCashAccountBox(m_account);
    fillHandlers(m_handler);
    if (session().ModuleCode == kModi) {
        SelectTextOrFirst(m_account, m_row.account);
        SelectTextOrFirst(m_handler, m_row.handler);
        m_note->setText(m_row.note);
        // A payment is stored negative but edited as a positive figure: -250.00 in the row is
        // shown as 250.00. A receipt is shown as stored.
        m_amount->setValue((m_kind == CashDocKind::Payment ? -m_row.amount : m_row.amount).toDouble());
        // Keeps only the date part, since the format must match the whole text: "2024-05-01
        // 08:30:00" is cut to "2024-05-01" before parsing.
        m_date->setDate(QDate::fromString(m_row.date.left(10), kDateFormat));
    } else {
        m_note->clear();
        m_amount->setValue(0);
        m_date->setDate(Clock::now().date());
    }
    // With the amount focused and selected, the first typed digit replaces the old figure.
    m_amount->setFocus();
    m_amount->selectAll();
}

bool TCashEntryDialog::functionKey(int key) {
    if (key != Qt::Key_F4) return false;
    Guard([this] { btnPrintClick(); });
    return true;
}

// Collects the fields for both saving and printing. The amount is passed as shown, so a payment of
// 250 goes out as 250 and not as -250.
CashDocInput TCashEntryDialog::input() const {
    CashDocInput in;
    in.date = m_date->date().toString(kDateFormat);
    in.account = m_account->currentText();
    in.handler = m_handler->currentIndex() >= 0 ? m_handler->currentText() : QString();
    in.amount = amountOf(m_amount);
    in.note = m_note->text();
    return in;
}

// Saves by mode and closes only on success; a refusal returns early and leaves the dialog open
// with its entries. After creating, the new document number is left in ModuleCode for the caller;
// after a change it is emptied.
void TCashEntryDialog::btnOKClick() {
    const CashDocInput in = input();
    Session& s = session();
    if (s.ModuleCode == kModi) {
        if (!refuse(ModifyCashDoc(m_row.id, in))) return;
        s.ModuleCode.clear();
    } else {
        const CashDocResult r = CreateCashDoc(m_kind, in);
        if (!refuse(r.outcome)) return;
        s.ModuleCode = r.docNo;
    }
    accept();
}

// Previews a voucher from the fields as they stand, without saving, so it also works for a
// document not yet stored. The issue date is today's, whatever date is entered in the dialog. A
// receipt for account X gets the fee name "X(进款)", a payment "X(出款)".
void TCashEntryDialog::btnPrintClick() {
    const CashDocInput in = input();
    const bool receipt = m_kind == CashDocKind::Receipt;
    VoucherInput v;
    v.receipt = receipt;
    v.feeName = in.account + (receipt ? QStringLiteral("(进款)") : QStringLiteral("(出款)"));
    v.payAccount = in.account;
    v.amount = in.amount;
    v.note = in.note;
    v.handler = in.handler;
    v.operatorName = session().CurOperName;
    v.issueDate = Clock::now().date().toString(kDateFormat);
    PreviewVoucher(v, this);
}

// Adds only the form and the document kind; loading, saving and printing come from
// TCashEntryDialog.
TF_Xjyh_Jk::TF_Xjyh_Jk(QWidget* parent)
    : TCashEntryDialog(CashDocKind::Receipt, parent), ui(new Ui::TF_Xjyh_Jk) {
    ui->setupUi(this);
    bindFields(ui->cbAccount, ui->edtAmount, ui->cbHandler, ui->dtpDate, ui->edtNote, ui->btnOK, ui->btnExit,
               ui->btnPrint);
}

TF_Xjyh_Jk::~TF_Xjyh_Jk() {
    delete ui;
}

// Same wiring as the receipt dialog; the Payment kind is what makes the base turn the stored sign
// round and print a payment voucher.
TF_Xjyh_Ck::TF_Xjyh_Ck(QWidget* parent)
    : TCashEntryDialog(CashDocKind::Payment, parent), ui(new Ui::TF_Xjyh_Ck) {
    ui->setupUi(this);
    bindFields(ui->cbAccount, ui->edtAmount, ui->cbHandler, ui->dtpDate, ui->edtNote, ui->btnOK, ui->btnExit,
               ui->btnPrint);
}

TF_Xjyh_Ck::~TF_Xjyh_Ck() {
    delete ui;
}

// ---- transfer ----

TF_Xjyh_Zz::TF_Xjyh_Zz(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Xjyh_Zz) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Xjyh_Zz::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Xjyh_Zz::~TF_Xjyh_Zz() {
    delete ui;
}

// A transfer has no "modi" mode, so the fields are always reset and ModuleCode isn't read. Both
// account boxes are filled alike and therefore start on the same first account.
void TF_Xjyh_Zz::FormActivate() {
    FillCashAccountBox(ui->cbAccount);
    FillCashAccountBox(ui->cbToAccount);
    fillHandlers(ui->cbHandler);
    ui->edtNote->clear();
    ui->edtAmount->setValue(0);
    ui->dtpDate->setDate(Clock::now().date());
    ui->edtAmount->setFocus();
}

// The source goes into account and the target into toAccount; swapping them would reverse the
// direction of the transfer. A refusal keeps the dialog open, and success leaves the new number in
// ModuleCode as the other entry dialogs do.
void TF_Xjyh_Zz::btnOKClick() {
    CashDocInput in;
    in.date = ui->dtpDate->date().toString(kDateFormat);
    in.account = ui->cbAccount->currentText();
    in.toAccount = ui->cbToAccount->currentText();
    in.handler = ui->cbHandler->currentIndex() >= 0 ? ui->cbHandler->currentText() : QString();
    in.amount = amountOf(ui->edtAmount);
    in.note = ui->edtNote->text();
    const CashDocResult r = CreateCashDoc(CashDocKind::Transfer, in);
    if (!refuse(r.outcome)) return;
    session().ModuleCode = r.docNo;
    accept();
}
