/*
 * Authorises a counter supervisor and records cash put into or taken out of the till. The
 * authorisation yields a supervisor's name and role, which the recording then requires, as an
 * empty supervisor is refused. Each movement becomes one jxc_crk row under its own number.
 */
#include "posrk.h"
#include "posdatabase.h"
#include "clock.h"
#include "dataaccess.h"
#include "numbering.h"
#include "rights.h"
#include "screenlock.h"
#include "session.h"
#include "sqlrow.h"
#include "transaction.h"
#include <QSqlQuery>

using namespace postings;

namespace {
QString prefix(TillCash kind) {
    return kind == TillCash::In ? QStringLiteral("RK") : QStringLiteral("CK");
}
} // namespace

QStringList PosSupervisorNames() {
    QStringList names;
    QSqlQuery q = SelectSql("select a_name from jxc_admin order by id");
    while (q.next())
        names << Txt(q, 0);
    // The names are collected first and the query closed, so no result stays open while the rights
    // are checked.
    q.finish();
    QStringList allowed;
    for (const QString& n : names)
        if (HasOperatorRight(kSupervisorRightColumn, kSupervisorRightPosition, n)) allowed << n;
    return allowed;
}

Outcome AuthorisePosSupervisor(const QString& name, const QString& typedPassword, PosSupervisor* out) {
    // Cleared before any check, so a refusal never leaves an earlier supervisor in the caller's
    // hands.
    if (out) *out = PosSupervisor();
    if (name.isEmpty() || !OperatorPasswordMatches(name, typedPassword.trimmed()))
        return Outcome::refuse(kWrongPasswordText);
    if (!HasOperatorRight(kSupervisorRightColumn, kSupervisorRightPosition, name))
        return Outcome::refuse(kNoSupervisorRightText);
    if (out) {
        out->name = name;
        // The role matters later: PosReturn::checkRefund lets only the administrator's role go
        // above the refund limit.
        out->roleSn = GetSqlValue("select r_sn from jxc_admin where a_name=? order by id limit 1", {name});
    }
    return Outcome::success();
}

QString NextTillCashNo(TillCash kind) {
    return GetNewDocNo("jxc_crk", "gl_djh", prefix(kind));
}

Outcome RecordTillCash(TillCash kind, Decimal amount, const PosSupervisor& supervisor, QString* number) {
    if (amount <= Decimal()) return Outcome::refuse(QStringLiteral("金额必须大于0！"));
    if (supervisor.isEmpty()) return Outcome::refuse(kNoSupervisorRightText);
    if (Outcome db = CheckPosDatabase(); !db.ok) return db;
    Transaction t;
    // Drawn anew within the transaction, so it can differ from the number the dialog showed; the
    // caller learns the stored one through number, set only after the commit.
    const QString no = NextTillCashNo(kind);
    // The amount is stored positive in both directions: 50 taken out is 50 with flag "c", not -50.
    RunSql("insert into jxc_crk (gl_djh, crk_rq, crk_flag, crk_je, crk_note, a_name, a_name2) values (?, ?, "
           "?, ?, '', "
           "?, ?)",
           {no, NowText(), kind == TillCash::In ? QStringLiteral("r") : QStringLiteral("c"), Val(amount),
            session().CurOperName, supervisor.name});
    t.commit();
    if (number) *number = no;
    return Outcome::success();
}
