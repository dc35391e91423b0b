/*
 * Builds the SQL that reads the current-account ledger jxc_ysyfk for either side, and starts the
 * rebuild of its running balances. Both sides share the code: a PartyTable supplies the table and
 * column names, and its kind selects the ledger rows. Statements grow piece by piece in a Stmt,
 * which keeps text and parameters in step. Opening and closing figures are not summed up but read
 * from the k_ljje of the last row before or within a date bound, so the lists are only as right as
 * the stored running balances. AllowedPartyCondition limits the queries to what the operator may
 * see.
 */
#include "yskgl.h"
#include "balances.h"
#include "dataaccess.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"

namespace {
// The values are pasted into SQL as identifiers, so they must stay fixed names, given in the field
// order of PartyTable.
const PartyTable kCustomers{"kh", "jxc_khxx", "kh_sn", "kh_name", "kh_jm", "kh_forbid", false};
const PartyTable kSuppliers{"ghs", "jxc_ghsxx", "ghs_sn", "ghs_name", "ghs_jm", "ghs_forbid", true};

// A statement put together piece by piece, its parameters in the order of their placeholders.
struct Stmt {
    // Placeholders are matched by position, so a piece of SQL and its values must go in through
    // the same add call.
    QString sql;
    QVariantList params;
    Stmt& add(const QString& text, const QVariantList& p = {}) {
        sql += text;
        params += p;
        return *this;
    }
    Stmt& add(const SqlPart& part) { return add(part.sql, part.params); }
};

// The pickers' "-1" and an empty code mean the same; testing only one of them would search for a
// handler called "-1".
bool allHandlers(const QString& handler) {
    return handler.isEmpty() || handler == QLatin1String("-1");
}

QString searchText(const QString& text) {
    return ReplaceSpecialChars(text.trimmed());
}

// The party's balance as of the rows before (strict) or up to the bound.
QString balanceBefore(const PartyTable& p, const QString& partyExpr, const QString& op) {
    // Takes two parameters, the kind and the date bound, in that order. Among rows of one date the
    // highest id is the latest: with id 7 at 300 and id 9 at 450, both on 2024-03-31, the bound
    // "<" 2024-04-01 gives 450. Without an earlier row the result is null.
    return "(select b.k_ljje from jxc_ysyfk b where b.k_type=? and b.k_ghskh=" + partyExpr + " and b.k_rq" +
           op + "? order by b.k_rq desc, b.id desc limit 1)";
}

// The party columns of the lists: the name, and for customers their telephone and address.
QString partyColumns(PartySide side, const QString& alias) {
    // The number of columns depends on the side, so both halves of a union must take their party
    // columns from here.
    const PartyTable& p = PartyOf(side);
    QString cols = alias + "." + p.nameCol + " as " + p.nameCol;
    if (side == PartySide::Customer)
        cols += ", " + alias + ".kh_tele as kh_tele, " + alias + ".kh_address as kh_address";
    return cols;
}

QString rangeEnd(const QString& to) {
    return to + QStringLiteral(" 23:59:59");
}
} // namespace

const PartyTable& PartyOf(PartySide side) {
    return side == PartySide::Customer ? kCustomers : kSuppliers;
}

// Should a code occur twice, the row with the lowest id gives the name.
QString PartyNameOf(PartySide side, const QString& partySn) {
    const PartyTable& p = PartyOf(side);
    return GetSqlValue("select " + p.nameCol + " from " + p.table + " where " + p.snCol +
                           "=? order by id limit 1",
                       {partySn});
}

SqlPart AllowedPartyCondition(PartySide side, const QString& alias, bool notDisabled) {
    const PartyTable& p = PartyOf(side);
    const Session& s = session();
    // The binding needs both the setting and a role other than the administrator's; otherwise only
    // the test for disabled parties can apply.
    const bool bound = StrIsTrue(SysParam("cs_shtc")) && s.CurRoleSn != kAdminRoleSn;
    SqlPart part;
    // A condition that is true for every row, so that the text is never empty and callers can put
    // it straight after "where" or "and".
    part.sql = "1=1";
    // Under the binding disabled parties are left out even when notDisabled is false. A null flag
    // counts as not disabled.
    if (notDisabled || bound) part.sql += " and coalesce(" + alias + "." + p.forbidCol + ",0)=0";
    if (bound) {
        const WarehouseAccess a = WarehouseAccessOnList(s.CurOperSn, QStringLiteral("w"));
        // The subquery uses the alias w, so the caller's alias for the party table must be a
        // different one. Its parameter has to be added at the point where this SQL is inserted.
        part.sql += " and (" + alias + ".ck_sn='-1' or exists (select 1 from jxc_ckxx w where w.ck_sn=" + alias +
                    ".ck_sn and " + a.sql + "))";
        part.params << a.param;
    }
    return part;
}

// The p_ aliases give both sides the same field names, so a picker can read customers and
// suppliers alike.
SourceRows AllowedParties(PartySide side) {
    const PartyTable& p = PartyOf(side);
    const QString tele = side == PartySide::Customer ? "kh_tele" : "ghs_tele";
    const QString address = side == PartySide::Customer ? "kh_address" : "ghs_address";
    const QString lxr = side == PartySide::Customer ? "kh_lxr" : "ghs_lxr";
    Stmt st;
    st.add("select p." + p.snCol + " as p_sn, p." + p.nameCol + " as p_name, p." + p.jmCol + " as p_jm, p." +
           lxr + " as p_lxr, p." + tele + " as p_tele, p." + address + " as p_address from " + p.table +
           " p where ");
    st.add(AllowedPartyCondition(side, "p", true));
    st.add(" order by p.id");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

// A union of opening rows and ledger rows, wrapped in an outer select so that one order applies to
// both. The two halves must list the same columns in the same order.
QSqlQuery LedgerDetail(const LedgerFilter& f) {
    const PartyTable& p = PartyOf(f.side);
    const QString openingLabel =
        f.side == PartySide::Customer ? QStringLiteral("期初应收") : QStringLiteral("期初应付");
    const QString text = searchText(f.text);
    Stmt st;
    st.add("select * from (");
    // Opening rows: each party's balance before the period, when no handler narrows the list.
    if (allHandlers(f.handler)) {
        // The casts give the bare parameters a text type that the union can match with the ledger
        // columns. The balance goes into both k_qcje and k_ljje: 450 carried into April shows as a
        // row dated 2024-04-01 with 450 in both and 0 in the movement columns.
        st.add("select 0 as id, o.k_ghskh, '' as a_name, '' as u_sn, '' as u_name, cast(? as varchar(32)) as "
               "k_fkfs, 0 as k_sfje, 0 as k_yhje, o.ob as k_qcje, o.ob as k_ljje, 0 as k_yfje, '' as k_type, "
               "cast(? as varchar(32)) as k_djlx, cast(? as varchar(32)) as k_djtxt, '' as k_note, "
               "cast(null as int) as k_flag, cast(? as varchar(32)) as k_rq, '' as gl_djh, ",
               {openingLabel, openingLabel, openingLabel, f.from});
        st.add(partyColumns(f.side, "o") + ", 1 as dsort from (select p.*, p." + p.snCol + " as k_ghskh, ");
        // Computed in an inner select under the name ob, so the outer one can use it twice without
        // repeating the subquery and its parameters.
        st.add(balanceBefore(p, "p." + p.snCol, "<"), {p.kind, f.from});
        st.add(" as ob from " + p.table + " p where ");
        st.add(AllowedPartyCondition(f.side, "p", true));
        if (!f.party.isEmpty()) st.add(" and p." + p.snCol + "=?", {f.party});
        // Parties without a ledger row before the period get no opening row. The search text is
        // not applied to this half, so opening rows stay when it narrows the ledger rows.
        st.add(" and exists (select 1 from jxc_ysyfk e where e.k_type=? and e.k_ghskh=p." + p.snCol +
                   " and e.k_rq<?)) o union all ",
               {p.kind, f.from});
    }
    // The handler's name comes from a subquery limited to one row, so a duplicate employee code
    // cannot multiply ledger rows.
    st.add("select y.id, y.k_ghskh, y.a_name, y.u_sn, coalesce((select u.u_name from jxc_user u where "
           "u.u_sn=y.u_sn order by u.id limit 1),'') as u_name, y.k_fkfs, y.k_sfje, y.k_yhje, y.k_qcje, "
           "y.k_ljje, y.k_yfje, y.k_type, y.k_djlx, y.k_djtxt, y.k_note, y.k_flag, y.k_rq, y.gl_djh, ");
    st.add(partyColumns(f.side, "p") + ", 2 as dsort from jxc_ysyfk y inner join " + p.table + " p on p." +
               p.snCol + "=y.k_ghskh where y.k_type=? and y.k_rq>=? and y.k_rq<=? and ",
           {p.kind, f.from, rangeEnd(f.to)});
    st.add(AllowedPartyCondition(f.side, "p", true));
    if (!allHandlers(f.handler)) st.add(" and y.u_sn=?", {f.handler});
    if (!f.party.isEmpty()) st.add(" and y.k_ghskh=?", {f.party});
    if (!text.isEmpty())
        st.add(" and (y.gl_djh like ? escape '\\' or y.k_note like ? escape '\\')",
               {LikeContains(text), LikeContains(text)});
    // An opening row carries the first date of the period; dsort puts it ahead of a ledger row
    // with the same k_rq, and id keeps rows of one date in the order they were entered.
    st.add(") d order by d.k_ghskh, d.k_rq, d.dsort, d.id");
    return SelectSql(st.sql, st.params);
}

// One line per party from a grouped select over the period, with the opening and closing balances
// fetched by subqueries. Those stand before the grouped select in the SQL, so their parameters
// must be added first.
QSqlQuery LedgerSummary(const LedgerFilter& f) {
    const PartyTable& p = PartyOf(f.side);
    const QString text = searchText(f.text);
    Stmt st;
    st.add("select s.k_ghskh, " + partyColumns(f.side, "p") + ", coalesce(");
    if (allHandlers(f.handler)) {
        st.add(balanceBefore(p, "s.k_ghskh", "<"), {p.kind, f.from});
    } else {
        // The opening figure of the handler's view: the balance on the last day before the period on
        // which that handler has a row of the party, whoever made that day's last row.
        st.add(
            "(select b.k_ljje from jxc_ysyfk b where b.k_type=? and b.k_ghskh=s.k_ghskh and b.k_rq=(select "
            "max(h.k_rq) from jxc_ysyfk h where h.k_type=? and h.k_ghskh=s.k_ghskh and h.k_rq<? and "
            "h.u_sn=?) order by b.id desc limit 1)",
            {p.kind, p.kind, f.from, f.handler});
    }
    // The closing figure is the party's balance at the end of the period, whatever the filters.
    st.add(",0) as qcje, s.yfje, s.sfje, coalesce(");
    // With "<=" and the end of the last day, movements of that day are included. Handler and text
    // narrow only the sums, so a filtered line need not add up from qcje to wfje.
    st.add(balanceBefore(p, "s.k_ghskh", "<="), {p.kind, rangeEnd(f.to)});
    st.add(
        ",0) as wfje from (select y.k_ghskh, sum(coalesce(y.k_yfje,0)) as yfje, sum(coalesce(y.k_sfje,0)) as "
        "sfje from jxc_ysyfk y where y.k_type=? and y.k_rq>=? and y.k_rq<=?",
        {p.kind, f.from, rangeEnd(f.to)});
    if (!allHandlers(f.handler)) st.add(" and y.u_sn=?", {f.handler});
    if (!f.party.isEmpty()) st.add(" and y.k_ghskh=?", {f.party});
    // This applies before the grouping: a party without a matching row in the period gets no line
    // from this half.
    if (!text.isEmpty())
        st.add(" and (y.gl_djh like ? escape '\\' or y.k_note like ? escape '\\')",
               {LikeContains(text), LikeContains(text)});
    st.add(" group by y.k_ghskh) s inner join " + p.table + " p on p." + p.snCol + "=s.k_ghskh where ");
    st.add(AllowedPartyCondition(f.side, "p", true));
    // Only without a handler filter, since these parties have no row in the period that could
    // belong to one.
    if (allHandlers(f.handler) && f.allParties) {
        // Parties that owe (or are owed) from before the period and did not move in it.
        st.add(" union all select o.k_ghskh, " + partyColumns(f.side, "o") +
               ", coalesce(o.ob,0) as qcje, 0 as yfje, 0 as sfje, coalesce(o.ob,0) as wfje from (select p.*, "
               "p." +
               p.snCol + " as k_ghskh, ");
        st.add(balanceBefore(p, "p." + p.snCol, "<"), {p.kind, f.from});
        st.add(" as ob from " + p.table + " p where ");
        // False here, while the first half passes true: a disabled party with an old balance is
        // still listed, unless the binding applies.
        st.add(AllowedPartyCondition(f.side, "p", false));
        if (!f.party.isEmpty()) st.add(" and p." + p.snCol + "=?", {f.party});
        // The second test keeps out parties that moved in the period, so none appears in both
        // halves. It ignores the search text, so a party whose movements all fail to match is in
        // neither. With nothing moved, opening and closing are the same figure.
        st.add(
            " and exists (select 1 from jxc_ysyfk e where e.k_type=? and e.k_ghskh=p." + p.snCol +
                " and e.k_rq<?) and not exists (select 1 from jxc_ysyfk e where e.k_type=? and e.k_ghskh=p." +
                p.snCol + " and e.k_rq>=? and e.k_rq<=?)) o",
            {p.kind, f.from, p.kind, f.from, rangeEnd(f.to)});
    }
    // Sorts the whole union, which is why the column is named without a table alias.
    st.add(" order by k_ghskh");
    return SelectSql(st.sql, st.params);
}

// The codes are collected before the transaction starts. One commit then covers all parties, so a
// run over the whole side is not committed party by party.
void RecalcPartyBalances(PartySide side, const QString& partySn, const QString& fromDate) {
    const PartyTable& p = PartyOf(side);
    QStringList parties;
    if (partySn.isEmpty()) {
        QSqlQuery q = SelectSql("select " + p.snCol + " from " + p.table + " order by id");
        while (q.next())
            parties << ValueText(q.value(0));
    } else {
        parties << partySn;
    }
    Transaction t;
    for (const QString& sn : parties)
        RecalcAccountBalances(sn, p.kind, fromDate);
    t.commit();
}
