#pragma once
// A search key contained in any of several columns, as one condition with bound values: the queries'
// key fields ("按客户/单据号/单据备注查询") search this way.
#include "dataaccess.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

// "(a like ? escape '\' or b like ? escape '\' ...)", the key's contains-pattern appended to params
// once per column. The key is used as given: callers trim and clean it first.
inline QString ContainsAnyOf(const QStringList& columns, const QString& key, QVariantList& params) {
    const QString like = LikeContains(key);
    QStringList parts;
    for (const QString& c : columns) {
        parts << c + " like ? escape '\\'";
        params << like;
    }
    return "(" + parts.join(" or ") + ")";
}
