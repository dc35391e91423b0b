#include "core/docsettle.h"
#include "core/spxs.h"
#include "core/xsdjcx.h"
#include "core/xsth.h"
#include "dataaccess.h"
#include "returnsfixture.h"
#include "session.h"
#include "unapprove.h"

using namespace sales;
using accounts::SettleSide;

namespace {
QList<QStringList> load(QSqlQuery q, const QStringList& fields) {
    QList<QStringList> out;
    while (q.next()) {
        QStringList r;
        for (const QString& f : fields)
            r << Decimal::fromVariant(q.value(f)).toString();
        out << r;
    }
    return out;
}
QList<QStringList> texts(QSqlQuery q, const QStringList& fields) {
    QList<QStringList> out;
    while (q.next()) {
        QStringList r;
        for (const QString& f : fields)
            r << q.value(f).toString();
        out << r;
    }
    return out;
}
} // namespace

class SalesQuery : public ReturnsTest {
protected:
    // Two sales (one of the 15th) and a return of the 16th.
    void SetUp() override {
        ReturnsTest::SetUp();
        sale("XS26121510001", {"IMEI0001", "6900002"}, "2026-12-15");
        sale("XS26121610001", {"6900002", "6900002", "6900002"});
        const qint64 id = pendingReturn("XT26121610001", {{"10010002", 1, 20, ""}}, Decimal(20));
        EXPECT_TRUE(ApproveReturn("XT26121610001").ok);
        (void)id;
        // A pending sale is no sale yet.
        ScanRequest r{"6900002", "100001", "100001", "XS26121610002", "2026-12-16"};
        ScanBarcode(r);
        SaleHeader h;
        h.docNo = "XS26121610002";
        h.customerSn = h.warehouseSn = h.userSn = "100001";
        h.customerText = "x";
        h.date = "2026-12-16";
        h.settle = 1;
        messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
        SaveSale(h);
    }
    SalesQueryFilter range(const QString& kind = {}) {
        SalesQueryFilter f;
        f.from = "2026-12-01";
        f.to = "2026-12-16 23:59:59";
        f.kind = kind;
        return f;
    }
};

// The three pages against known totals, with the kind filter.
TEST_F(SalesQuery, DocumentsSummaryAndDailyTotals) {
    EXPECT_EQ(texts(SalesDocuments(range()), {"gl_djh", "gtype", "dsort"}),
              (QList<QStringList>{{"XS26121610001", QStringLiteral("商品销售"), "1"},
                                  {"XT26121610001", QStringLiteral("顾客退货"), "2"},
                                  {"XS26121510001", QStringLiteral("商品销售"), "1"}}));
    EXPECT_EQ(load(SalesDocuments(range("xt")), {"yfje", "sfje", "wfje"}),
              (QList<QStringList>{{"-20", "-20", "0"}}));
    EXPECT_EQ(texts(SalesDocuments(range("xs")), {"gl_djh"}).size(), 2);
    // Everything was received: no arrears, and a return never counts as arrears.
    EXPECT_TRUE(texts(SalesDocuments(range("qk")), {"gl_djh"}).isEmpty());
    SalesQueryFilter key = range();
    key.key = "XT2612";
    EXPECT_EQ(texts(SalesDocuments(key), {"gl_djh"}), (QList<QStringList>{{"XT26121610001"}}));

    // Net per goods: 4 cases sold, 1 back.
    EXPECT_EQ(load(GoodsSummary(range()), {"g_sn", "sl", "zje"}),
              (QList<QStringList>{{"10010001", "1", "1500"}, {"10010002", "3", "60"}}));
    EXPECT_EQ(load(GoodsSummary(range("xt")), {"sl", "zje"}), (QList<QStringList>{{"-1", "-20"}}));
    EXPECT_TRUE(texts(GoodsSummary(range("qk")), {"g_sn"}).isEmpty());
    EXPECT_EQ(texts(GoodsSummaryRows(range(), "10010002"), {"gl_djh"}).size(), 5);
    EXPECT_EQ(texts(SalesDetail(range("xs")), {"gl_djh"}).size(), 5);

    EXPECT_EQ(texts(DailySales(range()), {"rq", "xssl", "xsje"}),
              (QList<QStringList>{{"2026-12-15", "2", "1520"}, {"2026-12-16", "2", "40"}}));
    // One goods by sale day: approved sales only.
    EXPECT_EQ(load(GoodsDailySales("10010002", "2026-12-01", "2026-12-16"), {"xssl", "xsje"}),
              (QList<QStringList>{{"1", "20"}, {"3", "60"}}));
    EXPECT_EQ(texts(SerialSearch("2026-12-01", "2026-12-16 23:59:59", "IMEI"), {"gl_djh", "g_xlh"}),
              (QList<QStringList>{{"XS26121510001", "IMEI0001"}}));
}

// A collection against one sale: proposal with the discount, checks, entry approved at once, the
// document's collected amount and note; the sale cannot be un-approved while it stands; cancelling it
// takes everything back.
TEST_F(SalesQuery, CollectionAgainstOneDocumentAndItsCancellation) {
    RunSql("update jxc_lsxsd set ls_sfje=1000, ls_yhje=20, ls_note='原备注' where gl_djh='XS26121510001'");
    const accounts::SettleDoc doc = accounts::ReadSettleDoc(SettleSide::Customer, "XS26121510001");
    ASSERT_TRUE(doc.found);
    EXPECT_EQ(doc.open(), Decimal(500)); // 1520 − 1000 − 20

    accounts::SettleInput in;
    in.docNo = "XS26121510001";
    in.date = "2026-12-16";
    in.userSn = "100001";
    in.remark = "r";
    EXPECT_EQ(accounts::SaveDocSettlement(in).outcome.text, QStringLiteral("收款不能为0！"));
    in.amount = Decimal(500);
    EXPECT_EQ(accounts::SaveDocSettlement(in).outcome.text, QStringLiteral("请选择收款账户！"));
    in.docNo = "XS29999999999";
    in.account = QStringLiteral("银行");
    EXPECT_FALSE(accounts::SaveDocSettlement(in).outcome.ok);
    in.docNo = "XS26121510001";
    params("cs_shdj=1");
    // A clearing books no money, so it never clears more than is open; taking back more than was
    // collected would make the sale owe more than it ever did. A return's range has the return's sign.
    RunSql("update jxc_xsthd set th_sfje=0");
    for (const auto& [docNo, amount, clearOnly, text] : QList<std::tuple<QString, Decimal, bool, QString>>{
             {"XS26121510001", Decimal(501), true, QStringLiteral("收款金额不能超过该单据未收的金额500！")},
             {"XS26121510001", Decimal(-5), false, QStringLiteral("冲回的收款不能超过该单据已收的金额0！")},
             {"XT26121610001", Decimal(-21), true, QStringLiteral("收款金额不能超过该单据未收的金额-20！")},
             {"XT26121610001", Decimal(5), false, QStringLiteral("冲回的收款不能超过该单据已收的金额0！")}}) {
        in.docNo = docNo;
        in.amount = amount;
        in.clearOnly = clearOnly;
        EXPECT_EQ(accounts::SaveDocSettlement(in).outcome.text, text) << docNo.toStdString();
    }
    in.clearOnly = false;
    EXPECT_EQ(value("select count(*) from jxc_ysyfk_dj"), "0");
    EXPECT_EQ(value("select ls_hkje || ':' || (select th_hkje from jxc_xsthd) from jxc_lsxsd "
                    "where gl_djh='XS26121510001'"),
              "0:0");
    in.docNo = "XS26121510001";
    in.amount = Decimal(500);
    const accounts::SettleResult r = accounts::SaveDocSettlement(in);
    ASSERT_TRUE(r.saved) << r.outcome.text.toStdString();
    EXPECT_TRUE(r.approved);
    EXPECT_EQ(r.entryNo, "SK26121610001");
    EXPECT_EQ(rows("select gl_djh2, k_sfje, k_check, k_fkfs, k_djtxt from jxc_ysyfk_dj"),
              (QList<QStringList>{
                  {"XS26121510001", "500", "1", QStringLiteral("银行"), QStringLiteral("单据收款")}}));
    EXPECT_EQ(rows("select xj_je, xj_kmmc from jxc_xjyh where gl_djh='SK26121610001'"),
              (QList<QStringList>{{"500", QStringLiteral("银行")}}));
    EXPECT_EQ(value("select k_sfje from jxc_ysyfk where gl_djh='SK26121610001'"), "500");
    EXPECT_EQ(rows("select ls_hkje, ls_note from jxc_lsxsd where gl_djh='XS26121510001'"),
              (QList<QStringList>{
                  {"500", QStringLiteral("原备注 收款:SK26121610001金额:500，收款日期：2026-12-16 r")}}));
    EXPECT_TRUE(accounts::ReadSettleDoc(SettleSide::Customer, "XS26121510001").open().isZero());
    in.amount = Decimal(-501);
    EXPECT_EQ(accounts::SaveDocSettlement(in).outcome.text, QStringLiteral("冲回的收款不能超过该单据已收的金额500！"));
    in.amount = Decimal(1);
    EXPECT_EQ(accounts::SaveDocSettlement(in).outcome.text, QStringLiteral("收款金额不能超过该单据未收的金额0！"));

    messages.expectInfo(QStringLiteral("该单据XS26121510001已有收款记录，不能取消审核！"), true);
    EXPECT_FALSE(UnapproveSalesDoc("XS26121510001"));
    EXPECT_EQ(value("select ls_status from jxc_lsxsd where gl_djh='XS26121510001'"), "1");

    ASSERT_TRUE(accounts::CancelDocSettlement(SettleSide::Customer, "SK26121610001").ok);
    EXPECT_EQ(value("select count(*) from jxc_ysyfk_dj"), "0");
    EXPECT_EQ(value("select count(*) from jxc_ysyfk where gl_djh='SK26121610001'"), "0");
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh='SK26121610001'"), "0");
    EXPECT_EQ(value("select ls_hkje from jxc_lsxsd where gl_djh='XS26121510001'"), "0");
    messages.expectAsk(QStringLiteral("您的操作将取消当前选中的已审核单据：XS26121510001"), true, true);
    EXPECT_TRUE(UnapproveSalesDoc("XS26121510001"));
}

// A sale settled by the amount paid (due 100, received 80) owes nothing: its rest is its discount.
// Neither a collection nor a clearing of any amount is taken, and nothing is written; without the
// discount it owes 20, and a collection of 30 is taken.
TEST_F(SalesQuery, NothingIsCollectedAgainstASaleThatOwesNothing) {
    RunSql("update jxc_lsxsd set ls_yfje=100, ls_sfje=80, ls_yhje=20, ls_hkje=0 where gl_djh='XS26121610001'");
    EXPECT_TRUE(accounts::ReadSettleDoc(SettleSide::Customer, "XS26121610001").open().isZero());
    accounts::SettleInput in;
    in.docNo = "XS26121610001";
    in.date = "2026-12-16";
    in.userSn = "100001";
    in.account = QStringLiteral("现金");
    in.amount = Decimal(20);
    for (bool clearOnly : {false, true}) {
        in.clearOnly = clearOnly;
        const accounts::SettleResult r = accounts::SaveDocSettlement(in);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.outcome.text, QStringLiteral("收款金额不能超过该单据未收的金额0！"));
    }
    EXPECT_EQ(value("select count(*) from jxc_ysyfk_dj"), "0");
    EXPECT_EQ(Decimal::fromString(value("select ls_hkje from jxc_lsxsd where gl_djh='XS26121610001'")).toString(), "0");

    // While something is open, more than that may be collected: the rest goes to the customer's
    // account, as the collection dialog tells the operator.
    RunSql("update jxc_lsxsd set ls_yhje=0 where gl_djh='XS26121610001'");
    in.clearOnly = false;
    in.amount = Decimal(30);
    const accounts::SettleResult r = accounts::SaveDocSettlement(in);
    EXPECT_TRUE(r.saved) << r.outcome.text.toStdString();
    EXPECT_EQ(Decimal::fromString(value("select ls_hkje from jxc_lsxsd where gl_djh='XS26121610001'")).toString(), "30");
}

// "Clear only" books no money and leaves the customer's account; a return's proposal follows its sign.
TEST_F(SalesQuery, ClearingArrearsOnlyMarksTheDocument) {
    RunSql("update jxc_lsxsd set ls_sfje=0 where gl_djh='XS26121610001'");
    const QString balance = value("select count(*) from jxc_ysyfk");
    accounts::SettleInput in;
    in.docNo = "XS26121610001";
    in.date = "2026-12-16";
    in.userSn = "100001";
    in.amount = Decimal(60);
    in.clearOnly = true;
    ASSERT_TRUE(accounts::SaveDocSettlement(in).saved);
    EXPECT_EQ(value("select count(*) from jxc_ysyfk_dj"), "0");
    EXPECT_EQ(value("select count(*) from jxc_ysyfk"), balance);
    EXPECT_EQ(rows("select ls_hkje, ls_note from jxc_lsxsd where gl_djh='XS26121610001'"),
              (QList<QStringList>{{"60", QStringLiteral("单据清款:60，清款日期：2026-12-16 ")}}));
    RunSql("update jxc_xsthd set th_sfje=0");
    EXPECT_EQ(accounts::ReadSettleDoc(SettleSide::Customer, "XT26121610001").open(), Decimal(-20));
}

// The supplier twin: a payment against an approved purchase, approved at once, pays out of the account;
// a number of no approved purchase is refused and writes nothing.
TEST_F(SalesQuery, PaymentAgainstOnePurchase) {
    RunSql("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_hkje, u_sn, j_note, "
           "a_name, "
           "j_status, j_kmmc) values ('CJ26121610001', '100001', '100001', '2026-12-16', 800, 300, 0, 0, "
           "'100001', "
           "'', 'admin', 1, ?)",
           {QStringLiteral("现金")});
    const accounts::SettleDoc doc = accounts::ReadSettleDoc(SettleSide::Supplier, "CJ26121610001");
    ASSERT_TRUE(doc.found);
    EXPECT_EQ(doc.open(), Decimal(500));
    accounts::SettleInput in;
    in.side = SettleSide::Supplier;
    in.docNo = "CJ26121699999";
    in.date = "2026-12-16";
    in.userSn = "100001";
    in.account = QStringLiteral("现金");
    in.amount = Decimal(200);
    EXPECT_FALSE(accounts::SaveDocSettlement(in).saved);
    in.docNo = "CJ26121610001";
    params("cs_shdj=1");
    const accounts::SettleResult r = accounts::SaveDocSettlement(in);
    ASSERT_TRUE(r.approved) << r.outcome.text.toStdString();
    EXPECT_EQ(r.entryNo, "FK26121610001");
    EXPECT_EQ(value("select xj_je from jxc_xjyh where gl_djh='FK26121610001'"), "-200");
    EXPECT_EQ(value("select j_hkje from jxc_jhd"), "200");
    EXPECT_EQ(value("select count(*) from jxc_ysyfk_dj"), "1");
    ASSERT_TRUE(accounts::CancelDocSettlement(SettleSide::Supplier, r.entryNo).ok);
    EXPECT_EQ(value("select j_hkje from jxc_jhd"), "0");
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh='FK26121610001'"), "0");
}
