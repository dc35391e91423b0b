#include "core/cgth.h"
#include "core/jthcx.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "purchasefixture.h"
#include "returnfixture.h"
#include "session.h"

using namespace purchasing;

namespace {
const QString kReturn = QStringLiteral("CT26121610001");

class PurchaseQueryCore : public PurchaseTest {
protected:
    // The receipt, and a return of one phone (IMEI-B) and four cases approved from it.
    void receiveAndReturn() {
        ApprovedReceiptForReturns(messages);
        AddReturnLine(kReturn, "10010001", 1, 1000, "IMEI-B");
        AddReturnLine(kReturn, "10010002", 4, 5);
        PurchaseReturnHeader h;
        h.docNo = kReturn;
        h.supplierSn = "100001";
        h.supplierText = QStringLiteral("普通供货商");
        h.warehouseSn = "100001";
        h.userSn = "100001";
        h.date = "2026-12-16";
        h.received = Decimal::fromString("1020");
        h.account = QStringLiteral("现金");
        messages.expectAsk(QStringLiteral("处于“未审核”状态的退货单"), true, true);
        ASSERT_TRUE(SavePurchaseReturn(h).saved);
        ASSERT_TRUE(CheckReturnDj(kReturn).ok);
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
};
} // namespace

// The query lists approved receipts and returns of the period by kind and key, with their ledger.
TEST_F(PurchaseQueryCore, ListsApprovedReceiptsAndReturns) {
    receiveAndReturn();
    EXPECT_EQ(numbers(day()), (QStringList{"CJ26121610001:CJ", "CT26121610001:CT"}));
    EXPECT_EQ(numbers(day("CT")), (QStringList{"CT26121610001:CT"}));
    PurchaseQueryFilter f = day();
    f.key = QStringLiteral("普通");
    EXPECT_EQ(numbers(f).size(), 2);
    f.key = "CT2612";
    EXPECT_EQ(numbers(f), (QStringList{"CT26121610001:CT"}));
    f = day();
    f.from = f.to = "2026-12-15";
    EXPECT_TRUE(numbers(f).isEmpty());
    QSqlQuery q = PurchaseDocumentLedger(kReturn);
    QStringList goods;
    while (q.next())
        goods << q.value(1).toString() + ":" + q.value(7).toString();
    EXPECT_EQ(goods, (QStringList{"10010001:-1", "10010002:-4"}));
}

// Cancelling the return's approval from the query puts goods, serial, supplier and cash back as
// they were before it; the receipt cannot be cancelled while a return line is tied to one of its
// lines or one of its serials has left the warehouse.
TEST_F(PurchaseQueryCore, CancellingAndItsRefusals) {
    receiveAndReturn();
    const auto snapshot = [this] {
        return QList<QString>{value("select group_concat(g_sn || '=' || kc_sl) from jxc_kcsp where g_sn like '1001%'"),
                              value("select group_concat(t_xlh || '=' || t_sl) from jxc_tkc"),
                              value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"),
                              value("select count(*) from jxc_xjyh where gl_djh=?", {kReturn})};
    };
    const QList<QString> returned = snapshot();
    EXPECT_EQ(returned[3], "1");

    messages.expectAsk(CancelConfirmText(kReturn), true);
    const ApprovalOutcome c = CancelPurchaseApproval("CT", kReturn);
    ASSERT_TRUE(c.ok) << c.text.toStdString();
    EXPECT_EQ(value("select th_status from jxc_thd"), "0");
    EXPECT_EQ(snapshot(), (QList<QString>{"10010001=2,10010002=10", "IMEI-A=1,IMEI-B=1", "0", "0"}));
    EXPECT_EQ(CancelPurchaseApproval("CT", kReturn).text, CancelNotApprovedText(kReturn));

    const QString receipt = kReturnTestReceipt;
    // A serial of the receipt sold meanwhile.
    RunSql("update jxc_tkc set t_sl=0 where t_xlh='IMEI-A'");
    EXPECT_EQ(CancelPurchaseApproval("CJ", receipt).text,
              QStringLiteral("该单据CJ26121610001中的串号“IMEI-A”已经出库，不能取消审核！"));
    RunSql("update jxc_tkc set t_sl=1 where t_xlh='IMEI-A'");
    // An approved return line tied to one of the receipt's lines.
    RunSql("update jxc_jhsp set id2=id where j_sn=?", {receipt});
    RunSql("update jxc_thsp set id2=(select min(id) from jxc_jhsp where j_sn=?)", {receipt});
    RunSql("update jxc_thd set th_status=1");
    EXPECT_EQ(CancelPurchaseApproval("CJ", receipt).text,
              QStringLiteral("该单据CJ26121610001已有退货信息，不能取消审核！"));
    EXPECT_EQ(value("select j_status from jxc_jhd where j_sn=?", {receipt}), "1");
    messages.verify();
}
