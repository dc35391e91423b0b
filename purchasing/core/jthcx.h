#pragma once
// The purchase in/return query: approved receipts (CJ) and purchase returns (CT) of a period as
// documents, with a document's ledger rows, and the cancelling of an approval from the query.
#include "approval.h"
#include <QSqlQuery>
#include <QString>

namespace purchasing {

struct PurchaseQueryFilter {
    QString from, to; // "yyyy-MM-dd" and "yyyy-MM-dd 23:59:59"
    QString key;      // number, supplier code, name or short code, note
    QString kind;     // "" both, "CJ" receipts, "CT" returns
};

// One row per approved document, newest first: gl_djh, kind, gtype, rq, ghs_sn, ghs_name, ck_name,
// yfje, sfje, wfje, u_name, a_name, checker, dnote.
QSqlQuery PurchaseDocuments(const PurchaseQueryFilter& f);
// The document's ledger rows in id order: id, g_sn, g_name, dw_name, gg_name, color_name, gl_dj, gl_sl,
// gl_zje, g_xlh.
QSqlQuery PurchaseDocumentLedger(const QString& docNo);

// Why the approval of the document cannot be cancelled beyond what every cancellation checks: a
// receipt some purchase return took lines of, or whose serials have left the warehouse since. ""
// when nothing holds it.
QString PurchaseCancelBlock(const QString& kind, const QString& docNo);
// "取消审核" of the query: the block above, then the cancellation through the posting engine.
ApprovalOutcome CancelPurchaseApproval(const QString& kind, const QString& docNo);

} // namespace purchasing
