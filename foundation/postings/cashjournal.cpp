/*
 * Writes cash journal rows and keeps the balance of their account in step, and carries a new
 * account name through the tables that store one. AppendCashRow inserts first and recalculates
 * afterwards, so the recalculation finds the new row; a caller that books many rows passes a
 * RecalcSet, which takes down account and date instead of recalculating per row.
 */
#include "cashjournal.h"
#include "balances.h"
#include "dataaccess.h"
#include "recalcset.h"
#include "session.h"
#include "sqlrow.h"
#include "transaction.h"

using namespace postings;

const QString& CashAccountName() {
    static const QString name = QStringLiteral("现金");
    return name;
}

bool IsCashAccount(const QString& accountName) {
    return accountName == CashAccountName();
}

void AppendCashRow(const CashRow& r, RecalcSet* rc) {
    const QString op = r.operatorName.isEmpty() ? session().CurOperName : r.operatorName;
    RunSql("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk, u_name, ghs_name, ghs_sn, "
           "ck_name, xj_kmmc, xj_note, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {r.date, r.docNo, r.kind, Val(r.amount), Val(r.balance), r.approved ? "1" : "0", r.userName,
            r.partyName, r.partySn, r.warehouseName, r.account, r.note, op});
    if (!r.approved) return;
    if (rc)
        rc->cash(r.account, r.date);
    else
        RecalcCashBalances(r.account, r.date);
}

namespace {
// Every column that holds an account name, with its table.
struct NameColumn {
    const char* table;
    const char* column;
};
// RenameAccountEverywhere splices these names into its statement text, so they stay constants here
// while the old and new account names are bound as values. A table missing from this list would
// keep the old name.
const NameColumn kAccountNameColumns[] = {
    {"jxc_xjyh", "xj_kmmc"},  {"jxc_yyfy", "fy_kmmc"}, {"jxc_lsxsd", "ls_kmmc"},
    {"jxc_xsthd", "th_kmmc"}, {"jxc_jhd", "j_kmmc"},   {"jxc_thd", "th_kmmc"},
    {"jxc_shdj", "sh_kmmc"},  {"jxc_ysyfk", "k_fkfs"}, {"jxc_ysyfk_dj", "k_fkfs"},
};
} // namespace

void RenameAccountEverywhere(const QString& oldName, const QString& newName) {
    if (oldName == newName) return;
    Transaction t;
    for (const NameColumn& c : kAccountNameColumns)
        RunSql(QStringLiteral("update %1 set %2=? where %2=?")
                   .arg(QLatin1String(c.table), QLatin1String(c.column)),
               {newName, oldName});
    t.commit();
}
