/*
 * Checks, stores, copies and deletes the operator rows of jxc_admin. Adding and modifying both
 * pass through checkEntry first, which also yields the name in its stored form, and open their
 * transaction only once it succeeds. Document headers and the warehouses' access lists refer to an
 * operator by name, not by code, so a rename also reaches into jxc_ckxx and the deletion check
 * searches by name. A deletion takes two calls: CheckDeleteOperator for the answer, then
 * DeleteOperator.
 */
#include "admin.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "numbering.h"
#include "password.h"
#include "session.h"
#include "tabledef.h"
#include "textutil.h"
#include "transaction.h"

namespace {
// The duplicate check and the stored row both use this form, so they cannot disagree about a
// replaced character.
QString storedName(const QString& typed) {
    return ReplaceSpecialChars2(typed.trimmed());
}

// Names count as the same whatever their letter case. The key is folded here, since a server
// cannot tell which lower() a bare parameter means.
bool nameTaken(const QString& name, int exceptId) {
    // The exact comparison still finds a name whose capital the server's lower() leaves alone
    // while toLower() folds it. Excluding exceptId lets ModifyOperator save an operator under his
    // unchanged name.
    return !GetSqlValue(
                QStringLiteral(
                    "select id from jxc_admin where (a_name = ? or lower(a_name) = ?) and id <> ? limit 1"),
                {name, name.toLower(), exceptId})
                .isEmpty();
}

Outcome checkEntry(const OperatorEntry& e, int exceptId, QString* name) {
    *name = storedName(e.name);
    if (e.name.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("用户名称必须填写！"));
    // Both entries are compared trimmed, as they are later hashed: "abc " and "abc" agree, and two
    // blank entries pass as an empty password.
    if (e.password.trimmed() != e.confirm.trimmed())
        return Outcome::refuse(QStringLiteral("两次密码输入不一致！"));
    if (nameTaken(*name, exceptId)) return Outcome::refuse(QStringLiteral("用户名称不能重复！"));
    return Outcome::success();
}
} // namespace

QString OperatorListSql() {
    // An operator whose role was lost still shows, so he can be given one again.
    return QStringLiteral("select a.id, a.a_sn, a.a_name, r.r_name, a.a_zreoje, a.r_sn from jxc_admin a "
                          "left join jxc_role r on r.r_sn = a.r_sn order by a.id");
}

Outcome AddOperator(const OperatorEntry& entry) {
    QString name;
    const Outcome o = checkEntry(entry, -1, &name);
    if (!o) return o;
    Transaction t;
    const QString sn = GetNextSn(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    RunSql(
        QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn, a_zreoje, a_pwd) values (?, ?, ?, ?, ?)"),
        {sn, name, entry.roleSn, round2(entry.zreoje).toVariant(),
         MakePasswordRecord(entry.password.trimmed())});
    t.commit();
    return Outcome::success();
}

Outcome ModifyOperator(int id, const OperatorEntry& entry) {
    QString name;
    const Outcome o = checkEntry(entry, id, &name);
    if (!o) return o;
    // The old name and role are read before the update overwrites them: the rename and the
    // built-in operator's fixed role need them.
    QuerySlot& q = OpenSelect(QStringLiteral("select a_sn, a_name, r_sn from jxc_admin where id = ?"), {id});
    if (!q.next()) {
        q.close();
        return Outcome::success(); // deleted meanwhile by another PC: nothing left to change
    }
    const QString sn = ValueText(q.value(0));
    const QString oldName = ValueText(q.value(1));
    const QString oldRole = ValueText(q.value(2));
    q.close();
    const QString role = sn == kBuiltInOperatorSn ? oldRole : entry.roleSn;

    Transaction t;
    RunSql(QStringLiteral("update jxc_admin set a_name = ?, r_sn = ?, a_zreoje = ? where id = ?"),
           {name, role, round2(entry.zreoje).toVariant(), id});
    // A blank entry means "unchanged", so this path cannot take a password away.
    if (!entry.password.trimmed().isEmpty())
        RunSql(QStringLiteral("update jxc_admin set a_pwd = ? where id = ?"),
               {MakePasswordRecord(entry.password.trimmed()), id});
    // This comparison minds letter case, so "wang" to "Wang" is a rename too and the lists follow
    // the new spelling.
    if (oldName != name) {
        QuerySlot& w =
            OpenSelect(QStringLiteral("select id, ck_aname from jxc_ckxx where ck_aname is not null"));
        QList<std::pair<QVariant, QString>> changes;
        while (w.next()) {
            const QString list = ValueText(w.value(1));
            const QString renamed = RenameInAccessList(list, oldName, name);
            if (renamed != list) changes << std::pair{w.value(0), renamed};
        }
        // Changes are collected first and written after the select is closed, so jxc_ckxx is not
        // updated while it is being read.
        w.close();
        for (const auto& [wid, list] : changes)
            RunSql(QStringLiteral("update jxc_ckxx set ck_aname = ? where id = ?"), {list, wid});
    }
    // The session follows only after the commit: an exception before it leaves CurOperName as it
    // was.
    t.commit();
    // The screen lock and the own-password dialog find the current operator by his name: without
    // this, renaming oneself would leave a lock that no password opens.
    if (sn == session().CurOperSn && oldName != name) session().CurOperName = name;
    return Outcome::success();
}

// Renaming "wang" to "Zhao" in "Li,Wang," splits into "Li", "Wang" and "", and joins back as
// "Li,Zhao,". Whole entries are compared, so "Wang2" stays.
QString RenameInAccessList(const QString& list, const QString& oldName, const QString& newName) {
    QStringList entries = list.split(QLatin1Char(','));
    // The last piece is what follows the closing comma: empty in a well-formed list.
    for (int i = 0; i < entries.size(); ++i) {
        // Without this stop an empty oldName would match the closing piece and put newName after
        // the last comma.
        if (i == entries.size() - 1 && entries[i].isEmpty()) break;
        if (entries[i].compare(oldName, Qt::CaseInsensitive) == 0) entries[i] = newName;
    }
    return entries.join(QLatin1Char(','));
}

QStringList OperatorBusinessTables() {
    QStringList tables;
    for (const DocKindDef* k : AllKinds()) {
        // The cash journal's documents are rows of a journal that every posting writes under the
        // approving operator's name: what an operator entered is in the document tables.
        if (!k->hasLines() || !k->operatorInUse || tables.contains(k->headerTable)) continue;
        // CheckDeleteOperator puts a_name in its query on each table returned here, so a table
        // without a definition or without that column is left out.
        const TableDef* def = FindTableDef(k->headerTable);
        if (!def) continue;
        for (const ColumnDef& c : def->columns)
            if (c.name == QLatin1String("a_name")) {
                tables << k->headerTable;
                break;
            }
    }
    return tables;
}

Outcome CheckDeleteOperator(const QString& sn) {
    const QString name = GetSqlValue(QStringLiteral("select a_name from jxc_admin where a_sn = ?"), {sn});
    for (const QString& table : OperatorBusinessTables()) {
        // A table name cannot be a bound parameter, so it is set into the text; it comes from the
        // document registry, not from input.
        if (!GetSqlValue(QStringLiteral("select id from %1 where a_name = ? limit 1").arg(table), {name})
                 .isEmpty())
            return Outcome::refuse(QStringLiteral("该操作员已发生过业务，不能删除！"));
    }
    if (sn == kBuiltInOperatorSn) return Outcome::refuse(QStringLiteral("内置系统管理员不能删除！"));
    return Outcome::success();
}

// Only the built-in operator is guarded here; business done is not looked at again, so
// CheckDeleteOperator has to come first.
void DeleteOperator(const QString& sn) {
    if (sn == kBuiltInOperatorSn) return;
    RunSql(QStringLiteral("delete from jxc_admin where a_sn = ?"), {sn});
}

OperatorCopy CopyOperator(const QString& sn) {
    QuerySlot& q = OpenSelect(
        QStringLiteral("select a_name, r_sn, a_pwd, a_zreoje from jxc_admin where a_sn = ?"), {sn});
    OperatorCopy c;
    // An unknown code leaves the buffer's fields empty.
    if (q.next()) {
        c.name = QStringLiteral("复制 ") + ValueText(q.value(0));
        c.roleSn = ValueText(q.value(1));
        c.passwordRecord = ValueText(q.value(2));
        c.zreoje = ValueText(q.value(3));
    }
    q.close();
    return c;
}

QString PasteOperator(const OperatorCopy& copy) {
    Transaction t;
    // The new code also ends the name, so pasting one buffer twice gives two different names. The
    // password record is taken over as stored, not made anew.
    const QString sn = GetNextSn(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    RunSql(
        QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn, a_zreoje, a_pwd) values (?, ?, ?, ?, ?)"),
        {sn, copy.name + sn, copy.roleSn, Decimal::fromString(copy.zreoje).toVariant(), copy.passwordRecord});
    t.commit();
    return sn;
}

QList<RoleChoice> RoleChoices() {
    QList<RoleChoice> roles;
    QuerySlot& q = OpenSelect(QStringLiteral("select r_name, r_sn from jxc_role order by id"));
    while (q.next())
        roles << RoleChoice{ValueText(q.value(0)), ValueText(q.value(1))};
    q.close();
    return roles;
}
