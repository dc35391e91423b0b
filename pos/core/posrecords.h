#pragma once
// The counter's own records as every counter window reads them. A held sale sits in jxc_posxsd with
// the note "gd" until it is resumed: it is no receipt, so it is printed, handed over and returned
// nowhere; each reader of the counter headers takes its rows through PosNotHeld.
#include "decimal.h"
#include <QList>
#include <QString>

// The SQL condition that keeps a counter header out of the held ones; alias is the table's alias
// with its dot ("d.") or empty.
QString PosNotHeld(const QString& alias = QString());

// The payment kind in words: 1 "现金结账" ... 6 "微信支付宝结账"; "" for any other.
QString PosPayKindText(int kind);

// A counter receipt as the lists show it.
struct PosReceiptRow {
    QString docNo, time, cardNo, memberName, cashier;
    Decimal due; // pos_yfje
};
// Today's receipts (pos_xsrq from today to today 23:59:59), newest first; held sales are not listed.
QList<PosReceiptRow> TodaysPosReceipts();

struct PosReceiptLine {
    QString goodsName;
    Decimal price, discount, quantity, amount;
};
// The lines of a receipt in id order.
QList<PosReceiptLine> PosReceiptLines(const QString& docNo);
