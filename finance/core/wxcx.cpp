/*
 * Describes the list of online payment records in jxc_wxfk, filtered by time, keyword and wallet,
 * and deletes single records by id. The filter text and its bound values grow together, so a new
 * condition must append both in the same order.
 */
#include "wxcx.h"
#include "dataaccess.h"
#include "textutil.h"

DataSource OnlinePayRecordsSource(const QString& from, const QString& to, const QString& key,
                                  WalletKind wallet) {
    DataSource s;
    s.name = "wxcx";
    // Fees are divided by 100.0, not 100, to keep the fraction: 1250 is shown as 12.50.
    s.select =
        "select id, gl_djh, auth_code, total_fee / 100.0 as je, trade_type, wx_flag, mch_create_ip, wx_time, "
        "a_name, err_msg, transaction_id, out_transaction_id, out_trade_no, refund_fee / 100.0 as tkje, "
        "service, err_code, mch_id, time_end from jxc_wxfk where wx_time >= ? and wx_time <= ?";
    // The end day gets its last second appended, because wx_time carries a time of day and a bare
    // date would cut that day off.
    s.selectValues << from << to + QStringLiteral(" 23:59:59");
    const QString k = key.trimmed();
    if (!k.isEmpty()) {
        const QString like = LikeContains(ReplaceSpecialChars(k).toLower());
        s.select +=
            " and (lower(coalesce(gl_djh, '')) like ? escape '\\' or lower(coalesce(a_name, '')) like ? "
            "escape '\\')";
        s.selectValues << like << like;
    }
    // Records without a trade type are listed under Weixin. Any other wallet value adds no
    // condition and shows both kinds.
    if (wallet == WalletKind::Weixin)
        s.select += " and (trade_type like '%weixin%' or coalesce(trade_type, '') = '')";
    else if (wallet == WalletKind::Alipay)
        s.select += " and trade_type like '%alipay%'";
    s.orderBy = "id desc";
    s.columns
        << SourceColumn("id", "id").hidden()
        << SourceColumn("gl_djh", QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："))
        << SourceColumn("auth_code", QStringLiteral("授权码"), 150)
        << SourceColumn("je", QStringLiteral("交易额"), 90).format(QStringLiteral("￥,0.00;-￥,0.00")).sum()
        << SourceColumn("trade_type", QStringLiteral("交易类型"), 110)
        << SourceColumn("wx_flag", QStringLiteral("业务类型"), 60)
        << SourceColumn("mch_create_ip", QStringLiteral("操作员IP"), 100)
        << SourceColumn("wx_time", QStringLiteral("时间"), 140)
        << SourceColumn("a_name", QStringLiteral("操作员"), 80)
        << SourceColumn("err_msg", QStringLiteral("提示信息"), 100)
        << SourceColumn("transaction_id", QStringLiteral("机器订单号"), 150)
        << SourceColumn("out_transaction_id", QStringLiteral("第三方订单号"), 150);
    // These fields are carried in the rows without being displayed, so their field names serve as
    // captions.
    for (const char* f : {"out_trade_no", "tkje", "service", "err_code", "mch_id", "time_end"})
        s.columns << SourceColumn(QString::fromLatin1(f), QString::fromLatin1(f)).hidden();
    return s;
}

void DeleteOnlinePayRecord(qint64 id) {
    RunSql("delete from jxc_wxfk where id = ?", {id});
}
