/*
 * Two dialogs work on one receipt taken from a list row: one approves it with its settlement, the
 * other edits its header. In both, setReceipt() has to come before activation, since
 * FormActivate() fills the fields from the remembered row and does not read the receipt again. The
 * OK or save button gathers the fields into one input struct and hands it to a core routine. They
 * differ on failure: approval closes with its outcome stored, while the header editor stays open.
 */
#include "cgjh_check.h"
#include "balances.h"
#include "clock.h"
#include "docfields.h"
#include "pendingapproval.h"
#include "picklists.h"
#include "settingscache.h"
#include "ui_cgjh_check.h"
#include "ui_cgjh_modidate.h"

using namespace purchasing;

// ---- approval dialog ----

TF_Cgjh_Check::TF_Cgjh_Check(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Cgjh_Check) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnCancel);
    onClick(ui->btnOK, &TF_Cgjh_Check::btnOKClick);
    onClick(ui->btnCancel, [this] { reject(); });
}

TF_Cgjh_Check::~TF_Cgjh_Check() {
    delete ui;
}

// Stores the row's id and values in m_id and m_row; the id names the receipt to approve, the
// values are for display and as starting input.
void TF_Cgjh_Check::setReceipt(const ListModel& list, int row) {
    RememberListRow(list, row, m_id, m_row);
}

void TF_Cgjh_Check::FormActivate() {
    ui->tnote->clear();
    ui->comJsfs->clear();
    for (const auto& it : SettleComboItems("cg"))
        ui->comJsfs->addItem(it.first, it.second);
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(ui->comYhzh, accounts);
    ui->lblDjh->setText(m_row.value("j_sn"));
    ui->lblGhs->setText(m_row.value("ghs_name"));
    ui->lblRq->setText(m_row.value("j_jhrq"));
    ui->lblCk->setText(m_row.value("ck_name"));
    ui->lblUser->setText(m_row.value("u_name"));
    ui->lblOper->setText(m_row.value("a_name"));
    ui->lblSn2->setText(m_row.value("j_sn2"));
    ui->lblYfje->setText(Decimal::fromString(m_row.value("j_yfje")).toString(2));
    ui->tsfje->setText(Decimal::fromString(m_row.value("j_sfje")).toString(2));
    // The stored number is used as a position in the list and is forced into range: with 4
    // entries, 7 selects index 3, and a negative number or text that is no number selects 0. The
    // combo must be filled before this line.
    ui->comJsfs->setCurrentIndex(std::max(0, std::min(m_row.value("j_jsfs").toInt(), ui->comJsfs->count() - 1)));
    // An account name no longer in the list gives -1, which leaves the combo without a selection.
    ui->comYhzh->setCurrentIndex(ui->comYhzh->findText(m_row.value("j_kmmc")));
    ui->tnote->setText(m_row.value("j_note"));
    const bool cash = OnUnlessOff(SysParam("cs_xjyh"));
    ui->comYhzh->setVisible(cash);
    ui->lblCapYhzh->setVisible(cash);
    const bool cost = SysParams().CanSeeCostPrice;
    // Hiding does not empty the fields: btnOKClick() still reads tsfje, so an operator without the
    // cost right passes on the paid amount from the list row.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->lblYfje, ui->lblCapYfje, ui->tsfje, ui->lblCapSfje})
        w->setVisible(cost);
    // Clears the outcome of the previous receipt, so that a cancelled dialog does not still hold
    // it.
    m_outcome = ApprovalOutcome{};
}

void TF_Cgjh_Check::btnOKClick() {
    CheckInput in;
    in.headerId = m_id;
    in.paid = Decimal::fromString(ui->tsfje->text());
    in.settle = std::max(0, ui->comJsfs->currentIndex());
    in.account = ui->comYhzh->currentText();
    in.note = ui->tnote->text();
    m_outcome = ApproveWithSettlement(in);
    // A failure without text shows no message. The dialog closes either way, so success has to be
    // read from m_outcome, not from the dialog's being accepted.
    if (!m_outcome.ok && !m_outcome.text.isEmpty()) ShowInfo(m_outcome.text, m_outcome.caption);
    accept();
}

// ---- header editor ----

TF_ModiDateJh::TF_ModiDateJh(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_ModiDateJh) {
    ui->setupUi(this);
    m_express = {ui->lblCapYf, ui->tyf, ui->lblCapBzf, ui->tbzf, ui->chkWfff};
    m_invoice = {ui->lblCapFpno, ui->tfpno, ui->lblCapFpje, ui->tfpje};
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSave, &TF_ModiDateJh::btnSaveClick);
    onClick(ui->btnExit, [this] { reject(); });
    onSignal(ui->dateCg, &QDateEdit::dateChanged, [this] {
        if (!m_opening) dateChanged();
    });
}

TF_ModiDateJh::~TF_ModiDateJh() {
    delete ui;
}

void TF_ModiDateJh::setReceipt(const ListModel& list, int row) {
    RememberListRow(list, row, m_id, m_row);
}

void TF_ModiDateJh::FormActivate() {
    // Setting the date below fires dateChanged; without this flag, opening the dialog could
    // already replace the receipt's number.
    m_opening = true;
    ui->gldjh->setText(m_row.value("j_sn"));
    ui->dateCg->setDate(QDate::fromString(m_row.value("j_jhrq").left(10), "yyyy-MM-dd"));
    FillOperatorWarehouses(ui->comCk);
    SelectTextOrFirst(ui->comCk, m_row.value("ck_name"));
    ComboItems suppliers;
    FillCodeComboWhereAllLast(suppliers, "jxc_ghsxx", "ghs_name", "", "where ghs_forbid = 0", "id", "ghs_sn");
    FillCombo(ui->comGhs, suppliers);
    SelectTextOrFirst(ui->comGhs, m_row.value("ghs_name"));
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_cg <> 0", "id", "u_sn");
    FillCombo(ui->comUser, users);
    // A handler no longer marked as a buyer is not offered: the save then asks for one.
    ui->comUser->setCurrentIndex(ui->comUser->findText(m_row.value("u_name")));
    ui->tyf->setText(m_row.value("j_yf"));
    ui->tbzf->setText(m_row.value("j_bzf"));
    ui->chkWfff->setChecked(m_row.value("j_yffs") == QStringLiteral("我方付运费"));
    ui->tfpno->setText(m_row.value("j_fpno"));
    ui->tfpje->setText(m_row.value("j_fpje"));
    const bool express = StrIsTrue(SysParam("cs_kddy"));
    // The hidden freight and invoice fields keep the values loaded above, and the save sends them
    // along, so switching a setting off does not blank them.
    for (QWidget* w : m_express)
        w->setVisible(express);
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : m_invoice)
        w->setVisible(invoice);
    m_opening = false;
}

// A number beginning with CJ is replaced by one made for the new date; a number with another
// beginning stays as it is.
void TF_ModiDateJh::dateChanged() {
    if (ui->gldjh->text().startsWith(QLatin1String("CJ")))
        ui->gldjh->setText(HeaderEditNumber(DateText(ui->dateCg->date())));
}

// Sends the whole header, changed or not. Supplier, warehouse and handler go as the codes behind
// the combo entries, not as the names shown.
void TF_ModiDateJh::btnSaveClick() {
    HeaderEdit e;
    e.headerId = m_id;
    e.newNo = ui->gldjh->text();
    e.date = DateText(ui->dateCg->date());
    e.supplierSn = ComboCode(ui->comGhs);
    e.warehouseSn = ComboCode(ui->comCk);
    e.userSn = ComboCode(ui->comUser);
    e.invoiceNo = ui->tfpno->text();
    e.invoiceAmount = Decimal::fromString(ui->tfpje->text());
    e.freight = Decimal::fromString(ui->tyf->text());
    e.packing = Decimal::fromString(ui->tbzf->text());
    e.shopPays = ui->chkWfff->isChecked();
    // A refusal keeps the dialog open.
    if (!refuse(SaveHeaderEdit(e))) return;
    ui->gldjh->setText(e.newNo);
    accept();
}
