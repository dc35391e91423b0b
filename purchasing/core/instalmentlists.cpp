/*
 * Builds the read-only lists of instalment documents and of the source documents that still have
 * quantity open, for both sides from one set of queries. A side selects a Names record, whose
 * table and column names are joined into the SQL text, while the filter values are bound as
 * parameters. The views of approved documents share docTables and docWhere. Since parameters are
 * bound by position, each function must append them in the order in which their question marks
 * appear in the finished statement.
 */
#include "instalmentlists.h"
#include "dataaccess.h"
#include "goodscodes.h"
#include "purchasewarehouses.h"
#include "sqlcontains.h"
#include "textutil.h"

namespace {
// Filled by position in namesOf, and all members are QString, so an entry in the wrong place still
// compiles and only shows up as a wrong query. The members starting with source, except
// sourceNoCol, and the quantities after them describe the source document and its lines;
// sourceNoCol is the column on our own line that holds the source number.
struct Names {
    QString header, lines, qty, date, state, checker, chkrq, note, sourceNoCol;
    QString partyCol, partyTable, partyKey, partyName, partyShort;
    QString source, sourceNo, sourceState, sourceDate, sourceNote, sourceDue, sourcePaid, sourceChecker,
        sourceChkrq, sourceLines, sourceLineNo, sourceQty, doneQty, cancelledQty, taxPrice, total;
};

// Both records are built once and returned by reference. Any side other than Warehousing gets the
// second one.
const Names& namesOf(InstalmentSide side) {
    static const Names rk{"jxc_rkd",  "jxc_rksp", "rk_sl",   "rk_rq",     "rk_status", "rk_checker",
                          "rk_chkrq", "rk_note",  "j_sn",    "ghs_sn",    "jxc_ghsxx", "ghs_sn",
                          "ghs_name", "ghs_jm",   "jxc_jhd", "j_sn",      "j_status",  "j_jhrq",
                          "j_note",   "j_yfje",   "j_sfje",  "j_checker", "j_chkrq",   "jxc_jhsp",
                          "j_sn",     "jh_sl",    "jh_rksl", "jh_qxsl",   "jh_taxdj",  "jh_zje"};
    static const Names ck{"jxc_ckd",  "jxc_cksp", "ck_sl",     "ck_rq",      "ck_status", "ck_checker",
                          "ck_chkrq", "ck_note",  "gl_djh2",   "kh_sn",      "jxc_khxx",  "kh_sn",
                          "kh_name",  "kh_jm",    "jxc_lsxsd", "gl_djh",     "ls_status", "ls_xsrq",
                          "ls_note",  "ls_yfje",  "ls_sfje",   "ls_checker", "ls_chkrq",  "jxc_lsxssp",
                          "gl_djh",   "ls_sl",    "ls_cksl",   "ls_qxsl",    "ls_taxdj",  "ls_zje"};
    return side == InstalmentSide::Warehousing ? rk : ck;
}

QString cleanKey(const QString& key) {
    return ReplaceSpecialChars(key.trimmed());
}

// The tables every view of the approved documents reads: header h, party p, warehouse c, employee u.
QString docTables(const Names& n) {
    // Left joins keep a document in the list when its party, warehouse or employee row is missing;
    // the names are then null.
    return " from " + n.header + " h left join " + n.partyTable + " p on p." + n.partyKey + "=h." +
           n.partyCol + " left join jxc_ckxx c on c.ck_sn=h.ck_sn left join jxc_user u on u.u_sn=h.u_sn";
}

// The conditions every view shares; the parameters are appended to p.
QString docWhere(const Names& n, const InstalmentFilter& f, QVariantList& p) {
    // Both date bounds are inclusive. A parameter whose question mark stands before this clause
    // must already be in p when this is called, and one that stands after it must be added
    // afterwards.
    QString sql = " where h." + n.state + "=1 and h." + n.date + ">=? and h." + n.date + "<=?";
    p << f.from << f.to;
    const QString restriction = purchasing::PurchaseWarehouseRestriction("h.ck_sn", p);
    if (!restriction.isEmpty()) sql += " and " + restriction;
    // An empty code and "-1" both mean no choice of warehouse; the restriction above still
    // applies.
    if (!f.warehouseSn.isEmpty() && f.warehouseSn != QLatin1String("-1")) {
        sql += " and h.ck_sn=?";
        p << f.warehouseSn;
    }
    const QString k = cleanKey(f.key);
    if (!k.isEmpty())
        sql += " and " +
               ContainsAnyOf({"h.gl_djh", "p." + n.partyName, "p." + n.partyShort, "p." + n.partyKey}, k, p);
    return sql;
}

// The quantity of the source line a line of ours moves (the first line of that link).
QString sourceQtyOf(const Names& n, const QString& lineAlias) {
    // A line with id2 0 has no source, so the subquery finds no row and gives null; the inner
    // coalesce only covers a source row whose quantity is null.
    return "(select coalesce(s." + n.sourceQty + ",0) from " + n.sourceLines + " s where s.id2=" + lineAlias +
           ".id2 and s.id2<>0 order by s.id limit 1)";
}
} // namespace

QSqlQuery ApprovedInstalmentDocs(InstalmentSide side, const InstalmentFilter& f) {
    const Names& n = namesOf(side);
    // The pseudo goods code goes in first because its question mark is in the quantity subquery,
    // ahead of the where clause. Those lines are left out of the sum, and a document with no other
    // lines shows 0.
    QVariantList p{kPseudoGoodsSn};
    const QString sql = "select h.id, h.gl_djh, p." + n.partyName + " as party, h." + n.date +
                        " as docdate, h.ck_sn, c.ck_name, (select coalesce(sum(l." + n.qty + "),0) from " +
                        n.lines + " l where l.gl_djh=h.gl_djh and l.g_sn<>?) as qty, h." + n.checker +
                        " as checker, h." + n.chkrq + " as chkrq, u.u_name, h.a_name, h." + n.note +
                        " as note" + docTables(n) + docWhere(n, f, p) + " order by h.id desc";
    return SelectSql(sql, p);
}

// Works in two levels: by source line and goods, then by goods. If a source line of 10 is moved by
// two lines of 4 and 3, the inner level gives 7 against 10, where a plain join would count the
// source as 20. Lines without a source add their quantity to the first figure and 0 to the second.
QSqlQuery InstalmentSummary(InstalmentSide side, const InstalmentFilter& f) {
    const Names& n = namesOf(side);
    QVariantList p;
    // Summed per source line first, so that a source line moved by several lines counts once.
    const QString perSource = "select l.id2, l.g_sn, sum(l." + n.qty + ") as qty, " + sourceQtyOf(n, "l") +
                              " as srcqty" + docTables(n) + " join " + n.lines + " l on l.gl_djh=h.gl_djh" +
                              docWhere(n, f, p) + " and l.g_sn<>? group by l.id2, l.g_sn";
    // Added after docWhere has run, because this condition follows the shared ones in the text.
    p << kPseudoGoodsSn;
    return SelectSql(
        "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz, g.g_kc, "
        "x.qty, x.srcqty from (select m.g_sn, sum(m.qty) as qty, sum(coalesce(m.srcqty,0)) as srcqty "
        "from (" +
            perSource +
            ") m group by m.g_sn) x left join jxc_goods g on g.g_sn=x.g_sn "
            "order by x.g_sn",
        p);
}

QSqlQuery InstalmentLineList(InstalmentSide side, const InstalmentFilter& f, const QString& goodsSn) {
    const Names& n = namesOf(side);
    QVariantList p;
    // One row for each document line, so the source quantity repeats on every line that moves the
    // same source line and must not be added up from this list. It is null for a line without a
    // source.
    QString sql = "select l.id, l.gl_djh, h." + n.date +
                  " as docdate, l.g_sn, g.g_name, g.dw_name, g.gg_name, "
                  "l.color_name, l." +
                  n.qty + " as qty, " + sourceQtyOf(n, "l") + " as srcqty, p." + n.partyName +
                  " as party, h." + n.checker + " as checker, h." + n.chkrq + " as chkrq, l.a_name, l." +
                  n.sourceNoCol + " as source, l.t_jhrq, coalesce(l.g_xlh,'') as g_xlh" + docTables(n) +
                  " join " + n.lines + " l on l.gl_djh=h.gl_djh left join jxc_goods g on g.g_sn=l.g_sn" +
                  docWhere(n, f, p) + " and l.g_sn<>?";
    p << kPseudoGoodsSn;
    // An empty goods code lists the lines of all goods.
    if (!goodsSn.isEmpty()) {
        sql += " and l.g_sn=?";
        p << goodsSn;
    }
    return SelectSql(sql + " order by l.id", p);
}

QSqlQuery OpenSourceList(InstalmentSide side, const InstalmentFilter& f) {
    const Names& n = namesOf(side);
    // The goods code precedes the dates here because the exists test stands before the date
    // conditions.
    QVariantList p{kPseudoGoodsSn, f.from, f.to};
    // A source is open while at least one line has quantity left: 10 ordered, 6 done and 3
    // cancelled leaves 1, but with 4 cancelled nothing is left. The coalesce calls matter, since a
    // null done or cancelled quantity would make the comparison null and drop the line.
    QString sql = "select h.id, h." + n.sourceNo + " as docno, h." + n.sourceDate + " as docdate, h." +
                  n.sourceDue + " as due, h." + n.sourcePaid + " as paid, h.ck_sn, c.ck_name, p." +
                  n.partyName + " as party, u.u_name, h.a_name, h." + n.sourceChecker + " as checker, h." +
                  n.sourceChkrq + " as chkrq, h." + n.sourceNote + " as note from " + n.source +
                  " h left join " + n.partyTable + " p on p." + n.partyKey + "=h." + n.partyCol +
                  " left join jxc_ckxx c on c.ck_sn=h.ck_sn left join jxc_user u on u.u_sn=h.u_sn where h." +
                  n.sourceState + "=1 and exists (select 1 from " + n.sourceLines + " l where l." +
                  n.sourceLineNo + "=h." + n.sourceNo + " and l.g_sn<>? and coalesce(l." + n.sourceQty +
                  ",0) > coalesce(l." + n.doneQty + ",0) + coalesce(l." + n.cancelledQty + ",0)) and h." +
                  n.sourceDate + ">=? and h." + n.sourceDate + "<=?";
    const QString restriction = purchasing::PurchaseWarehouseRestriction("h.ck_sn", p);
    if (!restriction.isEmpty()) sql += " and " + restriction;
    // Unlike the key in docWhere, this one also searches the note.
    const QString k = cleanKey(f.key);
    if (!k.isEmpty())
        sql += " and " + ContainsAnyOf({"h." + n.sourceNo, "h." + n.sourceNote, "p." + n.partyName,
                                        "p." + n.partyShort, "p." + n.partyKey},
                                       k, p);
    return SelectSql(sql + " order by h.id desc", p);
}

// Uses the same test for open quantity as OpenSourceList, so the lines shown are the ones that put
// the document on that list. Finished lines of the same document are left out. The status of the
// document is not tested here; the caller chooses the number.
QSqlQuery OpenSourceLines(InstalmentSide side, const QString& sourceNo) {
    const Names& n = namesOf(side);
    return SelectSql("select l.id, l." + n.sourceLineNo +
                         " as docno, l.g_sn, g.g_name, g.dw_name, g.gg_name, "
                         "l.color_name, coalesce(l." +
                         n.doneQty + ",0) as done, l." + n.sourceQty + " as qty, l." + n.taxPrice +
                         " as taxdj, l." + n.total + " as zje from " + n.sourceLines +
                         " l left join jxc_goods g on g.g_sn=l.g_sn where l." + n.sourceLineNo +
                         "=? and l.g_sn<>? and coalesce(l." + n.sourceQty + ",0) > coalesce(l." + n.doneQty +
                         ",0) + coalesce(l." + n.cancelledQty + ",0) order by l.id",
                     {sourceNo, kPseudoGoodsSn});
}
