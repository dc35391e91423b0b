#pragma once
// The counter's daily settlement: every receipt not settled yet (sales and returns of jxc_posxsd,
// rows of the older return tables jxc_posthd) is summed per sale day and goods into one RJ document
// (jxc_rjd, lines jxc_rjsp), and the receipts and the sales and return documents derived from them
// carry its number in pos_rjid. Held sales are no receipts and are never settled.
//
// The receipts are stamped first and then exactly the stamped ones are summed, all in one
// transaction: a receipt the counter writes meanwhile is either stamped and summed, or left for the
// next settlement, never stamped without being counted.
#include "datasource.h"
#include "decimal.h"
#include "messages.h"
#include <QString>

inline const QString kNoNewPosSalesText = QStringLiteral("系统中没有新的POS销售，不能进行日结！");
inline const QString kSettlementKind = QStringLiteral("RJ");

// RJ in the document-kind registry: numbered and printed like the other kinds, never approved.
void InstallSettlementKind();

// Whether any receipt is waiting for a settlement.
bool HasUnsettledPosSales();
// The refusal when nothing is waiting.
Outcome CheckNewSettlement();
// The next settlement number ("RJ" + yymmdd + serial).
QString NewSettlementNo();
// "即将生成日结单：…确定日结吗？"
QString SettlementQuestion(const QString& docNo);

struct SettlementResult {
    Outcome outcome;
    QString docNo; // the number written; a new one when the proposed one was taken meanwhile
    Decimal quantity, amount; // the goods value of the lines
    Decimal takings;          // what the settled receipts took in after round-off
};
// Makes the settlement under the proposed number, in one transaction; refused with
// kNoNewPosSalesText when nothing was left to settle.
SettlementResult MakeSettlement(const QString& docNo);

// "日结管理": settlements whose date lies in the period and whose number or operator contains the
// key, newest first.
DataSource SettlementListSource();
// The lines of one settlement with the goods names, in id order.
DataSource SettlementLinesSource(const QString& docNo);
// The receipt lines behind one settlement line: that goods in the receipts stamped with the
// settlement on that day (returns negative), newest first.
DataSource SettlementReceiptLinesSource(const QString& docNo, const QString& goodsSn, const QString& day);
