#include "cgjh_check.h"
#include "balances.h"
#include "clock.h"
#include "docfields.h"
#include "pendingapproval.h"
#include "picklists.h"
#include "settingscache.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace purchasing;

// ---- approval dialog ----

TF_Cgjh_Check::TF_Cgjh_Check(QWidget* parent) : TRecordDialog(parent) {
    setObjectName("TF_Cgjh_Check");
    setWindowTitle(QStringLiteral("单据审核确认"));
    auto* v = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    v->addWidget(group);
    auto* f = new QFormLayout(group);
    const QList<QPair<QString, QString>> labels{
        {"lblDjh", QStringLiteral("单据编号：")},    {"lblGhs", QStringLiteral("供  货  商：")},
        {"lblRq", QStringLiteral("开单日期：")},     {"lblCk", QStringLiteral("仓库名称：")},
        {"lblUser", QStringLiteral("经  办  人：")}, {"lblOper", QStringLiteral("操  作  员：")},
        {"lblYfje", QStringLiteral("应付金额：")},   {"lblSn2", QStringLiteral("原始单号：")}};
    for (const auto& l : labels) {
        auto* value = NamedWidget<QLabel>(group, l.first);
        m_labels.insert(l.first, value);
        auto* caption = new QLabel(l.second, group);
        if (l.first == QLatin1String("lblYfje")) m_payableCaption = caption;
        f->addRow(caption, value);
    }
    m_paid = NamedWidget<QLineEdit>(group, "tsfje");
    m_paid->setMaxLength(9);
    m_paidCaption = new QLabel(QStringLiteral("实付金额："), group);
    f->addRow(m_paidCaption, m_paid);
    m_settle = NamedWidget<QComboBox>(group, "comJsfs");
    m_settle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    f->addRow(QStringLiteral("结算方式："), m_settle);
    m_account = NamedWidget<QComboBox>(group, "comYhzh");
    m_accountCaption = new QLabel(QStringLiteral("付款账户："), group);
    f->addRow(m_accountCaption, m_account);
    m_note = NamedWidget<QLineEdit>(group, "tnote");
    f->addRow(QStringLiteral("单据备注："), m_note);
    auto* b = new QHBoxLayout;
    v->addLayout(b);
    b->addStretch();
    m_ok = NamedButton(this, "btnOK", QStringLiteral("审核通过(F5)"));
    m_cancel = NamedButton(this, "btnCancel", QStringLiteral("取消(Esc)"));
    b->addWidget(m_ok);
    b->addWidget(m_cancel);
    bindButtons(m_ok, m_cancel);
    onClick(m_ok, &TF_Cgjh_Check::btnOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Cgjh_Check::setReceipt(const ListModel& list, int row) {
    RememberListRow(list, row, m_id, m_row);
}

void TF_Cgjh_Check::FormActivate() {
    m_note->clear();
    m_settle->clear();
    for (const auto& it : SettleComboItems("cg"))
        m_settle->addItem(it.first, it.second);
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(m_account, accounts);
    m_labels["lblDjh"]->setText(m_row.value("j_sn"));
    m_labels["lblGhs"]->setText(m_row.value("ghs_name"));
    m_labels["lblRq"]->setText(m_row.value("j_jhrq"));
    m_labels["lblCk"]->setText(m_row.value("ck_name"));
    m_labels["lblUser"]->setText(m_row.value("u_name"));
    m_labels["lblOper"]->setText(m_row.value("a_name"));
    m_labels["lblSn2"]->setText(m_row.value("j_sn2"));
    m_labels["lblYfje"]->setText(Decimal::fromString(m_row.value("j_yfje")).toString(2));
    m_paid->setText(Decimal::fromString(m_row.value("j_sfje")).toString(2));
    m_settle->setCurrentIndex(std::max(0, std::min(m_row.value("j_jsfs").toInt(), m_settle->count() - 1)));
    m_account->setCurrentIndex(m_account->findText(m_row.value("j_kmmc")));
    m_note->setText(m_row.value("j_note"));
    const bool cash = OnUnlessOff(SysParam("cs_xjyh"));
    m_account->setVisible(cash);
    m_accountCaption->setVisible(cash);
    const bool cost = SysParams().CanSeeCostPrice;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_labels["lblYfje"], m_payableCaption, m_paid, m_paidCaption})
        w->setVisible(cost);
    m_outcome = ApprovalOutcome{};
}

void TF_Cgjh_Check::btnOKClick() {
    CheckInput in;
    in.headerId = m_id;
    in.paid = Decimal::fromString(m_paid->text());
    in.settle = std::max(0, m_settle->currentIndex());
    in.account = m_account->currentText();
    in.note = m_note->text();
    m_outcome = ApproveWithSettlement(in);
    if (!m_outcome.ok && !m_outcome.text.isEmpty()) ShowInfo(m_outcome.text, m_outcome.caption);
    accept();
}

// ---- header editor ----

TF_ModiDateJh::TF_ModiDateJh(QWidget* parent) : TRecordDialog(parent) {
    setObjectName("TF_ModiDateJh");
    setWindowTitle(QStringLiteral("修改开单日期"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    v->addLayout(f);
    m_number = NamedWidget<QLabel>(this, "gldjh");
    f->addRow(QStringLiteral("单号："), m_number);
    m_date = NamedWidget<QDateEdit>(this, "dateCg");
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_date->setCalendarPopup(true);
    f->addRow(QStringLiteral("开单日期："), m_date);
    m_warehouse = NamedWidget<QComboBox>(this, "comCk");
    f->addRow(QStringLiteral("进货仓库："), m_warehouse);
    m_supplier = NamedWidget<QComboBox>(this, "comGhs");
    f->addRow(QStringLiteral("供货商名称："), m_supplier);
    m_user = NamedWidget<QComboBox>(this, "comUser");
    f->addRow(QStringLiteral("经办人："), m_user);
    auto row = [&](QList<QWidget*>& group, const QString& caption, QWidget* field) {
        auto* l = new QLabel(caption, this);
        f->addRow(l, field);
        group << l << field;
    };
    m_freight = NamedWidget<QLineEdit>(this, "tyf");
    m_freight->setMaxLength(9);
    row(m_express, QStringLiteral("运费："), m_freight);
    m_packing = NamedWidget<QLineEdit>(this, "tbzf");
    m_packing->setMaxLength(9);
    row(m_express, QStringLiteral("包装费："), m_packing);
    m_shopPays = NamedWidget<QCheckBox>(this, "chkWfff");
    m_shopPays->setText(QStringLiteral("我方付费"));
    f->addRow(m_shopPays);
    m_express << m_shopPays;
    m_invoiceNo = NamedWidget<QLineEdit>(this, "tfpno");
    m_invoiceNo->setMaxLength(32);
    row(m_invoice, QStringLiteral("发票号码："), m_invoiceNo);
    m_invoiceAmount = NamedWidget<QLineEdit>(this, "tfpje");
    m_invoiceAmount->setMaxLength(10);
    row(m_invoice, QStringLiteral("发票金额："), m_invoiceAmount);
    auto* b = new QHBoxLayout;
    v->addLayout(b);
    b->addStretch();
    m_save = NamedButton(this, "btnSave", QStringLiteral("保存(F5)"));
    m_exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    b->addWidget(m_save);
    b->addWidget(m_exit);
    bindButtons(m_save, m_exit);
    onClick(m_save, &TF_ModiDateJh::btnSaveClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (!m_opening) Guard([this] { dateChanged(); });
    });
}

void TF_ModiDateJh::setReceipt(const ListModel& list, int row) {
    RememberListRow(list, row, m_id, m_row);
}

void TF_ModiDateJh::FormActivate() {
    m_opening = true;
    m_number->setText(m_row.value("j_sn"));
    m_date->setDate(QDate::fromString(m_row.value("j_jhrq").left(10), "yyyy-MM-dd"));
    FillOperatorWarehouses(m_warehouse);
    SelectTextOrFirst(m_warehouse, m_row.value("ck_name"));
    ComboItems suppliers;
    FillCodeComboWhereAllLast(suppliers, "jxc_ghsxx", "ghs_name", "", "where ghs_forbid = 0", "id", "ghs_sn");
    FillCombo(m_supplier, suppliers);
    SelectTextOrFirst(m_supplier, m_row.value("ghs_name"));
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_cg <> 0", "id", "u_sn");
    FillCombo(m_user, users);
    // A handler no longer marked as a buyer is not offered: the save then asks for one.
    m_user->setCurrentIndex(m_user->findText(m_row.value("u_name")));
    m_freight->setText(m_row.value("j_yf"));
    m_packing->setText(m_row.value("j_bzf"));
    m_shopPays->setChecked(m_row.value("j_yffs") == QStringLiteral("我方付运费"));
    m_invoiceNo->setText(m_row.value("j_fpno"));
    m_invoiceAmount->setText(m_row.value("j_fpje"));
    const bool express = StrIsTrue(SysParam("cs_kddy"));
    for (QWidget* w : m_express)
        w->setVisible(express);
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : m_invoice)
        w->setVisible(invoice);
    m_opening = false;
}

void TF_ModiDateJh::dateChanged() {
    if (m_number->text().startsWith(QLatin1String("CJ")))
        m_number->setText(HeaderEditNumber(DateText(m_date->date())));
}

void TF_ModiDateJh::btnSaveClick() {
    HeaderEdit e;
    e.headerId = m_id;
    e.newNo = m_number->text();
    e.date = DateText(m_date->date());
    e.supplierSn = ComboCode(m_supplier);
    e.warehouseSn = ComboCode(m_warehouse);
    e.userSn = ComboCode(m_user);
    e.invoiceNo = m_invoiceNo->text();
    e.invoiceAmount = Decimal::fromString(m_invoiceAmount->text());
    e.freight = Decimal::fromString(m_freight->text());
    e.packing = Decimal::fromString(m_packing->text());
    e.shopPays = m_shopPays->isChecked();
    // A refusal keeps the dialog open.
    if (!refuse(SaveHeaderEdit(e))) return;
    m_number->setText(e.newNo);
    accept();
}
