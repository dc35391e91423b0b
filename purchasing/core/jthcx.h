#pragma once
// The purchase in/return query: approved receipts (CJ) and purchase returns (CT) of a period as
// documents, as totals per goods and as the stock-ledger rows behind them, and the whole-document
// return of a receipt. Returns count negative in the ledger, so sums are net purchases. Cancelling
// an approval is the posting engine's (UnapprovePurchaseDoc, UnapprovePurchaseReturnDoc).
#include "decimal.h"
#include "messages.h"
#include <QSqlQuery>
#include <QString>

namespace purchasing {

struct PurchaseQueryFilter {
    QString from, to;     // "yyyy-MM-dd" and "yyyy-MM-dd 23:59:59"
    QString key;          // number, supplier code, name or short code, source number, note
    QString kind;         // "" both, "cj" receipts, "ct" returns, "qk" documents with an amount owing
    QString warehouseSn;  // advanced filter, empty for all
    QString operatorName; // advanced filter, empty for all
    QString classPrefix;  // advanced filter: goods classes whose code starts with it
};

// One row per approved document, newest first, receipts before returns of a day: gl_djh, kind, gtype,
// rq, ghs_sn, ghs_name, ghs_jm, ck_sn, ck_name, u_sn, u_name, a_name, yfje, sfje, wfje, yhje, hkje,
// dnote, j_sn2, j_th, ht_sn, j_yf, j_bzf, j_yffs, checker, chkrq, dsort.
QSqlQuery PurchaseDocuments(const PurchaseQueryFilter& f);
// The document's ledger rows in id order: id, g_sn, g_name, dw_name, gg_name, color_name, gl_dj,
// gl_dzl, gl_sl, gl_je, gl_tax, gl_taxdj, gl_taxje, gl_zje, g_xlh.
QSqlQuery PurchaseDocumentLedger(const QString& docNo);
// Per goods, in goods id order: g_sn, g_name, dw_name, gg_name, color_name, g_kc, gc_name, g_bz, sl,
// je, taxje, zje.
QSqlQuery PurchaseGoodsTotals(const PurchaseQueryFilter& f);
// The ledger rows of one goods under the totals' conditions, in id order.
QSqlQuery PurchaseGoodsRows(const PurchaseQueryFilter& f, const QString& goodsSn);
// The ledger rows of the period with goods class and source number, in id order.
QSqlQuery PurchaseLedgerDetail(const PurchaseQueryFilter& f);

// ---- whole-document return ----

struct PurchaseWholeReturn {
    QString receiptNo;
    QString supplierSn, supplierName, warehouseName, userName;
    Decimal due, received; // positive, as the return window shows them
    QString note, invoiceNo;
    Decimal invoiceAmount;
    int copied = 0;
    bool reduced = false; // less comes back than was bought: returned already, or never received
};
// Copies what is left of an approved receipt into lines of the return returnNo (the operator's): per
// line what arrived in the warehouse (with cs_sprk what was received), of serial goods only the
// serials still in stock in the receipt's warehouse, of other goods no more than that warehouse still
// holds. Refusals: a number not of a receipt, a receipt returned whole already, goods still to be
// received, nothing left to return; a receipt gone makes a refusal without text.
Outcome PreparePurchaseWholeReturn(const QString& receiptNo, const QString& returnNo,
                                   PurchaseWholeReturn& out);

} // namespace purchasing
