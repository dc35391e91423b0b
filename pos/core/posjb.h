#pragma once
// The shift handover: what the cashier handing over took in his shift, the cash that should be in
// his drawer, the handover record (jxc_poshb) and its slip, the past handovers, and the current
// cashier's goods sold in a period. Held sales count nowhere; times compare as
// "yyyy-MM-dd HH:mm:ss" texts.
#include "decimal.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

inline const QString kAllOperatorsText = QStringLiteral("所有操作员");

struct PosShiftSums {
    Decimal cash;        // cash taken for sales, net of the change given
    Decimal storedValue; // pos_czk
    Decimal bankCard;    // pos_yhk
    Decimal voucher;     // pos_djq
    Decimal online;      // pos_wxje
    Decimal roundOff;    // pos_mlje of the sales
    Decimal sales;       // pos_yfje of the sales
    Decimal returns;     // pos_yfje of the returns (0 or below)
    Decimal cashRefunds; // cash paid back for returns (0 or below)
    Decimal cashIn, cashOut;
    // The cash that should be in the drawer.
    Decimal toHandOver() const { return cash + cashRefunds + cashIn - cashOut; }
};

// The cashier's counter business from..to.
PosShiftSums SumPosShift(const QString& cashier, const QString& from, const QString& to);

struct PosHandover {
    QString begin, end, cashier;
    PosShiftSums sums;
    Decimal handedOver;
    QString note;
};
// Stores the handover and returns its id.
qint64 SavePosHandover(const PosHandover& h);
// The slip's variables of the stored handover.
QList<QPair<QString, QString>> PosSlipVariables(qint64 handoverId);

// The operators the history may show: the administrator's role all of them after "所有操作员",
// any other role only the operator himself.
QStringList PosHandoverOperators();
// Handovers whose start lies from the first day to the end of the second, of the operator unless
// "所有操作员"; in id order. Fields: id, a_name, jb_begintime, jb_endtime, jb_xjje, jb_czkje,
// jb_yhkje, jb_djqje, jb_thje, jb_rkje, jb_ckje, jb_xsje, jb_yjje, jb_sjje, jb_mlje, jb_note.
QStringList PosHandoverFields();
QList<QVariantList> PosHandoverHistory(const QString& fromDate, const QString& toDate, const QString& op);

struct PosCashierGoods {
    QString goodsSn, name;
    Decimal quantity, amount;
};
// What the cashier sold per goods from..to, by goods code descending.
QList<PosCashierGoods> PosCashierDetail(const QString& cashier, const QString& from, const QString& to);
