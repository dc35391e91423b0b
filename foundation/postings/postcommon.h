#pragma once
// Rows every purchase and sales posting writes the same way: the cash journal row, the current-
// account row, the invoice row and the freight and packing expenses. Not part of the public
// interface.
#include "decimal.h"
#include "monthrows.h"
#include "recalcset.h"
#include "sqlrow.h"
#include "stockwriters.h"
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace postings {

// A posted document's header with the names of its salesman, party and warehouse.
struct PostedHeader {
    QString number;
    QString date; // as stored; date of every row written
    Decimal due, paid;
    bool settleByPaid; // settlement method 0: the unpaid remainder is waived
    QString account;   // cash or bank account name
    Decimal invoiced;
    QString invoiceNo;
    Decimal freight, packing;
    QString freightPayer;
    QString partySn, partyName, userSn, userName, warehouseSn, warehouseName;
    QString note;
    QString number2;
};

// Fills a header from a select whose columns are, in this order: date, due, paid, settlement
// method, account, invoiced, invoice number, freight, packing, freight payer, party code and name,
// salesman code and name, warehouse code and name, note, second number. Throws DbError with
// missingText (its %1 the number) when the select found no row.
PostedHeader ReadPostedHeader(QSqlQuery& q, const QString& docNo, const QString& missingText);

struct EntryKind {
    QString partyKind; // "kh" or "ghs"
    QString code;      // "CJ", "XS", ...
    QString label;     // "采购进货单", ...
};

// The catalogue fields a ledger row copies from its goods, read through one prepared statement.
struct GoodsNames {
    QVariant name, shortCode, unit, spec, avgCost;
};
class GoodsLookup {
public:
    // missingText: the refusal when a line's goods are gone (%1 the number, %2 the goods code).
    explicit GoodsLookup(QString missingText);
    GoodsNames get(const QString& docNo, const QString& goods);

private:
    Stmt m_stmt;
    QString m_missingText;
};

// A ledger row of a posted document with what every posting copies alike: movement code, number,
// date, goods and its catalogue fields, the salesman, warehouse and party names, the approver and
// the approval day, the note; the branch is empty.
LedgerEntry PostedLedgerEntry(const QString& flag, const PostedHeader& h, const QString& date,
                              const QString& goods, const GoodsNames& names, const QString& today);

void InsertCashRow(const PostedHeader& h, const QString& movement, Decimal amount, RecalcSet& rc);
// Current-account row with the due amount of the settlement method; the balance follows from rc.
void InsertAccountRow(const PostedHeader& h, const EntryKind& kind, RecalcSet& rc);
// Invoice register row, when the invoice register is kept (cs_kp).
void InsertInvoiceRow(const PostedHeader& h, const EntryKind& kind, RecalcSet& rc);
// Freight and packing the shop pays ("我方付运费"): an expense row and its cash row each. notePrefix
// is "采购单" or "销售单".
void InsertShopPaidFees(const PostedHeader& h, const QString& notePrefix, RecalcSet& rc);
// The value a stock adjustment changed, as one expense ("费用", fy_flag 1) or income ("收入", fy_flag
// 2) row of jxc_yyfy noted label + number + "成本差额", without a cash row; nothing when amount is 0.
void InsertCostDifferenceRow(const QString& docNo, const QString& date, const QString& userSn,
                             const QString& label, Decimal amount, bool income);
// The same row with a note of the caller's; written whatever the amount.
void InsertExpenseRow(const QString& docNo, const QString& date, const QString& userSn, const QString& note,
                      Decimal amount, bool income);
// The one writer of the month rows a posting or a cancellation moves. Made before the document
// moves any stock or writes any ledger row, it takes the share its goods have in each warehouse's
// total of every month row from the document's month on; refresh(), once the stock and the ledger's
// running figures are final, makes sure the document's month has its rows and moves each of those
// month rows by what the document changed of that share. A document dated back thus moves the later
// months too, and a posting reads only its own goods and not every stock row of the warehouse.
class MonthRowsRefresh {
public:
    // kindCode names the document kind whose lines list the goods; docNo the document.
    MonthRowsRefresh(const QString& kindCode, const QString& docNo, const QString& warehouseSn,
                     const QString& date);
    // The goods and warehouses given outright (documents that move goods in several warehouses).
    MonthRowsRefresh(const QStringList& warehouses, const QStringList& goods, const QString& date);
    void refresh();

private:
    void capture(const QStringList& warehouses);
    struct Part {
        QString warehouse, month;
        MonthStockTotal before;
    };
    QString m_month;
    QStringList m_warehouses, m_goods;
    QList<Part> m_parts;
};

} // namespace postings
