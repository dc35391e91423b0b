// The one chart: points from a list, drawn offscreen, read back from the series, and the picture
// held against a stored one.
#include "chart.h"
#include "listmodel.h"
#include <QApplication>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QPieSeries>
#include <QPieSlice>
#include <gtest/gtest.h>

namespace {

// Points and colours pair up by index, so adding a point calls for a colour too. The zero and the
// fraction are the values most easily lost on the way through text and series.
const QList<ChartPoint> kPoints{{"一月", 120}, {"二月", 80.5}, {"三月", 0}, {"四月", 200}};
const QList<QColor> kColours{Qt::red, Qt::darkGreen, Qt::blue, QColor(255, 160, 0)};

// The fixed size keeps pictures comparable, since differingShare counts another size as wholly
// different. The view is shown and its pending events handled before the grab, so that layout and
// painting have caught up with the data.
QImage render(QChartView& view) {
    view.resize(480, 320);
    view.show();
    QApplication::processEvents();
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Share of pixels whose channels differ by more than a glyph's antialiasing does.
double differingShare(const QImage& a, const QImage& b) {
    // Also keeps the reads from b inside its bounds.
    if (a.size() != b.size()) return 1;
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // One channel is enough to count a pixel: a red of 200 against 151 differs by 49 and
            // counts, against 152 it does not.
            if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 ||
                std::abs(qBlue(p) - qBlue(q)) > 48)
                ++differ;
        }
    // At 480x320 there are 153600 pixels, so a share of 0.01 is 1536 of them. Two null images
    // would give 0/0, which is not a number.
    return double(differ) / (double(a.width()) * a.height());
}

// The size assertion ends only this helper, not the calling test; it keeps the loop from indexing
// past the shorter list.
void expectPoints(const QList<ChartPoint>& got, const QList<ChartPoint>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].label, want[i].label);
        EXPECT_DOUBLE_EQ(got[i].value, want[i].value);
    }
}

TEST(Chart, SeriesReadBackAsDrawnForEveryKind) {
    ListModel model;
    model.setColumns({ColumnSpec{"yf", "月份"}, ColumnSpec{"je", "金额"}});
    QList<QVariantList> rows;
    // Values enter the model as text, so ChartPointsFrom has to turn "80.5" back into 80.5.
    // QString::number keeps six significant digits by default, so a longer test value would not
    // come back equal.
    for (const ChartPoint& p : kPoints)
        rows << QVariantList{p.label, QString::number(p.value)};
    model.setRows({"yf", "je"}, rows);
    const QList<ChartPoint> points = ChartPointsFrom(model, "yf", "je");
    expectPoints(points, kPoints);

    QChartView view;
    for (ChartKind kind : {ChartKind::Bar, ChartKind::Line, ChartKind::Pie}) {
        DrawChart(&view, points, ChartStyle{kind, "销售", "金额", kColours});
        expectPoints(ChartPointsOf(&view), kPoints);
        // The same view is drawn on for each kind, so a single series shows that a new chart
        // replaces the last one.
        ASSERT_EQ(view.chart()->series().size(), 1);
    }
    // Each bar its own colour, as each slice.
    DrawChart(&view, points, ChartStyle{ChartKind::Bar, {}, "金额", kColours});
    const auto* bars = qobject_cast<QAbstractBarSeries*>(view.chart()->series().at(0));
    ASSERT_TRUE(bars);
    // A bar set has one colour, so each point needs a set of its own, in the order of the points.
    for (int i = 0; i < kColours.size(); ++i)
        EXPECT_EQ(bars->barSets().at(i)->color(), kColours[i]);
    DrawChart(&view, points, ChartStyle{ChartKind::Pie, {}, {}, kColours});
    const auto* pie = qobject_cast<QPieSeries*>(view.chart()->series().at(0));
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->slices().at(3)->brush().color(), kColours[3]);
    // A filtered list draws its visible rows only.
    model.setSearch("二", {"yf"});
    expectPoints(ChartPointsFrom(model, "yf", "je"), {{"二月", 80.5}});
}

TEST(Chart, RenderedBarsMatchTheStoredPicture) {
    QChartView view;
    DrawChart(&view, kPoints, ChartStyle{ChartKind::Bar, "月销售", "金额", kColours});
    const QImage img = render(view);
    const QString stored = QStringLiteral(VD_TEST_DATA_DIR "/chart_bars.png");
    // Run once with this variable set to renew the picture after an intended change of look. That
    // run skips the comparison, which would only hold the picture against itself.
    if (qEnvironmentVariableIsSet("VD_WRITE_CHART_PICTURES")) {
        ASSERT_TRUE(img.save(stored));
        GTEST_SKIP() << "stored " << stored.toStdString();
    }
    const QImage want(stored);
    ASSERT_FALSE(want.isNull()) << stored.toStdString();
    EXPECT_LT(differingShare(img, want.convertToFormat(QImage::Format_RGB32)), 0.01);
    // The picture shows the bars' colours: a change of data is seen.
    DrawChart(&view, {{"一月", 200}, {"二月", 10}, {"三月", 150}, {"四月", 20}},
              ChartStyle{ChartKind::Bar, "月销售", "金额", kColours});
    // Only the values changed, so this proves that the 1% limit is tight enough to notice
    // different bars.
    EXPECT_GT(differingShare(render(view), want.convertToFormat(QImage::Format_RGB32)), 0.01);
}

} // namespace
