/*
 * Maintains the lists whose names the party tables copy. Regions and supplier types share one set
 * of functions, driven by a FlatList that names the table, its columns, the messages and the party
 * columns to check. Those names go into the SQL text, while typed values are bound. Parties hold
 * the name itself and not a code, so deletion searches by name and renaming a customer type
 * rewrites the customers' copies.
 */
#include "zone.h"
#include "dataaccess.h"
#include "mdutil.h"
#include "numbering.h"
#include "pinyin.h"
#include "transaction.h"

const FlatList& ZoneList() {
    // The values fill FlatList in the order of its declaration; two swapped column names would
    // still compile.
    static const FlatList l{"jxc_zone",
                            "z_sn",
                            "z_name",
                            "z_jm",
                            "z_default",
                            QStringLiteral("地区名称必须填写！"),
                            QStringLiteral("该地区供货商在使用，不能删除！"),
                            QStringLiteral("您确定要删除当前地区吗！"),
                            {"jxc_ghsxx.z_name", "jxc_khxx.z_name"}};
    return l;
}

const FlatList& SupplierTypeList() {
    // The empty fourth value says this table has no short-code column, which makes the select,
    // insert and update leave it out.
    static const FlatList l{"jxc_ghstype",
                            "gt_sn",
                            "gt_name",
                            "",
                            "gt_default",
                            QStringLiteral("供货商类型名称必须填写！"),
                            QStringLiteral("该类型供货商在使用，不能删除！"),
                            QStringLiteral("您确定要删除当前类型吗！"),
                            {"jxc_ghsxx.gt_name"}};
    return l;
}

QString FlatListSql(const FlatList& l) {
    QString cols = QStringLiteral("id, %1, %2, %3").arg(l.snColumn, l.nameColumn, l.defaultColumn);
    // The short code goes last so the columns before it keep their places: regions give "id, z_sn,
    // z_name, z_default, z_jm", supplier types stop at gt_default.
    if (!l.jmColumn.isEmpty()) cols += QStringLiteral(", ") + l.jmColumn;
    return QStringLiteral("select %1 from %2 order by id").arg(cols, l.table);
}

Outcome SaveFlatEntry(const FlatList& l, qint64 id, const QString& typedName, bool isDefault) {
    const QString name = typedName.trimmed();
    if (name.isEmpty()) return Outcome::refuse(l.requiredText);
    const QString stored = ReplaceSpecialChars2(name);
    Transaction t;
    // Clearing comes before the write because it also hits the row being edited, which then gets
    // its 1 back below.
    if (isDefault) RunSql(QStringLiteral("update %1 set %2 = 0").arg(l.table, l.defaultColumn));
    if (id >= 0) {
        if (l.jmColumn.isEmpty())
            RunSql(QStringLiteral("update %1 set %2 = ?, %3 = ? where id = ?")
                       .arg(l.table, l.nameColumn, l.defaultColumn),
                   {stored, isDefault ? 1 : 0, id});
        else
            RunSql(QStringLiteral("update %1 set %2 = ?, %3 = ?, %4 = ? where id = ?")
                       .arg(l.table, l.jmColumn, l.nameColumn, l.defaultColumn),
                   {GetPinyinCode(stored), stored, isDefault ? 1 : 0, id});
    } else {
        // A code is assigned only on insert; an edit leaves the existing one untouched.
        const QString sn = GetNextSn(l.table, l.snColumn);
        if (l.jmColumn.isEmpty())
            RunSql(QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)")
                       .arg(l.table, l.snColumn, l.nameColumn, l.defaultColumn),
                   {sn, stored, isDefault ? 1 : 0});
        else
            RunSql(QStringLiteral("insert into %1 (%2, %3, %4, %5) values (?, ?, ?, ?)")
                       .arg(l.table, l.snColumn, l.jmColumn, l.nameColumn, l.defaultColumn),
                   {sn, GetPinyinCode(stored), stored, isDefault ? 1 : 0});
    }
    t.commit();
    return Outcome::success();
}

bool DeleteFlatEntryAsked(const FlatList& l, qint64 id) {
    const QString name =
        GetSqlValue(QStringLiteral("select %1 from %2 where id = ?").arg(l.nameColumn, l.table), {id});
    for (const QString& ref : l.usedBy) {
        // "jxc_ghsxx.z_name" splits into the table tc[0] and the column tc[1].
        const QStringList tc = ref.split('.');
        if (md::AnyRow(QStringLiteral("select 1 from %1 where %2 = ? limit 1").arg(tc[0], tc[1]), {name})) {
            ShowInfo(l.inUseText);
            return false;
        }
    }
    // The question comes after the usage check, so the user is not asked to confirm a deletion
    // that would be refused.
    if (!AskYesNo(l.deleteQuestion, kInfoCaption)) return false;
    RunSql(QStringLiteral("delete from %1 where id = ?").arg(l.table), {id});
    return true;
}

Outcome RenameCustomerType(const QString& typeSn, const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty()) return Outcome::refuse(QStringLiteral("级别名称必须填写！"));
    const QString stored = ReplaceSpecialChars(name);
    Transaction t;
    // The old name must be read before the update overwrites it, as it is the only link to the
    // customers that carry it.
    const QString old =
        GetSqlValue(QStringLiteral("select kt_name from jxc_khtype where kt_sn = ?"), {typeSn});
    RunSql(QStringLiteral("update jxc_khtype set kt_name = ? where kt_sn = ?"), {stored, typeSn});
    if (stored != old)
        RunSql(QStringLiteral("update jxc_khxx set kt_name = ? where kt_name = ?"), {stored, old});
    t.commit();
    return Outcome::success();
}
