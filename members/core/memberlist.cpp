/*
 * Builds the SQL of the member list, the purchase, top-up and birthday reports, and changes status
 * and points directly. The builders return text with placeholders and append the values to the
 * caller's params, so the order of appending must match the order of the question marks.
 * Conditions are collected as pieces that begin with and, which need a where clause already begun.
 * HandedMemberConditions keeps one set of advanced conditions for the whole program.
 */
#include "memberlist.h"
#include "dataaccess.h"
#include "members.h"
#include "sqlcontains.h"
#include "textutil.h"
#include <QStringList>

namespace {
QString cleaned(const QString& typed) {
    return ReplaceSpecialChars(typed.trimmed());
}

// The conditions of the filter on the member table m, with " and " before each.
QString filterSql(const MemberFilter& f, const QStringList& textColumns, QVariantList& params) {
    // Status 1 keeps the enabled members and 2 the disabled ones, a null status counting as
    // disabled; other values add no condition. Text that is empty after cleaning adds none either.
    QString w;
    if (!f.levelSn.isEmpty()) {
        w += QStringLiteral(" and m.hl_sn = ?");
        params << f.levelSn;
    }
    if (f.status == 1) w += QStringLiteral(" and coalesce(m.hy_status, 0) <> 0");
    if (f.status == 2) w += QStringLiteral(" and coalesce(m.hy_status, 0) = 0");
    const QString key = cleaned(f.text);
    if (!key.isEmpty()) w += QStringLiteral(" and ") + ContainsAnyOf(textColumns, key, params);
    return w;
}

QString compareSql(const QString& column, const MemberConditions::Comparison& c, QVariantList& params) {
    // Indexed by c.op, so the order is fixed: 0 equal, 1 greater, 2 less, and op must stay within
    // 0 to 2. Null columns compare as 0, so below 100 also finds members without a figure.
    static const char* ops[] = {" = ?", " > ?", " < ?"};
    params << c.value.toVariant();
    return QStringLiteral(" and coalesce(") + column + QStringLiteral(", 0)") + QLatin1String(ops[c.op]);
}

QString advancedSql(const MemberConditions& a, QVariantList& params) {
    QString w;
    // A set option filters even when its text is empty, whereas an empty id number or address adds
    // nothing. The status in the conditions is not handled here but in listFilterSql.
    if (a.optionSn) {
        w += QStringLiteral(" and m.hh_sn = ?");
        params << *a.optionSn;
    }
    if (a.points) w += compareSql("m.hy_jf", *a.points, params);
    if (a.spent) w += compareSql("m.hy_zje", *a.spent, params);
    if (a.stored) w += compareSql("m.hy_zhje", *a.stored, params);
    // Both ends belong to the range. The columns are compared as text, which follows the calendar
    // as long as the dates are written yyyy-MM-dd.
    const auto between = [&](const char* column, const MemberConditions::Days& d) {
        w += QStringLiteral(" and %1 >= ? and %1 <= ?").arg(QLatin1String(column));
        params << d.first << d.second;
    };
    if (a.birthday) between("m.hy_sr", *a.birthday);
    if (a.joined) between("m.hy_jrrq", *a.joined);
    if (a.expiry) between("m.hy_dqrq", *a.expiry);
    const auto contains = [&](const char* column, const QString& text) {
        const QString key = cleaned(text);
        if (!key.isEmpty()) w += QStringLiteral(" and ") + ContainsAnyOf({QLatin1String(column)}, key, params);
    };
    if (a.idNumber) contains("m.hy_zjhm", *a.idNumber);
    if (a.address) contains("m.hy_address", *a.address);
    return w;
}

// A time stamp sorts after its bare day as text: 2024-03-15 10:20:00 is greater than 2024-03-15.
// Without the added time the sales of the last day would drop out.
QString dayEnd(const QString& day) {
    return day + QStringLiteral(" 23:59:59");
}
} // namespace

namespace {
QString listFilterSql(const MemberFilter& f, QVariantList& params) {
    MemberFilter own = f;
    // A status chosen in the advanced conditions replaces the simple one on a copy of the filter;
    // 0 leaves the simple one in force.
    if (f.advanced && f.advanced->status != 0) own.status = f.advanced->status;
    QString w = filterSql(own, {"m.hy_bh", "m.hy_jm", "m.hy_name", "m.hy_tele", "m.hy_mobile"}, params);
    if (f.advanced) w += advancedSql(*f.advanced, params);
    return w;
}
} // namespace

// Returns a reference to one static slot, so a caller can both set and empty it, and what is set
// stays until someone changes it.
std::optional<MemberConditions>& HandedMemberConditions() {
    static std::optional<MemberConditions> handed;
    return handed;
}

QString MemberListSql(const MemberFilter& f, QVariantList& params) {
    // Comes first because its placeholder stands before those of the filter. That condition also
    // opens the where clause that the filter's pieces continue.
    params << kWalkInMemberSn;
    // The left joins keep members whose level or discount option has no row; the joined names are
    // then null. The newest members come first.
    return QStringLiteral(
               "select m.id, m.hy_sn, m.hy_bh, m.hy_name, m.hy_jm, m.hy_status, "
               "case when coalesce(m.hy_status, 0) <> 0 then '可用' else '不可用' end as hy_zt, m.hy_sex, "
               "m.hy_jrrq, m.hh_sn, h.hh_name, m.hl_sn, f.hl_name, f.hl_zk, m.hy_jf, m.hy_zje, m.hy_zhje, "
               "case when coalesce(m.hy_sj, 0) <> 0 then '是' else '否' end as hy_sjtxt, "
               "case when coalesce(m.hy_qx, 0) <> 0 then '有期限' else '无期限' end as hy_qxtxt, m.hy_dqrq, "
               "m.hy_sr, m.hy_tele, m.hy_mobile, m.hy_email, m.hy_zjlx, m.hy_zjhm, m.hy_dwzy, m.hy_address, "
               "m.hy_qtxx, m.hy_note "
               "from jxc_hyxx m left join jxc_hyfl f on f.hl_sn = m.hl_sn "
               "left join jxc_hyyh h on h.hh_sn = m.hh_sn where m.hy_sn <> ?") +
           listFilterSql(f, params) + QStringLiteral(" order by m.id desc");
}

void ToggleMemberStatus(const QString& memberSn) {
    // Done in one statement, so the new status follows from the stored one and not from what a
    // screen shows. A null status counts as off and becomes 1.
    RunSql("update jxc_hyxx set hy_status = case when coalesce(hy_status, 0) <> 0 then 0 else 1 end "
           "where hy_sn = ?",
           {memberSn});
}

void ClearMemberPoints(const QString& memberSn) {
    RunSql("update jxc_hyxx set hy_jf = 0 where hy_sn = ?", {memberSn});
}

int ClearFilteredPoints(const MemberFilter& f) {
    QVariantList params;
    // The text is looked for in these three columns, and f.advanced is not read. With no level,
    // status 0 and no text there is no condition left, and every row of jxc_hyxx loses its points.
    const QString where = filterSql(f, {"m.hy_bh", "m.hy_jm", "m.hy_name"}, params);
    // The conditions name the member as m; the update reaches the same rows through their ids.
    return RunSqlCount(QStringLiteral("update jxc_hyxx set hy_jf = 0 where id in (select m.id from jxc_hyxx m "
                                      "where 1 = 1") +
                           where + QStringLiteral(")"),
                       params);
}

QString MemberPurchasesSql(const QString& fromDay, const QString& toDay, const QString& text,
                           QVariantList& params) {
    // Order matters: the two days, then the note to leave out, then whatever the text search adds.
    // The note test treats null as empty, since a null compared with a value would drop the sale.
    params << fromDay << dayEnd(toDay) << QStringLiteral("gd");
    // Gives one row for each sold line with a quantity above 0. Sales without a known member are
    // left out by the inner join, while lines whose goods are unknown stay, with an empty goods
    // name. pos_zhj is the price times the line's discount factor.
    QString sql = QStringLiteral(
        "select h.pos_xsrq, m.hy_bh, m.hy_name, l.g_sn, g.g_name, g.dw_name, l.pos_dj, l.pos_dzl, "
        "l.pos_dj * l.pos_dzl as pos_zhj, l.pos_sl, l.pos_zje, h.a_name, "
        "case h.pos_zffs when 1 then '现金结账' when 2 then '储值卡结账' when 3 then '银行卡结账' "
        "when 4 then '代金券结账' when 5 then '联合结账' when 6 then '计次卡' else '' end as pos_zffstxt "
        "from jxc_posxssp l join jxc_posxsd h on h.gl_djh = l.gl_djh "
        "join jxc_hyxx m on m.hy_sn = h.hy_sn left join jxc_goods g on g.g_sn = l.g_sn "
        "where h.pos_xsrq >= ? and h.pos_xsrq <= ? and coalesce(h.pos_note, '') <> ? and l.pos_sl > 0");
    const QString key = cleaned(text);
    if (!key.isEmpty()) sql += QStringLiteral(" and ") + ContainsAnyOf({"m.hy_bh", "m.hy_name", "m.hy_jm"}, key, params);
    return sql + QStringLiteral(" order by h.pos_xsrq desc, h.id desc, l.id");
}

QString MemberTopUpsSql(const QString& fromDay, const QString& toDay, const QString& text,
                        QVariantList& params) {
    params << fromDay << dayEnd(toDay);
    // xf_sjcr adds xf_je and xf_yhje, so 100 and 20 give 120, but is 0 for 计次卡续费. No kind of entry
    // is filtered out: the rows of TransferBalance appear too, the giver's with a negative amount.
    QString sql = QStringLiteral(
        "select x.xf_rq, m.hy_bh, m.hy_name, x.xf_je, "
        "case when x.xf_zt = '计次卡续费' then 0 else coalesce(x.xf_je, 0) + coalesce(x.xf_yhje, 0) end "
        "as xf_sjcr, x.xf_zt, x.xf_note, x.a_name "
        "from jxc_hyxf x join jxc_hyxx m on m.hy_sn = x.hy_sn where x.xf_rq >= ? and x.xf_rq <= ?");
    const QString key = cleaned(text);
    if (!key.isEmpty()) sql += QStringLiteral(" and ") + ContainsAnyOf({"m.hy_bh", "m.hy_jm"}, key, params);
    return sql + QStringLiteral(" order by x.xf_rq desc, x.id desc");
}

int BirthdayDays(int typed) {
    // Zero and negative input fall back to 10 days; 5 stays 5.
    return typed <= 0 ? 10 : typed;
}

QString BirthdaysSql(const QDate& today, int days, QVariantList& params) {
    // The length test leaves out birthdays too short to hold a month and day at characters 6 to
    // 10.
    const QString cols = QStringLiteral(
        "select id, hy_sn, hy_bh, hy_name, hy_sr, hy_sex, hy_tele, hy_mobile, hy_email, hy_address, hy_note "
        "from jxc_hyxx where hy_sn <> ? and length(coalesce(hy_sr, '')) >= 10");
    params << kWalkInMemberSn;
    const QDate last = today.addDays(days);
    // A span of 365 days or more covers every birthday, so no range is added. It returns before
    // the two bounds are appended, because this text has no placeholders for them.
    if (today.daysTo(last) >= 365) return cols + QStringLiteral(" order by id");
    // Only month and day are compared, both ends included. From 2024-03-15 with 10 days the range
    // is 03-15 to 03-25. From 2024-12-28 it ends on 2025-01-07, and as no text is both at least
    // 12-28 and at most 01-07, the two tests are joined by or.
    const QString from = today.toString("MM-dd"), to = last.toString("MM-dd");
    params << from << to;
    // Past the turn of the year the range is the end of this year and the start of the next.
    const QString cond = last.year() == today.year()
                             ? QStringLiteral(" and substr(hy_sr, 6, 5) >= ? and substr(hy_sr, 6, 5) <= ?")
                             : QStringLiteral(" and (substr(hy_sr, 6, 5) >= ? or substr(hy_sr, 6, 5) <= ?)");
    return cols + cond + QStringLiteral(" order by id");
}
