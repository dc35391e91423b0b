/*
 * Builds the cashier report's two levels: totals per operator name and the receipts behind them.
 * Both take their conditions from receiptsWhere, so the same period, held-sale rule and cashier
 * filter apply to each. The period is bound directly into the query here, and periodColumn stays
 * unset.
 */
#include "possytj.h"
#include "dataaccess.h"
#include "posph.h"
#include "posreprint.h"

namespace {
const char* const kMoney = "￥,0.00;-￥,0.00";

// The receipts of the period, held sales left out; the cashier's condition when one is chosen.
QString receiptsWhere(const QString& from, const QString& to, const QString& cashier, QVariantList& values) {
    // The text and the values are extended in step: from, to, then the cashier if one is chosen.
    // The caller must put this text behind its other placeholders or have none, as both callers
    // do.
    QString w = "d.pos_xsrq >= ? and d.pos_xsrq <= ? and " + PosReceiptNotHeld("d.");
    values << from << to;
    // AnyPosCashier trims before it compares, so a cashier of blanks means all; the pattern is
    // trimmed in the same way.
    if (!AnyPosCashier(cashier)) {
        w += " and d.a_name like ? escape '\\'";
        values << LikeContains(cashier.trimmed());
    }
    return w;
}
} // namespace

// If codes 03 and 07 share one name, the inner select yields a single row with 07. Joined directly
// to jxc_admin, a receipt of 50.00 would match twice and count as 100.00. The join also limits the
// totals to names that exist in jxc_admin.
DataSource PosCashierTotalsSource(const QString& from, const QString& to, const QString& cashier) {
    DataSource s;
    s.name = "possytj1";
    // One row per operator name: the largest code where several operators share it, and no receipt
    // counted twice for them.
    s.select = "select max(a.a_sn) as a_sn, d.a_name, sum(d.pos_yfje) as yfje, sum(d.pos_sfje) as sfje from "
               "jxc_posxsd d join (select a_name, max(a_sn) as a_sn from jxc_admin group by a_name) a on "
               "a.a_name = d.a_name where " +
               receiptsWhere(from, to, cashier, s.selectValues);
    s.groupBy = "d.a_name";
    s.orderBy = "d.a_name";
    s.columns << SourceColumn("a_sn", QStringLiteral("收银员编号"), 90).count(QStringLiteral("记录数："))
              << SourceColumn("a_name", QStringLiteral("收银员名称"), 120)
              << SourceColumn("yfje", QStringLiteral("应收金额"), 110).format(kMoney).sum()
              << SourceColumn("sfje", QStringLiteral("实收金额"), 110).format(kMoney).sum();
    return s;
}

// Reads the receipt headers without a join or grouping, so each receipt is one row and the footer
// sums add it once. The cashier's name is carried along as a hidden column.
DataSource PosCashierReceiptsSource(const QString& from, const QString& to, const QString& cashier) {
    DataSource s;
    s.name = "possytj2";
    s.select =
        "select d.gl_djh, d.pos_xsrq, d.pos_yfje, d.pos_sfje, d.pos_mlje, d.pos_xj, d.pos_czk, d.pos_yhk, "
        "d.pos_djq, d.pos_wxje, d.a_name from jxc_posxsd d where " +
        receiptsWhere(from, to, cashier, s.selectValues);
    // Receipts of the same second are ordered by id, the later one first.
    s.orderBy = "d.pos_xsrq desc, d.id desc";
    s.columns << SourceColumn("gl_djh", QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："))
              << SourceColumn("pos_xsrq", QStringLiteral("开单日期"), 140)
              << SourceColumn("pos_yfje", QStringLiteral("应收金额"), 100).format(kMoney).sum()
              << SourceColumn("pos_sfje", QStringLiteral("实收金额"), 100).format(kMoney).sum()
              << SourceColumn("pos_mlje", QStringLiteral("抹零金额"), 80).format("0.00").sum()
              << SourceColumn("pos_xj", QStringLiteral("现金"), 80).format("0.00").sum()
              << SourceColumn("pos_czk", QStringLiteral("储值卡"), 80).format("0.00").sum()
              << SourceColumn("pos_yhk", QStringLiteral("银行卡"), 80).format("0.00").sum()
              << SourceColumn("pos_djq", QStringLiteral("代金券"), 80).format("0.00").sum()
              << SourceColumn("pos_wxje", QStringLiteral("微信支付宝"), 90).format("0.00").sum()
              << SourceColumn("a_name", QStringLiteral("收银员"), 80).hidden();
    return s;
}
