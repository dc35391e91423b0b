/*
 * Moves money onto and off members' stored-value cards and keeps three records in step: the
 * journal jxc_hyxf, the cash journal and the balance in jxc_hyxx. A payment is split into booked
 * parts that add up to the amount due, and those parts decide which accounts get a cash row.
 * Single and batch top-ups share postTopUp inside a transaction opened by the caller. Messages go
 * out after the commit, and their failures are collected in the MoneyResult without touching the
 * saved money.
 */
#include "topup.h"
#include "balances.h"
#include "cashjournal.h"
#include "clock.h"
#include "dataaccess.h"
#include "members.h"
#include "numbering.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"
#include <QSqlQuery>
#include <algorithm>

namespace {
// An approved cash-journal row of today for a member's money, without a document; its account is
// rebalanced from today.
void InsertMemberCashRow(const QString& account, const QString& movement, Decimal amount, const QString& memberName,
                         const QString& memberSn, const QString& note) {
    CashRow r;
    r.date = Today();
    // Empty strings and not null ones: Qt binds a null QString as SQL NULL.
    r.docNo = r.userName = r.warehouseName = QStringLiteral("");
    r.kind = movement;
    r.amount = amount;
    r.account = account;
    r.partyName = memberName;
    r.partySn = memberSn;
    r.note = note;
    AppendCashRow(r);
}
} // namespace

// Cash equals the amount due, so CheckPayment finds it covered unless the amount is negative, and
// no other account is needed.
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
    // A negative part counts as 0 and a part above the amount due is capped at it.
    return std::min(std::max(card, Decimal()), due);
}

// The card is served first and the voucher gets what is left: with 100 due, card 30 and voucher
// 90, it books 70.
Decimal TopUpPayment::bookedVoucher() const {
    if (due <= Decimal()) return Decimal();
    return std::min(std::max(voucher, Decimal()), due - bookedCard());
}

// Taken as the remainder, so the three booked parts add up to due. With 100 due and 120 handed
// over in cash it gives 100, leaving out the change; with -50 due it gives -50.
Decimal TopUpPayment::bookedCash() const {
    return due - bookedCard() - bookedVoucher();
}

Outcome CheckPayment(const TopUpPayment& p) {
    // Negative parts are refused on their own, since 150 cash and -50 card would otherwise cover
    // 100.
    if (p.cash < Decimal() || p.card < Decimal() || p.voucher < Decimal() || p.cash + p.card + p.voucher < p.due)
        return Outcome::refuse(QStringLiteral("付款金额不足，不能保存！"));
    // Looks at booked amounts, not at what was entered: a card part of 20 against 0 due books
    // nothing and needs no account.
    if ((p.bookedCard() + p.bookedVoucher()) > Decimal() && p.otherAccount.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("请选择收款帐户！"));
    return Outcome::success();
}

// The cash rows are computed from p.due and not from paid, so the caller must have set p.due. The
// journal row stores the parts as handed over: 120 cash for 100 due gives xf_xj 120 but a cash row
// of 100. movement names the cash rows; the journal row is kTopUpKind whatever it says.
void WriteTopUpRows(const QString& memberSn, const QString& memberName, const QString& day, Decimal paid,
                    Decimal bonus, const TopUpPayment& p, const QString& movement, const QString& journalNote,
                    const QString& cashNote) {
    const QString op = session().CurOperName;
    RunSql("insert into jxc_hyxf (hy_sn, xf_rq, xf_je, xf_yhje, xf_xj, xf_czk, xf_xyk, xf_djq, xf_note, xf_zt, "
           "a_name) values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)",
           {memberSn, day, paid.toVariant(), bonus.toVariant(), p.cash.toVariant(), p.card.toVariant(),
            p.voucher.toVariant(), journalNote, kTopUpKind, op});
    const auto cashRow = [&](const QString& account, Decimal amount) {
        InsertMemberCashRow(account, movement, amount, memberName, memberSn, cashNote);
    };
    // Each part goes to the account that received it, so a card payment does not swell the cash.
    const Decimal cash = p.bookedCash(), other = p.bookedCard() + p.bookedVoucher();
    // A payment of zero still leaves one cash row of 0. When card or voucher cover everything, the
    // cash row is left out.
    if (!cash.isZero() || other.isZero()) cashRow(kCashAccount, cash);
    if (!other.isZero()) cashRow(p.otherAccount, other);
}

SmsOutcome SendTopUpSms(const QString& memberSn, Decimal paid, Decimal points, QString smsNo, bool* nothingDue) {
    const QString templ = SysParams().sms_cznote.isEmpty() ? kDefaultTopUpSms : SysParams().sms_cznote;
    return SendMemberSms(memberSn, templ, {{"{czje}", paid.toString()}, {"{bcjf}", points.toString()}}, smsNo,
                         nothingDue);
}

namespace {
struct MemberFigures {
    bool found = false;
    QString name;
    Decimal balance;
};

// found tells a missing member from one with an empty name or a zero balance.
MemberFigures figuresOf(const QString& memberSn) {
    MemberFigures f;
    QSqlQuery q = SelectSql("select hy_name, hy_zhje from jxc_hyxx where hy_sn = ? limit 1", {memberSn});
    if (q.next()) {
        f.found = true;
        f.name = ValueText(q.value(0));
        f.balance = Decimal::fromVariant(q.value(1));
    }
    return f;
}

// Posts one top-up inside the caller's unit of work; returns the points it gave.
Decimal postTopUp(const QString& memberSn, const QString& name, Decimal paid, Decimal credited,
                  const TopUpPayment& payment, const QString& note) {
    // Points follow the credited amount, not the paid one. Paid 100 and credited 120 gives a bonus
    // of 20, 120 more on the card and the points for 120.
    const Decimal points = TopUpPoints(credited);
    WriteTopUpRows(memberSn, name, NowText(), paid, credited - paid, payment, kTopUpKind, note, note);
    // Adds to the stored figures within the statement, and coalesce lets a null balance or null
    // points start from 0.
    RunSql("update jxc_hyxx set hy_zhje = coalesce(hy_zhje, 0) + ?, hy_jf = coalesce(hy_jf, 0) + ? where hy_sn = ?",
           {credited.toVariant(), points.toVariant(), memberSn});
    return points;
}

// The message after the money is saved: a failure is reported, never raised.
void sendAfter(MoneyResult& r, const QString& memberSn, Decimal paid, Decimal points) {
    bool nothingDue = true;
    SmsOutcome o;
    try {
        o = SendTopUpSms(memberSn, paid, points, r.smsNo, &nothingDue);
    } catch (const std::exception& e) {
        // The exception may have come before nothingDue was cleared; without this line the failure
        // would be dropped by the check below.
        nothingDue = false;
        o.state = SmsOutcome::State::Failed;
        o.error = QStringLiteral("短信发送失败：") + QString::fromUtf8(e.what());
    }
    if (nothingDue) return;
    // Means that a message was due, not that it arrived; failures are found in failedSms.
    r.smsDue = true;
    if (!o.sent()) r.failedSms << o;
}
} // namespace

MoneyResult TopUpMember(const QString& memberSn, Decimal paid, Decimal credited, const TopUpPayment& payment) {
    MoneyResult r;
    if (paid.isZero()) return MoneyRefused(QStringLiteral("储值金额不能为零！"));
    if (paid < Decimal()) return MoneyRefused(QStringLiteral("储值金额不能为负数！"));
    if (credited < Decimal()) return MoneyRefused(QStringLiteral("实际金额不能为负数！"));
    if (memberSn == kWalkInMemberSn) return MoneyRefused(QStringLiteral("默认会员不能续费！"));
    TopUpPayment p = payment;
    // Whatever due the caller filled in is replaced, so the check and the booked parts rest on the
    // amount paid.
    p.due = paid;
    r.outcome = CheckPayment(p);
    if (!r.outcome) return r;
    {
        // The block ends the transaction before sendAfter, so it is not held open while the
        // gateway is waited for.
        Transaction t;
        const MemberFigures m = figuresOf(memberSn);
        if (!m.found) return MoneyRefused(QStringLiteral("会员不存在！"));
        r.points = postTopUp(memberSn, m.name, paid, credited, p, p.note);
        t.commit();
    }
    sendAfter(r, memberSn, paid, r.points);
    return r;
}

MoneyResult WithdrawFromMember(const QString& memberSn, Decimal amount, const QString& note) {
    if (amount <= Decimal()) return MoneyRefused(QStringLiteral("取款金额必须大于0！"));
    MoneyResult r;
    Transaction t;
    // Read inside the transaction that takes the money off, so the check against the balance and
    // the update belong together.
    const MemberFigures m = figuresOf(memberSn);
    if (!m.found || memberSn == kWalkInMemberSn) return MoneyRefused(QStringLiteral("会员不存在！"));
    if (amount > m.balance) return MoneyRefused(QStringLiteral("取款金额不能大于卡内余额！"));
    const QString op = session().CurOperName;
    // Withdrawing 50 stores -50 as amount and as cash part, books -50 on the cash account and
    // lowers the balance by 50; hy_jf is left alone.
    RunSql("insert into jxc_hyxf (hy_sn, xf_rq, xf_je, xf_yhje, xf_xj, xf_czk, xf_xyk, xf_djq, xf_note, xf_zt, "
           "a_name) values (?, ?, ?, 0, ?, 0, 0, 0, ?, ?, ?)",
           {memberSn, NowText(), (-amount).toVariant(), (-amount).toVariant(), note, kWithdrawKind, op});
    InsertMemberCashRow(kCashAccount, kWithdrawKind, -amount, m.name, memberSn, note);
    RunSql("update jxc_hyxx set hy_zhje = coalesce(hy_zhje, 0) - ? where hy_sn = ?", {amount.toVariant(), memberSn});
    t.commit();
    r.outcome = Outcome::success();
    return r;
}

// A paid amount of 0 is accepted here, unlike in TopUpMember; the whole actual amount is then
// bonus.
MoneyResult BatchTopUp(const QStringList& memberSns, Decimal paid, Decimal actual, const QString& note,
                       int* credited) {
    if (credited) *credited = 0;
    if (paid < Decimal()) return MoneyRefused(QStringLiteral("储值金额不能为负数！"));
    if (actual < Decimal()) return MoneyRefused(QStringLiteral("实际金额不能为负数！"));
    MoneyResult r;
    QList<QPair<QString, Decimal>> done;
    {
        Transaction t;
        for (const QString& sn : memberSns) {
            // The walk-in member and unknown codes are passed over without a refusal, so *credited
            // can be lower than the length of the list. A code listed twice is topped up twice.
            if (sn == kWalkInMemberSn) continue;
            const MemberFigures m = figuresOf(sn);
            if (!m.found) continue;
            done << qMakePair(sn, postTopUp(sn, m.name, paid, actual, TopUpPayment::inCash(paid, note), note));
        }
        t.commit();
    }
    if (credited) *credited = int(done.size());
    r.outcome = Outcome::success();
    // Checked here as well as in SendMemberSms, so that no number is drawn while messages are off.
    if (!StrIsTrue(SysParam("cs_sms"))) return r;
    r.smsNo = GetNewDocNo("jxc_smshy", "gl_djh", "SM");
    // sendAfter passes r.smsNo on, and as it is not empty no further number is drawn. A failed
    // message does not stop the loop.
    for (const auto& [sn, points] : done)
        sendAfter(r, sn, paid, points);
    return r;
}
