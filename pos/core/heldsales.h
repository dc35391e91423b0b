#pragma once
// Held sales: the cashier parks the open sale ("挂单") to serve the next customer and takes it up
// again later ("解挂"). A held sale is a header in jxc_posxsd with the note "gd" and its lines in
// jxc_posxssp, so it survives a restart and keeps its number out of the XS sequence; it is no sale,
// and every counter report leaves rows with that note out. Every column an open line has comes
// back on resume, the colour among them.
#include "decimal.h"
#include "members.h"
#include "messages.h"
#include <QList>
#include <QString>

class OpenSale;

// The note that marks a held header in jxc_posxsd.
inline const QString kHeldSaleNote = QStringLiteral("gd");

// Parks the open sale with its member, salesman and warehouse; the open lines leave jxc_lsxssp.
// Refused without lines (nothing is written). One unit of work.
Outcome HoldPosSale(const OpenSale& sale, const QString& salesmanSn);

struct HeldSale {
    QString docNo, date, memberSn, cardNo, memberName, cashier;
    Decimal due;
};
struct HeldSaleLine {
    QString goodsSn, goodsName, serial, color;
    Decimal price, discount, netPrice, quantity, amount;
};

// Held sales whose date lies in the period (dates "yyyy-MM-dd") and whose member name or card
// number contains the member text (trimmed; empty finds all), in the order they were held.
QList<HeldSale> FindHeldSales(const QString& from, const QString& to, const QString& memberText);
QList<HeldSaleLine> HeldSaleLines(const QString& docNo);

inline const QString kResumeWhileSellingText = QStringLiteral("系统处于销售状态，不能解挂！");

// Takes the held sale up again as the open sale of the cashier resuming it: its number, its member
// (card, level and balance read afresh) and its lines under the resuming cashier's name, so his
// screen shows them and his takings count them whoever parked it. The held rows go. Refused while
// the open sale has lines, or when another till took it up first. The sale's warehouse becomes the
// held one; its salesman comes back in *salesmanSn. One unit of work.
Outcome ResumeHeldSale(const QString& docNo, OpenSale& sale, QString* salesmanSn = nullptr);
// Removes a held sale with its lines.
void DeleteHeldSale(const QString& docNo);
// The start of the counter: with cs_poshooktoday on, held sales of earlier days go. The number
// removed.
int PurgeHeldPosSales();
