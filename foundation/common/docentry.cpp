/*
 * Looks after documents in two stages: while they are being entered, when lines exist without a
 * header, and while they are saved but pending. During entry, lines are identified by number plus
 * the login name in the session, so each change of number has to take the lines along through
 * MoveOperatorLines. For a saved document, PendingOwnLines decides which lines belong to the
 * header, and the amount update and both deletions build on its condition. Table and column names
 * are joined into SQL text and are therefore checked before use.
 */
#include "docentry.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "defaults.h"
#include "goodscodes.h"
#include "numbering.h"
#include "session.h"
#include "settingscache.h"
#include "sqlident.h"
#include "textutil.h"
#include "transaction.h"

namespace {
void check(const DocEntryTables& t) {
    RequireIdentifier(t.headerTable);
    RequireIdentifier(t.lineTable);
    RequireIdentifier(t.numberCol);
}
} // namespace

QString DrawEntryDocNo(const DocEntryTables& t, const QString& date) {
    check(t);
    // Only saved headers are consulted, so two operators entering at the same time can draw the
    // same number; KeepOwnDocNo settles that against the line table.
    return GetNewDocNoByDate(t.headerTable, t.numberCol, t.prefix, date);
}

void MoveOperatorLines(const DocEntryTables& t, const QString& from, const QString& to) {
    check(t);
    // An empty old number would otherwise match any of the operator's lines stored with an empty
    // number.
    if (from == to || from.isEmpty()) return;
    RunSql("update " + t.lineTable + " set " + t.numberCol + "=? where " + t.numberCol + "=? and a_name=?",
           {to, from, session().CurOperName});
}

QString KeepOwnDocNo(const DocEntryTables& t, const QString& docNo, const QString& date) {
    check(t);
    if (!IsDocNoUsed(t.lineTable, t.numberCol, docNo)) return docNo;
    Transaction tr;
    // Drawn over the lines, because unsaved entries show up only there. The loop below keeps the
    // prefix and the six characters after it and raises the rest by one: XS2405011007 becomes
    // XS2405011008.
    QString fresh = GetNewDocNoByDate(t.lineTable, t.numberCol, t.prefix, date);
    // The line table's largest number can itself be the counter's; step on until the number is free.
    for (int i = 0; i < 50 && IsDocNoUsed(t.lineTable, t.numberCol, fresh); ++i)
        fresh = t.prefix + fresh.mid(t.prefix.size(), 6) +
                QString::number(fresh.mid(t.prefix.size() + 6).toInt() + 1);
    // Only the current operator's lines move; those of the other holder stay under docNo.
    MoveOperatorLines(t, docNo, fresh);
    tr.commit();
    return fresh;
}

QString RedateEntryDocNo(const DocEntryTables& t, const QString& oldNo, const QString& date) {
    check(t);
    Transaction tr;
    QString fresh = GetNewDocNoByDate(t.headerTable, t.numberCol, t.prefix, date);
    // The headers are asked first; when unsaved lines already hold the result, a second draw over
    // the line table passes them.
    if (IsDocNoUsed(t.lineTable, t.numberCol, fresh))
        fresh = GetNewDocNoByDate(t.lineTable, t.numberCol, t.prefix, date);
    MoveOperatorLines(t, oldNo, fresh);
    tr.commit();
    return fresh;
}

int CountOperatorLines(const DocEntryTables& t, const QString& docNo) {
    check(t);
    return GetSqlValue("select count(*) from " + t.lineTable + " where " + t.numberCol + "=? and a_name=?",
                       {docNo, session().CurOperName})
        .toInt();
}

Outcome CheckSaveHeader(int lines, const QString& partyText, const QString& partySn, const QString& noPartyText,
                        const QString& userSn, const QString& warehouseSn) {
    if (lines == 0) return Outcome::refuse(QStringLiteral("单据中没有业务发生，不能保存！"));
    // Text and code must both be there: a code left from an earlier choice does not count once the
    // text has been cleared.
    if (partyText.trimmed().isEmpty() || partySn.isEmpty()) return Outcome::refuse(noPartyText);
    if (userSn.isEmpty()) return Outcome::refuse(QStringLiteral("请选择经办人！"));
    if (warehouseSn.isEmpty()) return Outcome::refuse(QStringLiteral("请选择仓库！"));
    return Outcome::success();
}

void DeleteOperatorLines(const DocEntryTables& t, const QString& docNo) {
    // Only the operator's own header stops the deletion. Another operator's header under the same
    // number does not, since the delete below touches no lines but the current operator's.
    check(t);
    // Lines of a saved document (pending or approved) are never the entry page's.
    if (!GetSqlValue("select 1 from " + t.headerTable + " where " + t.numberCol + "=? and a_name=? limit 1",
                     {docNo, session().CurOperName})
             .isEmpty())
        return;
    RunSql("delete from " + t.lineTable + " where " + t.numberCol + "=? and a_name=?",
           {docNo, session().CurOperName});
}

bool OnUnlessOff(const QString& value) {
    const QString v = value.trimmed();
    // " FALSE " and "0" are off; any other text, such as "no", is on.
    return v != QLatin1String("0") && v.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

Decimal RoundDocAmount(Decimal d) {
    return StrIsTrue(SysParam("cs_zjews")) ? d.rounded(2) : d;
}

QString FreightPayerText(Decimal freight, Decimal packing, bool shopPays) {
    // One amount above zero is enough to name a payer; negative amounts count as none.
    if (freight <= Decimal() && packing <= Decimal()) return QString();
    return shopPays ? QStringLiteral("我方付运费") : QStringLiteral("对方付运费");
}

QString HeaderDocNo(const DocEntryTables& t, qint64 headerId) {
    check(t);
    return GetSqlValue("select " + t.numberCol + " from " + t.headerTable + " where id=?", {headerId});
}

QString PendingOwnLines(const DocEntryTables& t, qint64 headerId, QVariantList& params) {
    check(t);
    const QString no = HeaderDocNo(t, headerId);
    const QString owner = GetSqlValue("select a_name from " + t.headerTable + " where id=?", {headerId});
    // The header itself is one of the rows counted, so only a count of two or more means that the
    // number is shared.
    const bool shared =
        GetSqlValue("select count(*) from " + t.headerTable + " where " + t.numberCol + "=?", {no}).toInt() >
        1;
    // Parameters must be appended in the order of the placeholders, number first and owner second.
    // Callers rely on this when they put values of their own before or after them.
    params << no;
    // With the number to itself, the header gets all its lines, whatever name they carry.
    if (!shared) return t.numberCol + "=?";
    params << owner;
    return t.numberCol + "=? and a_name=?";
}

QStringList MemoSerials(const QString& memo) {
    QStringList out;
    for (const QString& line : memo.split('\n')) {
        // Cleaning comes before the duplicate test, so two lines that differ only in dropped
        // characters give one serial. Trimming also removes the carriage return of Windows line
        // ends. The order of first appearance is kept.
        const QString s = ReplaceSpecialChars2(line.trimmed());
        if (!s.isEmpty() && !out.contains(s)) out << s;
    }
    return out;
}

void ClearScratchRows() {
    RunSql("delete from jxc_tempspxf where a_name=?", {session().CurOperName});
}

void DeleteScratchRow(qint64 id) {
    RunSql("delete from jxc_tempspxf where id=? and a_name=?", {id, session().CurOperName});
}

int CountScratchRows() {
    return GetSqlValue("select count(*) from jxc_tempspxf where a_name=? and ts_dzl>0",
                       {session().CurOperName})
        .toInt();
}

Decimal TaxInclusivePrice(Decimal price, Decimal taxPercent) {
    // A price of 100 at 13 per cent gives 113. Nothing is rounded here, so that LineTotal can
    // round once at the end.
    return price * (Decimal(1) + taxPercent / Decimal(100));
}

Decimal LineTotal(Decimal discount, Decimal taxPrice, Decimal qty) {
    // Rounding comes after the whole product. Discount 0.9, price 1.13 and quantity 3 give 3.051,
    // kept as 3.05; rounding the discounted unit price to 1.02 first would give 3.06.
    return RoundDocAmount(discount * taxPrice * qty);
}

GoodsFacts ReadGoodsFacts(const QString& goodsSn, const QString& warehouseSn) {
    GoodsFacts g;
    QSqlQuery q =
        SelectSql("select g_sn, g_name, gg_name, dw_name, g_sccs, color_name, g_bz, g_jj, g_scjj, g_sj from "
                  "jxc_goods where g_sn=? order by id limit 1",
                  {goodsSn});
    // The value positions follow the column order of the select, so the two must be changed
    // together. Without a catalogue row the texts stay empty, though the stock is still looked up
    // below.
    if (q.next()) {
        g.sn = ValueText(q.value(0));
        g.name = ValueText(q.value(1));
        g.model = ValueText(q.value(2));
        g.unit = ValueText(q.value(3));
        g.maker = ValueText(q.value(4));
        g.color = ValueText(q.value(5));
        g.note = ValueText(q.value(6));
        g.purchase = Decimal::fromVariant(q.value(7));
        g.lastPurchase = Decimal::fromVariant(q.value(8));
        g.sale = Decimal::fromVariant(q.value(9));
    }
    g.stock = Decimal::fromString(GetStockQty(warehouseSn, goodsSn));
    return g;
}

QString WarehouseName(const QString& warehouseSn) {
    return GetSqlValue("select ck_name from jxc_ckxx where ck_sn=?", {warehouseSn});
}

namespace {
void checkCols(const PendingDocCols& c) {
    // keepPaid is left out because it names a setting and not a column.
    for (const QString* col : {&c.state, &c.due, &c.paid, &c.settle, &c.lineTotal})
        RequireIdentifier(*col);
}
} // namespace

void UpdatePendingDocAmounts(const DocEntryTables& t, const PendingDocCols& c, qint64 headerId) {
    checkCols(c);
    QVariantList p;
    const QString own = PendingOwnLines(t, headerId, p);
    QVariantList pn = p;
    // The extra value belongs to the "g_sn<>?" that is added at the end of the first sum only; the
    // second sum runs with p as it is.
    pn << kPseudoGoodsSn;
    const QString sum = "select sum(" + c.lineTotal + ") from " + t.lineTable + " where " + own;
    const Decimal sign = Decimal::fromString(c.negated ? "-1" : "1");
    // Goods lines of 100 and a pseudo goods line of 5 give 100 due and 105 paid; a kind with
    // negated amounts stores -100 and -105.
    const QVariant due = (sign * Decimal::fromString(GetSqlValue(sum + " and g_sn<>?", pn))).toVariant();
    const QVariant all = (sign * Decimal::fromString(GetSqlValue(sum, p))).toVariant();
    const QString settle =
        GetSqlValue("select " + c.settle + " from " + t.headerTable + " where id=?", {headerId});
    // The state is tested within the update itself, so a header that is no longer pending keeps
    // its amounts.
    const QString where = " where id=? and " + c.state + "=0";
    if (settle == QLatin1String("1") && StrIsTrue(SysParam(c.keepPaid)))
        RunSql("update " + t.headerTable + " set " + c.due + "=?" + where, {due, headerId});
    else
        RunSql("update " + t.headerTable + " set " + c.due + "=?, " + c.paid + "=?" + where,
               {due, all, headerId});
}

bool DeletePendingDocLine(const DocEntryTables& t, const PendingDocCols& c, qint64 headerId, qint64 lineId) {
    checkCols(c);
    Transaction tr;
    QVariantList p;
    const QString own = PendingOwnLines(t, headerId, p);
    QVariantList pd = p;
    // The line id goes to the front because "id=?" stands before the document's own condition.
    // That condition stays in the delete, so an id from another document removes nothing.
    pd.prepend(lineId);
    RunSql("delete from " + t.lineTable + " where id=? and " + own, pd);
    const bool empty = GetSqlValue("select count(*) from " + t.lineTable + " where " + own, p).toInt() == 0;
    if (empty)
        RunSql("delete from " + t.headerTable + " where id=? and " + c.state + "=0", {headerId});
    else
        UpdatePendingDocAmounts(t, c, headerId);
    tr.commit();
    return empty;
}

bool DeletePendingDoc(const DocEntryTables& t, const PendingDocCols& c, qint64 headerId) {
    checkCols(c);
    // A header that no longer exists gives an empty text, which is not "0" either, so it is
    // refused as well.
    if (GetSqlValue("select " + c.state + " from " + t.headerTable + " where id=?", {headerId}) !=
        QLatin1String("0"))
        return false;
    Transaction tr;
    QVariantList p;
    const QString own = PendingOwnLines(t, headerId, p);
    // The contract, like the number and owner above, is read from the header row, so this has to
    // happen before that row is deleted.
    const QString contract =
        c.hasContract ? GetSqlValue("select ht_sn from " + t.headerTable + " where id=?", {headerId}) : QString();
    RunSql("delete from " + t.lineTable + " where " + own, p);
    RunSql("delete from " + t.headerTable + " where id=? and " + c.state + "=0", {headerId});
    if (!contract.isEmpty()) DeleteContract(contract);
    tr.commit();
    return true;
}
