#pragma once
// The search key every goods row keeps (jxc_goods.g_search): the texts a goods search looks in, in
// the form the list compares them (SearchKeyOf). Whatever writes one of those texts writes the key in
// the same statement, so the goods list reads the keys with its rows and never folds them itself.
#include <QString>
#include <QStringList>
#include <QVariantList>

inline const QString kGoodsSearchKeyColumn = QStringLiteral("g_search");
// The goods columns a goods search looks in, in the key's order: short code, name, code, model,
// barcode, colour.
QStringList GoodsSearchFields();
// The key of a goods row from the values of GoodsSearchFields, in that order (a NULL as "").
QString GoodsSearchKey(const QVariantList& texts);
// Writes the key of every goods row the condition (on jxc_goods, unqualified columns) selects, or of
// every row when it is empty, from the row's own texts. One transaction.
void RefreshGoodsSearchKeys(const QString& where = {}, const QVariantList& params = {});
