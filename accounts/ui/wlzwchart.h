#pragma once
// The charts of the current-account windows: bars (each its own colour, its value above it) or a
// line over labelled values, drawn by the one chart of foundation/ui.
#include "chart.h"

inline QChartView* ShowChart(QWidget* host, const QList<ChartPoint>& points, const QString& axisTitle, bool asLine,
                             const QString& title = QString()) {
    return ShowChart(host, points, ChartStyle{asLine ? ChartKind::Line : ChartKind::Bar, title, axisTitle, {}});
}
