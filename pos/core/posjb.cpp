/*
 * Works out a cashier's shift from the counter sales, stores it as a handover and reads it back
 * for the slip and the history. SumPosShift() gathers the figures, the caller adds the cash
 * counted, and SavePosHandover() writes both and returns the id that PosSlipVariables() needs. The
 * history query follows the rights of the current session, so PosHandoverOperators() and
 * PosHandoverHistory() must agree on the role test and on the "all operators" text.
 * PosCashierDetail() stands apart and lists the goods sold in a period.
 */
#include "posjb.h"
#include "dataaccess.h"
#include "posrecords.h"
#include "rights.h"
#include "session.h"
#include "sqlrow.h"
#include "transaction.h"
#include <QSqlQuery>

using namespace postings;

namespace {
Decimal sumOf(const QString& sql, const QVariantList& params) {
    return Decimal::fromString(GetSqlValue(sql, params));
}
} // namespace

// Both time limits are inclusive. Sales and returns share one filter and are told apart by the
// sign of pos_yfje, so a change to the filter reaches both sums.
PosShiftSums SumPosShift(const QString& cashier, const QString& from, const QString& to) {
    PosShiftSums s;
    const QString where =
        " from jxc_posxsd where a_name=? and pos_xsrq>=? and pos_xsrq<=? and " + PosNotHeld();
    const QVariantList p{cashier, from, to};
    // Cash is stored as tendered, so the change is subtracted row by row: 100 taken with 50 given
    // back counts as 50. The inner coalesce matters because a NULL in either column would
    // otherwise drop the whole row from the sum.
    QSqlQuery q = SelectSql(
        "select coalesce(sum(coalesce(pos_xj,0)-coalesce(pos_zlje,0)),0), coalesce(sum(pos_czk),0), "
        "coalesce(sum(pos_yhk),0), coalesce(sum(pos_djq),0), coalesce(sum(pos_wxje),0), "
        "coalesce(sum(pos_mlje),0), coalesce(sum(pos_yfje),0)" +
            where + " and pos_yfje>0",
        p);
    if (q.next()) {
        s.cash = Dec(q, 0);
        s.storedValue = Dec(q, 1);
        s.bankCard = Dec(q, 2);
        s.voucher = Dec(q, 3);
        s.online = Dec(q, 4);
        s.roundOff = Dec(q, 5);
        s.sales = Dec(q, 6);
    }
    // Releases the result set before the next statement runs on the connection.
    q.finish();
    QSqlQuery r =
        SelectSql("select coalesce(sum(pos_yfje),0), coalesce(sum(pos_xj),0)" + where + " and pos_yfje<0", p);
    if (r.next()) {
        // Both return figures stay negative, and toHandOver() therefore adds the refunds: cash
        // 500, refunds -50, cash in 100 and cash out 30 make 520.
        s.returns = Dec(r, 0);
        s.cashRefunds = Dec(r, 1);
    }
    r.finish();
    // One statement serves both directions; the last parameter selects "r" for cash in or "c" for
    // cash out.
    const QString crk = "select coalesce(sum(crk_je),0) from jxc_crk where a_name=? and crk_rq>=? and "
                        "crk_rq<=? and crk_flag=?";
    s.cashIn = sumOf(crk, {cashier, from, to, "r"});
    s.cashOut = sumOf(crk, {cashier, from, to, "c"});
    return s;
}

qint64 SavePosHandover(const PosHandover& h) {
    Transaction t;
    // The expected cash is stored as a figure next to the amount actually handed over, so later
    // changes to the sales do not alter a past handover. The note is cut to 64 characters.
    RunSql("insert into jxc_poshb (jb_begintime, jb_endtime, a_name, jb_xjje, jb_czkje, jb_yhkje, jb_djqje, "
           "jb_mlje, "
           "jb_xsje, jb_thje, jb_rkje, jb_ckje, jb_yjje, jb_sjje, jb_note) values (?, ?, ?, ?, ?, ?, ?, ?, "
           "?, ?, ?, ?, ?, ?, "
           "?)",
           {h.begin, h.end, h.cashier, Val(h.sums.cash), Val(h.sums.storedValue), Val(h.sums.bankCard),
            Val(h.sums.voucher), Val(h.sums.roundOff), Val(h.sums.sales), Val(h.sums.returns),
            Val(h.sums.cashIn), Val(h.sums.cashOut), Val(h.sums.toHandOver()), Val(h.handedOver),
            h.note.trimmed().left(64)});
    // The row just written, not the newest of another till.
    const qint64 id =
        GetSqlValue("select max(id) from jxc_poshb where a_name=? and jb_begintime=? and jb_endtime=?",
                    {h.cashier, h.begin, h.end})
            .toLongLong();
    t.commit();
    return id;
}

QList<QPair<QString, QString>> PosSlipVariables(qint64 handoverId) {
    QList<QPair<QString, QString>> v;
    QSqlQuery q =
        SelectSql("select a_name, jb_xjje, jb_czkje, jb_yhkje, jb_djqje, jb_thje, jb_rkje, jb_ckje, jb_xsje, "
                  "jb_mlje, jb_yjje, jb_sjje, jb_begintime, jb_endtime, jb_note from jxc_poshb where id=?",
                  {handoverId});
    // An unknown id gives an empty list, not a list of blank values.
    if (!q.next()) return v;
    // These names pair with the selected columns by position, so the two lists must be changed
    // together.
    const char* names[] = {"aname", "xj",   "czk",  "yhk",  "djq",   "thje",  "rkje", "ckje",
                           "xsje",  "mlje", "yjje", "sjje", "stime", "etime", "note"};
    for (int i = 0; i < 15; ++i) {
        // Positions 1 to 11 are the amounts; the name at 0 and the times and note at 12 to 14 are
        // passed on as text.
        const bool amount = i >= 1 && i <= 11;
        v << QPair<QString, QString>{QString::fromLatin1(names[i]),
                                     amount ? Dec(q, i).toString() : Txt(q, i)};
    }
    return v;
}

QStringList PosHandoverOperators() {
    if (session().CurRoleSn != kAdminRoleSn) return {session().CurOperName};
    // The history compares the chosen entry with this same constant to decide whether to filter by
    // operator.
    QStringList ops{kAllOperatorsText};
    QSqlQuery q = SelectSql("select a_name from jxc_admin order by id");
    while (q.next())
        ops << Txt(q, 0);
    return ops;
}

// This order fixes both the select list and the position of the values in each history row, so
// moving a field shifts the columns callers see.
QStringList PosHandoverFields() {
    return {"id",      "a_name",  "jb_begintime", "jb_endtime", "jb_xjje", "jb_czkje", "jb_yhkje", "jb_djqje",
            "jb_thje", "jb_rkje", "jb_ckje",      "jb_xsje",    "jb_yjje", "jb_sjje",  "jb_mlje",  "jb_note"};
}

QList<QVariantList> PosHandoverHistory(const QString& fromDate, const QString& toDate, const QString& op) {
    QString sql = "select " + PosHandoverFields().join(", ") +
                  " from jxc_poshb where jb_begintime>=? and jb_begintime<=?";
    // Times compare as text: without the suffix, a handover made during the last day would sort
    // after the bare date and be left out. The first day needs none, since a bare date sorts
    // before any time on it.
    QVariantList p{fromDate, toDate + QStringLiteral(" 23:59:59")};
    // Only the administrator's role chooses among the operators.
    const QString who = session().CurRoleSn == kAdminRoleSn ? op : session().CurOperName;
    if (who != kAllOperatorsText) {
        sql += " and a_name=?";
        p << who;
    }
    QSqlQuery q = SelectSql(sql + " order by id", p);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < PosHandoverFields().size(); ++i)
            r << q.value(i);
        rows << r;
    }
    return rows;
}

// The period and the held test come from the sale's header, the cashier from the line. Goods
// missing from jxc_goods stay in the list with an empty name thanks to the left join, and max()
// merely picks the one name within a group.
QList<PosCashierGoods> PosCashierDetail(const QString& cashier, const QString& from, const QString& to) {
    QSqlQuery q = SelectSql(
        "select l.g_sn, coalesce(max(g.g_name),''), sum(l.pos_sl), sum(l.pos_zje) from jxc_posxssp l "
        "join jxc_posxsd d on d.gl_djh=l.gl_djh left join jxc_goods g on g.g_sn=l.g_sn where "
        "l.a_name=? and d.pos_xsrq>=? and d.pos_xsrq<=? and " +
            PosNotHeld("d.") + " group by l.g_sn order by l.g_sn desc",
        {cashier, from, to});
    QList<PosCashierGoods> rows;
    while (q.next())
        rows.append({Txt(q, 0), Txt(q, 1), Dec(q, 2), Dec(q, 3)});
    return rows;
}
