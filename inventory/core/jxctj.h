#pragma once
// The purchase-sale-stock summary: the stock ledger's movements of a period one by one with the
// running stock after each ("明细表"), and per goods item the stock before the period, what came in,
// what went out and what was left ("汇总表"), built in the operator's own rows of jxc_jxchz so that
// two operators can run it at once.
#include "approval.h"
#include "datasource.h"
#include "dockinds.h"
#include <QString>

namespace inventory {

inline const QString kCancelOnDetailOnlyText = QStringLiteral("取消审核操作只能在“明细表”进行。");

struct JxcQuery {
    QString from, to;       // "yyyy-MM-dd"
    QString warehouseSn;    // empty or "-1": every warehouse the operator may see
    QString classSn;        // the goods' class code exactly; empty: every class
    QString key;            // typed; found in goods code, short code, name or size and model
    bool periodOnly = true; // "统计本期": only goods that moved in the period
};

// The detail list: each movement in the period with its kind ("单据类型"), its in or out price,
// quantity and amount, the stock before it and after it; by warehouse name, goods code, date, id.
// Fields: gc_name, gl_djh, gl_kdrq, g_sn, g_name, dw_name, ghs_name, gg_name, djlx, ck_name,
// color_name, gl_sqsl, gl_sqje, rkdj, rksl, rkje, ckdj, cksl, ckje, gl_kc, gl_pjjj, gl_kczje,
// gl_checker, gl_chkrq, a_name, gl_note, id.
SourceRows JxcDetail(const JxcQuery& q);
QList<SourceColumn> JxcDetailColumns();

// Builds the operator's summary rows (one transaction) and reads them per goods: g_sn, gc_name,
// g_name, dw_name, gg_name, color_name, hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje,
// hz_glkc, hz_glkczje. A period ending today or later closes on the warehouses' stock; an earlier
// one on the ledger's last row per goods and warehouse up to its end.
SourceRows JxcSummary(const JxcQuery& q);
QList<SourceColumn> JxcSummaryColumns();

// Cancels the approval of the movement's document through the kind registry. A number of no kind
// the summary cancels does nothing: applies is false.
struct JxcCancelResult {
    bool applies = false;
    ApprovalOutcome outcome;
};
JxcCancelResult JxcCancelApproval(const QString& docNo, const DocAsker& ask = {});

} // namespace inventory
