#pragma once
// The goods catalogue's list, deletion and disabling, the rows of its price tags, and the one test
// every goods change needs: whether business records already refer to a goods code.
#include "goodscodes.h"
#include "goodskey.h"
#include "listmodel.h"
#include "messages.h"
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// The list: every goods record joined to its class by class code (a record whose class code matches
// no class is not listed), only enabled ones unless disabled goods are shown, in id order.
QString GoodsListSql(bool showDisabled);
// The same list as the goods window reads it, for shops with 100,000 goods: ReadGoodsListKeys reads,
// in the list's order, what every row needs at once (id first, then the fields found, filtered and
// summed) with each row's search key (g_search, kept by every writer of the goods' texts; a row
// without one is keyed by the list from its own fields); the other fields (GoodsListPagedFields) are
// read for a few rows at a time by GoodsListRows, each row the id followed by them.
// ReadGoodsListKeys reads the goods alone, without the join to the classes, which cost the engine
// as much again as reading the goods, and keeps the goods whose class code is a class's (a goods item
// is listed once even where two classes had its code). It reads in up to maxParts parts by id side
// by side (as many as have at least idsPerPart ids each: below some 20,000 a reader of its own gains
// less than it costs), the first on the main connection, the others each on a connection of its own,
// and puts them one after the other.
inline constexpr int kGoodsKeyReaders = 3;
void ReadGoodsListKeys(bool showDisabled, QStringList& fields, ListRows& rows, SearchKeys& keys,
                       int maxParts = kGoodsKeyReaders, int idsPerPart = 20000);

QStringList GoodsListPagedFields();
QList<QVariantList> GoodsListRows(const QVariantList& ids);

// True when a document line, the stock ledger, a stock row, a serial number or a member's count or
// gift row refers to the goods code. Such a code must not change: the records would lose their goods.
bool GoodsCodeInUse(const QString& goodsSn);

// True when there is at least one warehouse (goods can only be added then).
bool AnyWarehouse();

// The refusals of a deletion, in their order; success when the goods may go.
Outcome CheckGoodsDelete(const QString& goodsSn);
// Checks, asks, deletes the goods record and its serial-number rows. True when deleted. The photo
// file stays.
bool DeleteGoodsAsked(const QString& goodsSn);

void SetGoodsDisabled(const QString& goodsSn, bool disabled);

// Rows of the price tags: every goods column, gc_name and the company's short name as "company".
struct PriceTagScope {
    bool onlyGoods = false; // just the goods below
    QString goodsSn;
    QString searchText; // trimmed text of the search box (all goods whose name, code, short code
                        // or model (规格) contains it)
    QString classCode;  // otherwise this class code exactly (empty: every class)
    bool showDisabled = false;
};
QSqlQuery PriceTagRows(const PriceTagScope& scope);
