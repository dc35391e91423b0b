#include "topup.h"
#include "balances.h"
#include "clock.h"
#include "dataaccess.h"
#include "numbering.h"
#include "session.h"
#include "settingscache.h"
#include <QSqlQuery>
#include <algorithm>

namespace {
// An approved cash-journal row of today for a member's money, without a document.
void InsertMemberCashRow(const QString& account, const QString& movement, Decimal amount, const QString& memberName,
                         const QString& memberSn, const QString& note) {
    RunSql("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ck_name, ghs_name, ghs_sn, xj_kmmc, xj_note, "
           "a_name, xj_chk, xj_ljje) values (?, '', ?, ?, '', '', ?, ?, ?, ?, ?, '1', 0)",
           {Today(), movement, amount.toVariant(), memberName, memberSn, account, note, session().CurOperName});
}
} // namespace

TopUpPayment TopUpPayment::inCash(Decimal due, const QString& note) {
    TopUpPayment p;
    p.due = due;
    p.cash = due;
    p.note = note;
    return p;
}

// A negative amount due (money taken off a card) is paid back in cash.
Decimal TopUpPayment::bookedCard() const {
    if (due <= Decimal()) return Decimal();
    return std::min(std::max(card, Decimal()), due);
}

Decimal TopUpPayment::bookedVoucher() const {
    if (due <= Decimal()) return Decimal();
    return std::min(std::max(voucher, Decimal()), due - bookedCard());
}

Decimal TopUpPayment::bookedCash() const {
    return due - bookedCard() - bookedVoucher();
}

Outcome CheckPayment(const TopUpPayment& p) {
    if (p.cash < Decimal() || p.card < Decimal() || p.voucher < Decimal() || p.cash + p.card + p.voucher < p.due)
        return Outcome::refuse(QStringLiteral("付款金额不足，不能保存！"));
    if ((p.bookedCard() + p.bookedVoucher()) > Decimal() && p.otherAccount.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("请选择收款帐户！"));
    return Outcome::success();
}

void WriteTopUpRows(const QString& memberSn, const QString& memberName, const QString& day, Decimal paid,
                    Decimal bonus, const TopUpPayment& p, const QString& movement, const QString& journalNote,
                    const QString& cashNote) {
    const QString op = session().CurOperName;
    RunSql("insert into jxc_hyxf (hy_sn, xf_rq, xf_je, xf_yhje, xf_xj, xf_czk, xf_xyk, xf_djq, xf_note, xf_zt, "
           "a_name) values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)",
           {memberSn, day, paid.toVariant(), bonus.toVariant(), p.cash.toVariant(), p.card.toVariant(),
            p.voucher.toVariant(), journalNote, kTopUpKind, op});
    const QString today = Today();
    const auto cashRow = [&](const QString& account, Decimal amount) {
        InsertMemberCashRow(account, movement, amount, memberName, memberSn, cashNote);
    };
    // Each part goes to the account that received it, so a card payment does not swell the cash.
    const Decimal cash = p.bookedCash(), other = p.bookedCard() + p.bookedVoucher();
    if (!cash.isZero() || other.isZero()) cashRow(kCashAccount, cash);
    if (!other.isZero()) cashRow(p.otherAccount, other);
    RecalcCashBalances(kCashAccount, today);
    if (!other.isZero() && p.otherAccount != kCashAccount) RecalcCashBalances(p.otherAccount, today);
}

SmsOutcome SendTopUpSms(const QString& memberSn, Decimal paid, Decimal points, QString smsNo, bool* nothingDue) {
    const QString templ = SysParams().sms_cznote.isEmpty() ? kDefaultTopUpSms : SysParams().sms_cznote;
    return SendMemberSms(memberSn, templ, {{"{czje}", paid.toString()}, {"{bcjf}", points.toString()}}, smsNo,
                         nothingDue);
}
