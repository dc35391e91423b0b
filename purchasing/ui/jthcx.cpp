#include "jthcx.h"
#include "clock.h"
#include "core/jthcx.h"
#include "docfields.h"
#include "menuregistry.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace purchasing;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
bool cost() {
    return SysParams().CanSeeCostPrice;
}
} // namespace

TF_Jthcx::TF_Jthcx(QWidget* parent) : TQueryWindow(parent), m_lines(new ListModel(this)) {
    setObjectName("TF_Jthcx");
    setWindowTitle(QStringLiteral("进退货查询"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* from = NamedWidget<QDateEdit>(this, "date1");
    auto* to = NamedWidget<QDateEdit>(this, "date2");
    QPushButton* presets = NamedButton(this, "btnDate", QStringLiteral("日期"));
    m_key = NamedWidget<QLineEdit>(this, "tKey");
    m_key->setPlaceholderText(QStringLiteral("回车键开始查询"));
    InstallSearchKeyFilter(m_key);
    QPushButton* query = NamedButton(this, "btnQuery", QStringLiteral("查询(F2)"));
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    top->addWidget(from);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(to);
    top->addWidget(presets);
    top->addWidget(new QLabel(QStringLiteral("按供货商/单据号/单据备注查询："), this));
    top->addWidget(m_key);
    top->addWidget(query);
    root->addLayout(top);
    bindDates(from, to, presets);

    m_docGrid = NamedWidget<QTableView>(this, "gridDocs");
    addPage(m_docGrid,
            {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
             {"rq", QStringLiteral("日期"), 90},
             {"gtype", QStringLiteral("单据类型"), 70},
             {"ghs_name", QStringLiteral("供货商"), 140},
             {"ck_name", QStringLiteral("仓库名称"), 90},
             {"yfje", QStringLiteral("应付金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
             {"sfje", QStringLiteral("实付金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
             {"wfje", QStringLiteral("欠款金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
             {"u_name", QStringLiteral("经办人"), 70},
             {"a_name", QStringLiteral("操作员"), 70},
             {"checker", QStringLiteral("审核人"), 70},
             {"dnote", QStringLiteral("备注"), 120}},
            [this](const QString& f, const QString& t) {
                PurchaseQueryFilter q;
                q.from = f;
                q.to = t;
                q.key = m_key->text();
                return PurchaseDocuments(q);
            });
    root->addWidget(m_docGrid);
    m_linesGrid = NamedWidget<QTableView>(this, "gridLines");
    BindGrid(m_linesGrid, m_lines,
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"color_name", QStringLiteral("颜色"), 60},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gl_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, cost},
              {"gl_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
              {"gl_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {}, cost},
              {"g_xlh", QStringLiteral("串号"), 160}});
    root->addWidget(m_linesGrid);

    auto* buttons = new QHBoxLayout;
    m_btnUnapprove = NamedButton(this, "btnUnapprove", QStringLiteral("取消审核"));
    QPushButton* pay = NamedButton(this, "btnPay", QStringLiteral("单据付款"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出"));
    for (QPushButton* b : {m_btnUnapprove, pay, exit})
        buttons->addWidget(b);
    root->addLayout(buttons);
    onClick(query, &TF_Jthcx::search);
    onClick(m_btnUnapprove, &TF_Jthcx::btnUnapproveClick);
    onClick(pay, &TF_Jthcx::btnPayClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_key, &QLineEdit::returnPressed, this, [this] { Guard([this] { search(); }); });
    connect(m_docGrid, &QTableView::clicked, this, [this] { Guard([this] { showLines(); }); });
}

void TF_Jthcx::FormActivate() {
    m_key->clear();
    applyPreset(0);
    showLines();
}

bool TF_Jthcx::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { search(); });
    return true;
}

void TF_Jthcx::search() {
    runQuery();
    if (documents().rowCount() > 0) m_docGrid->setCurrentIndex(documents().index(0, 0));
    showLines();
}

QString TF_Jthcx::currentNumber() const {
    auto& self = const_cast<TF_Jthcx&>(*this);
    const int r = FocusedRow(m_docGrid, self.documents());
    return r < 0 ? QString() : self.documents().text(r, "gl_djh");
}

void TF_Jthcx::showLines() {
    const QString no = currentNumber();
    if (no.isEmpty()) {
        m_lines->clearRows();
        return;
    }
    QSqlQuery q = PurchaseDocumentLedger(no);
    m_lines->load(q);
}

void TF_Jthcx::btnUnapproveClick() {
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    const ApprovalOutcome a = CancelPurchaseApproval(no.left(2), no);
    if (!a.ok) {
        if (!a.text.isEmpty()) ShowInfo(a.text, a.caption);
        return;
    }
    search();
}

void TF_Jthcx::btnPayClick() {
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    Session& s = session();
    s.PickedKey = no;
    s.HandOverValue.clear();
    OpenMenuWindow(QStringLiteral("TF_Yfkgl_Fk"));
    s.PickedKey.clear();
    if (!s.HandOverValue.isEmpty()) search();
    s.HandOverValue.clear();
}
