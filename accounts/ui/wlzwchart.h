#pragma once
// The charts of the current-account windows: one series over labelled values, drawn as bars (each
// bar its own colour, its value above it) or as a line, without legend.
#include <QList>
#include <QString>

class QWidget;
class QChartView;

struct ChartPoint {
    QString label;
    double value = 0;
};
// Replaces whatever the host shows by the chart; returns its view.
QChartView* ShowChart(QWidget* host, const QList<ChartPoint>& points, const QString& axisTitle, bool asLine,
                      const QString& title = QString());
// The points a host's chart shows now (for its tests as for its print).
QList<ChartPoint> ChartPoints(const QWidget* host);
