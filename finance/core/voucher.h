#pragma once
// The payment and receipt voucher ("付款单" / "收款单") printed from the cash-and-bank entry dialogs
// and from the expense and income windows: its report variables, and the row of digit boxes
// 分 角 元 十 百 千 万 十万 百万 千万 亿 十亿 (fen … shiyi) that carries the amount one character a box,
// with "￥" in the box above the leading digit.
#include "decimal.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The voucher's layout, report/xjyhpz.vrt.
inline const QString kVoucherTemplate = QStringLiteral("xjyhpz");

// The box variables from the lowest place up: "fen", "jiao", "yuan", … "yi", "shiyi".
const QStringList& VoucherBoxNames();

struct VoucherBoxes {
    QStringList texts; // one per box, in VoucherBoxNames() order
    // False when the amount needs more boxes than the row has: every box is left empty rather than
    // printing the amount without its leading digits (the capitals still carry it).
    bool fits = true;
};
// The amount as "#.00" (no digit before the point below 1), fen and jiao from the last two digits,
// then the whole part from yuan upward, the next box up taking "￥". A minus sign takes a box like a
// digit. 0.5 fills fen "0" and jiao "5" and sets no "￥".
VoucherBoxes VoucherDigitBoxes(const Decimal& amount);
// The largest amount the row holds: ten places before the point, 9999999999.99.
Decimal VoucherLargestAmount();

struct VoucherInput {
    bool receipt = false; // "收款单"; otherwise "付款单"
    QString feeName;      // box "费用名称"
    QString payAccount;   // box "付款账户"
    Decimal amount;       // as shown in the boxes and the capitals
    QString note;         // box "附加说明"
    QString handler;      // "经办人："
    QString operatorName; // "操作员："
    QString issueDate;    // "开票日期："
};
// bTitle (company short name + "收款单"/"付款单"), fymc, fkfs, sf (the amount in Chinese capitals),
// pnote (trimmed), uname, aname, kprq and the twelve boxes. Values are data: printed as given.
QList<QPair<QString, QString>> VoucherVariables(const VoucherInput& in);
