#include "core/cgth.h"
#include "core/cgth_add.h"
#include "core/cgth_sele.h"
#include "dataaccess.h"
#include "docentry.h"
#include "purchasefixture.h"
#include "returnfixture.h"
#include "session.h"
#include "settingscache.h"

using namespace purchasing;

namespace {
const QString kNo = QStringLiteral("CT26121610001");

class ReturnLinesCore : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        ApprovedReceiptForReturns(messages);
    }
    ReturnContext entry() {
        ReturnContext c;
        c.docNo = kNo;
        c.warehouseSn = "100001";
        c.supplierSn = "100001";
        c.date = "2026-12-16";
        return c;
    }
    ReturnLineTarget target(ReturnLineMode mode, const QString& goods, qint64 row = 0) {
        ReturnLineTarget t;
        t.mode = mode;
        t.goodsSn = goods;
        t.context = entry();
        t.rowId = row;
        return t;
    }
    static LineValues line(const QString& price, const QString& qty, const QString& serials = QString()) {
        LineValues v;
        v.price = Decimal::fromString(price);
        v.qty = Decimal::fromString(qty);
        v.serials = serials;
        ApplyTax(v);
        return v;
    }
    static QStringList goodsListed(const GoodsListFilter& f) {
        QStringList out;
        QSqlQuery q = GoodsListPage(f, 0, 100);
        while (q.next())
            out << q.value(0).toString() + "=" + Decimal::fromVariant(q.value(6)).toString();
        out.sort();
        return out;
    }
    static void addGoods(const QString& sn) {
        RunSql(
            "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_jy, g_kc, g_cgpl) values (?, ?, '', '个', "
            "0, 0, 0)",
            {sn, sn});
    }
};
} // namespace

// Which goods a return may take, by the two switches: bought from the supplier (into this warehouse
// when stock must be there) and the stock of the return's warehouse, 0 without a row.
TEST_F(ReturnLinesCore, GoodsListFollowsSupplierAndStockSwitches) {
    RunSql("insert into jxc_ckxx (ck_sn, ck_name) values ('100002', '分仓')");
    // In this warehouse but never bought from the supplier.
    addGoods("10010003");
    RunSql(
        "insert into jxc_kcsp (ck_sn, g_sn, kc_sl, kc_zsl, kc_cbj) values ('100001', '10010003', 3, 3, 1)");
    // Bought from the supplier into the other warehouse only, though this warehouse holds two.
    addGoods("10010004");
    RunSql(
        "insert into jxc_kcsp (ck_sn, g_sn, kc_sl, kc_zsl, kc_cbj) values ('100001', '10010004', 2, 2, 1)");
    RunSql("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_status) values ('CJ26121510001', '100001', "
           "'100002', '2026-12-15', 1)");
    RunSql(
        "insert into jxc_jhsp (j_sn, g_sn, a_name, jh_sl) values ('CJ26121510001', '10010004', 'admin', 1)");
    // Bought from the supplier elsewhere and never stocked here: offered at 0 only.
    addGoods("10010006");
    RunSql(
        "insert into jxc_jhsp (j_sn, g_sn, a_name, jh_sl) values ('CJ26121510001', '10010006', 'admin', 1)");
    // Out of stock here: never offered while stock must be there.
    addGoods("10010005");
    RunSql(
        "insert into jxc_kcsp (ck_sn, g_sn, kc_sl, kc_zsl, kc_cbj) values ('100001', '10010005', 0, 0, 1)");
    struct Case {
        const char* ct;
        const char* kc;
        QStringList expected; // among the goods of this test
    };
    const QList<Case> cases{
        {"1", "1", {"10010001=2", "10010002=10", "10010004=2", "10010006=0"}},
        {"1", "0", {"10010001=2", "10010002=10"}},
        {"0", "1", {"10010001=2", "10010002=10", "10010003=3", "10010004=2", "10010005=0", "10010006=0"}},
        {"0", "0", {"10010001=2", "10010002=10", "10010003=3", "10010004=2"}},
    };
    for (const Case& c : cases) {
        params(QStringLiteral("cs_ct=%1, cs_kc=%2").arg(c.ct, c.kc));
        QStringList got = goodsListed(ReturnGoodsFilter(entry()));
        got.removeIf([](const QString& s) { return !s.startsWith("1001"); });
        EXPECT_EQ(got, c.expected) << "cs_ct=" << c.ct << " cs_kc=" << c.kc;
        EXPECT_EQ(GoodsListCount(ReturnGoodsFilter(entry())), goodsListed(ReturnGoodsFilter(entry())).size());
    }
    // The class page narrows the same list.
    params("cs_ct=0, cs_kc=0");
    RunSql("update jxc_goods set gc_sn='900' where g_sn='10010003'");
    EXPECT_EQ(goodsListed(ReturnGoodsFilter(entry(), "900")), QStringList{"10010003=3"});
    // A listed stock of 0 can be taken only with negative stock allowed.
    EXPECT_EQ(CanPickForReturn(Decimal()).text, QStringLiteral("库存为零不能退货！"));
    EXPECT_TRUE(CanPickForReturn(Decimal(1)).ok);
    params("cs_kc=1");
    EXPECT_TRUE(CanPickForReturn(Decimal()).ok);
}

// The editor's OK: quantity, serials once in the document, serials in stock or confirmed, the stock
// refused or asked; the figures of the line as written.
TEST_F(ReturnLinesCore, EditorChecksSerialsStockAndWritesTheLine) {
    params("cs_kc=0");
    // Opening a new row: the proposed price, quantity 1, the default rate, the goods' colour; every
    // tick of the goods' serials is cleared, in every warehouse.
    params("cs_tax=13, cs_cgdj=2, cs_kc=0");
    RunSql("update jxc_tkc set t_sele=1");
    const LineValues opened = OpenReturnLine(target(ReturnLineMode::StageNew, "10010001"));
    EXPECT_EQ(opened.price.toString(), "900");
    EXPECT_EQ(opened.qty.toString(), "1");
    EXPECT_EQ(opened.taxPrice.toString(), "1017");
    EXPECT_EQ(opened.color, QStringLiteral("黑"));
    ClearSerialTicks("10010001");
    EXPECT_EQ(value("select sum(t_sele) from jxc_tkc"), "0");
    QSqlQuery inStock = SerialsInStock("10010001", "100001");
    QStringList offered;
    while (inStock.next())
        offered << inStock.value(1).toString();
    EXPECT_EQ(offered, (QStringList{"IMEI-A", "IMEI-B"}));
    params("cs_tax=0");

    struct Refusal {
        const char* what;
        LineValues v;
        QString text;
    };
    const QList<Refusal> refusals{
        {"zero", line("1000", "0"), QStringLiteral("退货数量不能为0或负数！")},
        {"negative", line("1000", "-1"), QStringLiteral("退货数量不能为0或负数！")},
        {"above stock", line("1000", "3"), QStringLiteral("库存数量小于退货数量，不能退货！")},
    };
    for (const Refusal& r : refusals) {
        const Outcome o = WriteReturnLine(target(ReturnLineMode::StageNew, "10010001"), r.v);
        EXPECT_EQ(o.text, r.text) << r.what;
    }
    // With negative stock allowed the shortage is only asked.
    params("cs_kc=1");
    messages.expectAsk(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?"), false);
    EXPECT_FALSE(WriteReturnLine(target(ReturnLineMode::StageNew, "10010001"), line("1000", "3")).ok);
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");

    // A serial that is not in the warehouse is asked about; the serials set the quantity.
    messages.expectAsk(
        QStringLiteral("串号：IMEI-Z\r\n在仓库中不存在。\r\n确定要通过退货操作，把他们保存在仓库中吗？"),
        false);
    EXPECT_FALSE(
        WriteReturnLine(target(ReturnLineMode::StageNew, "10010001"), line("1000", "1", "IMEI-Z")).ok);
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
    ASSERT_TRUE(WriteReturnLine(target(ReturnLineMode::StageNew, "10010001"),
                                line("1000", "5", "IMEI-A\nIMEI-B\nIMEI-A"))
                    .ok);
    EXPECT_EQ(rows("select g_sn, ts_sl, ts_zje, g_xlh, ts_dzl, a_name from jxc_tempspxf"),
              (QList<QStringList>{{"10010001", "2", "2000", "IMEI-A\r\nIMEI-B", "1", "admin"}}));

    // One IMEI is one item: a second line with it is refused, staged or already in the return.
    const Outcome twice =
        WriteReturnLine(target(ReturnLineMode::StageNew, "10010001"), line("1000", "1", "IMEI-B"));
    EXPECT_EQ(twice.text, QStringLiteral("串号：IMEI-B\r\n\r\n已在本单其他商品中，不能重复添加！"));
    ASSERT_TRUE(CopyStagedToReturn(entry()).ok);
    const qint64 lineId = value("select id from jxc_thsp where gl_djh=?", {kNo}).toLongLong();
    EXPECT_FALSE(
        WriteReturnLine(target(ReturnLineMode::StageNew, "10010001"), line("1000", "1", "IMEI-A")).ok);
    // The line itself may keep its serials when it is changed.
    ASSERT_TRUE(
        WriteReturnLine(target(ReturnLineMode::Entry, "10010001", lineId), line("990", "1", "IMEI-B")).ok);
    EXPECT_EQ(rows("select th_dj, th_sl, th_je, th_zje, g_xlh from jxc_thsp"),
              (QList<QStringList>{{"990", "1", "990", "990", "IMEI-B"}}));
}

// Tax: 13 % on 100 is 113; a tax-inclusive 226 gives a price of 200. To the cent with cs_zjews:
// three at 0.3333 total 1.00, without it 0.9999.
TEST_F(ReturnLinesCore, FiguresFollowTaxAndCentRounding) {
    LineValues v = line("100", "1");
    v.tax = Decimal(13);
    ApplyTax(v);
    EXPECT_EQ(v.taxPrice.toString(), "113");
    v.taxPrice = Decimal(226);
    ApplyTypedTaxPrice(v);
    EXPECT_EQ(v.price.toString(), "200");
    for (const auto& [zjews, total] : QList<QPair<QString, QString>>{{"1", "1"}, {"0", "0.9999"}}) {
        params("cs_zjews=" + zjews);
        ClearScratchRows();
        ASSERT_TRUE(WriteReturnLine(target(ReturnLineMode::StageNew, "10010002"), line("0.3333", "3")).ok);
        EXPECT_EQ(value("select ts_zje from jxc_tempspxf"), total) << "cs_zjews=" << zjews.toStdString();
    }
    // Ticked serials join the memo once each, compared line by line.
    EXPECT_EQ(AppendSerials("IMEI-10", {"IMEI-1", "IMEI-10", "IMEI-1"}), "IMEI-10\nIMEI-1");
}

// OK of the picker: the entry page's lines go under a number of the operator's own; a pending
// return approved meanwhile takes no more lines.
TEST_F(ReturnLinesCore, StagedLinesGoUnderTheOperatorsOwnNumber) {
    // Another operator already holds the shown number.
    RunSql("insert into jxc_thsp (gl_djh, g_sn, a_name, th_sl) values (?, '10010002', 'other', 1)", {kNo});
    ASSERT_TRUE(WriteReturnLine(target(ReturnLineMode::StageNew, "10010002"), line("5", "2")).ok);
    QString no;
    int copied = 0;
    ASSERT_TRUE(CopyStagedToReturn(entry(), &no, &copied).ok);
    EXPECT_EQ(no, "CT26121610002");
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(rows("select gl_djh, a_name, th_sl, th_zje from jxc_thsp order by id"),
              (QList<QStringList>{{kNo, "other", "1", ""}, {no, "admin", "2", "10"}}));
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");

    // A pending return that was approved meanwhile.
    RunSql(
        "insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_status) values ('CT26121610009', '100001', "
        "'100001', '2026-12-16', 1)");
    ASSERT_TRUE(WriteReturnLine(target(ReturnLineMode::StageNew, "10010002"), line("5", "1")).ok);
    ReturnContext pending = entry();
    pending.docNo = "CT26121610009";
    pending.pending = true;
    EXPECT_FALSE(CopyStagedToReturn(pending).ok);
    EXPECT_EQ(value("select count(*) from jxc_thsp where gl_djh='CT26121610009'"), "0");
    ReturnLineTarget t =
        target(ReturnLineMode::Pending, "10010002", value("select max(id) from jxc_thsp").toLongLong());
    RunSql("update jxc_thd set gl_djh=? where gl_djh='CT26121610009'", {no});
    EXPECT_FALSE(WriteReturnLine(t, line("6", "1")).ok);
    EXPECT_EQ(value("select th_sl from jxc_thsp where gl_djh=?", {no}), "2");
}

// The save refuses a serial that stands on two lines of the return (lines written by any path).
TEST_F(ReturnLinesCore, SaveRefusesASerialTwice) {
    AddReturnLine(kNo, "10010001", 1, 1000, "IMEI-A");
    AddReturnLine(kNo, "10010001", 1, 1000, "IMEI-A");
    PurchaseReturnHeader h;
    h.docNo = kNo;
    h.supplierSn = "100001";
    h.supplierText = QStringLiteral("普通供货商");
    h.warehouseSn = "100001";
    h.userSn = "100001";
    h.date = "2026-12-16";
    const DocSaveResult r = SavePurchaseReturn(h);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.outcome.text, QStringLiteral("串号：IMEI-A\r\n\r\n在本单中重复出现，不能保存！"));
    EXPECT_EQ(value("select count(*) from jxc_thd"), "0");
}

// A pending return moved to another day takes the next free number of that day (lines included) and
// the receipt it returns whole follows it.
TEST_F(ReturnLinesCore, RedatedReturnKeepsItsWholeReceipt) {
    AddReturnLine(kNo, "10010002", 1, 5);
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_status) values (?, '100001', '100001', "
           "'2026-12-16', 0)",
           {kNo});
    RunSql("update jxc_jhd set j_th=1, j_dhdid=?", {kNo});
    // The 18th's first number is taken by lines of another operator.
    RunSql("insert into jxc_thsp (gl_djh, g_sn, a_name, th_sl) values ('CT26121810001', '10010002', 'other', "
           "1)");
    const QString no = RedatePendingReturn(kNo, "CT26121810001", QDate(2026, 12, 18));
    EXPECT_EQ(no, "CT26121810002");
    EXPECT_EQ(rows("select gl_djh, th_thrq from jxc_thd"), (QList<QStringList>{{no, "2026-12-18"}}));
    EXPECT_EQ(value("select count(*) from jxc_thsp where gl_djh=?", {no}), "1");
    EXPECT_EQ(value("select j_th || ':' || j_dhdid from jxc_jhd"), "1:" + no);
}
