#pragma once
// The till's cash paid in and out as the back office sees it: the jxc_crk rows the counter wrote and
// the vouchers the back office adds for a cashier. A voucher is a row of the same kind, stamped with
// the date and the time of day, so the cashier's next handover counts it like a counter movement.
#include "datasource.h"
#include "decimal.h"
#include "messages.h"
#include <QString>

enum class PosVoucher { In, Out };

inline const QString kZeroVoucherText = QStringLiteral("金额不能为0，请重新输入！");

// The period's rows ("yyyy-MM-dd" days, the last one whole) of the cashiers whose name contains
// cashier ("-1" or empty: every row), newest first. Fields: gl_djh, crk_rq, rkje, ckje,
// crk_type, a_name, a_name2.
DataSource PosCashMovesSource(const QString& from, const QString& to, const QString& cashier);

// The number the entry dialog shows: "RK"/"CK" + today + the day's next serial of jxc_crk, after
// the counter's and the back office's numbers alike.
QString NextPosVoucherNo(PosVoucher kind);
// The question asked before a voucher is written.
QString PosVoucherQuestion(PosVoucher kind, const QString& number);
// Writes the voucher under a number drawn again at saving (another till may have taken the one
// shown); an amount of 0 is refused, any other is stored as entered.
Outcome RecordPosVoucher(PosVoucher kind, Decimal amount, const QString& cashier, QString* number = nullptr);
