#pragma once
// Opening stock: per goods item and warehouse the quantity on hand, its cost and its serials when the
// shop starts with the system (or takes over goods later). An entry is a warehouse stock row, one
// opening row ("qc", no document number, party "期初建账") in the stock ledger, its share of the
// goods' book stock and of the warehouse's month row, and one serial row per serial. It stays open
// to change and deletion until a document moves the goods in that warehouse.
#include "datasource.h"
#include "decimal.h"
#include "messages.h"
#include "picklists.h"
#include <QString>

namespace inventory {

inline const QString kOpeningPartyName = QStringLiteral("期初建账");
inline const QString kNoWarehouseText = QStringLiteral("没有仓库信息，需要先添加仓库信息！");
inline const QString kOpeningExistsText = QStringLiteral("当前仓库中已存在该商品，不能重复建账！");
inline const QString kOpeningBusinessText = QStringLiteral("该商品发生过业务，不能修改建账信息！");
inline const QString kOpeningDeleteBusinessText = QStringLiteral("该商品发生过业务，不能删除建账信息！");
inline const QString kTooManySerialsText = QStringLiteral("串号数量大于库存数量，请核对数量！");
inline const QString kTooFewSerialsText = QStringLiteral("串号数量小于库存数量，请核对数量！");
inline const QString kOpeningBusinessHint = QStringLiteral("文字为绿色的商品，表示已经发生过业务。");

// Every warehouse by id, the first one chosen (no "all" item).
ComboItems OpeningWarehouses();

// Goods that may be opened: not disabled, not the pseudo-goods, by code; with classSn only the goods
// of that class (exactly). Fields g_sn, g_name, dw_name, gg_name, color_name, g_jm, gc_sn, opened
// (1 when the goods has a stock row in the warehouse).
DataSource OpeningGoodsSource(const QString& warehouseSn, const QString& classSn = QString());
// The goods with a stock row in the warehouse, by class code and goods id: g_sn, g_name, gc_name,
// dw_name, gg_name, color_name, kc_sl, kc_cbj, g_jm, gc_sn, business (1 when a document has moved it
// there).
DataSource OpeningStockSource(const QString& warehouseSn);

// A document (a ledger row with a number) has moved the goods in the warehouse.
bool GoodsHasBusiness(const QString& goodsSn, const QString& warehouseSn);

// What the entry dialog shows of the goods (and, when changing, of its entry).
struct OpeningForm {
    QString goodsSn, goodsName, unit, warehouseSn, warehouseName;
    Decimal qty, cost;
    QString serials; // one per line
};
// Adding: refused when the goods is already stocked in the warehouse; the cost proposed from the
// goods' purchase price, no serials.
Outcome StartOpeningAdd(const QString& goodsSn, const QString& warehouseSn, OpeningForm& form);
// Changing: refused once the goods has had business there; the entry's figures and serials.
Outcome StartOpeningChange(const QString& goodsSn, const QString& warehouseSn, OpeningForm& form);

struct OpeningEntry {
    QString goodsSn, warehouseSn;
    Decimal qty, cost;
    QString serials; // the memo as typed, one serial per line
};
// Writes an entry (change: replaces the goods' entry in the warehouse) in one transaction: stock row,
// ledger row, book stock and prices, the current month's row and the serials. Serials given must be
// exactly as many as the quantity, each once and new to the goods (its own entry's serials aside).
Outcome SaveOpeningEntry(const OpeningEntry& e, bool change);

// The question asked before deleting.
QString OpeningDeleteQuestion();
// Removes the entry with everything it wrote (stock row, opening rows, serials, book stock, month
// row) in one transaction, logging it; refused once the goods has had business in the warehouse.
Outcome DeleteOpeningEntry(const QString& goodsSn, const QString& warehouseSn);

} // namespace inventory
