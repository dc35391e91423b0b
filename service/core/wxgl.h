#pragma once
// Repairs: a registered phone (jxc_wxdj, numbered WD…), its repair order (jxc_wxdjlist, numbered
// WX + yymmdd + serial) with the parts it consumed (jxc_wxsp), the order's states, the warranty rule
// and the phrases staff type again and again (jxc_wxcs). Saving the charges books the repair like a
// cash sale of the parts warehouse; deleting an order takes exactly those bookings back.
//
// Order states (wx_status):
//   "0" 处理中  registered, not charged
//   "1" 待取机  charges saved
//   "3" 已通知  the customer was told to come (from "0" or "1")
//   "2" 已取机  picked up: the repair is finished
// Charges are saved once, from "0" or from a "3" that was never charged; a pick-up needs the charges
// or, for a phone handed back unrepaired, the operator's explicit word that nothing is charged.
#include "decimal.h"
#include "dockinds.h"
#include "messages.h"
#include "picklists.h"
#include "reportdata.h"
#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace repair {

inline const QString kStateOpen = QStringLiteral("0");
inline const QString kStateReady = QStringLiteral("1");
inline const QString kStatePickedUp = QStringLiteral("2");
inline const QString kStateNotified = QStringLiteral("3");
// The built-in parts warehouse every repair takes its parts from.
inline const QString kPartsWarehouse = QStringLiteral("100002");
inline const QString kRoadAfterSales = QStringLiteral("0");
inline const QString kRoadWalkIn = QStringLiteral("1");
inline const QString kRepairCashMovement = QStringLiteral("商品维修销售");

// "处理中", "待取机", "已通知"; "已取机" for "2".
QString StateText(const QString& state);

// The document kind WX in the registry: a text state, no approver; its post is the charge save and
// its reverse the order delete. Both programs and the tests call it once at start.
void InstallRepairDocKinds();

// ---- numbering ----
// The next registration number ("WD100001" on an empty table). Throws DocNoExhausted after
// WD999999: the column holds eight characters.
QString NextRegistrationNo();
// The number the next registration would get, for the dialog to show; "" when none is left.
QString NextRegistrationNoPreview();
// The next order number of the day (WX + yymmdd + five digits).
QString NextOrderNo(const QDate& day);

// ---- phrases ----
// Kinds: "1" configuration, "2" customer statement, "3" fault description, "4" loan phone.
QStringList Phrases(const QString& kind);
// Learns the phrase (trimmed, special characters replaced) once per kind; empty is ignored.
void LearnPhrase(const QString& text, const QString& kind);
struct PhraseRow {
    qint64 id = 0;
    QString sn, name;
};
QList<PhraseRow> PhraseRows(const QString& kind);
void DeletePhrase(qint64 id);

// ---- warranty ----
struct Warranty {
    QDate end;
    bool within = false;
    QString text; // "未过保修期" / "保修中" / "已过保修期"
};
// After-sales road: sale date + whole months (a missing day becomes the month's last); the end day
// still counts as within.
Warranty AfterSalesWarranty(const QDate& saleDate, int months, const QDate& today);
// Professional road: registration date + days.
Warranty WalkInWarranty(const QDate& registered, int days, const QDate& today);

// ---- registration ----
struct Registration {
    QString name, model, unit, color, serial, note;
    QString saleDate;  // after-sales road only
    int warranty = 30; // days (walk-in) or months (after-sales)
};
struct OrderInput {
    QString road = kRoadWalkIn;
    QString customerSn, shopSn, handlerSn;
    QString contact, phone, address;
    QString loanPhone, configuration, statement, accessories, fault, appearance, sn;
    QString warrantyChoice = QStringLiteral("非保修");
    QString note;
    Decimal partsFee, labourFee, total;
};
struct Registered {
    Outcome outcome;
    QString registrationNo, orderNo;
};
// Writes the registration and its order under numbers drawn in the same unit of work, and learns
// the four phrases. Refuses without a customer ("请选择客户名称！") or a handler; a text wider than
// its column is refused with the column's message and nothing is written.
Registered RegisterRepair(const Registration& reg, const OrderInput& order);
// The registration editor: name, model, unit, colour, warranty days, serial, note, today and the
// operator into the registration only.
Outcome EditRegistration(const QString& registrationNo, const Registration& reg);
Registration ReadRegistration(const QString& registrationNo);

// ---- state changes ----
enum class Action { Charge, Notify, PickUp, Delete };
struct OrderState {
    bool found = false;
    QString state;
    bool charged = false; // the charges were saved (wx_rq2 set)
};
OrderState ReadOrderState(const QString& orderNo);
// Why the action is refused on an order in that state ("" when it may go on). adminDelete: the
// operator may delete a picked-up order.
QString ActionRefusal(Action action, const OrderState& s, bool adminDelete);
inline const QString kChargeOnlyOpenText = QStringLiteral("只有当前状态为“处理中”的手机才可以维修！");
inline const QString kNotifyTwiceText = QStringLiteral("该单据已通知，不能重复通知！");
inline const QString kPickedUpText = QStringLiteral("该手机已取机，不能再进行此操作！");
inline const QString kDeleteDoneText = QStringLiteral("该手机维修业务已完成，不能删除！");
inline const QString kNoChargePickUpText =
    QStringLiteral("该手机还没有保存维修费用，确认不收取任何费用让客户取机吗？");

// Notify: wx_tzrq = today, state "3".
Outcome NotifyCustomer(const QString& orderNo);
// Pick-up: wx_qjrq = today, state "2". An order not charged needs noChargeConfirmed.
Outcome PickUp(const QString& orderNo, bool noChargeConfirmed);
// Deletes the order with the reversal of its bookings and its registration, in one unit of work.
Outcome DeleteRepair(const QString& orderNo);
// Deletes every order of the registration as above, then the registration; all or nothing.
Outcome DeleteRegistration(const QString& registrationNo);

// ---- parts lines and charges ----
struct PartLine {
    qint64 id = 0;
    QString goods, name, model, color, unit, serials, op;
    Decimal price, qty, discount, amount, first;
};
// The order's lines, all (op empty) or the operator's, in id order.
QList<PartLine> PartLines(const QString& orderNo, const QString& op = QString());
// Sum of the order's lines except the difference line.
Decimal PartsSum(const QString& orderNo);
inline const QString kBarcodeNotFoundText =
    QStringLiteral("没有找到与该条码匹配的商品\r\n\r\n或者该商品不在配件仓库，请检查！");
// A part by its code or barcode, stocked in the parts warehouse: one line at its selling price.
Outcome AddPartByBarcode(const QString& orderNo, const QString& code);
void DeletePartLine(qint64 lineId);
void DeleteOperatorLines(const QString& orderNo);
// The selling price of a part: g_sj, or the built-in customer's price when cs_xsdj is "1".
Decimal PartPrice(const QString& goods);
// The part's stock in the parts warehouse ("0" without a stock row).
Decimal PartStock(const QString& goods);

struct Charges {
    QString orderNo, repairDate, handlerSn, newSn, extraInfo, note;
    Decimal partsFee, labourFee, total;
};
// Saves the charges and books them, all in one unit of work. Refused on an order that may not be
// charged (see ActionRefusal).
Outcome SaveCharges(const Charges& c);

// ---- parts picker scratch rows and the line dialog ----
struct ScratchRow {
    qint64 id = 0;
    QString goods, name, unit, serials;
    Decimal price, discount, qty, amount;
};
QList<ScratchRow> ScratchRows();
// Copies the operator's scratch rows to the order's lines and clears them, in one unit of work.
void CopyScratchToOrder(const QString& orderNo);
void ClearScratch();
void DeleteScratch(qint64 id);

enum class LineMode { NewScratch, EditScratch, EditOrderLine };
struct LineEntry {
    LineMode mode = LineMode::NewScratch;
    qint64 id = 0; // scratch row or order line being edited
    QString goods;
    Decimal price, discount, qty, amount;
    QString serials;
    Decimal stock; // the stock shown (current stock of the parts warehouse)
};
// The line dialog's save: the checks, the warnings (asked through ask; No stops), then the write.
// A refusal or a No writes nothing.
Outcome SaveLineEntry(LineEntry e, const DocAsker& ask);

// ---- repair order print ----
// The template ("wxd2" while "0"/"1", "wxd" once "3"/"2") and variables of the order; unit "(天)"
// or "(月)".
QString PrintTemplateOf(const QString& orderNo);
QList<QPair<QString, QString>> PrintVariables(const QString& orderNo, const QString& unit);
// wxfy, pjfy, zjfy with two decimals and wxfyDx, pjfyDx, zjfyDx in capitals.
void SetFeeVariables(QList<QPair<QString, QString>>& vars, Decimal labour, Decimal parts, Decimal total);
// The lines a print shows, read.
ReportDataSet PrintLinesData(const QString& orderNo);
// The order numbers of a registration, in id order.
QStringList RegistrationOrderNumbers(const QString& registrationNo);
// The lines a print shows (difference line included), with goods name, unit, model, colour.
QString PrintLinesSql();

// ---- what the windows show ----
// Salesmen (u_xs) in id order; nonEmptyNames leaves out those without a name.
ComboItems RepairHandlers(bool nonEmptyNames);
// Colours / units newest first.
QStringList ColorNames();
QStringList UnitNames();
// Customers not disabled that have a customer type: kh_sn, kh_name, kh_lxr, kh_tele, kh_address,
// kh_jm, kt_name (the type), in id order.
QSqlQuery RepairCustomers();
struct CustomerContact {
    QString name, contact, phone, address;
};
// The contact falls back to the customer's name.
CustomerContact ReadCustomerContact(const QString& customerSn);
// An order as the charges dialog and the windows show it.
struct OrderView {
    bool found = false;
    QString orderNo, registrationNo, road, state, customerSn, customerName, shopName, handlerSn, handlerName;
    QString contact, phone, address, accessories, appearance, warrantyChoice, sn, sn2, extraInfo;
    QString loanPhone, configuration, statement, fault, note, registered, repairDate;
    QString phoneName, model, color, serial, saleDate;
    int warranty = 0;
    Decimal partsFee, labourFee, total;
};
OrderView ReadOrderView(const QString& orderNo);
// Parts of the parts warehouse not disabled, most sold first (optionally of a goods class and the
// classes under it): g_sn, g_name, dw_name, gg_name, color_name, g_sj, kc_sl.
QSqlQuery PartsInStock(const QString& classSn = QString());
// Every sales line of the part, newest first: ls_xsrq, gl_djh, ls_dj, ls_sl, ls_zje.
QSqlQuery PartSalesHistory(const QString& goods);
// The quotations of the part for the customer, in id order: kb_bjrq, kb_bj, g_jj, g_sj, u_name, kb_note.
QSqlQuery PartQuotes(const QString& goods, const QString& customerSn);
// The part's serials in stock in the parts warehouse, in id order.
QStringList PartSerialsInStock(const QString& goods);
// A scratch row or an order line as the line dialog opens it (price, discount, qty, amount, serials).
LineEntry ReadLineEntry(LineMode mode, qint64 id);

} // namespace repair
