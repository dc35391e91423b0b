#pragma once
// Money paid into members' cards: the payment the payment window takes, the stored-value journal
// row jxc_hyxf and the cash-journal rows of a top-up, and the top-up message.
#include "decimal.h"
#include "smssend.h"
#include <QString>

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

inline const QString kCashAccount = QStringLiteral("现金");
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

