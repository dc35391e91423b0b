#pragma once
// The serial-number stock (jxc_tkc): one row per goods item, warehouse and serial, t_sl 1 while the
// serial is in that warehouse and 0 once it has gone out. Documents carry their serials as a text
// list (g_xlh); these routines test such lists against the stock and add, mark and delete rows.
//
// A serial list is split at commas and at any run of blanks or control characters; an item in
// double quotes is taken whole (a doubled quote inside stands for one). Lists handed back hold one
// serial per line, each line ending in CR LF.
#include <QString>
#include <QStringList>
#include <QVariantList>

QStringList SplitSerialList(const QString& list);
// One serial per line, each followed by CR LF; "" for none.
QString JoinSerialLines(const QStringList& serials);

// Serials of the list without a row of that goods and warehouse with t_sl = 0 (customer-return
// picker: only serials that went out of that warehouse may come back).
QString CheckSerialsOutOfStock(const QString& list, const QString& goodsSn, const QString& warehouseSn);
// Serials of the list not in stock in that warehouse (documents that take goods out).
QString CheckSerialsInStock(const QString& list, const QString& goodsSn, const QString& warehouseSn);
// Serials with no row of that goods at all, any warehouse, any state.
QString FindUnknownSerials(const QString& list, const QString& goodsSn);
// Serials that already have a row of that goods, any warehouse, any state.
QString FindKnownSerials(const QString& list, const QString& goodsSn);

// For each serial: sets t_sl = state on its row in that warehouse, or inserts the row (dated date).
void SetSerialsStock(const QString& goodsSn, const QString& warehouseSn, const QString& list,
                     const QString& date, const QString& state);
// Stocktake: every serial of the goods and warehouse gone out, then the listed ones set as in
// SetSerialsStock. An empty list changes nothing.
void ResetSerialsStock(const QString& goodsSn, const QString& warehouseSn, const QString& list,
                       const QString& date, const QString& state);
// Inserts one in-stock row per serial; the callers have made sure the serials are new.
void AddSerials(const QString& goodsSn, const QString& warehouseSn, const QString& list, const QString& date);
// Deletes every row of that goods with each serial, in any warehouse.
void DeleteSerial(const QString& goodsSn, const QString& list);
// Deletes the rows of that goods, warehouse and serial.
void DeleteWarehouseSerial(const QString& goodsSn, const QString& warehouseSn, const QString& list);

// The arrival days (t_jhrq) of the listed serials in that warehouse, one "serial<TAB>day" per line,
// for a posting that takes the rows out and a cancellation that puts them back.
QString SerialArrivalDays(const QString& goodsSn, const QString& warehouseSn, const QString& list);
// The day noted for the serial in such a text; empty when none is.
QString ArrivalDayIn(const QString& days, const QString& serial);

// The items of a list as an SQL in-list of bound values: `placeholders` ("?,?,?") goes inside the
// brackets, `values` are appended to the statement's parameters in the same place. Scanned or typed
// serials never become part of the statement text.
struct SqlInList {
    QString placeholders;
    QVariantList values;
    bool isEmpty() const { return values.isEmpty(); }
};
SqlInList ToSqlInList(const QString& list);

// The items of A left after removing every item equal (case-sensitive) to a non-empty item of B, in
// their order, one per line; "" when none remain.
QString RemoveListItems(const QString& listA, const QString& listB);

// The serial check an approval runs inside its transaction.
enum class SerialMove {
    Out,  // sale, purchase return: each serial must be in stock in the warehouse
    In,   // purchase: each serial must be new to the goods
    Back, // customer return: each serial must not be in stock anywhere
};
struct SerialLine {
    QString goodsSn;
    QString serials;   // the line's g_xlh
    bool moves = true; // false: the line's serials do not move with this approval
};
// "" when every serial passes; otherwise the refusal to show. A serial listed twice for one goods
// item within the document is always refused.
QString CheckDocumentSerials(const QList<SerialLine>& lines, const QString& warehouseSn, SerialMove move);
