#pragma once
// "会员消费统计": what members bought at the counter in a period: their receipts with payment split
// and points, the lines of one receipt, and the stock-ledger rows of their receipts with profit.
// Receipts whose member or member level is gone are left out, as are held sales.
#include "datasource.h"
#include "picklists.h"
#include <QString>

// "所有级别" (code "-1") first, then the member levels by id.
ComboItems MemberLevelChoices();

// The document filter of "数据过滤".
enum class MemberDocFilter { All, Sales, Returns };

struct MemberConsumptionFilter {
    QString member;  // contained in the card number, the name or the short code
    QString levelSn; // "" or "-1": every level
    MemberDocFilter docs = MemberDocFilter::All;
};

// The member receipts of the period (SourceParams' period), newest first, with their type text.
DataSource MemberReceiptsSource(const MemberConsumptionFilter& f);
// The lines of one receipt in id order.
DataSource MemberReceiptLinesSource(const QString& docNo);
// The ledger rows of the member receipts, dated in the period, newest first, with the profit rate.
DataSource MemberLedgerSource(const MemberConsumptionFilter& f);

// "单据号  单据类型" of the caption above a receipt's lines.
QString MemberReceiptCaption(const QString& docNo);
