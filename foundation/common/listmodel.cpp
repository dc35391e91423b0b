#include "listmodel.h"
#include "dataaccess.h"
#include "textutil.h"
#include <QHash>
#include <QSqlRecord>
#include <algorithm>
#include <future>
#include <optional>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

bool IsIgnoredSearchChar(QChar c) {
    static const QString ignored = QStringLiteral("!\"%&',=?@[\\]^");
    return ignored.contains(c);
}

QString SearchForm(const QString& text) {
    return SearchFold(text);
}

// The folded search texts of the loaded rows, held as runs: each run is one text, its entries'
// texts one after the other (each ends in kSearchTextSep, the last field's), with where each entry's
// text ends and the loaded row each entry is. A search looks for the key along a few long texts
// instead of in a text per row, and the workers' parts become runs as they are, without a step per
// row.
struct ListModel::Haystack {
    struct Run {
        int firstRow = 0;
        QString text;
        std::vector<qsizetype> ends; // per entry: one past the end of its text
        std::vector<int> rows;       // per entry: its loaded row, -1 for none; empty: firstRow + place
        std::vector<QVariant> keys;  // per entry, while a worker's part waits to be put in place
        // Folds a row's joined texts onto the run.
        void add(QStringView texts) {
            SearchFoldAppend(texts, text);
            ends.push_back(text.size());
        }
        void addFolded(QStringView folded) {
            text += folded;
            ends.push_back(text.size());
        }
        qsizetype begin(size_t i) const { return i ? ends[i - 1] : 0; }
        int rowOf(size_t i) const { return rows.empty() ? firstRow + int(i) : rows[i]; }
    };
    // What the workers made, put together on a thread of its own once the last one is done.
    struct Merged {
        std::vector<Run> parts;   // those read, in the list's order; when walked, the runs
        std::vector<int> missing; // when walked: the loaded rows no part holds
        bool walked = false;
    };
    std::future<Merged> merge;
    void dropJobs() { merge = {}; } // waits for the workers still folding
    // The rows' keys as integers, when every key is one and they rise.
    static bool risingKeys(const QList<QVariantList>& rows, std::vector<qlonglong>& keys);
    static bool walk(const std::vector<qlonglong>& loaded, std::vector<Run>& parts, std::vector<int>& missing);

    std::vector<Run> runs; // every loaded row once when built, but those in own
    bool built = false;
    QHash<int, QString> own; // rows keyed from their own fields after the runs were made

    void clear() {
        runs.clear();
        own.clear();
        built = false;
    }
    // Marks the rows whose text holds the key (which is not empty).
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
                // The entry the match starts in: mostly the next one or close to it.
                int steps = 0;
                while (i < n && run.ends[i] <= at && ++steps < 8)
                    ++i;
                if (i < n && run.ends[i] <= at)
                    i = size_t(std::upper_bound(run.ends.begin() + qsizetype(i), run.ends.end(), at) -
                               run.ends.begin());
                if (i >= n) break;
                // Only a match inside the entry's own text counts: a key holding the separator
                // could otherwise run on into the next one.
                if (at + k <= run.ends[i]) {
                    const int row = run.rowOf(i);
                    if (row >= 0) hit[size_t(row)] = 1;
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

ListModel::~ListModel() {
    m_hay->dropJobs(); // waits for the workers, before the rows they pair go
}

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
    m_hay->dropJobs(); // waits for the texts of the rows going away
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

namespace {
// The calling thread yields to every other thread of normal priority.
void lowestPriority() {
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 19);
#endif
}
} // namespace

namespace {
// A key of one integer type (ids) as an integer: QVariant's own comparison costs more than the
// rest of putting a row's text in place, and the first search pays that for every row.
bool integerKey(const QVariant& v, qlonglong& out) {
    if (v.typeId() == QMetaType::LongLong) {
        out = *static_cast<const qlonglong*>(v.constData());
        return true;
    }
    if (v.typeId() == QMetaType::Int) {
        out = *static_cast<const int*>(v.constData());
        return true;
    }
    return false;
}
} // namespace

void ListModel::loadLazy(const RowReader& read, const QStringList& pagedFields, RowFetcher fetch,
                         const QStringList& searchFields, SearchTexts texts) {
    m_hay->dropJobs(); // waits for the texts of the rows going away
    // The search texts are read and folded on workers, one per part, while the rows are read here
    // and the window paints; the first search waits for what is left of them. The workers start
    // first and run at the lowest priority: on the cores the window leaves free they have the
    // texts of 100,000 goods ready by the first paint, and where every core is busy they take
    // nothing from the window's own reading (the first search then waits for them). Started after
    // the rows, they made a key typed at once after the first paint wait 300 ms and more; started
    // first at the same priority, they made the first paint wait as long.
    // A search through the database until the texts are ready was measured and not taken: the
    // same fold in SQL over the list takes about twice what one worker takes to read and fold all
    // of it, and three to four times what three workers take, so waiting for the workers' rest is
    // always the quicker answer.
    std::vector<std::future<std::optional<Haystack::Run>>> jobs;
    if (!searchFields.isEmpty() && texts) {
        for (TextPart& part : texts()) {
            jobs.push_back(std::async(std::launch::async, [part = std::move(part)]() -> std::optional<Haystack::Run> {
                lowestPriority();
                Haystack::Run run;
                const bool read = part([&run](const QVariant& key, const QString& texts) {
                    run.add(texts);
                    run.keys.push_back(key);
                });
                if (!read) return std::nullopt;
                return run;
            }));
        }
    }
    QStringList fields;
    QList<QVariantList> rows;
    read(fields, rows);
    resetRows(fields + pagedFields, rows, int(fields.size()), std::move(fetch));
    rows = {}; // the model's rows are its own: nothing shares them while the parts are paired
    if (jobs.empty()) return;
    m_searchFields = searchFields;
    // The parts are paired with the rows on a thread of their own too, so that the first search
    // finds them ready: the rows stay as they are until the pairing is taken (whatever changes
    // them takes it first).
    m_hay->merge = std::async(std::launch::async, [jobs = std::move(jobs), rows = &m_rows]() mutable {
        Haystack::Merged m;
        std::vector<qlonglong> loaded;
        const bool rising = Haystack::risingKeys(*rows, loaded); // while the workers fold
        for (auto& job : jobs) {
            std::optional<Haystack::Run> part = job.get();
            if (part) m.parts.push_back(std::move(*part)); // a part not read: its rows keyed from their fields
        }
        if (rising && !m.parts.empty()) m.walked = Haystack::walk(loaded, m.parts, m.missing);
        return m;
    });
}

bool ListModel::Haystack::risingKeys(const QList<QVariantList>& rows, std::vector<qlonglong>& keys) {
    const size_t n = size_t(rows.size());
    keys.resize(n);
    for (size_t r = 0; r < n; ++r)
        if (!integerKey(rows.at(qsizetype(r)).at(0), keys[r]) || (r > 0 && keys[r] <= keys[r - 1])) return false;
    return true;
}

bool ListModel::Haystack::walk(const std::vector<qlonglong>& loaded, std::vector<Run>& parts,
                               std::vector<int>& missing) {
    // The parts hand their rows over in the list's order. With integer keys rising on both sides
    // one walk pairs them: a part's entry whose key the list lacks is passed over, a loaded row no
    // part holds is keyed from its own fields, and a part whose entries are loaded rows one after
    // the other is a run as it stands. False (and the parts as they came) otherwise.
    const size_t n = loaded.size();
    struct Placed {
        int first = 0;
        std::vector<int> map;
    };
    std::vector<Placed> placed(parts.size());
    size_t r = 0;
    bool havePrevious = false;
    qlonglong previous = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        const std::vector<QVariant>& keys = parts[p].keys;
        const size_t m = keys.size();
        Placed& at = placed[p];
        bool identity = true;
        for (size_t i = 0; i < m; ++i) {
            qlonglong k;
            if (!integerKey(keys[i], k) || (havePrevious && k <= previous)) return false;
            havePrevious = true;
            previous = k;
            while (r < n && loaded[r] < k)
                missing.push_back(int(r++));
            const int row = r < n && loaded[r] == k ? int(r++) : -1;
            if (identity) {
                if (i == 0 && row >= 0) {
                    at.first = row;
                    continue;
                }
                if (row >= 0 && row == at.first + int(i)) continue;
                identity = false;
                at.map.reserve(m);
                for (size_t j = 0; j < i; ++j)
                    at.map.push_back(at.first + int(j));
            }
            at.map.push_back(row);
        }
    }
    while (r < n)
        missing.push_back(int(r++));
    for (size_t p = 0; p < parts.size(); ++p) {
        parts[p].firstRow = placed[p].first;
        parts[p].rows = std::move(placed[p].map);
        parts[p].keys = {};
    }
    return true;
}

void ListModel::takeHaystackJob() {
    if (!m_hay->merge.valid()) return;
    Haystack::Merged merged = m_hay->merge.get();
    m_hay->dropJobs();
    if (merged.parts.empty()) return; // built from the rows' own fields when a search needs it
    m_hay->clear();
    if (merged.walked) {
        m_hay->runs = std::move(merged.parts);
        for (int row : merged.missing)
            m_hay->own.insert(row, SearchForm(searchTextOf(row)));
        m_hay->built = true;
        return;
    }
    // Otherwise (keys of another kind, or out of order) each row takes the text of its key, once,
    // and a row no part holds is keyed from its own fields.
    const std::vector<Haystack::Run>& parts = merged.parts;
    QHash<QString, std::pair<size_t, size_t>> byKey;
    for (size_t p = 0; p < parts.size(); ++p)
        for (size_t i = 0; i < parts[p].keys.size(); ++i)
            byKey.insert(ValueText(parts[p].keys[i]), {p, i});
    Haystack::Run all;
    for (int row = 0; row < m_rows.size(); ++row) {
        const auto it = byKey.find(ValueText(m_rows[row].at(0)));
        if (it == byKey.end()) {
            all.add(searchTextOf(row));
            continue;
        }
        const Haystack::Run& part = parts[it->first];
        const qsizetype from = part.begin(it->second);
        all.addFolded(QStringView(part.text).sliced(from, part.ends[it->second] - from));
        byKey.erase(it);
    }
    m_hay->runs.push_back(std::move(all));
    m_hay->built = true;
}

void ListModel::ensureHaystack() {
    takeHaystackJob();
    if (m_hay->built) return;
    m_hay->clear();
    Haystack::Run all;
    for (int r = 0; r < m_rows.size(); ++r)
        all.add(searchTextOf(r));
    m_hay->runs.push_back(std::move(all));
    m_hay->built = true;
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
    takeHaystackJob();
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

QString ListModel::searchTextOf(int loadedRow) const {
    // The search fields joined, each followed by the separator, and folded as one text: the key is
    // trimmed and never holds the separator, so it is found exactly where it would be found in one
    // of the fields folded alone.
    QString h;
    for (const QString& f : m_searchFields) {
        const int i = fieldIndex(f);
        if (i >= 0) h += ValueText(cell(loadedRow, i));
        h += QChar(kSearchTextSep);
    }
    return h;
}

void ListModel::rebuild() {
    takeHaystackJob();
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
    takeHaystackJob(); // the workers' texts paired with the rows as they were read
    if (f < m_loadedFieldCount) {
        m_rows[loadedRow][f] = value;
    } else {
        cell(loadedRow, f); // fetched first, so the other paged fields stay
        m_pagedRows[loadedRow][f - m_loadedFieldCount] = value;
    }
    if (m_hay->built) m_hay->own.insert(loadedRow, SearchForm(searchTextOf(loadedRow)));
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

