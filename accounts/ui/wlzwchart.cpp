/*
 * Draws labelled values as bars or a line in a chart view inside a host widget. ShowChart builds a
 * fresh chart on each call but reuses the view it finds in the host, and leaves the labels and
 * values on it as properties. ChartPoints reads those properties back, so before the first
 * ShowChart it returns an empty list.
 */
#include "wlzwchart.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

QChartView* ShowChart(QWidget* host, const QList<ChartPoint>& points, const QString& axisTitle, bool asLine,
                      const QString& title) {
    if (!host->layout()) new QVBoxLayout(host);
    QChartView* view = host->findChild<QChartView*>();
    if (!view) {
        view = new QChartView(host);
        host->layout()->addWidget(view);
    }
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    QStringList labels;
    for (const ChartPoint& p : points)
        labels << p.label;
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    auto* y = new QValueAxis;
    y->setTitleText(axisTitle);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double lo = 0, hi = 0;
    if (asLine) {
        auto* line = new QLineSeries;
        for (int i = 0; i < points.size(); ++i)
            line->append(i, points[i].value);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    } else {
        // One set per bar, each with its own colour, its value shown above it.
        auto* bars = new QBarSeries;
        for (int i = 0; i < points.size(); ++i) {
            auto* set = new QBarSet(points[i].label);
            // A set needs a value for every category, so values 5, 7, 9 become the sets (5,0,0),
            // (0,7,0) and (0,0,9).
            for (int j = 0; j < points.size(); ++j)
                *set << (i == j ? points[i].value : 0);
            bars->append(set);
        }
        bars->setLabelsVisible(true);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        // This width is for the whole group and is split among its sets: five points give 4.0,
        // which leaves 0.8 per bar.
        bars->setBarWidth(points.size() > 0 ? 0.8 * points.size() : 0.8);
        chart->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(y);
    }
    for (const ChartPoint& p : points) {
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
    }
    // lo and hi start at zero, so the zero line stays in view: 50 and 100 give 0 to 110. All
    // zeros, or no points, give 0 to 1 instead of an empty range.
    y->setRange(lo, hi > lo ? hi * 1.1 : lo + 1);
    // setChart hands the previous chart back to the caller, so it is deleted here, after the swap.
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
    view->setProperty("chartLabels", labels);
    QVariantList values;
    for (const ChartPoint& p : points)
        values << p.value;
    view->setProperty("chartValues", values);
    return view;
}

QList<ChartPoint> ChartPoints(const QWidget* host) {
    QList<ChartPoint> out;
    const QChartView* view = host->findChild<QChartView*>();
    if (!view) return out;
    const QStringList labels = view->property("chartLabels").toStringList();
    const QVariantList values = view->property("chartValues").toList();
    for (int i = 0; i < labels.size() && i < values.size(); ++i)
        out << ChartPoint{labels[i], values[i].toDouble()};
    return out;
}
