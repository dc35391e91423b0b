#include "core/cgth.h"
#include "dataaccess.h"
#include "purchasefixture.h"
#include "returnfixture.h"
#include "session.h"
#include "settingscache.h"

using namespace purchasing;

namespace {
const QString kDate = QStringLiteral("2026-12-16");
const QString kNo = QStringLiteral("CT26121610001");

class PurchaseReturnCore : public PurchaseTest {
protected:
    void receive() { ApprovedReceiptForReturns(messages); }
    void addLine(const QString& goods, int qty, int price, const QString& serials = QString(),
                 const QString& no = kNo) {
        AddReturnLine(no, goods, qty, price, serials);
    }
    PurchaseReturnHeader header(double received) {
        PurchaseReturnHeader h;
        h.docNo = kNo;
        h.supplierSn = "100001";
        h.supplierText = QStringLiteral("普通供货商");
        h.warehouseSn = "100001";
        h.userSn = "100001";
        h.date = kDate;
        h.received = Decimal::fromString(QString::number(received));
        h.account = QStringLiteral("现金");
        h.note = QStringLiteral("坏机");
        return h;
    }
    qint64 headerId(const QString& no = kNo) {
        return value("select id from jxc_thd where gl_djh=? order by id desc limit 1", {no}).toLongLong();
    }
};
} // namespace

// A partial return saved pending and approved by number: the phone and its serial leave the
// warehouse, the supplier owes back what was not received, the cash journal gets the money back.
TEST_F(PurchaseReturnCore, SavedReturnApprovedTakesGoodsSerialsAndMoneyBack) {
    receive();
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "0");
    addLine("10010001", 1, 1000, "IMEI-B");
    addLine("10010002", 4, 5);
    EXPECT_EQ(ReturnEntryDue(kNo).toString(), "1020");
    messages.expectAsk(QStringLiteral("处于“未审核”状态的退货单"), true, true);
    const DocSaveResult r = SavePurchaseReturn(header(1000));
    ASSERT_TRUE(r.saved) << r.outcome.text.toStdString();
    EXPECT_FALSE(r.approved);
    EXPECT_EQ(rows("select ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_status, th_jsfs, th_kmmc, th_note, "
                   "a_name from jxc_thd"),
              (QList<QStringList>{{"100001", "100001", kDate, "-1020", "-1000", "0", "1", QStringLiteral("现金"),
                                   QStringLiteral("坏机"), "admin"}}));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"), QStringLiteral("增加未审核采购退货单CT26121610001，共2种商品"));
    // Nothing is booked while pending.
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010001' and ck_sn='100001'"), "2");

    const ApprovalOutcome a = CheckReturnDj(kNo);
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(rows("select g_sn, kc_sl from jxc_kcsp where ck_sn='100001' and g_sn like '1001%' order by g_sn"),
              (QList<QStringList>{{"10010001", "1"}, {"10010002", "6"}}));
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"IMEI-A", "1"}, {"IMEI-B", "0"}}));
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "-20");
    EXPECT_EQ(rows("select xj_dlx, xj_je from jxc_xjyh where gl_djh=?", {kNo}),
              (QList<QStringList>{{QStringLiteral("采购退货"), "1000"}}));
    EXPECT_EQ(rows("select gl_flag, g_sn, gl_sl from jxc_goodslist where gl_djh=? order by g_sn", {kNo}),
              (QList<QStringList>{{"ct", "10010001", "-1"}, {"ct", "10010002", "-4"}}));
    EXPECT_EQ(value("select th_status || ':' || th_checker from jxc_thd"), "1:admin");
}

// The save's refusals come in order and write nothing; a goods without a stock row in the
// warehouse is refused with negative stock off and only asked with it on.
TEST_F(PurchaseReturnCore, SaveRefusalsWriteNothing) {
    receive();
    struct Case {
        const char* what;
        QString kc;
        std::function<void(PurchaseReturnHeader&)> change;
        QString text; // refusal, or the question answered No
        bool asked;
    };
    const QList<Case> cases{
        {"no lines", "0", [](PurchaseReturnHeader& h) { h.docNo = "CT26121610009"; },
         QStringLiteral("单据中没有业务发生，不能保存！"), false},
        {"no supplier", "0", [](PurchaseReturnHeader& h) { h.supplierText = " "; },
         QStringLiteral("请选择供货商！"), false},
        {"no buyer", "0", [](PurchaseReturnHeader& h) { h.userSn.clear(); }, QStringLiteral("请选择经办人！"),
         false},
        {"no warehouse", "0", [](PurchaseReturnHeader& h) { h.warehouseSn.clear(); },
         QStringLiteral("请选择仓库！"), false},
        {"no stock row", "0", [](PurchaseReturnHeader& h) { h.warehouseSn = "100002"; },
         QStringLiteral("当前仓库中商品‘手机’库存不足，\r\n\r\n不能退货。"), false},
        {"no stock row, asked", "1", [](PurchaseReturnHeader& h) { h.warehouseSn = "100002"; },
         QStringLiteral("当前仓库中商品‘手机’不存在，\r\n\r\n退货将会出现负库存，是否继续？"), true},
    };
    RunSql("insert into jxc_ckxx (ck_sn, ck_name) values ('100002', '分仓')");
    addLine("10010001", 1, 1000);
    for (const Case& c : cases) {
        params("cs_kc=" + c.kc);
        PurchaseReturnHeader h = header(0);
        c.change(h);
        if (c.asked) messages.expectAsk(c.text, false);
        const DocSaveResult r = SavePurchaseReturn(h);
        EXPECT_FALSE(r.saved) << c.what;
        if (!c.asked) {
            EXPECT_EQ(r.outcome.text, c.text) << c.what;
        }
        EXPECT_EQ(value("select count(*) from jxc_thd"), "0") << c.what;
    }
    // More than the stock: refused with negative stock off, no header written.
    params("cs_kc=0");
    addLine("10010001", 5, 1000);
    const DocSaveResult r = SavePurchaseReturn(header(0));
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.outcome.text.contains("10010001")) << r.outcome.text.toStdString();
    EXPECT_EQ(value("select count(*) from jxc_thd"), "0");
}

// With approval on save the return is approved at once; a serial no longer in the warehouse keeps
// it pending with nothing booked, and the dialog's received amount and note are not kept then.
TEST_F(PurchaseReturnCore, ApprovalRefusalsLeaveTheReturnPending) {
    receive();
    params("cs_shdj=1");
    addLine("10010001", 1, 1000, "IMEI-X");
    messages.expectAsk(QStringLiteral("单据保存后将直接审核"), true, true);
    DocSaveResult r = SavePurchaseReturn(header(0));
    EXPECT_TRUE(r.saved);
    EXPECT_FALSE(r.approved);
    EXPECT_TRUE(r.outcome.text.contains("IMEI-X")) << r.outcome.text.toStdString();
    ReturnCheckInput in;
    in.headerId = headerId();
    in.received = Decimal::fromString("300");
    in.note = QStringLiteral("改");
    EXPECT_FALSE(ApproveReturnWithReceipt(in).ok);
    EXPECT_EQ(rows("select th_status, th_sfje, th_note from jxc_thd"),
              (QList<QStringList>{{"0", "0", QStringLiteral("坏机")}}));
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh=?", {kNo}), "0");

    // Mended serial: the dialog approves with its amount, rounded to the cent with cs_zjews.
    params("cs_zjews=1");
    RunSql("update jxc_thsp set g_xlh='IMEI-A' where gl_djh=?", {kNo});
    in.received = Decimal::fromString("300.456");
    ASSERT_TRUE(ApproveReturnWithReceipt(in).ok);
    EXPECT_EQ(rows("select th_status, th_sfje, th_note from jxc_thd"),
              (QList<QStringList>{{"1", "-300.46", QStringLiteral("改")}}));
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='IMEI-A'"), "0");
}

// The pending page keeps the amounts negated as the lines change; the last line takes the return
// and releases the receipt it was returning whole.
TEST_F(PurchaseReturnCore, PendingLinesKeepTheHeaderNegated) {
    receive();
    addLine("10010001", 1, 1000);
    addLine("10010002", 2, 5);
    messages.expectAsk(QStringLiteral("处于“未审核”状态的退货单"), true, true);
    PurchaseReturnHeader h = header(1010);
    h.wholeSource = kReturnTestReceipt;
    ASSERT_TRUE(SavePurchaseReturn(h).saved);
    EXPECT_EQ(value("select j_th || ':' || j_dhdid from jxc_jhd"), "1:" + kNo);
    const qint64 id = headerId();
    QSqlQuery q = PendingReturns(QStringLiteral("普通"), QString());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), kNo);
    q.finish();
    EXPECT_FALSE(PendingReturns(QStringLiteral("没有这个"), QString()).next());
    const qint64 phone = value("select id from jxc_thsp where g_sn='10010001'").toLongLong();
    const qint64 cases = value("select id from jxc_thsp where g_sn='10010002'").toLongLong();
    EXPECT_FALSE(DeletePendingReturnLine(id, phone));
    EXPECT_EQ(rows("select th_yfje, th_sfje from jxc_thd"), (QList<QStringList>{{"-10", "-10"}}));
    EXPECT_TRUE(DeletePendingReturnLine(id, cases));
    EXPECT_EQ(value("select count(*) from jxc_thd"), "0");
    // The receipt it was taking back whole can be returned again.
    EXPECT_EQ(value("select j_th || ':' || j_dhdid from jxc_jhd"), "0:");
}
