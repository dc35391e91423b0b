/*
 * Builds sales and returns through the same core calls a document goes through, so tests start
 * from rows those rules wrote. Both helpers put the lines in first, then save a header under the
 * same number; sale() goes on to approve, while pendingReturn() stops before approval.
 */
#include "returnsfixture.h"
#include "core/spxs.h"
#include "core/spxs_add.h"
#include "core/xsth.h"
#include "dataaccess.h"
#include "session.h"

using namespace sales;

void ReturnsTest::SetUp() {
    SalesTest::SetUp();
    RunSql("delete from jxc_yhzh");
    RunSql("insert into jxc_yhzh (yh_sn, yh_name) values ('001', '现金')");
    RunSql("insert into jxc_yhzh (yh_sn, yh_name) values ('002', '银行')");
    params("cs_xt=0, cs_zerocost=1");
}

QString ReturnsTest::sale(const QString& no, const QStringList& scans, const QString& date) {
    for (const QString& s : scans) {
        ScanRequest r{s, "100001", "100001", no, date};
        // EXPECT, since ASSERT cannot be used in a function that returns a value; a failed scan is
        // recorded and the helper carries on.
        EXPECT_GT(ScanBarcode(r).lineId, 0) << s.toStdString();
    }
    SaleHeader h;
    h.docNo = no;
    h.customerSn = "100001";
    h.customerText = "x";
    h.warehouseSn = "100001";
    h.userSn = "100001";
    h.date = date;
    // Read after the scans because it depends on the entered lines: IMEI0001 at 1500 plus 6900002
    // at 20 gives 1520.
    h.received = EntryReceivable(no);
    h.settle = 1;
    h.account = QStringLiteral("现金");
    messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
    EXPECT_TRUE(SaveSale(h).saved);
    EXPECT_TRUE(CheckDj(no).ok);
    return no;
}

qint64 ReturnsTest::pendingReturn(const QString& no,
                                  const QList<std::tuple<QString, int, int, QString>>& lines, Decimal refund,
                                  const QString& wholeSource) {
    // Lines still staged from an earlier call would otherwise be copied into this return.
    ClearTempLines();
    for (const auto& [goods, qty, price, serials] : lines) {
        LineTarget t{LineMode::StageNew, goods, "100001", "100001", 0};
        // The opened line supplies the remaining values; only quantity, price and serials are
        // overwritten.
        LineValues v = OpenReturnLine(t);
        v.qty = Decimal(qty);
        v.price = Decimal(price);
        v.serials = serials;
        EXPECT_TRUE(WriteReturnLine(t, v).ok);
    }
    if (!lines.isEmpty()) CopyStagedToReturn(no);
    ReturnHeader h;
    h.docNo = no;
    h.customerSn = "100001";
    h.customerText = "x";
    h.warehouseSn = "100001";
    h.userSn = "100001";
    h.date = "2026-12-16";
    h.refund = refund;
    h.account = QStringLiteral("现金");
    h.wholeSource = wholeSource;
    messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态"), true, true);
    const ReturnSaveResult r = SaveReturn(h);
    EXPECT_TRUE(r.saved) << r.outcome.text.toStdString();
    return value("select id from jxc_xsthd where gl_djh=? and th_status=0", {no}).toLongLong();
}
