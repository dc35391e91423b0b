#include "balances.h"
#include "chunkedupdate.h"
#include "dataaccess.h"
#include "hotstatement.h"
#include "sqlrow.h"
#include "transaction.h"
#include <memory>
#include <vector>

using namespace postings;

namespace {
QString zeroIfEmpty(const QString& s) {
    return s.isEmpty() ? QStringLiteral("0") : s;
}

qint64 rowIdOf(const QString& rowId) {
    return rowId.trimmed().isEmpty() ? 0 : rowId.trimmed().toLongLong();
}

constexpr int kSlice = 4096;

struct BalanceRow {
    qint64 id;
    Decimal delta;
    Decimal stored;
    bool storedNull;
};

// The walk shared by the three ledgers: start from the balance before the from-date, add each row's
// movement in ledger order and write the balances that changed. The rows are read in slices, each
// read whole before any of it is written (see the stock ledger's recomputation) and written while
// its pages are still cached. `select` lists id, three movement parts (added, added, subtracted),
// the stored balance and the date, from the party's or account's rows, and ends in "where ... and ";
// `params` select the party or account. Returns the last balance.
// The changed balances of a slice are written a chunk of rows per statement (ChunkedUpdate). Reading
// and writing go through HotStatement, on SQLite the engine's own interface, with no value passing
// through the SQL layer.
Decimal walk(const QString& startSql, const QString& select, const QString& dateCol,
             const QStringList& params, const QString& fromDate, const QString& table,
             const QString& balanceCol) {
    Decimal balance;
    {
        QVariantList p;
        for (const QString& v : params)
            p << v;
        p << fromDate;
        QSqlQuery q = SelectSql(startSql, p);
        if (q.next()) balance = Dec(q, 0);
    }
    const QString order = " order by " + dateCol + ", id limit " + QString::number(kSlice);
    HotStatement first(select + dateCol + ">=?" + order);
    // Most walks end within their first slice (a party's rows after a document's date): the
    // statement that goes on after a slice is prepared when one is full.
    std::unique_ptr<HotStatement> next;
    ChunkedUpdate update(table, {balanceCol});
    std::vector<BalanceRow> rows;
    rows.reserve(kSlice);
    QString lastDate;
    qint64 lastId = 0;
    for (bool firstSlice = true;; firstSlice = false) {
        rows.clear();
        if (!firstSlice && !next)
            next = std::make_unique<HotStatement>(select + "(" + dateCol + ", id)>(?, ?)" + order);
        HotStatement& q = firstSlice ? first : *next;
        int i = 1;
        for (const QString& v : params)
            q.bind(i++, v);
        if (firstSlice) {
            q.bind(i, fromDate);
        } else {
            q.bind(i++, lastDate);
            q.bind(i, lastId);
        }
        while (q.next()) {
            rows.push_back({q.int64(0), q.decimal(1) + q.decimal(2) - q.decimal(3), q.decimal(4), q.isNull(4)});
            // Only a full slice is followed by another, which starts after its last row.
            if (int(rows.size()) == kSlice) lastDate = q.text(5);
        }
        if (!rows.empty()) lastId = rows.back().id;
        for (const BalanceRow& r : rows) {
            balance += r.delta;
            if (r.storedNull || r.stored != balance) update.add(r.id, {balance});
        }
        update.flush();
        if (int(rows.size()) < kSlice) break;
    }
    return balance;
}
} // namespace

QString GetAccountBalanceAt(const QString& partySn, const QString& kind, const QString& rowId,
                            const QString& date) {
    const qint64 id = rowIdOf(rowId);
    QString sql = "select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq<=?";
    QVariantList p{kind, partySn, date};
    if (id != 0) {
        sql += " and id<?";
        p << id;
    }
    sql += " order by k_rq desc, id desc limit 1";
    return zeroIfEmpty(GetSqlValue(sql, p));
}

QString GetAccountBalance(const QString& partySn, const QString& kind) {
    const QString v = GetSqlValue(
        "select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? order by k_rq desc, id desc limit 1",
        {kind, partySn});
    if (v.isEmpty()) return QStringLiteral("0");
    return round2(Decimal::fromString(v)).toString();
}

void RecalcAccountBalances(const QString& partySn, const QString& kind, const QString& fromDate) {
    WorkUnit t;
    const Decimal last = walk("select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq<? "
                              "order by k_rq desc, id desc limit 1",
                              "select id, k_qcje, k_yfje, k_sfje, k_ljje, k_rq from jxc_ysyfk "
                              "where k_type=? and k_ghskh=? and ",
                              "k_rq", {kind, partySn}, fromDate, "jxc_ysyfk", "k_ljje");
    if (kind == QLatin1String("kh"))
        RunSql("update jxc_khxx set kh_lwje=? where kh_sn=?", {Val(last), partySn});
    else if (kind == QLatin1String("ghs"))
        RunSql("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?", {Val(last), partySn});
    t.commit();
}

QString GetInvoiceBalanceAt(const QString& partySn, const QString& kind, const QString& rowId,
                            const QString& date) {
    const qint64 id = rowIdOf(rowId);
    QString sql = "select fp_ljje from jxc_fpdjb where fp_type=? and fp_ghskh=? and fp_rq<=? "
                  "and coalesce(fp_check,0)<>0";
    QVariantList p{kind, partySn, date};
    if (id != 0) {
        sql += " and id<?";
        p << id;
    }
    sql += " order by fp_rq desc, id desc limit 1";
    return zeroIfEmpty(GetSqlValue(sql, p));
}

void RecalcInvoiceBalances(const QString& partySn, const QString& kind, const QString& fromDate) {
    WorkUnit t;
    walk("select fp_ljje from jxc_fpdjb where fp_type=? and fp_ghskh=? and coalesce(fp_check,0)<>0 and "
         "fp_rq<? "
         "order by fp_rq desc, id desc limit 1",
         "select id, fp_qcje, fp_yfje, fp_kpje, fp_ljje, fp_rq from jxc_fpdjb "
         "where fp_type=? and fp_ghskh=? and coalesce(fp_check,0)<>0 and ",
         "fp_rq", {kind, partySn}, fromDate, "jxc_fpdjb", "fp_ljje");
    t.commit();
}

QString GetCashBalance(const QString& account) {
    return zeroIfEmpty(GetSqlValue(
        "select xj_ljje from jxc_xjyh where xj_kmmc=? and xj_chk='1' order by xj_rq desc, id desc limit 1",
        {account}));
}

void RecalcCashBalances(const QString& account, const QString& fromDate) {
    WorkUnit t;
    // The journal has a single movement column; the two other parts of the walk are zero.
    walk("select xj_ljje from jxc_xjyh where xj_kmmc=? and xj_chk='1' and xj_rq<? "
         "order by xj_rq desc, id desc limit 1",
         "select id, xj_je, 0, 0, xj_ljje, xj_rq from jxc_xjyh where xj_kmmc=? and xj_chk='1' and ", "xj_rq",
         {account}, fromDate, "jxc_xjyh", "xj_ljje");
    t.commit();
}

RebateTotals& SharedRebateTotals() {
    static RebateTotals totals;
    return totals;
}

namespace {
void loadTotals(const QString& protectionTable, const QString& protectionCol, const QString& rebateTable,
                const QString& rebateCol, const QString& partyCol, const QString& partySn) {
    RebateTotals& r = SharedRebateTotals();
    const QString p = GetSqlValue("select round(sum(" + protectionCol + "), 2) from " + protectionTable +
                                      " where " + partyCol + "=?",
                                  {partySn});
    const QString f = GetSqlValue("select round(sum(" + rebateCol + "), 2) from " + rebateTable + " where " +
                                      partyCol + "=?",
                                  {partySn});
    r.ProtectionPaidTotal = zeroIfEmpty(p);
    r.RebatePaidTotal = zeroIfEmpty(f);
    r.ProtectionRebateTotal =
        (Decimal::fromString(r.ProtectionPaidTotal) + Decimal::fromString(r.RebatePaidTotal)).toString();
}
} // namespace

void LoadSupplierRebateTotals(const QString& supplierSn) {
    loadTotals("jxc_ghsjbd", "jb_sfje", "jxc_ghsfld", "fl_sfje", "ghs_sn", supplierSn);
}

void LoadCustomerRebateTotals(const QString& customerSn) {
    loadTotals("jxc_khjbd", "jb_sfje", "jxc_khfld", "fl_sfje", "kh_sn", customerSn);
}

QList<QPair<QString, QString>> SettleComboItems(const QString& kind) {
    QList<QPair<QString, QString>> items{{QStringLiteral("按实付款结算"), "1"}};
    if (kind == QLatin1String("cg"))
        items.append({QStringLiteral("余款记入应付帐"), "2"});
    else if (kind == QLatin1String("xs"))
        items.append({QStringLiteral("余款记入应收帐"), "2"});
    return items;
}
