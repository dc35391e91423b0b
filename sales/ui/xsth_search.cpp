#include "xsth_search.h"
#include "classtree.h"
#include "clock.h"
#include "formkit.h"
#include "picklists.h"
#include "rights.h"
#include "salescombos.h"
#include "settingscache.h"
#include <QBoxLayout>
#include <QFormLayout>
#include <QTreeWidget>

using namespace formkit;

TF_Xsth_Search::TF_Xsth_Search(QWidget* parent) : TRecordDialog(parent) {
    setObjectName("TF_Xsth_Search");
    setWindowTitle(QStringLiteral("高级查询"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_customer = edit(this, "tKh");
    m_from = named<QDateEdit>(this, "date1");
    m_to = named<QDateEdit>(this, "date2");
    for (QDateEdit* d : {m_from, m_to})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_warehouse = named<QComboBox>(this, "comCk");
    m_operator = named<QComboBox>(this, "comOper");
    m_class = edit(this, "tClass", true);
    f->addRow(QStringLiteral("客户名称："), m_customer);
    f->addRow(QStringLiteral("开单日期："), m_from);
    f->addRow(QStringLiteral("至："), m_to);
    f->addRow(QStringLiteral("仓库名称："), m_warehouse);
    f->addRow(QStringLiteral("操  作  员："), m_operator);
    f->addRow(QStringLiteral("商品类别："), m_class);
    v->addLayout(f);
    m_tree = named<QTreeWidget>(this, "treeClass");
    m_classes = new GoodsClassTree(m_tree, false);
    m_classes->setParent(this);
    v->addWidget(m_tree);
    QPushButton* classOK = button(this, "btnClassOK", QStringLiteral("确定"));
    v->addWidget(classOK);
    auto* b = new QHBoxLayout;
    QPushButton* query = button(this, "btnQuery", QStringLiteral("查询(F5)"));
    QPushButton* exit = button(this, "btnExit", QStringLiteral("退出(Esc)"));
    b->addWidget(query);
    b->addWidget(exit);
    v->addLayout(b);
    bindButtons(query, exit);
    onClick(query, &TF_Xsth_Search::btnQueryClick);
    onClick(classOK, &TF_Xsth_Search::takeClass);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { Guard([this] { takeClass(); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Xsth_Search::FormActivate() {
    const QDate today = Clock::now().date();
    m_from->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    m_to->setDate(today);
    FillOperatorWarehouses(m_warehouse);
    // The operator who sees only some warehouses chooses among them; everyone else may take all.
    if (SysParam("cs_cgyh") != QLatin1String("1") || IsSystemAdmin())
        m_warehouse->insertItem(0, QStringLiteral("所有仓库"), "-1");
    m_warehouse->setCurrentIndex(m_warehouse->count() ? 0 : -1);
    ComboItems ops;
    FillCodeCombo(ops, "jxc_admin", "a_name", QStringLiteral("所有操作员"), "id", "a_name");
    FillCombo(m_operator, ops);
    m_operator->setCurrentIndex(0);
    m_classes->reload();
    m_classes->selectNth(0);
    m_class->clear();
    m_classSn.clear();
    m_customer->clear();
    m_customer->setFocus();
    m_choice = SalesSearchChoice{};
}

void TF_Xsth_Search::takeClass() {
    const GoodsClass* c = m_classes->current();
    if (!c) return;
    m_class->setText(c->name);
    m_classSn = c->sn;
}

void TF_Xsth_Search::btnQueryClick() {
    m_choice.from = m_from->date();
    m_choice.to = m_to->date();
    m_choice.customer = m_customer->text().trimmed();
    const QString wh = ComboCode(m_warehouse);
    m_choice.warehouseSn = wh == QLatin1String("-1") ? QString() : wh;
    m_choice.operatorName = m_operator->currentIndex() <= 0 ? QString() : m_operator->currentText();
    m_choice.classSn = m_classSn;
    accept();
}
