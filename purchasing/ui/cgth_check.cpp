#include "cgth_check.h"
#include "docfields.h"
#include "pendingapproval.h"
#include "picklists.h"
#include "settingscache.h"
#include "uikit.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace purchasing;

TF_Cgth_Check::TF_Cgth_Check(QWidget* parent) : TRecordDialog(parent) {
    setObjectName("TF_Cgth_Check");
    setWindowTitle(QStringLiteral("单据审核确认"));
    auto* v = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    v->addWidget(group);
    auto* f = new QFormLayout(group);
    const QList<QPair<QString, QString>> labels{
        {"lblDjh", QStringLiteral("单据编号：")},    {"lblRq", QStringLiteral("开单日期：")},
        {"lblGhs", QStringLiteral("供  货  商：")},  {"lblCk", QStringLiteral("仓库名称：")},
        {"lblUser", QStringLiteral("经  办  人：")}, {"lblOper", QStringLiteral("操  作  员：")},
        {"lblYfje", QStringLiteral("应付金额：")}};
    for (const auto& l : labels) {
        auto* value = NamedWidget<QLabel>(group, l.first);
        m_labels.insert(l.first, value);
        auto* caption = new QLabel(l.second, group);
        if (l.first == QLatin1String("lblYfje")) m_dueCaption = caption;
        f->addRow(caption, value);
    }
    m_received = NamedWidget<QLineEdit>(group, "tsfje");
    m_receivedCaption = new QLabel(QStringLiteral("实付金额："), group);
    auto* receivedRow = new QHBoxLayout;
    receivedRow->addWidget(m_received);
    receivedRow->addWidget(new QLabel(QStringLiteral("元  余款记入应付帐款"), group));
    f->addRow(m_receivedCaption, receivedRow);
    f->addRow(QStringLiteral("结算方式："), new QLabel(group));
    m_account = NamedWidget<QComboBox>(group, "comYhzh");
    m_accountCaption = new QLabel(QStringLiteral("付款账户："), group);
    f->addRow(m_accountCaption, m_account);
    m_note = NamedWidget<QLineEdit>(group, "tnote");
    f->addRow(QStringLiteral("单据备注："), m_note);
    auto* b = new QHBoxLayout;
    v->addLayout(b);
    b->addStretch();
    QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("审核通过(F5)"));
    QPushButton* cancel = NamedButton(this, "btnCancel", QStringLiteral("取消(Esc)"));
    b->addWidget(ok);
    b->addWidget(cancel);
    bindButtons(ok, cancel);
    onClick(ok, &TF_Cgth_Check::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Cgth_Check::setReturn(const ListModel& list, int row) {
    RememberListRow(list, row, m_id, m_row);
}

void TF_Cgth_Check::FormActivate() {
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(m_account, accounts);
    m_labels["lblDjh"]->setText(m_row.value("gl_djh"));
    m_labels["lblRq"]->setText(m_row.value("th_thrq"));
    m_labels["lblGhs"]->setText(m_row.value("ghs_name"));
    m_labels["lblCk"]->setText(m_row.value("ck_name"));
    m_labels["lblUser"]->setText(m_row.value("u_name"));
    m_labels["lblOper"]->setText(m_row.value("a_name"));
    // The return stores its amounts negated; the dialog shows them as the supplier owes them.
    m_labels["lblYfje"]->setText((-Decimal::fromString(m_row.value("th_yfje"))).toString(2));
    m_received->setText((-Decimal::fromString(m_row.value("th_sfje"))).toString(2));
    m_account->setCurrentIndex(m_account->findText(m_row.value("th_kmmc")));
    m_note->setText(m_row.value("th_note"));
    const bool cash = StrIsTrue(SysParam("cs_xjyh"));
    m_account->setVisible(cash);
    m_accountCaption->setVisible(cash);
    const bool cost = SysParams().CanSeeCostPrice;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_labels["lblYfje"], m_dueCaption, m_received, m_receivedCaption})
        w->setVisible(cost);
    m_outcome = ApprovalOutcome{};
}

void TF_Cgth_Check::btnOKClick() {
    ReturnCheckInput in;
    in.headerId = m_id;
    in.received = Decimal::fromString(m_received->text());
    in.account = m_account->currentText();
    in.note = m_note->text();
    m_outcome = ApproveReturnWithReceipt(in);
    if (!m_outcome.ok && !m_outcome.text.isEmpty()) ShowInfo(m_outcome.text, m_outcome.caption);
    accept();
}
