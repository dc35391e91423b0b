#pragma once
// Money paid into members' cards: the payment the payment window takes, the stored-value journal
// row jxc_hyxf and the cash-journal rows of a top-up, and the top-up message.
#include "cashjournal.h"
#include "decimal.h"
#include "smssend.h"
#include <QList>
#include <QString>
#include <QStringList>

// What the payment window took. Kinds: cash, card ("信用卡"), voucher, combined. The single kinds
// put the amount paid into their own part; combined fills the three parts. The parts are what was
// handed over (cash may exceed the amount due: the difference went back as change).
struct TopUpPayment {
    enum class Kind { Cash, Card, Voucher, Combined };
    Kind kind = Kind::Cash;
    Decimal due;
    Decimal cash, card, voucher;
    // The account the card and voucher parts are received on; cash goes to "现金".
    QString otherAccount;
    QString note;
    // Cash only, for the amount due.
    static TopUpPayment inCash(Decimal due, const QString& note = {});
    // What each account receives: the card and voucher parts as far as they go into the amount due,
    // the rest of the amount due in cash.
    Decimal bookedCard() const;
    Decimal bookedVoucher() const;
    Decimal bookedCash() const;
};

inline const QString& kCashAccount = CashAccountName();
inline const QString kTopUpKind = QStringLiteral("储值卡续费");
inline const QString kOpeningNote = QStringLiteral("会员开户时充值");

// "付款金额不足，不能保存！" when the parts do not cover the amount due; the other account is required
// for card and voucher parts ("请选择收款帐户！").
Outcome CheckPayment(const TopUpPayment& p);

// One jxc_hyxf row and the cash rows of the payment (movement xj_dlx, the member's name and code,
// the note), then the running balances of every account touched from today on. Runs inside the
// caller's unit of work. day is "yyyy-MM-dd" or a time.
void WriteTopUpRows(const QString& memberSn, const QString& memberName, const QString& day, Decimal paid,
                    Decimal bonus, const TopUpPayment& p, const QString& movement, const QString& journalNote,
                    const QString& cashNote);

// The top-up message of a member as he stands now: paid as "{czje}", the points as "{bcjf}", his
// balance and points total; nothing is due (nothingDue) unless cs_sms is on and he has a mobile.
// smsNo empty draws a number.
SmsOutcome SendTopUpSms(const QString& memberSn, Decimal paid, Decimal points, QString smsNo = {},
                        bool* nothingDue = nullptr);

// What a top-up, a withdrawal or a transfer did: refused (outcome), else saved, with the message
// that followed (smsDue false when none was due; a failed message never undoes the money).
struct MoneyResult {
    Outcome outcome;
    Decimal points;
    QString smsNo;
    QList<SmsOutcome> failedSms;
    bool smsDue = false;
};
inline MoneyResult MoneyRefused(const QString& text) {
    MoneyResult r;
    r.outcome = Outcome::refuse(text);
    return r;
}

// A top-up of one member: paid above 0 ("储值金额不能为零！" for 0; money is taken off a card by
// WithdrawFromMember, "储值金额不能为负数！"), credited not below 0 ("实际金额不能为负数！"). In one unit
// of work: the journal row (now, bonus = credited - paid), the cash rows of the payment, the new
// balance and the points of the credited amount; then the top-up message.
MoneyResult TopUpMember(const QString& memberSn, Decimal paid, Decimal credited, const TopUpPayment& payment);
// Money paid back in cash from a card: above 0 ("取款金额必须大于0！") and at most the balance
// ("取款金额不能大于卡内余额！"), with no option bonus and no points; the journal row and the cash row
// are "储值卡取款" with the amount negative.
inline const QString kWithdrawKind = QStringLiteral("储值卡取款");
MoneyResult WithdrawFromMember(const QString& memberSn, Decimal amount, const QString& note);
// The batch top-up of the members given (the operator's own selection, in list order): the same
// amount paid in cash by each, actual credited; one unit of work for all, then one SM number for all
// the messages. Refusals "储值金额不能为负数！", "实际金额不能为负数！". The walk-in member is skipped.
MoneyResult BatchTopUp(const QStringList& memberSns, Decimal paid, Decimal actual, const QString& note,
                       int* credited = nullptr);
