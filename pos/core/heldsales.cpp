/*
 * Moves a sale's lines from the open table jxc_lsxssp to the held table jxc_posxssp and back under
 * the same document number, with a header in jxc_posxsd while it is parked. Each move copies first
 * and deletes second inside one transaction, so the lines are neither lost nor doubled. The list
 * functions only read, while resuming, deleting and purging share deleteHeld. The caller's
 * OpenSale is changed only by ResumeHeldSale, and only after its commit.
 */
#include "heldsales.h"
#include "clock.h"
#include "dataaccess.h"
#include "posxs.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"
#include <QSqlQuery>

namespace {
Decimal dec(const QSqlQuery& q, int c) {
    return Decimal::fromVariant(q.value(c));
}
QString txt(const QSqlQuery& q, int c) {
    return ValueText(q.value(c));
}

// Opens no transaction of its own; its callers hold one around both deletes. The header goes only
// if it carries the held note, so a header with the same number and another note stays.
void deleteHeld(const QString& docNo) {
    RunSql("delete from jxc_posxssp where gl_djh = ?", {docNo});
    RunSql("delete from jxc_posxsd where gl_djh = ? and pos_note = ?", {docNo, kHeldSaleNote});
}

// The member of a held sale as the till shows it, read afresh: points and balance may have moved
// while the sale was parked.
TillMember memberBySn(const QString& memberSn) {
    // An empty number or a member no longer on file gives this blank member, and the sale carries
    // on without one.
    TillMember m;
    if (memberSn.isEmpty()) return m;
    QSqlQuery q = SelectSql("select m.hy_sn, m.hy_bh, m.hy_name, m.hl_sn, f.hl_name, f.hl_zk, m.hy_jf, m.hy_zhje "
                            "from jxc_hyxx m left join jxc_hyfl f on f.hl_sn = m.hl_sn where m.hy_sn = ? "
                            "order by m.id limit 1",
                            {memberSn});
    if (!q.next()) return m;
    m.sn = txt(q, 0);
    m.cardNo = txt(q, 1);
    m.name = txt(q, 2);
    m.levelSn = txt(q, 3);
    m.levelName = txt(q, 4);
    // The left join keeps a member whose level is missing; the discount then falls to 1, which
    // leaves a price of 100 at 100.
    m.levelDiscount = q.value(5).isNull() ? Decimal(1) : dec(q, 5);
    m.points = dec(q, 6);
    m.balance = dec(q, 7);
    return m;
}
} // namespace

Outcome HoldPosSale(const OpenSale& sale, const QString& salesmanSn) {
    // Open lines belong to a document number and a cashier together, so every statement on
    // jxc_lsxssp below filters by both.
    const QString op = session().CurOperName;
    if (!sale.hasLines()) return Outcome::refuse(QString());
    // The member's number is looked up from the card number, not taken from the sale; a blank card
    // parks the sale without a member.
    const QString memberSn =
        sale.member.cardNo.trimmed().isEmpty()
            ? QString()
            : GetSqlValue("select hy_sn from jxc_hyxx where hy_bh = ? order by id limit 1", {sale.member.cardNo});
    // "-1" stands for no salesman chosen and is stored as empty.
    const QString salesman = salesmanSn == QLatin1String("-1") ? QString() : salesmanSn;

    Transaction t;
    // Summed from the stored lines rather than from the sale in memory: lines of 10, 5.5 and 4.5
    // give 20 due.
    const Decimal total = Decimal::fromString(
        GetSqlValue("select coalesce(sum(ls_zje), 0) from jxc_lsxssp where gl_djh = ? and a_name = ?",
                    {sale.docNo, op}));
    // Inserting in id order gives the copies ascending ids, which HeldSaleLines and the resume
    // later sort by.
    RunSql("insert into jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, a_name, g_xlh, "
           "pos_cbj, pos_zcb, pos_lsj, color_name) select gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, "
           "a_name, g_xlh, ls_cbj, ls_zcb, ls_lsj, color_name from jxc_lsxssp where gl_djh = ? and a_name = ? "
           "order by id",
           {sale.docNo, op});
    RunSql("insert into jxc_posxsd (gl_djh, hy_sn, pos_xsrq, pos_yfje, pos_sfje, pos_note, a_name, u_sn, ck_sn) "
           "values (?, ?, ?, ?, 0, ?, ?, ?, ?)",
           {sale.docNo, memberSn, Today(), round2(total).toVariant(), kHeldSaleNote, op, salesman, sale.warehouseSn});
    // Must follow the copy and use the same condition, so exactly the copied lines go.
    RunSql("delete from jxc_lsxssp where gl_djh = ? and a_name = ?", {sale.docNo, op});
    t.commit();
    return Outcome::success(QStringLiteral("挂单成功！"));
}

QList<HeldSale> FindHeldSales(const QString& from, const QString& to, const QString& memberText) {
    QString sql = QStringLiteral(
        "select d.gl_djh, d.pos_xsrq, d.hy_sn, m.hy_bh, m.hy_name, d.pos_yfje, d.a_name from jxc_posxsd d "
        "left join jxc_hyxx m on m.hy_sn = d.hy_sn where d.pos_note = ? and d.pos_xsrq >= ? and "
        "d.pos_xsrq <= ?");
    // The time is appended so that a row stamped 14:00 on the last day still falls within the
    // period.
    QVariantList params{kHeldSaleNote, from, to + QStringLiteral(" 23:59:59")};
    const QString key = ReplaceSpecialChars(memberText.trimmed());
    // With a member text, sales held without a member drop out, because their joined name and card
    // are null and match nothing. The two values are added last, in the order of their
    // placeholders.
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (%1 like ? escape '\\' or %2 like ? escape '\\')")
                   .arg(SearchFoldSql(QStringLiteral("m.hy_name")), SearchFoldSql(QStringLiteral("m.hy_bh")));
        const QString like = SearchKeyLike(key);
        params << like << like;
    }
    sql += QStringLiteral(" order by d.id");
    QList<HeldSale> out;
    QSqlQuery q = SelectSql(sql, params);
    // Column 6, the cashier, comes before column 5 because the struct keeps its Decimal after the
    // texts.
    while (q.next())
        out << HeldSale{txt(q, 0), txt(q, 1), txt(q, 2), txt(q, 3), txt(q, 4), txt(q, 6), dec(q, 5)};
    return out;
}

// The left join still lists a line whose goods record is gone, with no name.
QList<HeldSaleLine> HeldSaleLines(const QString& docNo) {
    QList<HeldSaleLine> out;
    QSqlQuery q = SelectSql("select l.g_sn, g.g_name, l.g_xlh, l.color_name, l.pos_dj, l.pos_dzl, l.pos_sl, "
                            "l.pos_zje from jxc_posxssp l left join jxc_goods g on g.g_sn = l.g_sn "
                            "where l.gl_djh = ? order by l.id",
                            {docNo});
    while (q.next()) {
        // The net price is worked out here, not stored: 100 at 0.8 shows 80.
        const Decimal price = dec(q, 4), discount = dec(q, 5);
        out << HeldSaleLine{txt(q, 0), txt(q, 1), txt(q, 2), txt(q, 3), price, discount, price * discount,
                            dec(q, 6), dec(q, 7)};
    }
    return out;
}

Outcome ResumeHeldSale(const QString& docNo, OpenSale& sale, QString* salesmanSn) {
    // Tested before the database is touched, since resuming over existing lines would mix two
    // sales.
    if (sale.hasLines()) return Outcome::refuse(kResumeWhileSellingText);
    const QString op = session().CurOperName;
    Transaction t;
    QSqlQuery h = SelectSql("select hy_sn, u_sn, ck_sn from jxc_posxsd where gl_djh = ? and pos_note = ? order by id limit 1",
                            {docNo, kHeldSaleNote});
    // Another till may have taken it up (or deleted it) since the list was read.
    if (!h.next()) return Outcome::refuse(QStringLiteral("该挂单已被解挂或删除！"));
    const QString memberSn = txt(h, 0), salesman = txt(h, 1), warehouse = txt(h, 2);
    // The values are copied out and the read is closed before the header row it stands on is
    // deleted.
    h.finish();
    // The unit price after discount is what the line panels keep: the amount over the quantity.
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, a_name, ls_dzl, ls_zhje, t_zp, ls_je, "
           "ls_tax, ls_taxdj, ls_taxje, ls_lsj, ls_cksl, ls_cbj, ls_zcb, g_xlh, color_name, ls_dhdj) "
           "select gl_djh, g_sn, pos_dj, pos_sl, pos_zje, ?, pos_dzl, pos_zhje, '', pos_zje, 0, pos_dj, 0, "
           "pos_lsj, pos_sl, pos_cbj, pos_zcb, g_xlh, color_name, case when pos_sl <> 0 then pos_zje / pos_sl "
           "else pos_dj * pos_dzl end from jxc_posxssp where gl_djh = ? order by id",
           {op, docNo});
    deleteHeld(docNo);
    t.commit();
    // Reached only after the commit, so a failed statement leaves the sale on screen as it was.
    sale.start(docNo);
    sale.member = memberBySn(memberSn);
    // A header without a warehouse leaves the sale's present one in place. The salesman comes back
    // empty, not as "-1", if none was stored.
    if (!warehouse.isEmpty()) sale.warehouseSn = warehouse;
    if (salesmanSn) *salesmanSn = salesman;
    return Outcome::success();
}

// A number that is not held deletes nothing and raises no refusal.
void DeleteHeldSale(const QString& docNo) {
    Transaction t;
    deleteHeld(docNo);
    t.commit();
}

int PurgeHeldPosSales() {
    if (!StrIsTrue(SysParam("cs_poshooktoday"))) return 0;
    Transaction t;
    // The numbers are collected and the query finished first, so no rows are deleted from a table
    // still being read. Sales held today stay, as the comparison is strictly earlier.
    QStringList numbers;
    QSqlQuery q = SelectSql("select gl_djh from jxc_posxsd where pos_note = ? and pos_xsrq < ? order by id",
                            {kHeldSaleNote, Today()});
    while (q.next())
        numbers << txt(q, 0);
    q.finish();
    for (const QString& n : numbers)
        deleteHeld(n);
    t.commit();
    // Counts sales, not lines: one held sale of five lines adds 1.
    return int(numbers.size());
}
