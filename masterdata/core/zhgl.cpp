/*
 * Builds the queries and does the saving for overview pages of suppliers, customers or salesmen:
 * the partner list, a partner's documents and their lines, balances, notes and contact or log
 * records. The OverviewKind passed in picks the tables and columns. The document queries are put
 * together from the kind definitions that pageKinds selects, so the list and the line lookup cover
 * the same kinds. Functions that return SQL append their bound values to params, and the text has
 * to be run with that list in the same order.
 */
#include "zhgl.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "mdutil.h"
#include "party.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"

namespace {
// The warehouse limit applies when the parameter cs_cgyh is "1" and the current role is not the
// administrator role; any other value of the parameter switches it off for everyone.
bool restricted() {
    return SysParams().cs_cgyh == QLatin1String("1") && session().CurRoleSn != kAdminRoleSn;
}

// One branch of the document union, for a single kind. Every branch gives the same seven columns
// in the same order, which the union needs. The inner joins leave out a document whose employee,
// warehouse or partner row does not exist.
QString docSelect(const DocKindDef& k, int order, const QString& typeText, const QString& typeField,
                  const QString& byColumn, const QString& partnerSn, QVariantList& params) {
    QString sql = QStringLiteral("select d.%1 as djh, c.ck_name, d.%2 as yfje, d.%3 as sfje, u.u_name, "
                                 "cast(? as varchar(16)) as %4, "
                                 "%5 as kindorder from %6 d inner join jxc_user u on u.u_sn = d.u_sn "
                                 "inner join jxc_ckxx c on c.ck_sn = d.ck_sn inner join %7 p on p.%8 = d.%8 "
                                 "where d.%9 and d.%10 = ?")
                      .arg(k.numberCol, k.dueCol, k.paidCol, typeField)
                      .arg(order)
                      .arg(k.headerTable, k.partyTable, k.partyCol, k.stateIs(1), byColumn);
    // Bound values follow the question marks in the text: the type text in the select list comes
    // first, then the partner number, then the warehouse parameter if the limit applies.
    params << typeText << partnerSn;
    if (restricted()) {
        const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("c"));
        sql += " and " + a.sql;
        params << a.param;
    }
    return sql;
}

// The kinds a page lists, in their order: a party page the kinds of its party, the salesman page
// every kind it shows.
QList<const DocKindDef*> pageKinds(OverviewKind kind) {
    QList<const DocKindDef*> out;
    for (const DocKindDef* k : AllKinds()) {
        // An empty page text keeps a kind off that sort of page. The salesman page goes by
        // staffPageText, the other two by partyPageText.
        if (kind == OverviewKind::Salesman ? k->staffPageText.isEmpty() : k->partyPageText.isEmpty())
            continue;
        if (kind == OverviewKind::Supplier && k->partyKind != QLatin1String("ghs")) continue;
        if (kind == OverviewKind::Customer && k->partyKind != QLatin1String("kh")) continue;
        out << k;
    }
    return out;
}

// Reads a document's lines from the goods ledger under the same ten column names as ownLines, so a
// page can show either result. The left join keeps lines whose goods record is gone.
QString ledgerLines() {
    return QStringLiteral(
        "select l.g_sn, g.g_name, g.dw_name, l.gl_dj as dj, l.gl_sl as sl, l.gl_zje as je, "
        "l.gl_tax as tax, l.gl_dj as taxdj, l.gl_taxje as taxje, l.gl_zje as zje from "
        "jxc_goodslist l left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id");
}
// A supplier's documents show their own lines; the line columns carry the prefix of the quantity.
QString ownLines(const DocKindDef& k) {
    // Takes the part before the underscore: a quantity column gl_sl would give gl, and from it
    // gl_dj, gl_je and so on.
    const QString p = k.qtyCol.left(k.qtyCol.indexOf('_'));
    return QStringLiteral(
               "select l.g_sn, g.g_name, g.dw_name, l.%2_dj as dj, l.%2_sl as sl, l.%2_je as je, "
               "l.%2_tax as tax, l.%2_taxdj as taxdj, l.%2_taxje as taxje, l.%2_zje as zje from %1 l "
               "left join jxc_goods g on g.g_sn = l.g_sn where l.%3 = ? order by l.id")
        .arg(k.lineTable, p, k.numberCol);
}

struct NoteTarget {
    const char* table;
    const char* sn;
    const char* note;
};
NoteTarget noteTarget(OverviewKind k) {
    switch (k) {
    case OverviewKind::Supplier:
        return {"jxc_ghsxx", "ghs_sn", "ghs_note"};
    case OverviewKind::Customer:
        return {"jxc_khxx", "kh_sn", "kh_note"};
    default:
        return {"jxc_user", "u_sn", "u_note"};
    }
}
} // namespace

QString OverviewPartnerSql(OverviewKind kind, QVariantList& params) {
    if (kind == OverviewKind::Salesman)
        return QStringLiteral(
            "select id, u_sn as sn, u_name as name, u_jm as jm, u_duty as lxr, u_tele as tele, "
            "u_address as address from jxc_user where coalesce(u_name, '') <> '' order by id");
    const PartyDef& d = PartyOf(kind == OverviewKind::Supplier ? PartyKind::Supplier : PartyKind::Customer);
    QString sql =
        QStringLiteral("select p.id, p.%1 as sn, p.%2 as name, p.%3 as jm, p.%4 as lxr, p.%5 as tele, "
                       "p.%6 as address from %7 p where coalesce(p.%8, 0) = 0")
            .arg(d.sn, d.name, d.jm, d.lxr, d.tele, d.address, d.table, d.forbid);
    // The scope clause gets params to add its own values to; an empty clause means no further
    // condition, so no dangling "and" is written.
    const QString scope = PartyScopeClause("p", params);
    if (!scope.isEmpty()) sql += QStringLiteral(" and ") + scope;
    return sql + QStringLiteral(" order by p.id");
}

QString OverviewTypeField(OverviewKind kind) {
    return kind == OverviewKind::Customer ? QStringLiteral("fktype") : QStringLiteral("zflx");
}

QString OverviewDocumentsSql(OverviewKind kind, const QString& sn, QVariantList& params) {
    const QString f = OverviewTypeField(kind);
    const QString by = kind == OverviewKind::Salesman ? QStringLiteral("u_sn") : QString();
    QStringList parts;
    // Numbers the kinds from 1 in page order. The final sort uses it first, so documents of one
    // kind stay together, sorted by document number within it.
    int order = 0;
    for (const DocKindDef* k : pageKinds(kind))
        parts << docSelect(*k, ++order, kind == OverviewKind::Salesman ? k->staffPageText : k->partyPageText,
                           f, by.isEmpty() ? k->partyCol : by, sn, params);
    return QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
           QStringLiteral(") docs order by kindorder, djh");
}

bool OverviewPreviewsDoc(OverviewKind kind, const QString& docNo) {
    if (kind == OverviewKind::Salesman) return true;
    // The first two characters tell the kind, in either case: a number starting with ab is looked
    // up as AB.
    const QString prefix = docNo.left(2).toUpper();
    for (const DocKindDef* k : pageKinds(kind))
        if (k->prefix == prefix) return true;
    return false;
}

QString OverviewLinesSql(OverviewKind kind, const QString& docNo, QVariantList& params) {
    const QString prefix = docNo.left(2).toUpper();
    for (const DocKindDef* k : pageKinds(kind)) {
        if (k->prefix != prefix) continue;
        params << docNo;
        return kind == OverviewKind::Supplier ? ownLines(*k) : ledgerLines();
    }
    // No kind of this page matches: the text is empty and params is unchanged, so there is nothing
    // to run.
    return QString();
}

bool PartyAccountBalance(OverviewKind kind, const QString& sn, Decimal* balance) {
    // The balance is taken from the newest entry by date; among entries of the same date the
    // highest id wins. Without an entry *balance is left as it was.
    QSqlQuery q =
        SelectSql(QStringLiteral("select k_ljje from jxc_ysyfk where k_type = ? and k_ghskh = ? "
                                 "order by k_rq desc, id desc limit 1"),
                  {kind == OverviewKind::Supplier ? QStringLiteral("ghs") : QStringLiteral("kh"), sn});
    if (!q.next()) return false;
    *balance = Decimal::fromVariant(q.value(0));
    return true;
}

SalesmanSums SalesmanDocumentSums(const QString& sn) {
    // The amounts due of the page's kinds: the supplier kinds count as purchases, the customer kinds
    // as sales.
    SalesmanSums sums;
    for (const DocKindDef* k : pageKinds(OverviewKind::Salesman)) {
        const Decimal due = Decimal::fromString(
            GetSqlValue(QStringLiteral("select coalesce(sum(%1), 0) from %2 where u_sn = ?")
                            .arg(k->dueCol, k->headerTable),
                        {sn}));
        (k->partyKind == QLatin1String("ghs") ? sums.purchase : sums.sales) += due;
    }
    return sums;
}

QString HeaderAmountText(Decimal value) {
    const Decimal r = value.rounded(2);
    if (r.isZero()) return QStringLiteral("0");
    QString t = r.toString(2);
    // The test for a point ends the loop once the decimals are gone; without it 100 would be cut
    // on to 1.
    while (t.contains('.') && (t.endsWith('0') || t.endsWith('.')))
        t.chop(1);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

QString PartnerNote(OverviewKind kind, const QString& sn) {
    const NoteTarget t = noteTarget(kind);
    return GetSqlValue(QStringLiteral("select %1 from %2 where %3 = ?")
                           .arg(QLatin1String(t.note), QLatin1String(t.table), QLatin1String(t.sn)),
                       {sn});
}

void SavePartnerNote(OverviewKind kind, const QString& sn, const QString& text) {
    const NoteTarget t = noteTarget(kind);
    RunSql(QStringLiteral("update %1 set %2 = ? where %3 = ?")
               .arg(QLatin1String(t.table), QLatin1String(t.note), QLatin1String(t.sn)),
           {text.trimmed(), sn});
}

QString PartnerRecordsSql(OverviewKind kind, const QString& sn, QVariantList& params) {
    params << sn;
    if (kind == OverviewKind::Salesman)
        return QStringLiteral("select id, rz_rq, rz_note from jxc_ywyrz where u_sn = ? order by id");
    const bool supplier = kind == OverviewKind::Supplier;
    // Contact records join the employee for his name, so a record whose u_sn has no employee is
    // not listed.
    return QStringLiteral(
               "select l.id, l.lx_rq, l.lx_note, u.u_name, l.u_sn from %1 l inner join jxc_user u on "
               "u.u_sn = l.u_sn where l.%2 = ? order by l.id")
        .arg(supplier ? QStringLiteral("jxc_ghslx") : QStringLiteral("jxc_khlx"),
             supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn"));
}

// A negative id inserts a new record, any other id updates that one. An update leaves the owning
// partner unchanged, so sn matters only for inserts; employeeSn is used for contact records, not
// for the salesman log.
Outcome SavePartnerRecord(OverviewKind kind, qint64 id, const QString& sn, const QString& date,
                          const QString& content, const QString& employeeSn) {
    const QString text = content.trimmed();
    if (kind == OverviewKind::Salesman) {
        if (text.isEmpty()) return Outcome::refuse(QStringLiteral("日志内容必须填写！"));
        if (id >= 0)
            RunSql(QStringLiteral("update jxc_ywyrz set rz_rq = ?, rz_note = ? where id = ?"),
                   {date, ReplaceSpecialChars2(text), id});
        else
            RunSql(QStringLiteral("insert into jxc_ywyrz (rz_rq, rz_note, u_sn) values (?, ?, ?)"),
                   {date, ReplaceSpecialChars2(text), sn});
        return Outcome::success();
    }
    if (text.isEmpty()) return Outcome::refuse(QStringLiteral("联系内容必须填写！"));
    const bool supplier = kind == OverviewKind::Supplier;
    const QString table = supplier ? QStringLiteral("jxc_ghslx") : QStringLiteral("jxc_khlx");
    const QString partyCol = supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn");
    if (id >= 0)
        RunSql(QStringLiteral("update %1 set lx_rq = ?, lx_note = ?, u_sn = ? where id = ?").arg(table),
               {date, ReplaceSpecialChars2(text), employeeSn, id});
    else
        RunSql(QStringLiteral("insert into %1 (lx_rq, lx_note, u_sn, %2) values (?, ?, ?, ?)")
                   .arg(table, partyCol),
               {date, ReplaceSpecialChars2(text), employeeSn, sn});
    return Outcome::success();
}

// Returns false when the user declines, and then nothing is deleted; true says the delete was run,
// not that a row with that id existed.
bool DeletePartnerRecordAsked(OverviewKind kind, qint64 id) {
    const bool log = kind == OverviewKind::Salesman;
    if (!AskYesNo(log ? QStringLiteral("您确定要删除该日志信息吗！")
                      : QStringLiteral("您确定要删除该联系信息吗！")))
        return false;
    const QString table =
        log ? QStringLiteral("jxc_ywyrz")
            : (kind == OverviewKind::Supplier ? QStringLiteral("jxc_ghslx") : QStringLiteral("jxc_khlx"));
    RunSql(QStringLiteral("delete from %1 where id = ?").arg(table), {id});
    return true;
}
