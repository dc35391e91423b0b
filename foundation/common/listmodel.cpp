#include "listmodel.h"
#include "dataaccess.h"
#include "textutil.h"
#include <QHash>
#include <QSqlRecord>
#include <algorithm>

bool IsIgnoredSearchChar(QChar c) {
    static const QString ignored = QStringLiteral("!\"%&',=?@[\\]^");
    return ignored.contains(c);
}

QString SearchForm(const QString& text) {
    return SearchFold(text);
}

QString SearchKeyOf(const QVariantList& values) {
    QString joined;
    for (const QVariant& v : values) {
        joined += ValueText(v);
        joined += QChar(kSearchTextSep);
    }
    return SearchForm(joined);
}

void SearchKeys::append(SearchKeys&& next) {
    const int rows = int(ends.size());
    const qsizetype shift = text.size();
    if (text.isEmpty())
        text = std::move(next.text);
    else
        text += next.text;
    ends.reserve(ends.size() + next.ends.size());
    for (qsizetype e : next.ends)
        ends.push_back(e + shift);
    for (int r : next.none)
        none.push_back(r + rows);
    next = SearchKeys();
}

// The search keys of the loaded rows, held as runs: each run is one text, its rows' keys one after
// the other (each ends in kSearchTextSep, the last field's), with where each row's key ends. A
// search looks for the key along a few long texts instead of in a text per row; keys read with the
// rows are a run as they come.
struct ListModel::Haystack {
    struct Run {
        int firstRow = 0;
        QString text;
        std::vector<qsizetype> ends; // per row from firstRow: one past the end of its key
        void add(const QString& key) {
            text += key;
            ends.push_back(text.size());
        }
    };
    std::vector<Run> runs; // every loaded row once when built, but those in own
    bool built = false;
    QHash<int, QString> own;  // rows keyed from their own fields after the runs were made
    std::vector<int> unkeyed; // rows read without a key, keyed from their fields at the first search

    void clear() {
        runs.clear();
        own.clear();
        unkeyed.clear();
        built = false;
    }
    // Marks the rows whose key holds the typed one (which is not empty).
    void find(const QString& key, std::vector<char>& hit) const {
        const qsizetype k = key.size();
        for (const Run& run : runs) {
            const QStringView text(run.text);
            const size_t n = run.ends.size();
            size_t i = 0;
            qsizetype from = 0;
            for (;;) {
                const qsizetype at = text.indexOf(key, from);
                if (at < 0) break;
                // The row the match starts in: mostly the next one or close to it.
                int steps = 0;
                while (i < n && run.ends[i] <= at && ++steps < 8)
                    ++i;
                if (i < n && run.ends[i] <= at)
                    i = size_t(std::upper_bound(run.ends.begin() + qsizetype(i), run.ends.end(), at) -
                               run.ends.begin());
                if (i >= n) break;
                // Only a match inside the row's own key counts: a typed key holding the separator
                // could otherwise run on into the next one.
                if (at + k <= run.ends[i]) {
                    hit[size_t(run.firstRow) + i] = 1;
                    from = run.ends[i];
                } else {
                    from = at + 1;
                }
            }
        }
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            hit[size_t(it.key())] = it.value().contains(key) ? 1 : 0;
    }
};

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent), m_hay(std::make_unique<Haystack>()) {}

ListModel::~ListModel() = default;

void ListModel::setColumns(const QList<ColumnSpec>& columns) {
    beginResetModel();
    m_columns = columns;
    m_columnField.clear();
    for (const ColumnSpec& c : m_columns)
        m_columnField << fieldIndex(c.field);
    endResetModel();
    rebuild();
}

int ListModel::columnOf(const QString& field) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int ListModel::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void ListModel::load(QSqlQuery& query) {
    QStringList fields;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        fields << rec.fieldName(i);
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList r;
        r.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            r << query.value(i);
        rows << r;
    }
    setRows(fields, rows);
}

void ListModel::loadAs(QSqlQuery query, const QStringList& fields) {
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList r;
        for (int i = 0; i < fields.size(); ++i)
            r << query.value(i);
        rows << r;
    }
    setRows(fields, rows);
}

void ListModel::setRows(const QStringList& fields, const QList<QVariantList>& rows) {
    resetRows(fields, rows, int(fields.size()), nullptr);
}

void ListModel::resetRows(const QStringList& fields, const QList<QVariantList>& rows, int loadedFields,
                          RowFetcher fetch) {
    beginResetModel();
    m_fields = fields;
    m_rows = rows;
    m_loadedFieldCount = loadedFields;
    m_fetch = std::move(fetch);
    m_pagedRows = m_fetch ? QList<QVariantList>(rows.size()) : QList<QVariantList>();
    m_columnField.clear();
    for (const ColumnSpec& c : m_columns)
        m_columnField << fieldIndex(c.field);
    m_hay->clear();
    endResetModel();
    rebuild();
}

void ListModel::loadLazy(const RowReader& read, const QStringList& pagedFields, RowFetcher fetch,
                         const QStringList& searchFields) {
    QStringList fields;
    QList<QVariantList> rows;
    SearchKeys keys;
    read(fields, rows, keys);
    resetRows(fields + pagedFields, rows, int(fields.size()), std::move(fetch));
    m_searchFields = searchFields;
    if (searchFields.isEmpty() || keys.size() != m_rows.size()) return;
    // The keys read with the rows are the search index as they stand: the first search finds it in
    // place, as every later one does.
    Haystack::Run run;
    run.text = std::move(keys.text);
    run.ends = std::move(keys.ends);
    m_hay->runs.push_back(std::move(run));
    m_hay->unkeyed = std::move(keys.none);
    m_hay->built = true;
}

void ListModel::ensureHaystack() {
    if (!m_hay->built) {
        m_hay->clear();
        Haystack::Run all;
        for (int r = 0; r < m_rows.size(); ++r)
            all.add(searchKeyOf(r));
        m_hay->runs.push_back(std::move(all));
        m_hay->built = true;
    }
    for (int r : m_hay->unkeyed)
        if (!m_hay->own.contains(r)) m_hay->own.insert(r, searchKeyOf(r));
    m_hay->unkeyed.clear();
}

namespace {
// Rows read at a time for the paged fields: a screen or two of the grid in one statement.
constexpr int kPagedBlock = 200;
} // namespace

void ListModel::fetchPaged(int loadedRow) const {
    QList<int> wanted{loadedRow};
    const int from = int(m_visible.indexOf(loadedRow));
    for (int v = from + 1; from >= 0 && v < m_visible.size() && wanted.size() < kPagedBlock; ++v)
        if (m_pagedRows[m_visible[v]].isEmpty()) wanted << m_visible[v];
    QVariantList keys;
    QHash<QString, QList<int>> rowsOfKey;
    for (int r : wanted) {
        keys << m_rows[r].value(0);
        rowsOfKey[ValueText(m_rows[r].value(0))] << r;
    }
    const int paged = int(m_fields.size()) - m_loadedFieldCount;
    for (const QVariantList& got : m_fetch(keys)) {
        const QVariantList values = got.mid(1, paged);
        for (int r : rowsOfKey.value(ValueText(got.value(0))))
            m_pagedRows[r] = values;
    }
    // A row the fetch no longer finds (deleted meanwhile) shows empty cells instead of asking again.
    for (int r : wanted)
        if (m_pagedRows[r].isEmpty()) m_pagedRows[r] = QVariantList(paged);
}

QVariant ListModel::cell(int loadedRow, int f) const {
    if (f < m_loadedFieldCount) return m_rows[loadedRow].value(f);
    if (m_pagedRows[loadedRow].isEmpty()) fetchPaged(loadedRow);
    return m_pagedRows[loadedRow].value(f - m_loadedFieldCount);
}

void ListModel::clearRows() {
    setRows(m_fields, {});
}

void ListModel::setSearch(const QString& key, const QStringList& fields) {
    if (fields != m_searchFields) m_hay->clear();
    m_searchFields = fields;
    m_key = SearchForm(key);
    rebuild();
}

void ListModel::setFilters(RowFilter filter, const QString& key, const QStringList& fields) {
    m_filter = std::move(filter);
    setSearch(key, fields);
}

void ListModel::setRowFilter(RowFilter filter) {
    m_filter = std::move(filter);
    rebuild();
}

void ListModel::clearFilters() {
    m_filter = nullptr;
    m_key.clear();
    rebuild();
}

void ListModel::sortBy(int column, Qt::SortOrder order) {
    m_sortColumn = column >= 0 && column < m_columns.size() ? column : -1;
    m_sortOrder = order;
    rebuild();
}

QString ListModel::searchKeyOf(int loadedRow) const {
    QVariantList values;
    values.reserve(m_searchFields.size());
    for (const QString& f : m_searchFields) {
        const int i = fieldIndex(f);
        values << (i >= 0 ? cell(loadedRow, i) : QVariant());
    }
    return SearchKeyOf(values);
}

void ListModel::rebuild() {
    std::vector<char> hit;
    if (!m_key.isEmpty()) {
        ensureHaystack();
        hit.assign(size_t(m_rows.size()), 0);
        m_hay->find(m_key, hit);
    }
    beginResetModel();
    m_visible.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_key.isEmpty() && !hit[size_t(i)]) continue;
        if (m_filter && !m_filter(*this, i)) continue;
        m_visible << i;
    }
    if (m_sortColumn >= 0) {
        const int f = m_columnField.value(m_sortColumn, -1);
        const bool numeric = IsNumberPattern(m_columns[m_sortColumn].format) ||
                             m_columns[m_sortColumn].format == QLatin1String("check");
        if (f >= 0) {
            // The keys are read once (a paged field is fetched for every row here, not at every
            // comparison).
            QList<QVariant> keys(m_rows.size());
            for (int r : m_visible)
                keys[r] = cell(r, f);
            auto less = [&](int a, int b) {
                const QVariant& va = keys[a];
                const QVariant& vb = keys[b];
                if (va.isNull() != vb.isNull()) return va.isNull();
                if (numeric || (IsNumericValue(va) && IsNumericValue(vb)))
                    return Decimal::fromVariant(va) < Decimal::fromVariant(vb);
                return ValueText(va) < ValueText(vb);
            };
            if (m_sortOrder == Qt::AscendingOrder)
                std::stable_sort(m_visible.begin(), m_visible.end(), less);
            else
                std::stable_sort(m_visible.begin(), m_visible.end(),
                                 [&](int a, int b) { return less(b, a); });
        }
    }
    endResetModel();
    emit viewChanged();
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_visible.size());
}
int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_visible.size() || index.column() >= m_columns.size()) return {};
    const ColumnSpec& c = m_columns[index.column()];
    const int f = m_columnField.value(index.column(), -1);
    const QVariant v = f >= 0 ? cell(m_visible[index.row()], f) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return FormatCell(v, c.format);
    case Qt::CheckStateRole:
        if (c.format == QLatin1String("check"))
            return Decimal::fromVariant(v).isZero() ? Qt::Unchecked : Qt::Checked;
        return {};
    case Qt::TextAlignmentRole:
        if (IsNumberPattern(c.format)) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::UserRole:
        return v;
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].caption;
    return QAbstractTableModel::headerData(section, o, role);
}

int ListModel::loadedRow(int visibleRow) const {
    return m_visible.value(visibleRow, -1);
}
int ListModel::visibleRow(int loadedRow) const {
    return int(m_visible.indexOf(loadedRow));
}

QVariant ListModel::loadedValue(int loadedRow, const QString& field) const {
    const int f = fieldIndex(field);
    if (f < 0 || loadedRow < 0 || loadedRow >= m_rows.size()) return {};
    return cell(loadedRow, f);
}

void ListModel::setLoadedValue(int loadedRow, const QString& field, const QVariant& value) {
    const int f = fieldIndex(field);
    if (f < 0 || loadedRow < 0 || loadedRow >= m_rows.size()) return;
    if (f < m_loadedFieldCount) {
        m_rows[loadedRow][f] = value;
    } else {
        cell(loadedRow, f); // fetched first, so the other paged fields stay
        m_pagedRows[loadedRow][f - m_loadedFieldCount] = value;
    }
    if (m_hay->built) m_hay->own.insert(loadedRow, searchKeyOf(loadedRow));
    const int v = visibleRow(loadedRow);
    if (v >= 0) emit dataChanged(index(v, 0), index(v, columnCount() - 1));
    emit viewChanged();
}

QVariant ListModel::value(int visibleRow, const QString& field) const {
    return loadedValue(loadedRow(visibleRow), field);
}

QString ListModel::text(int visibleRow, const QString& field) const {
    return ValueText(value(visibleRow, field));
}

int ListModel::find(const QString& field, const QString& text) const {
    const int f = fieldIndex(field);
    if (f < 0) return -1;
    for (int i = 0; i < m_visible.size(); ++i)
        if (ValueText(cell(m_visible[i], f)) == text) return i;
    return -1;
}

Decimal ListModel::sum(const QString& field) const {
    const int f = fieldIndex(field);
    Decimal total;
    if (f < 0) return total;
    if (f < m_loadedFieldCount) {
        // Read in place: the goods window sums 100,000 rows at every keystroke.
        for (int r : m_visible)
            total += Decimal::fromVariant(m_rows[r].at(f));
        return total;
    }
    for (int r : m_visible)
        total += Decimal::fromVariant(cell(r, f));
    return total;
}
