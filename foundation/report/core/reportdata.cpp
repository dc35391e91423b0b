/*
 * Keeps a report's variables as an ordered list of name and text pairs, and copies rows from a
 * query, a query slot or a list of maps into plain tables of fields and values. Every lookup of a
 * cell ends in the bounds-checked value(row, column), which answers an invalid QVariant for
 * anything outside the table.
 */
#include "reportdata.h"
#include "datamodule.h"
#include <QSqlRecord>

int ReportVariables::indexOf(const QString& name) const {
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].first == name) return i;
    // The second pass runs only after no exact match was found: with "No" and "no" both set, "no"
    // finds the second and "NO" the first.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void ReportVariables::set(const QString& name, const QString& value) {
    // Matching here is by exact case, and a replaced value keeps its place in the order.
    for (auto& item : m_items)
        if (item.first == name) {
            item.second = value;
            return;
        }
    m_items.append({name, value});
}

QString ReportVariables::value(const QString& name) const {
    const int i = indexOf(name);
    return i < 0 ? QString() : m_items[i].second;
}

QStringList ReportVariables::names() const {
    QStringList out;
    for (const auto& item : m_items)
        out << item.first;
    return out;
}

ReportDataSet::ReportDataSet(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows)) {}

ReportDataSet ReportDataSet::fromQuery(QSqlQuery& query) {
    ReportDataSet ds;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        ds.m_fields << rec.fieldName(i);
    while (query.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << query.value(i);
        ds.m_rows << row;
    }
    return ds;
}

ReportDataSet ReportDataSet::fromSlot(QuerySlot& slot) {
    if (!slot.isOpen()) return {};
    return fromQuery(slot.query());
}

ReportDataSet ReportDataSet::fromMaps(const QList<QVariantMap>& rows) {
    ReportDataSet ds;
    // Fields are gathered over all rows before any row is built, so the rows have equal width; a
    // key missing from a map becomes an invalid value.
    for (const QVariantMap& r : rows)
        for (auto it = r.begin(); it != r.end(); ++it)
            if (!ds.m_fields.contains(it.key())) ds.m_fields << it.key();
    for (const QVariantMap& r : rows) {
        QVariantList row;
        for (const QString& f : ds.m_fields)
            row << r.value(f);
        ds.m_rows << row;
    }
    return ds;
}

int ReportDataSet::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ReportDataSet::value(int row, const QString& field) const {
    return value(row, fieldIndex(field));
}

QVariant ReportDataSet::value(int row, int column) const {
    // The negative column is what fieldIndex gives for an unknown field.
    if (row < 0 || row >= m_rows.size() || column < 0) return {};
    const QVariantList& r = m_rows[row];
    return column < r.size() ? r[column] : QVariant();
}
