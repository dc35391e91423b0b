/*
 * Keeps the customer and supplier quotation registers with one set of functions: reg() maps the
 * party kind to table and column names, which are put into the SQL text while values are bound.
 * New quotations pass through the operator's rows in jxc_tempspxf: StageQuote adds them,
 * ChangeStagedQuote corrects them, and SaveQuoteBatch copies them into the register and clears
 * them in one transaction. Stored rows are then read, repriced or deleted by id together with the
 * party kind, since an id has meaning only within its register.
 */
#include "bjgl.h"
#include "clock.h"
#include "dataaccess.h"
#include "salesutil.h"
#include "spxs.h"
#include "spxs_add.h"
#include "textutil.h"
#include "transaction.h"

namespace sales {

using namespace util;

namespace {
// The column names of one register; fixed texts of this file, never input.
struct Register {
    const char* table;
    const char* party; // party code column of the quotation
    const char* price;
    const char* date;
    const char* note;
    const char* parties; // the party table
    const char* name;    // its name column
    const char* shortCode;
};
const Register& reg(QuoteParty p) {
    static const Register customer{"jxc_khbj", "kh_sn",    "kb_bj",   "kb_bjrq",
                                   "kb_note",  "jxc_khxx", "kh_name", "kh_jm"};
    static const Register supplier{"jxc_ghsbj", "ghs_sn",    "gb_bj",    "gb_bjrq",
                                   "gb_note",   "jxc_ghsxx", "ghs_name", "ghs_jm"};
    return p == QuoteParty::Customer ? customer : supplier;
}
QString like(const QString& column) {
    // The column is folded by SearchFoldSql and the bound text comes from SearchKeyLike; the two
    // belong together, as does the escape character.
    return SearchFoldSql(column) + QStringLiteral(" like ? escape '\\'");
}
} // namespace

QSqlQuery PartyQuotes(QuoteParty party, const QString& goodsSn, const QString& partySn) {
    const Register& r = reg(party);
    // The left join keeps a quotation whose employee is gone; SearchQuotes drops it by its inner
    // join.
    return SelectSql(
        QStringLiteral("select q.id, q.%1 as bjrq, q.%2 as bj, g.g_jj, g.g_sj, u.u_name, q.%3 as note "
                       "from %4 q inner join jxc_goods g on g.g_sn=q.g_sn "
                       "left join jxc_user u on u.u_sn=q.u_sn "
                       "where q.g_sn=? and q.%5=? order by q.id limit 10")
            .arg(r.date, r.price, r.note, r.table, r.party),
        {goodsSn, partySn});
}

QSqlQuery SearchQuotes(QuoteParty party, const QuoteSearch& s) {
    const Register& r = reg(party);
    QString sql =
        QStringLiteral("select q.id, q.%1 as party_sn, p.%2 as party_name, q.g_sn, g.g_name, g.dw_name, "
                       "g.gg_name, g.color_name, q.%3 as bjrq, q.%4 as bj, g.g_jj, g.g_sj, u.u_name, "
                       "q.%5 as note from %6 q inner join jxc_goods g on g.g_sn=q.g_sn "
                       "inner join %7 p on p.%1=q.%1 inner join jxc_user u on u.u_sn=q.u_sn "
                       "where q.%3>=? and q.%3<=? ")
            .arg(r.party, r.name, r.date, r.price, r.note, r.table, r.parties);
    // Values are bound by position, so each block below adds its values in the order its question
    // marks join the text.
    QVariantList p{s.from, s.to};
    // Tested after folding, so a text that folds to nothing adds no condition.
    if (!SearchFold(s.goodsText).isEmpty()) {
        const QString k = SearchKeyLike(s.goodsText);
        sql += "and (" + like("q.g_sn") + " or " + like("g.g_jm") + " or " + like("g.g_name") + " or " +
               like("g.gg_name") + ") ";
        p << k << k << k << k;
    }
    if (!SearchFold(s.partyText).isEmpty()) {
        const QString k = SearchKeyLike(s.partyText);
        sql += "and (" + like(QStringLiteral("q.") + r.party) + " or " +
               like(QStringLiteral("p.") + r.shortCode) + " or " + like(QStringLiteral("p.") + r.name) + ") ";
        p << k << k << k;
    }
    // A supplier search ignores userSn, as SaveQuoteBatch stores those rows with the built-in
    // employee.
    if (party == QuoteParty::Customer && !s.userSn.isEmpty()) {
        sql += "and q.u_sn=? ";
        p << s.userSn;
    }
    return SelectSql(sql + "order by q.id", p);
}

QSqlQuery QuoteGoodsPage(const QString& classSn, int offset, int limit, const QString& orderField,
                         bool descending) {
    static const QStringList fields{"g_sn", "g_name", "g_jj", "g_sj", "dw_name", "gg_name", "color_name"};
    // A column name cannot be bound, so only listed names enter the text; another name falls back
    // to g_sn ascending. "g_sj" descending becomes "g_sj desc, g_sn", where the second key gives
    // goods of equal price a fixed order from page to page.
    const QString order = fields.contains(orderField)
                              ? orderField + (descending ? " desc" : " asc") + ", g_sn"
                              : QStringLiteral("g_sn");
    QVariantList p{kPseudoGoods};
    if (!classSn.isEmpty()) p << classSn;
    // The offset counts rows, not pages: limit 20 with offset 40 gives the 41st to 60th.
    p << limit << offset;
    return SelectSql("select g_sn, g_name, g_jj, g_sj, dw_name, gg_name, color_name, g_jm from jxc_goods "
                     "where coalesce(g_jy,0)=0 and g_sn<>? " +
                         QString(classSn.isEmpty() ? "" : "and gc_sn=? ") + "order by " + order +
                         " limit ? offset ?",
                     p);
}

int QuoteGoodsCount(const QString& classSn) {
    QVariantList p{kPseudoGoods};
    if (!classSn.isEmpty()) p << classSn;
    // Same conditions as QuoteGoodsPage; a change to one must be made in both or the count no
    // longer fits the pages.
    return GetSqlValue("select count(*) from jxc_goods where coalesce(g_jy,0)=0 and g_sn<>? " +
                           QString(classSn.isEmpty() ? "" : "and gc_sn=?"),
                       p)
        .toInt();
}

void StageQuote(const QString& goodsSn, Decimal price) {
    RunSql("insert into jxc_tempspxf (g_sn, ts_dj, ts_zje, ts_dzl, a_name) values (?, ?, 0, 0, ?)",
           {goodsSn, V(price), op()});
}

QSqlQuery StagedQuotes() {
    return SelectSql(
        "select t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, t.ts_dj "
        "from jxc_tempspxf t inner join jxc_goods g on g.g_sn=t.g_sn where t.a_name=? order by t.id",
        {op()});
}

int StagedQuoteCount() {
    return GetSqlValue("select count(*) from jxc_tempspxf where a_name=?", {op()}).toInt();
}

void ChangeStagedQuote(qint64 id, Decimal price) {
    // The a_name condition keeps an operator from changing another operator's staged row.
    RunSql("update jxc_tempspxf set ts_dj=? where id=? and a_name=?", {V(price), id, op()});
}

Outcome SaveQuoteBatch(const QuoteBatch& b, int* written) {
    const bool customer = b.party == QuoteParty::Customer;
    if (written) *written = 0;
    if (b.partyText.trimmed().isEmpty())
        return Outcome::refuse(customer ? QStringLiteral("客户名称必须填写！")
                                        : QStringLiteral("供货商名称必须填写！"));
    if (b.partySn.isEmpty())
        return Outcome::refuse(customer ? QStringLiteral("客户名称不正确，重新填写！")
                                        : QStringLiteral("供货商名称不正确，重新填写！"));
    const Register& r = reg(b.party);
    const QString note = ReplaceSpecialChars2(b.note.trimmed());
    const QString user = customer ? b.userSn : kBuiltInEmployee;
    Transaction t;
    // Counted before ClearTempLines empties the rows.
    const int n = StagedQuoteCount();
    // Price and a_name come from each staged row; party, date, employee and note are the same for
    // the whole batch. Two staged rows at 10 and 12 become two quotations with one date and note.
    RunSql(
        QStringLiteral("insert into %1 (g_sn, %2, %3, %4, u_sn, a_name, %5) "
                       "select g_sn, ts_dj, ?, ?, ?, a_name, ? from jxc_tempspxf where a_name=? order by id")
            .arg(r.table, r.price, r.party, r.date, r.note),
        {b.partySn, Today(), user, note, op()});
    ClearTempLines();
    t.commit();
    if (written) *written = n;
    return Outcome::success();
}

Decimal StoredQuotePrice(QuoteParty party, qint64 id) {
    const Register& r = reg(party);
    return D(GetSqlValue(QStringLiteral("select %1 from %2 where id=?").arg(r.price, r.table), {id}));
}

void ChangeQuotePrice(QuoteParty party, qint64 id, Decimal price) {
    const Register& r = reg(party);
    // The row is found by id in the party's own table, so the wrong party would reprice an
    // unrelated quotation.
    RunSql(QStringLiteral("update %1 set %2=? where id=?").arg(r.table, r.price), {V(price), id});
}

void DeleteQuote(QuoteParty party, qint64 id) {
    RunSql(QStringLiteral("delete from %1 where id=?").arg(reg(party).table), {id});
}

} // namespace sales
