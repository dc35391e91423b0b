// The sales statistics and the ranking over one month of a small shop's ledger (salesfixture.h): the
// lists agree on the month's totals, groups carry their margins, filters and keys narrow the lines,
// a warehouse-bound operator sees his warehouses only, and the rankings order their rows.
#include "core/spxsph.h"
#include "core/spxstj.h"
#include "dataaccess.h"
#include "salesfixture.h"
#include "session.h"
#include "settingscache.h"
#include <gtest/gtest.h>

using Rows = QList<QStringList>;

// Reads one month through five groupings. Each splits the same seven ledger lines differently, so
// a line lost or counted twice by one of them shows up as a different sum.
TEST_F(SalesStatsTest, EveryListOfTheMonthAddsUpToTheSameTotals) {
    const SourceParams p = december();
    // Net of the return, with the gift line and the disabled goods; the November sale and the pending
    // sale stay out.
    const SourceRows lines = spxstj::SalesLines().fetch(p);
    // The quantities are -1, 1, 2, 5, 1, 3 and 10, which add up to 21.
    EXPECT_EQ(lines.rows.size(), 7);
    // The lists name their columns differently, so each case brings the names of its quantity,
    // total and profit columns along with its rows.
    struct Case {
        const char* list;
        SourceRows rows;
        QString qty, total, profit;
    };
    const Case cases[] = {
        {"lines", lines, "gl_sl", "gl_zje", "gl_lr"},
        {"goods", spxstj::SalesGoods().fetch(p), "xssl", "zje", "lr"},
        {"classes", spxstj::SalesClasses().fetch(p), "xssl", "zje", "lr"},
        {"customers", spxstj::CustomerSales().fetch(p), "xssl", "zje", "lr"},
        {"suppliers", spxstj::SupplierSales(p), "xssl", "xsje", "xslr"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sum(c.rows, c.qty), "21") << c.list;
        EXPECT_EQ(sum(c.rows, c.total), "5450") << c.list;
        EXPECT_EQ(sum(c.rows, c.profit), "1360") << c.list;
    }
    // These three tie the totals together: 5150 + 300 tax = 5450, and the profit is taken before
    // tax, 5150 - 3790 = 1360.
    EXPECT_EQ(sum(lines, "gl_je"), "5150");
    EXPECT_EQ(sum(lines, "gl_taxje"), "300");
    EXPECT_EQ(sum(lines, "gl_zcb"), "3790");
}

TEST_F(SalesStatsTest, GroupsCarryTheirMarginsInCodeOrder) {
    const SourceParams p = december();
    // The margin is the profit over the amount without tax: 手机A has 1000 / 3000 = 33.33, where the
    // total with tax would give 30.30.
    EXPECT_EQ(table(spxstj::SalesGoods().fetch(p),
                    {"g_sn", "g_name", "ghs_name", "xssl", "je", "taxje", "zje", "lr", "mll"}),
              (Rows{{"01000002", QStringLiteral("手机B"), QStringLiteral("华南供货"), "2", "1800", "0",
                     "1800", "200", "11.11"},
                    {"01010001", QStringLiteral("手机A"), QStringLiteral("华南供货"), "2", "3000", "300",
                     "3300", "1000", "33.33"},
                    {"02000001", QStringLiteral("耳机"), QStringLiteral("普通供货商"), "16", "300", "0",
                     "300", "140", "46.67"},
                    {"02000002", QStringLiteral("旧充电器"), QStringLiteral("普通供货商"), "1", "50", "0",
                     "50", "20", "40"}}));
    // A sub-class has its own row and is not added into its parent: 智能机 stands beside 手机. 配件 joins
    // two goods, 16 + 1 pieces, with a margin of 160 / 350 = 45.71.
    EXPECT_EQ(table(spxstj::SalesClasses().fetch(p), {"gc_name", "xssl", "zje", "lr", "mll"}),
              (Rows{{QStringLiteral("手机"), "2", "1800", "200", "11.11"},
                    {QStringLiteral("智能机"), "2", "3300", "1000", "33.33"},
                    {QStringLiteral("配件"), "17", "350", "160", "45.71"}}));
    // The gift line lowers 李四's profit; its amount of 0 gives its own line a margin of 0.
    EXPECT_EQ(table(spxstj::CustomerSales().fetch(p), {"kh_sn", "kh_name", "xssl", "je", "zje", "lr", "mll"}),
              (Rows{{"100001", QStringLiteral("普通客户"), "1", "50", "50", "20", "40"},
                    {"100002", QStringLiteral("张三商行"), "14", "5000", "5300", "1300", "26"},
                    {"100003", QStringLiteral("李四"), "6", "100", "100", "40", "40"}}));
    // Purchases by the document's supplier, sales by the goods' supplier; the margin on the total with
    // tax; 北方供货 only sold to us.
    EXPECT_EQ(
        table(spxstj::SupplierSales(p), {"ghs_sn", "jhsl", "jhje", "xssl", "xsje", "xslr", "wcl", "mll"}),
        (Rows{{"100001", "45", "450", "17", "350", "160", "37.78", "45.71"},
              {"100002", "10", "10000", "4", "5100", "1200", "40", "23.53"},
              {"100003", "5", "4000", "0", "0", "0", "0", "0"}}));
    // The party filter is a separate argument from the source parameters. The region leaves one
    // supplier, and the type below leaves one customer.
    spxstj::PartyFilter region;
    region.region = QStringLiteral("地市区域");
    EXPECT_EQ(table(spxstj::SupplierSales(p, region), {"ghs_sn"}), (Rows{{"100002"}}));
    spxstj::PartyFilter type;
    type.type = QStringLiteral("一级");
    EXPECT_EQ(table(spxstj::CustomerSales(type).fetch(p), {"kh_sn"}), (Rows{{"100002"}}));
    // A copy, so that the party code does not stay in p. The supplier chosen has no sales in the
    // month and is still listed.
    SourceParams one = p;
    one.partySn = "100003";
    EXPECT_EQ(table(spxstj::SupplierSales(one), {"ghs_sn"}), (Rows{{"100003"}}));
}

TEST_F(SalesStatsTest, LinesNewestFirstNarrowedByFilterKeyClassAndWarehouse) {
    // The filter goes to SalesLines itself, while the four strings go into the source parameters;
    // an empty one sets no restriction. The cases below fill them in this order.
    struct Case {
        const char* what;
        spxstj::SalesFilter filter;
        QString customer, warehouse, classSn, key;
        Rows expected; // number, goods, quantity
    };
    // Newest document first, and this order is part of the check. The cases pick their expected
    // rows by index: 0 is the return, 4 the gift line, and 3, 4 and 6 are the lines of 02000001.
    const Rows all{{"XT2612080001", "01010001", "-1"}, {"XS2612070001", "02000002", "1"},
                   {"XS2612060001", "01000002", "2"},  {"XS2612050001", "02000001", "5"},
                   {"XS2612050001", "02000001", "1"},  {"XS2612020001", "01010001", "3"},
                   {"XS2612020001", "02000001", "10"}};
    // For the keys, "_" finds only the lines of 02000001 and "%" finds none, where either one read
    // as a wildcard would match all seven. The quote must yield an empty list and not a broken
    // statement.
    const Case cases[] = {
        {"all", {}, {}, {}, {}, {}, all},
        {"returns", {"xt", {}}, {}, {}, {}, {}, {all[0]}},
        {"sales", {"xs", {}}, {}, {}, {}, {}, all.mid(1)},
        {"salesman", {{}, QStringLiteral("赵六")}, {}, {}, {}, {}, {all[1], all[3], all[4]}},
        {"customer", {}, "100003", {}, {}, {}, {all[3], all[4]}},
        {"warehouse", {}, {}, "100002", {}, {}, {all[1], all[3], all[4]}},
        {"class and sub-class", {}, {}, {}, "01", {}, {all[0], all[2], all[5]}},
        {"short code, any case", {}, {}, {}, {}, "sja", {all[0], all[5]}},
        // Wildcards are plain characters of the key.
        {"underscore", {}, {}, {}, {}, "_", {all[3], all[4], all[6]}},
        {"percent", {}, {}, {}, {}, "%", {}},
        {"quote", {}, {}, {}, {}, "'", {}},
    };
    for (const Case& c : cases) {
        // Fresh parameters for each case, so no restriction carries over from the one before.
        SourceParams p = december();
        p.partySn = c.customer;
        p.warehouseSn = c.warehouse;
        p.classSn = c.classSn;
        p.key = c.key;
        EXPECT_EQ(table(spxstj::SalesLines(c.filter).fetch(p), {"gl_djh", "g_sn", "gl_sl"}), c.expected)
            << c.what;
    }
    // The first row is the return, so its figures are negative: -1500 - 150 = -1650 with tax, and
    // -1500 + 1000 = -500 profit. The margin is positive all the same, as -500 / -1500 = 33.33.
    const SourceRows first = spxstj::SalesLines().fetch(december());
    EXPECT_EQ(table(first, {"ghs_name", "gl_je", "gl_taxje", "gl_zje", "gl_zcb", "gl_lr", "mll", "u_name",
                            "ck_name"})
                  .first(),
              (QStringList{QStringLiteral("张三商行"), "-1500", "-150", "-1650", "-1000", "-500", "33.33",
                           QStringLiteral("王五"), QStringLiteral("主仓库")}));
    // The gift line: no amount, a margin of 0.
    EXPECT_EQ(table(first, {"gl_je", "gl_lr", "mll"})[4], (QStringList{"0", "-10", "0"}));
}

TEST_F(SalesStatsTest, PartyDetailsAndAnEmptyPeriod) {
    const SourceParams p = december();
    // Every movement of the goods 华南供货 supplies, whoever sold them to us.
    EXPECT_EQ(table(spxstj::SupplierLines("100002").fetch(p), {"gl_djh", "g_sn", "ghs_name"}),
              (Rows{{"XT2612080001", "01010001", QStringLiteral("张三商行")},
                    {"XS2612060001", "01000002", QStringLiteral("张三商行")},
                    {"XS2612020001", "01010001", QStringLiteral("张三商行")},
                    {"CJ2612010002", "01000002", QStringLiteral("北方供货")},
                    {"CJ2612010001", "01010001", QStringLiteral("华南供货")}}));
    // The paid line and the gift line of one document stay separate here; only the grouped lists
    // add them up to 6.
    EXPECT_EQ(table(spxstj::CustomerLines("100003").fetch(p), {"gl_djh", "gl_sl"}),
              (Rows{{"XS2612050001", "5"}, {"XS2612050001", "1"}}));
    // Grouped by goods within one customer. The margin of 01010001 again leaves the tax out,
    // though zje shows 3300 with it.
    EXPECT_EQ(table(spxstj::CustomerGoods("100002").fetch(p), {"g_sn", "ghs_name", "xssl", "zje", "mll"}),
              (Rows{{"01000002", QStringLiteral("华南供货"), "2", "1800", "11.11"},
                    {"01010001", QStringLiteral("华南供货"), "2", "3300", "33.33"},
                    {"02000001", QStringLiteral("普通供货商"), "10", "200", "50"}}));

    SourceParams empty = p;
    // A period of a single day on which the ledger has no movement.
    empty.from = empty.to = QStringLiteral("2026-12-15");
    EXPECT_TRUE(spxstj::SalesLines().fetch(empty).rows.isEmpty());
    EXPECT_TRUE(spxstj::CustomerSales().fetch(empty).rows.isEmpty());
    // The supplier list keeps a row for every supplier even without movements. Its ratios would
    // then divide by 0 and must come out as 0.
    EXPECT_EQ(table(spxstj::SupplierSales(empty), {"ghs_sn", "jhsl", "xssl", "wcl", "mll"}),
              (Rows{{"100001", "0", "0", "0", "0"},
                    {"100002", "0", "0", "0", "0"},
                    {"100003", "0", "0", "0", "0"}}));
}

TEST_F(SalesStatsTest, AWarehouseBoundOperatorSeesHisWarehouseInEveryList) {
    // The login comes before the parameters are made, so everything below is asked for as the
    // bound operator.
    loginWarehouseBound();
    EXPECT_EQ(SourceWarehouses(true).texts(), QStringList{QStringLiteral("配件仓库")});
    const SourceParams p = december();
    // Three of the month's seven lines lie in his warehouse, 7 of the 21 pieces. The grouped lists
    // below must add up to the same 7.
    EXPECT_EQ(table(spxstj::SalesLines().fetch(p), {"gl_djh", "gl_sl"}),
              (Rows{{"XS2612070001", "1"}, {"XS2612050001", "5"}, {"XS2612050001", "1"}}));
    EXPECT_EQ(table(spxstj::SalesGoods().fetch(p), {"g_sn", "xssl"}),
              (Rows{{"02000001", "6"}, {"02000002", "1"}}));
    EXPECT_EQ(table(spxstj::SalesClasses().fetch(p), {"gc_name", "xssl"}),
              (Rows{{QStringLiteral("配件"), "7"}}));
    EXPECT_EQ(table(spxstj::CustomerSales().fetch(p), {"kh_sn", "xssl"}),
              (Rows{{"100001", "1"}, {"100003", "6"}}));
    // Suppliers without movements in his warehouse stay listed with zeros, so the restriction cuts
    // the figures and not the rows. The 150 is 100 for 耳机 and 50 for 旧充电器.
    EXPECT_EQ(table(spxstj::SupplierSales(p), {"ghs_sn", "jhsl", "jhje", "xssl", "xsje"}),
              (Rows{{"100001", "45", "450", "7", "150"},
                    {"100002", "0", "0", "0", "0"},
                    {"100003", "0", "0", "0", "0"}}));
    // The month has movements of this supplier's goods, but none of them in his warehouse.
    EXPECT_TRUE(spxstj::SupplierLines("100002").fetch(p).rows.isEmpty());
    // The 02000002 that SalesGoods listed above is missing from this ranking, while the ranking by
    // customer below has it.
    EXPECT_EQ(table(spxsph::Rank(spxsph::RankGoods(), p), {"g_sn", "xssl"}), (Rows{{"02000001", "6"}}));
    EXPECT_EQ(
        table(spxsph::Rank(spxsph::RankGoodsCustomers(), p), {"g_sn", "ghs_name", "xssl"}),
        (Rows{{"02000001", QStringLiteral("李四"), "6"}, {"02000002", QStringLiteral("普通客户"), "1"}}));
    EXPECT_EQ(table(spxsph::Rank(spxsph::RankBuyers(spxsph::Buyers::ByCustomer, QStringLiteral("耳机")), p),
                    {"grp", "xssl"}),
              (Rows{{QStringLiteral("李四"), "6"}}));
    // The turnover is the quantity sold over purchases plus stock: 6 / (45 + 40) = 7.06 percent.
    EXPECT_EQ(table(spxsph::SlowMovers(p), {"g_sn", "cgsl", "xssl", "zzbl"}),
              (Rows{{"02000001", "45", "6", "7.06"}}));
    // A warehouse he may not see, asked for by its code, shows nothing.
    SourceParams other = p;
    // Asking for a warehouse narrows what the operator may see and does not replace it, so a code
    // outside his own leaves nothing.
    other.warehouseSn = "100001";
    EXPECT_TRUE(spxstj::SalesLines().fetch(other).rows.isEmpty());
    EXPECT_TRUE(spxsph::Rank(spxsph::RankGoods(), other).rows.isEmpty());
    // Without a code of his own he sees nothing at all.
    session().CurOperSn.clear();
    // The parameters are built anew after the code was cleared. An empty operator code must not be
    // taken as having no restriction.
    EXPECT_TRUE(spxstj::CustomerSales().fetch(SourceParams::ofSession()).rows.isEmpty());
}

TEST_F(SalesStatsTest, RankingsByQuantityWithTiesInCodeOrder) {
    const SourceParams p = december();
    // The disabled goods is never ranked; 手机B and 手机A sold two each.
    EXPECT_EQ(table(spxsph::Rank(spxsph::RankGoods(), p), {"g_sn", "g_kc", "xssl", "je", "zje", "lr", "mll"}),
              (Rows{{"02000001", "40", "16", "300", "300", "140", "46.67"},
                    {"01000002", "3", "2", "1800", "1800", "200", "11.11"},
                    {"01010001", "6", "2", "3000", "3300", "1000", "33.33"}}));
    // Class 01 brings in its sub-class, so goods of both 手机 and 智能机 appear. Both sold 2, and the
    // lower code comes first.
    SourceParams phones = p;
    phones.classSn = "01";
    EXPECT_EQ(table(spxsph::Rank(spxsph::RankClassGoods(), phones), {"g_sn", "gc_name", "xssl"}),
              (Rows{{"01000002", QStringLiteral("手机"), "2"}, {"01010001", QStringLiteral("智能机"), "2"}}));
    SourceParams keyed = p;
    keyed.key = "ej";
    EXPECT_EQ(table(spxsph::Rank(spxsph::RankGoods(), keyed), {"g_sn"}), (Rows{{"02000001"}}));
    // One row for each pair of goods and customer, ordered by the quantity of the pair: the 16
    // pieces of 02000001 split into 10 and 6.
    EXPECT_EQ(table(spxsph::Rank(spxsph::RankGoodsCustomers(), p), {"g_sn", "ghs_name", "xssl", "lr"}),
              (Rows{{"02000001", QStringLiteral("张三商行"), "10", "100"},
                    {"02000001", QStringLiteral("李四"), "6", "40"},
                    {"01000002", QStringLiteral("张三商行"), "2", "200"},
                    {"01010001", QStringLiteral("张三商行"), "2", "1000"},
                    {"02000002", QStringLiteral("普通客户"), "1", "20"}}));
}

TEST_F(SalesStatsTest, BuyersOfOneGoodsByTypeRegionAndCustomer) {
    const SourceParams p = december();
    struct Case {
        spxsph::Buyers by;
        QString text;
        Rows expected;
    };
    // The same 16 pieces are split by three properties of the buyer. 手机 is only a part of the
    // names 手机A and 手机B and finds nothing, so a piece of the name is not enough, and an empty text
    // finds nothing instead of everything.
    const Case cases[] = {
        {spxsph::Buyers::ByCustomerType,
         QStringLiteral("耳机"),
         {{QStringLiteral("一级"), "10"}, {QStringLiteral("零售客户"), "6"}}},
        {spxsph::Buyers::ByRegion,
         QStringLiteral("耳机"),
         {{QStringLiteral("省会地区"), "10"}, {QStringLiteral("地市区域"), "6"}}},
        {spxsph::Buyers::ByCustomer,
         QStringLiteral("耳机"),
         {{QStringLiteral("张三商行"), "10"}, {QStringLiteral("李四"), "6"}}},
        // A part of the size and model, the code, an empty text.
        {spxsph::Buyers::ByCustomer,
         QStringLiteral("_pro"),
         {{QStringLiteral("张三商行"), "10"}, {QStringLiteral("李四"), "6"}}},
        {spxsph::Buyers::ByCustomer, QStringLiteral("01010001"), {{QStringLiteral("张三商行"), "2"}}},
        {spxsph::Buyers::ByCustomer, QStringLiteral("手机"), {}},
        {spxsph::Buyers::ByCustomer, QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table(spxsph::Rank(spxsph::RankBuyers(c.by, c.text), p), {"grp", "xssl"}), c.expected)
            << c.text.toStdString() << int(c.by);
    // The buyer of 10 comes first with 100 / 200 = 50. The other bought 6 including the gift,
    // whose cost lowers his margin to 40 / 100 = 40.
    EXPECT_EQ(table(spxsph::Rank(spxsph::RankBuyers(spxsph::Buyers::ByCustomer, QStringLiteral("耳机")), p),
                    {"zje", "lr", "mll"}),
              (Rows{{"200", "100", "50"}, {"100", "40", "40"}}));
}

TEST_F(SalesStatsTest, SlowMoversByTurnoverSlowestFirst) {
    const SourceParams p = december();
    // The turnover zzbl is sold / (purchased + stock) in percent: 2 / (10 + 6) = 12.5, 16 / (45 +
    // 40) = 18.82 and 2 / (5 + 3) = 25. The smallest comes first.
    EXPECT_EQ(table(spxsph::SlowMovers(p), {"g_sn", "cgsl", "xssl", "g_kc", "zzbl"}),
              (Rows{{"01010001", "10", "2", "6", "12.5"},
                    {"02000001", "45", "16", "40", "18.82"},
                    {"01000002", "5", "2", "3", "25"}}));
    // Bought and returned to nothing with no stock: a turnover of 0, the slowest of all; bought but not
    // sold: not listed.
    RunSql("insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, ghs_sn, g_kc, g_jy) values "
           "('02000003', 'X', 'X', '02', '100001', 0, 0), ('02000004', 'Y', 'Y', '02', '100001', 4, 0)");
    // The purchase of 2 and its return of -2 cancel out and the stock is 0, so the divisor for
    // 02000003 is 0. The one piece sold is what brings it into the list.
    post("cj", "CJ2612100001", "2026-12-10 10:00:00", "02000003", "100001", "100001", {}, 2, 10, 10);
    post("ct", "CT2612100001", "2026-12-10 11:00:00", "02000003", "100001", "100001", {}, -2, 10, 10);
    post("xs", "XS2612100001", "2026-12-10 12:00:00", "02000003", "100001", "100002", {}, 1, 20, 10);
    // Bought but never sold in the month, so 02000004 must be absent from the result below.
    post("cj", "CJ2612100002", "2026-12-10 10:00:00", "02000004", "100001", "100001", {}, 4, 10, 10);
    EXPECT_EQ(table(spxsph::SlowMovers(p), {"g_sn", "zzbl"}),
              (Rows{{"02000003", "0"}, {"01010001", "12.5"}, {"02000001", "18.82"}, {"01000002", "25"}}));
}

TEST_F(SalesStatsTest, OnlySalesAndReturnsHaveADocumentView) {
    // The lower-case number shows that case does not matter, and the empty number must give false.
    const struct {
        const char* no;
        bool viewable;
    } cases[] = {{"XS2612020001", true},
                 {"xt2612080001", true},
                 {"CJ2612010001", false},
                 {"WX2612010001", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(spxstj::DocumentViewable(c.no), c.viewable) << c.no;
}
