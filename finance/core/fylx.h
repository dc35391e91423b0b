#pragma once
// The types of expense and income entries (jxc_fylx): a name unique over both kinds, the kind
// (fy_fx 0 expense, 1 income) and a note. Entries store the type's name itself, so a rename carries
// the new name to every entry that held the old one, in the same transaction: the statistics' sums
// per type keep every entry, and a later rename back finds them all. A type that any entry names
// cannot be deleted.
#include "messages.h"
#include <QString>
#include <functional>

// The type list's statement: the types of one kind (its one bound value, 0 or 1) in id order with
// id, fy_lx, fy_note.
QString EntryTypeListSql();
// "类型已经存在，不能加入！" when any type has the trimmed name; an empty name refuses without a text.
Outcome AddEntryType(bool income, const QString& name, const QString& note);
Outcome ModifyEntryType(qint64 id, const QString& name, const QString& note);
// "系统内置类型，不能删除！" for "费用" and "收入", "该项目类型已发生业务，不能删除！" for a type in
// use; the question "您确定要删除该类型信息吗！" through ask (the message seam when none).
Outcome DeleteEntryType(qint64 id, const std::function<bool(const QString&, const QString&)>& ask = {});
