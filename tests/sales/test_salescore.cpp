/*
 * Checks the sales rules without any window, calling the core functions directly and then reading
 * the tables with SQL. A typical run scans goods into a draft number, saves a header under it as a
 * pending sale, and then approves, edits or deletes that sale. The document number ties lines to
 * their header, while the database id singles out one header. Answers to confirmation questions
 * are queued before the save that asks them.
 */
#include "core/spxs.h"
#include "core/spxs_add.h"
#include "core/spxs_sele.h"
#include "dataaccess.h"
#include "docentry.h"
#include "salesfixture.h"
#include "session.h"

using namespace sales;

namespace {
// Scans with a fixed warehouse, customer and date. Callers check the result too: lineId is 0 when
// nothing was added, and docNo can differ from the number passed in.
ScanResult scanInto(const QString& docNo, const QString& text) {
    ScanRequest r;
    r.text = text;
    r.warehouseSn = "100001";
    r.customerSn = "100001";
    r.docNo = docNo;
    r.date = "2026-12-16";
    return ScanBarcode(r);
}
// Settle 0 is settlement by the amount paid, where received may not exceed the receivable; tests
// that need a saved sale pass 1.
SaleHeader header(const QString& no, Decimal received, int settle) {
    SaleHeader h;
    h.docNo = no;
    h.customerSn = "100001";
    h.customerText = "x";
    h.warehouseSn = "100001";
    h.userSn = "100001";
    h.date = "2026-12-16";
    h.received = received;
    h.settle = settle;
    return h;
}
} // namespace

class SalesCore : public SalesTest {};

// A type outside the map, even an empty one or one holding SQL text, falls back to g_sj; the text
// itself does not become the column name.
TEST_F(SalesCore, LevelPriceColumnsAreAFixedMap) {
    for (const auto& [type, col] : QList<QPair<QString, QString>>{{"1000", "g_sj"},
                                                                  {"1003", "g_sj3"},
                                                                  {"1005", "g_sj5"},
                                                                  {"1009", "g_sj"},
                                                                  {"x'; drop", "g_sj"},
                                                                  {"", "g_sj"}})
        EXPECT_EQ(LevelPriceColumn(type), col) << type.toStdString();
    // Type 1003 prices this customer from g_sj3, which gives 1300 for these goods.
    RunSql("update jxc_khxx set kt_sn='1003' where kh_sn='100001'");
    EXPECT_EQ(LevelPrice("100001", "10010001"), Decimal(1300));
}

TEST_F(SalesCore, EmptyScanAddsNothingAndRedrawnNumbersTakeTheLines) {
    EXPECT_EQ(scanInto("XS26121610001", "   ").lineId, 0);
    EXPECT_EQ(value("select count(*) from jxc_lsxssp"), "0");

    // This operator's line, then another operator's line under the same number: the next scan
    // draws a fresh number and the line moves along with it.
    ASSERT_GT(scanInto("XS26121610001", "6900002").lineId, 0);
    RunSql("update jxc_lsxssp set gl_djh='XS26121610009'");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, a_name) values ('XS26121610001', "
           "'10010002', 1, 20, "
           "'other')");
    // The number ending in 0009 now has this operator's line and a row in jxc_posxssp, while the
    // one ending in 0001 holds another operator's line.
    RunSql("insert into jxc_posxssp (gl_djh, g_sn) values ('XS26121610009', '10010002')");
    const ScanResult r = scanInto("XS26121610009", "6900002");
    EXPECT_NE(r.docNo, "XS26121610009");
    // Two lines: the one moved from the old number and the one just scanned. The operator filter
    // keeps the other operator's row out of the count.
    EXPECT_EQ(value("select count(*) from jxc_lsxssp where gl_djh=? and a_name='admin'", {r.docNo}), "2");
}

// One line of 20 against 25 received: the save is refused and no header row is left behind.
TEST_F(SalesCore, OverpaymentUnderSettlementByPaidIsRefused) {
    scanInto("XS26121610001", "6900002");
    const SaveResult r = SaveSale(header("XS26121610001", Decimal(25), 0));
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.outcome.text, QStringLiteral("按实付款结算时，实收金额不能大于应收金额！"));
    EXPECT_EQ(value("select count(*) from jxc_lsxsd"), "0");
}

// Spreading: the header's receivable and received are both what was paid, no discount.
TEST_F(SalesCore, SpreadBalancingAtApproval) {
    params("cs_xsjgts=0");
    scanInto("XS26121610001", "6900002");
    scanInto("XS26121610001", "6900002");
    messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
    ASSERT_TRUE(SaveSale(header("XS26121610001", Decimal(40), 1)).saved);
    const qint64 id = value("select id from jxc_lsxsd").toLongLong();
    // Two lines of 20 make 40, and 36 is received under settlement 0. The missing 4 is taken from
    // the line amounts, so they sum to 36 and the header shows no discount.
    CheckInput in{id, Decimal(36), 0, QStringLiteral("现金"), "ok"};
    ASSERT_TRUE(ApproveWithSettlement(in).ok);
    EXPECT_EQ(value("select ls_yfje || ':' || ls_sfje || ':' || ls_yhje from jxc_lsxsd"), "36:36:0");
    EXPECT_EQ(value("select sum(ls_zje) from jxc_lsxssp"), "36");
}

// One IMEI is one item: two pending sales holding it cannot both be approved, and a line editor
// refuses a serial another line of the document already holds.
TEST_F(SalesCore, SerialsAreSoldOnce) {
    scanInto("XS26121610001", "IMEI0001");
    messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
    ASSERT_TRUE(SaveSale(header("XS26121610001", Decimal(1500), 1)).saved);
    scanInto("XS26121610002", "IMEI0001");
    messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
    ASSERT_TRUE(SaveSale(header("XS26121610002", Decimal(1500), 1)).saved);
    // Saving does not reserve the serial, so both sales become pending; the first approval takes
    // it and the second is refused with the serial named.
    EXPECT_TRUE(CheckDj("XS26121610001").ok);
    const ApprovalOutcome second = CheckDj("XS26121610002");
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.text.contains("IMEI0001")) << second.text.toStdString();

    const qint64 a = scanInto("XS26121610003", "IMEI0002").lineId;
    const qint64 b = scanInto("XS26121610003", "6900001").lineId;
    ASSERT_GT(b, a);
    // The target is the second line, added by barcode, while the serial sits on the first, so the
    // clash is with another line and not with the one being edited.
    LineTarget t{LineMode::Entry, "10010001", "100001", "100001", b};
    LineValues v = OpenLine(t);
    v.serials = "IMEI0002";
    const Outcome o = WriteLine(t, v);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.text.contains(QStringLiteral("已在本单其他商品中"))) << o.text.toStdString();
}

// Deleting a pending copy takes only its own lines, never those of an approved sale of that number.
TEST_F(SalesCore, DeletingAPendingCopyKeepsTheApprovedSale) {
    scanInto("XS26121610001", "6900002");
    messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
    ASSERT_TRUE(SaveSale(header("XS26121610001", Decimal(20), 1)).saved);
    ASSERT_TRUE(CheckDj("XS26121610001").ok);
    // From here the session acts as the other operator, who owns the pending copy inserted next;
    // the approved sale stays with admin.
    session().CurOperName = "other";
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_status, a_name, ls_xsrq) values "
           "('XS26121610001', "
           "'100001', '100001', '100001', 0, 'other', '2026-12-16')");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, a_name) values ('XS26121610001', "
           "'10010002', 3, 60, "
           "'other')");
    // Both headers share one number, so the status is what finds the id of the copy.
    const qint64 copy = value("select id from jxc_lsxsd where ls_status=0").toLongLong();
    EXPECT_TRUE(DeletePendingSale(copy).ok);
    EXPECT_EQ(rows("select a_name, ls_sl from jxc_lsxssp"), (QList<QStringList>{{"admin", "1"}}));
    EXPECT_EQ(value("select count(*) from jxc_lsxsd"), "1");
}

// The picker's paged list is ordered by the database and counted by it.
TEST_F(SalesCore, GoodsListPagesAndSortsInTheDatabase) {
    // Zero padding makes text order match numeric order: the codes run from 20000000 to 20000119,
    // so a descending sort starts with the last one added.
    for (int i = 0; i < 120; ++i)
        RunSql("insert into jxc_goods (g_sn, g_name, g_jy, g_cgpl) values (?, ?, 0, 0)",
               {QString("2%1").arg(i, 7, 10, QChar('0')), QString("g%1").arg(i)});
    GoodsListFilter f{"100001", "100001", false, {}, {}};
    EXPECT_EQ(GoodsListCount(f), 122);
    QSqlQuery q = GoodsListPage(f, 0, 100, "g_sn", true);
    int n = 0;
    QString first;
    while (q.next()) {
        if (n == 0) first = q.value(0).toString();
        ++n;
    }
    EXPECT_EQ(n, 100);
    EXPECT_EQ(first, "20000119");
    params("cs_kc=0"); // only goods with stock
    // The same filter now counts 2, because the 120 goods added above were given no stock.
    EXPECT_EQ(GoodsListCount(f), 2);
}

// cs_shdj on: the save approves at once; with shortages refused, eleven of ten in stock save nothing.
TEST_F(SalesCore, ApproveOnSave) {
    params("cs_shdj=1, cs_kc=0");
    scanInto("XS26121610001", "6900002");
    messages.expectAsk(QStringLiteral("单据保存后将直接审核"), true, true);
    const SaveResult ok = SaveSale(header("XS26121610001", Decimal(20), 1));
    EXPECT_TRUE(ok.saved && ok.approved);
    EXPECT_EQ(value("select ls_status from jxc_lsxsd where gl_djh='XS26121610001'"), "1");

    // The first sale took one of the ten in stock, so nine are left for these ten lines of one
    // each.
    for (int i = 0; i < 10; ++i)
        scanInto("XS26121610002", "6900002");
    const SaveResult refused = SaveSale(header("XS26121610002", Decimal(0), 1));
    EXPECT_FALSE(refused.saved);
    EXPECT_FALSE(refused.outcome.text.isEmpty());
    EXPECT_EQ(value("select count(*) from jxc_lsxsd where gl_djh='XS26121610002'"), "0");
}

// The header editor refuses a warehouse that never stocked a goods item, and renumbers for a new
// date with every line moving along.
TEST_F(SalesCore, HeaderEditChecksTheWarehouseAndRenumbers) {
    scanInto("XS26121610001", "6900002");
    messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
    ASSERT_TRUE(SaveSale(header("XS26121610001", Decimal(20), 1)).saved);
    const qint64 id = value("select id from jxc_lsxsd").toLongLong();
    // Number and date are unchanged here, so the refusal comes from the move to warehouse 100002.
    HeaderEdit e{id, "XS26121610001", "2026-12-16", "100001", "100002", "100001", "", {}, {}, {}, false};
    EXPECT_EQ(SaveHeaderEdit(e).text, QStringLiteral("当前仓库中不存在商品：“10010002”，不能更换仓库！"));
    // The number follows the new date: 2026-12-20 puts 261220 after XS, and the count starts again
    // at 1. The edit below then carries the new number and date together.
    const QString next = HeaderEditNumber("2026-12-20");
    EXPECT_EQ(next, "XS26122010001");
    HeaderEdit moved{id, next, "2026-12-20", "100001", "100001", "100001", "FP9", Decimal(20), {}, {}, false};
    ASSERT_TRUE(SaveHeaderEdit(moved).ok);
    EXPECT_EQ(value("select gl_djh || ':' || ls_xsrq || ':' || ls_fpno from jxc_lsxsd"),
              "XS26122010001:2026-12-20:FP9");
    EXPECT_EQ(value("select count(*) from jxc_lsxssp where gl_djh='XS26122010001'"), "1");
}
