#include "receivablecancel.h"
#include "balances.h"
#include "dataaccess.h"
#include "decimal.h"
#include "dockinds.h"
#include "oplog.h"
#include "sqlrow.h"
#include "transaction.h"

using namespace postings;

namespace {
// The entry kinds of the registry: their party kind (k_type), their code (k_djlx), the movement of
// their cash-journal rows (their title) and the log text of a cancellation.
bool unpost(const QString& code, const QString& entryNo) {
    const DocKindDef& side = *FindKind(code);
    Transaction t;
    QSqlQuery q =
        SelectSql("select id, k_ghskh, k_rq, k_fkfs from jxc_ysyfk_dj where gl_djh=? and k_type=? and "
                  "k_djlx=? and coalesce(k_check,0)=1 order by id limit 1",
                  {entryNo, side.partyKind, side.code});
    if (!q.next()) return false;
    const qint64 id = q.value(0).toLongLong();
    const QString party = Txt(q, 1), date = Txt(q, 2), account = Txt(q, 3);
    q.finish();
    if (RunSqlCount("update jxc_ysyfk_dj set k_check=0, k_checker='', k_chkrq='' where id=? and "
                    "coalesce(k_check,0)=1",
                    {id}) != 1)
        return false;
    RunSql("delete from jxc_ysyfk where gl_djh=? and k_djlx=?", {entryNo, side.code});
    RunSql("delete from jxc_xjyh where gl_djh=? and xj_dlx=?", {entryNo, side.title});
    RecalcAccountBalances(party, side.partyKind, date);
    RecalcCashBalances(account, date);
    WriteLog(side.logCancel + entryNo);
    t.commit();
    return true;
}

// The document kind an entry can settle: a collection (SK) settles a customer's sale or return, a
// payment (FK) a supplier's, found by the number's prefix among the kinds paid back on.
const DocKindDef* settledDoc(const QString& entryKind, const QString& docNo) {
    const DocKindDef* entry = FindKind(entryKind);
    const QString party = entry ? entry->partyKind : QString();
    for (const DocKindDef* k : KindsWithPrefix(docNo.left(2)))
        if (!k->paidBackCol.isEmpty() && k->partyKind == party) return k;
    return nullptr;
}
} // namespace

bool UnpostReceivableDoc(const QString& entryNo) {
    return unpost(QStringLiteral("SK"), entryNo);
}

bool UnpostPayableDoc(const QString& entryNo) {
    return unpost(QStringLiteral("FK"), entryNo);
}

void ReleaseDocSettlement(const QString& entryNo, const QString& entryKind) {
    QSqlQuery q =
        SelectSql("select gl_djh2, k_sfje from jxc_ysyfk_dj where gl_djh=? and k_djlx=? order by id "
                  "limit 1",
                  {entryNo, entryKind});
    if (!q.next()) return;
    const QString docNo = Txt(q, 0).trimmed();
    const Decimal amount = Dec(q, 1);
    q.finish();
    const DocKindDef* d = docNo.isEmpty() ? nullptr : settledDoc(entryKind, docNo);
    if (!d) return;
    RunSql("update " + d->headerTable + " set " + d->paidBackCol + "=coalesce(" + d->paidBackCol +
               ",0)-? where " + d->numberCol + "=?",
           {Val(amount), docNo});
}
