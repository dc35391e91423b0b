/*
 * Parses the groups' column strings into table definitions, builds the full list once, and answers
 * lookups by table name and by text column width from it. AllTableDefs runs the groups on its
 * first call. The width lookup is registered during static initialisation, but it reads that list
 * only when it is first called.
 */
#include "tabledef.h"
#include "schemadecl.h"
#include "writtentexts.h"
#include <QHash>
#include <QRegularExpression>

TableDef Table(const QString& name, const QString& columns, std::function<QList<DefaultRow>()> rows,
               const QStringList& indexes) {
    TableDef t;
    t.name = name;
    // Split on commas outside brackets: numeric(28,6) holds one.
    int depth = 0;
    QString cur;
    // Cuts the piece at its first blank: "g_jj numeric(28,6)" gives the name g_jj and the type
    // numeric(28,6). An empty piece is dropped, so a trailing comma adds no column.
    auto flush = [&] {
        QString c = cur.trimmed();
        cur.clear();
        if (c.isEmpty()) return;
        int sp = c.indexOf(' ');
        t.columns.append({c.left(sp).trimmed(), c.mid(sp + 1).trimmed()});
    };
    for (QChar ch : columns) {
        if (ch == '(') ++depth;
        if (ch == ')') --depth;
        if (ch == ',' && depth == 0) {
            flush();
            continue;
        }
        cur += ch;
    }
    flush();
    t.defaultRows = std::move(rows);
    t.indexes = indexes;
    return t;
}

const QList<TableDef>& AllTableDefs() {
    // A group must not call AllTableDefs or FindTableDef while it declares its tables: that would
    // re-enter this initialiser.
    static const QList<TableDef> all = [] {
        QList<TableDef> v;
        for (auto add : SchemaGroups()) add(v);
        return v;
    }();
    return all;
}

const TableDef* FindTableDef(const QString& name) {
    for (const TableDef& t : AllTableDefs())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

namespace {
// The widths of the declared text columns, by "table.column" in lower case.
int declaredWidth(const QString& table, const QString& column) {
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> w;
        // Anchored at both ends: nvarchar(64) stores 64, while text, int and numeric(28,6) get no
        // entry and report 0.
        static const QRegularExpression sized(QStringLiteral("^n?varchar\\((\\d+)\\)$"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (const TableDef& t : AllTableDefs())
            for (const ColumnDef& c : t.columns)
                if (const QRegularExpressionMatch m = sized.match(c.type.trimmed()); m.hasMatch())
                    w.insert(t.name.toLower() + '.' + c.name.toLower(), m.captured(1).toInt());
        return w;
    }();
    return widths.value(table.toLower() + '.' + column.toLower(), 0);
}
// Every program and tool that knows the schema checks written texts against its widths.
const bool widthsInstalled = [] {
    SetDeclaredWidthLookup(&declaredWidth);
    return true;
}();
} // namespace

void UseDeclaredTextWidths() {
    (void)widthsInstalled;
    SetDeclaredWidthLookup(&declaredWidth);
}
