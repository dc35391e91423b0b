/*
 * Reads a list in pages, keeps the rows read so far and shows them through one shared model in one
 * or more grids. Scrolling near the end of the active grid appends a page, and the search filters
 * only what has been read. A changed order throws the rows away and starts again from the first
 * page. A derived picker calls bindList and setSource before reloadList, which does the first
 * read. Two free functions settle the closing with staged rows and the staging keys.
 */
#include "picker.h"
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTableView>

TPickerBase::TPickerBase(QWidget* parent) : TF_Base(parent), m_model(new ListModel(this)) {}

void TPickerBase::bindList(QTableView* grid, QLineEdit* search, QLabel* footer,
                           const QList<ColumnSpec>& columns, const QStringList& searchFields) {
    m_grid = grid;
    m_search = search;
    m_footer = footer;
    m_searchFields = searchFields;
    m_model->setColumns(columns);
    wireView(grid);
    if (search) {
        InstallSearchKeyFilter(search);
        // The flag is looked up at each change of the text, so setSearchOnEnter works before or
        // after bindList; Enter filters in both modes.
        connect(search, &QLineEdit::textChanged, this, [this] {
            if (!m_searchOnEnter) runSearch();
        });
        connect(search, &QLineEdit::returnPressed, this, [this] { runSearch(); });
    }
}

void TPickerBase::wireView(QTableView* grid) {
    const QList<ColumnSpec>& columns = m_model->columns();
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < columns.size(); ++i)
        grid->setColumnWidth(i, columns[i].width);
    grid->horizontalHeader()->setSortIndicatorShown(true);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QString field = m_model->columns().value(section).field;
        // A second click on the same header flips the direction, another header starts ascending:
        // g_name up, g_name down, then g_sn up.
        const bool desc = field == m_order ? !m_desc : false;
        Guard([&] { orderBy(field, desc); });
    });
    onSignal(grid->verticalScrollBar(), &QScrollBar::valueChanged, [this, grid](int v) {
        // The views share one model, so only the active one may ask for rows. Reading starts two
        // steps before the end: with a maximum of 80, at 78.
        if (grid == m_grid && v >= grid->verticalScrollBar()->maximum() - 2) fetchMore();
    });
    onSignal(grid, &QTableView::doubleClicked, [this] { rowActivated(); });
}

void TPickerBase::addListView(QTableView* grid) {
    wireView(grid);
}

void TPickerBase::setActiveListView(QTableView* grid) {
    m_grid = grid;
    if (m_model->rowCount() > 0 && !m_grid->currentIndex().isValid())
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void TPickerBase::setSource(PageSource page, std::function<int()> count) {
    m_page = std::move(page);
    m_count = std::move(count);
}

// The rows are emptied and m_more set before fetchMore, which takes its offset from the row count
// and returns at once while m_more is false.
void TPickerBase::reloadList() {
    m_rows.clear();
    m_fields.clear();
    m_more = true;
    m_total = m_count ? m_count() : 0;
    m_model->setRows({}, {});
    fetchMore();
    if (m_footer) m_footer->setText(QStringLiteral("商品数：") + QString::number(m_total));
}

void TPickerBase::fetchMore() {
    if (!m_more || !m_page) return;
    QSqlQuery q = m_page(int(m_rows.size()), kPageSize, m_order, m_desc);
    if (m_fields.isEmpty()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            m_fields << rec.fieldName(i);
    }
    int n = 0;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < m_fields.size(); ++i)
            r << q.value(i);
        m_rows << r;
        ++n;
    }
    // A short page ends the list: 250 rows are read as 100, 100 and 50. With exactly 300 a fourth,
    // empty read ends it.
    m_more = n == kPageSize;
    m_model->setRows(m_fields, m_rows);
    // The new rows must pass the current search text too, and this comes before the first row is
    // made current, as the filter may leave none.
    runSearch();
    if (m_grid && m_model->rowCount() > 0 && !m_grid->currentIndex().isValid())
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void TPickerBase::orderBy(const QString& field, bool descending) {
    m_order = field;
    m_desc = descending;
    reloadList();
}

void TPickerBase::runSearch() {
    m_model->setSearch(m_search ? m_search->text().trimmed().toUpper() : QString(), m_searchFields);
}

// Gives -1 for an empty list and row 0 when the grid has no current row. With rows present it
// needs the grid from bindList.
int TPickerBase::currentRow() const {
    if (m_model->rowCount() == 0) return -1;
    const int r = m_grid->currentIndex().row();
    return r >= 0 ? r : 0;
}

QVariant TPickerBase::currentValue(const QString& field) const {
    const int r = currentRow();
    return r < 0 ? QVariant() : m_model->value(r, field);
}

bool CloseWithStagedRows(int staged, const std::function<bool()>& save, const std::function<void()>& clear,
                         const QString& question) {
    if (staged == 0) return true;
    switch (AskYesNoCancel(question)) {
    case MessageSeam::Answer::Yes:
        // A save that returns false keeps the window open with its rows still staged.
        return save();
    case MessageSeam::Answer::No:
        clear();
        return true;
    case MessageSeam::Answer::Cancel:
        break;
    }
    return false;
}

bool TPickerBase::closeWithStaged(int staged, const std::function<void()>& copy,
                                  const std::function<void()>& clear, const QString& question) {
    // The copy reports no result, so Yes closes here in every case.
    return CloseWithStagedRows(
        staged,
        [&copy] {
            copy();
            return true;
        },
        clear, question);
}

bool StagingPickerKey(int key, const std::function<void()>& modify, const std::function<void()>& pick,
                      const std::function<void()>& remove) {
    switch (key) {
    case Qt::Key_F9:
        modify();
        return true;
    case Qt::Key_F8:
        pick();
        return true;
    case Qt::Key_Delete:
        remove();
        return true;
    default:
        return false;
    }
}
