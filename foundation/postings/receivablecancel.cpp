#include "receivablecancel.h"
#include "dataaccess.h"
#include "decimal.h"
#include "dockinds.h"
#include "oplog.h"
#include "receivablepost.h"
#include "sqlrow.h"
#include "transaction.h"

using namespace postings;

namespace {
// Takes back the approval of a collection or payment made against one document, with the same steps
// as a cancellation through the registry; the log line is the settlement's own.
bool unpost(const QString& code, const QString& entryNo) {
    const DocKindDef* kind = FindKind(code);
    if (!kind) return false;
    Transaction t;
    CancelTarget target;
    target.kind = kind;
    target.docNo = entryNo;
    QSqlQuery q =
        SelectSql("select id, k_ghskh, k_rq from jxc_ysyfk_dj where gl_djh=? and k_type=? and "
                  "k_djlx=? and coalesce(k_check,0)=1 order by id limit 1",
                  {entryNo, kind->partyKind, kind->code});
    if (!q.next()) return false;
    target.headerId = q.value(0).toLongLong();
    target.party = Txt(q, 1);
    target.date = Txt(q, 2);
    q.finish();
    if (RunSqlCount("update jxc_ysyfk_dj set k_check=0, k_checker='', k_chkrq='' where id=? and "
                    "coalesce(k_check,0)=1",
                    {target.headerId}) != 1)
        return false;
    ReverseAccountEntry(target);
    WriteLog(kind->logCancel + entryNo);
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
