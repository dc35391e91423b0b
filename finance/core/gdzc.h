#pragma once
// Fixed assets: one opening amount, then dated increases and decreases with their handler. The
// single row of jxc_gdzc keeps the opening amount (zc_qcje) and the running total (zc_ljje); every
// movement is a row of jxc_zcmx with its signed amount, so the value at any date is the sum of the
// movements up to it. A decrease may take the total below 0: nothing limits it, and the total stays
// the signed sum of the movements the financial statements read.
#include "decimal.h"
#include "messages.h"
#include <QSqlQuery>
#include <QString>

inline const QString kAssetOpeningKind = QStringLiteral("期初资产");
inline const QString kAssetIncreaseKind = QStringLiteral("资产增加");
inline const QString kAssetDecreaseKind = QStringLiteral("资产减少");

struct AssetTotals {
    bool exists = false; // the jxc_gdzc row is there
    Decimal opening, total;
};
AssetTotals ReadAssetTotals();

// "期初建账" is offered only before any movement, an opening included:
// "固定资产已经存在资产增加或减少或期初资产，不能再期初建账！" otherwise.
Outcome CheckAssetOpening();
// Sets the opening amount and the total to the amount and records the opening movement dated today,
// after the same check; the amount itself is not checked.
Outcome SetAssetOpening(const Decimal& amount);
// An increase (or a decrease, stored negated) dated today: "金额必须填写！" for 0, "请选择经办人！"
// without a handler. The note is trimmed and made safe for searching; the total follows.
Outcome AddAssetMovement(bool increase, const Decimal& amount, const QString& handler, const QString& note);

// The movements dated from..to ("yyyy-MM-dd", both included), of one kind or all (kind empty), in
// id order: id, zc_rq, zc_lx, zc_je, u_name, zc_note.
QSqlQuery AssetMovements(const QString& from, const QString& to, const QString& kind = QString());
// The value of the fixed assets at the end of the day: the signed sum of the movements dated up to
// it ("yyyy-MM-dd"); 0 before the first one.
Decimal AssetValueAt(const QString& date);
