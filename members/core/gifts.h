#pragma once
// Members trade points for gifts. An exchange is a DH document: its lines are staged in jxc_dhzp under
// the number and the operator while the window is open, and the confirmation writes the header,
// takes the points, moves the gifts out of one warehouse (dh ledger rows, stock, month rows) and books
// their cost as an expense, all in one unit of work. An exchange is undone line by line, each undo
// taking back exactly what its line posted, the expense and the month rows included.
//
// A gift is a goods record in use that the goods editor marks as a gift (g_iszp); the gift settings
// enable it (g_sy) with a points price for one piece (g_zpjf). The back office and the counter call
// the same routines.
#include "decimal.h"
#include "messages.h"
#include <QSqlQuery>
#include <QString>

inline const QString kGiftKindCode = QStringLiteral("DH");

// Puts the DH kind into the document-kind registry (numbering, goods in use). Every routine below
// makes sure of it; the programs call it at start-up so the registry is whole before any window asks.
void InstallGiftExchangeKind();

// The next DH number of today (no header carries it yet).
QString NewExchangeNo();

struct ExchangeMember {
    QString sn, card, name, levelName;
    Decimal points;
    QString passwordRecord;
};
// The member with that card number (trimmed, signs replaced as the search boxes store them); false
// when none has it.
bool FindExchangeMember(const QString& typed, ExchangeMember& out);

// The current operator's staged lines of the number, in the order staged: id, g_sn, g_name,
// dh_zpjf, dh_sl, dh_jf.
QSqlQuery StagedGiftLines(const QString& docNo);
// The enabled gifts that have a stock row in the warehouse, by code: g_sn, g_name, g_zpjf, dw_name,
// gg_name, color_name, kc_sl, g_jm.
QSqlQuery GiftPickList(const QString& warehouseSn);

// Adds one piece of the gift to the number (a further piece of a gift already on it raises that
// line). memberBox is what the member box holds; ordinary is the ordinary-customer tick. When the
// shown number is in use by another operator's staged lines, docNo becomes a fresh one.
Outcome StageGift(QString& docNo, const QString& goodsSn, const QString& warehouseSn, bool ordinary,
                  const QString& memberBox);
// A new quantity for a staged line: a whole number above 0 ("数量必须大于0！").
Outcome SetStagedGiftQty(qint64 lineId, int qty);
void DeleteStagedGift(qint64 lineId);
// Removes the current operator's staged lines of the number (the exchange is abandoned).
void DiscardStagedGifts(const QString& docNo);

struct ExchangeRequest {
    QString docNo;
    QString memberBox; // the card number as typed, looked up here whether or not Enter was pressed
    QString warehouseSn;
    bool ordinary = false;
    // At the counter the member proves the card is his with its password.
    bool checkPassword = false;
    QString password;
};
// Confirms the exchange. Refusals leave every record as it was: "您只能兑换积分为0的商品！",
// "请选择会员！", "该会员编号不存在！", the counter's "会员不存在或密码错误，请重新输入！",
// "积分不足，不能兑换！". Points compare exactly, fractions included: a member holding 99.5 points
// cannot take a gift of 100. An empty exchange is refused without a text.
Outcome ConfirmExchange(const ExchangeRequest& r);

// The exchange lines of confirmed documents whose time lies in the period, newest first, where the
// member's card or name contains memberText or the gift's code, name or short code contains
// giftText (an empty text matches every line): id, gl_djh, hy_bh, hy_name, g_sn, g_name, dh_sl,
// dh_jf, dh_dhrq, ck_name, a_name.
QSqlQuery ExchangeRecords(const QString& fromDate, const QString& toDate, const QString& memberText,
                          const QString& giftText);
// Undoes one confirmed exchange line: the header loses it (and goes with its last quantity), the
// member gets its points back, the stock comes back, its ledger row goes, and the exchange's expense
// row and the month rows drop by the line's cost.
Outcome UndoExchangeLine(qint64 lineId);

// The gift settings' lists, by code: marked gifts not enabled (g_sn, g_name, dw_name, gg_name,
// color_name, g_jm) and enabled ones (the same and g_zpjf).
QSqlQuery AvailableGifts();
QSqlQuery EnabledGifts();
// The points dialog's record: g_sn, g_name, gg_name, dw_name, g_sccs, color_name, g_kc, g_bz, g_zpjf.
QSqlQuery GiftRecord(const QString& goodsSn);
// Sets the points price; enable also enables the gift. A negative price: "积分不能为负数！".
Outcome SetGiftPoints(const QString& goodsSn, int points, bool enable);
// Back to marked only, with price 0. Past exchange lines keep their own price.
void RevokeGift(const QString& goodsSn);
