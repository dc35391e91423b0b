/*
 * Builds the queries of the warehouse lists and reads, adds, changes and deletes warehouses. The
 * two SQL builders run nothing: they return the statement and append its bind values to the
 * caller's list in placeholder order. Adding and saving make their checks first and then write
 * inside one Transaction, so a refusal leaves the tables untouched and the warehouse row is stored
 * together with the rows that depend on it. Deleting repeats its check before it asks the user.
 */
#include "ckgl.h"
#include "clock.h"
#include "dataaccess.h"
#include "mdutil.h"
#include "numbering.h"
#include "partyuse.h"
#include "pinyin.h"
#include "transaction.h"

namespace {
// Ends before any where or order by, so each user appends its own, starting with a space.
// ReadWarehouse fetches the fields by column name, so a column dropped here is lost there too.
const QString kColumns = QStringLiteral("select id, ck_sn, ck_name, ck_jm, ck_fzr, ck_aname, ck_asn, "
                                        "ck_tele, ck_address, ck_note, ck_default, ck_pos "
                                        "from jxc_ckxx");

struct Lists {
    QString names, codes;
};
// Looks each login name up and builds two parallel strings, a comma after every entry: names A and
// B with codes 100005 and 100007 give "A,B," and "100005,100007,".
Lists accessLists(const QStringList& operators) {
    Lists l;
    for (const QString& n : operators) {
        const QString code = GetSqlValue(
            QStringLiteral("select a_sn from jxc_admin where a_name = ? order by id limit 1"), {n});
        // A name without an operator code is left out of both strings, so the n-th name still
        // belongs to the n-th code.
        if (code.isEmpty()) continue;
        l.names += n + ',';
        l.codes += code + ',';
    }
    return l;
}

// Warehouse names are unique: the cash journal names a warehouse by name only, so a rename must find
// exactly that warehouse's rows.
bool nameTaken(const QString& name, const QString& exceptSn) {
    // Saving passes the warehouse's own code, so keeping its present name does not count as a
    // clash.
    return md::AnyRow(QStringLiteral("select 1 from jxc_ckxx where ck_name = ? and ck_sn <> ? limit 1"),
                      {name, exceptSn});
}
const QString kNameTaken = QStringLiteral("仓库名称不能重复！");
} // namespace

QStringList WarehouseOperatorNames() {
    QStringList out;
    QSqlQuery q = SelectSql(QStringLiteral("select a_name from jxc_admin order by r_sn, id"));
    while (q.next())
        out << ValueText(q.value(0));
    return out;
}

QString WarehouseListSql(const QString& key, QVariantList& params) {
    if (key.isEmpty()) return kColumns + QStringLiteral(" order by id desc");
    const QString like = LikeContains(key);
    // One value for each of the five placeholders below; a further searched column needs the count
    // raised as well.
    for (int i = 0; i < 5; ++i)
        params << like;
    return kColumns +
           QStringLiteral(" where ck_name like ? escape '\\' or ck_jm like ? escape '\\' or ck_fzr like ? "
                          "escape '\\' or ck_tele like ? escape '\\' or ck_address like ? escape '\\' "
                          "order by id desc");
}

QString WarehouseFindSql(const WarehouseFind& f, QVariantList& params) {
    QStringList conds;
    // Adds a condition together with its values, which keeps both in the same order. A field that
    // is blank after trimming adds neither. With name "A" and phone "13" typed there are two
    // conditions and three values, as the name is looked for in two columns.
    const auto add = [&](const QString& typed, const QString& cond, int values) {
        const QString t = ReplaceSpecialChars(typed.trimmed());
        if (t.isEmpty()) return;
        conds << cond;
        for (int i = 0; i < values; ++i)
            params << LikeContains(t);
    };
    add(f.name, QStringLiteral("(ck_name like ? escape '\\' or ck_jm like ? escape '\\')"), 2);
    add(f.person, QStringLiteral("ck_fzr like ? escape '\\'"), 1);
    add(f.tele, QStringLiteral("ck_tele like ? escape '\\'"), 1);
    add(f.address, QStringLiteral("ck_address like ? escape '\\'"), 1);
    QString sql = kColumns;
    // With every field blank there is no where, and the statement lists all warehouses.
    if (!conds.isEmpty()) sql += QStringLiteral(" where ") + conds.join(QStringLiteral(" and "));
    return sql + QStringLiteral(" order by id desc");
}

WarehouseRow ReadWarehouse(const QString& sn) {
    WarehouseRow r;
    QSqlQuery q = SelectSql(kColumns + QStringLiteral(" where ck_sn = ?"), {sn});
    // An unknown code gives a row whose sn is empty; the code is set only once a record was found.
    if (!q.next()) return r;
    r.sn = sn;
    r.values.name = ValueText(q.value("ck_name"));
    r.values.person = ValueText(q.value("ck_fzr"));
    r.values.tele = ValueText(q.value("ck_tele"));
    r.values.address = ValueText(q.value("ck_address"));
    r.values.note = ValueText(q.value("ck_note"));
    r.values.isDefault = q.value("ck_default").toInt() != 0;
    r.values.isPos = q.value("ck_pos").toInt() != 0;
    // The stored list ends with a comma; skipping empty parts turns "A,B," into A and B without a
    // blank third entry.
    r.listedOperators = ValueText(q.value("ck_aname")).split(',', Qt::SkipEmptyParts);
    return r;
}

Outcome AddWarehouse(const WarehouseInput& in, QString* newSn) {
    const QString name = in.name.trimmed();
    if (name.isEmpty()) return Outcome::refuse(QStringLiteral("仓库名称必须填写！"));
    const Lists lists = accessLists(in.operators);
    // Tests the codes found, not the names ticked: names that have no code count as no selection.
    if (lists.codes.isEmpty()) return Outcome::refuse(QStringLiteral("必须选择操作员！"));
    if (nameTaken(name, QString())) return Outcome::refuse(kNameTaken);
    Transaction t;
    // The flag is taken from all rows first, so that this warehouse alone carries it afterwards.
    // When the flag is not ticked, the other warehouses keep theirs. The same holds for ck_pos.
    if (in.isDefault) RunSql(QStringLiteral("update jxc_ckxx set ck_default = 0"));
    if (in.isPos) RunSql(QStringLiteral("update jxc_ckxx set ck_pos = 0"));
    // Both inserts below need this code, the balance row to belong to the warehouse.
    const QString sn = GetNextSn("jxc_ckxx", "ck_sn");
    RunSql(
        QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_fzr, ck_aname, ck_asn, ck_tele, ck_address, "
                       "ck_note, ck_jm, ck_default, ck_pos) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {sn, name, in.person.trimmed(), lists.names, lists.codes, in.tele.trimmed(), in.address.trimmed(),
         in.note.trimmed(), GetPinyinCode(name), in.isDefault ? 1 : 0, in.isPos ? 1 : 0});
    // The opening balance row, all figures zero, is keyed by month and warehouse, with the month
    // written like "2024-05".
    RunSql(QStringLiteral(
               "insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, "
               "js_xslr, js_xscb) values (?, ?, 0, 0, 0, 0, 0, 0, 0, 0)"),
           {Clock::now().toString(QStringLiteral("yyyy-MM")), sn});
    t.commit();
    if (newSn) *newSn = sn;
    return Outcome::success();
}

Outcome SaveWarehouse(const QString& sn, const WarehouseInput& in) {
    const QString name = in.name.trimmed();
    if (name.isEmpty()) return Outcome::refuse(QStringLiteral("仓库名称必须填写！"));
    const Lists lists = accessLists(in.operators);
    if (lists.codes.isEmpty()) return Outcome::refuse(QStringLiteral("必须选择负责人！"));
    if (nameTaken(name, sn)) return Outcome::refuse(kNameTaken);
    Transaction t;
    // Must be read before the update overwrites it: it decides whether there is a rename to carry
    // on, and it is the key by which the journal rows are found.
    const QString oldName = GetSqlValue(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ?"), {sn});
    if (in.isDefault) RunSql(QStringLiteral("update jxc_ckxx set ck_default = 0"));
    if (in.isPos) RunSql(QStringLiteral("update jxc_ckxx set ck_pos = 0"));
    RunSql(
        QStringLiteral("update jxc_ckxx set ck_name = ?, ck_fzr = ?, ck_aname = ?, ck_asn = ?, ck_tele = ?, "
                       "ck_address = ?, ck_note = ?, ck_default = ?, ck_pos = ?, ck_jm = ? where ck_sn = ?"),
        {name, in.person.trimmed(), lists.names, lists.codes, in.tele.trimmed(), in.address.trimmed(),
         in.note.trimmed(), in.isDefault ? 1 : 0, in.isPos ? 1 : 0, GetPinyinCode(name), sn});
    // Runs in the same transaction as the update, so the warehouse and the rows that copy its name
    // change together or not at all.
    if (oldName != name) {
        // The ledger knows its warehouse by code; the cash journal only by name, which is unique.
        RunSql(QStringLiteral("update jxc_goodslist set ck_name = ? where ck_sn = ?"), {name, sn});
        RunSql(QStringLiteral("update jxc_xjyh set ck_name = ? where ck_name = ?"), {name, oldName});
    }
    t.commit();
    return Outcome::success();
}

Outcome CheckWarehouseDelete(const QString& sn) {
    // Comes before the test for built-in codes, so a built-in warehouse that is in use is refused
    // with this text.
    if (RecordInUse(RefKind::Warehouse, sn))
        return Outcome::refuse(QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！"));
    if (sn == QLatin1String("100001") || sn == QLatin1String("100002"))
        return Outcome::refuse(QStringLiteral("该该仓库为系统内置仓库，不能删除！"));
    return Outcome::success();
}

bool DeleteWarehouseAsked(const QString& sn) {
    // Checked before the question, so the user is not asked to confirm a deletion that would be
    // refused. A refusal and a No both return false.
    const Outcome check = CheckWarehouseDelete(sn);
    if (!check) {
        ShowInfo(check.text, check.caption);
        return false;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除该仓库信息吗！"))) return false;
    RunSql(QStringLiteral("delete from jxc_ckxx where ck_sn = ?"), {sn});
    return true;
}
