#pragma once
// What a report prints: named variables (texts, printed as they are) and named row sets.
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class QuerySlot;

// A report's variables in the order they were set. A value is data: it is printed exactly as given,
// never read as a template expression, so quotes, brackets and the like in it print as typed.
class ReportVariables {
public:
    void clear() { m_items.clear(); }
    void set(const QString& name, const QString& value);
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    // Exact name first, then ignoring case; "" when not set.
    QString value(const QString& name) const;
    const QList<QPair<QString, QString>>& items() const { return m_items; }
    QStringList names() const;
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    int indexOf(const QString& name) const;
    QList<QPair<QString, QString>> m_items;
};

// Rows read in full before printing, so the report can count, sum and page over them and the
// caller's query can be closed at once.
class ReportDataSet {
public:
    ReportDataSet() = default;
    ReportDataSet(QStringList fields, QList<QVariantList> rows);
    // Reads the query's rows from its current position to the end.
    static ReportDataSet fromQuery(QSqlQuery& query);
    // Reads an open query slot (its rows from the current position).
    static ReportDataSet fromSlot(QuerySlot& slot);
    // Rows given as field -> value maps; the fields are every key of any row, in key order.
    static ReportDataSet fromMaps(const QList<QVariantMap>& rows);

    const QStringList& fields() const { return m_fields; }
    const QList<QVariantList>& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // Field by name ignoring case; -1 when absent.
    int fieldIndex(const QString& field) const;
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int column) const;
    void addRow(const QVariantList& row) { m_rows << row; }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};
