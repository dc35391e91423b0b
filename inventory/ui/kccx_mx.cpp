/*
 * Lists the movements of one goods item between two dates and, in a second grid, its stock rows.
 * FormActivate copies the goods number from the session into m_goods, sets warehouse and dates and
 * searches; later searches go on using m_goods. The document filter works on rows already loaded,
 * without another query, and both footers are rewritten after a search or a filter change so that
 * they fit the rows shown.
 */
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
#include "ui_kccx_mx.h"
#include <QMenu>
#include <algorithm>

using namespace inventory;

namespace {
const QString kQty = QStringLiteral("0.00;-0.00");
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
// Unit price and total need both price rights. The columns get the function itself, not its
// result, so the rights can be asked again after the window is built.
bool pricesShown() {
    return SysParams().CanSeeCostPrice && SysParams().CanSeeSalesPrice;
}
} // namespace

TF_Kccx_Mx::TF_Kccx_Mx(QWidget* parent) : TQueryWindow(parent), ui(new Ui::TF_Kccx_Mx) {
    ui->setupUi(this);
    // "单据过滤": one entry a kind that names a filter caption, in the kinds' filter order.
    auto* menu = new QMenu(ui->btnFilter);
    QList<const DocKindDef*> kinds;
    for (const DocKindDef* k : AllKinds())
        if (!k->filterCaption.isEmpty()) kinds << k;
    // Stable, so kinds with the same filterOrder stay in the order of AllKinds().
    std::stable_sort(kinds.begin(), kinds.end(), [](const DocKindDef* a, const DocKindDef* b) {
        return a->filterOrder < b->filterOrder;
    });
    auto addFilter = [&](const QString& caption, const QString& prefix) {
        QAction* a = menu->addAction(caption);
        // The object name tells the entries apart by prefix: DB gives actFilterDB, the empty
        // prefix actFilterAll.
        a->setObjectName("actFilter" + (prefix.isEmpty() ? QStringLiteral("All") : prefix));
        // The prefix is captured by value, because the action outlives this call.
        onTriggered(a, [this, prefix] { filterByPrefix(prefix); });
    };
    for (const DocKindDef* k : kinds)
        addFilter(k->filterCaption, k->prefix);
    addFilter(QStringLiteral("所有单据(&Z)"), QString());
    ui->btnFilter->setMenu(menu);
    ui->splitPages->setStretchFactor(0, 3);
    ui->splitPages->setStretchFactor(1, 1);

    bindDates(ui->date1, ui->date2, ui->btnDate);
    addPage(ui->gridMoves,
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
                return GoodsMovements(m_goods, from, to, ComboCode(ui->comCk));
            });
    addPage(ui->gridStock,
            {{"g_sn", QStringLiteral("商品编号"), 80},
             {"g_name", QStringLiteral("商品名称"), 110},
             {"ck_name", QStringLiteral("所在仓库"), 90},
             {"kc_sl", QStringLiteral("当前库存"), 70, kQty, FooterKind::Sum},
             {"dw_name", QStringLiteral("单位"), 50},
             {"gg_name", QStringLiteral("商品规格"), 80}},
            [this](const QString&, const QString&) { return GoodsStockRows(m_goods); });
    onClick(ui->btnSearch1, &TF_Kccx_Mx::btnSearch1Click);
    onClick(ui->btnView, &TF_Kccx_Mx::btnViewClick);
    onSignal(ui->gridMoves, &QTableView::doubleClicked, [this] {
        // The double click obeys the right that FormActivate sets on the button.
        if (ui->btnView->isEnabled()) btnViewClick();
    });
    onClick(ui->btnExport, [this] { exportPage(0); });
    onClick(ui->btnExit, [this] { close(); });
    onSignal(ui->comCk, &QComboBox::currentIndexChanged, [this] {
        if (!m_init) btnSearch1Click();
    });
    bindKeys(nullptr, ui->btnExit);
}

TF_Kccx_Mx::~TF_Kccx_Mx() {
    delete ui;
}

void TF_Kccx_Mx::FormActivate() {
    // Filling the warehouse box changes its index; the flag holds back that search until goods and
    // dates are set.
    m_init = true;
    m_goods = session().PickedKey;
    setWindowTitle(QStringLiteral("商品库存明细表(") + ReadGoodsFacts(m_goods, QString()).name + ")");
    FillCombo(ui->comCk, StockWarehouses(true));
    if (ui->comCk->count() > 0) ui->comCk->setCurrentIndex(0);
    const QDate today = Clock::now().date();
    // From the first of the month to today: opened on 17 May, the range is 1 May to 17 May.
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    ui->btnView->setEnabled(SysParams().CanSeeCostPrice);
    m_init = false;
    btnSearch1Click();
}

void TF_Kccx_Mx::btnSearch1Click() {
    // A filter from the last result is lifted first, so the new rows and sums start complete.
    moves().setRowFilter(nullptr);
    runQuery();
    for (int i = 0; i < pageCount(); ++i)
        ApplyColumnRules(pageGrid(i), page(i));
    showFooters();
}

void TF_Kccx_Mx::showFooters() {
    ui->lblFooter->setText(GridFooterText(moves()));
    ui->lblStockFooter->setText(GridFooterText(stock()));
}

// Keeps the movements whose document number contains the prefix at any place. The test reads
// loadedValue because it has to judge the loaded rows, including those an earlier filter has
// hidden.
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
    // Rows with xh 13 open no preview.
    if (r < 0 || moves().text(r, "xh") == QLatin1String("13")) return;
    // The document's own template by its number's prefix.
    PreviewStoredDoc(moves().text(r, "djh"), this);
}
