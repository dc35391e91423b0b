/*
 * Shows one pending customer return for approval and submits it with the refund, note and account
 * left in the fields. setReturn has to run before the dialog is shown: it copies the list row as
 * text, and FormActivate fills the fields from that copy. The OK handler hands the edited values
 * to ApproveReturnWithRefund and keeps the result for outcome().
 */
#include "xsth_check.h"
#include "core/spxs.h"
#include "picklists.h"
#include "settingscache.h"
#include "ui_xsth_check.h"

using namespace sales;

TF_Xsth_Check::TF_Xsth_Check(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Xsth_Check) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnCancel);
    onClick(ui->btnOK, &TF_Xsth_Check::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Xsth_Check::~TF_Xsth_Check() {
    delete ui;
}

void TF_Xsth_Check::setReturn(const ListModel& list, int row) {
    m_id = list.value(row, "id").toLongLong();
    m_row.clear();
    for (const QString& f : list.fields())
        m_row.insert(f, list.text(row, f));
}

void TF_Xsth_Check::FormActivate() {
    ui->lblInfo->setText(QStringLiteral("单据编号：") + m_row.value("gl_djh") + QStringLiteral("  开单日期：") +
                    m_row.value("th_xsrq") + QStringLiteral("\n经  办  人：") + m_row.value("u_name") +
                    QStringLiteral("  客户名称：") + m_row.value("kh_name") + QStringLiteral("\n仓库名称：") +
                    m_row.value("ck_name") + QStringLiteral("  操  作  员：") + m_row.value("a_name"));
    // The sign is turned for display: a stored -120.50 is shown as 120.50, and the refund is later
    // submitted with the sign shown.
    ui->tyfje->setText((-Decimal::fromString(m_row.value("th_yfje"))).toString(2));
    ui->tssje->setText((-Decimal::fromString(m_row.value("th_sfje"))).toString(2));
    ui->tnote->setText(m_row.value("th_note"));
    const bool price = SysParams().CanSeeSalesPrice;
    ui->tyfje->setVisible(price);
    ui->tssje->setVisible(price);
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    ui->comYhzh->clear();
    ui->comYhzh->addItems(accounts.texts());
    // An account name missing from the list gives index -1, which leaves nothing selected.
    ui->comYhzh->setCurrentIndex(ui->comYhzh->findText(m_row.value("th_kmmc")));
    const bool cash = OnUnlessOff(SysParam("cs_xjyh"));
    ui->comYhzh->setVisible(cash);
    ui->lblYhzh->setVisible(cash);
    // Without this reset a cancelled dialog would still report the outcome of an earlier approval.
    m_outcome = ApprovalOutcome{};
}

void TF_Xsth_Check::btnOKClick() {
    ReturnCheckInput in;
    in.headerId = m_id;
    in.refund = Decimal::fromString(ui->tssje->text());
    in.note = ui->tnote->text();
    in.account = ui->comYhzh->currentText();
    m_outcome = ApproveReturnWithRefund(in);
    if (!m_outcome.ok && !m_outcome.text.isEmpty()) ShowInfo(m_outcome.text, m_outcome.caption);
    accept();
}
