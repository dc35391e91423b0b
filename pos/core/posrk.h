#pragma once
// The counter supervisor's authorisation and the till's cash in and out. Cash going into or out of
// the till without a sale is one jxc_crk row: RK/CK number, time, flag "r"/"c", the amount, the
// cashier and the supervisor who authorised it.
#include "decimal.h"
#include "messages.h"
#include <QString>
#include <QStringList>

// The right a supervisor must hold to authorise cash in, cash out and returns at the counter (the
// cashier too, when he authorises himself).
inline const QString kSupervisorRightColumn = QStringLiteral("qtcz");
inline constexpr int kSupervisorRightPosition = 20;

inline const QString kWrongPasswordText = QStringLiteral("用户密码不正确，请重新输入！");
inline const QString kNoSupervisorRightText = QStringLiteral("该操作员没有柜长授权的权限！");

struct PosSupervisor {
    QString name, roleSn; // empty: nobody authorised
    bool isEmpty() const { return name.isEmpty(); }
};

// The operators whose role holds the supervisor's right, in id order.
QStringList PosSupervisorNames();
// The password as the login checks it (trimmed), then the right; the supervisor on success.
Outcome AuthorisePosSupervisor(const QString& name, const QString& typedPassword, PosSupervisor* out);

enum class TillCash { In, Out };
// The number as the dialog shows it when it opens ("RK"/"CK" + today + serial).
QString NextTillCashNo(TillCash kind);
// Records the movement under a number drawn at saving; an amount not above 0 is refused.
Outcome RecordTillCash(TillCash kind, Decimal amount, const PosSupervisor& supervisor,
                       QString* number = nullptr);
