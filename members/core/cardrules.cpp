/*
 * Checks card settings before writing them and turns stored rows back into the input structures.
 * Each save tests its input before opening the transaction, so a refusal leaves the tables
 * untouched. Deleting takes two calls: CanDeleteLevel or CanDeleteOption decides, and DeleteLevel
 * or DeleteOption then deletes without asking again, so the caller has to keep that order. Points
 * rules are a single row that is read with fallbacks and written back whole.
 */
#include "cardrules.h"
#include "dataaccess.h"
#include "members.h"
#include "numbering.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"
#include <QSqlQuery>

Outcome SaveLevel(const QString& levelSn, const LevelInput& in) {
    if (levelSn == kBuiltInLevelSn) return Outcome::refuse(QStringLiteral("该会员等级是系统默认，不能修改！"));
    if (in.name.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("分类名称必须填写！"));
    bool ok = false;
    // The factor arrives as text so that a blank or unreadable entry can be told from a number:
    // "0.9" passes, while "" and "abc" are refused.
    const Decimal factor = Decimal::fromString(in.factor.trimmed(), &ok);
    if (in.factor.trimmed().isEmpty() || !ok) return Outcome::refuse(QStringLiteral("折扣必须填写！"));
    const QString name = ReplaceSpecialChars2(in.name.trimmed());
    Transaction t;
    // The next code is drawn inside the transaction that inserts the row. hl_pfsp starts at 0
    // here, and the update below leaves its stored value alone.
    if (levelSn.isEmpty())
        RunSql("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values (?, ?, ?, ?, ?, 0)",
               {GetNextSn("jxc_hyfl", "hl_sn"), name, factor.toVariant(), in.lower.toVariant(), in.upper.toVariant()});
    else
        RunSql("update jxc_hyfl set hl_name = ?, hl_zk = ?, hl_jfxx = ?, hl_jfsx = ? where hl_sn = ?",
               {name, factor.toVariant(), in.lower.toVariant(), in.upper.toVariant(), levelSn});
    t.commit();
    return Outcome::success();
}

Outcome CanDeleteLevel(const QString& levelSn) {
    if (levelSn == kBuiltInLevelSn) return Outcome::refuse(QStringLiteral("该会员等级是系统默认，不能删除！"));
    // One member holding the level is enough to block the deletion; an empty result means that
    // nobody holds it.
    if (!GetSqlValue("select 1 from jxc_hyxx where hl_sn = ? limit 1", {levelSn}).isEmpty())
        return Outcome::refuse(QStringLiteral("该等级已存在会员信息，不能删除！"));
    return Outcome::success();
}

void DeleteLevel(const QString& levelSn) {
    RunSql("delete from jxc_hyfl where hl_sn = ?", {levelSn});
}

QString OptionKindName(int kind) {
    return kind == 1 ? QStringLiteral("消费金额转现金") : QStringLiteral("存款优惠");
}

// A step of 100 with a grant of 5 gives "累计消费 100元 转换现金5 元"; a factor of 1.2 gives "实际款=所付存款*1.2".
QString OptionNote(const OptionInput& in) {
    if (in.kind == 1)
        return QStringLiteral("累计消费 ") + in.step.toString() + QStringLiteral("元 转换现金") + in.grant.toString() +
               QStringLiteral(" 元");
    return QStringLiteral("实际款=所付存款*") + in.factor.toString();
}

Outcome SaveOption(const QString& optionSn, const OptionInput& in) {
    if (optionSn == kBuiltInOptionSn) return Outcome::refuse(QStringLiteral("该优惠选项是系统默认，不能修改！"));
    if (in.name.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("会员卡名称必须填写！"));
    // Each kind has only its own numbers checked: the factor must be above 0, whereas step and
    // grant may be 0. The other kind's numbers are stored as passed in.
    if (in.kind == 0 && in.factor <= Decimal())
        return Outcome::refuse(QStringLiteral("实际存款=所存金额的系数必须大于0！"));
    if (in.kind == 1 && (in.step < Decimal() || in.grant < Decimal()))
        return Outcome::refuse(QStringLiteral("累计消费 和 转换现金不能为负数！"));
    const QString name = ReplaceSpecialChars2(in.name.trimmed());
    // The order matches the columns of both statements below. The code is appended last, which
    // fits the final insert column as well as the where clause of the update.
    const QVariantList values{name,
                              in.kind,
                              in.factor.toVariant(),
                              in.step.toVariant(),
                              in.grant.toVariant(),
                              OptionKindName(in.kind),
                              OptionNote(in)};
    Transaction t;
    if (optionSn.isEmpty())
        RunSql("insert into jxc_hyyh (hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3, hh_zlname, hh_note, hh_sn) values "
               "(?, ?, ?, ?, ?, ?, ?, ?)",
               values + QVariantList{GetNextSn("jxc_hyyh", "hh_sn")});
    else
        RunSql("update jxc_hyyh set hh_name = ?, hh_zl = ?, hh_yh1 = ?, hh_yh2 = ?, hh_yh3 = ?, hh_zlname = ?, "
               "hh_note = ? where hh_sn = ?",
               values + QVariantList{optionSn});
    t.commit();
    return Outcome::success();
}

Outcome CanDeleteOption(const QString& optionSn) {
    if (optionSn == kBuiltInOptionSn) return Outcome::refuse(QStringLiteral("该优惠选项是系统默认，不能删除！"));
    if (!GetSqlValue("select 1 from jxc_hyxx where hh_sn = ? limit 1", {optionSn}).isEmpty())
        return Outcome::refuse(QStringLiteral("该优惠选项已存在会员信息，不能删除！"));
    return Outcome::success();
}

void DeleteOption(const QString& optionSn) {
    RunSql("delete from jxc_hyyh where hh_sn = ?", {optionSn});
}

OptionInput ReadOption(const QString& optionSn) {
    OptionInput o;
    QSqlQuery q = SelectSql("select hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3 from jxc_hyyh where hh_sn = ? limit 1",
                            {optionSn});
    // An unknown code yields the structure's defaults: an empty name, kind 0 and a factor of 1.
    if (!q.next()) return o;
    o.name = ValueText(q.value(0));
    o.kind = q.value(1).toInt() == 1 ? 1 : 0;
    o.factor = Decimal::fromVariant(q.value(2));
    o.step = Decimal::fromVariant(q.value(3));
    o.grant = Decimal::fromVariant(q.value(4));
    return o;
}

// Without a row the defaults of PointsRules apply, so callers need no test for a missing setting.
PointsRules LoadPointsRules() {
    PointsRules r;
    QSqlQuery q = SelectSql("select jf_jfgz, jf_mfje, jf_dbjf, jf_dbrq1, jf_dbrq2, jf_srjflx, jf_srjfbs, jf_srjfts, "
                            "jf_yelj from jxc_jfsz order by id limit 1");
    if (!q.next()) return r;
    // Anything other than 0 counts as 1 here, while birthdayMode below takes anything other than 1
    // as 0. A null column therefore reads as 0 in both.
    r.earnAt = q.value(0).toInt() == 0 ? 0 : 1;
    // Goes through Decimal because the column may hold a fraction, which the cast drops: 10.5
    // becomes 10.
    r.perPoint = int(Decimal::fromVariant(q.value(1)).toDouble());
    r.multiple = q.value(2).toInt();
    r.from = ValueText(q.value(3));
    r.to = ValueText(q.value(4));
    r.birthdayMode = q.value(5).toInt() == 1 ? 1 : 0;
    r.birthdayMultiple = q.value(6).toInt();
    r.birthdayDays = q.value(7).toInt();
    r.carry = q.value(8).toInt() != 0;
    return r;
}

// The update has no where clause and inserts nothing, so it relies on the one row being there
// already.
void SavePointsRules(const PointsRules& r) {
    // Without a multiplier the dates are cleared with a non-null empty string, since Qt would bind
    // a null QString as SQL NULL.
    const bool period = r.multiple != 0;
    Transaction t;
    RunSql("update jxc_jfsz set jf_yelj = ?, jf_jfgz = ?, jf_mfje = ?, jf_dbjf = ?, jf_dbrq1 = ?, jf_dbrq2 = ?, "
           "jf_srjflx = ?, jf_srjfbs = ?, jf_srjfts = ?",
           {r.carry ? 1 : 0, r.earnAt, r.perPoint, r.multiple, period ? r.from : QStringLiteral(""),
            period ? r.to : QStringLiteral(""), r.birthdayMode, r.birthdayMultiple, r.birthdayDays});
    t.commit();
    // Reloads after the commit, so the settings in memory are taken from what was really stored.
    LoadSystemParams();
}
