/*
 * Checks, saves and reads back the member data of the add and edit dialogs, with MemberInput as
 * the carrier in both directions. AddMember and SaveMemberEdit both pass CheckMemberInput first
 * and write nothing when it refuses. A new member's row and opening top-up share one transaction,
 * with the message and log line following the commit; an edit logs inside its transaction.
 * ReadMemberInput leaves the passwords empty, which SaveMemberEdit takes as keeping the present
 * one.
 */
#include "memberedit.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "members.h"
#include "numbering.h"
#include "oplog.h"
#include "pinyin.h"
#include "textutil.h"
#include "transaction.h"
#include <QSqlQuery>

// The first failing check decides the message. exceptMemberSn is the member being edited, whose
// own number must not count as a duplicate; AddMember passes an empty one.
Outcome CheckMemberInput(const MemberInput& in, const QString& exceptMemberSn, bool adding) {
    const QString card = in.cardNo.trimmed();
    if (card.isEmpty()) return Outcome::refuse(QStringLiteral("会员编号必须填写！"));
    if (in.password != in.confirm) return Outcome::refuse(QStringLiteral("两次密码输入不一致！"));
    if (in.name.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("会员名称必须填写！"));
    if (in.stored < Decimal()) return Outcome::refuse(QStringLiteral("储值金额不能为负数！"));
    // Both spellings are looked up: AddMember stores the cleaned number, but a row can also hold
    // it uncleaned, as the import writes it without ReplaceSpecialChars2.
    if (CardNumberTaken(ReplaceSpecialChars2(card), exceptMemberSn) || CardNumberTaken(card, exceptMemberSn))
        return Outcome::refuse(adding ? QStringLiteral("会员卡号不能重复！") : QStringLiteral("会员编号不能重复！"));
    return Outcome::success();
}

// Goes by the points in the input, not those in the database, even for an edit that leaves the
// stored points alone.
QString LevelForInput(const MemberInput& in) {
    return in.autoLevel ? DialogLevelForPoints(in.points) : in.levelSn;
}

// The query yields 1 for the first matching document and nothing otherwise, so a non-empty text
// means yes.
bool MemberHasSales(const QString& memberSn) {
    return !GetSqlValue("select 1 from jxc_lsxsd where hy_sn = ? limit 1", {memberSn}).isEmpty();
}

namespace {
// Applied to the free text fields on saving. Level, option, sex and the dates are bound as they
// come.
QString clean(const QString& s) {
    return ReplaceSpecialChars2(s.trimmed());
}
} // namespace

AddedMember AddMember(const MemberInput& in, const TopUpPayment& opening) {
    AddedMember r;
    r.outcome = CheckMemberInput(in, QString(), true);
    if (!r.outcome) return r;
    const bool opens = in.stored > Decimal();
    // The payment matters only when money is put on the card; with a stored value of 0 it is
    // neither checked nor written.
    if (opens) {
        r.outcome = CheckPayment(opening);
        if (!r.outcome) return r;
    }
    const QString card = clean(in.cardNo), name = clean(in.name);
    {
        Transaction t;
        // Taken inside the transaction that inserts the row, so code and row belong to the same
        // unit of work.
        r.memberSn = GetNextSn("jxc_hyxx", "hy_sn");
        // The values are bound by position, so a new column needs its placeholder and its value at
        // the same place. The balance is already the opening amount here; WriteTopUpRows below
        // adds the records of how it was paid. The pinyin code comes from the trimmed name before
        // cleaning and is cut to 32 characters.
        RunSql("insert into jxc_hyxx (hy_sn, hy_fsn, hy_bh, hy_name, hy_jm, hl_sn, hh_sn, hy_mm, hy_jf, hy_zhje, "
               "hy_status, hy_sj, hy_qx, hy_dqrq, hy_sr, hy_jrrq, hy_sex, hy_mobile, hy_tele, hy_zjlx, hy_zjhm, "
               "hy_email, hy_dwzy, hy_address, hy_qtxx, hy_note, hy_ye, hy_zje, hy_cs, hy_cg, hy_syje, hy_xjsyje, "
               "hy_chk) values (?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
               "0, 0, 0, 0, 0)",
               {r.memberSn, card, name, GetPinyinCode(in.name.trimmed()).left(32), LevelForInput(in), in.optionSn,
                MemberPasswordRecord(in.password), in.points.toVariant(), in.stored.toVariant(),
                in.enabled ? 1 : 0, in.autoLevel ? 1 : 0, in.hasExpiry ? 1 : 0,
                in.hasExpiry ? in.expiry : QStringLiteral(""), in.birthday, in.joinDate, in.sex, clean(in.mobile),
                clean(in.tele), clean(in.idKind), clean(in.idNo), clean(in.email), clean(in.employer),
                clean(in.address), clean(in.other), clean(in.note)});
        if (opens) {
            TopUpPayment p = opening;
            // The amount due is set to the stored value whatever the caller left there: 200 on the
            // card means 200 due.
            p.due = in.stored;
            WriteTopUpRows(r.memberSn, name, Today(), in.stored, Decimal(), p, kOpeningNote, kOpeningNote,
                           QStringLiteral(""));
        }
        t.commit();
    }
    if (opens) {
        try {
            // Starts as true, so smsDue is set only when SendTopUpSms reports that a message was
            // called for.
            bool nothingDue = true;
            r.sms = SendTopUpSms(r.memberSn, in.stored, in.points, {}, &nothingDue);
            r.smsDue = !nothingDue;
        } catch (const std::exception& e) {
            // The member and his money are saved; the message only reports.
            r.smsDue = true;
            // A thrown error is handed back as a failed message with smsDue set, so the caller
            // still gets the new member's code along with it.
            r.sms.state = SmsOutcome::State::Failed;
            r.sms.error = QStringLiteral("短信发送失败：") + QString::fromUtf8(e.what());
        }
    }
    WriteLog(QStringLiteral("新添加会员：") + card);
    return r;
}

// The card number is checked but not written, as ReplaceCard is what changes it; the log line
// therefore reads the number from the row. The stored value is left out of the update as well.
Outcome SaveMemberEdit(const QString& memberSn, const MemberInput& in) {
    const Outcome o = CheckMemberInput(in, memberSn, false);
    if (!o) return o;
    Transaction t;
    // Asked inside the transaction, next to the update of the points that depends on it.
    const bool fixedFigures = MemberHasSales(memberSn);
    RunSql("update jxc_hyxx set hy_name = ?, hy_jm = ?, hl_sn = ?, hh_sn = ?, hy_status = ?, hy_sj = ?, hy_qx = ?, "
           "hy_dqrq = ?, hy_sr = ?, hy_jrrq = ?, hy_sex = ?, hy_mobile = ?, hy_tele = ?, hy_zjlx = ?, hy_zjhm = ?, "
           "hy_email = ?, hy_dwzy = ?, hy_address = ?, hy_qtxx = ?, hy_note = ? where hy_sn = ?",
           {clean(in.name), GetPinyinCode(in.name.trimmed()).left(32), LevelForInput(in), in.optionSn,
            in.enabled ? 1 : 0, in.autoLevel ? 1 : 0, in.hasExpiry ? 1 : 0,
            in.hasExpiry ? in.expiry : QStringLiteral(""), in.birthday, in.joinDate, in.sex, clean(in.mobile),
            clean(in.tele), clean(in.idKind), clean(in.idNo), clean(in.email), clean(in.employer), clean(in.address),
            clean(in.other), clean(in.note), memberSn});
    if (!fixedFigures) RunSql("update jxc_hyxx set hy_jf = ? where hy_sn = ?", {in.points.toVariant(), memberSn});
    // An empty password means unchanged, so this path cannot set an empty one.
    if (!in.password.isEmpty())
        RunSql("update jxc_hyxx set hy_mm = ? where hy_sn = ?", {MemberPasswordRecord(in.password), memberSn});
    WriteLog(QStringLiteral("更新会员信息：") +
             GetSqlValue("select hy_bh from jxc_hyxx where hy_sn = ? limit 1", {memberSn}));
    t.commit();
    return Outcome::success();
}

MemberInput ReadMemberInput(const QString& memberSn) {
    MemberInput m;
    QSqlQuery q = SelectSql("select hy_bh, hy_name, hy_jf, hy_zhje, hy_status, hy_sj, hy_qx, hl_sn, hh_sn, hy_dqrq, "
                            "hy_sex, hy_sr, hy_mobile, hy_tele, hy_zjlx, hy_zjhm, hy_email, hy_dwzy, hy_address, "
                            "hy_qtxx, hy_note, hy_jrrq from jxc_hyxx where hy_sn = ? limit 1",
                            {memberSn});
    // An unknown member gives the defaults of MemberInput: empty texts, with enabled and autoLevel
    // true.
    if (!q.next()) return m;
    // The indexes below follow the column order of the select, so the two must be changed
    // together.
    const auto t = [&q](int i) { return ValueText(q.value(i)); };
    const auto on = [&q](int i) { return q.value(i).toInt() != 0; };
    m.cardNo = t(0);
    m.name = t(1);
    m.points = Decimal::fromVariant(q.value(2));
    m.stored = Decimal::fromVariant(q.value(3));
    m.enabled = on(4);
    m.autoLevel = on(5);
    m.hasExpiry = on(6);
    m.levelSn = t(7);
    m.optionSn = t(8);
    m.expiry = t(9);
    m.sex = t(10);
    m.birthday = t(11);
    m.mobile = t(12);
    m.tele = t(13);
    m.idKind = t(14);
    m.idNo = t(15);
    m.email = t(16);
    m.employer = t(17);
    m.address = t(18);
    m.other = t(19);
    m.note = t(20);
    m.joinDate = t(21);
    return m;
}
