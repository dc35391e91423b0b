#include "jthcx_search.h"
#include "commonroutines.h"
#include "datamodule.h"
#include "docfields.h"
#include "ghsgl.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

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

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent)
    : TDocSearchDialog(QStringLiteral("供  货  商："), "tGhs", "btnGhs", parent) {
    setObjectName("TF_Cgth_Zdth_Search");
}

QString TF_Cgth_Zdth_Search::pickParty(const QPoint& pos) {
    TF_Cgth_Zdth_Search_GhsSele& picker = WindowRegistry::get<TF_Cgth_Zdth_Search_GhsSele>();
    picker.move(pos);
    return Modal().run(picker) == QDialog::Accepted ? picker.chosenName() : QString();
}
