// The lists of the purchase, salesman and in/out statistics over one shop of approved and pending
// documents: what they count, how they sum back to the ledger, the commission, and what an operator
// bound to one warehouse sees.
#include "core/rkrbyb.h"
#include "core/spcgtj.h"
#include "core/ywycgtj.h"
#include "core/ywyxstj.h"
#include "dataaccess.h"
#include "session.h"
#include "settingscache.h"
#include "statshop.h"

namespace {
using Rows = QList<QStringList>;

// Adds nothing to the shop; it gives these tests a name of their own.
class StatLists : public StatShop {};

TEST_F(StatLists, PurchasesPerLineGoodsAndClassAreNetOfReturns) {
    // The same parameters build a source and run it: texts() takes them a second time to fetch the
    // rows and returns the named fields as text.
    const SourceParams p = december();
    // A return counts negative, so the two pieces of G1 sent back stand as -2.00 and -200.00. The
    // purchase of November lies outside the range and does not offset them.
    EXPECT_EQ(texts(spcgtj::Lines(p), p, {"gl_djh", "g_sn", "gl_sl", "gl_zje", "ghs_name"}),
              Rows({{"CT2612060001", "G1", "-2.00", "-200.00", QStringLiteral("普通供货商")},
                    {"CJ2612050001", "G3", "20.00", "100.00", QStringLiteral("乙供货商")}}));
    EXPECT_EQ(texts(spcgtj::Goods(p), p, {"g_sn", "sl", "zje"}),
              Rows({{"G1", "-2.00", "-200.00"}, {"G3", "20.00", "100.00"}}));
    // Each class holds one goods moved in December, so the figures equal those per goods.
    EXPECT_EQ(
        texts(spcgtj::Classes(p), p, {"gc_name", "sl", "zje"}),
        Rows({{QStringLiteral("国产"), "-2.00", "-200.00"}, {QStringLiteral("配件"), "20.00", "100.00"}}));

    // The advanced find: returns only; a supplier typed but not picked; a purchaser; the class
    // takes in its sub-classes; the goods key with a LIKE wildcard is plain text.
    struct Case {
        const char* what;
        // The five values of a find are given by position: supplier code, supplier text,
        // purchaser, kind, warehouse code. A picked code wins over the text: with 100001 and 乙
        // together, the return of 普通供货商 is found and not the receipt of 乙供货商.
        spcgtj::Find find;
        // Class and goods key belong to the parameters, not to the find, so they are listed apart.
        QString classSn, key;
        // The document numbers expected, in list order. An empty list means that nothing may be
        // found; unescaped, the keys _ and % would match every goods.
        QStringList docs;
    } cases[] = {
        {"returns", {{}, {}, {}, QStringLiteral("退货单"), {}}, {}, {}, {"CT2612060001"}},
        {"receipts", {{}, {}, {}, QStringLiteral("进货单"), {}}, {}, {}, {"CJ2612050001"}},
        {"typed supplier", {{}, QStringLiteral("乙"), {}, {}, {}}, {}, {}, {"CJ2612050001"}},
        {"picked supplier",
         {QStringLiteral("100001"), QStringLiteral("乙"), {}, {}, {}},
         {},
         {},
         {"CT2612060001"}},
        {"purchaser", {{}, {}, QStringLiteral("李四"), {}, {}}, {}, {}, {"CJ2612050001"}},
        {"warehouse", {{}, {}, {}, {}, QStringLiteral("100001")}, {}, {}, {"CT2612060001"}},
        {"class", {}, QStringLiteral("01"), {}, {"CT2612060001"}},
        {"key", {}, {}, QStringLiteral("贴"), {"CJ2612050001"}},
        {"wildcard key", {}, {}, QStringLiteral("_"), {}},
        {"percent key", {}, {}, QStringLiteral("%"), {}},
        {"pasted quote", {{}, QStringLiteral("乙' or '1'='1"), {}, {}, {}}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the class or key of one case cannot narrow the
        // next.
        SourceParams q = p;
        q.classSn = c.classSn;
        q.key = c.key;
        QStringList docs;
        for (const QStringList& r : texts(spcgtj::Lines(q, c.find), q, {"gl_djh"}))
            docs << r[0];
        EXPECT_EQ(docs, c.docs) << c.what;
    }
}

TEST_F(StatLists, SalesmanPurchasesListApprovedDocumentsTheirLinesAndMoves) {
    // The start of the range is left as the session gives it and only the end is set. It reaches
    // back far enough to take in the purchase of 2 November.
    SourceParams all = SourceParams::ofSession();
    all.to = QStringLiteral("2026-12-16");
    EXPECT_EQ(texts(ywycgtj::Docs(all, {}), all, {"djh", "kdrq", "u_name", "ywlx", "yfje", "ghs_name"}),
              Rows({{"CT2612060001", "2026-12-06", QStringLiteral("张三"), QStringLiteral("采购退货"),
                     "-200.00", QStringLiteral("普通供货商")},
                    {"CJ2612050001", "2026-12-05", QStringLiteral("李四"), QStringLiteral("采购进货"),
                     "100.00", QStringLiteral("乙供货商")},
                    {"CJ2611020001", "2026-11-02", QStringLiteral("张三"), QStringLiteral("采购进货"),
                     "1250.00", QStringLiteral("普通供货商")}}));
    struct Case {
        const char* what;
        // By position: salesman, salesman of the find dialog, supplier code, kind, warehouse code.
        ywycgtj::Filter f;
        // The two lists run in opposite directions: documents newest first, moves oldest first.
        // Moves have one row for each line, so CJ2611020001 with its two goods appears twice
        // there.
        QStringList docs, moves;
    } cases[] = {
        {"salesman",
         {QStringLiteral("张三"), {}, {}, {}, {}},
         {"CT2612060001", "CJ2611020001"},
         {"CJ2611020001", "CJ2611020001", "CT2612060001"}},
        {"returns", {{}, {}, {}, QStringLiteral("退货单"), {}}, {"CT2612060001"}, {"CT2612060001"}},
        // A payment kind is no restriction.
        {"payments",
         {{}, {}, {}, QStringLiteral("付款单"), {}},
         {"CT2612060001", "CJ2612050001", "CJ2611020001"},
         {"CJ2611020001", "CJ2611020001", "CJ2612050001", "CT2612060001"}},
        {"supplier", {{}, {}, QStringLiteral("100002"), {}, {}}, {"CJ2612050001"}, {"CJ2612050001"}},
        {"warehouse", {{}, {}, {}, {}, QStringLiteral("100002")}, {"CJ2612050001"}, {"CJ2612050001"}},
        {"find salesman", {{}, QStringLiteral("李四"), {}, {}, {}}, {"CJ2612050001"}, {"CJ2612050001"}},
    };
    for (const Case& c : cases) {
        QStringList docs, moves;
        for (const QStringList& r : texts(ywycgtj::Docs(all, c.f), all, {"djh"}))
            docs << r[0];
        for (const QStringList& r : texts(ywycgtj::Moves(all, c.f), all, {"gl_djh"}))
            moves << r[0];
        EXPECT_EQ(docs, c.docs) << c.what;
        EXPECT_EQ(moves, c.moves) << c.what;
    }
    // G1 is 10 bought less 2 returned, 8.00 pieces, and 1000 less 200, 800.00. G2 was never
    // returned and keeps its 5.00 and 250.00.
    EXPECT_EQ(
        texts(ywycgtj::Goods(all, {QStringLiteral("张三"), {}, {}, {}, {}}), all, {"g_sn", "sl", "zje"}),
        Rows({{"G1", "8.00", "800.00"}, {"G2", "5.00", "250.00"}}));
    // The lines add up to the document's amount in the list above: 1000.00 + 250.00 = 1250.00.
    EXPECT_EQ(texts(ywycgtj::DocLines("CJ2611020001"), all, {"g_sn", "sl", "zje"}),
              Rows({{"G1", "10.00", "1000.00"}, {"G2", "5.00", "250.00"}}));
    // Within its own document a return shows the plain quantity 2.00; the minus sign appears in
    // the lists that net purchases against returns.
    EXPECT_EQ(texts(ywycgtj::DocLines("CT2612060001"), all, {"g_sn", "sl"}), Rows({{"G1", "2.00"}}));
    // The number of a sale finds no lines here, since these lists read purchase documents only.
    EXPECT_TRUE(ywycgtj::DocLines("XS2612100001").fetch(all).rows.isEmpty());
    // The last day of the range counts.
    SourceParams day = all;
    // With both ends on the same day, the return of that day must still be found, so the start
    // counts too.
    day.from = day.to = QStringLiteral("2026-12-06");
    EXPECT_EQ(texts(ywycgtj::Docs(day, {}), day, {"djh"}), Rows({{"CT2612060001"}}));
}

TEST_F(StatLists, SalesmanSalesDocumentsGoodsAndLinesCountApprovedDocumentsOnly) {
    const SourceParams p = december();
    ywyxstj::Filter f;
    // The margin is profit over amount: 650 / 900 gives 72.22 for the sale. For the return both
    // are negative, so -200 / -300 gives a positive 66.67.
    f.salesman = QStringLiteral("张三");
    // The pending sale of the 12th is not listed.
    EXPECT_EQ(texts(ywyxstj::Docs(p, f), p, {"djh", "kh_name", "yfje", "sfje", "lr", "mll", "djsm"}),
              Rows({{"XT2612130001", QStringLiteral("乙客户"), "-300.00", "-300.00", "-200.00", "66.67",
                     QStringLiteral("退货支出")},
                    {"XS2612100001", QStringLiteral("乙客户"), "900.00", "900.00", "650.00", "72.22",
                     QStringLiteral("销售付款")}}));
    struct Case {
        const char* what;
        // Empty values leave a restriction out. Unlike in the purchase lists, a payment kind does
        // restrict here and leaves no document.
        QString customer, warehouse, kind;
        QStringList docs;
    } cases[] = {
        {"sales", {}, {}, QStringLiteral("销售单"), {"XS2612110001", "XS2612100001"}},
        {"returns", {}, {}, QStringLiteral("退货单"), {"XT2612130001"}},
        {"payments", {}, {}, QStringLiteral("付款单"), {}},
        {"customer", QStringLiteral("100001"), {}, {}, {"XS2612110001"}},
        {"warehouse", {}, QStringLiteral("100001"), {}, {"XT2612130001", "XS2612100001"}},
    };
    for (const Case& c : cases) {
        // The salesman stays empty, so the documents of both salesmen are candidates in every
        // case.
        ywyxstj::Filter g;
        g.customerSn = c.customer;
        g.warehouseSn = c.warehouse;
        g.kind = c.kind;
        QStringList docs;
        for (const QStringList& r : texts(ywyxstj::Docs(p, g), p, {"djh"}))
            docs << r[0];
        EXPECT_EQ(docs, c.docs) << c.what;
    }
    // The lines add up to the 900.00 of the document.
    EXPECT_EQ(texts(ywyxstj::DocLines(p, "XS2612100001"), p, {"g_sn", "gl_sl", "gl_zje"}),
              Rows({{"G1", "2.00", "600.00"}, {"G2", "1.00", "300.00"}}));
    // G1 sold for 600 and came back for 300, which leaves one piece, 300.00 and a profit of 400 -
    // 200 = 200.00. G2 has no return.
    EXPECT_EQ(texts(ywyxstj::Goods(p, QStringLiteral("张三")), p, {"g_sn", "sl", "zje", "lr"}),
              Rows({{"G1", "1.00", "300.00", "200.00"}, {"G2", "1.00", "300.00", "250.00"}}));
    // The rows behind that summary: 2.00 sold and -1.00 returned make the 1.00 shown for G1.
    EXPECT_EQ(texts(ywyxstj::GoodsLines(p, QStringLiteral("张三"), "G1"), p, {"gl_djh", "gl_sl"}),
              Rows({{"XS2612100001", "2.00"}, {"XT2612130001", "-1.00"}}));
    // Added to the filter that still names 张三, so both conditions hold together. Only the line of
    // G2 remains, with a margin of 250 / 300, or 83.33.
    f.goodsText = QStringLiteral("进口");
    EXPECT_EQ(texts(ywyxstj::Lines(p, f), p, {"gl_djh", "g_sn", "mll"}),
              Rows({{"XS2612100001", "G2", "83.33"}}));
}

// The performance: sales, returns, collections and commission per salesman, where a gift line lowers
// the commission only when its sale is approved (a pending sale counts nowhere else either).
TEST_F(StatLists, PerformanceAndCommissionCountApprovedDocumentsOnly) {
    const SourceParams p = december();
    // A salesman without sales is still listed, with zeros. For 张三, 900 - 300 + 100 - 50 is the
    // 650.00 collected, and 600 - 650 leaves -50.00 open. His commission is (650 - 300) x 5 % =
    // 17.50 plus 30.00 on G2, together 47.50.
    EXPECT_EQ(
        texts(ywyxstj::Performance(p, {}), p,
              {"u_name", "xsje", "thje", "hjje", "yhsje", "whsje", "tcbl", "tcje"}),
        Rows({{QStringLiteral("默认员工"), "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
              // (900 - 300 + 100 - 50 - 300 of G2) x 5 % + 300 x 10 %
              {QStringLiteral("张三"), "900.00", "300.00", "600.00", "650.00", "-50.00", "5.00", "47.50"},
              // (80 - 80 of G3) x 10 % + 5 x 2 - the approved gift's 1 x 2
              {QStringLiteral("李四"), "80.00", "0.00", "80.00", "80.00", "0.00", "10.00", "8.00"}}));
    // An employee's name narrows the list to that one row; the empty name above lists everybody.
    EXPECT_EQ(texts(ywyxstj::Performance(p, QStringLiteral("李四")), p, {"u_name"}),
              Rows({{QStringLiteral("李四")}}));
    // Takes the salesman's code where Performance takes the name. The row of 乙客户 carries the same
    // 600, 650 and -50 as 张三's performance, and a customer without movement is kept with zeros.
    EXPECT_EQ(texts(ywyxstj::Customers(p, "100002"), p, {"kh_name", "hjje", "yhsje", "whsje"}),
              Rows({{QStringLiteral("普通客户"), "0.00", "0.00", "0.00"},
                    {QStringLiteral("乙客户"), "600.00", "650.00", "-50.00"}}));
    // Once approved, the pending gift lowers 张三's commission by 2 x 2.
    RunSql("update jxc_lsxsd set ls_status = 1 where gl_djh = 'XS2612120001'");
    // The source is built and fetched anew after the update: 47.50 - 4.00 = 43.50. A missing row
    // would give an empty text and fail the comparison.
    EXPECT_EQ(texts(ywyxstj::Performance(p, QStringLiteral("张三")), p, {"tcje"}).value(0).value(0), "43.50");
}

TEST_F(StatLists, DailyAndMonthlyInAndOutSumBackToTheLedger) {
    const SourceParams p = december();
    // Both sides go through the same checks; only the ledger flags differ, each time a document
    // kind together with its return.
    for (const rkrbyb::Side side : {rkrbyb::Side::In, rkrbyb::Side::Out}) {
        const bool out = side == rkrbyb::Side::Out;
        SCOPED_TRACE(out ? "out" : "in");
        const QString flags = out ? "('xs','xt')" : "('cj','ct')";
        const SourceRows daily = rkrbyb::Daily(side, p, {}).fetch(p);
        // The monthly list takes its own first and last month besides the parameters.
        const SourceRows monthly = rkrbyb::Monthly(side, p, {}, "2026-12", "2026-12").fetch(p);
        // Without rows the loop below would compare nothing line by line, so an empty summary ends
        // the test at once.
        ASSERT_FALSE(daily.rows.isEmpty());
        ASSERT_FALSE(monthly.rows.isEmpty());
        // The two summaries name their date column differently, rq for the day and tjrq for the
        // month. The last argument of Moves has to match, as it says which of the two the date
        // text is.
        for (const bool isDaily : {true, false}) {
            const SourceRows& summary = isDaily ? daily : monthly;
            double sl = 0, zje = 0;
            for (int i = 0; i < summary.rows.size(); ++i) {
                // Every summary row is the sum of the ledger rows listed behind it.
                const SourceRows moves =
                    rkrbyb::Moves(side, p, summary.value(i, isDaily ? "rq" : "tjrq").toString(),
                                  summary.value(i, "ghs_sn").toString(), summary.value(i, "g_sn").toString(),
                                  isDaily)
                        .fetch(p);
                double msl = 0, mzje = 0;
                for (int m = 0; m < moves.rows.size(); ++m) {
                    msl += moves.value(m, "gl_sl").toDouble();
                    mzje += moves.value(m, "gl_zje").toDouble();
                }
                EXPECT_DOUBLE_EQ(msl, summary.value(i, "sl").toDouble());
                EXPECT_DOUBLE_EQ(mzje, summary.value(i, "zje").toDouble());
                // Summed from the rows behind, which have just been compared with the summary, so
                // the totals below hold for both.
                sl += msl;
                zje += mzje;
            }
            // The second half of the proof: the rows checked one by one could still leave some of
            // the ledger out. For the out side the total is -1 + 5 + 2 + 1 = 7 pieces and 680.00
            // in amount.
            EXPECT_DOUBLE_EQ(sl, value("select sum(gl_sl) from jxc_goodslist where gl_flag in " + flags +
                                       " and gl_kdrq like '2026-12%'")
                                     .toDouble());
            EXPECT_DOUBLE_EQ(zje, value("select sum(gl_zje) from jxc_goodslist where gl_flag in " + flags +
                                        " and gl_kdrq like '2026-12%'")
                                      .toDouble());
        }
    }
    // Newest day first, one row for each day, goods and customer. Profit is amount less cost, also
    // for a return: -300 less -100 is -200.00.
    EXPECT_EQ(texts(rkrbyb::Daily(rkrbyb::Side::Out, p, {}), p,
                    {"rq", "g_sn", "ghs_name", "sl", "zje", "zcb", "lr"}),
              Rows({{"2026-12-13", "G1", QStringLiteral("乙客户"), "-1.00", "-300.00", "-100.00", "-200.00"},
                    {"2026-12-11", "G3", QStringLiteral("普通客户"), "5.00", "80.00", "25.00", "55.00"},
                    {"2026-12-10", "G1", QStringLiteral("乙客户"), "2.00", "600.00", "200.00", "400.00"},
                    {"2026-12-10", "G2", QStringLiteral("乙客户"), "1.00", "300.00", "50.00", "250.00"}}));
    // The months given decide the range: November is listed although the parameters cover
    // December. The sale and the return of G1 in December fall into one row, 2 - 1 = 1.00.
    EXPECT_EQ(
        texts(rkrbyb::Monthly(rkrbyb::Side::Out, p, {}, "2026-11", "2026-12"), p, {"tjrq", "g_sn", "sl"}),
        Rows({{"2026-12", "G1", "1.00"},
              {"2026-12", "G2", "1.00"},
              {"2026-12", "G3", "5.00"},
              {"2026-11", "G1", "1.00"}}));
    // A party typed but not picked filters by the party code held; an empty code matches nothing.
    rkrbyb::Filter f;
    f.partyText = QStringLiteral("乙");
    EXPECT_TRUE(rkrbyb::Daily(rkrbyb::Side::In, p, f).fetch(p).rows.isEmpty());
    // The text is left as it was; adding the code is what brings the row.
    f.partySn = QStringLiteral("100002");
    EXPECT_EQ(texts(rkrbyb::Daily(rkrbyb::Side::In, p, f), p, {"g_sn", "sl"}), Rows({{"G3", "20.00"}}));
}

// An operator bound to 配件仓库 sees only its rows, in the summaries and the rows behind them.
TEST_F(StatLists, AWarehouseBoundOperatorSeesOnlyHisWarehouseInEveryList) {
    // Done before the parameters and lists are made, so all of them are built for the bound
    // operator.
    bindKeeperToSecondWarehouse();
    const SourceParams p = december();
    // Returns the first field of every row and keeps repeats, so the number of rows is checked
    // too.
    const auto docs = [&](const DataSource& s, const char* field) {
        QStringList out;
        for (const QStringList& r : texts(s, p, {field}))
            out << r[0];
        return out;
    };
    // The return CT2612060001, which an unbound operator sees beside this document, belongs to the
    // other warehouse and is gone.
    EXPECT_EQ(docs(spcgtj::Lines(p), "gl_djh"), QStringList({"CJ2612050001"}));
    EXPECT_EQ(docs(spcgtj::Classes(p), "gc_name"), QStringList({QStringLiteral("配件")}));
    EXPECT_EQ(docs(ywycgtj::Docs(p, {}), "djh"), QStringList({"CJ2612050001"}));
    EXPECT_EQ(docs(ywycgtj::Moves(p, {}), "gl_djh"), QStringList({"CJ2612050001"}));
    EXPECT_EQ(docs(ywyxstj::Docs(p, {}), "djh"), QStringList({"XS2612110001"}));
    // Named twice because the sale has two lines.
    EXPECT_EQ(docs(ywyxstj::Lines(p, {}), "gl_djh"), QStringList({"XS2612110001", "XS2612110001"}));
    // Asking for a document of the other warehouse by its number gives no lines either, so knowing
    // the number does not get round the binding.
    EXPECT_TRUE(ywyxstj::DocLines(p, "XS2612100001").fetch(p).rows.isEmpty());
    // His sales lie in the other warehouse and drop to 0.00. The 100 and -50 of the commission
    // worked out earlier still count: 50 x 5 % = 2.50.
    EXPECT_EQ(texts(ywyxstj::Performance(p, QStringLiteral("张三")), p, {"xsje", "tcje"}),
              Rows({{"0.00", "2.50"}}));
    EXPECT_EQ(docs(rkrbyb::Daily(rkrbyb::Side::Out, p, {}), "g_sn"), QStringList({"G3"}));
    // The same day, customer and goods give a row of 2.00 to an unbound operator, so it is the
    // binding that leaves this empty.
    EXPECT_TRUE(
        rkrbyb::Moves(rkrbyb::Side::Out, p, "2026-12-10", "100002", "G1", true).fetch(p).rows.isEmpty());
}

} // namespace
