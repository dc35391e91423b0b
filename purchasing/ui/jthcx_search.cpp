#include "jthcx_search.h"
#include "classtree.h"
#include "clock.h"
#include "commonroutines.h"
#include "datamodule.h"
#include "docfields.h"
#include "ghsgl.h"
#include "rights.h"
#include "settingscache.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget* parent)
    : TRecordDialog(parent), m_suppliers(new ListModel(this)) {
    setObjectName("TF_Cgth_Zdth_Search_GhsSele");
    setWindowTitle(QStringLiteral("选择供货商"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("查找供货商(F2)："), this));
    m_key = NamedWidget<QLineEdit>(this, "tKey");
    m_key->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    InstallSearchKeyFilter(m_key);
    v->addWidget(m_key);
    m_grid = NamedWidget<QTableView>(this, "gridGhs");
    BindGrid(m_grid, m_suppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70},
              {"ghs_name", QStringLiteral("供货商名称"), 150},
              {"ghs_lxr", QStringLiteral("联系人"), 70},
              {"ghs_tele", QStringLiteral("联系电话"), 90},
              {"ghs_address", QStringLiteral("联系地址"), 150}});
    v->addWidget(m_grid);
    auto* b = new QHBoxLayout;
    QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* modi = NamedButton(this, "btnModi", QStringLiteral("修改(F9)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    for (QPushButton* x : {ok, modi, exit})
        b->addWidget(x);
    v->addLayout(b);
    bindButtons(ok, exit);
    onClick(ok, &TF_Cgth_Zdth_Search_GhsSele::btnOKClick);
    onClick(modi, &TF_Cgth_Zdth_Search_GhsSele::btnModiClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnOKClick(); }); });
    connect(m_key, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_suppliers->setSearch(t.trimmed(), {"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"});
    });
}

void TF_Cgth_Zdth_Search_GhsSele::reload() {
    OpenSupplierListForOperator();
    QuerySlot& suppliers = DataModule().slot(QStringLiteral("Ghsxx"));
    m_suppliers->load(suppliers.query());
    // The list slot is the picker's only while it is open.
    suppliers.close();
}

void TF_Cgth_Zdth_Search_GhsSele::FormActivate() {
    reload();
    m_key->clear();
    m_chosen.clear();
    m_key->setFocus();
}

bool TF_Cgth_Zdth_Search_GhsSele::functionKey(int key) {
    if (key == Qt::Key_F2) {
        m_key->setFocus();
        return true;
    }
    if (key == Qt::Key_F9) {
        Guard([this] { btnModiClick(); });
        return true;
    }
    return false;
}

void TF_Cgth_Zdth_Search_GhsSele::btnOKClick() {
    const int r = FocusedRow(m_grid, *m_suppliers);
    if (r < 0) return;
    m_chosen = m_suppliers->text(r, "ghs_name");
    accept();
}

void TF_Cgth_Zdth_Search_GhsSele::btnModiClick() {
    const int r = FocusedRow(m_grid, *m_suppliers);
    if (r < 0) return;
    TF_Ghsgl_Modi& form = WindowRegistry::get<TF_Ghsgl_Modi>();
    form.setParty(m_suppliers->text(r, "ghs_sn"));
    if (Modal().run(form) == QDialog::Accepted) reload();
}

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent) : TRecordDialog(parent) {
    setObjectName("TF_Cgth_Zdth_Search");
    setWindowTitle(QStringLiteral("高级查询"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_supplier = NamedWidget<QLineEdit>(this, "tGhs");
    m_from = NamedWidget<QDateEdit>(this, "date1");
    m_to = NamedWidget<QDateEdit>(this, "date2");
    for (QDateEdit* d : {m_from, m_to})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_warehouse = NamedWidget<QComboBox>(this, "comCk");
    m_operator = NamedWidget<QComboBox>(this, "comOper");
    m_class = NamedWidget<QLineEdit>(this, "tClass");
    m_class->setReadOnly(true);
    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(m_supplier);
    QPushButton* pick = NamedButton(this, "btnGhs", QStringLiteral("..."));
    supplierRow->addWidget(pick);
    f->addRow(QStringLiteral("供  货  商："), supplierRow);
    connect(pick, &QPushButton::clicked, this, [this] {
        Guard([this] {
            TF_Cgth_Zdth_Search_GhsSele& picker = WindowRegistry::get<TF_Cgth_Zdth_Search_GhsSele>();
            picker.move(mapToGlobal(QPoint(80, 45)));
            if (Modal().run(picker) == QDialog::Accepted) m_supplier->setText(picker.chosenName());
        });
    });
    f->addRow(QStringLiteral("开单日期："), m_from);
    f->addRow(QStringLiteral("至："), m_to);
    f->addRow(QStringLiteral("仓库名称："), m_warehouse);
    f->addRow(QStringLiteral("操  作  员："), m_operator);
    f->addRow(QStringLiteral("商品类别："), m_class);
    v->addLayout(f);
    m_tree = NamedWidget<QTreeWidget>(this, "treeClass");
    m_classes = new GoodsClassTree(m_tree, false);
    m_classes->setParent(this);
    v->addWidget(m_tree);
    QPushButton* classOK = NamedButton(this, "btnClassOK", QStringLiteral("确定"));
    v->addWidget(classOK);
    auto* b = new QHBoxLayout;
    QPushButton* query = NamedButton(this, "btnQuery", QStringLiteral("查询(F5)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    b->addWidget(query);
    b->addWidget(exit);
    v->addLayout(b);
    bindButtons(query, exit);
    onClick(query, &TF_Cgth_Zdth_Search::btnQueryClick);
    onClick(classOK, &TF_Cgth_Zdth_Search::takeClass);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { Guard([this] { takeClass(); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Cgth_Zdth_Search::FormActivate() {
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
    m_supplier->clear();
    m_supplier->setFocus();
    m_choice = PurchaseSearchChoice{};
}

void TF_Cgth_Zdth_Search::takeClass() {
    const GoodsClass* c = m_classes->current();
    if (!c) return;
    m_class->setText(c->name);
    m_classSn = c->sn;
}

void TF_Cgth_Zdth_Search::btnQueryClick() {
    m_choice.from = m_from->date();
    m_choice.to = m_to->date();
    m_choice.supplier = m_supplier->text().trimmed();
    const QString wh = ComboCode(m_warehouse);
    m_choice.warehouseSn = wh == QLatin1String("-1") ? QString() : wh;
    m_choice.operatorName = m_operator->currentIndex() <= 0 ? QString() : m_operator->currentText();
    m_choice.classSn = m_classSn;
    accept();
}
