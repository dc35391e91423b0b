/*
 * Keeps the serials of goods in jxc_tkc, where t_sl is 1 for a serial in stock and 0 for one that
 * is out. Routines that take a serial list as text cut it up with the same splitter, so checks and
 * writes agree on what counts as one serial. The checks return the offending serials as text,
 * empty when there are none. The writers do nothing for an empty list and otherwise change all its
 * serials in one transaction. The document check builds on these and returns the message to show.
 */
#include "serials.h"
#include "dataaccess.h"
#include "sqlrow.h"
#include "transaction.h"
#include <QHash>
#include <QSet>

using postings::Stmt;

namespace {
// Line breaks count as white space, so a CR LF pair is two separators; the empty item between them
// is dropped by the splitter.
bool isSeparator(QChar c) {
    return c == ',' || c.isSpace() || c.category() == QChar::Other_Control;
}

// One existence probe per serial, on a statement prepared once for the whole list.
QStringList serialsWhere(const QString& list, const QString& sql, const QVariantList& fixedParams,
                         bool reportWhenFound) {
    QStringList out;
    const QStringList items = SplitSerialList(list);
    if (items.isEmpty()) return out;
    Stmt probe(sql);
    for (const QString& s : items) {
        // The serial is bound last, so the statement's final placeholder must be the serial and
        // the fixed values must come before it.
        QVariantList p = fixedParams;
        p << s;
        QSqlQuery& q = probe.run(p);
        const bool found = q.next();
        q.finish();
        // With reportWhenFound true the serials that have a matching row are collected, with false
        // those that have none.
        if (found == reportWhenFound) out << s;
    }
    return out;
}
} // namespace

// Splits at separators, except inside quotes: A1,"B,2" C3 gives A1, then B,2 and then C3. Order
// and duplicates are kept, empty items are dropped. A quote that is never closed runs to the end
// of the text.
QStringList SplitSerialList(const QString& list) {
    QStringList items;
    QString cur;
    bool inQuotes = false;
    bool quotedItem = false; // the current item was opened by a quote (an empty "" still counts as none)
    const int n = list.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = list.at(i);
        if (inQuotes) {
            if (c == '"') {
                // Two quotes in a row inside a quoted item stand for one, so "a""b" gives a"b; the
                // second is skipped so that it does not close the item.
                if (i + 1 < n && list.at(i + 1) == '"') {
                    cur += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                cur += c;
            }
            continue;
        }
        // A quote opens an item only at its start. In 5"x it is an ordinary character and stays in
        // the serial.
        if (c == '"' && cur.isEmpty() && !quotedItem) {
            inQuotes = true;
            quotedItem = true;
            continue;
        }
        if (isSeparator(c)) {
            if (!cur.isEmpty()) items << cur;
            cur.clear();
            quotedItem = false;
            continue;
        }
        cur += c;
    }
    // The last item has no separator behind it and is added here.
    if (!cur.isEmpty()) items << cur;
    return items;
}

// The last serial gets a line end too. No serials give an empty text, which callers read as
// nothing to report.
QString JoinSerialLines(const QStringList& serials) {
    QString out;
    for (const QString& s : serials)
        out += s + QStringLiteral("\r\n");
    return out;
}

// Lists the serials that have no row with state 0 in this warehouse. One that is unknown there is
// reported as well as one still in stock.
QString CheckSerialsOutOfStock(const QString& list, const QString& goodsSn, const QString& warehouseSn) {
    return JoinSerialLines(
        serialsWhere(list, "select 1 from jxc_tkc where g_sn=? and ck_sn=? and t_sl=0 and t_xlh=? limit 1",
                     {goodsSn, warehouseSn}, false));
}

// The counterpart for state 1: a serial that is out, unknown or held in another warehouse is
// reported.
QString CheckSerialsInStock(const QString& list, const QString& goodsSn, const QString& warehouseSn) {
    return JoinSerialLines(
        serialsWhere(list, "select 1 from jxc_tkc where g_sn=? and ck_sn=? and t_sl=1 and t_xlh=? limit 1",
                     {goodsSn, warehouseSn}, false));
}

// Looks at the goods in every warehouse and in either state, so only serials without a single row
// are listed.
QString FindUnknownSerials(const QString& list, const QString& goodsSn) {
    return JoinSerialLines(
        serialsWhere(list, "select 1 from jxc_tkc where g_sn=? and t_xlh=? limit 1", {goodsSn}, false));
}

QString FindKnownSerials(const QString& list, const QString& goodsSn) {
    return JoinSerialLines(
        serialsWhere(list, "select 1 from jxc_tkc where g_sn=? and t_xlh=? limit 1", {goodsSn}, true));
}

void SetSerialsStock(const QString& goodsSn, const QString& warehouseSn, const QString& list,
                     const QString& date, const QString& state) {
    const QStringList items = SplitSerialList(list);
    if (items.isEmpty()) return;
    // A text that is no number becomes 0, which means out of stock.
    const int st = state.trimmed().toInt();
    Transaction t;
    // The date is not touched here, so a serial that already has a row keeps its arrival day; the
    // date passed in is used only for new rows.
    Stmt update("update jxc_tkc set t_sl=? where g_sn=? and ck_sn=? and t_xlh=?");
    Stmt insert("insert into jxc_tkc (g_sn, t_jhrq, t_xlh, t_sl, ck_sn, t_sele) values (?, ?, ?, ?, ?, 0)");
    for (const QString& s : items) {
        // The update is the existence test: no row changed means the serial has no row here yet.
        if (update.runCount({st, goodsSn, warehouseSn, s}) == 0)
            insert.run({goodsSn, date, s, st, warehouseSn});
    }
    t.commit();
}

// Makes the list the whole truth for the goods in this warehouse: with A and C in stock, a list of
// A and B with state 1 leaves A and B in and C out. An empty list returns before the clearing, so
// it does not empty the warehouse. Clearing and setting share a transaction, so a failure between
// them does not leave everything out of stock.
void ResetSerialsStock(const QString& goodsSn, const QString& warehouseSn, const QString& list,
                       const QString& date, const QString& state) {
    if (SplitSerialList(list).isEmpty()) return;
    Transaction t;
    RunSql("update jxc_tkc set t_sl=0 where g_sn=? and ck_sn=?", {goodsSn, warehouseSn});
    SetSerialsStock(goodsSn, warehouseSn, list, date, state);
    t.commit();
}

// Inserts without looking for an existing row, so the caller must have ruled out known serials;
// otherwise the insert is attempted for a serial that already has a row.
void AddSerials(const QString& goodsSn, const QString& warehouseSn, const QString& list,
                const QString& date) {
    const QStringList items = SplitSerialList(list);
    if (items.isEmpty()) return;
    Transaction t;
    Stmt insert("insert into jxc_tkc (g_sn, t_jhrq, t_xlh, t_sl, ck_sn, t_sele) values (?, ?, ?, 1, ?, 0)");
    for (const QString& s : items)
        insert.run({goodsSn, date, s, warehouseSn});
    t.commit();
}

// Deletes the serials of these goods in all warehouses, whatever their state; the next routine
// keeps to one warehouse.
void DeleteSerial(const QString& goodsSn, const QString& list) {
    const QStringList items = SplitSerialList(list);
    if (items.isEmpty()) return;
    Transaction t;
    Stmt del("delete from jxc_tkc where g_sn=? and t_xlh=?");
    for (const QString& s : items)
        del.run({goodsSn, s});
    t.commit();
}

void DeleteWarehouseSerial(const QString& goodsSn, const QString& warehouseSn, const QString& list) {
    const QStringList items = SplitSerialList(list);
    if (items.isEmpty()) return;
    Transaction t;
    Stmt del("delete from jxc_tkc where g_sn=? and ck_sn=? and t_xlh=?");
    for (const QString& s : items)
        del.run({goodsSn, warehouseSn, s});
    t.commit();
}

// Gives one line per serial found: the serial, a tab and its arrival day. A serial without a row
// is left out, and one with a null date has nothing behind the tab. ArrivalDayIn reads this
// format.
QString SerialArrivalDays(const QString& goodsSn, const QString& warehouseSn, const QString& list) {
    QString out;
    const QStringList items = SplitSerialList(list);
    if (items.isEmpty()) return out;
    Stmt day("select coalesce(t_jhrq,'') from jxc_tkc where g_sn=? and ck_sn=? and t_xlh=? order by id limit 1");
    for (const QString& s : items) {
        QSqlQuery& q = day.run({goodsSn, warehouseSn, s});
        if (q.next()) out += s + QLatin1Char('\t') + postings::Txt(q, 0) + QStringLiteral("\r\n");
        q.finish();
    }
    return out;
}

// The serial must match exactly. An empty result means either that the serial is not listed or
// that its day is empty.
QString ArrivalDayIn(const QString& days, const QString& serial) {
    for (const QString& line : days.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab >= 0 && line.left(tab) == serial) return line.mid(tab + 1);
    }
    return QString();
}

// Values and placeholders come from the same split, so their numbers match when both go into an
// "in" condition.
SqlInList ToSqlInList(const QString& list) {
    SqlInList r;
    for (const QString& s : SplitSerialList(list))
        r.values << s;
    r.placeholders = Placeholders(int(r.values.size()));
    return r;
}

QString RemoveListItems(const QString& listA, const QString& listB) {
    QStringList a = SplitSerialList(listA);
    for (const QString& b : SplitSerialList(listB)) {
        // Goes backwards so that a removal does not shift items still to be looked at. Every
        // occurrence goes: a, b, a without a leaves b.
        for (int i = int(a.size()) - 1; i >= 0; --i)
            if (a.at(i) == b) a.removeAt(i);
    }
    return JoinSerialLines(a);
}

// Stops at the first problem and returns its message; an empty text means that the document may go
// on. Duplicates are looked for per goods number across all lines, including those that move
// nothing, so two different goods may share a serial.
QString CheckDocumentSerials(const QList<SerialLine>& lines, const QString& warehouseSn, SerialMove move) {
    // Duplicates first: a serial entered twice would be counted, posted and sold twice.
    QHash<QString, QSet<QString>> seen;
    for (const SerialLine& l : lines) {
        QSet<QString>& set = seen[l.goodsSn];
        for (const QString& s : SplitSerialList(l.serials)) {
            if (set.contains(s)) return QStringLiteral("串号“%1”在本单据中重复出现，请修改后再审核！").arg(s);
            set.insert(s);
        }
    }
    for (const SerialLine& l : lines) {
        if (!l.moves || SplitSerialList(l.serials).isEmpty()) continue;
        QString bad;
        QString text;
        switch (move) {
        // Goods going out must have each serial in stock in this very warehouse.
        case SerialMove::Out:
            bad = CheckSerialsInStock(l.serials, l.goodsSn, warehouseSn);
            text = QStringLiteral("商品“%1”的以下串号不在该仓库的库存中，不能审核：\r\n%2");
            break;
        // New goods may not bring a serial that these goods already have, in whatever warehouse or
        // state.
        case SerialMove::In:
            bad = FindKnownSerials(l.serials, l.goodsSn);
            text = QStringLiteral("%1: 串号：%2\r\n\r\n已存在，请重新输入！");
            break;
        // Goods coming back are refused only if the serial is still in stock somewhere. One that
        // is out or has no row passes.
        case SerialMove::Back:
            bad = JoinSerialLines(
                serialsWhere(l.serials, "select 1 from jxc_tkc where g_sn=? and t_sl=1 and t_xlh=? limit 1",
                             {l.goodsSn}, true));
            text = QStringLiteral("商品“%1”的以下串号仍在库存中，不能退货入库：\r\n%2");
            break;
        }
        // Both values are filled in by one call, so a percent sign with a digit inside the goods
        // number is not taken for a marker.
        if (!bad.isEmpty()) return text.arg(l.goodsSn, bad);
    }
    return QString();
}
