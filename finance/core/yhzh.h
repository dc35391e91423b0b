#pragma once
// The cash and bank accounts (jxc_yhzh) and their opening rows in the journal. An account is named
// by its name wherever money is booked; a rename reaches every such record at once. The built-in
// cash account (CashAccountName) can be neither modified nor deleted; its opening amount can be set.
#include "decimal.h"
#include "messages.h"
#include <QString>

inline const QString kOpeningKind = QStringLiteral("期初金额");
inline const QString kOpeningAmountQuestion =
    QStringLiteral("该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？");

struct CashAccount {
    QString sn, type, name, note;
    Decimal amount; // yh_zje, the opening amount
    bool found = false;
};

struct CashAccountInput {
    QString type, name, note;
    Decimal amount;
    QString openingDate; // "yyyy-MM-dd"; adding only
};

// The account list: id, yh_sn, yh_type, yh_name, yh_zje, yh_note in id order.
QString CashAccountListSql();
// The same columns without a row: what a closed window holds until it is shown again.
QString NoCashAccountsSql();
CashAccount ReadCashAccount(const QString& sn);
// The account has journal rows other than its opening row.
bool CashAccountHasBusiness(const QString& name);

// "保存(F5)" of the add dialog: the account and its approved opening row.
Outcome AddCashAccount(const CashAccountInput& in);
// Whether the account may be opened for editing ("“现金”不能修改！").
Outcome CheckCashAccountModify(const QString& sn);
// "保存(F5)" of the modify dialog. The amount is taken only while the account has no business; the
// new name reaches every record that names the account, and the balances are rebuilt from the
// opening date, in one transaction.
Outcome ModifyCashAccount(const QString& sn, const CashAccountInput& in);
// The opening amount of any account, the cash account included: yh_zje and the opening row's amount,
// then the balances from the opening date. The window asks kOpeningAmountQuestion first when the
// account has business.
Outcome SetCashAccountOpening(const QString& sn, Decimal amount);
// "删除": the refusals, then the question "您确定要删除该银行账户吗！" through the message seam, then
// the account and its opening row. A declined question comes back as a refusal without text.
Outcome DeleteCashAccountAsked(const QString& sn);
