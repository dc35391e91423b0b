#include "core/cgth.h"
#include "core/jthcx.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "purchasefixture.h"
#include "returnfixture.h"
#include "session.h"
#include "unapprove.h"

using namespace purchasing;

namespace {
const QString kReturn = QStringLiteral("CT26121610001");
const QString kWhole = QStringLiteral("CT26121610002");

class PurchaseQueryCore : public PurchaseTest {
protected:
    // The receipt, and a return of one phone (IMEI-B) and four cases approved from it.
    void receiveAndReturn() {
        ApprovedReceiptForReturns(messages);
        AddReturnLine(kReturn, "10010001", 1, 1000, "IMEI-B");
        AddReturnLine(kReturn, "10010002", 4, 5);
        saveReturn(kReturn, Decimal::fromString("1020"));
        ASSERT_TRUE(CheckReturnDj(kReturn).ok);
    }
    void saveReturn(const QString& no, Decimal received, const QString& wholeSource = QString()) {
        PurchaseReturnHeader h;
        h.docNo = no;
        h.supplierSn = "100001";
        h.supplierText = QStringLiteral("普通供货商");
        h.warehouseSn = "100001";
        h.userSn = "100001";
        h.date = "2026-12-16";
        h.received = received;
        h.account = QStringLiteral("现金");
        h.wholeSource = wholeSource;
        messages.expectAsk(QStringLiteral("处于“未审核”状态的退货单"), true, true);
        ASSERT_TRUE(SavePurchaseReturn(h).saved);
    }
    static PurchaseQueryFilter day(const QString& kind = QString()) {
        PurchaseQueryFilter f;
        f.from = "2026-12-16";
        f.to = "2026-12-16 23:59:59";
        f.kind = kind;
        return f;
    }
    static QStringList numbers(const PurchaseQueryFilter& f) {
        QStringList n;
        QSqlQuery q = PurchaseDocuments(f);
        while (q.next())
            n << q.value(0).toString() + ":" + q.value(1).toString();
        return n;
    }
    // field=value of each row, fields as given.
    static QStringList texts(QSqlQuery q, const QStringList& fields) {
        QStringList out;
        while (q.next()) {
            QStringList r;
            for (const QString& f : fields)
                r << ValueText(q.value(f));
            out << r.join("|");
        }
        return out;
    }
    QList<QStringList> returnLines(const QString& no) {
        return rows("select g_sn, th_sl, th_zje, coalesce(g_xlh,''), coalesce(id2,0) from jxc_thsp where "
                    "gl_djh=? order by id",
                    {no});
    }
};
} // namespace

// The query lists approved receipts and returns of the period by kind and key, with their ledger; the
// goods totals net the return against the receipt; the detail lists every ledger row.
TEST_F(PurchaseQueryCore, ListsApprovedReceiptsAndReturns) {
    receiveAndReturn();
    EXPECT_EQ(numbers(day()), (QStringList{"CJ26121610001:CJ", "CT26121610001:CT"}));
    EXPECT_EQ(numbers(day("ct")), (QStringList{"CT26121610001:CT"}));
    EXPECT_EQ(numbers(day("cj")), (QStringList{"CJ26121610001:CJ"}));
    // Paid in full, and a return never owes: nothing with an amount owing.
    EXPECT_TRUE(numbers(day("qk")).isEmpty());
    RunSql("update jxc_jhd set j_sfje=2000");
    EXPECT_EQ(numbers(day("qk")), (QStringList{"CJ26121610001:CJ"}));
    EXPECT_EQ(texts(PurchaseDocuments(day()), {"yfje", "sfje", "wfje"}),
              (QStringList{"2050|2000|50", "-1020|-1020|0"}));
    PurchaseQueryFilter f = day();
    f.key = QStringLiteral("普通");
    EXPECT_EQ(numbers(f).size(), 2);
    f.key = "CT2612";
    EXPECT_EQ(numbers(f), (QStringList{"CT26121610001:CT"}));
    f = day();
    f.warehouseSn = "999999";
    EXPECT_TRUE(numbers(f).isEmpty());
    f = day();
    f.operatorName = "admin";
    EXPECT_EQ(numbers(f).size(), 2);
    f = day();
    f.from = f.to = "2026-12-15";
    EXPECT_TRUE(numbers(f).isEmpty());
    EXPECT_EQ(texts(PurchaseDocumentLedger(kReturn), {"g_sn", "gl_sl"}),
              (QStringList{"10010001|-1", "10010002|-4"}));

    EXPECT_EQ(texts(PurchaseGoodsTotals(day()), {"g_sn", "sl", "zje"}),
              (QStringList{"10010001|1|1000", "10010002|6|30"}));
    EXPECT_EQ(texts(PurchaseGoodsTotals(day("ct")), {"g_sn", "sl"}),
              (QStringList{"10010001|-1", "10010002|-4"}));
    // "qk" names no movement: the ledger views list nothing under it.
    EXPECT_TRUE(texts(PurchaseGoodsTotals(day("qk")), {"g_sn"}).isEmpty());
    EXPECT_EQ(texts(PurchaseGoodsRows(day(), "10010002"), {"gl_djh", "gl_sl"}),
              (QStringList{"CJ26121610001|10", "CT26121610001|-4"}));
    f = day();
    f.key = "CT2612";
    EXPECT_EQ(texts(PurchaseLedgerDetail(f), {"gl_djh", "g_sn"}),
              (QStringList{"CT26121610001|10010001", "CT26121610001|10010002"}));
    EXPECT_EQ(texts(PurchaseLedgerDetail(day()), {"gl_djh"}).size(), 4);
    f = day();
    f.classPrefix = "ZZ";
    EXPECT_TRUE(texts(PurchaseLedgerDetail(f), {"gl_djh"}).isEmpty());
}

// Cancelling a receipt's approval is refused, by every caller of the engine, while something holds
// what it brought in: a return tied to its lines, a cancelled rest, a serial gone from the warehouse
// or moved by another document. Nothing changes on a refusal; once the hold is gone it goes through.
TEST_F(PurchaseQueryCore, CancellingAReceiptIsRefusedWhileSomethingHoldsIt) {
    receiveAndReturn();
    const QString receipt = kReturnTestReceipt;
    const QString tied = QStringLiteral("该单据CJ26121610001已取消入库，不能取消审核！");
    struct Case {
        const char* name;
        QStringList setUp, tearDown;
        QString text;
        bool partial;
    };
    const QList<Case> cases{
        // The approved return took IMEI-B: another document moved that serial.
        {"serial returned",
         {},
         {},
         QStringLiteral("该单据CJ26121610001中的串号“IMEI-B”已经出库，不能取消审核！"),
         false},
        {"serial sold",
         {"update jxc_tkc set t_sl=0 where t_xlh='IMEI-A'"},
         {"update jxc_tkc set t_sl=1 where t_xlh='IMEI-A'"},
         QStringLiteral("该单据CJ26121610001中的串号“IMEI-A”已经出库，不能取消审核！"),
         false},
        {"return tied to a line",
         {"update jxc_thsp set id2=(select min(id2) from jxc_jhsp where j_sn='CJ26121610001') where "
          "g_sn='10010002'"},
         {"update jxc_thsp set id2=0"},
         tied,
         true},
        {"rest cancelled",
         {"update jxc_jhsp set jh_qxsl=1 where g_sn='10010002'"},
         {"update jxc_jhsp set jh_qxsl=0"},
         tied,
         false},
    };
    const auto state = [this] {
        return rows(
            "select j_status from jxc_jhd union all select count(*) from jxc_goodslist union all "
            "select count(*) from jxc_tkc union all select kc_sl from jxc_kcsp where g_sn='10010002'");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& s : c.setUp)
            RunSql(s);
        const auto before = state();
        const ApprovalOutcome o =
            CancelApproval("CJ", receipt, [](const QString&, const QString&) { return true; });
        EXPECT_FALSE(o.ok);
        if (c.partial)
            EXPECT_TRUE(o.text.startsWith(c.text)) << o.text.toStdString();
        else
            EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(state(), before);
        for (const QString& s : c.tearDown)
            RunSql(s);
    }
    // The entry of callers without a window refuses alike.
    session().UnapproveResult.clear();
    messages.expectInfo(QStringLiteral("该单据CJ26121610001中的串号“IMEI-B”已经出库，不能取消审核！"));
    EXPECT_FALSE(UnapprovePurchaseDoc(receipt));
    EXPECT_TRUE(session().UnapproveResult.isEmpty());

    // With the return cancelled nothing holds the receipt any more.
    messages.expectAsk(CancelConfirmText(kReturn), true);
    ASSERT_TRUE(UnapprovePurchaseReturnDoc(kReturn));
    messages.expectAsk(CancelConfirmText(receipt), true);
    ASSERT_TRUE(UnapprovePurchaseDoc(receipt));
    EXPECT_EQ(value("select j_status from jxc_jhd"), "0");
    EXPECT_EQ(value("select count(*) from jxc_tkc"), "0");
    messages.verify();
}

// Cancelling a return's approval puts goods, serial, supplier and cash back as they were before it;
// it is refused once one of its serials is in stock again.
TEST_F(PurchaseQueryCore, CancellingAReturn) {
    receiveAndReturn();
    const auto snapshot = [this] {
        return QList<QString>{
            value("select group_concat(g_sn || '=' || kc_sl) from jxc_kcsp where g_sn like '1001%'"),
            value("select group_concat(t_xlh || '=' || t_sl) from jxc_tkc"),
            value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"),
            value("select count(*) from jxc_xjyh where gl_djh=?", {kReturn})};
    };
    EXPECT_EQ(snapshot()[3], "1");
    // IMEI-B came into stock again meanwhile (an overflow): the return cannot put it back a second time.
    RunSql("update jxc_tkc set t_sl=1 where t_xlh='IMEI-B'");
    messages.expectInfo(QStringLiteral("该单据CT26121610001中的串号“IMEI-B”已经重新入库，不能取消审核！"));
    EXPECT_FALSE(UnapprovePurchaseReturnDoc(kReturn));
    EXPECT_EQ(value("select th_status from jxc_thd"), "1");
    RunSql("update jxc_tkc set t_sl=0 where t_xlh='IMEI-B'");

    messages.expectAsk(CancelConfirmText(kReturn), true);
    const ApprovalOutcome c = CancelApproval("CT", kReturn);
    ASSERT_TRUE(c.ok) << c.text.toStdString();
    EXPECT_EQ(value("select th_status from jxc_thd"), "0");
    EXPECT_EQ(snapshot(), (QList<QString>{"10010001=2,10010002=10", "IMEI-A=1,IMEI-B=1", "0", "0"}));
    EXPECT_EQ(CancelApproval("CT", kReturn).text, CancelNotApprovedText(kReturn));
    messages.verify();
}

// A whole return after a partial one takes only the rest: the serials still in the warehouse and of
// the other goods what the warehouse still holds, priced as on the receipt; saved, it marks the
// receipt, which cannot be returned whole again.
TEST_F(PurchaseQueryCore, WholeReturnAfterAPartialReturnTakesTheRest) {
    receiveAndReturn();
    PurchaseWholeReturn fill;
    const Outcome o = PreparePurchaseWholeReturn(kReturnTestReceipt, kWhole, fill);
    ASSERT_TRUE(o.ok) << o.text.toStdString();
    EXPECT_TRUE(fill.reduced);
    EXPECT_EQ(fill.copied, 2);
    EXPECT_EQ(fill.supplierSn, "100001");
    EXPECT_EQ(fill.due, Decimal::fromString("1030"));
    EXPECT_EQ(fill.received, Decimal::fromString("1030"));
    EXPECT_EQ(returnLines(kWhole), (QList<QStringList>{{"10010001", "1", "1000", "IMEI-A\r\n", "0"},
                                                       {"10010002", "6", "30", "", "0"}}));
    saveReturn(kWhole, fill.received, kReturnTestReceipt);
    EXPECT_EQ(rows("select j_th, j_dhdid from jxc_jhd"), (QList<QStringList>{{"1", kWhole}}));
    ASSERT_TRUE(CheckReturnDj(kWhole).ok);
    EXPECT_EQ(rows("select g_sn, kc_sl from jxc_kcsp where g_sn like '1001%' order by g_sn"),
              (QList<QStringList>{{"10010001", "0"}, {"10010002", "0"}}));

    PurchaseWholeReturn again;
    EXPECT_EQ(PreparePurchaseWholeReturn(kReturnTestReceipt, "CT26121610003", again).text,
              QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    EXPECT_EQ(PreparePurchaseWholeReturn(kReturn, "CT26121610003", again).text,
              QStringLiteral("单据CT26121610001不能退货，只有“CJ”开头的单据才能退货！"));
    // A receipt gone meanwhile: nothing happens.
    EXPECT_TRUE(PreparePurchaseWholeReturn("CJ26121699999", "CT26121610003", again).text.isEmpty());
    EXPECT_FALSE(PreparePurchaseWholeReturn("CJ26121699999", "CT26121610003", again).ok);
    // Everything went back: with the mark cleared there is still nothing to return.
    RunSql("update jxc_jhd set j_th=0");
    EXPECT_EQ(PreparePurchaseWholeReturn(kReturnTestReceipt, "CT26121610003", again).text,
              QStringLiteral("该单据的商品已全部退回，不能整单退货！"));
    EXPECT_TRUE(returnLines("CT26121610003").isEmpty());
    messages.verify();
}

// Received in instalments: goods still to come refuse the whole return; once the rest is cancelled
// only what was received goes back, in full with nothing returned before.
TEST_F(PurchaseQueryCore, WholeReturnTakesOnlyWhatWasReceived) {
    ApprovedReceiptForReturns(messages);
    // Six of the ten cases arrived.
    RunSql("update jxc_jhsp set jh_rksl=6 where g_sn='10010002'");
    RunSql("update jxc_kcsp set kc_sl=6 where g_sn='10010002'");
    PurchaseWholeReturn fill;
    EXPECT_TRUE(PreparePurchaseWholeReturn(kReturnTestReceipt, kWhole, fill)
                    .text.startsWith(QStringLiteral("该单据还有商品未入库，不能整单退货！")));
    EXPECT_TRUE(returnLines(kWhole).isEmpty());
    RunSql("update jxc_jhsp set jh_qxsl=4 where g_sn='10010002'");
    ASSERT_TRUE(PreparePurchaseWholeReturn(kReturnTestReceipt, kWhole, fill).ok);
    EXPECT_TRUE(fill.reduced);
    EXPECT_EQ(returnLines(kWhole), (QList<QStringList>{{"10010001", "2", "2000", "IMEI-A\r\nIMEI-B", "0"},
                                                       {"10010002", "6", "30", "", "0"}}));
    EXPECT_EQ(fill.due, Decimal::fromString("2030"));
    EXPECT_EQ(fill.received, Decimal::fromString("2030"));

    // Nothing returned or cancelled: the receipt as it was bought.
    RunSql("delete from jxc_thsp");
    RunSql("update jxc_jhsp set jh_rksl=jh_sl, jh_qxsl=0");
    RunSql("update jxc_kcsp set kc_sl=10 where g_sn='10010002'");
    ASSERT_TRUE(PreparePurchaseWholeReturn(kReturnTestReceipt, kWhole, fill).ok);
    EXPECT_FALSE(fill.reduced);
    EXPECT_EQ(fill.due, Decimal::fromString("2050"));
    EXPECT_EQ(fill.received, Decimal::fromString("2050"));
    EXPECT_EQ(returnLines(kWhole).size(), 2);
    messages.verify();
}
