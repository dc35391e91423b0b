/*
 * Adds, edits, lists and deletes employees in jxc_user. Adding and saving trim the name, convert
 * it to its stored form and refuse blanks and duplicates before anything is written. Since other
 * tables hold copies of the name, SaveEmployee updates those copies in the same transaction as the
 * employee row. Deletion runs CheckEmployeeDelete first, then asks the user, then deletes.
 */
#include "user.h"
#include "dataaccess.h"
#include "decimal.h"
#include "mdutil.h"
#include "numbering.h"
#include "pinyin.h"
#include "transaction.h"

namespace {
// The comparison ignores case and skips the row with exceptId, so an employee can keep his own
// name on saving. AddEmployee passes -1 because the new record has no id yet.
bool nameTaken(const QString& stored, qint64 exceptId) {
    return md::AnyRow(
        QStringLiteral("select 1 from jxc_user where lower(u_name) = lower(?) and id <> ? limit 1"),
        {stored, exceptId});
}

// Accepts the rate with or without a percent sign: "5.00%" and "5.00" both give 5.00, not 0.05.
Decimal rateOf(const QString& typed) {
    QString t = typed;
    t.remove('%');
    return Decimal::fromString(t.trimmed());
}

// Entries of a comma list equal to the old name (without regard to case) become the new name.
QString renameEntries(const QString& list, const QString& oldName, const QString& newName) {
    // Whole entries are compared, so renaming Ann to Eve turns ",Ann,Anna," into ",Eve,Anna,".
    // Empty parts are kept, which preserves leading and trailing commas through the join.
    QStringList parts = list.split(',');
    for (QString& p : parts)
        if (!p.isEmpty() && p.compare(oldName, Qt::CaseInsensitive) == 0) p = newName;
    return parts.join(',');
}
} // namespace

Outcome AddEmployee(const EmployeeInput& in, QString* newSn) {
    const QString name = in.name.trimmed();
    if (name.isEmpty()) return Outcome::refuse(QStringLiteral("员工姓名必须填写！"));
    // Uniqueness is tested on the converted text because that is what u_name holds; testing the
    // typed name could miss a match.
    const QString stored = ReplaceSpecialChars2(name);
    if (nameTaken(stored, -1)) return Outcome::refuse(QStringLiteral("员工姓名不能重复！"));
    const QString sn = GetNextSn("jxc_user", "u_sn");
    RunSql(QStringLiteral(
               "insert into jxc_user (u_sn, u_jm, u_name, u_duty, u_tc, u_tele, u_address, u_note, u_cg, "
               "u_xs, u_kc, u_cgpl, u_xspl) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
           {sn, ReplaceSpecialChars2(GetPinyinCode(name)), stored, md::Stored(in.duty),
            rateOf(in.rate).toVariant(), md::Stored(in.tele), md::Stored(in.address), md::Stored(in.note),
            in.purchase ? 1 : 0, in.sales ? 1 : 0, in.stock ? 1 : 0});
    if (newSn) *newSn = sn;
    return Outcome::success();
}

Outcome SaveEmployee(qint64 id, const EmployeeInput& in) {
    const QString name = in.name.trimmed();
    if (name.isEmpty()) return Outcome::refuse(QStringLiteral("员工姓名必须填写！"));
    const QString stored = ReplaceSpecialChars2(name);
    if (nameTaken(stored, id)) return Outcome::refuse(QStringLiteral("员工姓名不能重复！"));
    Transaction t;
    // Must be read before the update below overwrites it, because the old name is the key for
    // finding the copies.
    const QString oldName = GetSqlValue(QStringLiteral("select u_name from jxc_user where id = ?"), {id});
    RunSql(QStringLiteral(
               "update jxc_user set u_jm = ?, u_name = ?, u_duty = ?, u_tc = ?, u_tele = ?, u_address = ?, "
               "u_note = ?, u_cg = ?, u_xs = ?, u_kc = ? where id = ?"),
           {ReplaceSpecialChars2(GetPinyinCode(name)), stored, md::Stored(in.duty),
            rateOf(in.rate).toVariant(), md::Stored(in.tele), md::Stored(in.address), md::Stored(in.note),
            in.purchase ? 1 : 0, in.sales ? 1 : 0, in.stock ? 1 : 0, id});
    // This comparison is case-sensitive, so changing only the case of a name is carried into the
    // copies too.
    if (oldName != stored) {
        for (const char* table : {"jxc_goodslist", "jxc_xjyh", "jxc_zcmx"})
            RunSql(QStringLiteral("update %1 set u_name = ? where u_name = ?").arg(QLatin1String(table)),
                   {stored, oldName});
        // Only customers whose list holds the old name as a whole entry.
        QSqlQuery q = SelectSql(QStringLiteral("select id, kh_uname from jxc_khxx where lower(',' || "
                                               "coalesce(kh_uname, '')) like ? escape '\\'"),
                                {LikeContains(',' + oldName.toLower() + ',')});
        // The new lists are collected first and written after the query has been read through, so
        // the updates do not change the table while its rows are still being fetched.
        QList<QPair<qint64, QString>> changes;
        while (q.next())
            changes << qMakePair(q.value(0).toLongLong(),
                                 renameEntries(ValueText(q.value(1)), oldName, stored));
        for (const auto& [cid, list] : changes)
            RunSql(QStringLiteral("update jxc_khxx set kh_uname = ? where id = ?"), {list, cid});
    }
    t.commit();
    return Outcome::success();
}

Outcome CheckEmployeeDelete(const QString& sn) {
    if (sn == QLatin1String("100001")) return Outcome::refuse(QStringLiteral("系统内置员工，不能删除！"));
    const QString name = GetSqlValue(QStringLiteral("select u_name from jxc_user where u_sn = ?"), {sn});
    // The first three tables are searched by the employee's name, jxc_yyfy by his number, so the
    // name has to be looked up first. The chain stops at the first match.
    const bool used =
        md::AnyRow(QStringLiteral("select 1 from jxc_goodslist where u_name = ? limit 1"), {name}) ||
        md::AnyRow(QStringLiteral("select 1 from jxc_zcmx where u_name = ? limit 1"), {name}) ||
        md::AnyRow(QStringLiteral("select 1 from jxc_xjyh where u_name = ? limit 1"), {name}) ||
        md::AnyRow(QStringLiteral("select 1 from jxc_yyfy where u_sn = ? limit 1"), {sn});
    if (used) return Outcome::refuse(QStringLiteral("该员工已发生过业务，不能删除！"));
    return Outcome::success();
}

bool DeleteEmployeeAsked(const QString& sn) {
    const Outcome check = CheckEmployeeDelete(sn);
    if (!check) {
        ShowInfo(check.text, check.caption);
        return false;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除当前员工吗！"))) return false;
    RunSql(QStringLiteral("delete from jxc_user where u_sn = ?"), {sn});
    return true;
}

bool HandlerItemsFor(const QString& openerCode, const QString& chosenName, ComboItems& combo) {
    // Maps each opener code to the jxc_user flag that admits an employee, for example "jh" to
    // u_cg. A null flag counts as 0, so that employee is not offered.
    static const QHash<QString, QString> flags{{"jh", "u_cg"},   {"th", "u_cg"},   {"cgrk", "u_cg"},
                                               {"xs", "u_xs"},   {"xsth", "u_xs"}, {"spck", "u_xs"},
                                               {"kcdb", "u_kc"}, {"bsby", "u_kc"}, {"kcpd", "u_kc"}};
    const auto it = flags.find(openerCode);
    if (it == flags.end()) return false;
    FillCodeComboWhereAllLast(combo, "jxc_user", "u_name", QString(),
                              QStringLiteral("where coalesce(%1, 0) <> 0").arg(it.value()), "id", "u_sn");
    combo.current = combo.indexOf(chosenName);
    return true;
}

QStringList EmployeeNames() {
    QStringList names;
    QSqlQuery q = SelectSql(QStringLiteral("select u_name from jxc_user order by id"));
    while (q.next())
        names << ValueText(q.value(0));
    return names;
}

EmployeeInput ReadEmployee(qint64 id) {
    EmployeeInput in;
    QSqlQuery q = SelectSql(QStringLiteral("select * from jxc_user where id = ?"), {id});
    // An unknown id gives the defaults of EmployeeInput: empty texts and all three flags true.
    if (!q.next()) return in;
    in.name = ValueText(q.value("u_name"));
    in.duty = ValueText(q.value("u_duty"));
    in.rate = Decimal::fromVariant(q.value("u_tc")).toString(2);
    in.tele = ValueText(q.value("u_tele"));
    in.address = ValueText(q.value("u_address"));
    in.note = ValueText(q.value("u_note"));
    in.purchase = q.value("u_cg").toInt() != 0;
    in.sales = q.value("u_xs").toInt() != 0;
    in.stock = q.value("u_kc").toInt() != 0;
    return in;
}
