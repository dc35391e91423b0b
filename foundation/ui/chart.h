#pragma once
// The one way lists are drawn as charts (Qt Charts): one series over labelled values, as bars (each
// bar its own set, so each takes its own colour and shows its value above it), as a pie or as a
// line, without legend unless the style asks for one. The points come from a list's rows; a chart's points are read back from
// its series, so what a test or a print reads is what the chart draws.
#include <QColor>
#include <QList>
#include <QString>

class QWidget;
class QChartView;
class ListModel;
struct SourceRows;

enum class ChartKind { Bar, Pie, Line };

struct ChartPoint {
    QString label;
    double value = 0;
};

struct ChartStyle {
    ChartKind kind = ChartKind::Bar;
    QString title;
    QString axisTitle; // of the value axis
    // Per bar or slice in turn; empty leaves them to the chart's theme.
    QList<QColor> colours;
    // The labels listed beside the chart (a pie's slices).
    bool legend = false;
};

// Draws the points in the view, in place of what it showed.
void DrawChart(QChartView* view, const QList<ChartPoint>& points, const ChartStyle& style);
// The same in a host widget, whose chart view is made at the first call; returns the view.
QChartView* ShowChart(QWidget* host, const QList<ChartPoint>& points, const ChartStyle& style);

// The points the view's chart draws (read from its series); empty without a chart.
QList<ChartPoint> ChartPointsOf(const QChartView* view);
// Those of the chart view inside a host.
QList<ChartPoint> ChartPoints(const QWidget* host);

// One point per visible row of a list, or per row of a source: its label field as text and its value
// field as a number.
QList<ChartPoint> ChartPointsFrom(const ListModel& rows, const QString& labelField, const QString& valueField);
QList<ChartPoint> ChartPointsFrom(const SourceRows& rows, const QString& labelField, const QString& valueField);
