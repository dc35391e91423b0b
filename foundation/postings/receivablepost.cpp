/*
 * Approves and reverses current-account entries of several kinds through one routine, steered by
 * the kind's registry definition. Approval reads the pending entry, stamps it, appends it to the
 * ledger and recomputes the party's balances; a kind that moves money also gets a cash-journal
 * row. These writes share one transaction that is committed last. Reversal notes the affected
 * parties, accounts and dates before it deletes the rows that hold them, and recomputes
 * afterwards.
 */
#include "receivablepost.h"
#include "balances.h"
#include "cashjournal.h"
#include "clock.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "oplog.h"
#include "recalcset.h"
#include "session.h"
#include "sqlrow.h"
#include "transaction.h"

using namespace postings;

namespace {
// A current-account entry kind as its postings read it from the registry: the party, its table, the
// cash-journal movement, the way the money goes and the log lines.
struct EntrySide {
    const DocKindDef& k;
    QString entryKind() const { return k.code; }                     // k_djlx
    QString partyKind() const { return k.partyKind; }                // k_type and the balance routines' kind
    QString partyTable() const { return k.partyTable; }
    // The party kind becomes part of the SQL text, so "ghs" gives the columns ghs_sn and ghs_name.
    // It must come from the registry and not from input.
    QString partyCol() const { return partyKind() + "_sn"; }
    QString partyNameCol() const { return partyKind() + "_name"; }
    QString movement() const { return k.cashMovements.value(0); } // xj_dlx
};

// False means that the kind is unknown, that no pending entry matches, or that the stamp was lost
// to someone else. Once the transaction is open, a false return leaves it uncommitted.
bool post(const QString& code, const QString& docNo) {
    const DocKindDef* kind = FindKind(code);
    if (!kind) return false;
    const EntrySide side{*kind};
    Transaction t;
    // Handler and party names come along when their records exist; an entry whose handler or party
    // has since been deleted still books its money.
    QSqlQuery q = SelectSql(
        "select e.id, e.k_ghskh, e.k_rq, e.k_fkfs, e.k_yfje, e.k_sfje, e.k_qcje, e.k_yhje, e.k_djtxt, "
        "e.k_note, "
        "e.k_flag, e.gl_djh2, e.u_sn, e.a_name, "
        "(select u.u_name from jxc_user u where u.u_sn=e.u_sn order by u.id limit 1), "
        "(select p." +
            side.partyNameCol() + " from " + side.partyTable() + " p where p." + side.partyCol() +
            "=e.k_ghskh order by p.id limit 1) "
            "from jxc_ysyfk_dj e where e.gl_djh=? and e.k_type=? and e.k_djlx=? and coalesce(e.k_check,0)=0 "
            "order by e.id limit 1",
        {docNo, side.partyKind(), side.entryKind()});
    if (!q.next()) return false;
    const qint64 id = q.value(0).toLongLong();
    const QString party = Txt(q, 1), date = Txt(q, 2), account = Txt(q, 3);
    const Decimal due = Dec(q, 4), amount = Dec(q, 5), opening = Dec(q, 6), discount = Dec(q, 7);
    const QVariant kindText = q.value(8), note = q.value(9), flag = q.value(10), number2 = q.value(11);
    const QString userSn = Txt(q, 12), enteredBy = Txt(q, 13), userName = Txt(q, 14), partyName = Txt(q, 15);
    // Closes the read before the same table is updated; the values needed later are already copied
    // out.
    q.finish();

    // The stamp first, on the pending entry only: two operators approving together post it once.
    if (RunSqlCount(
            "update jxc_ysyfk_dj set k_check=1, k_checker=?, k_chkrq=? where id=? and coalesce(k_check,0)=0",
            {session().CurOperName, Today(), id}) != 1)
        return false;

    // Read before the insert, so that the figure cannot include the row about to be written.
    const Decimal before = Decimal::fromString(GetAccountBalanceAt(party, side.partyKind(), "0", date));
    // The stored running balance is before + opening + due - amount. With 500 before, no opening
    // and nothing due, a collection of 200 stores 300.
    RunSql("insert into jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_yfje, k_type, "
           "k_djlx, "
           "k_djtxt, k_note, k_flag, gl_djh2, k_rq, gl_djh, k_ljje) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
           "?, ?, ?, ?, ?, ?)",
           {party, enteredBy, userSn, account, Val(amount), Val(discount), Val(opening), Val(due),
            side.partyKind(), side.entryKind(), kindText, note, flag, number2, date, docNo,
            Val(before + opening + due - amount)});
    // The entry may be dated earlier than rows already in the ledger, so the balances from its
    // date on have to follow.
    RecalcAccountBalances(party, side.partyKind(), date);

    // A registration moves no money: it logs the amount due instead of the amount paid and needs
    // its own commit before it leaves.
    if (kind->moneySign == 0) {
        WriteLog(kind->logApprove + partyName + QStringLiteral("，金额：") + due.toString());
        t.commit();
        return true;
    }
    CashRow r;
    r.date = date;
    r.docNo = docNo;
    r.kind = side.movement();
    // An amount of 200 goes into the journal as 200 under a positive sign and as -200 under a
    // negative one.
    r.amount = kind->moneySign > 0 ? amount : -amount;
    r.account = account;
    r.userName = userName;
    r.partyName = partyName;
    r.partySn = party;
    r.warehouseName = QStringLiteral("");
    r.note = note.toString();
    r.operatorName = enteredBy;
    AppendCashRow(r);
    WriteLog(kind->logApprove + partyName + QStringLiteral("，金额：") + amount.toString());
    t.commit();
    return true;
}
} // namespace

// Opens no transaction here, so the caller's has to hold the steps together.
void ReverseAccountEntry(const CancelTarget& t) {
    const EntrySide side{*t.kind};
    RecalcSet rc;
    // The target's own party and date are noted first, so they are recomputed even if no ledger
    // row is found.
    rc.account(t.party, side.partyKind(), t.date);
    {
        // Has to run before the delete, since the rows themselves tell which parties they touched.
        // Rows of the 3rd and the 7th for one party give a single recomputation from the 3rd.
        QSqlQuery rows = SelectSql(
            "select k_ghskh, k_type, min(k_rq) from jxc_ysyfk where gl_djh=? group by k_ghskh, k_type",
            {t.docNo});
        while (rows.next())
            rc.account(Txt(rows, 0), Txt(rows, 1), Txt(rows, 2));
    }
    RunSql("delete from jxc_ysyfk where gl_djh=?", {t.docNo});
    if (t.kind->moneySign != 0) {
        // Only the journal rows of this kind's movement are taken. A null account name is grouped
        // with the empty one.
        QSqlQuery rows = SelectSql("select coalesce(xj_kmmc,''), min(xj_rq) from jxc_xjyh where gl_djh=? and "
                                   "xj_dlx=? group by coalesce(xj_kmmc,'')",
                                   {t.docNo, side.movement()});
        while (rows.next())
            rc.cash(Txt(rows, 0), Txt(rows, 1));
        RunSql("delete from jxc_xjyh where gl_djh=? and xj_dlx=?", {t.docNo, side.movement()});
    }
    // Runs after both deletes, so the balances are built from the rows that remain.
    rc.run();
}

// Reads the document header and not the ledger, so it does not depend on the ledger rows still
// being there. A missing header gives an amount of zero.
QString AccountEntryCancelLog(const CancelTarget& t) {
    const EntrySide side{*t.kind};
    const DocKindDef& k = *t.kind;
    const QString name = GetSqlValue("select " + side.partyNameCol() + " from " + side.partyTable() +
                                         " where " + side.partyCol() + "=? order by id limit 1",
                                     {t.party});
    // Registrations by their amount due, collections and payments by the amount paid.
    QSqlQuery q = SelectSql("select " + (k.moneySign == 0 ? k.dueCol : k.paidCol) + " from " + k.headerTable +
                                " where id=?",
                            {t.headerId});
    const Decimal amount = q.next() ? Dec(q, 0) : Decimal();
    q.finish();
    // The number is filled in only where the text has a place for it; QString::arg on a text
    // without a marker would print a warning.
    const QString text = k.logCancelParty.contains("%1") ? k.logCancelParty.arg(t.docNo) : k.logCancelParty;
    return text + name + QStringLiteral("，金额：") + amount.toString();
}

bool PostReceivableDoc(const QString& docNo) {
    return post(QStringLiteral("SK"), docNo);
}

bool PostPayableDoc(const QString& docNo) {
    return post(QStringLiteral("FK"), docNo);
}

bool PostReceivableEntry(const QString& docNo) {
    return post(QStringLiteral("YS"), docNo);
}

bool PostPayableEntry(const QString& docNo) {
    return post(QStringLiteral("YF"), docNo);
}
