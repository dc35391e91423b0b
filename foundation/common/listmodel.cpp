#include "listmodel.h"
#include "datasource.h"
#include "dataaccess.h"
#include "textutil.h"
#include <QHash>
#include <QSqlRecord>
#include <algorithm>
#include <cstring>
#include <numeric>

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

// A column of ListRows. Kind Empty holds NULLs only so far; Num holds whole numbers and reals
// (the engine gives a numeric column's whole values as integers and the others as reals), each as
// its 64 bits with its type; Text holds texts one after the other; both mark their NULLs. Any holds
// the values as they came, once a value or a NULL did not fit.
struct ListRows::Store {
    struct Column {
        enum Kind { Empty, Num, Text, Any } kind = Empty;
        enum NumType : quint8 { LongLong, Int, Double };
        int nullType = -1; // of the NULLs (QMetaType::UnknownType: invalid), -1 none yet
        std::vector<qint64> nums;   // Num: the value's bits
        std::vector<quint8> types;  // Num: per row, a NumType
        QString pool;               // Text: the texts one after the other
        std::vector<quint32> ends;  // Text: per row, one past the end of its text
        std::vector<bool> nulls;    // packed kinds: per row
        QList<QVariant> any;
        int size = 0;

        QVariant nullValue() const {
            return nullType == QMetaType::UnknownType ? QVariant() : QVariant(QMetaType(nullType));
        }
        double real(size_t r) const {
            double d;
            std::memcpy(&d, &nums[r], sizeof d);
            return d;
        }
        QVariant at(int r) const {
            if (kind == Any) return any.at(r);
            const size_t i = size_t(r);
            if (nulls[i]) return nullValue();
            if (kind == Num) {
                switch (types[i]) {
                case Int:
                    return QVariant(int(nums[i]));
                case Double:
                    return QVariant(real(i));
                default:
                    return QVariant(qlonglong(nums[i]));
                }
            }
            const quint32 from = r ? ends[i - 1] : 0;
            return QVariant(pool.mid(from, ends[i] - from));
        }
        // The packed kind of a value that is not NULL; Any when none fits.
        static Kind kindOf(const QVariant& v) {
            switch (v.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::Double:
                return Num;
            case QMetaType::QString:
                return Text;
            default:
                return Any;
            }
        }
        static bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }
        void toAny() {
            if (kind == Any) return;
            QList<QVariant> values;
            values.reserve(size);
            for (int r = 0; r < size; ++r)
                values << at(r);
            *this = Column{Any, nullType, {}, {}, {}, {}, {}, std::move(values), size};
        }
        // Makes room for values of kind k in a column that held only NULLs so far.
        void become(Kind k) {
            kind = k;
            if (k == Num) {
                nums.assign(size_t(size), 0);
                types.assign(size_t(size), LongLong);
            }
            if (k == Text) ends.assign(size_t(size), 0);
        }
        // Whether v may be packed here as it is.
        bool fits(const QVariant& v) const {
            if (kind == Any) return true;
            if (isNullValue(v)) return nullType < 0 || nullType == v.typeId();
            const Kind k = kindOf(v);
            return k != Any && (kind == Empty || k == kind);
        }
        void push(const QVariant& v) {
            if (!fits(v)) toAny();
            if (kind == Any) {
                any << v;
                ++size;
                return;
            }
            const bool null = isNullValue(v);
            if (null) nullType = v.typeId();
            if (!null && kind == Empty) become(kindOf(v));
            nulls.push_back(null);
            if (kind == Num) {
                qint64 bits = 0;
                NumType type = LongLong;
                if (!null) {
                    if (v.typeId() == QMetaType::Double) {
                        const double d = *static_cast<const double*>(v.constData());
                        std::memcpy(&bits, &d, sizeof bits);
                        type = Double;
                    } else {
                        bits = v.toLongLong();
                        type = v.typeId() == QMetaType::Int ? Int : LongLong;
                    }
                }
                nums.push_back(bits);
                types.push_back(type);
            } else if (kind == Text) {
                if (!null) pool += *static_cast<const QString*>(v.constData());
                ends.push_back(quint32(pool.size()));
            }
            ++size;
        }
        void squeeze() {
            nums.shrink_to_fit();
            types.shrink_to_fit();
            pool.squeeze();
            ends.shrink_to_fit();
            nulls.shrink_to_fit();
            any.squeeze();
        }
        void append(Column&& next) {
            const bool nullsFit = next.nullType < 0 || nullType < 0 || next.nullType == nullType;
            if (kind == Any || next.kind == Any || !nullsFit ||
                (next.kind != kind && kind != Empty && next.kind != Empty)) {
                toAny();
                for (int r = 0; r < next.size; ++r)
                    any << next.at(r);
                size += next.size;
                return;
            }
            if (kind == Empty && next.kind != Empty) become(next.kind);
            if (nullType < 0) nullType = next.nullType;
            const size_t rows = size_t(next.size);
            if (next.kind == Empty) { // NULLs only
                if (kind == Num) {
                    nums.resize(nums.size() + rows, 0);
                    types.resize(types.size() + rows, LongLong);
                }
                if (kind == Text) ends.resize(ends.size() + rows, quint32(pool.size()));
            } else {
                nums.insert(nums.end(), next.nums.begin(), next.nums.end());
                types.insert(types.end(), next.types.begin(), next.types.end());
                const quint32 shift = quint32(pool.size());
                pool += next.pool;
                for (quint32 e : next.ends)
                    ends.push_back(e + shift);
            }
            nulls.insert(nulls.end(), next.nulls.begin(), next.nulls.end());
            size += next.size;
        }
    };
    std::vector<Column> columns;
    int rows = 0;

    // A column for every field up to count, the new ones NULL (invalid) for the rows so far.
    void widen(size_t count) {
        while (columns.size() < count) {
            Column c;
            for (int r = 0; r < rows; ++r)
                c.push(QVariant());
            columns.push_back(std::move(c));
        }
    }
};

ListRows::ListRows() : d(std::make_unique<Store>()) {}
ListRows::~ListRows() = default;
ListRows::ListRows(ListRows&& other) noexcept : d(std::move(other.d)) {
    other.d = std::make_unique<Store>();
}
ListRows& ListRows::operator=(ListRows&& other) noexcept {
    std::swap(d, other.d);
    *other.d = Store();
    return *this;
}
ListRows::ListRows(const QList<QVariantList>& rows) : ListRows() {
    for (const QVariantList& r : rows)
        append(r);
}

void ListRows::append(const QVariantList& row, int count) {
    const size_t n = count < 0 ? size_t(row.size()) : std::min(size_t(count), size_t(row.size()));
    d->widen(n);
    for (size_t f = 0; f < d->columns.size(); ++f)
        d->columns[f].push(f < n ? row.at(qsizetype(f)) : QVariant());
    ++d->rows;
}

void ListRows::append(ListRows&& next) {
    if (next.d->rows == 0) return;
    if (d->rows == 0) {
        std::swap(d, next.d);
        *next.d = Store();
        return;
    }
    d->widen(next.d->columns.size());
    next.d->widen(d->columns.size());
    for (size_t f = 0; f < d->columns.size(); ++f)
        d->columns[f].append(std::move(next.d->columns[f]));
    d->rows += next.d->rows;
    *next.d = Store();
}

bool ListRows::addNumbers(const QList<int>& rows, int f, Decimal& total) const {
    if (f < 0 || size_t(f) >= d->columns.size()) return false;
    using Column = Store::Column;
    const Column& c = d->columns[size_t(f)];
    if (c.kind == Column::Empty) return true; // NULLs only
    if (c.kind != Column::Num) return false;
    // Read in place: the goods window sums 100,000 rows at every keystroke. A NULL adds nothing.
    for (int r : rows) {
        const size_t i = size_t(r);
        if (c.nulls[i]) continue;
        switch (c.types[i]) {
        case Column::Double:
            total += Decimal::fromDouble(c.real(i));
            break;
        default: {
            // As fromVariant reads a whole number: itself within the range, its refusal beyond.
            const qint64 n = c.nums[i];
            constexpr qint64 most = Decimal::MaxRaw / Decimal::Scale;
            if (n <= most && n >= -most)
                total += Decimal((long long)n);
            else
                total += Decimal::fromVariant(QVariant(qlonglong(n)));
        }
        }
    }
    return true;
}

void ListRows::squeeze() {
    for (Store::Column& c : d->columns)
        c.squeeze();
}

int ListRows::size() const {
    return d->rows;
}

QVariant ListRows::value(int row, int f) const {
    if (row < 0 || row >= d->rows || f < 0 || size_t(f) >= d->columns.size()) return {};
    return d->columns[size_t(f)].at(row);
}

QVariantList ListRows::row(int r) const {
    QVariantList out;
    out.reserve(qsizetype(d->columns.size()));
    for (size_t f = 0; f < d->columns.size(); ++f)
        out << value(r, int(f));
    return out;
}

bool ListRows::textAt(int row, int f, QStringView& text) const {
    if (row < 0 || row >= d->rows || f < 0 || size_t(f) >= d->columns.size()) return false;
    const Store::Column& c = d->columns[size_t(f)];
    if (c.kind != Store::Column::Text || c.nulls[size_t(row)]) return false;
    const quint32 from = row ? c.ends[size_t(row) - 1] : 0;
    text = QStringView(c.pool).sliced(from, c.ends[size_t(row)] - from);
    return true;
}

void ListRows::set(int row, int f, const QVariant& value) {
    if (row < 0 || row >= d->rows || f < 0) return;
    d->widen(size_t(f) + 1);
    Store::Column& c = d->columns[size_t(f)];
    c.toAny(); // a value changed in place: rare, and a packed text cannot grow where it lies
    c.any[row] = value;
}

// The search keys of the loaded rows, held as runs: each run is one text, its rows' keys one after
// the other (each ends in kSearchTextSep, the last field's), with where each row's key ends. A
// search looks for the key along a few long texts instead of in a text per row; keys read with the
// rows are a run as they come.
//
// The rows found for the last few keys are kept (as long as the keys stay as they are): a key typed
// on looks only among the rows its shorter key found, and a key taken back finds its rows again
// without a search at all.
struct ListModel::Haystack {
    struct Run {
        int firstRow = 0;
        QByteArray text;             // UTF-8
        std::vector<qsizetype> ends; // per row from firstRow: one past the end of its key
        void add(const QString& key) {
            text += key.toUtf8();
            ends.push_back(text.size());
        }
    };
    // The loaded rows whose key holds a key searched, rising; all: every loaded row (rows empty).
    struct Found {
        QString key;
        bool all = false;
        std::vector<int> rows;
    };
    static constexpr size_t kKeptResults = 8;

    std::vector<Run> runs; // every loaded row once when built, but those in own
    bool built = false;
    QHash<int, QString> own;  // rows keyed from their own fields after the runs were made
    std::vector<int> unkeyed; // rows read without a key, keyed from their fields at the first search
    std::vector<Found> found; // the latest last

    void clear() {
        runs.clear();
        own.clear();
        unkeyed.clear();
        found.clear();
        built = false;
    }
    // A row's key changed: what was found before may no longer hold.
    void forgetFound() { found.clear(); }

    // Whether the row's own key holds the typed one (UTF-8 needle and the key as typed).
    bool rowHolds(int row, const QByteArray& needle, const QString& key) const {
        if (!own.isEmpty()) {
            const auto it = own.constFind(row);
            if (it != own.cend()) return it->contains(key);
        }
        for (const Run& run : runs) {
            const qsizetype i = qsizetype(row) - run.firstRow;
            if (i < 0 || i >= qsizetype(run.ends.size())) continue;
            const qsizetype from = i ? run.ends[size_t(i) - 1] : 0;
            const qsizetype length = run.ends[size_t(i)] - from;
            return length >= needle.size() &&
                   memmem(run.text.constData() + from, size_t(length), needle.constData(), size_t(needle.size()));
        }
        return false;
    }

    // Marks the rows whose key holds the typed one (which is not empty), along every run.
    template <typename Hit>
    void scan(const QByteArray& needle, Hit&& hit) const {
        const qsizetype k = needle.size();
        for (const Run& run : runs) {
            const char* const text = run.text.constData();
            const qsizetype length = run.text.size();
            const size_t n = run.ends.size();
            size_t i = 0;
            qsizetype from = 0;
            for (;;) {
                const void* found = from < length ? memmem(text + from, size_t(length - from), needle.constData(), size_t(k))
                                                  : nullptr;
                if (!found) break;
                const qsizetype at = static_cast<const char*>(found) - text;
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
                    hit(run.firstRow + int(i));
                    from = run.ends[i];
                } else {
                    from = at + 1;
                }
            }
        }
    }

    // The rows (of rowCount loaded) whose key holds the typed one (not empty), rising.
    const Found& find(const QString& key, int rowCount) {
        for (size_t i = 0; i < found.size(); ++i)
            if (found[i].key == key) {
                // The latest last, so that the oldest goes first.
                std::rotate(found.begin() + qsizetype(i), found.begin() + qsizetype(i) + 1, found.end());
                return found.back();
            }
        const QByteArray needle = key.toUtf8();
        // The fewest rows a shorter key found, that hold every row this one finds.
        const Found* among = nullptr;
        for (const Found& f : found)
            if (!f.all && key.contains(f.key) && (!among || f.rows.size() < among->rows.size())) among = &f;
        Found out;
        out.key = key;
        if (among) {
            out.rows.reserve(among->rows.size());
            for (int r : among->rows)
                if (rowHolds(r, needle, key)) out.rows.push_back(r);
        } else if (own.isEmpty() && runs.size() <= 1 && (runs.empty() || runs[0].firstRow == 0)) {
            // One run over the rows in their order: the rows come rising as they are found.
            out.rows.reserve(size_t(rowCount));
            scan(needle, [&out](int r) { out.rows.push_back(r); });
        } else {
            std::vector<char> hit(size_t(rowCount), 0);
            scan(needle, [&hit](int r) { hit[size_t(r)] = 1; });
            for (auto it = own.cbegin(); it != own.cend(); ++it)
                hit[size_t(it.key())] = it.value().contains(key) ? 1 : 0;
            for (int r = 0; r < rowCount; ++r)
                if (hit[size_t(r)]) out.rows.push_back(r);
        }
        if (int(out.rows.size()) == rowCount) {
            out.all = true;
            out.rows = {};
        } else if (out.rows.capacity() > 2 * out.rows.size() + 1024) {
            out.rows.shrink_to_fit(); // kept while the key is among the last ones
        }
        if (found.size() >= kKeptResults) found.erase(found.begin());
        found.push_back(std::move(out));
        return found.back();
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

namespace {
// The rows of a query from its current position, their first count values.
ListRows readRows(QSqlQuery& query, qsizetype count) {
    ListRows rows;
    QVariantList r(count);
    while (query.next()) {
        for (qsizetype i = 0; i < count; ++i)
            r[i] = query.value(int(i));
        rows.append(r);
    }
    return rows;
}
} // namespace

void ListModel::load(QSqlQuery& query) {
    QStringList fields;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        fields << rec.fieldName(i);
    resetRows(fields, readRows(query, fields.size()), int(fields.size()), nullptr);
}

void ListModel::load(const SourceRows& rows) {
    setRows(rows.fields, rows.rows);
}

void ListModel::loadAs(QSqlQuery query, const QStringList& fields) {
    resetRows(fields, readRows(query, fields.size()), int(fields.size()), nullptr);
}

void ListModel::setRows(const QStringList& fields, const QList<QVariantList>& rows) {
    resetRows(fields, ListRows(rows), int(fields.size()), nullptr);
}

void ListModel::resetRows(const QStringList& fields, ListRows&& rows, int loadedFields, RowFetcher fetch,
                          SearchKeys* keys) {
    beginResetModel();
    m_fields = fields;
    m_rows = std::move(rows);
    m_rows.squeeze(); // held as long as the list: without the room left for more rows
    m_wholeSums.clear();
    m_loadedFieldCount = loadedFields;
    m_fetch = std::move(fetch);
    m_pagedRows.clear();
    m_columnField.clear();
    for (const ColumnSpec& c : m_columns)
        m_columnField << fieldIndex(c.field);
    m_hay->clear();
    if (keys && !m_searchFields.isEmpty() && keys->size() == m_rows.size()) {
        // The keys read with the rows are the search index as they stand: the first search finds
        // it in place, as every later one does.
        Haystack::Run run;
        run.text = std::move(keys->text);
        run.text.squeeze();
        run.ends = std::move(keys->ends);
        run.ends.shrink_to_fit();
        m_hay->runs.push_back(std::move(run));
        m_hay->unkeyed = std::move(keys->none);
        m_hay->built = true;
    }
    endResetModel();
    rebuild();
}

void ListModel::loadLazy(const RowReader& read, const QStringList& pagedFields, RowFetcher fetch,
                         const QStringList& searchFields) {
    QStringList fields;
    ListRows rows;
    SearchKeys keys;
    read(fields, rows, keys);
    m_searchFields = searchFields;
    resetRows(fields + pagedFields, std::move(rows), int(fields.size()), std::move(fetch), &keys);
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
    if (m_hay->unkeyed.empty()) return;
    for (int r : m_hay->unkeyed)
        if (!m_hay->own.contains(r)) m_hay->own.insert(r, searchKeyOf(r));
    m_hay->unkeyed.clear();
    m_hay->forgetFound();
}

namespace {
// Rows read at a time for the paged fields: a screen or two of the grid in one statement.
constexpr int kPagedBlock = 200;
} // namespace

void ListModel::fetchPaged(int loadedRow) const {
    QList<int> wanted{loadedRow};
    const int from = int(m_visible.indexOf(loadedRow));
    for (int v = from + 1; from >= 0 && v < m_visible.size() && wanted.size() < kPagedBlock; ++v)
        if (!m_pagedRows.contains(m_visible[v])) wanted << m_visible[v];
    QVariantList keys;
    QHash<QString, QList<int>> rowsOfKey;
    for (int r : wanted) {
        const QVariant key = m_rows.value(r, 0);
        keys << key;
        rowsOfKey[ValueText(key)] << r;
    }
    const int paged = int(m_fields.size()) - m_loadedFieldCount;
    for (const QVariantList& got : m_fetch(keys)) {
        const QVariantList values = got.mid(1, paged);
        for (int r : rowsOfKey.value(ValueText(got.value(0))))
            m_pagedRows.insert(r, values);
    }
    // A row the fetch no longer finds (deleted meanwhile) shows empty cells instead of asking again.
    for (int r : wanted)
        if (!m_pagedRows.contains(r)) m_pagedRows.insert(r, QVariantList(paged));
}

QVariant ListModel::cell(int loadedRow, int f) const {
    if (f < m_loadedFieldCount) return m_rows.value(loadedRow, f);
    auto it = m_pagedRows.constFind(loadedRow);
    if (it == m_pagedRows.cend()) {
        fetchPaged(loadedRow);
        it = m_pagedRows.constFind(loadedRow);
    }
    return it->value(f - m_loadedFieldCount);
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
    const Haystack::Found* found = nullptr;
    if (!m_key.isEmpty()) {
        ensureHaystack();
        found = &m_hay->find(m_key, m_rows.size());
    }
    beginResetModel();
    // Room for every row is kept from one search to the next: a key taken back shows many rows
    // again, and a fresh block for them would cost the keystroke more than the search.
    const int n = m_rows.size();
    if (!found || found->all) {
        m_visible.resize(n);
        if (!m_filter) {
            std::iota(m_visible.begin(), m_visible.end(), 0);
        } else {
            int* out = m_visible.data();
            int shown = 0;
            for (int i = 0; i < n; ++i)
                if (m_filter(*this, i)) out[shown++] = i;
            m_visible.resize(shown);
        }
    } else {
        m_visible.resize(qsizetype(found->rows.size()));
        int* out = m_visible.data();
        int shown = 0;
        for (int i : found->rows)
            if (!m_filter || m_filter(*this, i)) out[shown++] = i;
        m_visible.resize(shown);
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
        m_rows.set(loadedRow, f, value);
        m_wholeSums.remove(f);
    } else {
        cell(loadedRow, f); // fetched first, so the other paged fields stay
        QVariantList& paged = m_pagedRows[loadedRow];
        if (f - m_loadedFieldCount < paged.size()) paged[f - m_loadedFieldCount] = value;
    }
    if (m_hay->built) {
        m_hay->own.insert(loadedRow, searchKeyOf(loadedRow));
        m_hay->forgetFound();
    }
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
    QStringView held;
    for (int i = 0; i < m_visible.size(); ++i) {
        // A held text is compared where it lies: the goods window finds its row among 100,000.
        if (f < m_loadedFieldCount && m_rows.textAt(m_visible[i], f, held)) {
            if (held == text) return i;
        } else if (ValueText(cell(m_visible[i], f)) == text) {
            return i;
        }
    }
    return -1;
}

Decimal ListModel::sum(const QString& field) const {
    const int f = fieldIndex(field);
    Decimal total;
    if (f < 0) return total;
    if (f < m_loadedFieldCount) {
        // With every row shown (the list as opened, or a search box emptied) the total is the
        // list's own, summed once.
        const bool whole = m_visible.size() == m_rows.size();
        if (whole) {
            const auto cached = m_wholeSums.constFind(f);
            if (cached != m_wholeSums.cend()) return *cached;
        }
        if (m_rows.addNumbers(m_visible, f, total)) {
            if (whole) m_wholeSums.insert(f, total);
            return total;
        }
        for (int r : m_visible)
            total += Decimal::fromVariant(m_rows.value(r, f));
        return total;
    }
    for (int r : m_visible)
        total += Decimal::fromVariant(cell(r, f));
    return total;
}
