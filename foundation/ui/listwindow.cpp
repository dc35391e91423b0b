#include "listwindow.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "sheets.h"
#include "textutil.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <stdexcept>

namespace {
class SearchKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const QString t = static_cast<QKeyEvent*>(e)->text();
        return t.size() == 1 && IsIgnoredSearchChar(t[0]);
    }
};

// Buttons of list windows and record dialogs never act on Enter by themselves: Enter searches or
// moves on, F5 is the default action.
void plainButtons(QWidget* root) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}
} // namespace

bool IsIgnoredSearchChar(QChar c) {
    static const QString ignored = QStringLiteral("!\"%&',=?@[\\]^");
    return ignored.contains(c);
}

void InstallSearchKeyFilter(QLineEdit* box) {
    box->installEventFilter(new SearchKeyFilter(box));
}

QString SearchForm(const QString& text) {
    return SearchFold(text);
}

// ---- the footer ----

class GridFooter : public QWidget {
public:
    explicit GridFooter(QTableView* grid) : QWidget(grid->parentWidget()), m_grid(grid) {
        setMinimumHeight(fontMetrics().height() + 8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
        connect(grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }
    void setTexts(const QHash<int, QString>& texts) {
        m_texts = texts;
        update();
    }
    QString text(int column) const { return m_texts.value(column); }
    bool empty() const { return m_texts.isEmpty(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().windowText().color());
        QHeaderView* h = m_grid->horizontalHeader();
        const int offset = m_grid->frameWidth() +
                           (m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0);
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
            if (h->isSectionHidden(it.key())) continue;
            const int x = h->sectionViewportPosition(it.key()) + offset;
            const QRect r(x + 3, 0, h->sectionSize(it.key()) - 6, height());
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                       fontMetrics().elidedText(it.value(), Qt::ElideRight, r.width()));
        }
    }

private:
    QTableView* m_grid;
    QHash<int, QString> m_texts;
};

// ---- the model ----

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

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

void ListModel::setRows(const QStringList& fields, const QList<QVariantList>& rows) {
    resetRows(fields, rows, int(fields.size()), nullptr);
}

void ListModel::resetRows(const QStringList& fields, const QList<QVariantList>& rows, int loadedFields,
                          RowFetcher fetch) {
    m_haystackJobs.clear(); // waits for the texts of the rows going away
    beginResetModel();
    m_fields = fields;
    m_rows = rows;
    m_loadedFieldCount = loadedFields;
    m_fetch = std::move(fetch);
    m_pagedRows = m_fetch ? QList<QVariantList>(rows.size()) : QList<QVariantList>();
    m_columnField.clear();
    for (const ColumnSpec& c : m_columns)
        m_columnField << fieldIndex(c.field);
    m_haystack.clear();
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

void ListModel::loadLazy(QSqlQuery& query, const QStringList& pagedFields, RowFetcher fetch,
                         const QStringList& searchFields, SearchTexts texts) {
    m_haystackJobs.clear(); // waits for the texts of the rows going away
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
    std::vector<std::future<FoldedTexts>> jobs;
    if (!searchFields.isEmpty() && texts) {
        for (TextPart& part : texts()) {
            jobs.push_back(std::async(std::launch::async, [part = std::move(part)]() -> FoldedTexts {
                lowestPriority();
                QList<std::pair<QVariant, QString>> folded;
                const bool read = part([&folded](const QVariant& key, const QString& texts) {
                    folded.append({key, SearchForm(texts)});
                });
                if (!read) return std::nullopt;
                return folded;
            }));
        }
    }
    QStringList fields;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        fields << rec.fieldName(i);
    const int loaded = int(fields.size());
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList r;
        r.reserve(loaded);
        for (int i = 0; i < loaded; ++i)
            r << query.value(i);
        rows << r;
    }
    resetRows(fields + pagedFields, rows, loaded, std::move(fetch));
    if (!jobs.empty()) {
        m_searchFields = searchFields;
        m_haystackJobs = std::move(jobs);
    }
}

void ListModel::takeHaystackJob() {
    if (m_haystackJobs.empty()) return;
    // Moved, not copied: the first search pays every step here for 100,000 rows.
    QList<std::pair<QVariant, QString>> folded;
    bool any = false;
    for (std::future<FoldedTexts>& job : m_haystackJobs) {
        FoldedTexts part = job.get();
        if (!part) continue; // its rows are keyed from their own fields
        any = true;
        if (folded.isEmpty()) {
            folded = std::move(*part);
        } else {
            folded.reserve(folded.size() + part->size());
            for (std::pair<QVariant, QString>& row : *part)
                folded.append(std::move(row));
        }
    }
    m_haystackJobs.clear();
    if (!any) return; // built from the rows' own fields when a search needs it
    // The parts hand their rows over in the loaded order: each row takes the next one, and only a
    // row out of step (added or deleted meanwhile) is looked up by its key.
    QHash<QString, qsizetype> byKey;
    m_haystack.clear();
    m_haystack.reserve(m_rows.size());
    // Keys of one integer type (ids) are compared as integers: QVariant's own comparison costs
    // more than the rest of the step, and the first search pays it for every row.
    auto same = [](const QVariant& a, const QVariant& b) {
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
        if (a.typeId() == QMetaType::Int && b.typeId() == QMetaType::Int)
            return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
        return a == b;
    };
    qsizetype next = 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        const QVariant& key = m_rows[r].at(0);
        if (next < folded.size() && same(folded[next].first, key)) {
            m_haystack << std::move(folded[next++].second);
            continue;
        }
        if (byKey.isEmpty())
            for (qsizetype i = 0; i < folded.size(); ++i)
                byKey.insert(ValueText(folded[i].first), i);
        const auto it = byKey.constFind(ValueText(key));
        // A folded text is never null (it holds the separators at least): a null one was taken by
        // a row of the same key before.
        if (it == byKey.cend() || folded[*it].second.isNull()) {
            m_haystack << haystackOf(r); // a row the workers did not see
        } else {
            m_haystack << std::move(folded[*it].second);
            next = *it + 1;
        }
    }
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
    if (fields != m_searchFields) m_haystack.clear();
    m_searchFields = fields;
    m_key = SearchForm(key);
    rebuild();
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

QString ListModel::haystackOf(int loadedRow) const {
    // One fold over the search fields joined: the key is trimmed and never holds the separator, so
    // it is found exactly where it would be found in one of the fields folded alone.
    QString h;
    for (const QString& f : m_searchFields) {
        const int i = fieldIndex(f);
        if (i >= 0) h += ValueText(cell(loadedRow, i));
        h += QChar(kSearchTextSep);
    }
    return SearchForm(h);
}

void ListModel::rebuild() {
    takeHaystackJob();
    if (!m_key.isEmpty() && m_haystack.size() != m_rows.size()) {
        m_haystack.clear();
        m_haystack.reserve(m_rows.size());
        for (int r = 0; r < m_rows.size(); ++r)
            m_haystack << haystackOf(r);
    }
    beginResetModel();
    m_visible.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_key.isEmpty() && !m_haystack[i].contains(m_key)) continue;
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
    takeHaystackJob();
    if (m_haystack.size() == m_rows.size()) m_haystack[loadedRow] = haystackOf(loadedRow);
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
    for (int r : m_visible)
        total += Decimal::fromVariant(cell(r, f));
    return total;
}

// ---- the window ----

TListWindow::TListWindow(QWidget* parent) : QDialog(parent), m_model(new ListModel(this)) {
    connect(m_model, &ListModel::viewChanged, this, [this] {
        refreshFooter();
        // A reload or a new filter puts the focus on the first row, as a freshly opened list has it.
        if (m_grid && m_model->rowCount() > 0 && !m_grid->currentIndex().isValid()) selectRow(0);
    });
}

TListWindow::~TListWindow() = default;

void TListWindow::bindGrid(QTableView* grid) {
    m_grid = grid;
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setSortIndicatorShown(false);
    connect(grid, &QTableView::doubleClicked, this, [this] { Guard([this] { rowActivated(); }); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int s) { Guard([this, s] { headerClicked(s); }); });
    m_footer = new GridFooter(grid);
    m_footer->setObjectName(grid->objectName() + QStringLiteral("Footer"));
    QWidget* parent = grid->parentWidget();
    auto* box = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
    int at = box ? box->indexOf(grid) : -1;
    if (box && at >= 0) {
        box->insertWidget(at + 1, m_footer);
    } else if (parent && parent->layout()) {
        // A grid laid out some other way gets its footer at the end of the parent's layout.
        parent->layout()->addWidget(m_footer);
    }
}

void TListWindow::bindSearchBox(QLineEdit* box, const QStringList& fields, bool asYouType) {
    m_searchBox = box;
    m_searchFields = fields;
    m_asYouType = asYouType;
    InstallSearchKeyFilter(box);
    connect(box, &QLineEdit::textChanged, this, [this] {
        if (m_asYouType) Guard([this] { runSearch(); });
    });
    connect(box, &QLineEdit::returnPressed, this, [this] { Guard([this] { runSearch(); }); });
}

void TListWindow::runSearch() {
    runSearch(m_searchBox ? m_searchBox->text() : QString());
}

void TListWindow::runSearch(const QString& key) {
    m_model->setSearch(key, m_searchFields);
}

void TListWindow::setColumnSpecs(const QList<ColumnSpec>& columns) {
    m_model->setColumns(columns);
    applyColumns();
}

void TListWindow::applyColumns() {
    if (!m_grid) return;
    const QList<ColumnSpec>& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        const bool shown = !cols[i].hidden && (!cols[i].visible || cols[i].visible());
        m_grid->setColumnHidden(i, !shown);
        if (shown && cols[i].width > 0) m_grid->setColumnWidth(i, cols[i].width);
    }
    refreshFooter();
}

void TListWindow::loadRows(const QString& sql, const QVariantList& params) {
    QSqlQuery q = SelectSql(sql, params);
    m_model->load(q);
}

void TListWindow::loadLazyRows(const QString& sql, const QStringList& pagedFields, ListModel::RowFetcher fetch,
                               const QStringList& searchFields, ListModel::SearchTexts texts,
                               const QVariantList& params) {
    QSqlQuery q = SelectSql(sql, params);
    m_model->loadLazy(q, pagedFields, std::move(fetch), searchFields, std::move(texts));
}

void TListWindow::refreshFooter() {
    if (!m_footer) return;
    QHash<int, QString> texts;
    const QList<ColumnSpec>& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        const ColumnSpec& c = cols[i];
        switch (c.footer) {
        case FooterKind::None:
            break;
        case FooterKind::Text:
            texts.insert(i, c.footerText);
            break;
        case FooterKind::Count:
            texts.insert(i, c.footerText + QString::number(m_model->rowCount()));
            break;
        case FooterKind::Sum: {
            const QString fmt = !c.footerFormat.isEmpty()   ? c.footerFormat
                                : IsNumberPattern(c.format) ? c.format
                                                            : QString();
            const Decimal s = m_model->sum(c.field);
            texts.insert(i, c.footerText + (fmt.isEmpty() ? s.toString() : FormatNumber(s, fmt)));
            break;
        }
        }
    }
    m_footer->setTexts(texts);
}

QString TListWindow::footerText(const QString& field) const {
    const int c = m_model->columnOf(field);
    return m_footer && c >= 0 ? m_footer->text(c) : QString();
}

int TListWindow::currentRow() const {
    if (!m_grid || m_model->rowCount() == 0) return -1;
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() && i.row() < m_model->rowCount() ? i.row() : -1;
}

QVariant TListWindow::currentValue(const QString& field) const {
    return m_model->value(currentRow(), field);
}
QString TListWindow::currentText(const QString& field) const {
    return ValueText(currentValue(field));
}

bool TListWindow::selectWhere(const QString& field, const QString& text) {
    const int r = m_model->find(field, text);
    if (r < 0) return false;
    selectRow(r);
    return true;
}

void TListWindow::selectRow(int visibleRow) {
    if (!m_grid || visibleRow < 0 || visibleRow >= m_model->rowCount()) return;
    int col = 0;
    while (col < m_model->columnCount() && m_grid->isColumnHidden(col))
        ++col;
    const QModelIndex i = m_model->index(visibleRow, std::min(col, m_model->columnCount() - 1));
    m_grid->setCurrentIndex(i);
    m_grid->selectRow(visibleRow);
    m_grid->scrollTo(i);
}

void TListWindow::headerClicked(int section) {
    // A click sorts by the column, the next one turns the order round, the third returns to the
    // loaded order.
    QHeaderView* h = m_grid->horizontalHeader();
    const int loaded = m_model->loadedRow(currentRow());
    if (m_model->sortColumn() != section)
        m_model->sortBy(section, Qt::AscendingOrder);
    else if (m_model->sortOrder() == Qt::AscendingOrder)
        m_model->sortBy(section, Qt::DescendingOrder);
    else
        m_model->sortBy(-1, Qt::AscendingOrder);
    h->setSortIndicatorShown(m_model->sortColumn() >= 0);
    if (m_model->sortColumn() >= 0) h->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    if (loaded >= 0) selectRow(m_model->visibleRow(loaded));
}

SheetData GridSheet(const QTableView* grid, const ListModel& model, const QString& sheetName) {
    SheetData s;
    s.name = sheetName;
    QList<int> cols;
    QHeaderView* h = grid ? grid->horizontalHeader() : nullptr;
    const QList<ColumnSpec>& specs = model.columns();
    for (int visual = 0; visual < specs.size(); ++visual) {
        const int logical = h ? h->logicalIndex(visual) : visual;
        if (logical < 0 || (grid && grid->isColumnHidden(logical))) continue;
        cols << logical;
        s.header << specs[logical].caption;
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c : cols) {
            const ColumnSpec& spec = specs[c];
            const QVariant v = model.value(r, spec.field);
            // Empty cells stay empty (no zero-length text cell).
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                row << QVariant();
            else if (spec.format == QLatin1String("check"))
                row << (Decimal::fromVariant(v).isZero() ? 0 : 1);
            else if (IsNumberPattern(spec.format) || IsNumericValue(v))
                row << Decimal::fromVariant(v).toDouble();
            else
                row << ValueText(v);
        }
        s.rows << row;
    }
    return s;
}

SheetData TListWindow::visibleSheet(const QString& sheetName) const {
    return GridSheet(m_grid, *m_model, sheetName);
}

QString ChooserFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split('|');
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

bool ExportGrid(QWidget* parent, const QTableView* grid, const ListModel& model, const QString& filter) {
    QString path = Files().saveFile(parent, QStringLiteral("导出"), QString(), ChooserFilter(filter));
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) {
        const QStringList parts = filter.split('|');
        QString ext = parts.value(1).section(';', 0, 0);
        ext.remove('*');
        path += ext.isEmpty() ? QStringLiteral(".xls") : ext;
    }
    QString error;
    if (!WriteWorkbook(path, {GridSheet(grid, model)}, &error)) throw std::runtime_error(error.toStdString());
    return true;
}

bool TListWindow::exportVisible(const QString& filter) {
    return ExportGrid(this, m_grid, *m_model, filter);
}

void TListWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    plainButtons(this);
    Guard([this] { FormActivate(); });
}

void TListWindow::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Escape) {
        reject();
        return;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) {
        bool handled = false;
        Guard([&] { handled = functionKey(k); });
        if (handled) return;
    }
    // Enter searches in the search box and is not a default button's click anywhere else.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
