/*
 * Shows a pending sale's header, takes the received amount, settlement, account and note, and
 * approves the sale with them. The caller passes the row with setSale before running the dialog,
 * since FormActivate fills the fields from that copy. btnOKClick gathers the input and keeps the
 * result for outcome().
 */
#include "spxs_check.h"
#include "balances.h"
#include "picklists.h"
#include "settingscache.h"
#include "ui_spxs_check.h"

using namespace sales;

TF_Spxs_Check::TF_Spxs_Check(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Spxs_Check) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnCancel);
    onClick(ui->btnOK, &TF_Spxs_Check::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Spxs_Check::~TF_Spxs_Check() {
    delete ui;
}

// Copies the row's fields as text, so the dialog doesn't depend on the list staying unchanged
// while it is open.
void TF_Spxs_Check::setSale(const ListModel& list, int row) {
    m_id = list.value(row, "id").toLongLong();
    m_row.clear();
    for (const QString& f : list.fields())
        m_row.insert(f, list.text(row, f));
}

void TF_Spxs_Check::FormActivate() {
    ui->lblDjh->setText(m_row.value("gl_djh"));
    ui->lblKh->setText(m_row.value("kh_name"));
    ui->lblRq->setText(m_row.value("ls_xsrq"));
    ui->lblCk->setText(m_row.value("ck_name"));
    ui->lblUser->setText(m_row.value("u_name"));
    ui->lblOper->setText(m_row.value("a_name"));
    ui->lblSn2->setText(m_row.value("gl_djh2"));
    ui->lblYfje->setText(Decimal::fromString(m_row.value("ls_yfje")).toString(2));
    ui->tssje->setText(Decimal::fromString(m_row.value("ls_sfje")).toString(2));
    const bool price = SysParams().CanSeeSalesPrice;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->lblYfje, ui->lblYfCaption, ui->tssje, ui->lblSfCaption})
        w->setVisible(price);
    ui->comJsfs->clear();
    for (const auto& it : SettleComboItems("xs"))
        ui->comJsfs->addItem(it.first, it.second);
    // The stored ls_jsfs serves directly as the position in the list; an empty text converts to 0
    // and selects the first entry. The order of the items therefore matters.
    ui->comJsfs->setCurrentIndex(m_row.value("ls_jsfs").toInt());
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    ui->comYhzh->clear();
    ui->comYhzh->addItems(accounts.texts());
    // findText gives -1 for an account name that is not in the list, which leaves the box without
    // a selection.
    ui->comYhzh->setCurrentIndex(ui->comYhzh->findText(m_row.value("ls_kmmc")));
    const bool cash = sales::OnUnlessOff(SysParam("cs_xjyh"));
    ui->comYhzh->setVisible(cash);
    ui->lblYhzh->setVisible(cash);
    ui->tnote->setText(m_row.value("ls_note"));
    // Resets the result, so a cancelled dialog doesn't report the outcome of an earlier approval.
    m_outcome = ApprovalOutcome{};
}

void TF_Spxs_Check::btnOKClick() {
    CheckInput in;
    in.headerId = m_id;
    in.received = Decimal::fromString(ui->tssje->text());
    in.settle = std::max(0, ui->comJsfs->currentIndex());
    in.account = ui->comYhzh->currentText();
    in.note = ui->tnote->text();
    m_outcome = ApproveWithSettlement(in);
    // A refusal is shown here, yet the dialog still closes as accepted. A caller has to look at
    // outcome() to tell success from failure.
    if (!m_outcome.ok && !m_outcome.text.isEmpty()) ShowInfo(m_outcome.text, m_outcome.caption);
    accept();
}
