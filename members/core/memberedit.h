#pragma once
// Creating and editing a member as the add and edit dialogs do: the checks of a save, the level the
// points give, the member row, and the opening stored value with its journal and cash rows.
#include "decimal.h"
#include "messages.h"
#include "topup.h"
#include <QString>

struct MemberInput {
    QString cardNo, name, password, confirm;
    Decimal points, stored;
    bool enabled = true, autoLevel = true, hasExpiry = false;
    QString levelSn, optionSn, expiry, sex, birthday, mobile, tele, idKind, idNo, email, employer, address,
        other, note, joinDate;
};

// The checks of a save, in the dialogs' order: card number, passwords equal, name, stored value not
// negative, card number held by no other member (the add dialog's and the edit dialog's wording).
Outcome CheckMemberInput(const MemberInput& in, const QString& exceptMemberSn, bool adding);
// The level stored for the input: the level chosen, or with automatic levels the dialog level of
// the points.
QString LevelForInput(const MemberInput& in);
// Whether a sales document names the member: its points and stored value are then fixed.
bool MemberHasSales(const QString& memberSn);

struct AddedMember {
    Outcome outcome;
    QString memberSn;
    SmsOutcome sms;
    bool smsDue = false;
};
// Saves a new member under the next code with everything of the input; a stored value above 0 is
// credited one to one, with its journal row "会员开户时充值" and the cash rows of the payment, all in
// one unit of work. Afterwards (outside it) the top-up message when cs_sms is on and the member has a
// mobile, and the log line "新添加会员：" + card number.
AddedMember AddMember(const MemberInput& in, const TopUpPayment& opening);
// Rewrites the member's row from the input; points only while no sales document names him, the
// stored value never, the password only when one was typed. Logs "更新会员信息：" + card number.
Outcome SaveMemberEdit(const QString& memberSn, const MemberInput& in);
// The member's row as the edit dialog shows it (password fields empty).
MemberInput ReadMemberInput(const QString& memberSn);
