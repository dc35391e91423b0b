/*
 * Keeps the cash and bank accounts in step with the opening rows they have in the cash journal.
 * Journal rows refer to an account by name and not by yh_sn, so a new name has to be carried into
 * them and an opening amount has to be written to both tables. Changes to the two tables share a
 * transaction, and a changed opening is followed by a rebuild of the running balances from its
 * date. Whether an account has other journal rows decides if ModifyCashAccount takes a new amount
 * and if the account can be deleted.
 */
#include "yhzh.h"
#include "balances.h"
#include "cashjournal.h"
#include "dataaccess.h"
#include "numbering.h"
#include "session.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"
#include <QSqlQuery>

using namespace postings;

namespace {
const QString kNameRequired = QStringLiteral("账户名称必须填写！");
const QString kTypeRequired = QStringLiteral("账户类型必须填写！");
const QString kDuplicate = QStringLiteral("账户名称或账户类型不能重复！");

// The form in which typed text reaches the table. checkInput compares this same form, so a name
// that differs from an existing one only by outer blanks is found as a duplicate.
QString stored(const QString& typed) {
    return ReplaceSpecialChars2(typed.trimmed());
}

Outcome checkInput(const CashAccountInput& in, const QString& exceptSn) {
    if (in.name.trimmed().isEmpty()) return Outcome::refuse(kNameRequired);
    if (in.type.trimmed().isEmpty()) return Outcome::refuse(kTypeRequired);
    // Name and type must each be unique: a match in either one is enough to refuse, even if the
    // two matches lie in different accounts.
    QString sql = "select 1 from jxc_yhzh where (yh_name=? or yh_type=?)";
    QVariantList p{stored(in.name), stored(in.type)};
    // A modified account leaves itself out of the search; otherwise saving it with its name
    // unchanged would be refused.
    if (!exceptSn.isEmpty()) {
        sql += " and yh_sn<>?";
        p << exceptSn;
    }
    if (!GetSqlValue(sql + " limit 1", p).isEmpty()) return Outcome::refuse(kDuplicate);
    return Outcome::success();
}

// The date of the account's opening row; empty when it has none.
QString openingDate(const QString& name) {
    return GetSqlValue("select xj_rq from jxc_xjyh where xj_kmmc=? and xj_dlx=? order by id limit 1",
                       {name, kOpeningKind});
}
} // namespace

QString CashAccountListSql() {
    return QStringLiteral("select id, yh_sn, yh_type, yh_name, yh_zje, yh_note from jxc_yhzh order by id");
}

QString NoCashAccountsSql() {
    return QStringLiteral("select id, yh_sn, yh_type, yh_name, yh_zje, yh_note from jxc_yhzh where 1=0");
}

CashAccount ReadCashAccount(const QString& sn) {
    CashAccount a;
    QSqlQuery q = SelectSql(
        "select yh_sn, yh_type, yh_name, yh_note, yh_zje from jxc_yhzh where yh_sn=? order by id limit 1",
        {sn});
    if (!q.next()) return a;
    // Filled by position: the select lists its columns in the order of the struct's members, with
    // found last. A reordering on one side needs the same on the other.
    a = {Txt(q, 0), Txt(q, 1), Txt(q, 2), Txt(q, 3), Dec(q, 4), true};
    return a;
}

// A row whose kind is null counts as business too; coalesce keeps it in the search, where a plain
// <> against null would drop it.
bool CashAccountHasBusiness(const QString& name) {
    return !GetSqlValue("select 1 from jxc_xjyh where xj_kmmc=? and coalesce(xj_dlx,'')<>? limit 1",
                        {name, kOpeningKind})
                .isEmpty();
}

Outcome AddCashAccount(const CashAccountInput& in) {
    const Outcome check = checkInput(in, QString());
    if (!check) return check;
    Transaction t;
    const QString name = stored(in.name), note = stored(in.note);
    RunSql("insert into jxc_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note) values (?, ?, ?, ?, ?)",
           {GetNextSn("jxc_yhzh", "yh_sn"), stored(in.type), name, Val(in.amount), note});
    CashRow r;
    r.docNo = r.userName = r.partyName = r.partySn = r.warehouseName = QStringLiteral("");
    r.date = in.openingDate;
    r.kind = kOpeningKind;
    r.amount = in.amount;
    // The opening row is the first of its account, so its running balance is its own amount: an
    // opening of 1000 gives amount 1000 and balance 1000, with no recalculation.
    r.balance = in.amount;
    r.account = name;
    r.note = note;
    AppendCashRow(r);
    t.commit();
    return Outcome::success();
}

// ModifyCashAccount runs this test again on saving, so the answer given when the dialog opened is
// not relied on.
Outcome CheckCashAccountModify(const QString& sn) {
    const CashAccount a = ReadCashAccount(sn);
    if (!a.found) return Outcome::refuse(QString());
    if (IsCashAccount(a.name)) return Outcome::refuse(QStringLiteral("“现金”不能修改！"));
    return Outcome::success();
}

Outcome ModifyCashAccount(const QString& sn, const CashAccountInput& in) {
    const Outcome allowed = CheckCashAccountModify(sn);
    if (!allowed) return allowed;
    const Outcome check = checkInput(in, sn);
    if (!check) return check;
    // The former name is needed further down, since the journal rows are filed under it until the
    // rename.
    const CashAccount old = ReadCashAccount(sn);
    const QString name = stored(in.name), note = stored(in.note);

    Transaction t;
    // Read inside the transaction: a movement booked meanwhile keeps the amount as it is.
    const bool amountShown = !CashAccountHasBusiness(old.name);
    // Looked up before the rename, while the opening row still bears the old name.
    const QString from = openingDate(old.name);
    if (amountShown) {
        RunSql("update jxc_yhzh set yh_type=?, yh_name=?, yh_note=?, yh_zje=? where yh_sn=?",
               {stored(in.type), name, note, Val(in.amount), sn});
        RunSql("update jxc_xjyh set xj_je=?, xj_note=?, a_name=? where xj_kmmc=? and xj_dlx=?",
               {Val(in.amount), note, session().CurOperName, old.name, kOpeningKind});
    } else {
        RunSql("update jxc_yhzh set yh_type=?, yh_name=?, yh_note=? where yh_sn=?",
               {stored(in.type), name, note, sn});
        RunSql("update jxc_xjyh set xj_note=?, a_name=? where xj_kmmc=? and xj_dlx=?",
               {note, session().CurOperName, old.name, kOpeningKind});
    }
    // Has to follow the updates above, which find the opening row by the old name, and precede the
    // recalculation, which goes by the new one.
    RenameAccountEverywhere(old.name, name);
    if (!from.isEmpty()) RecalcCashBalances(name, from);
    t.commit();
    return Outcome::success();
}

Outcome SetCashAccountOpening(const QString& sn, Decimal amount) {
    const CashAccount a = ReadCashAccount(sn);
    if (!a.found) return Outcome::refuse(QString());
    Transaction t;
    RunSql("update jxc_yhzh set yh_zje=? where yh_sn=?", {Val(amount), sn});
    // Raising an opening from 1000 to 1200 shifts the balances after it by 200, hence the rebuild
    // from the opening date. An account without an opening row gets only its yh_zje changed.
    RunSql("update jxc_xjyh set xj_je=? where xj_kmmc=? and xj_dlx=?", {Val(amount), a.name, kOpeningKind});
    const QString from = openingDate(a.name);
    if (!from.isEmpty()) RecalcCashBalances(a.name, from);
    t.commit();
    return Outcome::success();
}

Outcome DeleteCashAccountAsked(const QString& sn) {
    const CashAccount a = ReadCashAccount(sn);
    if (!a.found) return Outcome::refuse(QString());
    if (IsCashAccount(a.name)) return Outcome::refuse(QStringLiteral("“现金”不能删除！"));
    if (CashAccountHasBusiness(a.name))
        return Outcome::refuse(QStringLiteral("该账户已发生过业务，不能删除！"));
    // Asked before the transaction begins, so no lock is held while the operator decides.
    if (!AskYesNo(QStringLiteral("您确定要删除该银行账户吗！"))) return Outcome::refuse(QString());
    Transaction t;
    // Checked again under the write lock: a posting booked to it since the question keeps it.
    if (CashAccountHasBusiness(a.name)) {
        t.rollback();
        return Outcome::refuse(QStringLiteral("该账户已发生过业务，不能删除！"));
    }
    // The name alone is enough as a condition: the test just made has shown that no row but the
    // opening one is left.
    RunSql("delete from jxc_xjyh where xj_kmmc=?", {a.name});
    RunSql("delete from jxc_yhzh where yh_sn=?", {sn});
    t.commit();
    return Outcome::success();
}
