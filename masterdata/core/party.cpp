/*
 * Handles customers and suppliers through shared routines, with a PartyDef naming the table,
 * columns and messages of each kind. The add and save routines take their column and value lists
 * from appendFormColumns, and write the party, its zone and any renamed copies in one Transaction.
 * Which parties a list shows depends on the system settings and on the role and warehouses of the
 * logged-in operator, which PartyScopeClause turns into a condition. Values are bound by position,
 * so every routine here that extends a statement must extend its value list in the same order.
 */
#include "party.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "mdutil.h"
#include "numbering.h"
#include "partyuse.h"
#include "pinyin.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"

namespace {
// Gives each shared role its customer column. The supplier version below must fill the same
// fields, since the shared routines build their SQL from them without checking for gaps.
PartyDef makeCustomer() {
    PartyDef d;
    d.kind = PartyKind::Customer;
    d.table = "jxc_khxx";
    d.sn = "kh_sn";
    d.name = "kh_name";
    d.jm = "kh_jm";
    d.lxr = "kh_lxr";
    d.tele = "kh_tele";
    d.address = "kh_address";
    d.note = "kh_note";
    d.balance = "kh_lwje";
    d.isDefault = "kh_default";
    d.forbid = "kh_forbid";
    d.pl = "kh_pl";
    d.typeName = "kt_name";
    d.accountKind = "kh";
    d.inUseText = QStringLiteral("该客户已发生过业务，不能删除！");
    d.builtInText = QStringLiteral("该客户为系统内置客户，不能删除！");
    d.deleteQuestion = QStringLiteral("您确定要删除当前客户吗！");
    d.requiredText = QStringLiteral("客户名称必须填写！");
    d.existsText = QStringLiteral("客户已经存在！");
    return d;
}
PartyDef makeSupplier() {
    PartyDef d;
    d.kind = PartyKind::Supplier;
    d.table = "jxc_ghsxx";
    d.sn = "ghs_sn";
    d.name = "ghs_name";
    d.jm = "ghs_jm";
    d.lxr = "ghs_lxr";
    d.tele = "ghs_tele";
    d.address = "ghs_address";
    d.note = "ghs_note";
    d.balance = "ghs_lwje";
    d.isDefault = "ghs_default";
    d.forbid = "ghs_forbid";
    d.pl = "ghs_pl";
    d.typeName = "gt_name";
    d.accountKind = "ghs";
    d.inUseText = QStringLiteral("该供货商已发生过业务，不能删除！");
    d.builtInText = QStringLiteral("该供货商为系统内置供货商，不能删除！");
    d.deleteQuestion = QStringLiteral("您确定要删除当前供货商吗！");
    d.requiredText = QStringLiteral("供货商名称必须填写！");
    d.existsText = QStringLiteral("供货商已经存在！");
    return d;
}

// Lists are narrowed only when this setting is on, and then not for the administrator role.
bool scoped() {
    return StrIsTrue(SysParams().cs_shtc) && session().CurRoleSn != kAdminRoleSn;
}

// A party name as stored, compared as the database compares text: Latin letters without case.
bool nameTaken(const PartyDef& d, const QString& stored) {
    // The caller passes the name already normalised, because that is the form the column holds.
    return md::AnyRow(
        QStringLiteral("select 1 from %1 where lower(%2) = lower(?) limit 1").arg(d.table, d.name), {stored});
}

QString storedNote(const PartyDef& d, const QString& typed) {
    QString t = typed.trimmed();
    // The supplier note keeps 64 characters; the customer note what its column holds.
    t = t.left(d.kind == PartyKind::Supplier ? 64 : 200);
    // The cut above comes first, so the limit counts the characters typed and not the replaced
    // ones.
    return ReplaceSpecialChars2(t);
}
} // namespace

namespace {
// The columns both forms write, as the forms store them (the address of a new party is kept as
// typed but trimmed).
void appendFormColumns(const PartyDef& d, const PartyInput& in, bool edit, QStringList& cols,
                       QVariantList& vals) {
    // Columns and values are matched by position alone, so a new column needs its value at the
    // same place in the second list. AddParty uses the columns as they are; SaveParty turns each
    // into "column = ?". The short code is always worked out anew from the name.
    const QString name = in.name.trimmed();
    cols << d.name << d.jm << d.lxr << d.tele << d.address << d.note << d.isDefault << d.forbid << "z_name"
         << "ck_sn"
         << "ck_name";
    vals << ReplaceSpecialChars2(name) << ReplaceSpecialChars2(GetPinyinCode(name)) << md::Stored(in.lxr)
         << md::Stored(in.tele) << (edit ? md::Stored(in.address) : in.address.trimmed())
         << storedNote(d, in.note) << (in.isDefault ? 1 : 0) << (in.forbid ? 1 : 0) << md::Stored(in.zone)
         << in.warehouseSn << in.warehouseName;
    if (d.kind == PartyKind::Customer) {
        // Only customers carry a type code and salesmen; for a supplier just the type name is
        // written.
        const SalesmanLists salesmen = CollectSalesmen(in.salesmen);
        cols << "kt_sn"
             << "kt_name"
             << "kh_uname"
             << "kh_usn";
        vals << in.typeSn << in.typeName << salesmen.names << salesmen.codes;
    } else {
        cols << "gt_name";
        vals << in.typeName;
    }
}
} // namespace

const PartyDef& PartyOf(PartyKind kind) {
    // Both definitions are built on first use and live until the program ends, so callers may keep
    // the reference.
    static const PartyDef customer = makeCustomer();
    static const PartyDef supplier = makeSupplier();
    return kind == PartyKind::Customer ? customer : supplier;
}

QString PartyScopeClause(const QString& alias, QVariantList& params) {
    // An empty result means no restriction, and then no value is added either. Callers must test
    // for it before they write a where or an and.
    if (!scoped()) return QString();
    const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("w"));
    params << a.param;
    // Parties stored with warehouse '-1' are shown whatever warehouses the operator may use. The
    // alias w has to be the one given to WarehouseAccessOnList above, whose condition is placed
    // inside this subquery.
    return QStringLiteral("(%1.ck_sn = '-1' or %1.ck_sn in (select w.ck_sn from jxc_ckxx w where %2))")
        .arg(alias, a.sql);
}

QString PartyListSql(PartyKind kind, QVariantList& params) {
    QString sql;
    const QString scope = PartyScopeClause("p", params);
    if (kind == PartyKind::Customer)
        sql = QStringLiteral("select p.*, t.kt_name as ktname from jxc_khxx p inner join jxc_khtype t on "
                             "t.kt_sn = p.kt_sn");
    else
        sql = QStringLiteral("select p.* from jxc_ghsxx p");
    if (!scope.isEmpty()) sql += QStringLiteral(" where ") + scope;
    return sql + QStringLiteral(" order by p.id");
}

QString CopyCustomerListSql(QVariantList& params) {
    // A customer whose flag is null counts as not disabled.
    QString sql = QStringLiteral("select p.* from jxc_khxx p where coalesce(p.kh_forbid, 0) = 0");
    const QString scope = PartyScopeClause("p", params);
    if (!scope.isEmpty()) sql += QStringLiteral(" and ") + scope;
    return sql + QStringLiteral(" order by p.id");
}

Outcome CheckPartyDelete(PartyKind kind, const QString& sn) {
    const PartyDef& d = PartyOf(kind);
    // Usage is tested before the built-in code, so a built-in party with business is refused as in
    // use.
    if (RecordInUse(kind == PartyKind::Customer ? RefKind::Customer : RefKind::Supplier, sn))
        return Outcome::refuse(d.inUseText);
    if (sn == QLatin1String("100001")) return Outcome::refuse(d.builtInText);
    return Outcome::success();
}

bool DeletePartyAsked(PartyKind kind, const QString& sn) {
    const Outcome check = CheckPartyDelete(kind, sn);
    if (!check) {
        ShowInfo(check.text, check.caption);
        return false;
    }
    const PartyDef& d = PartyOf(kind);
    if (!AskYesNo(d.deleteQuestion)) return false;
    RunSql(QStringLiteral("delete from %1 where %2 = ?").arg(d.table, d.sn), {sn});
    return true;
}

void SetPartyDisabled(PartyKind kind, const QString& sn, bool disabled) {
    const PartyDef& d = PartyOf(kind);
    // Writes the flag only; the party's row and everything that refers to it remain.
    RunSql(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(d.table, d.forbid, d.sn),
           {disabled ? 1 : 0, sn});
}

void SetPartyShortCode(PartyKind kind, const QString& sn, const QString& typed) {
    const PartyDef& d = PartyOf(kind);
    // SaveParty writes this column from the name again, so a code typed here lasts until the party
    // is next saved.
    RunSql(QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(d.table, d.jm, d.sn),
           {ReplaceSpecialChars2(typed.trimmed().toUpper()), sn});
}

void FillPartyWarehouses(ComboItems& combo) {
    combo.clear();
    // This setting is a different one from that in scoped(), so the choice of warehouses and the
    // party lists can be restricted independently.
    const bool restricted = StrIsTrue(SysParams().cs_cgyh) && session().CurRoleSn != kAdminRoleSn;
    if (!restricted) {
        combo.add(QStringLiteral("所有仓库"), kAllCode);
        QSqlQuery q = SelectSql(QStringLiteral("select ck_sn, ck_name from jxc_ckxx order by id"));
        while (q.next())
            combo.add(ValueText(q.value(1)), ValueText(q.value(0)));
        combo.current = 0;
        return;
    }
    const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn);
    QSqlQuery q = SelectSql("select ck_sn, ck_name from jxc_ckxx where " + a.sql + " order by id", {a.param});
    while (q.next())
        combo.add(ValueText(q.value(1)), ValueText(q.value(0)));
    // For a restricted operator the entry for all warehouses comes last instead of first, and is
    // selected by its index: with two permitted warehouses the combo has three entries and current
    // is 2.
    combo.add(QStringLiteral("所有仓库"), kAllCode);
    combo.current = combo.size() - 1;
}

QStringList ListEntries(const QString& stored) {
    return stored.split(',', Qt::SkipEmptyParts);
}

SalesmanLists CollectSalesmen(const QStringList& tickedNames) {
    SalesmanLists out;
    for (const QString& n : tickedNames) {
        out.names += n + ',';
        // A name without a user row still adds its comma, so A (unknown) and B with code 100003
        // give "A,B," and ",100003,". The positions agree only while empty entries are kept, which
        // ListEntries does not do.
        out.codes +=
            GetSqlValue(QStringLiteral("select u_sn from jxc_user where u_name = ? order by id limit 1"),
                        {n}) +
            ',';
    }
    return out;
}

Outcome AddParty(PartyKind kind, const PartyInput& in, QString* newSn) {
    const PartyDef& d = PartyOf(kind);
    const QString name = in.name.trimmed();
    if (name.isEmpty()) return Outcome::refuse(d.requiredText);
    const QString stored = ReplaceSpecialChars2(name);
    if (nameTaken(d, stored)) return Outcome::refuse(d.existsText);

    Transaction t;
    // Clears the flag on every party of this kind before the insert, so the new one becomes the
    // only default.
    if (in.isDefault) RunSql(QStringLiteral("update %1 set %2 = 0").arg(d.table, d.isDefault));
    const QString sn = GetNextSn(d.table, d.sn);
    // The balance and d.pl start at zero and are set here only; the form columns do not include
    // them, so saving a party later leaves its figures alone.
    QStringList cols{d.sn, d.balance, d.pl};
    QVariantList vals{sn, 0, 0};
    appendFormColumns(d, in, false, cols, vals);
    RunSql(QStringLiteral("insert into %1 (%2) values (%3)")
               .arg(d.table, cols.join(", "), Placeholders(cols.size())),
           vals);
    // Uses the same normalised text as the z_name column, so the party and the zone list agree on
    // the spelling.
    AddZoneIfMissing(md::Stored(in.zone));
    t.commit();
    if (newSn) *newSn = sn;
    return Outcome::success();
}

Outcome SaveParty(PartyKind kind, const QString& sn, const PartyInput& in) {
    const PartyDef& d = PartyOf(kind);
    const QString name = in.name.trimmed();
    if (name.isEmpty()) return Outcome::refuse(d.requiredText);
    const QString stored = ReplaceSpecialChars2(name);

    Transaction t;
    if (in.isDefault) RunSql(QStringLiteral("update %1 set %2 = 0").arg(d.table, d.isDefault));
    // Has to be read before the update below; afterwards the old name, needed to find the copies,
    // would be gone.
    const QString oldName =
        GetSqlValue(QStringLiteral("select %1 from %2 where %3 = ?").arg(d.name, d.table, d.sn), {sn});
    QStringList sets;
    QVariantList vals;
    appendFormColumns(d, in, true, sets, vals);
    // Turns the column list into assignments: kh_name becomes "kh_name = ?". The order stays, so
    // the values still fit.
    for (QString& s : sets)
        s += QStringLiteral(" = ?");
    // The code belongs to the where, whose placeholder follows all the assignments, so it must be
    // added last.
    vals << sn;
    RunSql(QStringLiteral("update %1 set %2 where %3 = ?").arg(d.table, sets.join(", "), d.sn), vals);
    AddZoneIfMissing(md::Stored(in.zone));
    // The ledger and the cash journal carry customers and suppliers alike in ghs_sn, numbered from
    // 100001 on both sides, so code and old name may name a party of the other kind too: the rows of
    // the other kind's documents (the ledger's movement code, the journal's document number) stay.
    if (oldName != stored) {
        // The other kind's documents: their ledger flags, and the prefixes of those writing journal rows.
        const QString other = kind == PartyKind::Supplier ? QStringLiteral("kh") : QStringLiteral("ghs");
        QVariantList otherFlags, otherDocs;
        // Collects only what the other side writes: a document kind without a ledger flag or
        // without cash movements adds nothing to the list concerned.
        for (const DocKindDef* k : AllKinds()) {
            if (k->partyKind != other) continue;
            if (!k->ledgerFlag.isEmpty()) otherFlags << k->ledgerFlag;
            // Upper case because the statement compares the upper-cased first two characters of
            // the document number.
            if (!k->cashMovements.isEmpty()) otherDocs << k->prefix.toUpper();
        }
        const auto notIn = [](const QString& column, const QVariantList& values) {
            // With nothing to exclude the condition is left out, as an empty "not in ()" is not
            // standard SQL. The columns are wrapped in coalesce because a null would make "not in"
            // unknown and the row would be passed over.
            return values.isEmpty() ? QString()
                                    : " and " + column + " not in (" + Placeholders(values.size()) + ")";
        };
        // Suppose supplier 100001 is renamed from A to B while customer 100001 is also called A.
        // Code and old name match the rows of both, and only the excluded flags keep the
        // customer's rows at A. The excluded values come last, like their placeholders.
        RunSql("update jxc_goodslist set ghs_name = ? where ghs_name = ? and ghs_sn = ?" +
                   notIn(QStringLiteral("coalesce(gl_flag,'')"), otherFlags),
               QVariantList{stored, oldName, sn} + otherFlags);
        RunSql("update jxc_xjyh set ghs_name = ? where ghs_name = ? and ghs_sn = ?" +
                   notIn(QStringLiteral("upper(substr(coalesce(gl_djh,''),1,2))"), otherDocs),
               QVariantList{stored, oldName, sn} + otherDocs);
    }
    t.commit();
    return Outcome::success();
}

Outcome CopyCustomerToSupplier(const QString& customerSn, QString* newSn) {
    QSqlQuery q =
        SelectSql(QStringLiteral("select kh_name, kh_lxr, kh_tele, kh_address, kh_note, kt_name, z_name, "
                                 "ck_sn, ck_name from jxc_khxx where kh_sn = ?"),
                  {customerSn});
    // An unknown customer counts as success but leaves newSn unset, so a caller that needs the new
    // code must not rely on the outcome alone.
    if (!q.next()) return Outcome::success();
    const QString name = ValueText(q.value(0));
    if (md::AnyRow(QStringLiteral("select 1 from jxc_ghsxx where ghs_name = ? limit 1"), {name}))
        return Outcome::refuse(PartyOf(PartyKind::Supplier).existsText);
    const QString sn = GetNextSn("jxc_ghsxx", "ghs_sn");
    // The texts are copied as stored, without normalising them again, and the customer's type name
    // becomes the supplier's gt_name. The balance is not taken over: the supplier starts at zero,
    // enabled and not the default.
    RunSql(QStringLiteral(
               "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_note, "
               "gt_name, z_name, ghs_default, ghs_forbid, ghs_lwje, ghs_pl, ck_sn, ck_name) values "
               "(?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?)"),
           {sn, name, GetPinyinCode(name), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
            q.value(6), q.value(7), q.value(8)});
    if (newSn) *newSn = sn;
    return Outcome::success();
}

PartyRow ReadParty(PartyKind kind, const QString& sn) {
    const PartyDef& d = PartyOf(kind);
    const bool customer = kind == PartyKind::Customer;
    // The left join still finds a customer whose type has no row any more; with an inner join the
    // customer would seem not to exist.
    const QString sql =
        customer ? QStringLiteral("select p.*, t.kt_name as ktname from jxc_khxx p left join jxc_khtype t "
                                  "on t.kt_sn = p.kt_sn where p.kh_sn = ?")
                 : QStringLiteral("select p.* from jxc_ghsxx p where p.ghs_sn = ?");
    PartyRow r;
    QSqlQuery q = SelectSql(sql, {sn});
    // Callers must look at found: for an unknown code the values are merely the defaults.
    if (!q.next()) return r;
    r.found = true;
    PartyInput& v = r.values;
    v.name = ValueText(q.value(d.name));
    v.lxr = ValueText(q.value(d.lxr));
    v.tele = ValueText(q.value(d.tele));
    v.address = ValueText(q.value(d.address));
    v.note = ValueText(q.value(d.note));
    v.zone = ValueText(q.value("z_name"));
    v.isDefault = q.value(d.isDefault).toInt() != 0;
    v.forbid = q.value(d.forbid).toInt() != 0;
    v.warehouseSn = ValueText(q.value("ck_sn"));
    v.warehouseName = ValueText(q.value("ck_name"));
    v.typeName = ValueText(q.value(d.typeName));
    if (customer) {
        v.typeSn = ValueText(q.value("kt_sn"));
        v.salesmen = ListEntries(ValueText(q.value("kh_uname")));
        // Kept beside typeName, which is the customer's own copy: this one follows the type table
        // and is null there when the join found no type.
        r.typeRowName = ValueText(q.value("ktname"));
    }
    r.balance = q.value(d.balance);
    return r;
}

QString CustomerTypeOf(const QString& customerSn) {
    return GetSqlValue(QStringLiteral("select kt_sn from jxc_khxx where kh_sn = ?"), {customerSn});
}
