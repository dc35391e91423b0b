#include "kccx_mx.h"
#include "clock.h"
#include "core/kccx.h"
#include "core/stockmoves.h"
#include "docentry.h"
#include "dockinds.h"
#include "docreport.h"
#include "gridkit.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "toolwidgets.h"
#include "uikit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace inventory;

namespace {
const QString kQty = QStringLiteral("0.00;-0.00");
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
bool pricesShown() {
    return SysParams().CanSeeCostPrice && SysParams().CanSeeSalesPrice;
}
} // namespace

TF_Kccx_Mx::TF_Kccx_Mx(QWidget* parent) : TQueryWindow(parent) {
    setObjectName("TF_Kccx_Mx");
    setWindowTitle(QStringLiteral("商品库存明细表"));
    resize(1000, 600);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("仓库："), this));
    m_ck = new QComboBox(this);
    m_ck->setObjectName("comCk");
    top->addWidget(m_ck);
    auto* d1 = new QDateEdit(this);
    d1->setObjectName("date1");
    d1->setCalendarPopup(true);
    auto* d2 = new QDateEdit(this);
    d2->setObjectName("date2");
    d2->setCalendarPopup(true);
    auto* presets = new QToolButton(this);
    presets->setObjectName("btnDate");
    presets->setText(QStringLiteral("日期"));
    top->addWidget(new QLabel(QStringLiteral("日期："), this));
    top->addWidget(d1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(d2);
    top->addWidget(presets);
    QPushButton* search = NamedButton(this, "btnSearch1", QStringLiteral("查询"));
    top->addWidget(search);
    auto* filter = new QToolButton(this);
    filter->setObjectName("btnFilter");
    filter->setText(QStringLiteral("单据过滤"));
    filter->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(filter);
    QList<const DocKindDef*> kinds;
    for (const DocKindDef* k : AllKinds())
        if (!k->filterCaption.isEmpty()) kinds << k;
    std::stable_sort(kinds.begin(), kinds.end(), [](const DocKindDef* a, const DocKindDef* b) {
        return a->filterOrder < b->filterOrder;
    });
    auto addFilter = [&](const QString& caption, const QString& prefix) {
        QAction* a = menu->addAction(caption);
        a->setObjectName("actFilter" + (prefix.isEmpty() ? QStringLiteral("All") : prefix));
        connect(a, &QAction::triggered, this, [this, prefix] { filterByPrefix(prefix); });
    };
    for (const DocKindDef* k : kinds)
        addFilter(k->filterCaption, k->prefix);
    addFilter(QStringLiteral("所有单据(&Z)"), QString());
    filter->setMenu(menu);
    top->addWidget(filter);
    m_view = NamedButton(this, "btnView", QStringLiteral("查看单据"));
    QPushButton* exportButton = NamedButton(this, "btnExport", QStringLiteral("导出"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出"));
    top->addWidget(m_view);
    top->addWidget(exportButton);
    top->addWidget(exit);
    top->addStretch();
    v->addLayout(top);
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* lv = new QVBoxLayout(left);
    auto* grid = new QTableView(left);
    grid->setObjectName("gridMoves");
    m_footer = new QLabel(left);
    m_footer->setObjectName("lblFooter");
    lv->addWidget(grid);
    lv->addWidget(m_footer);
    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    auto* stockGrid = new QTableView(right);
    stockGrid->setObjectName("gridStock");
    m_stockFooter = new QLabel(right);
    m_stockFooter->setObjectName("lblStockFooter");
    rv->addWidget(stockGrid);
    rv->addWidget(m_stockFooter);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    v->addWidget(split);

    bindDates(d1, d2, presets);
    addPage(grid,
            {{"rq", QStringLiteral("日期"), 90, "", FooterKind::Text, QStringLiteral("单据合计：")},
             {"djh", QStringLiteral("单据号"), 110, "", FooterKind::Count, QString()},
             {"dnote", QStringLiteral("说明"), 170},
             {"ghskh", QStringLiteral("供货商/客户"), 120},
             {"rksl", QStringLiteral("入库数"), 70, kQty, FooterKind::Sum},
             {"cksl", QStringLiteral("出库数"), 70, kQty, FooterKind::Sum},
             {"dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, pricesShown},
             {"zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::None, {}, {}, pricesShown},
             {"ck_name", QStringLiteral("仓库名称"), 90},
             {"u_name", QStringLiteral("经办人"), 70},
             {"a_name", QStringLiteral("操作员"), 70}},
            [this](const QString& from, const QString& to) {
                return GoodsMovements(m_goods, from, to, ComboCode(m_ck));
            });
    addPage(stockGrid,
            {{"g_sn", QStringLiteral("商品编号"), 80},
             {"g_name", QStringLiteral("商品名称"), 110},
             {"ck_name", QStringLiteral("所在仓库"), 90},
             {"kc_sl", QStringLiteral("当前库存"), 70, kQty, FooterKind::Sum},
             {"dw_name", QStringLiteral("单位"), 50},
             {"gg_name", QStringLiteral("商品规格"), 80}},
            [this](const QString&, const QString&) { return GoodsStockRows(m_goods); });
    onClick(search, &TF_Kccx_Mx::btnSearch1Click);
    onClick(m_view, &TF_Kccx_Mx::btnViewClick);
    connect(grid, &QTableView::doubleClicked, this, [this] {
        if (m_view->isEnabled()) Guard([this] { btnViewClick(); });
    });
    connect(exportButton, &QPushButton::clicked, this, [this] { Guard([this] { exportPage(0); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ck, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_init) Guard([this] { btnSearch1Click(); });
    });
    bindKeys(nullptr, exit);
}

void TF_Kccx_Mx::FormActivate() {
    m_init = true;
    m_goods = session().PickedKey;
    setWindowTitle(QStringLiteral("商品库存明细表(") + ReadGoodsFacts(m_goods, QString()).name + ")");
    FillCombo(m_ck, StockWarehouses(true));
    if (m_ck->count() > 0) m_ck->setCurrentIndex(0);
    const QDate today = Clock::now().date();
    findChild<QDateEdit*>("date1")->setDate(QDate(today.year(), today.month(), 1));
    findChild<QDateEdit*>("date2")->setDate(today);
    m_view->setEnabled(SysParams().CanSeeCostPrice);
    m_init = false;
    btnSearch1Click();
}

void TF_Kccx_Mx::btnSearch1Click() {
    moves().setRowFilter(nullptr);
    runQuery();
    for (int i = 0; i < pageCount(); ++i)
        ApplyColumnRules(pageGrid(i), page(i));
    showFooters();
}

void TF_Kccx_Mx::showFooters() {
    m_footer->setText(GridFooterText(moves()));
    m_stockFooter->setText(GridFooterText(stock()));
}

void TF_Kccx_Mx::filterByPrefix(const QString& prefix) {
    if (prefix.isEmpty())
        moves().setRowFilter(nullptr);
    else
        moves().setRowFilter([prefix](const ListModel& m, int row) {
            return m.loadedValue(row, "djh").toString().contains(prefix);
        });
    showFooters();
}

void TF_Kccx_Mx::btnViewClick() {
    if (moves().rowCount() == 0) return;
    const int r = FocusedRow(pageGrid(0), moves());
    if (r < 0 || moves().text(r, "xh") == QLatin1String("13")) return;
    // The document's own template by its number's prefix.
    PreviewStoredDoc(moves().text(r, "djh"), this);
}
