#include "ledger.h"
#include "dataaccess.h"
#include "sqlrow.h"
#include "transaction.h"
#include <vector>

using namespace postings;

namespace {
enum class QtyRule { Plus, Minus, None };

QtyRule qtyRule(const QString& flag) {
    static const QStringList plus = {"cj", "ct", "db", "pd", "bs", "by", "cf", "kb", "qc",
                                     "sc", "st", "jg", "pl", "bf", "wp", "ws", "wt"};
    // "ly" is the department requisition.
    static const QStringList minus = {"xs", "xt", "dh", "lt", "ly"};
    if (plus.contains(flag)) return QtyRule::Plus;
    if (minus.contains(flag)) return QtyRule::Minus;
    return QtyRule::None;
}

bool isPurchaseType(const QString& flag, Decimal qty) {
    return flag == QLatin1String("cj") || flag == QLatin1String("ct") ||
           (flag == QLatin1String("db") && qty > Decimal());
}

// Rows read and written per slice of a recomputation.
constexpr int kSlice = 512;

struct TailRow {
    qint64 id;
    QString flag;
    Decimal qty, amount;
    // As stored, to leave rows alone whose state does not change.
    Decimal sqsl, sqje, pjjj, kc, kczje;
    bool anyNull;
};
} // namespace

void ApplyLedgerRow(LedgerState& s, const QString& flag, Decimal qty, Decimal amount) {
    switch (qtyRule(flag)) {
    case QtyRule::Plus:
        s.qty += qty;
        break;
    case QtyRule::Minus:
        s.qty -= qty;
        break;
    case QtyRule::None:
        break;
    }
    const bool purchase = isPurchaseType(flag, qty);
    if (purchase && s.qty > Decimal() && amount + s.value > Decimal()) {
        s.qty = round3(s.qty);
        if (s.qty > Decimal()) s.avg = DivRound3(amount + s.value, s.qty);
    }
    s.avg = round3(s.avg);
    s.qty = round3(s.qty);
    // A purchase enters at its own amount, so the value is the sum and not average x quantity.
    s.value = purchase ? s.value + amount : s.avg * s.qty;
    if (s.qty.isZero()) s.value = Decimal();
}

void RecalcMovingCostFrom(const QString& goodsSn, const QString& warehouseSn, const QString& fromDate,
                          qint64 excludeId) {
    LedgerState s;
    {
        QSqlQuery prev =
            SelectSql("select gl_kc, gl_pjjj, gl_kczje from jxc_goodslist "
                      "where g_sn=? and ck_sn=? and gl_kdrq<? order by gl_kdrq desc, id desc limit 1",
                      {goodsSn, warehouseSn, fromDate});
        if (prev.next()) {
            s.qty = Dec(prev, 0);
            s.avg = Dec(prev, 1);
            s.value = Dec(prev, 2);
        } else {
            s.avg = Decimal::fromString(
                GetSqlValue("select g_pjjj from jxc_goods where g_sn=? limit 1", {goodsSn}));
        }
    }

    // The tail is walked in slices in ledger order: each slice is read completely before any of it
    // is written (SQLite leaves it undefined what a running select sees of rows its own connection
    // changes), and written while its pages are still in the cache.
    const QString cols =
        "select id, gl_flag, gl_sl, gl_je, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_kdrq "
        "from jxc_goodslist where g_sn=? and ck_sn=? and id<>? and ";
    Stmt first(cols + "gl_kdrq>=? order by gl_kdrq, id limit " + QString::number(kSlice));
    Stmt next(cols + "(gl_kdrq, id)>(?, ?) order by gl_kdrq, id limit " + QString::number(kSlice));
    Stmt update("update jxc_goodslist set gl_sqsl=?, gl_sqje=?, gl_pjjj=?, gl_kc=?, gl_kczje=? where id=?");
    std::vector<TailRow> slice;
    slice.reserve(kSlice);
    QString lastDate;
    qint64 lastId = 0;
    WorkUnit t;
    for (bool firstSlice = true;; firstSlice = false) {
        slice.clear();
        QSqlQuery& q = firstSlice ? first.run({goodsSn, warehouseSn, excludeId, fromDate})
                                  : next.run({goodsSn, warehouseSn, excludeId, lastDate, lastId});
        while (q.next()) {
            TailRow r;
            r.id = q.value(0).toLongLong();
            r.flag = q.value(1).toString().trimmed();
            r.qty = Dec(q, 2);
            r.amount = Dec(q, 3);
            r.sqsl = Dec(q, 4);
            r.sqje = Dec(q, 5);
            r.pjjj = Dec(q, 6);
            r.kc = Dec(q, 7);
            r.kczje = Dec(q, 8);
            r.anyNull = q.value(4).isNull() || q.value(5).isNull() || q.value(6).isNull() ||
                        q.value(7).isNull() || q.value(8).isNull();
            lastDate = q.value(9).toString();
            lastId = r.id;
            slice.push_back(std::move(r));
        }
        q.finish();
        for (const TailRow& r : slice) {
            const Decimal beforeQty = s.qty, beforeValue = s.value;
            ApplyLedgerRow(s, r.flag, r.qty, r.amount);
            if (!r.anyNull && r.sqsl == beforeQty && r.sqje == beforeValue && r.pjjj == s.avg &&
                r.kc == s.qty && r.kczje == s.value)
                continue;
            update.run({Val(beforeQty), Val(beforeValue), Val(s.avg), Val(s.qty), Val(s.value), r.id});
        }
        if (int(slice.size()) < kSlice) break;
    }
    t.commit();
}

void RecalcMovingCost(const QString& rowId, const QString& mode) {
    const qint64 id = rowId.trimmed().toLongLong();
    QSqlQuery q = SelectSql("select g_sn, ck_sn, gl_kdrq from jxc_goodslist where id=?", {id});
    if (!q.next()) return;
    const QString goods = Txt(q, 0), warehouse = Txt(q, 1), date = Txt(q, 2);
    q.finish();
    RecalcMovingCostFrom(goods, warehouse, date, mode.trimmed() == QLatin1String("1") ? id : 0);
}
