#pragma once
// The rows of a list and the view of them, apart from any widget: loaded at once or with paged
// fields, filtered by a typed key over a search index (built from keys read with the rows, or from
// the rows' own fields), sorted, formatted by the column specs and summed. Grids show it through
// foundation/ui's list windows; anything else that reads a list (exports, printed lists, charts) reads the
// same model.
#include "decimal.h"
#include "gridcolumns.h"
#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// Search boxes swallow these as they are typed: ! " % & ' , = ? @ [ \ ] ^
bool IsIgnoredSearchChar(QChar c);
// The form in which searches compare texts: SearchFold, as the SQL searches use it.
QString SearchForm(const QString& text);
// The search key of a row from the values of its search fields, in order: each value's text (a NULL
// as "") followed by kSearchTextSep, folded as one text. A key is found in it exactly where it would
// be found in one of the fields folded alone: a typed key is trimmed and never holds the separator.
QString SearchKeyOf(const QVariantList& values);

// Search keys read with the rows of a list, one per row in the loaded order, each in SearchKeyOf
// form; a row read without one is keyed from its own fields when a search first needs it. They are
// held in UTF-8, where a typed key's bytes are found exactly where its characters are, in fewer
// bytes than the texts take in a QString.
struct SearchKeys {
    QByteArray text;             // the keys one after the other
    std::vector<qsizetype> ends; // per row: one past the end of its key
    std::vector<int> none;       // the rows without a key, rising
    void add(QStringView key) {
        text += key.toUtf8();
        ends.push_back(text.size());
    }
    void addNone() {
        none.push_back(int(ends.size()));
        ends.push_back(text.size());
    }
    // The keys of the rows that follow.
    void append(SearchKeys&& next);
    qsizetype size() const { return qsizetype(ends.size()); }
};

// Rows as a list holds them: by column, a column whose values are all of one type (whole numbers,
// reals or texts, with NULLs of one type) packed, any other as its values came. A long list holds
// its rows in a few bytes more than their values take; the values read back are those appended.
class ListRows {
public:
    ListRows();
    ~ListRows();
    ListRows(ListRows&& other) noexcept;
    ListRows& operator=(ListRows&& other) noexcept;
    explicit ListRows(const QList<QVariantList>& rows);

    // A row's values in field order (a row shorter than another lacks its last values); with count,
    // only its first count values.
    void append(const QVariantList& row, int count = -1);
    // The rows of next after these.
    void append(ListRows&& next);
    int size() const;
    bool isEmpty() const { return size() == 0; }
    // The value of field f of the row; an invalid value for a field the row did not have.
    QVariant value(int row, int f) const;
    QVariantList row(int r) const;
    // The text of a text field without a copy, or false when the field holds other values.
    bool textAt(int row, int f, QStringView& text) const;
    void set(int row, int f, const QVariant& value);
    // Adds the field's values of the rows given to total, each as Decimal::fromVariant reads it;
    // false, adding nothing, when the field is not held packed as numbers.
    bool addNumbers(const QList<int>& rows, int f, Decimal& total) const;
    // Gives back the room kept for more rows.
    void squeeze();

private:
    struct Store;
    std::unique_ptr<Store> d;
};

// The loaded rows and the view of them: filtered, sorted, formatted by the column specs.
struct SourceRows;

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    void setColumns(const QList<ColumnSpec>& columns);
    const QList<ColumnSpec>& columns() const { return m_columns; }
    int columnOf(const QString& field) const;

    // Replaces the rows with what the query returns (from its current position); keeps filters
    // and the sort.
    void load(QSqlQuery& query);
    void load(QSqlQuery&& query) { load(query); }
    // The rows a core data source read.
    void load(const SourceRows& rows);
    // The same, naming the query's columns, in order, by the given fields instead of its own names.
    void loadAs(QSqlQuery query, const QStringList& fields);
    void setRows(const QStringList& fields, const QList<QVariantList>& rows);
    // Long lists (100,000 goods): only the fields every row needs at once (the key first, then
    // those filtered, summed or found) are loaded for all rows; the paged fields of a row are read
    // with those of the rows after it, through fetch, when a cell, a sort or an export first asks
    // for them. fetch gets the keys and returns rows of the key followed by the paged fields, in
    // any order. read gives the fields' names and the rows, in the list's order, and may give the
    // rows' search keys over searchFields with them (SearchKeys, one per row); without them (or
    // with a count that is not the rows') every row is keyed from its own fields when a search
    // first needs it.
    using RowFetcher = std::function<QList<QVariantList>(const QVariantList& keys)>;
    using RowReader = std::function<void(QStringList& fields, ListRows& rows, SearchKeys& keys)>;
    void loadLazy(const RowReader& read, const QStringList& pagedFields, RowFetcher fetch,
                  const QStringList& searchFields = {});
    void clearRows();
    const QStringList& fields() const { return m_fields; }
    int loadedCount() const { return m_rows.size(); }

    // A row stays when any of the fields contains the key (both sides in SearchForm). An empty key
    // lets every row through.
    void setSearch(const QString& key, const QStringList& fields);
    QString searchKey() const { return m_key; }
    // A further condition on loaded rows; null lets every row through.
    using RowFilter = std::function<bool(const ListModel& model, int loadedRow)>;
    void setRowFilter(RowFilter filter);
    void clearFilters();
    // Both at once, with one pass over the rows: the row filter (null for none) and the search.
    void setFilters(RowFilter filter, const QString& key, const QStringList& fields);

    // Sorting by a column; column -1 returns to the loaded order.
    void sortBy(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Visible rows.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    int loadedRow(int visibleRow) const;
    int visibleRow(int loadedRow) const; // -1 when filtered out
    QVariant value(int visibleRow, const QString& field) const;
    QVariant loadedValue(int loadedRow, const QString& field) const;
    // Changes one loaded value in place (the row keeps its place until the next filter or load).
    void setLoadedValue(int loadedRow, const QString& field, const QVariant& value);
    QString text(int visibleRow, const QString& field) const; // the value as text (ValueText)
    // Visible row of the first visible row whose field equals the text; -1 when none.
    int find(const QString& field, const QString& text) const;
    // Over the visible rows.
    Decimal sum(const QString& field) const;

signals:
    void viewChanged();

private:
    void rebuild();
    // SearchKeyOf the row's search fields.
    QString searchKeyOf(int loadedRow) const;
    // The rows' search keys: see listmodel.cpp.
    struct Haystack;
    std::unique_ptr<Haystack> m_hay;
    // Keys every row from its own fields unless the keys are in place already, and the rows read
    // without a key.
    void ensureHaystack();
    // The rows in place of those loaded, with their search keys when they came with them.
    void resetRows(const QStringList& fields, ListRows&& rows, int loadedFields, RowFetcher fetch,
                   SearchKeys* keys = nullptr);
    int fieldIndex(const QString& field) const;
    // The value of field index f (loaded fields first, then the paged ones) of a loaded row.
    QVariant cell(int loadedRow, int f) const;
    // Reads the paged fields of the row and of the visible rows after it that lack them.
    void fetchPaged(int loadedRow) const;
    int m_loadedFieldCount = 0; // fields held for every row; the paged ones follow in m_fields
    RowFetcher m_fetch;
    mutable QHash<int, QVariantList> m_pagedRows; // by loaded row, once fetched
    mutable QHash<int, Decimal> m_wholeSums;      // by loaded field: the sum over every row
    QList<ColumnSpec> m_columns;
    QList<int> m_columnField; // per column: index into m_fields, -1 when not loaded
    QStringList m_fields;
    ListRows m_rows;
    QStringList m_searchFields;
    QString m_key;
    RowFilter m_filter;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<int> m_visible;
};
