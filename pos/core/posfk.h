#pragma once
// Paying a counter sale: the amount due, the payment kinds and their amounts, the change, the
// round-off, and the one transaction that turns the open sale into the counter record
// (jxc_posxsd/jxc_posxssp), the member's figures and an approved sales document posted by the
// engine exactly as a back-office sale. The purchase message to the member goes out after that
// transaction, so no gateway trouble can leave a paid sale open.
#include "decimal.h"
#include "messages.h"
#include "smssend.h"
#include <QString>

enum class PosPayKind { Cash = 1, StoredValue = 2, BankCard = 3, Voucher = 4, Combined = 5, Online = 6 };

// The note label of a kind ("现金结账:" ...).
QString PosPayKindLabel(PosPayKind kind);

// The amount due of the screen's total: cut (never rounded) after cs_posfkws decimals.
QString PosDueText(const QString& totalText);

struct PosPayment {
    PosPayKind kind = PosPayKind::Cash;
    Decimal due;                                          // D, as the dialog shows it
    Decimal roundOff;                                     // R, from the round-off dialog
    Decimal tendered;                                     // the single panel's amount
    Decimal cash, bankCard, voucher, storedValue, online; // the combined panel's parts
    Decimal balance;                                      // the member's stored value
    Decimal onlineConfirmed;                              // what the online gateway confirmed
    QString note;                                         // the note of the panel in use
};

// A stored-value amount above the balance is lowered to it.
Decimal CapStoredValue(Decimal amount, Decimal balance);
// R + what is paid − D (stored value capped at the balance).
Decimal PosChange(const PosPayment& p);
// The refusals before anything is written: too little paid, a tendered amount above 99999, an
// online amount the gateway did not confirm.
Outcome CheckPosPayment(const PosPayment& p);

// The round-off dialog's check against the cashier's limit (a_zreoje; none set allows none).
Outcome CheckRoundOff(Decimal amount);
// The note suffix of a round-off: "抹零金额0.5元".
QString RoundOffNote(Decimal amount);

struct PosSaleContext {
    QString docNo, warehouseSn, salesmanSn, cardNo;
};

struct PosPaidSale {
    Outcome outcome; // refused: nothing written, the sale stays open
    QString memberSn;
    Decimal paid;        // what the sale came to: D − R
    bool smsDue = false; // a purchase message was due
    SmsOutcome sms;      // its outcome when due
};

inline const QString kOnlineNotConfirmedText = QStringLiteral("微信支付宝收款未确认，不能结账！");
inline const QString kAlreadyPaidText = QStringLiteral("该销售单已经结账，不能重复结账！");

// Writes the paid sale in one transaction: the lines made ready for posting, the counter lines and
// header, the member effect, the derived sales header approved and posted through the engine (its
// lines balanced to what was paid when that differs from their total, every ledger row marked
// gl_fdmc '99'); then the purchase message. The salesman's sale count rises once, by the posting.
PosPaidSale PayPosSale(const PosSaleContext& sale, const PosPayment& p);

// The online kind is offered only with cs_wxzf on and a merchant number and key set.
bool PosOnlinePayEnabled();
// Why the online kind is not offered although the payment switch is on and the merchant number
// set: the stored merchant key cannot be read on this PC. Empty otherwise.
QString PosOnlinePayRefusal();
inline const QString kMerchantKeyUnreadableText = QStringLiteral(
    "本机无法读取商户密钥（本机程序文件夹中没有安装密钥文件 vendrel.key），不能扫码收款！\r\n\r\n"
    "请把设置商户密钥的电脑上的 vendrel.key 复制到本机程序文件夹。");
// The receipt box starts ticked when the receipt settings say so (pp_zjdy).
bool PosReceiptTickedByDefault();

// The counter's decimal places of the amount due (cs_posfkws; "0" when empty) and their change from
// "系统小数位数设置": a negative value is refused with "小数位数不能为负数！"; the cache follows.
QString PosDecimalPlaces();
Outcome SavePosDecimalPlaces(int places);
