#pragma once
// One goods record as the add and edit forms fill it, and the adding of a new one.
#include "decimal.h"
#include "messages.h"
#include <QString>

inline const QString kAddUnitItem = QStringLiteral("增加新单位...");
inline const QString kAddColourItem = QStringLiteral("增加新颜色...");
inline const QString kNoUnitsItem = QStringLiteral("请添加商品单位！");

// Commission kinds (g_tclb): "不提成" 0, "按金额提成" 1, "按比例提成" 2, "按利润提成" 3.
enum CommissionKind { kNoCommission = 0, kAmountCommission = 1, kRateCommission = 2, kProfitCommission = 3 };

struct GoodsRecord {
    QString gcSn; // chosen class: code and tree id
    int gcCid = 0;
    QString sn, name, ggName, dwName, colorName, sptm, sccs, bz;
    Decimal jj, sj, lsj;
    Decimal levels[5]; // g_sj1 .. g_sj5
    int zdkc = 0;
    int bzq = 12;
    bool iszp = false;
    int tclb = kNoCommission;
    Decimal tc;
};

// Whether codes are proposed when a class is chosen: on unless cs_spbh reads "0" or "False".
bool AutoGoodsNumbering();
// The proposed code of a new goods item of the class with that tree id.
QString ProposeGoodsCode(int classCid);
// Short code of a goods name: the pinyin initials, at most 32 characters.
QString GoodsShortCode(const QString& name);

// Checks in the form's order and inserts the record; the refusal carries its text.
Outcome AddGoods(const GoodsRecord& record);
// Empties the add form's scratch table of goods.
void ClearGoodsScratch();
