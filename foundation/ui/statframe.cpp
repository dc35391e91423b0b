/*
 * Fills the grids of a statistics window. queryList reads a list in one of three ways: page by
 * page through a page function, as a first page with the rest read on a worker thread, or
 * everything in one call. First pages and complete results go through showPage; further pages are
 * appended by readNextPage. A list's generation rises with each query or showRows, and takeRest
 * drops a worker's rows when it no longer matches. The worker writes only to its own RestLoad;
 * models, grids and m_loads are handled on the window's thread.
 */
#include "statframe.h"
#include "classtree.h"
#include "clock.h"
#include "dataaccess.h"
#include "datemenu.h"
#include "docfields.h"
#include "errorhandler.h"
#include "gridfooter.h"
#include "gridkit.h"
#include "listreport.h"
#include "listwindow.h"
#include "uikit.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <atomic>
#include <thread>

// The rest of a list read on a worker: its statement, then its rows (none when the connection of its
// own or the statement failed there).
struct TStatWindow::RestLoad {
    int list = 0;
    int generation = 0;
    // Kept so that takeRest can repeat the same read on the main connection, even if the filter
    // boxes have changed since.
    SourceParams params;
    QStringList fields;
    QString sql;
    QVariantList values;
    // No value means the read failed; an empty list is a successful read without rows.
    std::optional<QList<QVariantList>> rows;
    std::atomic<bool> done{false};
    std::thread worker;
};

QList<ColumnSpec> SourceGridColumns(const QList<SourceColumn>& columns) {
    // The temporary source only carries the columns, so lists with and without a source get their
    // grid columns from the same conversion.
    DataSource s;
    s.columns = columns;
    return s.gridColumns();
}

TStatWindow::TStatWindow(QWidget* parent) : TF_Base(parent) {}

TStatWindow::~TStatWindow() {
    // Destroying a std::thread that is still joinable ends the program, so each remaining load is
    // joined first. Closing the window may therefore wait for a running statement.
    for (const std::shared_ptr<RestLoad>& load : m_loads)
        if (load->worker.joinable()) load->worker.join();
}

void TStatWindow::bindPeriod(QDateEdit* from, QDateEdit* to, QAbstractButton* presets) {
    m_from = from;
    m_to = to;
    for (QDateEdit* d : {from, to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setDate(Clock::now().date());
    }
    if (!presets) return;
    QMenu* menu = DatePresetMenu(this, from, to, [this] { query(); });
    if (auto* tool = qobject_cast<QToolButton*>(presets)) {
        tool->setMenu(menu);
        tool->setPopupMode(QToolButton::InstantPopup);
    } else {
        // Other buttons have no instant popup mode, so the menu is opened by hand with its corner
        // at the button's lower left.
        connect(presets, &QAbstractButton::clicked, this, [presets, menu] {
            menu->popup(presets->mapToGlobal(QPoint(0, presets->height())));
        });
    }
}

void TStatWindow::bindWarehouse(QComboBox* box, std::function<ComboItems()> choices) {
    m_warehouse = box;
    // Only stored here; FormActivate calls it at each activation, so the choices are read afresh.
    m_warehouseChoices = std::move(choices);
}

void TStatWindow::bindParty(QLineEdit* name, QAbstractButton* button, StatParty kind) {
    m_partyName = name;
    m_partyKind = kind;
    // textEdited comes from typing only, not from setText, so setParty can write the name without
    // losing the code it has just set. Once the operator types, the code is dropped and params
    // passes an empty one.
    connect(name, &QLineEdit::textEdited, this, [this] { m_partySn.clear(); });
    if (button) onClick(button, &TStatWindow::pickParty);
}

void TStatWindow::setParty(const QString& sn, const QString& name) {
    m_partySn = sn;
    if (m_partyName) m_partyName->setText(name);
}

void TStatWindow::pickParty() {
    const bool suppliers = m_partyKind == StatParty::Supplier;
    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("TF_StatParty"));
    dlg.setWindowTitle(suppliers ? QStringLiteral("选择供货商") : QStringLiteral("选择客户"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* key = new QLineEdit(&dlg);
    key->setObjectName(QStringLiteral("tKey"));
    InstallSearchKeyFilter(key);
    auto* grid = new QTableView(&dlg);
    grid->setObjectName(QStringLiteral("gridParty"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(key);
    layout->addWidget(grid);
    layout->addWidget(buttons);
    // Declared after dlg and so destroyed before it, which takes the model off its parent; in the
    // other order dlg would delete an object on the stack.
    ListModel model(&dlg);
    model.setColumns(SourceGridColumns({SourceColumn("sn", QStringLiteral("编号"), 80),
                                        SourceColumn("name", QStringLiteral("名称"), 200),
                                        SourceColumn("jm", QStringLiteral("简码"), 80)}));
    BindGrid(grid, &model, model.columns());
    QSqlQuery q = PickableParties(suppliers);
    model.load(q);
    if (m_partyName) key->setText(m_partyName->text().trimmed());
    const auto filter = [&model, key] { model.setSearch(SearchForm(key->text().trimmed()), {"sn", "name", "jm"}); };
    // Run once by hand, because the name was put into the box before textChanged was connected.
    filter();
    connect(key, &QLineEdit::textChanged, &dlg, filter);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    connect(grid, &QTableView::doubleClicked, &dlg, &QDialog::accept);
    if (Modal().run(dlg) != QDialog::Accepted) return;
    // Read after the dialog has closed; grid and model live until the method returns. Cancelling
    // or having no focused row leaves the party as it was and runs no query.
    const int r = FocusedRow(grid, model);
    if (r < 0) return;
    setParty(model.text(r, "sn"), model.text(r, "name"));
    query();
}

void TStatWindow::bindClassTree(QTreeWidget* tree) {
    m_classTree = GoodsClassTree::of(tree);
    // Reacts to clicks rather than to a change of the current item, so reloading the tree in
    // FormActivate starts no query.
    onSignal(tree, &QTreeWidget::itemClicked, [this] { query(); });
}

void TStatWindow::bindKey(QLineEdit* box) {
    m_key = box;
    InstallSearchKeyFilter(box);
    onSignal(box, &QLineEdit::returnPressed, [this] { query(); });
}

int TStatWindow::addList(QTableView* grid, const DataSource& source, QLabel* footer) {
    List l;
    l.grid = grid;
    l.footer = footer;
    l.model = new ListModel(this);
    // The lambda holds its own copy of the source. With l.source set and a positive pageRows,
    // queryList shows a first page and leaves the rest to a worker.
    l.fetch = [source](const SourceParams& p) { return source.fetch(p); };
    l.source = source;
    l.pageRows = kFirstPageRows;
    BindGrid(grid, l.model, source.gridColumns());
    m_lists << l;
    return int(m_lists.size()) - 1;
}

int TStatWindow::addList(QTableView* grid, const QList<SourceColumn>& columns, RowsFetch fetch, QLabel* footer) {
    return addList(grid, SourceGridColumns(columns), std::move(fetch), footer);
}

int TStatWindow::addList(QTableView* grid, const QList<ColumnSpec>& columns, RowsFetch fetch, QLabel* footer) {
    List l;
    l.grid = grid;
    l.footer = footer;
    l.model = new ListModel(this);
    // No source is set for such a list, so queryList reads all its rows in one call on the
    // window's thread.
    l.fetch = std::move(fetch);
    BindGrid(grid, l.model, columns);
    m_lists << l;
    return int(m_lists.size()) - 1;
}

int TStatWindow::addSourceList(QTableView* grid, const QList<SourceColumn>& columns, SourceQueryFetch made,
                               QLabel* footer) {
    // Added with an empty fetch; queryList fills in source and fetch from made at each query, so
    // the statement can differ from one query to the next.
    const int i = addList(grid, SourceGridColumns(columns), RowsFetch(), footer);
    m_lists[i].made = std::move(made);
    m_lists[i].pageRows = kFirstPageRows;
    return i;
}

int TStatWindow::addPagedList(QTableView* grid, const QList<SourceColumn>& columns, PageFetch fetch,
                              TGridFooter* footer) {
    List l;
    l.grid = grid;
    l.cells = footer;
    l.model = new ListModel(this);
    l.page = std::move(fetch);
    BindGrid(grid, l.model, SourceGridColumns(columns));
    if (footer) footer->bind(grid);
    m_lists << l;
    const int i = int(m_lists.size()) - 1;
    // The next page comes when the grid is scrolled to its end, by the wheel, the bar or the keys.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, i](int value) {
        const List& l = m_lists[i];
        QScrollBar* bar = l.grid->verticalScrollBar();
        // A grid that cannot scroll has maximum 0 and would otherwise count as standing at its
        // end. The reading flag keeps scroll changes caused by setRows, or by restoring the
        // position, from starting another read inside the running one.
        if (l.whole || l.reading || bar->maximum() == 0 || value < bar->maximum()) return;
        Guard([this, i] { readNextPage(i); });
    });
    return i;
}

void TStatWindow::setPageRows(int i, int rows) {
    List& l = m_lists[i];
    // A paged list needs at least one row a page, or readNextPage would ask for nothing. Other
    // lists may have 0, which makes queryList read them whole: setPageRows(i, 0) gives 1 for the
    // former and 0 for the latter.
    l.pageRows = qMax(l.page ? 1 : 0, rows);
}

void TStatWindow::showPage(int i, const SourcePage& page, bool more) const {
    const List& l = m_lists[i];
    l.reading = true;
    l.model->setRows(page.rows.fields, page.rows.rows);
    // total, sums and whole have to be in place before showFooter, which chooses its figures by
    // them.
    l.total = page.count;
    l.sums = page.sums;
    l.whole = !more;
    FocusFirstRow(l.grid, *l.model);
    l.reading = false;
    showFooter(i);
}

bool TStatWindow::readNextPage(int i) {
    List& l = m_lists[i];
    if (!l.page || l.whole) return false;
    const int loaded = l.model->loadedCount();
    // The number of loaded rows is the offset of the next page: with 100 loaded and pageRows 50
    // this asks for l.page(100, 50).
    const SourcePage next = l.page(loaded, l.pageRows);
    // The rows read so far stay, with the current row and the grid's place.
    QList<QVariantList> rows;
    rows.reserve(loaded + next.rows.rows.size());
    const QStringList fields = l.model->fields();
    for (int r = 0; r < loaded; ++r) {
        QVariantList row;
        row.reserve(fields.size());
        for (const QString& f : fields)
            row << l.model->loadedValue(r, f);
        rows << row;
    }
    rows << next.rows.rows;
    const QModelIndex current = l.grid->currentIndex();
    const int scrolled = l.grid->verticalScrollBar()->value();
    l.reading = true;
    // The rows are joined by position under the first page's field names, so each page has to
    // bring its columns in the same order.
    l.model->setRows(fields.isEmpty() ? next.rows.fields : fields, rows);
    // A later page may leave out count and sums; the earlier figures then stay. With a total of
    // 120 and 100 rows loaded, a page of 20 completes the list.
    l.total = next.count > 0 ? next.count : l.total;
    if (!next.sums.isEmpty()) l.sums = next.sums;
    // A page that brought nothing means the result shrank meanwhile: what is loaded is all of it.
    l.whole = next.rows.rows.isEmpty() || l.model->loadedCount() >= l.total;
    // setRows replaces the model's contents, so the current cell is built anew from its row and
    // column before the scroll position is put back.
    if (current.isValid()) l.grid->setCurrentIndex(l.model->index(current.row(), current.column()));
    l.grid->verticalScrollBar()->setValue(scrolled);
    l.reading = false;
    refreshFooter(i);
    return !next.rows.rows.isEmpty();
}

void TStatWindow::readWholeList(int i) {
    // A worker's rows are taken in first; the loop then serves paged lists and ends when the list
    // is whole or a page comes back empty. For other lists readNextPage returns false at once.
    waitForRows(i);
    while (readNextPage(i)) {
    }
}

int TStatWindow::findInList(int i, const QString& field, const QString& text) {
    waitForRows(i);
    int r = m_lists[i].model->find(field, text);
    // Reads only as many further pages as the search needs; a negative result means the text is
    // not in the whole list.
    while (r < 0 && readNextPage(i))
        r = m_lists[i].model->find(field, text);
    return r;
}

int TStatWindow::listTotal(int i) const {
    const List& l = m_lists[i];
    // For a paged list this is the count its page function gave, not the number of rows loaded so
    // far.
    return l.page ? l.total : l.model->rowCount();
}

QString TStatWindow::warehouseSn() const {
    return m_warehouse ? ComboCode(m_warehouse) : QString();
}

QString TStatWindow::classSn() const {
    return m_classTree ? m_classTree->currentSn() : QString();
}

SourceParams TStatWindow::params() const {
    // Starts from the session's values; dates and key are replaced only when their boxes are
    // bound.
    SourceParams p = SourceParams::ofSession();
    if (m_from) p.from = DateText(m_from->date());
    if (m_to) p.to = DateText(m_to->date());
    p.warehouseSn = warehouseSn();
    p.partySn = m_partySn;
    p.classSn = classSn();
    if (m_key) p.key = m_key->text().trimmed();
    return p;
}

void TStatWindow::query() {
    for (int i = 0; i < m_lists.size(); ++i)
        queryList(i);
}

void TStatWindow::queryList(int i) {
    List& l = m_lists[i];
    // Whatever an older query of the list is still reading is not shown any more.
    ++l.generation;
    if (l.page) {
        // The page function gets only offset and size, so it has to gather the filters itself;
        // params is not used on this path. 50 rows out of a count of 120 mean that more can
        // follow.
        const SourcePage first = l.page(0, l.pageRows);
        showPage(i, first, first.rows.rows.size() < first.count);
        return;
    }
    SourceParams p = params();
    if (l.made) {
        SourceQuery made = l.made();
        // Copied before the next line moves made.source into the lambda; swapped, l.source would
        // receive a moved-from source.
        l.source = made.source;
        l.fetch = [source = std::move(made.source)](const SourceParams& asked) { return source.fetch(asked); };
        p = std::move(made.params);
    }
    if (!l.fetch) return;
    if (!l.source || l.pageRows <= 0) {
        putRows(i, l.fetch(p));
        return;
    }
    // One row past the page tells whether there is more to read; the whole result's figures are not
    // known before the rest comes.
    SourcePage first;
    first.rows = l.source->fetchPage(p, 0, l.pageRows + 1);
    // -1 marks the count as unknown, which keeps the footer blank until the list is whole.
    first.count = -1;
    // With pageRows 50 the read asks for 51 rows: 51 mean there is more and the extra one is
    // removed, while 50 or fewer are the complete list.
    const bool more = first.rows.rows.size() > l.pageRows;
    if (more) first.rows.rows.removeLast();
    showPage(i, first, more);
    if (more) readRest(i, p, first.rows.fields);
}

void TStatWindow::readRest(int i, const SourceParams& p, const QStringList& fields) {
    auto load = std::make_shared<RestLoad>();
    load->list = i;
    load->generation = m_lists[i].generation;
    load->params = p;
    load->fields = fields;
    // The whole list again: the page shown stays until the rows replace it, in the same order.
    load->sql = m_lists[i].source->statement(p, load->values);
    m_loads.push_back(load);
    // m_loads owns the load. The worker and the posted call carry only its address, which takeRest
    // looks up there before using it.
    RestLoad* raw = load.get();
    load->worker = std::thread([this, raw] {
        // Qt allows a database connection to be used only in the thread that created it, hence one
        // of the worker's own.
        raw->rows = SelectRowsOnOwnConnection(raw->sql, raw->values);
        raw->done = true;
        // Posted to the window: the destructor waits for this thread, so the window is still there.
        QMetaObject::invokeMethod(this, [this, raw] { takeRest(raw); }, Qt::QueuedConnection);
    });
}

void TStatWindow::takeRest(RestLoad* raw) const {
    const auto it = std::find_if(m_loads.begin(), m_loads.end(),
                                 [raw](const std::shared_ptr<RestLoad>& l) { return l.get() == raw; });
    // Taken already by waitForRows.
    if (it == m_loads.end()) return;
    const std::shared_ptr<RestLoad> load = *it;
    // After the join the worker no longer writes, so rows can be read without a lock. From
    // waitForRows this is where the window really waits; from the posted call the thread is all
    // but finished.
    if (load->worker.joinable()) load->worker.join();
    m_loads.erase(it);
    const int i = load->list;
    // Compared only after the join and erase, so an outdated load is still cleared away while its
    // rows are dropped.
    if (i >= m_lists.size() || m_lists[i].generation != load->generation) return;
    Guard([&] {
        if (!load->rows) {
            // No connection of its own, or the statement failed there: the main connection reads the
            // list, so that a failure reaches the error handler with the database's own text.
            putRows(i, m_lists[i].fetch(load->params));
            return;
        }
        const List& l = m_lists[i];
        // Taken before putRows, because showPage moves the focus to the first row. Row 0 and -1
        // (no current row) need no restoring.
        const int keep = l.grid->currentIndex().row();
        SourceRows all;
        all.fields = load->fields;
        all.rows = std::move(*load->rows);
        putRows(i, all);
        // The operator may have moved about the first page meanwhile.
        if (keep > 0 && keep < l.model->rowCount()) l.grid->setCurrentIndex(l.model->index(keep, 0));
    });
}

bool TStatWindow::isLoading(int i) const {
    for (const std::shared_ptr<RestLoad>& load : m_loads)
        if (load->list == i && load->generation == m_lists[i].generation) return true;
    return false;
}

void TStatWindow::waitForRows(int i) const {
    // takeRest erases from m_loads, so the matching loads are collected first instead of being
    // taken while that container is walked.
    std::list<std::shared_ptr<RestLoad>> mine;
    for (const std::shared_ptr<RestLoad>& load : m_loads)
        if (load->list == i) mine.push_back(load);
    for (const std::shared_ptr<RestLoad>& load : mine)
        takeRest(load.get());
}

void TStatWindow::showRows(int i, const SourceRows& rows) {
    // Makes a rest still being read outdated, so it cannot overwrite these rows. putRows leaves
    // the number alone, since takeRest uses it for the current query.
    ++m_lists[i].generation;
    putRows(i, rows);
}

void TStatWindow::putRows(int i, const SourceRows& rows) const {
    // Every row of the result: the footer sums them.
    SourcePage all;
    all.rows = rows;
    all.count = int(rows.rows.size());
    showPage(i, all, false);
}

void TStatWindow::refreshFooter(int i) {
    showFooter(i);
}

void TStatWindow::showFooter(int i) const {
    const List& l = m_lists[i];
    if (!l.whole && l.total < 0) {
        // Figures of a first page would pass for the list's: the footer waits for every row.
        if (l.footer) l.footer->clear();
        if (l.cells) l.cells->setCells({});
        return;
    }
    // While a list holds only some of its rows, the figures are those the database gave for all.
    FooterFigures figures;
    const bool partial = !l.whole;
    if (partial) {
        figures.count = l.total;
        figures.sums = l.sums;
    }
    // Without figures the footer helpers work from the model, which is right only once it holds
    // every row.
    if (l.footer) l.footer->setText(GridFooterText(*l.model, partial ? &figures : nullptr));
    if (l.cells) l.cells->setCells(FooterCells(*l.model, partial ? &figures : nullptr));
}

QString TStatWindow::footerText(int i) const {
    // The footer is blank while the rest is being read, so its text is taken only after the rows
    // are in.
    waitForRows(i);
    const List& l = m_lists[i];
    if (l.cells) return l.cells->text();
    return l.footer ? l.footer->text() : GridFooterText(*l.model);
}

void TStatWindow::applyColumnRights() {
    for (int i = 0; i < m_lists.size(); ++i) {
        ApplyColumnRules(m_lists[i].grid, *m_lists[i].model);
        refreshFooter(i);
    }
}

void TStatWindow::FormActivate() {
    if (m_warehouse && m_warehouseChoices) {
        // Refilling the box would otherwise announce index changes to whatever listens to it. Each
        // activation goes back to the first choice, or to none when the list is empty.
        const QSignalBlocker quiet(m_warehouse);
        FillCombo(m_warehouse, m_warehouseChoices());
        m_warehouse->setCurrentIndex(m_warehouse->count() ? 0 : -1);
    }
    if (m_classTree) m_classTree->reload();
    applyColumnRights();
}

bool TStatWindow::exportList(int i) {
    if (i < 0 || i >= m_lists.size()) return false;
    // Pages not yet scrolled to are read before the row count is tested, so the export covers the
    // whole list.
    readWholeList(i);
    if (m_lists[i].model->rowCount() == 0) return false;
    return ExportGrid(this, m_lists[i].grid, *m_lists[i].model);
}

Report TStatWindow::listReport(int i, const QString& title, const QStringList& headerLines) const {
    // Waits for a worker but does not fetch further pages; printList reads those beforehand.
    waitForRows(i);
    const List& l = m_lists[i];
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines = headerLines;
    // The query period is added only when the caller gives no header lines of its own; the print
    // date follows in either case.
    if (spec.headerLines.isEmpty() && m_from && m_to)
        spec.headerLines << QStringLiteral("查询日期：") + DateText(m_from->date()) + QStringLiteral(" 至 ") +
                                DateText(m_to->date());
    spec.headerLines << QStringLiteral("打印日期：") + NowText();
    // The footer's figures stand under their own columns, as under the grid.
    QHash<int, QString> footer;
    const QMap<int, QString> cells = FooterCells(*l.model);
    // Figures are keyed by column number, and those of hidden columns are left out.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (!l.grid->isColumnHidden(it.key())) footer.insert(it.key(), it.value());
    return ListReportFromView(*l.grid, spec, footer);
}

void TStatWindow::printList(int i, const QString& title, const QStringList& headerLines) {
    if (i < 0 || i >= m_lists.size()) return;
    readWholeList(i);
    if (m_lists[i].model->rowCount() == 0) return;
    listReport(i, title, headerLines).preview(this);
}
