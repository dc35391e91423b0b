/*
 * Settles one document at a time, for customer receipts and supplier payments alike, with
 * SettleSide choosing the wording and the kind of party. The constructor maps the form's widgets
 * to members; FormActivate then reads the document named by session().PickedKey into m_doc and
 * fills the fields from it. btnSaveClick gathers the fields into a SettleInput for
 * SaveDocSettlement. The amount field starts from m_doc.open(), so m_doc has to be read before the
 * fields are filled.
 */
#include "docsettle.h"
#include "balances.h"
#include "clock.h"
#include "picklists.h"
#include "rights.h"
#include "session.h"
#include "ui_docsettle.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace accounts;

namespace {
// Filled by position in textsOf, so a new field has to go into both branches there at the same
// place.
struct Texts {
    QString caption, box, party, due, paid, collected, amount, account, date, tick, note1, note2;
};
Texts textsOf(SettleSide side) {
    if (side == SettleSide::Customer)
        return {QStringLiteral("单据收款"),
                QStringLiteral("客户信息"),
                QStringLiteral("客户名称："),
                QStringLiteral("应收金额："),
                QStringLiteral("实收金额："),
                QStringLiteral("回款金额："),
                QStringLiteral("收款金额："),
                QStringLiteral("收款账户："),
                QStringLiteral("收款日期："),
                QStringLiteral("该单据已收款，直接清除本单据的欠款(不改变该客户的应收款)"),
                QStringLiteral("注：超出本单据应收金额部分，将计入该客户的应收账款，"),
                QStringLiteral("该客户的应收款将减少。")};
    return {QStringLiteral("单据付款"),
            QStringLiteral("供货商信息"),
            QStringLiteral("供货商名称："),
            QStringLiteral("应付金额："),
            QStringLiteral("实付金额："),
            QStringLiteral("已付金额："),
            QStringLiteral("付款金额："),
            QStringLiteral("付款账户："),
            QStringLiteral("付款日期："),
            QStringLiteral("该单据已付款，直接清除本单据的欠款(不改变该供货商的应付款)"),
            QStringLiteral("注：超出本单据应付金额部分，将计入该供货商的应付账款，"),
            QStringLiteral("该供货商的应付款将减少。")};
}
} // namespace

TDocSettleDialog::TDocSettleDialog(SettleSide side, QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TDocSettleDialog), m_side(side) {
    ui->setupUi(this);
    const Texts t = textsOf(side);
    setWindowTitle(t.caption);
    ui->boxParty->setTitle(t.box);
    ui->lblDateCap->setText(t.date);
    ui->lblPartyCap->setText(t.party);
    // The party's balance and the document's own amount share one caption; FormActivate gives them
    // different values.
    ui->lblBalanceCap->setText(t.due);
    ui->lblDueCap->setText(t.due);
    ui->lblPaidCap->setText(t.paid);
    ui->lblCollectedCap->setText(t.collected);
    ui->lblAmountCap->setText(t.amount);
    ui->lblAccountCap->setText(t.account);
    ui->chkClear->setText(t.tick);
    ui->lblNotes->setText(t.note1 + "\n" + t.note2);
    m_number = ui->lblDjh;
    m_date = ui->dateSk;
    m_party = ui->lblKh;
    m_balance = ui->lblBalance;
    m_due = ui->tyfje;
    m_paid = ui->tsfje;
    m_collected = ui->thkje;
    m_amount = ui->tje;
    m_user = ui->comUser;
    m_account = ui->comYhzh;
    m_remark = ui->tnote;
    m_clear = ui->chkClear;
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSave, &TDocSettleDialog::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Ticking or unticking puts the document's open amount back, replacing whatever was typed.
    connect(m_clear, &QCheckBox::toggled, this, [this] { m_amount->setText(m_doc.open().toString(2)); });
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TDocSettleDialog::~TDocSettleDialog() = default;

void TDocSettleDialog::FormActivate() {
    const bool customer = m_side == SettleSide::Customer;
    ComboItems users;
    FillCodeCombo(users, "jxc_user", "u_name", "", "id", "u_sn");
    m_user->clear();
    // The user's code travels as item data and is what btnSaveClick sends; the account below is
    // sent by its text.
    for (int i = 0; i < users.size(); ++i)
        m_user->addItem(users.texts().at(i), GetComboCode(users, i));
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    m_account->clear();
    m_account->addItems(accounts.texts());
    const QString no = session().PickedKey;
    m_doc = ReadSettleDoc(m_side, no);
    m_number->setText(no);
    // Signals are held back so that this reset doesn't run the toggle handler; the amount is
    // written once, further down.
    m_clear->blockSignals(true);
    m_clear->setChecked(false);
    m_clear->blockSignals(false);
    m_remark->clear();
    m_date->setDate(Clock::now().date());
    m_party->setText(m_doc.partyName);
    if (!customer) session().CurSupplierSn = m_doc.partySn;
    const int u = m_user->findText(m_doc.userName);
    // Falls back to the first user when the document's user isn't listed, and to no choice when
    // the list is empty.
    m_user->setCurrentIndex(u >= 0 ? u : (m_user->count() ? 0 : -1));
    // A stored account no longer in the list leaves the choice empty.
    m_account->setCurrentIndex(m_account->findText(m_doc.account));
    m_due->setText(m_doc.due.toString(2));
    m_paid->setText(m_doc.paid.toString(2));
    m_collected->setText(m_doc.collected.toString(2));
    m_amount->setText(m_doc.open().toString(2));
    // This is the party's account balance, not the document's amount, brought to two decimals like
    // the fields above.
    m_balance->setText(
        Decimal::fromString(GetAccountBalance(m_doc.partySn, customer ? "kh" : "ghs")).toString(2));
    // Without this right the date stays at today, as set above.
    m_date->setEnabled(HasRight("wlzk", 11));
    m_amount->setFocus();
}

void TDocSettleDialog::btnSaveClick() {
    SettleInput in;
    in.side = m_side;
    in.docNo = m_number->text();
    in.date = m_date->date().toString(QStringLiteral("yyyy-MM-dd"));
    in.userSn = m_user->currentData().toString();
    in.account = m_account->currentText();
    in.remark = m_remark->text();
    in.amount = Decimal::fromString(m_amount->text());
    in.clearOnly = m_clear->isChecked();
    const SettleResult r = SaveDocSettlement(in);
    // A refused save leaves the dialog open with its input, and HandOverValue unchanged.
    if (!refuse(r.outcome)) return;
    session().HandOverValue = in.amount.toString();
    accept();
}
