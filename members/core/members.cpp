/*
 * Carries out the member card rules over the member, level and option tables: card lookup at the
 * till, deletion, and what a top-up credits and earns. The lookups and checks only read and report
 * through an Outcome or a value; DeleteMember is the one function here that writes. It does not
 * repeat the checks of CanDeleteMember, so a caller has to run that first and stop on a refusal.
 * The points rules come from system parameters read at each call.
 */
#include "members.h"
#include "clock.h"
#include "dataaccess.h"
#include "password.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"
#include <QSqlQuery>

QString MemberPasswordRecord(const QString& typed) {
    return MakePasswordRecord(typed);
}

bool MemberPasswordMatches(const QString& record, const QString& typed) {
    return PasswordMatches(record, typed);
}

bool CardNumberTaken(const QString& cardNo, const QString& exceptMemberSn) {
    // A null string would be bound as SQL NULL, and a comparison with NULL is never true, so no
    // holder would ever be found. The empty literal keeps the comparison working when no member is
    // excepted.
    return !GetSqlValue("select 1 from jxc_hyxx where hy_bh = ? and coalesce(hy_sn, '') <> ? limit 1",
                        {cardNo, exceptMemberSn.isNull() ? QStringLiteral("") : exceptMemberSn})
                .isEmpty();
}

QString DialogLevelForPoints(Decimal points) {
    const QString level = GetMemberLevel(points.toString());
    if (!level.isEmpty()) return level;
    const QString lowest = GetSqlValue("select hl_sn from jxc_hyfl order by hl_jfxx, id limit 1");
    return lowest.isEmpty() ? QStringLiteral("0") : lowest;
}

Outcome FindTillMember(const QString& key, const QString& typedPassword, TillMember& out) {
    // Emptied first and filled only after the last check, so after any refusal out.isEmpty() is
    // true.
    out = TillMember();
    const Outcome missing = Outcome::refuse(QStringLiteral("会员不存在或密码错误，请重新输入！"));
    if (key.isEmpty()) return missing;
    // Card numbers may have been stored with their signs made full-width, as search texts are.
    const QString stored = ReplaceSpecialChars(key);
    QSqlQuery q =
        SelectSql("select m.hy_sn, m.hy_bh, m.hy_name, m.hl_sn, f.hl_name, f.hl_zk, m.hy_jf, m.hy_zhje, "
                  "m.hy_dqrq, m.hy_mm "
                  "from jxc_hyxx m left join jxc_hyfl f on f.hl_sn = m.hl_sn "
                  "where coalesce(m.hy_status, 0) <> 0 and (m.hy_bh in (?, ?) or m.hy_tele in (?, ?) or "
                  "m.hy_mobile in (?, ?)) order by m.id",
                  {key, stored, key, stored, key, stored});
    // Several cards can share a phone number, so a wrong password only moves on to the next row.
    // The first card whose password matches decides the result: if it has expired, the search ends
    // with that refusal.
    while (q.next()) {
        if (!MemberPasswordMatches(ValueText(q.value(9)), typedPassword)) continue;
        const QString expiry = ValueText(q.value(8)).left(10);
        // Dates are compared as text, which works because year, month and day stand in that order.
        // With an expiry of 2024-05-31 the card passes on that day and is refused on 2024-06-01.
        // An empty expiry never runs out.
        if (!expiry.isEmpty() && Today() > expiry)
            return Outcome::refuse(QStringLiteral("该会员已到期，不能使用！"));
        out.sn = ValueText(q.value(0));
        out.cardNo = ValueText(q.value(1));
        out.name = ValueText(q.value(2));
        out.levelSn = ValueText(q.value(3));
        out.levelName = ValueText(q.value(4));
        // A member whose level is gone pays full price.
        out.levelDiscount = q.value(5).isNull() ? Decimal(1) : Decimal::fromVariant(q.value(5));
        out.points = Decimal::fromVariant(q.value(6));
        out.balance = Decimal::fromVariant(q.value(7));
        return Outcome::success();
    }
    return missing;
}

Outcome CanDeleteMember(const QString& memberSn) {
    if (memberSn == kWalkInMemberSn) return Outcome::refuse(QStringLiteral("该会员已发生过业务，不能删除！"));
    if (!GetSqlValue("select 1 from jxc_lsxsd where hy_sn = ? limit 1", {memberSn}).isEmpty())
        return Outcome::refuse(QStringLiteral("该会员已发生过业务，不能删除！"));
    const Decimal balance = Decimal::fromString(
        GetSqlValue("select hy_zhje from jxc_hyxx where hy_sn = ? order by id limit 1", {memberSn}));
    // A negative balance stops the deletion as well, not just money left on the card.
    if (!balance.isZero()) return Outcome::refuse(QStringLiteral("该会员卡内还有余额，不能删除！"));
    // The stored-value journal and its cash rows name the member; deleting him would orphan them.
    if (!GetSqlValue("select 1 from jxc_hyxf where hy_sn = ? limit 1", {memberSn}).isEmpty())
        return Outcome::refuse(QStringLiteral("该会员已有储值记录，不能删除！"));
    return Outcome::success();
}

void DeleteMember(const QString& memberSn) {
    Transaction t;
    // Read before the delete, since the link to the referrer is stored in the row that is about to
    // go.
    const QString referrer =
        GetSqlValue("select hy_fsn from jxc_hyxx where hy_sn = ? order by id limit 1", {memberSn}).trimmed();
    const Decimal taken = Decimal::fromString(SysParam("jf_jsrjl"));
    if (!referrer.isEmpty() && !taken.isZero())
        RunSql("update jxc_hyxx set hy_jf = coalesce(hy_jf, 0) - ? where hy_sn = ?",
               {taken.toVariant(), referrer});
    RunSql("delete from jxc_hyxx where hy_sn = ?", {memberSn});
    t.commit();
}

Decimal TopUpCreditFor(Decimal paid, const QString& optionSn) {
    // hh_yh1 multiplies the amount paid: with 1.2, 100 paid is credited as 120. An option without
    // a factor is treated like a missing one and credits the amount unchanged.
    const QString factor =
        GetSqlValue("select hh_yh1 from jxc_hyyh where hh_sn = ? order by id limit 1", {optionSn});
    if (factor.isEmpty()) return paid;
    return paid * Decimal::fromString(factor);
}

Decimal TopUpPoints(Decimal credited) {
    if (SysParam("jf_jfgz").trimmed() != QLatin1String("0")) return Decimal();
    const Decimal perPoint = Decimal::fromString(SysParam("jf_mfje"));
    // Also keeps the division below away from zero when no amount per point is set.
    if (perPoint <= Decimal()) return Decimal();
    // The fraction of a point is dropped, not rounded: at 100 per point, 250 credited earns 2
    // points and 99 earns none.
    return Decimal(static_cast<long long>(credited.raw() / perPoint.raw()));
}
