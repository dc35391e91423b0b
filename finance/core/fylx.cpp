/*
 * Keeps the list of entry types, where a type's name doubles as the key the entries carry. Adding
 * and renaming take the same path: the typed name is normalised, refused if empty or taken, then
 * written. Because jxc_yyfy holds the name as text and no id, renaming has to rewrite entries and
 * deleting has to search them by name.
 */
#include "fylx.h"
#include "dataaccess.h"
#include "textutil.h"
#include "transaction.h"
#include <functional>

namespace {
const QString kExists = QStringLiteral("类型已经存在，不能加入！");

// The uniqueness check and the write both use this form, so a typed name is compared exactly as it
// would be stored.
QString stored(const QString& typed) {
    return ReplaceSpecialChars(typed.trimmed());
}

// The kind is not part of the lookup, so an income type blocks an expense type of the same name.
// Renaming passes the row's own id, so saving only a new note is not refused as a duplicate.
bool nameTaken(const QString& name, qint64 exceptId) {
    return !GetSqlValue("select 1 from jxc_fylx where fy_lx=? and id<>? limit 1", {name, exceptId}).isEmpty();
}
} // namespace

QString EntryTypeListSql() {
    return QStringLiteral("select id, fy_lx, fy_note from jxc_fylx where fy_fx=? order by id");
}

Outcome AddEntryType(bool income, const QString& name, const QString& note) {
    const QString n = stored(name);
    if (n.isEmpty()) return Outcome::refuse(QString());
    if (nameTaken(n, -1)) return Outcome::refuse(kExists);
    RunSql("insert into jxc_fylx (fy_lx, fy_fx, fy_note) values (?, ?, ?)",
           {n, income ? 1 : 0, stored(note)});
    return Outcome::success();
}

Outcome ModifyEntryType(qint64 id, const QString& name, const QString& note) {
    const QString n = stored(name);
    if (n.isEmpty()) return Outcome::refuse(QString());
    if (nameTaken(n, id)) return Outcome::refuse(kExists);
    Transaction t;
    // Read before the update, since afterwards the row no longer tells which name the entries
    // still hold.
    const QString old = GetSqlValue("select fy_lx from jxc_fylx where id=?", {id});
    RunSql("update jxc_fylx set fy_lx=?, fy_note=? where id=?", {n, stored(note), id});
    // An unknown id leaves the old name empty; without the first test, entries with an empty type
    // would be given this name.
    if (!old.isEmpty() && old != n) RunSql("update jxc_yyfy set fy_lx=? where fy_lx=?", {n, old});
    t.commit();
    return Outcome::success();
}

Outcome DeleteEntryType(qint64 id, const std::function<bool(const QString&, const QString&)>& ask) {
    const QString name = GetSqlValue("select fy_lx from jxc_fylx where id=?", {id});
    if (name.isEmpty()) return Outcome::refuse(QString());
    if (name == QStringLiteral("费用") || name == QStringLiteral("收入"))
        return Outcome::refuse(QStringLiteral("系统内置类型，不能删除！"));
    if (!GetSqlValue("select 1 from jxc_yyfy where fy_lx=? limit 1", {name}).isEmpty())
        return Outcome::refuse(QStringLiteral("该项目类型已发生业务，不能删除！"));
    const QString question = QStringLiteral("您确定要删除该类型信息吗！");
    if (!(ask ? ask(question, kAskCaption) : AskYesNo(question))) return Outcome::refuse(QString());
    // The use test is repeated inside the statement because an entry may take the type while the
    // question is open; the delete then matches no row.
    RunSql("delete from jxc_fylx where id=? and not exists (select 1 from jxc_yyfy where fy_lx=?)",
           {id, name});
    return Outcome::success();
}
