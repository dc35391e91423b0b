/*
 * Reads the stock cost per month for a range of months and one warehouse choice, and shows the
 * same rows as a grid and as a bar chart. btnSearch1Click does all the loading, whether started by
 * the button, F2, a tab change or activation; m_init holds back the tab signal while FormActivate
 * resets the controls. Column rules are passed to the grid as functions and applied again after
 * each load. chartBars and chartTitle read from the drawn chart, not from the model.
 */
#include "kccb.h"
#include "chart.h"
#include "clock.h"
#include "core/kccx.h"
#include "core/stockmoves.h"
#include "gridkit.h"
#include "listreport.h"
#include "report.h"
#include "salescombos.h"
#include "settingscache.h"
#include "ui_kccb.h"
#include "uikit.h"
#include <QAbstractAxis>
#include <QChart>
#include <QChartView>

using namespace inventory;

namespace {
const QString kQty = QStringLiteral("0.00;-0.00");
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
// Handed to the columns as a function, so they hold the question and not the answer valid when the
// window was built.
bool cost() {
    return SysParams().CanSeeCostPrice;
}
bool taxOn() {
    return StrIsTrue(SysParam("cs_hs"));
}
bool costAndTax() {
    return cost() && taxOn();
}
} // namespace

TF_Kccb::TF_Kccb(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kccb) {
    ui->setupUi(this);
    m_year1 = ui->seYear1;
    m_month1 = ui->seMonth1;
    m_year2 = ui->seYear2;
    m_month2 = ui->seMonth2;
    m_ck = ui->comCk;
    QPushButton* search = ui->btnSearch1;
    m_tabs = ui->cxPage;
    m_grid = ui->gridCost;
    m_footer = ui->lblFooter;
    m_chart = ui->chartCost;
    m_model = new ListModel(this);
    // Stock quantity and stock cost are levels, not flows: 100 pieces held through 12 months would
    // add up to 1200. These two columns therefore have no footer sum, unlike the purchases and
    // sales.
    BindGrid(m_grid, m_model,
             {{"js_rq", QStringLiteral("结算月份"), 80, "", FooterKind::Text, QStringLiteral("记录数：")},
              {"ckname", QStringLiteral("仓库名称"), 90, "", FooterKind::Count, QString()},
              {"sl", QStringLiteral("库存数量"), 80, kQty},
              {"zje", QStringLiteral("库存总成本"), 100, kMoney, FooterKind::None, {}, {}, cost},
              {"cgsl", QStringLiteral("进货数量"), 80, kQty, FooterKind::Sum, {}, {}, cost},
              {"cgje3", QStringLiteral("进货金额"), 90, kMoney, FooterKind::Sum, {}, {}, costAndTax},
              {"cgtaxje3", QStringLiteral("进货税额"), 90, kMoney, FooterKind::Sum, {}, {}, costAndTax},
              {"cgje", QStringLiteral("进货总金额"), 100, kMoney, FooterKind::Sum, {}, {}, cost},
              {"xssl", QStringLiteral("销售数量"), 80, kQty, FooterKind::Sum},
              {"xsje3", QStringLiteral("销售金额"), 90, kMoney, FooterKind::Sum, {}, {}, taxOn},
              {"xstaxje3", QStringLiteral("销售税额"), 90, kMoney, FooterKind::Sum, {}, {}, taxOn},
              {"xsje", QStringLiteral("销售总金额"), 100, kMoney, FooterKind::Sum},
              {"xslr", QStringLiteral("销售利润"), 90, kMoney, FooterKind::Sum, {}, {}, cost},
              {"xscb", "xscb", 40, "", FooterKind::None, {}, {}, {}, true}});
    m_print = ui->btnPrint;
    QPushButton* exportButton = ui->btnExport;
    QPushButton* exit = ui->btnExit;
    onClick(search, &TF_Kccb::btnSearch1Click);
    onClick(m_print, &TF_Kccb::btnPrintClick);
    onClick(exportButton, [this] {
        if (m_model->rowCount() > 0) ExportGrid(this, m_grid, *m_model);
    });
    onSignal(m_tabs, &QTabWidget::currentChanged, [this] {
        if (!m_init) btnSearch1Click();
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    bindKeys(nullptr, exit);
}

TF_Kccb::~TF_Kccb() {
    delete ui;
}

void TF_Kccb::FormActivate() {
    // Going back to the first tab emits currentChanged if another tab was open, which would start
    // a search halfway through the reset.
    m_init = true;
    const int year = Clock::now().date().year();
    m_year1->setValue(year);
    m_year2->setValue(year);
    m_month1->setValue(1);
    m_month2->setValue(12);
    FillCombo(m_ck, StockWarehouses(true));
    if (m_ck->count() > 0) m_ck->setCurrentIndex(0);
    m_tabs->setCurrentIndex(0);
    m_print->setEnabled(cost());
    m_init = false;
    btnSearch1Click();
}

bool TF_Kccb::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { btnSearch1Click(); });
    return true;
}

void TF_Kccb::btnSearch1Click() {
    const auto month = [](QSpinBox* y, QSpinBox* m) {
        // The month is padded to two digits, so year 2020 and month 3 give "2020-03". Padded
        // months sort as text in calendar order, whereas "2020-3" would come after "2020-10".
        return QStringLiteral("%1-%2").arg(y->value()).arg(m->value(), 2, 10, QLatin1Char('0'));
    };
    QSqlQuery q = StockCostByMonth(month(m_year1, m_month1), month(m_year2, m_month2), ComboCode(m_ck));
    QStringList fields{"js_rq", "ckname"};
    QList<QVariantList> rows;
    const QStringList rest = {"sl",   "zje",   "cgsl",     "cgje3", "cgtaxje3", "cgje",
                              "xssl", "xsje3", "xstaxje3", "xsje",  "xslr",     "xscb"};
    fields << rest;
    while (q.next()) {
        // Values must follow the order of fields: js_rq, ckname, then rest. The warehouse name is
        // the combo's text, so it is the same in each row.
        QVariantList r{q.value("js_rq"), m_ck->currentText()};
        for (const QString& f : rest)
            r << q.value(f);
        rows << r;
    }
    m_model->setRows(fields, rows);
    ApplyColumnRules(m_grid, *m_model);
    m_footer->setText(GridFooterText(*m_model));
    // One bar per month, each in its own colour, the axis titled on the left.
    QList<ChartPoint> bars;
    QList<QColor> colours;
    for (const QVariantList& r : rows) {
        // The hue is taken before the bar is appended, so it starts at 0 and moves 47 degrees per
        // bar: the eighth gets 329, the ninth 376 % 360 = 16. As 47 and 360 share no factor, no
        // hue repeats within 360 bars.
        colours << QColor::fromHsv(int(bars.size() * 47) % 360, 160, 220);
        // r[3] is zje, the stock cost: js_rq and ckname come first, then sl and zje from rest.
        // Inserting a field before it would make the chart draw another column.
        bars << ChartPoint{r[0].toString(), Decimal::fromVariant(r[3]).toDouble()};
    }
    DrawChart(
        m_chart, bars,
        ChartStyle{ChartKind::Bar, QString(), m_ck->currentText() + QStringLiteral("库存成本"), colours});
}

QList<QPair<QString, double>> TF_Kccb::chartBars() const {
    QList<QPair<QString, double>> out;
    for (const ChartPoint& p : ChartPointsOf(m_chart))
        out.append({p.label, p.value});
    return out;
}

QString TF_Kccb::chartTitle() const {
    // Before a chart is set there are no axes to ask, so the title is empty; the same holds for a
    // chart without a vertical axis.
    if (!m_chart->chart()) return QString();
    const QList<QAbstractAxis*> axes = m_chart->chart()->axes(Qt::Vertical);
    return axes.isEmpty() ? QString() : axes.first()->titleText();
}

void TF_Kccb::btnPrintClick() {
    // Repeats the test that enables the button in FormActivate, so the right is checked again at
    // the moment of printing.
    if (!cost() || m_model->rowCount() == 0) return;
    const auto label = [](QSpinBox* y, QSpinBox* m) {
        // The quotes belong to the value, as the report variables below take the month as a quoted
        // text. The header line needs it bare, so mid(1) drops the first quote and chopped(1) the
        // last: '2020年 03月' becomes 2020年 03月.
        return QStringLiteral("'%1年 %2月'").arg(y->value()).arg(m->value(), 2, 10, QLatin1Char('0'));
    };
    ListReportSpec spec;
    spec.title = QStringLiteral("库存成本统计");
    spec.headerLines = {QStringLiteral("统计月份：") + label(m_year1, m_month1).mid(1).chopped(1) +
                        QStringLiteral(" 至 ") + label(m_year2, m_month2).mid(1).chopped(1)};
    Report rep = ListReportFromView(*m_grid, spec);
    rep.setVariable(QStringLiteral("date1"), label(m_year1, m_month1));
    rep.setVariable(QStringLiteral("date2"), label(m_year2, m_month2));
    rep.preview(this);
}
