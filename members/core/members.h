#pragma once
// The rules every member window and the counter apply to member cards: passwords held as salted
// records, card numbers unique among members, the level that a points total gives, finding a card at
// the till, and what a stored-value top-up credits. What a counter sale or return does to the member
// (points, totals, stored value, level, remainder) is applied by the posting engine's member effect
// (memberpos.h), which this header brings along so member code has one place to include.
#include "decimal.h"
#include "memberpos.h"
#include "messages.h"
#include <QString>

// The built-in walk-in member, level and stored-value option.
inline const QString kWalkInMemberSn = QStringLiteral("100001");
inline const QString kBuiltInLevelSn = QStringLiteral("100001");
inline const QString kBuiltInOptionSn = QStringLiteral("100001");

// Members type at most this many characters of password; the record kept in hy_mm is longer.
inline constexpr int kMemberPasswordLength = 16;

// The record to store in hy_mm for a typed password ("" for none). The same normalisation applies
// here and in MemberPasswordMatches, so whatever the member typed when it was set is accepted again.
QString MemberPasswordRecord(const QString& typed);
bool MemberPasswordMatches(const QString& record, const QString& typed);

// True when a member other than exceptMemberSn already holds the card number.
bool CardNumberTaken(const QString& cardNo, const QString& exceptMemberSn = QString());

// The level the member dialogs give a points total: the level whose range holds it, else the level
// with the lowest lower bound, else "0" when there is no level at all.
QString DialogLevelForPoints(Decimal points);

// A card as the till uses it.
struct TillMember {
    QString sn, cardNo, name, levelSn, levelName;
    Decimal levelDiscount = Decimal(1);
    Decimal points, balance;
    bool isEmpty() const { return sn.isEmpty(); }
};

// Finds an enabled card by card number, landline or mobile (the key as given or with its signs made
// full-width as stored search texts are) whose password
// matches; where a phone number is shared, the oldest such card. Refusals: "会员不存在或密码错误，
// 请重新输入！" for no card, a disabled one or a wrong password alike, and "该会员已到期，不能使用！"
// after its expiry date (the last day itself still counts).
Outcome FindTillMember(const QString& key, const QString& typedPassword, TillMember& out);

// Deleting a member: refused for the walk-in member, for a member named by a sales document
// ("该会员已发生过业务，不能删除！"), for a card that still holds stored value, which is money the
// shop owes the member, and for a member whose stored-value journal has rows ("该会员已有储值记录，
// 不能删除！"), which would be left without their member. The caller asks its question between the check and the deletion.
Outcome CanDeleteMember(const QString& memberSn);
// Deletes the member; when he was introduced by another member and jf_jsrjl is set, the referrer's
// points drop by it. One unit of work.
void DeleteMember(const QString& memberSn);

// A top-up: the stored value proposed for an amount paid under the member's option (hh_yh1 times the
// amount; the factor 1 when the option is missing), and the points it earns when points are earned at
// top-up (jf_jfgz "0") and an amount per point is set: credited / jf_mfje, truncated.
Decimal TopUpCreditFor(Decimal paid, const QString& optionSn);
Decimal TopUpPoints(Decimal credited);
