#include "xsth_check.h"
#include "core/spxs.h"
#include "formkit.h"
#include "picklists.h"
#include "settingscache.h"
#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>

using namespace sales;
using namespace formkit;

TF_Xsth_Check::TF_Xsth_Check(QWidget* parent) : TRecordDialog(parent) {
    setObjectName("TF_Xsth_Check");
    setWindowTitle(QStringLiteral("单据审核确认"));
    auto* v = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    v->addWidget(box);
    auto* f = new QFormLayout(box);
    m_info = label(box, QString(), "lblInfo");
    f->addRow(m_info);
    m_due = edit(box, "tyfje", true);
    m_refund = edit(box, "tssje");
    m_note = edit(box, "tnote");
    m_note->setMaxLength(100);
    m_account = named<QComboBox>(box, "comYhzh");
    m_accountLabel = label(box, QStringLiteral("付款账户："), "lblYhzh");
    f->addRow(QStringLiteral("应收金额："), m_due);
    f->addRow(QStringLiteral("实收金额："), m_refund);
    f->addRow(QStringLiteral("单据备注："), m_note);
    f->addRow(QStringLiteral("结算方式："), label(box, QStringLiteral("余款记入应收帐款")));
    f->addRow(m_accountLabel, m_account);
    auto* b = new QHBoxLayout;
    QPushButton* ok = button(this, "btnOK", QStringLiteral("审核通过(F5)"));
    QPushButton* cancel = button(this, "btnCancel", QStringLiteral("取消(Esc)"));
    b->addWidget(ok);
    b->addWidget(cancel);
    v->addLayout(b);
    bindButtons(ok, cancel);
    onClick(ok, &TF_Xsth_Check::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Xsth_Check::setReturn(const ListModel& list, int row) {
    m_id = list.value(row, "id").toLongLong();
    m_row.clear();
    for (const QString& f : list.fields())
        m_row.insert(f, list.text(row, f));
}

void TF_Xsth_Check::FormActivate() {
    m_info->setText(QStringLiteral("单据编号：") + m_row.value("gl_djh") + QStringLiteral("  开单日期：") +
                    m_row.value("th_xsrq") + QStringLiteral("\n经  办  人：") + m_row.value("u_name") +
                    QStringLiteral("  客户名称：") + m_row.value("kh_name") + QStringLiteral("\n仓库名称：") +
                    m_row.value("ck_name") + QStringLiteral("  操  作  员：") + m_row.value("a_name"));
    m_due->setText((-Decimal::fromString(m_row.value("th_yfje"))).toString(2));
    m_refund->setText((-Decimal::fromString(m_row.value("th_sfje"))).toString(2));
    m_note->setText(m_row.value("th_note"));
    const bool price = SysParams().CanSeeSalesPrice;
    m_due->setVisible(price);
    m_refund->setVisible(price);
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    m_account->clear();
    m_account->addItems(accounts.texts());
    m_account->setCurrentIndex(m_account->findText(m_row.value("th_kmmc")));
    const bool cash = OnUnlessOff(SysParam("cs_xjyh"));
    m_account->setVisible(cash);
    m_accountLabel->setVisible(cash);
    m_outcome = ApprovalOutcome{};
}

void TF_Xsth_Check::btnOKClick() {
    ReturnCheckInput in;
    in.headerId = m_id;
    in.refund = Decimal::fromString(m_refund->text());
    in.note = m_note->text();
    in.account = m_account->currentText();
    m_outcome = ApproveReturnWithRefund(in);
    if (!m_outcome.ok && !m_outcome.text.isEmpty()) ShowInfo(m_outcome.text, m_outcome.caption);
    accept();
}
