#include "core/cgjh.h"
#include "core/cgjh_add.h"
#include "core/cgjh_sele.h"
#include "dataaccess.h"
#include "purchasefixture.h"
#include "session.h"
#include "settingscache.h"

using namespace purchasing;

namespace {
const QString kDate = QStringLiteral("2026-12-16");
const QString kNo = QStringLiteral("CJ26121610001");
const QString kPendingSave = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？");

class PurchaseCore : public PurchaseTest {
protected:
    // One scan: one line of quantity 1.
    qint64 scan(const QString& text, const QString& no = kNo) {
        ScanRequest r;
        r.text = text;
        r.docNo = no;
        r.date = kDate;
        const ScanResult res = ScanBarcode(r);
        EXPECT_TRUE(res.outcome.ok) << res.outcome.text.toStdString();
        return res.lineId;
    }
    // A line of the entry page with a price and quantity, as the line editor leaves it.
    void setLine(qint64 id, double qty, double price, const QString& serials = QString()) {
        RunSql("update jxc_jhsp set jh_sl=?, jh_dj=?, jh_taxdj=?, jh_je=?, jh_zje=?, jh_rksl=?, g_xlh=? "
               "where id=?",
               {qty, price, price, qty * price, qty * price, qty, serials, id});
    }
    PurchaseHeader header(double paid, int settle = 0) {
        PurchaseHeader h;
        h.docNo = kNo;
        h.supplierSn = "100001";
        h.supplierText = QStringLiteral("普通供货商");
        h.warehouseSn = "100001";
        h.userSn = "100001";
        h.date = kDate;
        h.paid = Decimal::fromString(QString::number(paid));
        h.settle = settle;
        h.account = QStringLiteral("现金");
        return h;
    }
    SaveResult save(const PurchaseHeader& h) {
        messages.expectAsk(kPendingSave, true, true);
        return SavePurchase(h);
    }
    qint64 headerId(const QString& no = kNo) {
        return value("select id from jxc_jhd where j_sn=? order by id desc limit 1", {no}).toLongLong();
    }
};
} // namespace

// A scan writes one line at the purchase price the settings choose; an unknown or empty scan writes
// nothing, and the repeat option refuses goods already on the receipt.
TEST_F(PurchaseCore, ScansWriteOneLineAtTheChosenPrice) {
    scan("6900001");
    params("cs_cgdj=1");
    scan("10010001");
    params("cs_cgdj=2, cs_sprk=1");
    scan("10010002");
    EXPECT_EQ(
        rows("select g_sn, jh_dj, jh_sl, jh_dzl, jh_tax, jh_taxdj, jh_je, jh_taxje, jh_zje, jh_rksl, "
             "color_name, a_name from jxc_jhsp order by id"),
        (QList<QStringList>{{"10010001", "950", "1", "1", "0", "950", "950", "0", "950", "1", "黑", "admin"},
                            {"10010001", "980", "1", "1", "0", "980", "980", "0", "980", "1", "黑", "admin"},
                            {"10010002", "4", "1", "1", "0", "4", "4", "0", "4", "0", "", "admin"}}));
    EXPECT_EQ(EntryPayable(kNo).toString(), "1934");

    ScanRequest r;
    r.docNo = kNo;
    r.date = kDate;
    r.text = "   ";
    EXPECT_EQ(ScanBarcode(r).lineId, 0);
    r.text = "NOSUCH";
    EXPECT_EQ(ScanBarcode(r).outcome.text, QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
    r.text = "6900002";
    r.noRepeat = true;
    const ScanResult again = ScanBarcode(r);
    EXPECT_EQ(again.outcome.text,
              QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
    EXPECT_TRUE(again.clearBox);
    EXPECT_EQ(value("select count(*) from jxc_jhsp"), "3");
}

// Another operator's lines under the number make the scan draw a number of its own.
TEST_F(PurchaseCore, ScanUnderAnotherOperatorsNumberDrawsAFreshOne) {
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_zje, a_name) values (?, '10010002', 1, 5, 'clerk')",
           {kNo});
    ScanRequest r;
    r.text = "10010001";
    r.docNo = kNo;
    r.date = kDate;
    const ScanResult res = ScanBarcode(r);
    EXPECT_EQ(res.docNo, "CJ26121610002");
    EXPECT_EQ(value("select j_sn from jxc_jhsp where id=?", {res.lineId}), "CJ26121610002");
}

// Every refusal of the save, in the order the operator meets them; nothing is written by any.
TEST_F(PurchaseCore, SaveRefusalsWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(PurchaseHeader&)> change;
        QString text;
    };
    const QList<Case> cases{
        {"typed supplier", [](PurchaseHeader& h) { h.supplierSn.clear(); }, QStringLiteral("请选择供货商！")},
        {"empty supplier", [](PurchaseHeader& h) { h.supplierText = "  "; },
         QStringLiteral("请选择供货商！")},
        {"handler", [](PurchaseHeader& h) { h.userSn.clear(); }, QStringLiteral("请选择经办人！")},
        {"warehouse", [](PurchaseHeader& h) { h.warehouseSn.clear(); }, QStringLiteral("请选择仓库！")},
        {"negative paid", [](PurchaseHeader& h) { h.paid = Decimal(-5), h.settle = 1; },
         QStringLiteral("实付金额不能小于0！")},
        {"overpaid", [](PurchaseHeader& h) { h.paid = Decimal(1000); },
         QStringLiteral("按实付款结算时，实付金额不能大于应付金额！")},
    };
    PurchaseHeader empty = header(0);
    EXPECT_EQ(SavePurchase(empty).outcome.text, QStringLiteral("单据中没有业务发生，不能保存！"));
    setLine(scan("10010002"), 2, 50);
    for (const Case& c : cases) {
        PurchaseHeader h = header(100);
        c.change(h);
        const SaveResult r = SavePurchase(h);
        EXPECT_FALSE(r.saved) << c.what;
        EXPECT_EQ(r.outcome.text, c.text) << c.what;
    }
    EXPECT_EQ(value("select count(*) from jxc_jhd"), "0");
}

// The pending header as the save writes it, with who pays the freight and direct receipt.
TEST_F(PurchaseCore, PendingSaveWritesTheHeaderAndTheLog) {
    params("cs_sprk=1");
    setLine(scan("10010002"), 2, 50);
    RunSql("update jxc_jhsp set jh_rksl=0");
    PurchaseHeader h = header(100, 1);
    h.note = QStringLiteral(" 到货'付款 ");
    h.number2 = "SUP-0001";
    h.invoiceNo = " FP9 ";
    h.invoiceAmount = Decimal(100);
    h.freight = Decimal(5);
    h.shopPays = true;
    h.directIn = true;
    const SaveResult r = save(h);
    ASSERT_TRUE(r.saved) << r.outcome.text.toStdString();
    EXPECT_FALSE(r.approved);
    EXPECT_EQ(
        rows("select j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, j_sn2, a_name, j_status, "
             "j_checker, j_chkrq, j_yhje, j_fpno, j_fpje, j_yf, j_bzf, j_jsfs, j_kmmc, j_hkje, j_th, j_qk, "
             "j_yffs, coalesce(ht_sn,'') from jxc_jhd"),
        (QList<QStringList>{{kNo,        "100001", "100001", kDate,
                             "100",      "100",    "100001", QStringLiteral("到货‘付款"),
                             "SUP-0001", "admin",  "0",      "",
                             "",         "0",      "FP9",    "100",
                             "5",        "0",      "1",      QStringLiteral("现金"),
                             "0",        "0",      "1",      QStringLiteral("我方付运费"),
                             ""}}));
    EXPECT_EQ(lines(kNo), (QList<QStringList>{{"10010002", "2", "100", "2", ""}}));
    EXPECT_EQ(value("select count(*) from jxc_log where log_note=?",
                    {QStringLiteral("增加未审核进货单") + kNo + QStringLiteral("，共1种商品")}),
              "1");

    // Freight and packing both 0: nobody pays freight, whatever the tick.
    EXPECT_EQ(FreightPayerText(Decimal(), Decimal(), true), "");
    EXPECT_EQ(FreightPayerText(Decimal(), Decimal(3), false), QStringLiteral("对方付运费"));
}

// Settlement by the amount paid: the difference becomes the pseudo line (cs_xsjgts 1) or is spread
// over the lines (0); approval books it as the discount and leaves the supplier's balance alone.
// With the rest on the supplier's account the balance grows by it.
TEST_F(PurchaseCore, SettlementsEndInTheBooksAsTheyShould) {
    struct Case {
        const char* spread;
        int settle;
        double paid;
        QList<QStringList> header; // j_yfje, j_sfje, j_yhje after approval
        QList<QStringList> lines;
        QString balance;
    };
    const QList<Case> cases{
        {"1",
         0,
         90,
         {{"100", "90", "10"}},
         {{"10010001", "1", "100", "1", ""}, {"00000000", "0", "-10", "0", ""}},
         "0"},
        {"0", 0, 90, {{"90", "90", "0"}}, {{"10010001", "1", "90", "1", ""}}, "0"},
        {"1", 1, 0, {{"100", "0", "0"}}, {{"10010001", "1", "100", "1", ""}}, "100"},
    };
    for (const Case& c : cases) {
        RunSql("delete from jxc_jhd");
        RunSql("delete from jxc_jhsp");
        for (const char* t : {"jxc_ysyfk", "jxc_kcsp", "jxc_goodslist", "jxc_xjyh"})
            RunSql(QString("delete from ") + t);
        RunSql("update jxc_ghsxx set ghs_lwje=0");
        params(QString("cs_xsjgts=%1").arg(c.spread));
        setLine(scan("10010001"), 1, 100);
        const SaveResult r = save(header(c.paid, c.settle));
        ASSERT_TRUE(r.saved) << c.spread << c.settle;
        const ApprovalOutcome a = CheckDj(kNo);
        ASSERT_TRUE(a.ok) << a.text.toStdString();
        EXPECT_EQ(rows("select j_yfje, j_sfje, j_yhje from jxc_jhd"), c.header) << c.spread << c.settle;
        EXPECT_EQ(lines(kNo), c.lines) << c.spread << c.settle;
        EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), c.balance);
        EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010001' and ck_sn='100001'"), "1");
    }
}

// Approval on save posts stock and serials; the same serial twice in one receipt, or a serial
// the goods already has, is refused and the receipt stays pending with nothing booked.
TEST_F(PurchaseCore, ApproveOnSaveAndItsSerialRefusals) {
    params("cs_shdj=1");
    const QString approveAsk = QStringLiteral("单据保存后将直接审核，是否确认保存？");
    setLine(scan("10010001"), 2, 1000, "IMEI-A\r\nIMEI-B");
    messages.expectAsk(approveAsk, true, true);
    SaveResult r = SavePurchase(header(2000));
    ASSERT_TRUE(r.approved) << r.outcome.text.toStdString();
    EXPECT_EQ(rows("select t_xlh, t_sl, ck_sn from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"IMEI-A", "1", "100001"}, {"IMEI-B", "1", "100001"}}));
    EXPECT_EQ(value("select j_status || ':' || j_checker from jxc_jhd"), "1:admin");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh=?", {kNo}), "1");

    const QString no2 = QStringLiteral("CJ26121610002");
    struct Case {
        const char* what;
        QString first, second;
    };
    for (const Case& c : {Case{"twice in the receipt", "IMEI-C", "IMEI-C"}, Case{"known", "IMEI-A", ""}}) {
        RunSql("delete from jxc_jhsp where j_sn=?", {no2});
        RunSql("delete from jxc_jhd where j_sn=?", {no2});
        setLine(scan("10010001", no2), 1, 1000, c.first);
        if (!c.second.isEmpty()) setLine(scan("10010001", no2), 1, 1000, c.second);
        PurchaseHeader h = header(c.second.isEmpty() ? 1000 : 2000);
        h.docNo = no2;
        messages.expectAsk(approveAsk, true, true);
        r = SavePurchase(h);
        EXPECT_TRUE(r.saved) << c.what;
        EXPECT_FALSE(r.approved) << c.what;
        EXPECT_TRUE(r.outcome.text.contains(QStringLiteral("串号")))
            << c.what << r.outcome.text.toStdString();
        EXPECT_EQ(value("select j_status from jxc_jhd where j_sn=?", {no2}), "0") << c.what;
    }
    EXPECT_EQ(value("select count(*) from jxc_tkc"), "2");
    EXPECT_EQ(value("select count(*) from jxc_goodslist"), "1");
}

// The pending page: line deletion recomputes the header, the last line takes the receipt along;
// deleting a receipt whose number an approved receipt shares takes only its own lines.
TEST_F(PurchaseCore, PendingDeletionsTakeOnlyTheReceiptsOwnLines) {
    setLine(scan("10010001"), 1, 100);
    const qint64 second = scan("10010002");
    setLine(second, 2, 10);
    ASSERT_TRUE(save(header(120)).saved);
    const qint64 id = headerId();
    EXPECT_FALSE(DeletePendingLine(id, second));
    EXPECT_EQ(rows("select j_yfje, j_sfje from jxc_jhd"), (QList<QStringList>{{"100", "100"}}));
    ASSERT_TRUE(CheckDj(kNo).ok);

    // A pending copy of the same number by another operator.
    RunSql(
        "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, a_name, j_status, j_jsfs) "
        "values (?, '100001', '100001', ?, 5, 5, '100001', 'clerk', 0, 1)",
        {kNo, kDate});
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_zje, a_name) values (?, '10010002', 1, 5, 'clerk')",
           {kNo});
    const qint64 copy = headerId();
    QSqlQuery q = PendingLines(copy);
    int n = 0;
    while (q.next())
        ++n;
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(DeletePendingPurchase(copy).ok);
    EXPECT_EQ(rows("select j_status from jxc_jhd"), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(lines(kNo), (QList<QStringList>{{"10010001", "1", "100", "1", ""}}));
    EXPECT_EQ(DeletePendingPurchase(id).text, kDocumentGoneText);
}

// The approval dialog's settlement: by the amount paid with the pseudo line or spread, or the rest
// on the supplier's account; a refusal (an overpayment) leaves the receipt as it was.
TEST_F(PurchaseCore, ApprovalDialogSettlesAndBooks) {
    struct Case {
        const char* spread;
        int settle;
        double paid;
        QList<QStringList> header;
        QString pseudo;
    };
    const QList<Case> cases{{"1", 0, 80, {{"100", "80", "20"}}, "-20"},
                            {"0", 0, 80, {{"80", "80", "0"}}, ""},
                            {"1", 1, 30, {{"100", "30", "0"}}, ""}};
    for (const Case& c : cases) {
        RunSql("delete from jxc_jhd");
        RunSql("delete from jxc_jhsp");
        params(QString("cs_xsjgts=%1").arg(c.spread));
        setLine(scan("10010001"), 1, 100);
        ASSERT_TRUE(save(header(100)).saved);
        CheckInput in;
        in.headerId = headerId();
        in.paid = Decimal(150);
        in.settle = 0;
        EXPECT_EQ(ApproveWithSettlement(in).text,
                  QStringLiteral("按实付款结算时，实付金额不能大于应付金额！"));
        EXPECT_EQ(rows("select j_status, j_sfje from jxc_jhd"), (QList<QStringList>{{"0", "100"}}));
        in.paid = Decimal::fromString(QString::number(c.paid));
        in.settle = c.settle;
        in.note = QStringLiteral("审核备注");
        in.account = QStringLiteral("现金");
        const ApprovalOutcome a = ApproveWithSettlement(in);
        ASSERT_TRUE(a.ok) << a.text.toStdString();
        EXPECT_EQ(rows("select j_yfje, j_sfje, j_yhje from jxc_jhd"), c.header) << c.spread << c.settle;
        EXPECT_EQ(value("select max(jh_zje) from jxc_jhsp where g_sn='00000000'"), c.pseudo);
        EXPECT_EQ(value("select j_note || ':' || j_jsfs from jxc_jhd"),
                  QStringLiteral("审核备注:%1").arg(c.settle));
    }
}

// The header editor moves the receipt and its lines to a number of the new date; an editor who
// entered none of the lines gets a new number even on the same date; no handler is refused.
TEST_F(PurchaseCore, HeaderEditRenumbersTheReceiptAndItsLines) {
    setLine(scan("10010001"), 1, 100);
    ASSERT_TRUE(save(header(100)).saved);
    HeaderEdit e;
    e.headerId = headerId();
    e.date = "2026-12-18";
    e.newNo = HeaderEditNumber(e.date);
    e.supplierSn = "100001";
    e.warehouseSn = "100001";
    e.freight = Decimal(8);
    EXPECT_EQ(SaveHeaderEdit(e).text, QStringLiteral("请选择经办人！"));
    e.userSn = "100001";
    ASSERT_TRUE(SaveHeaderEdit(e).ok);
    EXPECT_EQ(e.newNo, "CJ26121810001");
    EXPECT_EQ(rows("select j_sn, j_jhrq, j_yf, j_yffs from jxc_jhd"),
              (QList<QStringList>{{"CJ26121810001", "2026-12-18", "8", QStringLiteral("对方付运费")}}));
    EXPECT_EQ(value("select j_sn from jxc_jhsp"), "CJ26121810001");

    session().CurOperName = "clerk";
    e.newNo = "CJ26121810001";
    ASSERT_TRUE(SaveHeaderEdit(e).ok);
    EXPECT_EQ(e.newNo, "CJ26121810002");
    EXPECT_EQ(value("select j_sn from jxc_jhsp"), "CJ26121810002");
    session().CurOperName = "admin";
}

// The picker's list modes: all goods with their total stock, goods of the warehouse with its stock,
// goods bought from the supplier (into the warehouse, with both ticks); discontinued goods and the
// pseudo goods never show. The copy of staged rows receives them at once unless warehousing is
// separate.
TEST_F(PurchaseCore, PickerModesAndTheCopyOfStagedRows) {
    RunSql("insert into jxc_goods (g_sn, g_name, g_jy, g_kc, g_cgpl) values ('10010003', '停用', 1, 0, 9)");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values ('10010002', '100001', "
           "7, 7, 5, 0)");
    RunSql("update jxc_goods set g_kc=9 where g_sn='10010002'");
    setLine(scan("10010001"), 1, 100);
    ASSERT_TRUE(save(header(100)).saved);
    ASSERT_TRUE(CheckDj(kNo).ok);

    auto list = [](const GoodsListFilter& f) {
        QList<QStringList> out;
        QSqlQuery q = GoodsListPage(f, 0, 100);
        while (q.next())
            out << QStringList{ValueText(q.value(0)), ValueText(q.value(6))};
        return out;
    };
    GoodsListFilter f;
    f.warehouseSn = "100001";
    f.supplierSn = "100001";
    EXPECT_EQ(GoodsListMode(f), "1");
    EXPECT_EQ(list(f), (QList<QStringList>{{"10010001", "1"}, {"10010002", "9"}}));
    EXPECT_EQ(GoodsListCount(f), 2);
    f.warehouseOnly = true;
    EXPECT_EQ(GoodsListMode(f), "2");
    EXPECT_EQ(list(f), (QList<QStringList>{{"10010001", "1"}, {"10010002", "7"}}));
    f.supplierOnly = true;
    EXPECT_EQ(list(f), (QList<QStringList>{{"10010001", "1"}}));
    f.warehouseOnly = false;
    EXPECT_EQ(GoodsListMode(f), "3");
    EXPECT_EQ(list(f), (QList<QStringList>{{"10010001", "1"}}));
    f.supplierSn = "999999"; // never bought from
    EXPECT_EQ(list(f), QList<QStringList>{});

    // Staged rows copied in staging order; with separate warehousing nothing is received yet.
    params("cs_sprk=1");
    for (const char* g : {"10010002", "10010001"})
        RunSql("insert into jxc_tempspxf (g_sn, a_name, ts_dj, ts_sl, ts_zje, ts_dzl, ts_je, ts_tax, "
               "ts_taxdj, ts_taxje) "
               "values (?, 'admin', 2, 3, 6, 1, 6, 0, 2, 0)",
               {QString::fromLatin1(g)});
    RunSql("insert into jxc_tempspxf (g_sn, a_name, ts_dj, ts_sl, ts_zje, ts_dzl) values ('10010002', "
           "'clerk', 1, 1, 1, 1)");
    EXPECT_TRUE(AlreadyPicked("10010002", "CJ26121610002"));
    EXPECT_EQ(CopyStagedLines("CJ26121610002"), 2);
    EXPECT_EQ(lines("CJ26121610002"),
              (QList<QStringList>{{"10010002", "3", "6", "0", ""}, {"10010001", "3", "6", "0", ""}}));
    EXPECT_EQ(rows("select a_name from jxc_tempspxf"), (QList<QStringList>{{"clerk"}}));
}

// The line editor's rules: serials deduplicated and counting the quantity, a serial the goods
// already has or one on another line of the receipt refused, quantity 0 refused, a total typed
// with no price giving the price, the tax rule, a typed total giving the discount.
TEST_F(PurchaseCore, LineEditorRules) {
    const qint64 id = scan("10010001");
    LineTarget t;
    t.mode = LineModeFromCode("cgjh");
    t.goodsSn = "10010001";
    t.warehouseSn = "100001";
    t.rowId = id;
    LineValues v = OpenLine(t);
    EXPECT_EQ(v.price.toString(), "950");
    v.price = Decimal(100);
    v.serials = "A1\nA2\n\nA1";
    ApplyTax(v);
    ASSERT_TRUE(WriteLine(t, v).ok);
    EXPECT_EQ(lines(kNo), (QList<QStringList>{{"10010001", "2", "100", "2", "A1\r\nA2"}}));

    // Unit price 100 at 13 %: 113 tax-inclusive; 2 of them 226, amount 200, tax 26.
    v = LineValues{};
    v.price = Decimal(100);
    v.tax = Decimal(13);
    v.qty = Decimal(2);
    ApplyTax(v);
    EXPECT_EQ(v.taxPrice.toString(), "113");
    EXPECT_EQ(v.total.toString(), "226");
    // Discounts on: a typed total of 180 for 2 at 100 gives 0.9.
    v.tax = Decimal();
    ApplyTax(v);
    v.total = Decimal(180);
    ApplyTypedTotal(v);
    EXPECT_EQ(v.discount.toString(), "0.9");
    // Discounts off: a typed total of 300 for 3 gives the price 100, no tax.
    params("cs_jhzk=0");
    v = LineValues{};
    v.qty = Decimal(3);
    v.tax = Decimal(13);
    v.total = Decimal(300);
    ApplyTypedTotal(v);
    EXPECT_EQ(v.price.toString() + ":" + v.tax.toString() + ":" + v.taxPrice.toString(), "100:0:100");

    // A second line: a serial of the first line, then a known serial, then quantity 0.
    const qint64 second = scan("10010001");
    t.rowId = second;
    v = OpenLine(t);
    v.serials = "A2";
    EXPECT_EQ(WriteLine(t, v).text, QStringLiteral("串号：A2\r\n\r\n已在本单其他商品中，不能重复添加！"));
    RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('10010001', '100002', "
           "'OLD1', 0, "
           "'2026-01-01', 0)");
    v.serials = "OLD1";
    EXPECT_TRUE(WriteLine(t, v).text.endsWith(QStringLiteral("已存在，请重新输入！")));
    // The same serial recorded for another goods item is no obstacle.
    v.serials = "OLD9";
    RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('10010002', '100001', "
           "'OLD9', 1, "
           "'2026-01-01', 0)");
    v.qty = Decimal();
    EXPECT_TRUE(WriteLine(t, v).ok);
    v.serials.clear();
    v.qty = Decimal();
    EXPECT_EQ(WriteLine(t, v).text, QStringLiteral("数量不能为0！"));
    // A total of 50 with no price for 5: the price becomes 10.
    v.qty = Decimal(5);
    v.price = Decimal();
    v.total = Decimal(50);
    ASSERT_TRUE(WriteLine(t, v).ok);
    EXPECT_EQ(rows("select jh_dj, jh_taxdj, jh_zje from jxc_jhsp where id=?", {second}),
              (QList<QStringList>{{"10", "10", "50"}}));
}
