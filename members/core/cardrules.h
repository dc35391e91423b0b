#pragma once
// The three rule sets of member cards as the card settings window keeps them: levels (jxc_hyfl),
// stored-value options (jxc_hyyh) and the one row of points rules (jxc_jfsz).
#include "decimal.h"
#include "messages.h"
#include <QString>

struct LevelInput {
    QString name, factor; // the factor as typed: required
    Decimal lower, upper;
};
// levelSn empty adds a level under the next code. Refusals: "分类名称必须填写！", "折扣必须填写！",
// the built-in level "该会员等级是系统默认，不能修改！". Ranges may overlap other levels'.
Outcome SaveLevel(const QString& levelSn, const LevelInput& in);
// Refusals: the built-in level, a level some member holds ("该等级已存在会员信息，不能删除！").
Outcome CanDeleteLevel(const QString& levelSn);
void DeleteLevel(const QString& levelSn);

struct OptionInput {
    QString name;
    int kind = 0;         // 0 "存款优惠", 1 "消费金额转现金"
    Decimal factor{1};    // kind 0: credited = paid x factor
    Decimal step, grant;  // kind 1: per full step spent, grant stored value
};
QString OptionKindName(int kind);
// "实际款=所付存款*" + factor, or "累计消费 " + step + "元 转换现金" + grant + " 元".
QString OptionNote(const OptionInput& in);
// optionSn empty adds. Refusals: "会员卡名称必须填写！", "实际存款=所存金额的系数必须大于0！",
// "累计消费 和 转换现金不能为负数！", the built-in option "该优惠选项是系统默认，不能修改！".
Outcome SaveOption(const QString& optionSn, const OptionInput& in);
Outcome CanDeleteOption(const QString& optionSn);
void DeleteOption(const QString& optionSn);
OptionInput ReadOption(const QString& optionSn);

struct PointsRules {
    int earnAt = 1;   // jf_jfgz: 0 at top-up, 1 at purchase
    int perPoint = 0; // jf_mfje
    int multiple = 0; // jf_dbjf
    QString from, to; // jf_dbrq1, jf_dbrq2 "yyyy-MM-dd"; empty without a multiplier
    int birthdayMode = 0, birthdayMultiple = 0, birthdayDays = 0; // jf_srjflx, jf_srjfbs, jf_srjfts
    bool carry = false;                                           // jf_yelj
};
PointsRules LoadPointsRules();
// Writes the rules into the one row (the period only with a multiplier) and reloads the settings.
void SavePointsRules(const PointsRules& r);
