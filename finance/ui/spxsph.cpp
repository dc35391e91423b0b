/*
 * Ranks goods and buyers by sales on five pages, each with its own period and goods field, and
 * draws charts for two of them. The constructor registers one query per list, and searchPage()
 * runs the one that belongs to the page and, on page 3, to its inner tab. Pages are numbered from
 * 1, and widgets are found by names ending in that number. Page 1 is reset when the window is
 * activated, the others when they are entered; m_activating mutes the change handlers that test it
 * meanwhile. One goods picker serves all pages and writes into the field of the page shown.
 */
#include "spxsph.h"
#include "chart.h"
#include "classtree.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "gridkit.h"
#include "listwindow.h"
#include "textutil.h"
#include "ui_spxsph.h"
#include <QKeyEvent>
#include <QTreeWidget>

using namespace spxsph;

namespace {
// A ranking as the frame reads it: its first rows at once, the rest on a worker.
TStatWindow::SourceQuery ranked(const DataSource& source, const SourceParams& p) {
    QVariantList values;
    // RankStatement fills values while it builds the text, so it has to run before the two are
    // joined into a source below.
    const QString sql = RankStatement(source, p, values);
    return {DataSource::ofStatement(source.name, sql, values, source.columns, QString()), p};
}

bool profitRight() {
    return ColumnRightGranted(ColumnRight::Profit);
}

// What "显示内容：" draws.
const char* chartField(int index) {
    static const char* fields[] = {"zje", "xssl", "lr"};
    // The clamp covers a combo without a selection: index -1 gives zje, the first field.
    return fields[qBound(0, index, 2)];
}
} // namespace

// Lists are registered without an index, so the calls below keep the order of ListIndex: gridRank1
// is Basic, 0, and gridSlow is SlowMovers, 6. A new list has to take the same place in both.
TF_Spxsph::TF_Spxsph(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Spxsph) {
    ui->setupUi(this);
    addSourceList(
        ui->gridRank1, RankGoods().columns, [this] { return ranked(RankGoods(), pageParams(1)); },
        ui->lblFooter1);
    addSourceList(
        ui->gridRank2, RankClassGoods().columns,
        [this] {
            SourceParams p = pageParams(2);
            // The class is read from the tree when the query is built, so a click on another class
            // needs only a new search.
            p.classSn = GoodsClassTree::of(ui->treeClass)->currentSn();
            return ranked(RankClassGoods(), p);
        },
        ui->lblFooter2);
    // These three arrays follow the order of the inner tabs, because page 3 finds its list as
    // ByType plus the tab index.
    const Buyers tabs[] = {Buyers::ByCustomerType, Buyers::ByRegion, Buyers::ByCustomer};
    QTableView* buyerGrids[] = {ui->gridType, ui->gridZone, ui->gridCustomer};
    QLabel* buyerFooters[] = {ui->lblFooterType, ui->lblFooterZone, ui->lblFooterCustomer};
    for (int t = 0; t < 3; ++t) {
        // Copied into a constant of the loop body so that each lambda keeps its own value after
        // the loop has moved on.
        const Buyers by = tabs[t];
        addSourceList(
            buyerGrids[t], RankBuyers(by, QString()).columns,
            [this, by] {
                // On page 3 the goods text goes into the source itself, which is why pageParams
                // leaves key alone for that page.
                return ranked(RankBuyers(by, ReplaceSpecialChars(ui->tGoods3->text().trimmed())), pageParams(3));
            },
            buyerFooters[t]);
    }
    addSourceList(
        ui->gridRank4, RankGoodsCustomers().columns,
        [this] { return ranked(RankGoodsCustomers(), pageParams(4)); }, ui->lblFooter4);
    addSourceList(
        ui->gridSlow, SlowMoverColumns(),
        [this] {
            const SourceParams p = pageParams(5);
            QVariantList values;
            const QString sql = SlowMoversStatement(p, values);
            return SourceQuery{DataSource::ofStatement(QStringLiteral("spxsph.slow"), sql, values,
                                                       SlowMoverColumns(), QString()),
                               p};
        },
        ui->lblFooter5);

    // The numbered names are a contract with the form: findChild returns null for a name that does
    // not exist, and the loop uses its results directly.
    for (int i = 1; i <= 5; ++i) {
        auto* from = findChild<QDateEdit*>(QStringLiteral("date%1a").arg(i));
        auto* to = findChild<QDateEdit*>(QStringLiteral("date%1b").arg(i));
        auto* presets = findChild<QToolButton*>(QStringLiteral("btnDate%1").arg(i));
        presets->setMenu(DatePresetMenu(this, from, to, [this, i] { searchPage(i); }));
        presets->setPopupMode(QToolButton::InstantPopup);
        auto* goods = findChild<QLineEdit*>(QStringLiteral("tGoods%1").arg(i));
        InstallSearchKeyFilter(goods);
        // textEdited is emitted for typing but not for setText, so writing the picked name into
        // the field does not open the panel again.
        onSignal(goods, &QLineEdit::textEdited, [this] { showGoodsPanel(true); });
        onClick(findChild<QToolButton*>(QStringLiteral("btnGoods%1").arg(i)), [this] { showGoodsPanel(false); });
        onClick(findChild<QPushButton*>(QStringLiteral("btnSearch%1").arg(i)), [this, i] { searchPage(i); });
        onClick(findChild<QPushButton*>(QStringLiteral("btnExport%1").arg(i)), &TF_Spxsph::exportShown);
        onClick(findChild<QPushButton*>(QStringLiteral("btnPrint%1").arg(i)), &TF_Spxsph::printShown);
        connect(findChild<QPushButton*>(QStringLiteral("btnExit%1").arg(i)), &QPushButton::clicked, this,
                &QDialog::close);
    }
    // Filling or resetting these combos during activation must not search, hence the test of
    // m_activating.
    for (QComboBox* c : {ui->comCk1, ui->comCk2, ui->comCk5})
        onSignal(c, &QComboBox::currentIndexChanged, [this] {
            if (!m_activating) search();
        });
    GoodsClassTree::of(ui->treeClass);
    onSignal(ui->treeClass, &QTreeWidget::itemClicked, [this] { searchPage(2); });
    onSignal(ui->tabs3, &QTabWidget::currentChanged, [this] {
        if (!m_activating) searchPage(3);
    });
    // The order of these items has to match the fields in chartField, which is asked with the
    // combo's index.
    for (QComboBox* c : {ui->comShow1, ui->comShow4})
        c->addItems({QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售利润")});
    onSignal(ui->tabs1, &QTabWidget::currentChanged, [this](int t) {
        if (t != 1) return;
        {
            // Both widgets are silenced while the chart returns to bars and the first field, so
            // entering the tab draws once instead of once per change. The pie button may still
            // report that it was switched off, which its handler ignores.
            const QSignalBlocker a(ui->comShow1), b(ui->rbBar1);
            ui->rbBar1->setChecked(true);
            ui->comShow1->setCurrentIndex(0);
        }
        drawChart1();
    });
    // A switch between the two buttons emits toggled twice, once for each; testing on keeps the
    // redraw to one.
    for (QRadioButton* r : {ui->rbBar1, ui->rbPie1})
        onSignal(r, &QRadioButton::toggled, [this](bool on) {
            if (on) drawChart1();
        });
    onSignal(ui->comShow1, &QComboBox::currentIndexChanged, [this] { drawChart1(); });
    onSignal(ui->tabs4, &QTabWidget::currentChanged, [this](int t) {
        if (t == 1) drawChart4();
    });
    onSignal(ui->comShow4, &QComboBox::currentIndexChanged, [this] { drawChart4(); });
    onSignal(ui->pages, &QTabWidget::currentChanged, [this](int p) { pageChanged(p); });

    m_goods = new ListModel(this);
    BindGrid(ui->gridGoodsPick, m_goods, PickableGoods().gridColumns());
    onClick(ui->btnGoodsOK, &TF_Spxsph::goodsPicked);
    onSignal(ui->gridGoodsPick, &QTableView::doubleClicked, [this] { goodsPicked(); });
    connect(ui->btnGoodsExit, &QPushButton::clicked, ui->pnlGoods, &QWidget::hide);
    ui->pnlGoods->hide();
}

TF_Spxsph::~TF_Spxsph() {
    delete ui;
}

// Turns the tab index into the number used in widget names: tab 0 is page 1, whose first date
// field is date1a.
int TF_Spxsph::page() const {
    return ui->pages->currentIndex() + 1;
}

SourceParams TF_Spxsph::pageParams(int p) const {
    SourceParams out = SourceParams::ofSession();
    out.from = DateText(findChild<QDateEdit*>(QStringLiteral("date%1a").arg(p))->date());
    out.to = DateText(findChild<QDateEdit*>(QStringLiteral("date%1b").arg(p))->date());
    // Not each page has a warehouse combo. Where findChild returns null, warehouseSn keeps the
    // value it had from ofSession().
    if (auto* ck = findChild<QComboBox*>(QStringLiteral("comCk%1").arg(p))) out.warehouseSn = ComboCode(ck);
    if (p != 3)
        out.key =
            ReplaceSpecialChars(findChild<QLineEdit*>(QStringLiteral("tGoods%1").arg(p))->text().trimmed());
    return out;
}

// Sets the page's period from the first of the current month to today, so on 17 May it is 1 May to
// 17 May.
void TF_Spxsph::setDates(int p) {
    const QDate today = Clock::now().date();
    findChild<QDateEdit*>(QStringLiteral("date%1a").arg(p))->setDate(QDate(today.year(), today.month(), 1));
    findChild<QDateEdit*>(QStringLiteral("date%1b").arg(p))->setDate(today);
}

// Prepares page 1 and the shared parts only; the fields of the other pages are reset by
// pageChanged when the user goes there. The flag stays up until the search is done, so the
// handlers that test it add no query.
void TF_Spxsph::FormActivate() {
    m_activating = true;
    setDates(1);
    for (QComboBox* c : {ui->comCk1, ui->comCk2, ui->comCk5}) {
        const QSignalBlocker quiet(c);
        FillCombo(c, SourceWarehouses(true));
        c->setCurrentIndex(c->count() ? 0 : -1);
    }
    ui->tGoods1->clear();
    const SourceRows goods = PickableGoods().fetch(SourceParams::ofSession());
    // The picker's rows are loaded here once per activation, and typing in a goods field only
    // filters this copy.
    m_goods->setRows(goods.fields, goods.rows);
    GoodsClassTree::of(ui->treeClass)->reload();
    {
        const QSignalBlocker a(ui->pages), b(ui->tabs1);
        ui->pages->setCurrentIndex(0);
        ui->tabs1->setCurrentIndex(0);
    }
    ui->pnlGoods->hide();
    TStatWindow::FormActivate();
    searchPage(1);
    m_activating = false;
    applyColumnRights();
}

void TF_Spxsph::applyColumnRights() {
    TStatWindow::applyColumnRights();
    // Covers the print buttons of pages 1 to 4; btnPrint5 is not changed by this loop.
    for (int i = 1; i <= 4; ++i)
        findChild<QPushButton*>(QStringLiteral("btnPrint%1").arg(i))->setEnabled(profitRight());
}

void TF_Spxsph::pageChanged(int index) {
    const int p = index + 1;
    // Going back to page 1 keeps its period, goods text and rows. The other pages get a new period
    // and a new search each time they are entered.
    if (p == 1) return;
    m_activating = true;
    setDates(p);
    if (p == 3) {
        ui->tabs3->setCurrentIndex(0);
        m_activating = false;
        // Page 3 needs a goods to show buyers for, so it starts with the picker's current row;
        // goodsPicked also runs the search. The flag is lowered before that call because of the
        // early return.
        goodsPicked();
        return;
    }
    findChild<QLineEdit*>(QStringLiteral("tGoods%1").arg(p))->clear();
    if (p == 4) ui->tabs4->setCurrentIndex(0);
    m_activating = false;
    searchPage(p);
}

bool TF_Spxsph::functionKey(int key) {
    if (key == Qt::Key_F2) {
        search();
        return true;
    }
    // "确定(F5)" of the goods picker while it is shown.
    if (key == Qt::Key_F5 && ui->pnlGoods->isVisible()) {
        // F5 is taken only while the picker is visible; otherwise the function returns false and
        // leaves the key to its caller.
        goodsPicked();
        return true;
    }
    return false;
}

void TF_Spxsph::search() {
    searchPage(page());
}

void TF_Spxsph::searchPage(int p) {
    switch (p) {
    case 1:
        queryList(Basic);
        if (ui->tabs1->currentIndex() == 1) drawChart1();
        break;
    case 2:
        queryList(ByClass);
        break;
    case 3: {
        // An empty goods field also empties the labels, so neither the page nor its printed header
        // goes on naming the goods chosen before.
        if (ui->tGoods3->text().trimmed().isEmpty())
            for (QLabel* l : {ui->lblGSn, ui->lblGName, ui->lblDw, ui->lblGg})
                l->clear();
        // ByType is 2, so inner tab 2 queries list 4, ByCustomer.
        queryList(ByType + ui->tabs3->currentIndex());
        break;
    }
    case 4:
        queryList(GoodsCustomers);
        if (ui->tabs4->currentIndex() == 1) drawChart4();
        break;
    default:
        queryList(SlowMovers);
        break;
    }
}

void TF_Spxsph::drawChart1() {
    ChartStyle style;
    style.kind = ui->rbPie1->isChecked() ? ChartKind::Pie : ChartKind::Bar;
    style.axisTitle = ui->comShow1->currentText();
    ShowChart(ui->chartRank1,
              ChartPointsFrom(list(Basic), "g_name", chartField(ui->comShow1->currentIndex())), style);
}

// Page 4 has no choice of chart kind, so this one is drawn as a pie.
void TF_Spxsph::drawChart4() {
    ChartStyle style;
    style.kind = ChartKind::Pie;
    style.axisTitle = ui->comShow4->currentText();
    ShowChart(ui->chartRank4,
              ChartPointsFrom(list(GoodsCustomers), "g_name", chartField(ui->comShow4->currentIndex())),
              style);
}

// Export and print use this mapping, so it has to name the same list that searchPage() queries for
// the page. On page 3 with inner tab 1 both give 3, ByRegion.
int TF_Spxsph::shownList() const {
    switch (page()) {
    case 1:
        return Basic;
    case 2:
        return ByClass;
    case 3:
        return ByType + ui->tabs3->currentIndex();
    case 4:
        return GoodsCustomers;
    default:
        return SlowMovers;
    }
}

void TF_Spxsph::exportShown() {
    exportList(shownList());
}

void TF_Spxsph::printShown() {
    const int p = page();
    const SourceParams params = pageParams(p);
    QStringList header;
    QString title;
    switch (p) {
    case 1:
    case 2:
    case 5:
        title = p == 2 ? QStringLiteral("商品销售统计排行") : QStringLiteral("商品销售排行统计");
        // Pages 1, 2 and 5 are the ones with a warehouse combo, so only they print its name; the
        // lookup here is not tested for null.
        header << QStringLiteral("统计仓库：") +
                      findChild<QComboBox*>(QStringLiteral("comCk%1").arg(p))->currentText().trimmed();
        break;
    case 3: {
        static const QString titles[] = {QStringLiteral("按客户类型统计"), QStringLiteral("按所属地区统计"),
                                         QStringLiteral("按客户名称统计")};
        title = titles[qBound(0, ui->tabs3->currentIndex(), 2)];
        header << QStringLiteral("商品编号：") + ui->lblGSn->text() + QStringLiteral("  商品名称：") +
                      ui->lblGName->text() + QStringLiteral("  单位：") + ui->lblDw->text() +
                      QStringLiteral("  规格型号：") + ui->lblGg->text();
        break;
    }
    default:
        title = QStringLiteral("商品销售客户排行统计");
        break;
    }
    // Put in front after the switch, so the period is the first header line for each page,
    // including page 4, which adds no line of its own.
    header.prepend(QStringLiteral("统计日期：") + params.from + QStringLiteral("至") + params.to);
    printList(shownList(), title, header);
}

// While typing, the panel narrows to the text of the page's goods field; opened by its button it
// passes an empty search text instead. The text is matched against name, code, g_jm and gg_name.
void TF_Spxsph::showGoodsPanel(bool filter) {
    const QString text =
        filter ? findChild<QLineEdit*>(QStringLiteral("tGoods%1").arg(page()))->text() : QString();
    m_goods->setSearch(text.trimmed().toLower(), {"g_name", "g_jm", "g_sn", "gg_name"});
    ui->pnlGoods->show();
}

void TF_Spxsph::goodsPicked() {
    const int p = page();
    const int r = FocusedRow(ui->gridGoodsPick, *m_goods);
    ui->pnlGoods->hide();
    // Without a current row the field and labels stay as they are, and the search below still runs
    // with the text already there.
    if (r >= 0) {
        findChild<QLineEdit*>(QStringLiteral("tGoods%1").arg(p))->setText(m_goods->text(r, "g_name"));
        if (p == 3) {
            // Page 3 repeats the goods in labels, which printShown later copies into the header,
            // so they are filled from the same row as the field.
            ui->lblGSn->setText(m_goods->text(r, "g_sn"));
            ui->lblGName->setText(m_goods->text(r, "g_name"));
            ui->lblDw->setText(m_goods->text(r, "dw_name"));
            ui->lblGg->setText(m_goods->text(r, "gg_name"));
        }
    }
    searchPage(p);
}
