/*
 * Turns labelled values into a Qt chart and reads them back out of one. DrawChart builds a
 * complete new chart for each call, hands the points to the helper for bars, line or pie, and then
 * swaps it into the view. ShowChart does the same for a plain host widget, reusing the view it
 * finds there. ChartPointsOf goes the other way and relies on how the helpers lay out their
 * series, so a change in addBars or addLine must be matched there.
 */
#include "chart.h"
#include "dataaccess.h"
#include "datasource.h"
#include "decimal.h"
#include "listmodel.h"
#include <QBarCategoryAxis>
#include <QStackedBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {
// Colours repeat when there are more points than colours: with three, index 3 takes the first
// again. An empty list gives an invalid QColor, which the callers test for and then leave the
// theme's colour.
QColor colourOf(const ChartStyle& style, int i) {
    return style.colours.isEmpty() ? QColor() : style.colours[i % style.colours.size()];
}

void addBars(QChart* chart, const QList<ChartPoint>& points, const ChartStyle& style, QBarCategoryAxis* x,
             QValueAxis* y) {
    // One set per bar, holding its value at its own place only, stacked: each bar takes its own
    // colour and stands at its own category (side by side, the sets would share each category
    // and push the bars out of their places).
    auto* bars = new QStackedBarSeries;
    // Points 5, 8 and 3 become the sets {5, 0, 0}, {0, 8, 0} and {0, 0, 3}. Stacking the zeros
    // adds no height.
    for (int i = 0; i < points.size(); ++i) {
        auto* set = new QBarSet(points[i].label);
        for (int j = 0; j < points.size(); ++j)
            *set << (i == j ? points[i].value : 0);
        if (const QColor c = colourOf(style, i); c.isValid()) set->setColor(c);
        bars->append(set);
    }
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    bars->setBarWidth(0.8);
    // A series can be attached only to axes of the chart it belongs to, so it is added first;
    // DrawChart has already added both axes.
    chart->addSeries(bars);
    bars->attachAxis(x);
    bars->attachAxis(y);
}

void addLine(QChart* chart, const QList<ChartPoint>& points, const ChartStyle& style, QBarCategoryAxis* x,
             QValueAxis* y) {
    auto* line = new QLineSeries;
    // The category axis centres category i on the number i, so the index as x puts each point
    // above its label.
    for (int i = 0; i < points.size(); ++i)
        line->append(i, points[i].value);
    if (const QColor c = colourOf(style, 0); c.isValid()) line->setColor(c);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
}

void addPie(QChart* chart, const QList<ChartPoint>& points, const ChartStyle& style) {
    auto* pie = new QPieSeries;
    for (int i = 0; i < points.size(); ++i) {
        QPieSlice* slice = pie->append(points[i].label, points[i].value);
        slice->setLabelVisible(true);
        if (const QColor c = colourOf(style, i); c.isValid()) slice->setBrush(c);
    }
    chart->addSeries(pie);
}
} // namespace

void DrawChart(QChartView* view, const QList<ChartPoint>& points, const ChartStyle& style) {
    auto* chart = new QChart;
    chart->setTitle(style.title);
    chart->legend()->setVisible(style.legend);
    if (style.kind == ChartKind::Pie) {
        addPie(chart, points, style);
    } else {
        QStringList labels;
        for (const ChartPoint& p : points)
            labels << p.label;
        auto* x = new QBarCategoryAxis;
        x->append(labels);
        auto* y = new QValueAxis;
        y->setTitleText(style.axisTitle);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        if (style.kind == ChartKind::Line)
            addLine(chart, points, style, x, y);
        else
            addBars(chart, points, style, x, y);
        // Both limits start at 0, so the zero line stays in view. Values 50 and 200 give 0 to 220,
        // a single -30 gives -30 to 0, and all zeros or no points give 0 to 1, as the range must
        // not be empty.
        double lo = 0, hi = 0;
        for (const ChartPoint& p : points) {
            lo = std::min(lo, p.value);
            hi = std::max(hi, p.value);
        }
        // Room above the highest bar for its value.
        y->setRange(lo, hi > lo ? hi * 1.1 : lo + 1);
    }
    // setChart takes ownership of the new chart and releases the old one to the caller, so the old
    // one is fetched beforehand and deleted afterwards.
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

QChartView* ShowChart(QWidget* host, const QList<ChartPoint>& points, const ChartStyle& style) {
    // The view is placed through the host's layout, so a host without one gets a vertical box
    // first.
    if (!host->layout()) new QVBoxLayout(host);
    QChartView* view = host->findChild<QChartView*>();
    if (!view) {
        view = new QChartView(host);
        host->layout()->addWidget(view);
    }
    DrawChart(view, points, style);
    return view;
}

QList<ChartPoint> ChartPointsOf(const QChartView* view) {
    QList<ChartPoint> out;
    if (!view || !view->chart()) return out;
    for (QAbstractSeries* s : view->chart()->series()) {
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) {
            for (int i = 0; i < bars->count(); ++i) {
                const QBarSet* set = bars->barSets().at(i);
                // Bar i has its value at place i of its own set, so set 1 of {0, 8, 0} yields 8. A
                // set too short for that place gives its sum.
                out << ChartPoint{set->label(), set->count() > i ? set->at(i) : set->sum()};
            }
        } else if (auto* line = qobject_cast<QLineSeries*>(s)) {
            // Line points carry only numbers; their labels come from the attached category axis. A
            // point beyond the last category gets an empty label.
            QStringList labels;
            for (QAbstractAxis* a : line->attachedAxes())
                if (auto* x = qobject_cast<QBarCategoryAxis*>(a)) labels = x->categories();
            const QList<QPointF> pts = line->points();
            for (int i = 0; i < pts.size(); ++i)
                out << ChartPoint{labels.value(i), pts[i].y()};
        } else if (auto* pie = qobject_cast<QPieSeries*>(s)) {
            for (const QPieSlice* slice : pie->slices())
                out << ChartPoint{slice->label(), slice->value()};
        }
    }
    return out;
}

QList<ChartPoint> ChartPoints(const QWidget* host) {
    return ChartPointsOf(host ? host->findChild<QChartView*>() : nullptr);
}

QList<ChartPoint> ChartPointsFrom(const ListModel& rows, const QString& labelField, const QString& valueField) {
    QList<ChartPoint> out;
    for (int i = 0; i < rows.rowCount(); ++i)
        out << ChartPoint{rows.text(i, labelField), Decimal::fromVariant(rows.value(i, valueField)).toDouble()};
    return out;
}

// The label is turned into text here by ValueText, where the list overload asks the model for its
// text.
QList<ChartPoint> ChartPointsFrom(const SourceRows& rows, const QString& labelField, const QString& valueField) {
    QList<ChartPoint> out;
    for (int i = 0; i < rows.rows.size(); ++i)
        out << ChartPoint{ValueText(rows.value(i, labelField)),
                          Decimal::fromVariant(rows.value(i, valueField)).toDouble()};
    return out;
}
