#include "xsth_search.h"
#include "formkit.h"
#include "picklists.h"
#include "uikit.h"
#include <QBoxLayout>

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

TF_Xsth_Search::TF_Xsth_Search(QWidget* parent)
    : TDocSearchDialog(QStringLiteral("客户名称："), "tKh", "btnKh", parent) {
    setObjectName("TF_Xsth_Search");
}

QString TF_Xsth_Search::pickParty(const QPoint& pos) {
    TF_Xsth_Search_KhSele& picker = WindowRegistry::get<TF_Xsth_Search_KhSele>();
    picker.move(pos);
    return Modal().run(picker) == QDialog::Accepted ? picker.chosenName() : QString();
}
