// The single-goods analysis: year, month and day figures from the documents themselves (pending ones
// count), shares, cost and margin into the operator's own scratch rows; the chart from the ledger.
#include "core/spxstjfx.h"
#include "dataaccess.h"
#include "session.h"
#include "statshop.h"

namespace {
using Rows = QList<QStringList>;

class GoodsAnalysis : public StatShop {
protected:
    static Rows analysis(const QString& op) {
        return texts(spxstjfx::AnalysisRows(op), {}, {"ts_note", "ts_dj", "ts_sl", "ts_zje"});
    }
};

TEST_F(GoodsAnalysis, PendingDocumentsCountAndEveryShareHasItsOwnDivisor) {
    spxstjfx::BuildAnalysis("G1", QDate(2026, 12, 16), SourceParams::ofSession());
    // G1 this year: 1 + 2 + 1 (pending) + 1 (pending, today) sold, 1 returned; of all goods 12 pieces
    // for 1570; its class holds only G1; its cost is 100.
    EXPECT_EQ(analysis("admin"),
              Rows({{QStringLiteral("销售数量"), "4.00", "3.00", "1.00"},
                    {QStringLiteral("销售金额(元)"), "1190.00", "910.00", "310.00"},
                    {QStringLiteral("销售量占全部商品的百分比(%)"), "33.33", "27.27", "100.00"},
                    {QStringLiteral("销售额占全部商品的百分比(%)"), "75.80", "70.54", "100.00"},
                    {QStringLiteral("销售量占本类商品的百分比(%)"), "100.00", "100.00", "100.00"},
                    {QStringLiteral("销售额占本类商品的百分比(%)"), "100.00", "100.00", "100.00"},
                    {QStringLiteral("销售毛利(元)"), "790.00", "610.00", "210.00"},
                    {QStringLiteral("销售毛利率(%)"), "66.39", "67.03", "67.74"},
                    {QStringLiteral("销售成本(元)"), "400.00", "300.00", "100.00"}}));
    // The class share takes the sub-classes: G1 and G2 are both under 01.
    spxstjfx::BuildAnalysis("G2", QDate(2026, 12, 16), SourceParams::ofSession());
    const Rows g2 = analysis("admin");
    ASSERT_EQ(g2.size(), 9);
    EXPECT_EQ(g2[4], QStringList({QStringLiteral("销售量占本类商品的百分比(%)"), "20.00", "25.00", "0.00"}));
}

TEST_F(GoodsAnalysis, AGoodsWithoutSalesOrStockShowsZerosNotErrors) {
    RunSql("insert into jxc_goods (g_sn, g_name, gc_sn) values ('G9', '新品', '09')");
    spxstjfx::BuildAnalysis("G9", QDate(2026, 12, 16), SourceParams::ofSession());
    for (const QStringList& r : analysis("admin"))
        EXPECT_EQ(r.mid(1), QStringList({"0.00", "0.00", "0.00"})) << r[0].toStdString();
}

TEST_F(GoodsAnalysis, TwoOperatorsKeepTheirOwnRowsAndClosingClearsOnlyTheOperatorsOwn) {
    spxstjfx::BuildAnalysis("G1", QDate(2026, 12, 16), SourceParams::ofSession());
    session().CurOperName = QStringLiteral("李会计");
    spxstjfx::BuildAnalysis("G3", QDate(2026, 12, 16), SourceParams::ofSession());
    EXPECT_EQ(analysis("admin").value(0).value(1), "4.00");
    EXPECT_EQ(analysis(QStringLiteral("李会计")).value(0).value(1), "7.00");
    spxstjfx::ClearAnalysis();
    EXPECT_EQ(value("select count(*) from jxc_tempspxf where a_name = ?", {QStringLiteral("李会计")}), "0");
    EXPECT_EQ(value("select count(*) from jxc_tempspxf where a_name = 'admin'"), "13");
}

TEST_F(GoodsAnalysis, TheChartReadsTheLedgerPerDayOrMonth) {
    SourceParams p = december();
    EXPECT_EQ(texts(spxstjfx::DailyQuantities(p, "G1"), p, {"rq", "sl"}),
              Rows({{"2026-12-10", "2.00"}, {"2026-12-13", "-1.00"}}));
    EXPECT_EQ(texts(spxstjfx::MonthlyQuantities(p, "G1", "2026-01", "2026-12"), p, {"rq", "sl"}),
              Rows({{"2026-11", "1.00"}, {"2026-12", "1.00"}}));
}

} // namespace
