#pragma once
// What the card dialogs do to one member: a new card number, a new password, and moving stored
// value to another member's card.
#include "decimal.h"
#include "messages.h"
#include "topup.h"
#include <QString>

// Checks in this order: new number ("会员编号必须填写！"), the new passwords equal ("两次密码输入不一致！"),
// the old password ("旧卡密码不正确！"), the number held by no other member ("会员编号不能重复！").
// The member keeps his code, points, balances and history.
Outcome ReplaceCard(const QString& memberSn, const QString& newCard, const QString& oldPassword,
                    const QString& newPassword, const QString& confirm);

// A new password: the two must match ("两次密码输入不一致！") and the old one is asked
// ("原密码不正确！") unless the operator is the system administrator, who may reset it. Every change
// is written to the operation log.
Outcome ChangeMemberPassword(const QString& memberSn, const QString& oldPassword, const QString& newPassword,
                             const QString& confirm);
// Whether the operator may set a password without knowing the old one.
bool MayResetMemberPassword();

bool MemberPasswordIs(const QString& memberSn, const QString& typed);

// Moves stored value from one member to the member with the card number. Checks in this order:
// a receiving card ("请选择转入会员！"), not the giver's ("转入会员不能与转出会员相同，请重新输入！"),
// an existing member ("转入会员不存在，请重新输入！"), amount above 0 ("转账金额必须大于0！"), at most
// the giver's balance ("转账金额不能大于卡内余额！"). One unit of work: the two journal rows
// "会员转帐" (today) and both balances; then with cs_sms one SM number and a message to each member
// with a mobile. No cash row: the money only moves between cards.
MoneyResult TransferBalance(const QString& fromSn, const QString& toCard, Decimal amount);
