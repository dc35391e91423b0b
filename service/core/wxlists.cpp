/*
 * Builds the descriptions of the repair lists (SQL text, bound values, filter columns, order and
 * display columns) and runs no query itself. Most builders start from orderBase, append their
 * conditions to the shared join text, then set the columns; the parts lists write their own joins
 * instead. The roads and states fixed in the SQL text are the codes declared in wxgl.h: unfinished
 * lists exclude state "2", while the finished and statistics lists require it. Each bound value
 * must be added in the order its "?" stands in the select, and a column's key must match a name or
 * alias the select returns.
 */
#include "wxlists.h"
#include "wxgl.h"

namespace repair {

namespace {
using C = SourceColumn;

// Decodes the UTF-8 literals used for the captions, so this source has to stay UTF-8 or the
// Chinese headings come out garbled.
QString S(const char* t) {
    return QString::fromUtf8(t);
}

// The order with its registration, handler, operator, shop and customer; the state as text.
const char* const kOrderFrom =
    " from jxc_wxdjlist o left join jxc_wxdj r on r.wx_bh=o.wx_bh left join jxc_user u on u.u_sn=o.u_sn "
    "left join jxc_ckxx w on w.ck_sn=o.ck_sn2 left join jxc_khxx k on k.kh_sn=o.kh_sn where 1=1 ";

// Puts the state texts into the SQL, so a change of wording has to be made here as well as in
// StateText. A state outside the four codes, or a null one, gives an empty text.
const char* const kStateCase = "case o.wx_status when '0' then '处理中' when '1' then '待取机' when '3' then "
                               "'已通知' when '2' then '已取机' else '' end";

// Defaults for lists whose SQL calls the order table "o": dated by wx_rq, restricted by the shop
// in ck_sn2, newest order first. A caller with other needs overwrites single fields afterwards; a
// select without the alias "o" can't use them.
DataSource orderBase(const QString& name) {
    DataSource s;
    s.name = name;
    s.periodColumn = QStringLiteral("o.wx_rq");
    s.warehouseColumn = QStringLiteral("o.ck_sn2");
    s.orderBy = QStringLiteral("o.id desc");
    return s;
}

// The open-order list of both windows.
QList<SourceColumn> openOrderColumns(const QString& countText) {
    // These keys mirror the names in openOrderSelect, and the two have to change together. The raw
    // wx_status travels as a hidden column next to its text, so a window can test the code instead
    // of comparing Chinese wording.
    return {C("gl_djh", S("维修单编号"), 130).count(countText),
            C("wx_rq", S("维修日期"), 90),
            C("wx_pjfy", S("配件费用"), 80).format("0.00").sum("0.00"),
            C("wx_wxfy", S("修理费用"), 80).format("0.00").sum("0.00"),
            C("wx_zje", S("本单合计费用"), 90).format("0.00").sum("0.00"),
            C("u_name", S("经办人"), 70),
            C("a_name", S("操作员"), 70),
            C("wx_lxr", S("联系人"), 70),
            C("wx_tele", S("联系电话"), 90),
            C("wx_khsm", S("客户申明"), 100),
            C("wx_isbx", S("是否保修"), 60),
            C("state_text", S("当前状态"), 60),
            C("wx_status", S("状态"), 10).hidden()};
}

// The text ends inside the where clause ("where 1=1 "), so callers continue it directly with "and
// ...". Left joins keep an order in the list even when its registration, handler, shop or customer
// row is gone; those cells are then null.
QString openOrderSelect() {
    return QStringLiteral(
               "select o.gl_djh, o.wx_rq, o.wx_pjfy, o.wx_wxfy, o.wx_zje, u.u_name, o.a_name, o.wx_lxr, "
               "o.wx_tele, o.wx_khsm, o.wx_isbx, ") +
           QString::fromUtf8(kStateCase) + QStringLiteral(" as state_text, o.wx_status") +
           QString::fromUtf8(kOrderFrom);
}

// These use the aliases "o" and "r", so a select searched with them must join both the order and
// the registration.
const QStringList kDoneKeys = {QStringLiteral("o.gl_djh"), QStringLiteral("o.wx_note"),
                               QStringLiteral("r.wx_name"), QStringLiteral("r.wx_ggxh"),
                               QStringLiteral("o.g_xlh")};

// Returns the SQL piece and appends its value in the same call, which keeps placeholder and value
// paired. An empty road adds neither, so both roads are listed. Call it at the point where the
// piece joins the select, after the values of earlier placeholders.
QString roadCondition(const QString& road, QVariantList& values) {
    if (road.isEmpty()) return QString();
    values << road;
    return QStringLiteral("and o.wx_flag=? ");
}
} // namespace

// Turns the type entry chosen in a window into a road code. Any other entry gives an empty string,
// which roadCondition takes as no restriction: "售后维修" gives "0", "专业维修" gives "1".
QString RoadOfTypeEntry(const QString& entry) {
    if (entry == QStringLiteral("售后维修")) return kRoadAfterSales;
    if (entry == QStringLiteral("专业维修")) return kRoadWalkIn;
    return QString();
}

// The rows start from the orders, so a registration is listed only while it has a walk-in order
// not yet picked up. Once its last order reaches state "2" it drops out of this list.
DataSource OpenRegistrationsSource() {
    DataSource s = orderBase(QStringLiteral("wxgl_registrations"));
    s.select =
        QStringLiteral("select r.wx_bh, r.wx_name, r.wx_ggxh, r.dw_name, r.color_name, r.g_xlh, r.wx_rq as "
                       "reg_rq, r.wx_bxsj, r.a_name, w.ck_name, r.wx_bz") +
        QString::fromUtf8(kOrderFrom) + QStringLiteral("and o.wx_flag='1' and o.wx_status<>'2' ");
    // The list shows the registration's own date (reg_rq), so the period has to work on that date
    // too and not on the order's wx_rq set by orderBase.
    s.periodColumn = QStringLiteral("r.wx_rq");
    s.keyColumns = {QStringLiteral("r.wx_name"), QStringLiteral("r.g_xlh"), QStringLiteral("r.wx_ggxh"),
                    QStringLiteral("r.wx_bz")};
    s.orderBy = QStringLiteral("r.id desc");
    s.columns = {C("wx_bh", S("登记号"), 80).count(S("记录数：")),
                 C("wx_name", S("手机名称"), 100),
                 C("wx_ggxh", S("规格型号"), 90),
                 C("dw_name", S("单位"), 50),
                 C("color_name", S("颜色"), 50),
                 C("g_xlh", S("串号"), 120),
                 C("reg_rq", S("登记日期"), 90),
                 C("wx_bxsj", S("保修时间(天)"), 80),
                 C("a_name", S("操作员"), 70),
                 C("ck_name", S("分店名称"), 90),
                 C("wx_bz", S("备注"), 120)};
    return s;
}

// The unfinished orders of one registration, under the same road and state conditions as
// OpenRegistrationsSource, so a registration listed there finds its orders here.
DataSource RegistrationOrdersSource(const QString& registrationNo) {
    DataSource s = orderBase(QStringLiteral("wxgl_orders"));
    s.select = openOrderSelect() + QStringLiteral("and o.wx_flag='1' and o.wx_status<>'2' and o.wx_bh=? ");
    s.selectValues = {registrationNo};
    s.columns = openOrderColumns(S("记录数："));
    return s;
}

// With a serial this is the phone's unfinished after-sales repairs, hence the caption that counts
// repairs; an empty serial lists those of every phone.
DataSource OpenAfterSalesSource(const QString& serial) {
    DataSource s = orderBase(QStringLiteral("sjwx_orders"));
    s.select = openOrderSelect() + QStringLiteral("and o.wx_flag='0' and o.wx_status<>'2' ");
    if (!serial.isEmpty()) {
        s.select += QStringLiteral("and o.g_xlh=? ");
        s.selectValues = {serial};
    }
    // Removes the date column set by orderBase, so an order that has been open for a long time
    // isn't tied to a period.
    s.periodColumn.clear();
    s.columns = openOrderColumns(S("维修次数："));
    return s;
}

// Finished orders are dated by wx_rq, not by the pick-up day: an order with wx_rq 30 January and
// wx_qjrq 2 February belongs to January.
DataSource DoneOrdersSource(const QString& road) {
    DataSource s = orderBase(QStringLiteral("wx_done"));
    s.select =
        QStringLiteral("select o.gl_djh, o.wx_rq, r.wx_name, r.wx_ggxh, r.color_name, o.g_xlh, r.wx_xsrq, "
                       "o.wx_pjfy, o.wx_wxfy, o.wx_zje, u.u_name, o.a_name, w.ck_name, o.wx_note") +
        QString::fromUtf8(kOrderFrom) + QStringLiteral("and o.wx_status='2' ");
    s.select += roadCondition(road, s.selectValues);
    s.keyColumns = kDoneKeys;
    s.columns = {C("gl_djh", S("维修单号"), 130).count(S("记录数：")),
                 C("wx_rq", S("维修日期"), 90),
                 C("wx_name", S("手机名称"), 100),
                 C("wx_ggxh", S("规格型号"), 90),
                 C("color_name", S("颜色"), 50),
                 C("g_xlh", S("串号"), 120),
                 C("wx_xsrq", S("销售日期"), 90),
                 C("wx_pjfy", S("配件费用"), 80).format("0.00").sum("0.00"),
                 C("wx_wxfy", S("维修费用"), 80).format("0.00").sum("0.00"),
                 C("wx_zje", S("合计费用"), 80).format("0.00").sum("0.00"),
                 C("u_name", S("经办人"), 70),
                 C("a_name", S("操作员"), 70),
                 C("ck_name", S("分店名称"), 90),
                 C("wx_note", S("备注"), 120)};
    // Index 6 is wx_xsrq, counted from gl_djh as 0; inserting or moving a column before it means
    // changing this number. The select still returns the field, only the display column goes. With
    // an empty road the column stays, because after-sales orders are in the list too.
    if (road == kRoadWalkIn) s.columns.removeAt(6); // walk-in phones have no sale date
    return s;
}

// Starts from an empty source because the SQL has no order table "o" for the defaults of orderBase
// to refer to. The left join keeps a line whose goods record is missing, with only its code and
// figures filled.
DataSource OrderPartsSource(const QString& orderNo) {
    DataSource s;
    s.name = QStringLiteral("wx_parts");
    s.select =
        QStringLiteral("select l.g_sn, g.g_name, g.gg_name, g.color_name, g.dw_name, l.wx_dj, l.wx_sl, "
                       "l.wx_zje from jxc_wxsp l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? ");
    s.selectValues = {orderNo};
    s.orderBy = QStringLiteral("l.id");
    // Quantity and amount are totalled, the unit price isn't: a sum of prices would mean nothing.
    s.columns = {C("g_sn", S("配件编号"), 90).count(S("记录数：")),
                 C("g_name", S("名称"), 120),
                 C("gg_name", S("规格型号"), 90),
                 C("color_name", S("颜色"), 50),
                 C("dw_name", S("单位"), 50),
                 C("wx_dj", S("单价"), 70).format("0.00"),
                 C("wx_sl", S("数量"), 60).format("0.##").sum("0.##"),
                 C("wx_zje", S("总金额"), 80).format("0.00").sum("0.00")};
    return s;
}

// Selects the same orders as DoneOrdersSource for the same road, with more detail. The sale date
// column stays for both roads here.
DataSource StatOrdersSource(const QString& road) {
    DataSource s = orderBase(QStringLiteral("wx_stat_orders"));
    s.select = QStringLiteral(
                   "select o.gl_djh, o.wx_rq, r.wx_name, o.g_xlh, r.wx_ggxh, r.color_name, o.wx_pjfy, "
                   "o.wx_wxfy, o.wx_zje, o.wx_isbx, r.wx_xsrq, w.ck_name, o.wx_qjrq, o.wx_lxr, o.wx_tele, "
                   "o.wx_bysj, o.wx_khsm, u.u_name, o.a_name") +
               QString::fromUtf8(kOrderFrom) + QStringLiteral("and o.wx_status='2' ");
    s.select += roadCondition(road, s.selectValues);
    s.keyColumns = kDoneKeys;
    s.columns = {C("gl_djh", S("单据号"), 130).count(S("记录数：")),
                 C("wx_rq", S("维修日期"), 90),
                 C("wx_name", S("手机名称"), 100),
                 C("g_xlh", S("手机串号"), 120),
                 C("wx_ggxh", S("规格型号"), 90),
                 C("color_name", S("颜色"), 50),
                 C("wx_pjfy", S("配件费用"), 80).format("0.00").sum("0.00"),
                 C("wx_wxfy", S("维修费用"), 80).format("0.00").sum("0.00"),
                 C("wx_zje", S("合计费用"), 80).format("0.00").sum("0.00"),
                 C("wx_isbx", S("维修类型"), 60),
                 C("wx_xsrq", S("销售日期"), 90),
                 C("ck_name", S("分店名称"), 90),
                 C("wx_qjrq", S("取机日期"), 90),
                 C("wx_lxr", S("联系人"), 70),
                 C("wx_tele", S("联系电话"), 90),
                 C("wx_bysj", S("备用手机"), 90),
                 C("wx_khsm", S("客户申明"), 100),
                 C("u_name", S("经办人"), 70),
                 C("a_name", S("操作员"), 70)};
    return s;
}

// Adds up the finished orders per shop and warranty choice. Two orders of one shop with the same
// choice and totals of 50.00 and 30.00 make one row of 80.00.
DataSource StatSummarySource() {
    DataSource s = orderBase(QStringLiteral("wx_stat_summary"));
    s.select =
        QStringLiteral("select o.ck_sn2, w.ck_name, o.wx_isbx, sum(o.wx_pjfy) as pjfy, sum(o.wx_wxfy) as "
                       "wxfy, sum(o.wx_zje) as zje") +
        QString::fromUtf8(kOrderFrom) + QStringLiteral("and o.wx_status='2' ");
    // Search columns are fields of the single orders, not of the grouped result, and leave out the
    // registration's fields that kDoneKeys has.
    s.keyColumns = {QStringLiteral("o.gl_djh"), QStringLiteral("o.wx_note"), QStringLiteral("o.g_xlh")};
    s.groupBy = QStringLiteral("o.ck_sn2, w.ck_name, o.wx_isbx");
    // Replaces the default o.id desc, since a grouped row has no single order id to sort by.
    s.orderBy = QStringLiteral("o.ck_sn2, o.wx_isbx");
    // Hidden, but needed to open a row's orders: StatSummaryDetailSource takes this shop number
    // together with wx_isbx.
    s.columns = {C("ck_sn2", S("分店编号"), 10).hidden(),
                 C("ck_name", S("分店名称"), 100).count(S("记录数：")),
                 C("wx_isbx", S("维修类型"), 70),
                 C("pjfy", S("配件费用"), 80).format("0.00").sum("0.00"),
                 C("wxfy", S("维修费用"), 80).format("0.00").sum("0.00"),
                 C("zje", S("合计费用"), 80).format("0.00").sum("0.00")};
    return s;
}

// Lists the orders behind one summary row. coalesce lets an empty argument find orders whose shop
// or choice is null, which a plain "=" would never match. The values are bound in the order shop,
// then choice.
DataSource StatSummaryDetailSource(const QString& shopSn, const QString& warrantyChoice) {
    DataSource s = orderBase(QStringLiteral("wx_stat_detail"));
    s.select =
        QStringLiteral(
            "select o.gl_djh, o.wx_rq, r.wx_name, o.g_xlh, r.color_name, r.wx_ggxh, o.wx_pjfy, "
            "o.wx_wxfy, o.wx_zje, o.wx_isbx, o.wx_qjrq, o.wx_bxsj, o.wx_khsm, o.wx_lxr, o.wx_tele, "
            "u.u_name, o.a_name") +
        QString::fromUtf8(kOrderFrom) +
        QStringLiteral("and o.wx_status='2' and coalesce(o.ck_sn2,'')=? and coalesce(o.wx_isbx,'')=? ");
    s.selectValues = {shopSn, warrantyChoice};
    s.keyColumns = {QStringLiteral("o.gl_djh"), QStringLiteral("o.wx_note"), QStringLiteral("o.g_xlh")};
    s.columns = {C("gl_djh", S("单据号"), 130).count(S("记录数：")),
                 C("wx_rq", S("维修日期"), 90),
                 C("wx_name", S("手机名称"), 100),
                 C("g_xlh", S("手机串号"), 120),
                 C("color_name", S("颜色"), 50),
                 C("wx_ggxh", S("规格型号"), 90),
                 C("wx_pjfy", S("配件费用"), 80).format("0.00").sum("0.00"),
                 C("wx_wxfy", S("维修费用"), 80).format("0.00").sum("0.00"),
                 C("wx_zje", S("合计费用"), 80).format("0.00").sum("0.00"),
                 C("wx_isbx", S("维修类型"), 60),
                 C("wx_qjrq", S("取机时间"), 90),
                 C("wx_bxsj", S("保修时间"), 60),
                 C("wx_khsm", S("客户申明"), 100),
                 C("wx_lxr", S("联系人"), 70),
                 C("wx_tele", S("联系电话"), 90),
                 C("u_name", S("经办人"), 70),
                 C("a_name", S("操作员"), 70)};
    return s;
}

// One row per part line of a finished order. The order is joined strictly, so a line without its
// order is left out, while the remaining joins may come up empty. Model and colour are the
// phone's; the part's own specification is returned as part_gg. The profit subquery sums the 'xs'
// ledger rows of that order and part, and is null when there are none.
DataSource StatPartsSource(const QString& road) {
    DataSource s = orderBase(QStringLiteral("wx_stat_parts"));
    // The profit and the party come from the order's ledger row of that part.
    s.select = QStringLiteral(
        "select o.gl_djh, o.wx_rq, r.wx_name, r.wx_ggxh, r.color_name, o.g_xlh, r.wx_xsrq, o.wx_sn, "
        "o.wx_sn2, "
        "l.g_sn, g.g_name, g.dw_name, g.gg_name as part_gg, l.wx_dj, l.wx_sl, l.wx_zje, "
        "(select sum(gl.gl_lr) from jxc_goodslist gl where gl.gl_djh=l.gl_djh and gl.g_sn=l.g_sn and "
        "gl.gl_flag='xs') as lr, o.wx_isbx, w.ck_name, o.wx_gzms, k.kh_name, o.wx_lxr, o.wx_note, o.wx_tele, "
        "u.u_name, o.a_name from jxc_wxsp l join jxc_wxdjlist o on o.gl_djh=l.gl_djh left join jxc_wxdj r on "
        "r.wx_bh=o.wx_bh left join jxc_user u on u.u_sn=o.u_sn left join jxc_ckxx w on w.ck_sn=o.ck_sn2 left "
        "join "
        "jxc_khxx k on k.kh_sn=o.kh_sn left join jxc_goods g on g.g_sn=l.g_sn where o.wx_status='2' ");
    s.select += roadCondition(road, s.selectValues);
    s.keyColumns = kDoneKeys;
    // Sorted by the part line's id, as an order with several parts fills several rows that o.id
    // alone would leave in no fixed order.
    s.orderBy = QStringLiteral("l.id desc");
    // The profit column carries ColumnRight::Profit, which ties it to that right; keep the marker
    // when rearranging the columns.
    s.columns = {C("gl_djh", S("单据号"), 130).count(S("记录数：")),
                 C("wx_rq", S("维修日期"), 90),
                 C("wx_name", S("手机名称"), 100),
                 C("wx_ggxh", S("型号"), 90),
                 C("color_name", S("颜色"), 50),
                 C("g_xlh", S("串号"), 120),
                 C("wx_xsrq", S("销售日期"), 90),
                 C("wx_sn", S("原SN号码"), 90),
                 C("wx_sn2", S("新SN号码"), 90),
                 C("g_sn", S("配件编号"), 90),
                 C("g_name", S("配件名称"), 100),
                 C("dw_name", S("单位"), 50),
                 C("part_gg", S("规格型号"), 90),
                 C("wx_dj", S("单价"), 70).format("0.00"),
                 C("wx_sl", S("数量"), 60).format("0.##").sum("0.##"),
                 C("wx_zje", S("总金额"), 80).format("0.00").sum("0.00"),
                 C("lr", S("利润"), 80, ColumnRight::Profit).format("0.00").sum("0.00"),
                 C("wx_isbx", S("维修类型"), 60),
                 C("ck_name", S("分店名称"), 90),
                 C("wx_gzms", S("故障描述"), 120),
                 C("kh_name", S("客户名称"), 100),
                 C("wx_lxr", S("联系人"), 70),
                 C("wx_note", S("备注"), 100),
                 C("wx_tele", S("联系电话"), 90),
                 C("u_name", S("经办人"), 70),
                 C("a_name", S("操作员"), 70)};
    return s;
}

} // namespace repair
