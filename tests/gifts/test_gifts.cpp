#include "core/spxs.h"
#include "core/spxs_add.h"
#include "core/spxs_gift.h"
#include "dataaccess.h"
#include "saleheader.h"
#include "salesfixture.h"
#include "session.h"

using namespace sales;

namespace {
const QString N = QStringLiteral("XS26121610001");
const QString W = QStringLiteral("100001");
} // namespace

class GiftLines : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // The phone case is a gift item; the phone is not.
        RunSql("update jxc_goods set g_iszp=1 where g_sn='10010002'");
        RunSql("update jxc_goods set g_iszp=0, color_name='黑色' where g_sn='10010001'");
        RunSql("update jxc_goods set color_name='红色' where g_sn='10010002'");
    }
    static QStringList listed(const GoodsListFilter& f) {
        QSqlQuery q = GiftListPage(f, 0, 100);
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(6).toString();
        return out;
    }
};

// Only gift goods with a stock row in the warehouse are listed; without negative stock only those
// in stock.
TEST_F(GiftLines, PickerListsGiftGoodsOfTheWarehouse) {
    RunSql("insert into jxc_goods (g_sn, g_name, g_jy, g_iszp, g_xspl) values ('10010003', '贴膜', 0, 1, 9)");
    RunSql("insert into jxc_goods (g_sn, g_name, g_jy, g_iszp, g_xspl) values ('10010004', '耳机', 0, 1, 8)");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) values ('10010003', ?, 0, 0, 2)", {W});
    GoodsListFilter f;
    f.warehouseSn = W;
    EXPECT_EQ(listed(f), (QStringList{"10010003:0", "10010002:10"}));
    EXPECT_EQ(GiftListCount(f), 2);
    params("cs_kc=0");
    EXPECT_EQ(listed(f), (QStringList{"10010002:10"}));
    f.warehouseSn = "100009";
    EXPECT_TRUE(listed(f).isEmpty());
}

// A gift given with a sale: staged through the gift line editor (serials set the quantity), copied
// like any picked line, approved through the sale's own posting. The gift adds nothing to what the
// customer owes and its cost becomes the ledger row's negative profit.
TEST_F(GiftLines, ApprovedGiftCarriesItsCostIntoTheLedger) {
    RunSql("update jxc_goods set g_iszp=1 where g_sn='10010001'");
    LineTarget t{LineMode::StageNew, "10010001", W, "100001", 0};
    GiftValues v = OpenGiftLine(t);
    EXPECT_EQ(v.qty, Decimal(1));
    // One item asked for, two serials given: the serials count.
    v.serials = "IMEI0001\n\nIMEI0002\n";
    ASSERT_TRUE(WriteGiftLine(t, v).ok);
    EXPECT_EQ(
        rows(
            "select t_zp, ts_dj, ts_sl, ts_zje, ts_dzl, ts_cbj, ts_zcb, color_name, g_xlh from jxc_tempspxf"),
        (QList<QStringList>{{kGiftMark, "0", "2", "0", "1", "1000", "2000", QStringLiteral("黑色"),
                             "IMEI0001\r\nIMEI0002"}}));
    ASSERT_EQ(CopyStagedLines(N), 1);
    // A sold line beside it.
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, a_name, ls_dj, ls_sl, ls_zje, ls_je, ls_dzl, ls_taxdj, "
           "ls_cksl, "
           "ls_cbj, ls_zcb, t_zp) values (?, '10010002', 'admin', 20, 1, 20, 20, 1, 20, 1, 5, 5, '')",
           {N});
    EXPECT_EQ(EntryReceivable(N), Decimal(20));
    const qint64 gift = value("select id from jxc_lsxssp where t_zp=?", {kGiftMark}).toLongLong();
    EXPECT_TRUE(IsGiftLine(gift));

    messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
    ASSERT_TRUE(SaveSale(TestSaleHeader(N, Decimal(20))).saved);
    const ApprovalOutcome a = CheckDj(N);
    ASSERT_TRUE(a.ok) << a.text.toStdString();

    EXPECT_EQ(value("select ls_yfje || ':' || ls_sfje from jxc_lsxsd"), "20:20");
    EXPECT_EQ(
        rows("select g_sn, g_name, gl_dj, gl_sl, gl_zje, gl_je, gl_cbj, gl_zcb, gl_lr from jxc_goodslist "
             "where gl_flag='xs' order by id"),
        (QList<QStringList>{
            {"10010001", QStringLiteral("手机(赠品)"), "0", "2", "0", "0", "1000", "2000", "-2000"},
            {"10010002", QStringLiteral("手机壳"), "20", "1", "20", "20", "5", "5", "15"}}));
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010001' and ck_sn=?", {W}), "0");
    EXPECT_EQ(value("select count(*) from jxc_tkc where g_sn='10010001' and t_sl>0"), "0");
}

// The editor's checks in order, each leaving the row as it was; changing a line keeps price 0 and
// discount 1 whatever the line held.
TEST_F(GiftLines, EditorChecksAndChanges) {
    LineTarget t{LineMode::StageNew, "10010002", W, "100001", 0};
    EXPECT_EQ(WriteGiftLine(t, {Decimal(0), {}}).text, QStringLiteral("数量必须大于0，重新输入！"));
    params("cs_kc=0");
    EXPECT_EQ(WriteGiftLine(t, {Decimal(11), {}}).text, QStringLiteral("库存数量小于出库数量，不能出库！"));
    params("cs_kc=1");
    messages.expectAsk(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"), false);
    EXPECT_FALSE(WriteGiftLine(t, {Decimal(11), {}}).ok);
    const Outcome missing =
        WriteGiftLine({LineMode::StageNew, "10010001", W, "100001", 0}, {Decimal(1), "NOPE"});
    EXPECT_EQ(missing.text, QStringLiteral("串号：NOPE\r\n\r\n不存在，请重新输入！"));
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");

    RunSql(
        "insert into jxc_lsxssp (gl_djh, g_sn, a_name, ls_dj, ls_sl, ls_zje, ls_zhje, ls_je, ls_dzl, t_zp) "
        "values (?, '10010002', 'admin', 7, 1, 7, 7, 7, 0.5, ?)",
        {N, kGiftMark});
    const qint64 id = value("select id from jxc_lsxssp").toLongLong();
    LineTarget line{LineMode::Entry, "10010002", W, "100001", id};
    EXPECT_EQ(OpenGiftLine(line).qty, Decimal(1));
    params("cs_spck=1");
    ASSERT_TRUE(WriteGiftLine(line, {Decimal(3), {}}).ok);
    EXPECT_EQ(
        value("select ls_dj || ':' || ls_zje || ':' || ls_zhje || ':' || ls_je || ':' || ls_dzl || ':' || "
              "ls_sl || ':' || ls_cksl || ':' || ls_cbj || ':' || ls_zcb from jxc_lsxssp"),
        "0:0:0:0:1:3:0:5:15");
}
