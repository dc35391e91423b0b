/*
 * Shows one pending return for a last change of the received amount, account and note, then
 * approves it with those values. The opener calls setReturn() before running the dialog, because
 * activation fills the fields from the remembered row, and reads outcome() afterwards.
 */
#include "cgth_check.h"
#include "docfields.h"
#include "pendingapproval.h"
#include "picklists.h"
#include "settingscache.h"
#include "uikit.h"
#include "ui_cgth_check.h"

using namespace purchasing;

TF_Cgth_Check::TF_Cgth_Check(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Cgth_Check) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnCancel);
    onClick(ui->btnOK, &TF_Cgth_Check::btnOKClick);
    onClick(ui->btnCancel, [this] { reject(); });
}

TF_Cgth_Check::~TF_Cgth_Check() {
    delete ui;
}

void TF_Cgth_Check::setReturn(const ListModel& list, int row) {
    RememberListRow(list, row, m_id, m_row);
}

void TF_Cgth_Check::FormActivate() {
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(ui->comYhzh, accounts);
    ui->lblDjh->setText(m_row.value("gl_djh"));
    ui->lblRq->setText(m_row.value("th_thrq"));
    ui->lblGhs->setText(m_row.value("ghs_name"));
    ui->lblCk->setText(m_row.value("ck_name"));
    ui->lblUser->setText(m_row.value("u_name"));
    ui->lblOper->setText(m_row.value("a_name"));
    // The return stores its amounts negated; the dialog shows them as the supplier owes them.
    ui->lblYfje->setText((-Decimal::fromString(m_row.value("th_yfje"))).toString(2));
    ui->tsfje->setText((-Decimal::fromString(m_row.value("th_sfje"))).toString(2));
    // The accounts must already be in the combo for this lookup. An account not found gives -1,
    // which selects nothing.
    ui->comYhzh->setCurrentIndex(ui->comYhzh->findText(m_row.value("th_kmmc")));
    ui->tnote->setText(m_row.value("th_note"));
    const bool cash = StrIsTrue(SysParam("cs_xjyh"));
    ui->comYhzh->setVisible(cash);
    ui->lblCapYhzh->setVisible(cash);
    const bool cost = SysParams().CanSeeCostPrice;
    // Hidden fields are still filled, so btnOKClick() sends the stored amount on unchanged.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->lblYfje, ui->lblCapYfje, ui->tsfje, ui->lblCapSfje})
        w->setVisible(cost);
    // Reset here so that a cancelled dialog does not report an earlier approval.
    m_outcome = ApprovalOutcome{};
}

void TF_Cgth_Check::btnOKClick() {
    ReturnCheckInput in;
    in.headerId = m_id;
    // The text is the positive amount shown: a stored -120.50 appears, and is read back, as
    // 120.50.
    in.received = Decimal::fromString(ui->tsfje->text());
    in.account = ui->comYhzh->currentText();
    in.note = ui->tnote->text();
    m_outcome = ApproveReturnWithReceipt(in);
    // A failure is reported here, yet the dialog closes; the outcome stays available to the
    // opener.
    if (!m_outcome.ok && !m_outcome.text.isEmpty()) ShowInfo(m_outcome.text, m_outcome.caption);
    accept();
}
