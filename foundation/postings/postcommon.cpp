/*
 * Writes the rows a posting leaves beside the goods movement itself: cash, current-account,
 * invoice and expense rows, filled from one PostedHeader that is read from the caller's select by
 * column position. Balances in the account and invoice rows are provisional; those writers note
 * party and date in the caller's RecalcSet, and the figures hold only after its run(). The
 * month-row object brackets a posting: its constructor records the goods' share before anything
 * moves, and its refresh() turns the later share into a difference.
 */
#include "postcommon.h"
#include "balances.h"
#include "cashjournal.h"
#include "dataaccess.h"
#include "dberror.h"
#include "dockinds.h"
#include "monthrows.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"

namespace postings {

GoodsLookup::GoodsLookup(QString missingText)
    : m_stmt("select g_name, g_jm, dw_name, gg_name, g_pjjj from jxc_goods where g_sn=? limit 1"),
      m_missingText(std::move(missingText)) {}

GoodsNames GoodsLookup::get(const QString& docNo, const QString& goods) {
    QSqlQuery& q = m_stmt.run({goods});
    if (!q.next()) throw DbError(m_missingText.arg(docNo, goods));
    GoodsNames g{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
    // The values are copied into g before the result is released, because q refers to the query
    // held by m_stmt, which the next call runs again.
    q.finish();
    return g;
}

// Quantities, prices and amounts stay unset here, so the caller fills them before appending the
// entry. The entry's date is the date argument, not h.date, and the checker is the operator logged
// in, while the user is the document's salesman.
LedgerEntry PostedLedgerEntry(const QString& flag, const PostedHeader& h, const QString& date,
                              const QString& goods, const GoodsNames& names, const QString& today) {
    LedgerEntry e;
    e.flag = flag;
    e.docNo = h.number;
    e.date = date;
    e.goods = goods;
    e.goodsName = names.name;
    e.shortCode = names.shortCode;
    e.unit = names.unit;
    e.spec = names.spec;
    e.avgCost = names.avgCost;
    e.branch = QString("");
    e.user = h.userName;
    e.warehouse = h.warehouseSn;
    e.warehouseName = h.warehouseName;
    e.party = h.partySn;
    e.partyName = h.partyName;
    e.checker = session().CurOperName;
    e.checkDate = today;
    e.note = h.note;
    return e;
}

// The amount is stored with the sign the caller gives: a purchase passes minus the paid amount, so
// 300 paid out becomes -300.
void InsertCashRow(const PostedHeader& h, const QString& movement, Decimal amount, RecalcSet& rc) {
    CashRow r;
    r.date = h.date;
    r.docNo = h.number;
    r.kind = movement;
    r.amount = amount;
    r.account = h.account;
    r.userName = h.userName;
    r.partyName = h.partyName;
    r.partySn = h.partySn;
    r.warehouseName = h.warehouseName;
    r.note = h.note;
    AppendCashRow(r, &rc);
}

void InsertAccountRow(const PostedHeader& h, const EntryKind& kind, RecalcSet& rc) {
    // Waiving the remainder means booking only what was paid as due. With 200 owed before, due
    // 1000 and paid 950, the balance stays 200 + 950 - 950 = 200; without the waiver it becomes
    // 200 + 1000 - 950 = 250.
    const Decimal due = h.settleByPaid ? h.paid : h.due;
    // Provisional balance; the recomputation that follows rewrites it with every later row.
    const Decimal before = Decimal::fromString(GetAccountBalanceAt(h.partySn, kind.partyKind, "0", h.date));
    RunSql("insert into jxc_ysyfk (k_ghskh, k_type, k_djlx, k_djtxt, k_rq, k_yfje, k_sfje, k_qcje, k_yhje, "
           "k_ljje, k_fkfs, k_note, k_flag, u_sn, a_name, gl_djh) values (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, "
           "?, 1, ?, ?, ?)",
           {h.partySn, kind.partyKind, kind.code, kind.label, h.date, Val(due), Val(h.paid),
            Val(before + due - h.paid), h.account, h.note, h.userSn, session().CurOperName, h.number});
    rc.account(h.partySn, kind.partyKind, h.date);
}

void InsertInvoiceRow(const PostedHeader& h, const EntryKind& kind, RecalcSet& rc) {
    // Leaving here also keeps the party out of rc, so no invoice balances are recomputed for this
    // document.
    if (!StrIsTrue(SysParam("cs_kp"))) return;
    const Decimal due = h.settleByPaid ? h.paid : h.due;
    const Decimal before = Decimal::fromString(GetInvoiceBalanceAt(h.partySn, kind.partyKind, "0", h.date));
    const QString op = session().CurOperName;
    // This balance falls by the invoiced amount, not the paid one: 200 before, 1000 due and 600
    // invoiced leave 600 still to be invoiced.
    RunSql("insert into jxc_fpdjb (fp_ghskh, fp_type, fp_djlx, fp_djtxt, fp_rq, fp_yfje, fp_sfje, fp_kpje, "
           "fp_no, "
           "fp_qcje, fp_ljje, fp_note, fp_flag, fp_check, fp_checker, fp_chkrq, u_sn, a_name, gl_djh) "
           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 1, 1, ?, ?, ?, ?, ?)",
           {h.partySn, kind.partyKind, kind.code, kind.label, h.date, Val(due), Val(h.paid), Val(h.invoiced),
            h.invoiceNo, Val(before + due - h.invoiced), h.note, op, h.date, h.userSn, op, h.number});
    rc.invoice(h.partySn, kind.partyKind, h.date);
}

namespace {
// Takes the fee as a positive amount and negates it in both rows, so freight of 80 is -80 in the
// expense list and -80 in the journal. Both carry the document's number and the same note.
void feePair(const PostedHeader& h, const QString& type, const QString& note, Decimal fee, RecalcSet& rc) {
    const QString op = session().CurOperName;
    // The expense and its cash row name the same account, so the expense list per account and the
    // journal agree; a document without an account pays from the cash account.
    const QString account = h.account.isEmpty() ? CashAccountName() : h.account;
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, de_sn, fy_kmmc, "
           "fy_chk, fy_flag) values (?, ?, ?, ?, ?, ?, ?, ?, '100001', ?, '1', '1')",
           {h.number, h.date, type, Val(-fee), h.userSn, note, op, QStringLiteral("费用"), account});
    CashRow r;
    r.date = h.date;
    r.docNo = h.number;
    r.kind = QStringLiteral("费用付款");
    r.amount = -fee;
    r.account = account;
    r.userName = h.userName;
    r.partyName = h.partyName;
    r.partySn = h.partySn;
    r.note = note;
    AppendCashRow(r, &rc);
}
} // namespace

void InsertShopPaidFees(const PostedHeader& h, const QString& notePrefix, RecalcSet& rc) {
    // Freight under another payer's name leaves no expense here. The two fees are tested
    // separately, so freight 80 with packing 0 writes one expense and one cash row.
    if (h.freightPayer != QStringLiteral("我方付运费")) return;
    if (h.freight > Decimal())
        feePair(h, QStringLiteral("运费"), notePrefix + h.number + QStringLiteral("产生的运费"), h.freight, rc);
    if (h.packing > Decimal())
        feePair(h, QStringLiteral("包装费"), notePrefix + h.number + QStringLiteral("产生的包装费"),
                h.packing, rc);
}

void InsertCostDifferenceRow(const QString& docNo, const QString& date, const QString& userSn,
                             const QString& label, Decimal amount, bool income) {
    if (amount == Decimal()) return;
    InsertExpenseRow(docNo, date, userSn, label + docNo + QStringLiteral("成本差额"), amount, income);
}

// The income flag picks the type text and fy_flag but does not touch the sign of the amount, which
// is stored as given.
void InsertExpenseRow(const QString& docNo, const QString& date, const QString& userSn, const QString& note,
                      Decimal amount, bool income) {
    const QString type = income ? QStringLiteral("收入") : QStringLiteral("费用");
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, de_sn, fy_kmmc, "
           "fy_chk, fy_flag) values (?, ?, ?, ?, ?, ?, ?, ?, '100001', ?, '1', ?)",
           {docNo, date, type, Val(amount), userSn, note, session().CurOperName, type, CashAccountName(),
            income ? "2" : "1"});
}

MonthRowsRefresh::MonthRowsRefresh(const QString& kindCode, const QString& docNo, const QString& warehouseSn,
                                   const QString& date)
    : m_month(date.left(7)) {
    const DocKindDef* kind = FindKind(kindCode);
    // The check comes first because the table and column names below are taken from the kind; SQL
    // cannot bind names as parameters, only the document number.
    if (!kind) throw DbError("unknown document kind " + kindCode);
    QSqlQuery q = SelectSql("select distinct g_sn from " + kind->lineTable + " where " + kind->numberCol +
                                "=? and g_sn is not null order by g_sn",
                            {docNo});
    while (q.next())
        m_goods << Txt(q, 0);
    q.finish();
    capture({warehouseSn});
}

MonthRowsRefresh::MonthRowsRefresh(const QStringList& warehouses, const QStringList& goods,
                                   const QString& date)
    : m_month(date.left(7)), m_goods(goods) {
    m_goods.removeDuplicates();
    m_goods.sort();
    QStringList w = warehouses;
    // A warehouse listed twice would be captured as two parts, and refresh() would then apply its
    // difference twice: a change of 5 would move the month rows by 10.
    w.removeDuplicates();
    capture(w);
}

void MonthRowsRefresh::capture(const QStringList& warehouses) {
    m_warehouses = warehouses;
    for (const QString& w : warehouses) {
        // Months are compared as text, which follows the calendar because the year comes first.
        QSqlQuery q = SelectSql(
            "select distinct js_rq from jxc_kcjs where ck_sn=? and js_rq>=? order by js_rq", {w, m_month});
        QStringList months;
        while (q.next())
            months << Txt(q, 0);
        q.finish();
        // The document's month gets a part even when this warehouse has no row for it yet, so
        // refresh() has a starting share to compare with. A document of 2024-05 with rows for
        // 2024-06 and 2024-07 captures all three months.
        if (!months.contains(m_month)) months.prepend(m_month);
        for (const QString& m : months)
            m_parts.append({w, m, MonthStockShareOf(w, m, m_goods)});
    }
}

// Call it once per object: the captured shares are not updated afterwards, so a second call would
// apply the same differences again.
void MonthRowsRefresh::refresh() {
    // Rows the document's month did not have yet were written with the whole total, this document
    // included.
    const bool created = InitMonthStockRows(m_month);
    for (const Part& p : m_parts) {
        // A freshly written row already includes this document. If it was created with 120, of
        // which 20 came from the document, adding the difference would make it 140.
        if (created && p.month == m_month) continue;
        // Only the change in the share is passed on: 100 before and 120 after move the month row
        // by 20, and goods outside m_goods do not enter the sum.
        const MonthStockTotal after = MonthStockShareOf(p.warehouse, p.month, m_goods);
        MoveMonthStockTotal(p.warehouse, p.month,
                            {after.quantity - p.before.quantity, after.value - p.before.value});
    }
}

// Columns are read by position, so a select that adds or reorders one shifts the fields after it
// without an error. Only the first row is used; where several can match, the caller's ordering
// decides which.
PostedHeader ReadPostedHeader(QSqlQuery& q, const QString& docNo, const QString& missingText) {
    if (!q.next()) throw DbError(missingText.arg(docNo));
    PostedHeader h;
    h.number = docNo;
    h.date = Txt(q, 0);
    h.due = Dec(q, 1);
    h.paid = Dec(q, 2);
    // Just the stored text "0" waives the remainder; under other values the full due amount is
    // booked.
    h.settleByPaid = Txt(q, 3) == QLatin1String("0");
    h.account = Txt(q, 4);
    h.invoiced = Dec(q, 5);
    h.invoiceNo = Txt(q, 6);
    h.freight = Dec(q, 7);
    h.packing = Dec(q, 8);
    h.freightPayer = Txt(q, 9);
    h.partySn = Txt(q, 10);
    h.partyName = Txt(q, 11);
    h.userSn = Txt(q, 12);
    h.userName = Txt(q, 13);
    h.warehouseSn = Txt(q, 14);
    h.warehouseName = Txt(q, 15);
    h.note = Txt(q, 16);
    h.number2 = Txt(q, 17);
    return h;
}

} // namespace postings
