#pragma once
// A return at the counter against a paid counter sale. Its lines are the operator's scratch rows of
// jxc_xsthsp under the XT number until the return is confirmed; confirming writes, in one
// transaction, the negative counter rows (jxc_posxsd/jxc_posxssp), the approved customer return
// posted like a back-office return and the member's share of the sale's points taken back. The XT
// header names its sale in its note, which is how later returns of the same sale know what has
// gone back already: a line returns at most what was sold less what approved returns took back.
// The refund is paid in cash; it is proposed from what the customer paid for the returned lines.
#include "core/posrk.h"
#include "decimal.h"
#include "messages.h"
#include <QList>
#include <QString>

struct PosReturnLine {
    qint64 id = 0;
    QString goodsSn, name, unit, spec, color, shortCode, serial;
    Decimal price, discount;
    Decimal sold;     // th_zhje: the sold quantity
    Decimal quantity; // th_sl: to return
    Decimal amount;   // th_zje
};

inline const QString kNoSuchSaleText = QStringLiteral("该销售单不存在！");
inline const QString kAllReturnedText = QStringLiteral("该销售单的商品已全部退货，不能再退货！");

// The note of a counter return's XT header that names its sale.
QString PosReturnNote(const QString& saleNo);

class PosReturn {
public:
    QString docNo; // the XT number
    QString saleNo, saleTime, cardNo;
    QString memberSn, customerSn, warehouseSn, salesmanSn;

    // A fresh number; scratch lines the operator left under it are deleted.
    void prepare();
    // The paid counter sale (no held one, no return) with every line that can still go back.
    Outcome loadSale(const QString& number);
    QList<PosReturnLine> lines() const;
    bool hasLines() const;
    void deleteLine(qint64 id);
    // A whole quantity above 0 and not above the line's current one.
    Outcome setQuantity(qint64 id, Decimal quantity);
    void discard();

    // What the customer paid for the lines now on the return: the sale's paid amount in the share
    // of its goods the lines make, to the cent, never more than what the sale has left to refund.
    Decimal refundLimit() const;
    // The limit cut after the counter's decimal places, as the sale's amount due was.
    Decimal proposedRefund() const;
    // A refund above 0 and not above the limit; a larger one only when the system administrator's
    // role authorised the return.
    Outcome checkRefund(Decimal refund, const PosSupervisor& supervisor) const;
    // Writes and posts the return; the window then prepares the next one.
    Outcome confirm(Decimal refund, const PosSupervisor& supervisor);

private:
    Decimal salePaid() const;
};
