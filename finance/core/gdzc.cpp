/*
 * Holds the fixed-asset value in two forms, a stored running total and a list of signed movements,
 * and writes both in one transaction so that they agree. The opening is written as a movement too,
 * so its own row closes the way to a second opening. Current totals come from the stored row,
 * while the value at a past date is summed from the movements.
 */
#include "gdzc.h"
#include "clock.h"
#include "dataaccess.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"

using namespace postings;

namespace {
const QString kOpeningRefusal = QStringLiteral("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！");

bool anyMovement() {
    return !GetSqlValue(QStringLiteral("select 1 from jxc_zcmx limit 1")).isEmpty();
}
} // namespace

// Without a row, exists stays false, which tells a missing opening row from one holding zero.
AssetTotals ReadAssetTotals() {
    AssetTotals t;
    QSqlQuery q = SelectSql(QStringLiteral("select zc_qcje, zc_ljje from jxc_gdzc order by id limit 1"));
    if (!q.next()) return t;
    t.exists = true;
    t.opening = Decimal::fromVariant(q.value(0));
    t.total = Decimal::fromVariant(q.value(1));
    return t;
}

Outcome CheckAssetOpening() {
    return anyMovement() ? Outcome::refuse(kOpeningRefusal) : Outcome::success();
}

Outcome SetAssetOpening(const Decimal& amount) {
    Transaction t;
    // Checked again under the write lock: two operators never both enter an opening.
    if (anyMovement()) {
        t.rollback();
        return Outcome::refuse(kOpeningRefusal);
    }
    // The total is overwritten rather than added to, which is right only because the check above
    // found no movement. The update has no where clause, as the table holds a single row; a count
    // of 0 means that row must be inserted.
    if (RunSqlCount(QStringLiteral("update jxc_gdzc set zc_qcje=?, zc_ljje=?"), {Val(amount), Val(amount)}) ==
        0)
        RunSql(QStringLiteral("insert into jxc_gdzc (zc_qcje, zc_ljje) values (?, ?)"),
               {Val(amount), Val(amount)});
    // AssetValueAt reads movements only, so without this row the opening amount would be absent
    // from its sums.
    RunSql(QStringLiteral("insert into jxc_zcmx (zc_rq, zc_je, zc_lx) values (?, ?, ?)"),
           {Today(), Val(amount), kAssetOpeningKind});
    t.commit();
    return Outcome::success();
}

Outcome AddAssetMovement(bool increase, const Decimal& amount, const QString& handler, const QString& note) {
    if (amount.isZero()) return Outcome::refuse(QStringLiteral("金额必须填写！"));
    if (handler.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("请选择经办人！"));
    // The sign carries the direction into both tables: with a total of 1000, a decrease of 300
    // stores -300 and leaves 700.
    const Decimal signedAmount = increase ? amount : -amount;
    Transaction t;
    RunSql(
        QStringLiteral("insert into jxc_zcmx (zc_rq, zc_je, zc_lx, zc_note, u_name) values (?, ?, ?, ?, ?)"),
        {Today(), Val(signedAmount), increase ? kAssetIncreaseKind : kAssetDecreaseKind,
         ReplaceSpecialChars(note.trimmed()), handler});
    // One statement adds to the stored total, so two operators' movements both count.
    if (RunSqlCount(QStringLiteral("update jxc_gdzc set zc_ljje=coalesce(zc_ljje,0)+?"),
                    {Val(signedAmount)}) == 0)
        RunSql(QStringLiteral("insert into jxc_gdzc (zc_qcje, zc_ljje) values (0, ?)"), {Val(signedAmount)});
    // Movement and total become visible together; ending the transaction between the two writes
    // could leave them apart.
    t.commit();
    return Outcome::success();
}

// Dates are compared as text, which follows calendar order for "yyyy-MM-dd".
QSqlQuery AssetMovements(const QString& from, const QString& to, const QString& kind) {
    QString sql = QStringLiteral(
        "select id, zc_rq, zc_lx, zc_je, u_name, zc_note from jxc_zcmx where zc_rq>=? and zc_rq<=?");
    QVariantList params{from, to};
    if (!kind.isEmpty()) {
        sql += QStringLiteral(" and zc_lx=?");
        params << kind;
    }
    return SelectSql(sql + QStringLiteral(" order by id"), params);
}

Decimal AssetValueAt(const QString& date) {
    // A movement dated with a time of day belongs to its day.
    QSqlQuery q = SelectSql(
        QStringLiteral("select coalesce(sum(zc_je),0) from jxc_zcmx where substr(zc_rq,1,10)<=?"), {date});
    // The sum over no rows is NULL in SQL, which coalesce turns into 0.
    return q.next() ? Decimal::fromVariant(q.value(0)) : Decimal();
}
