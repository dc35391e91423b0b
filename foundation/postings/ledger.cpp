#include "ledger.h"
#include "chunkedupdate.h"
#include "dataaccess.h"
#include "hotstatement.h"
#include "sqlrow.h"
#include "transaction.h"
#include <vector>

using namespace postings;

namespace {
enum class QtyRule { Plus, Minus, None };

constexpr quint32 code(char a, char b) {
    return quint32(uchar(a)) << 16 | uchar(b);
}

// Every code is two letters; read once per row of a long tail, so compared as one number.
QtyRule qtyRule(const QString& flag) {
    if (flag.size() != 2) return QtyRule::None;
    switch (quint32(flag[0].unicode()) << 16 | flag[1].unicode()) {
    case code('c', 'j'):
    case code('c', 't'):
    case code('d', 'b'):
    case code('p', 'd'):
    case code('b', 's'):
    case code('b', 'y'):
    case code('c', 'f'):
    case code('k', 'b'):
    case code('q', 'c'):
    case code('s', 'c'):
    case code('s', 't'):
    case code('j', 'g'):
    case code('p', 'l'):
    case code('b', 'f'):
    case code('w', 'p'):
    case code('w', 's'):
    case code('w', 't'):
        return QtyRule::Plus;
    // "ly" is the department requisition.
    case code('x', 's'):
    case code('x', 't'):
    case code('d', 'h'):
    case code('l', 't'):
    case code('l', 'y'):
        return QtyRule::Minus;
    default:
        return QtyRule::None;
    }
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

// The tail is walked in slices in ledger order: each slice is read completely before any of it is
// written (SQLite leaves it undefined what a running select sees of rows its own connection
// changes), and written while its pages are still in the cache. On SQLite read and written on the
// engine's own interface (HotStatement): a back-dated posting walks tens of thousands of rows here.
struct MovingCostWalk::Statements {
    static QString tail(const char* from) {
        return QStringLiteral("select id, gl_flag, gl_sl, gl_je, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_kdrq "
                              "from jxc_goodslist where g_sn=? and ck_sn=? and id<>? and ") +
               QLatin1String(from) + QStringLiteral(" order by gl_kdrq, id limit ") + QString::number(kSlice);
    }
    HotStatement prev{"select gl_kc, gl_pjjj, gl_kczje from jxc_goodslist "
                      "where g_sn=? and ck_sn=? and gl_kdrq<? order by gl_kdrq desc, id desc limit 1"};
    HotStatement catalogue{"select g_pjjj from jxc_goods where g_sn=? limit 1"};
    HotStatement first{tail("gl_kdrq>=?")};
    HotStatement next{tail("(gl_kdrq, id)>(?, ?)")};
    ChunkedUpdate update{"jxc_goodslist", {"gl_sqsl", "gl_sqje", "gl_pjjj", "gl_kc", "gl_kczje"}};
};

MovingCostWalk::MovingCostWalk() : d(std::make_unique<Statements>()) {}
MovingCostWalk::~MovingCostWalk() = default;

void MovingCostWalk::run(const QString& goodsSn, const QString& warehouseSn, const QString& fromDate,
                         qint64 excludeId) {
    LedgerState s;
    d->prev.bind(1, goodsSn);
    d->prev.bind(2, warehouseSn);
    d->prev.bind(3, fromDate);
    if (d->prev.next()) {
        s.qty = d->prev.decimal(0);
        s.avg = d->prev.decimal(1);
        s.value = d->prev.decimal(2);
        while (d->prev.next()) {
        }
    } else {
        d->catalogue.bind(1, goodsSn);
        if (d->catalogue.next()) {
            s.avg = Decimal::fromString(d->catalogue.text(0));
            while (d->catalogue.next()) {
            }
        }
    }

    std::vector<TailRow> slice;
    slice.reserve(kSlice);
    QString lastDate;
    qint64 lastId = 0;
    WorkUnit t;
    for (bool firstSlice = true;; firstSlice = false) {
        slice.clear();
        HotStatement& q = firstSlice ? d->first : d->next;
        q.bind(1, goodsSn);
        q.bind(2, warehouseSn);
        q.bind(3, excludeId);
        if (firstSlice) {
            q.bind(4, fromDate);
        } else {
            q.bind(4, lastDate);
            q.bind(5, lastId);
        }
        while (q.next()) {
            TailRow r;
            r.id = q.int64(0);
            r.flag = q.text(1).trimmed();
            r.qty = q.decimal(2);
            r.amount = q.decimal(3);
            r.sqsl = q.decimal(4);
            r.sqje = q.decimal(5);
            r.pjjj = q.decimal(6);
            r.kc = q.decimal(7);
            r.kczje = q.decimal(8);
            r.anyNull = q.isNull(4) || q.isNull(5) || q.isNull(6) || q.isNull(7) || q.isNull(8);
            // Only a full slice is followed by another, which starts after its last row.
            if (int(slice.size()) + 1 == kSlice) lastDate = q.text(9);
            lastId = r.id;
            slice.push_back(std::move(r));
        }
        for (const TailRow& r : slice) {
            const Decimal beforeQty = s.qty, beforeValue = s.value;
            ApplyLedgerRow(s, r.flag, r.qty, r.amount);
            if (!r.anyNull && r.sqsl == beforeQty && r.sqje == beforeValue && r.pjjj == s.avg &&
                r.kc == s.qty && r.kczje == s.value)
                continue;
            d->update.add(r.id, {beforeQty, beforeValue, s.avg, s.qty, s.value});
        }
        d->update.flush();
        if (int(slice.size()) < kSlice) break;
    }
    t.commit();
}

void RecalcMovingCostFrom(const QString& goodsSn, const QString& warehouseSn, const QString& fromDate,
                          qint64 excludeId) {
    MovingCostWalk().run(goodsSn, warehouseSn, fromDate, excludeId);
}

void RecalcMovingCost(const QString& rowId, const QString& mode) {
    const qint64 id = rowId.trimmed().toLongLong();
    QSqlQuery q = SelectSql("select g_sn, ck_sn, gl_kdrq from jxc_goodslist where id=?", {id});
    if (!q.next()) return;
    const QString goods = Txt(q, 0), warehouse = Txt(q, 1), date = Txt(q, 2);
    q.finish();
    RecalcMovingCostFrom(goods, warehouse, date, mode.trimmed() == QLatin1String("1") ? id : 0);
}
