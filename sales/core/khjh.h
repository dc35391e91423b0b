#pragma once
// Customer borrowing (kind JH, header jxc_khjh, lines jxc_khjhsp): the entry page's lines and save,
// the approval, the pending page, the picker's staged rows and the line dialog, the query with the
// cancellation of an approval, and the two ways a lent line is settled: goods returned (an HH
// document) or kept and sold (an HH document that closes the line and an approved sale).
// Approvals and cancellations run through the posting engine (ApproveDoc / CancelApproval with the
// kinds JH, HH and XS). Nothing here shows a box; questions go through the message seam.
#include "approval.h"
#include "decimal.h"
#include "docentry.h"
#include "messages.h"
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace sales {

const DocEntryTables& BorrowTables();

// ---- entry page ----

// The operator's lines of the number, by id: id, g_sn, g_name, dw_name, gg_name, color_name, jh_sl,
// g_xlh.
QSqlQuery BorrowEntryLines(const QString& docNo);
void DeleteBorrowEntryLine(qint64 lineId);

struct BorrowHeader {
    QString docNo;
    QString customerSn; // the picked customer; empty after the field was edited without a pick
    QString warehouseSn;
    QString userSn;
    QString date;
    QString note;
};
struct BorrowSaveResult {
    Outcome outcome;
    bool saved = false;
    bool approved = false;
};
// The save: checks and the confirmation first; then the pending header and the log line; with
// cs_shdj the approval.
BorrowSaveResult SaveBorrowing(const BorrowHeader& h);
// The approval of a pending borrowing (the right "客户借货管理", then the engine).
ApprovalOutcome ApproveBorrowing(qint64 headerId);

// ---- pending page ----

// Pending borrowings, newest first: id, gl_djh, jh_rq, kh_sn, kh_name, ck_sn, ck_name, u_sn, u_name,
// a_name, jh_note. key: customer name, short code or code, and number, warehouse or note.
QSqlQuery PendingBorrowings(const QString& key);
// The pending borrowing's own lines: id, gl_djh, g_sn, g_name, dw_name, gg_name, color_name, jh_sl,
// a_name, g_xlh.
QSqlQuery PendingBorrowLines(qint64 headerId);
QString BorrowDocNo(qint64 headerId);
// Deletes the pending borrowing and its own lines (never those of an approved copy of the number).
Outcome DeletePendingBorrowing(qint64 headerId);
// Deletes a line; the last line takes the header with it (true then).
bool DeletePendingBorrowLine(qint64 headerId, qint64 lineId);

// ---- picker and line dialog ----

struct BorrowGoodsFilter {
    QString warehouseSn;
    bool byClass = false; // "商品列表": only goods of exactly classSn
    QString classSn;
};
// Goods with a stock row in the warehouse: g_sn, g_name, dw_name, gg_name, color_name, kc_sl, g_jm.
QSqlQuery BorrowGoodsPage(const BorrowGoodsFilter& f, int offset, int limit, const QString& orderField = {},
                          bool descending = false);
int BorrowGoodsCount(const BorrowGoodsFilter& f);
// The operator's staged rows in staging order: id, g_sn, g_name, dw_name, gg_name, ts_sl, g_xlh,
// color_name.
QSqlQuery BorrowStagedLines();
int BorrowStagedCount();
// Copies the staged rows into lines of the borrowing and clears them; the number of lines written.
int CopyBorrowStaged(const QString& docNo);

enum class BorrowLineTarget {
    Entry,   // a line of the new document ("khjh")
    Stage,   // a new staged row ("khjh_add")
    Staged,  // a staged row ("khjh_modi")
    Pending, // a line of a pending document ("khjh_modish")
};
struct BorrowLineInput {
    BorrowLineTarget target = BorrowLineTarget::Stage;
    qint64 rowId = 0;
    QString goodsSn, warehouseSn;
    QString serials; // the memo as typed
    QString color;
    Decimal qty;
};
// "确定(F5)" of the line dialog: the serials in stock in the warehouse, each once; the quantity the
// number of serials (when there are any) and above 0; then the row written.
Outcome SaveBorrowLine(const BorrowLineInput& in);
// The quantity, serials and colour of the row the dialog edits.
struct BorrowLineValues {
    Decimal qty;
    QString serials, color;
};
BorrowLineValues ReadBorrowLine(BorrowLineTarget target, qint64 rowId);
// At most ten quotations of the goods for the customer, by id: kb_bjrq, kb_bj, g_jj, g_sj, a_name, kb_note.
QSqlQuery BorrowQuotes(const QString& goodsSn, const QString& customerSn);

// ---- query ----

struct BorrowQuery {
    QString from, to; // "yyyy-MM-dd", both inclusive
    QString customerSn; // empty: every customer
    QString key;
};
// Approved JH and HH headers, by number descending: id, gl_djh, jh_rq, kh_sn, kh_name, ck_sn, ck_name,
// u_name, a_name, jh_checker, jh_chkrq, jh_note.
QSqlQuery BorrowDocuments(const BorrowQuery& q);
// The lines of a document and those settling it: id, gl_djh, g_sn, g_name, gg_name, dw_name, jh_sl,
// jh_hhsl, jh_xssl, jh_flag, a_name, g_xlh.
QSqlQuery BorrowDocumentLines(const QString& docNo);
// Every line of those documents: id, gl_djh, jh_rq, g_sn, g_name, dw_name, gg_name, jh_flag, jh_sl,
// jh_hhsl, jh_xssl, kh_sn, kh_name, ck_sn, ck_name, g_xlh, jh_checker, jh_chkrq, u_sn, u_name, a_name,
// jh_note, color_name, g_sj, g_lsj.
QSqlQuery BorrowDetails(const BorrowQuery& q);
// "取消审核" of an approved borrowing; an HH number is refused. ok with nothing done when a pending
// copy of the number exists.
ApprovalOutcome CancelBorrowing(const QString& docNo);

// ---- return and sale of a lent line ----

struct BorrowedLine {
    qint64 id = 0;
    QString jhNo, goodsSn, goodsName, serials, color, jhDate;
    QString customerSn, customerName, warehouseSn, warehouseName;
    Decimal lent, returned, sold, price, retail;
    bool found() const { return id != 0; }
    Decimal open() const { return lent - returned - sold; }
};
BorrowedLine ReadBorrowedLine(qint64 lineId);
// The customer's open borrowing lines: id, gl_djh, g_sn, g_name, dw_name, gg_name, color_name, jh_sl.
QSqlQuery OpenBorrowingsOf(const QString& customerSn);
// The line's lent serials that are still out of the warehouse, in serial-row order.
QStringList LentSerialsStillOut(const BorrowedLine& l);
// The same serials as rows of the serial stock: id, t_xlh, t_sele.
QList<QVariantList> LentSerialRows(const BorrowedLine& l);

inline const QString kBorrowConfirmText = QStringLiteral("数据保存后不能再修改，是否确认保存！");

struct ReturnInput {
    qint64 lineId = 0;
    Decimal shownLent; // "借货数量" as the dialog shows it
    Decimal qty;
    QString serials, date, userSn, note;
};
struct BorrowResult {
    Outcome outcome;
    QString docNo;  // the HH number
    QString saleNo; // the sale of a conversion
};
// "新增还货": the checks, the confirmation, then one unit: the HH document approved (goods and
// serials back, the line's returned quantity raised) and the log line.
BorrowResult ReturnBorrowed(const ReturnInput& in);

struct ConvertInput {
    qint64 lineId = 0;
    Decimal price, paid;
    int settle = 0; // 0 "按实付款结算", 1 "余款记入应收帐"
    QString account, date, userSn, note;
};
// "新增借货转销售": the right to approve sales, the confirmation, then one unit: the HH document
// closing the line (goods back) and the sale of the whole rest approved through the engine.
BorrowResult ConvertBorrowedToSale(const ConvertInput& in);

// ---- printing ----

// The variables of a stored borrowing's print.
QList<QPair<QString, QString>> BorrowPrintVariables(const QString& docNo);
// The variables of a print of the borrowing on screen.
QList<QPair<QString, QString>> BorrowEntryPrintVariables(const BorrowHeader& h, const QString& customerName,
                                                         const QString& warehouseName, const QString& userName);
// The print's lines (gl_djh, g_sn, g_name, dw_name, gg_name, color_name, jh_sl, a_name, g_xlh, g_jj).
QSqlQuery BorrowPrintLines(const QString& docNo);

} // namespace sales
