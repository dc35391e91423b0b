#pragma once
// Every number the system hands out: six-digit master codes, document numbers (prefix + yymmdd +
// a daily serial 10001..99999), repair-order and member numbers, goods-class and goods codes.
// Numbers follow the largest value already stored; nothing reserves one, so a document number is
// checked again (IsDocNoUsed) before lines are written and clashes are settled before approval.
// Table and column names are identifiers chosen by the calling code.
#include "dberror.h"
#include <QDate>
#include <QString>

// A day's serials of a prefix are used up: no further number can be handed out for that day
// without repeating one. The text is meant for the operator.
class DocNoExhausted : public DbError {
public:
    using DbError::DbError;
};

inline constexpr int kFirstDocSerial = 10001;
inline constexpr int kLastDocSerial = 99999;

// Next six-digit master code of the table: the largest code + 1, "100001" for an empty table.
QString GetNextSn(const QString& table, const QString& column);
// The same on the account-set catalogue connection.
QString GetNextSnZT(const QString& table, const QString& column);

// Next document number of today; throws DocNoExhausted after serial 99999.
QString GetNewDocNo(const QString& table, const QString& column, const QString& prefix);
// Next document number of the date ("yyyy-MM-dd"); throws DocNoExhausted after serial 99999.
QString GetNewDocNoByDate(const QString& table, const QString& column, const QString& prefix,
                          const QString& dateText);
QString GetNewDocNoForDate(const QString& table, const QString& column, const QString& prefix,
                           const QDate& day);
// True when the number is taken: lines of it exist in the table and none is the current operator's,
// or (for "XS"/"XT") it is held by the counter's or the unsaved sales lines.
bool IsDocNoUsed(const QString& table, const QString& column, const QString& number);

// "WD" + counter from 100001 / "HY" + counter from 100001.
QString GetNextRepairNo(const QString& table, const QString& column);
QString GetNextMemberNo(const QString& table, const QString& column);

// Code of a new goods class whose jxc_goodsclass row (gc_cid, gc_pid) already exists: "1000"... at
// the top level, the parent's code + "100"... below it.
QString GetNewClassCode(int classCid);
// Proposed code of a new goods item of the class with that tree id: eight digits led by the id.
QString GetNewGoodsSn(const QString& classCid);

// The key of a day's numbers: prefix + yymmdd.
QString DocNoDayKey(const QString& prefix, const QDate& day);
