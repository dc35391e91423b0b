#pragma once
// A search key contained in any of several columns, as one condition with bound values: the queries'
// key fields ("按客户/单据号/单据备注查询") search this way.
#include "dataaccess.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

// "(a like ? escape '\' or b like ? escape '\' ...)", the key's contains-pattern appended to params
// once per column. Callers trim the key; LikeContains cuts and cleans it.
inline QString ContainsAnyOf(const QStringList& columns, const QString& key, QVariantList& params) {
    const QString like = LikeContains(key);
    QStringList parts;
    for (const QString& c : columns) {
        parts << c + " like ? escape '\\'";
        params << like;
    }
    return "(" + parts.join(" or ") + ")";
}

// The advanced search's filters of the document queries as " and ..." conditions, their values
// appended to params: rows of the warehouse, of the operator, and (with a class column) of goods
// classes whose code starts with the prefix. An empty filter is left out.
inline QString AdvancedFiltersSql(const QString& warehouseCol, const QString& warehouseSn,
                                  const QString& operatorCol, const QString& operatorName,
                                  const QString& classCol, const QString& classPrefix, QVariantList& params) {
    QString w;
    if (!warehouseSn.isEmpty()) {
        w += " and " + warehouseCol + "=?";
        params << warehouseSn;
    }
    if (!operatorName.isEmpty()) {
        w += " and " + operatorCol + "=?";
        params << operatorName;
    }
    if (!classCol.isEmpty() && !classPrefix.isEmpty()) {
        w += " and " + classCol + " like ? escape '\\'";
        params << LikePrefix(classPrefix);
    }
    return w;
}
