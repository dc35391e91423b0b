/*
 * Describes the grids of the member consumption window as DataSource values: receipts, the lines
 * of one receipt, and the ledger rows behind the receipts. The functions only assemble SQL text,
 * bound values and columns; the query is run by whoever takes the source, which also gets the
 * period column to filter on. The receipt and ledger pages share memberFilter and the held-sale
 * condition, so the same filter picks the same members and documents on both. Document numbers
 * starting with XT are returns, and the SQL and the caption both rely on that prefix.
 */
#include "poshy.h"
#include "dataaccess.h"
#include "posreprint.h"

namespace {
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// docNoExpr becomes part of the statement, so pass a column reference such as d.gl_djh, never
// typed text. arg() replaces only a percent sign followed by a digit, so the one in 'XT%'
// survives. Any number without the XT prefix is shown as a sale.
QString typeText(const QString& docNoExpr) {
    return QStringLiteral("case when %1 like 'XT%' then '销售退货单' else '商品销售单' end").arg(docNoExpr);
}

// The members, levels and document kind of both pages; d is the receipt, h its member, f the level.
void memberFilter(const MemberConsumptionFilter& f, QString& sql, QVariantList& values) {
    // Every condition added here begins with "and", so sql must already end in a complete where
    // condition; both callers append PosReceiptNotHeld just before the call.
    const QString member = f.member.trimmed();
    if (!member.isEmpty()) {
        // The brackets hold the three alternatives together. Since "and" binds tighter than "or",
        // without them a match on name or short code would get past the conditions before and
        // after it.
        sql += QStringLiteral(" and (lower(coalesce(h.hy_bh,'')) like ? escape '\\' or lower(coalesce(h.hy_name,'')) "
                              "like ? escape '\\' or lower(coalesce(h.hy_jm,'')) like ? escape '\\')");
        // Lower-cased like the columns it is compared with, so vip01 also finds VIP01. It is bound
        // three times, once for each question mark above.
        const QString like = LikeContains(member.toLower());
        values << like << like << like;
    }
    if (!f.levelSn.isEmpty() && f.levelSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and h.hl_sn=?");
        values << f.levelSn;
    }
    // With All neither prefix is tested, so a receipt whose number starts with something else is
    // listed too.
    if (f.docs == MemberDocFilter::Sales) sql += QStringLiteral(" and d.gl_djh like 'XS%'");
    if (f.docs == MemberDocFilter::Returns) sql += QStringLiteral(" and d.gl_djh like 'XT%'");
}
} // namespace

ComboItems MemberLevelChoices() {
    ComboItems c;
    FillCodeComboWhereAllFirst(c, "jxc_hyfl", "hl_name", QStringLiteral("所有级别"), QString(), "id", "hl_sn");
    // Preselects the all-levels entry, which comes first in the list; its code makes memberFilter
    // leave out the level condition.
    c.current = 0;
    return c;
}

DataSource MemberReceiptsSource(const MemberConsumptionFilter& f) {
    DataSource s;
    s.name = QStringLiteral("poshy");
    // The joins to member and level are inner ones, and that is what drops a receipt when either
    // row is gone. They also supply the aliases h and f that memberFilter and the column list use.
    s.select = QStringLiteral("select d.id, d.gl_djh, d.pos_xsrq, ") + typeText("d.gl_djh") +
               QStringLiteral(" as djlx, h.hy_bh, h.hy_name, f.hl_name, d.pos_yfje, d.pos_sfje, d.pos_mlje, d.pos_xj, "
                              "d.pos_czk, d.pos_yhk, d.pos_djq, d.pos_wxje, d.pos_bcjf, d.a_name from jxc_posxsd d "
                              "join jxc_hyxx h on h.hy_sn=d.hy_sn join jxc_hyfl f on f.hl_sn=h.hl_sn where ") +
               PosReceiptNotHeld("d.");
    // Has to follow the select text, because it appends to the where clause that the text opens.
    memberFilter(f, s.select, s.selectValues);
    s.periodColumn = QStringLiteral("d.pos_xsrq");
    // The id settles the order of receipts with the same sale time, so the newer row stays on top.
    s.orderBy = QStringLiteral("d.pos_xsrq desc, d.id desc");
    s.columns = {SourceColumn("id", "id").hidden(),
                 SourceColumn("gl_djh", QStringLiteral("单据号"), 120).count(QStringLiteral("单据数：")),
                 SourceColumn("pos_xsrq", QStringLiteral("单据日期"), 140),
                 SourceColumn("djlx", QStringLiteral("单据类型"), 80),
                 SourceColumn("hy_bh", QStringLiteral("会员编号"), 90),
                 SourceColumn("hy_name", QStringLiteral("会员名称"), 80),
                 SourceColumn("hl_name", QStringLiteral("会员级别"), 70)};
    // These columns differ only in field and caption. A further amount needs an entry here and its
    // field in the select list above.
    const struct {
        const char* field;
        const char* caption;
    } money[] = {{"pos_yfje", "应付金额"}, {"pos_sfje", "实付金额"}, {"pos_mlje", "抹零金额"},
                 {"pos_xj", "现金"},       {"pos_czk", "储值卡"},    {"pos_yhk", "银行卡"},
                 {"pos_djq", "代金券"},    {"pos_wxje", "微信支付宝"}};
    // The captions are plain char literals holding Chinese text, so they are decoded as UTF-8; the
    // field names are ASCII and need no more than Latin-1.
    for (const auto& m : money)
        s.columns << SourceColumn(QLatin1String(m.field), QString::fromUtf8(m.caption), 85).format(kMoney).sum(kMoney);
    s.columns << SourceColumn("pos_bcjf", QStringLiteral("本次积分"), 70).format("0;-0").sum("0;-0")
              << SourceColumn("a_name", QStringLiteral("操作员"), 80);
    return s;
}

DataSource MemberReceiptLinesSource(const QString& docNo) {
    DataSource s;
    s.name = QStringLiteral("poshymx");
    // Left join, unlike the other two sources: a line whose goods record is gone is still listed,
    // with empty name, specification and unit, so the totals cover the whole receipt.
    s.select = QStringLiteral("select l.id, l.g_sn, coalesce(g.g_name,'') as g_name, coalesce(g.gg_name,'') as "
                              "gg_name, coalesce(g.dw_name,'') as dw_name, l.pos_dj, l.pos_dzl, l.pos_sl, l.pos_zje "
                              "from jxc_posxssp l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=?");
    s.selectValues = {docNo};
    s.orderBy = QStringLiteral("l.id");
    // Price, discount rate and amount are tied to ColumnRight::Sales while the quantity is not. A
    // new column is tied to it only if the argument is given.
    s.columns = {SourceColumn("id", "id").hidden(),
                 SourceColumn("g_sn", QStringLiteral("商品编号"), 90).count(QStringLiteral("商品数：")),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 150),
                 SourceColumn("gg_name", QStringLiteral("规格型号"), 90),
                 SourceColumn("dw_name", QStringLiteral("单位"), 50),
                 SourceColumn("pos_dj", QStringLiteral("单价"), 80, ColumnRight::Sales).format(kMoney),
                 SourceColumn("pos_dzl", QStringLiteral("打折率"), 60, ColumnRight::Sales).format("0.00;0.00"),
                 SourceColumn("pos_sl", QStringLiteral("数量"), 60).format("0.##").sum("0.##"),
                 SourceColumn("pos_zje", QStringLiteral("总金额"), 90, ColumnRight::Sales).format(kMoney).sum(kMoney)};
    return s;
}

DataSource MemberLedgerSource(const MemberConsumptionFilter& f) {
    DataSource s;
    s.name = QStringLiteral("poshysp");
    // The join on gl_djh narrows the ledger to rows that belong to a counter receipt with a
    // member. The margin is profit as a percentage of the amount, so 30 on 120 gives 25.00; a zero
    // or missing amount gives 0, which avoids dividing by zero.
    s.select = QStringLiteral(
                   "select gl.id, gl.gl_djh, gl.gl_kdrq, gl.g_sn, gl.g_name, gl.gg_name, gl.dw_name, gl.gl_dj, "
                   "gl.gl_sl, gl.gl_zje, gl.gl_lr, case when coalesce(gl.gl_zje,0)=0 then 0 else "
                   "round(gl.gl_lr*100/gl.gl_zje, 2) end as gl_mll, h.hy_bh, h.hy_name, f.hl_name, gl.u_name, "
                   "gl.ck_name from jxc_goodslist gl join jxc_posxsd d on d.gl_djh=gl.gl_djh join jxc_hyxx h on "
                   "h.hy_sn=d.hy_sn join jxc_hyfl f on f.hl_sn=h.hl_sn where ") +
               PosReceiptNotHeld("d.");
    memberFilter(f, s.select, s.selectValues);
    // The period applies to the date of the ledger row here, whereas the receipts page filters on
    // the sale time pos_xsrq.
    s.periodColumn = QStringLiteral("gl.gl_kdrq");
    s.orderBy = QStringLiteral("gl.gl_kdrq desc, gl.id desc");
    // Quantity, amount and profit are summed, but the margin is not, since adding up the
    // percentages of single rows would not give the margin of the whole.
    s.columns = {SourceColumn("id", "id").hidden(),
                 SourceColumn("gl_djh", QStringLiteral("单据号"), 120).count(QStringLiteral("记录数：")),
                 SourceColumn("gl_kdrq", QStringLiteral("开单日期"), 90),
                 SourceColumn("g_sn", QStringLiteral("商品编号"), 90),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 140),
                 SourceColumn("gg_name", QStringLiteral("规格型号"), 80),
                 SourceColumn("dw_name", QStringLiteral("单位"), 50),
                 SourceColumn("gl_dj", QStringLiteral("销售单价"), 80, ColumnRight::Sales).format(kMoney),
                 SourceColumn("gl_sl", QStringLiteral("销售数量"), 70).format("0.##").sum("0.##"),
                 SourceColumn("gl_zje", QStringLiteral("总金额"), 90, ColumnRight::Sales).format(kMoney).sum(kMoney),
                 SourceColumn("gl_lr", QStringLiteral("利润"), 80, ColumnRight::Sales).format(kMoney).sum(kMoney),
                 SourceColumn("gl_mll", QStringLiteral("毛利率(%)"), 70, ColumnRight::Sales).format("0.00;-0.00"),
                 SourceColumn("hy_bh", QStringLiteral("会员编号"), 90),
                 SourceColumn("hy_name", QStringLiteral("会员名称"), 80),
                 SourceColumn("hl_name", QStringLiteral("会员类别"), 70),
                 SourceColumn("u_name", QStringLiteral("经办人"), 70),
                 SourceColumn("ck_name", QStringLiteral("仓库名称"), 90)};
    return s;
}

QString MemberReceiptCaption(const QString& docNo) {
    // No receipt number means no caption, rather than a document type standing alone.
    if (docNo.isEmpty()) return QString();
    // Uses the same rule as typeText, so the two must change together: a number starting with XT
    // reads 销售退货单, any other 商品销售单.
    return docNo + QStringLiteral("  ") +
           (docNo.startsWith(QLatin1String("XT")) ? QStringLiteral("销售退货单") : QStringLiteral("商品销售单"));
}
