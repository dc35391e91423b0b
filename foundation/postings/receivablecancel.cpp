#include "receivablecancel.h"
#include "balances.h"
#include "dataaccess.h"
#include "decimal.h"
#include "oplog.h"
#include "sqlrow.h"
#include "transaction.h"

using namespace postings;

namespace {
struct Side {
    QString partyKind, entryKind, movement, logText;
};
const Side kCollection{"kh", "SK", QStringLiteral("收款单"), QStringLiteral("取消审核收款单")};
const Side kPayment{"ghs", "FK", QStringLiteral("付款单"), QStringLiteral("取消审核付款单")};

bool unpost(const Side& side, const QString& entryNo) {
    Transaction t;
    QSqlQuery q =
        SelectSql("select id, k_ghskh, k_rq, k_fkfs from jxc_ysyfk_dj where gl_djh=? and k_type=? and "
                  "k_djlx=? and coalesce(k_check,0)=1 order by id limit 1",
                  {entryNo, side.partyKind, side.entryKind});
    if (!q.next()) return false;
    const qint64 id = q.value(0).toLongLong();
    const QString party = Txt(q, 1), date = Txt(q, 2), account = Txt(q, 3);
    q.finish();
    if (RunSqlCount("update jxc_ysyfk_dj set k_check=0, k_checker='', k_chkrq='' where id=? and "
                    "coalesce(k_check,0)=1",
                    {id}) != 1)
        return false;
    RunSql("delete from jxc_ysyfk where gl_djh=? and k_djlx=?", {entryNo, side.entryKind});
    RunSql("delete from jxc_xjyh where gl_djh=? and xj_dlx=?", {entryNo, side.movement});
    RecalcAccountBalances(party, side.partyKind, date);
    RecalcCashBalances(account, date);
    WriteLog(side.logText + entryNo);
    t.commit();
    return true;
}

struct SettledDoc {
    QString table, numberCol, collectedCol;
};
// The document kinds an entry can settle, by the number's prefix.
bool settledDoc(const QString& entryKind, const QString& docNo, SettledDoc& d) {
    const QString prefix = docNo.left(2).toUpper();
    if (entryKind == QLatin1String("SK")) {
        if (prefix == QLatin1String("XT"))
            d = {"jxc_xsthd", "gl_djh", "th_hkje"};
        else if (prefix == QLatin1String("XS"))
            d = {"jxc_lsxsd", "gl_djh", "ls_hkje"};
        else
            return false;
        return true;
    }
    if (prefix == QLatin1String("CT"))
        d = {"jxc_thd", "gl_djh", "th_hkje"};
    else if (prefix == QLatin1String("CJ"))
        d = {"jxc_jhd", "j_sn", "j_hkje"};
    else
        return false;
    return true;
}
} // namespace

bool UnpostReceivableDoc(const QString& entryNo) {
    return unpost(kCollection, entryNo);
}

bool UnpostPayableDoc(const QString& entryNo) {
    return unpost(kPayment, entryNo);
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
    SettledDoc d;
    if (docNo.isEmpty() || !settledDoc(entryKind, docNo, d)) return;
    RunSql("update " + d.table + " set " + d.collectedCol + "=coalesce(" + d.collectedCol + ",0)-? where " +
               d.numberCol + "=?",
           {Val(amount), docNo});
}
