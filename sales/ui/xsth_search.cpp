#include "xsth_search.h"
#include "classtree.h"
#include "clock.h"
#include "formkit.h"
#include "picklists.h"
#include "rights.h"
#include "salescombos.h"
#include "settingscache.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QFormLayout>
#include <QTreeWidget>

using namespace formkit;

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent)
    : TRecordDialog(parent), m_customers(new ListModel(this)) {
    setObjectName("TF_Xsth_Search_KhSele");
    setWindowTitle(QStringLiteral("选择客户"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(label(this, QStringLiteral("查找客户(F2)：")));
    m_key = edit(this, "tKey");
    m_key->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    InstallSearchKeyFilter(m_key);
    v->addWidget(m_key);
    m_grid = grid(this, "gridKh", m_customers,
                  {{"kh_sn", QStringLiteral("客户编号"), 70},
                   {"kh_name", QStringLiteral("客户名称"), 150},
                   {"kh_lxr", QStringLiteral("联系人"), 70},
                   {"kh_tele", QStringLiteral("联系电话"), 90},
                   {"kh_address", QStringLiteral("联系地址"), 150}});
    v->addWidget(m_grid);
    auto* b = new QHBoxLayout;
    QPushButton* ok = button(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = button(this, "btnExit", QStringLiteral("退出(Esc)"));
    b->addWidget(ok);
    b->addWidget(exit);
    v->addLayout(b);
    bindButtons(ok, exit);
    onClick(ok, &TF_Xsth_Search_KhSele::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnOKClick(); }); });
    connect(m_key, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_customers->setSearch(t, {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_lxr", "kh_address"});
    });
}

void TF_Xsth_Search_KhSele::FormActivate() {
    QuerySlot& customers = OpenCustomerList();
    m_customers->load(customers.query());
    customers.close();
    m_key->clear();
    m_chosen.clear();
    m_key->setFocus();
}

void TF_Xsth_Search_KhSele::btnOKClick() {
    const int r = currentRow(m_grid, *m_customers);
    if (r < 0) return;
    m_chosen = m_customers->text(r, "kh_name");
    accept();
}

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
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(m_customer);
    QPushButton* pick = button(this, "btnKh", QStringLiteral("..."));
    customerRow->addWidget(pick);
    f->addRow(QStringLiteral("客户名称："), customerRow);
    connect(pick, &QPushButton::clicked, this, [this] {
        Guard([this] {
            TF_Xsth_Search_KhSele& picker = WindowRegistry::get<TF_Xsth_Search_KhSele>();
            picker.move(mapToGlobal(QPoint(80, 45)));
            if (Modal().run(picker) == QDialog::Accepted) m_customer->setText(picker.chosenName());
        });
    });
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
