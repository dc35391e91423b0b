/*
 * Drives a list window: rows go into the list model, and the grid, search box, header clicks,
 * footer and export all work on that model. A search or load changes the model, whose viewChanged
 * signal comes back to refresh the footer and restore the focus. Column specs pass through
 * applyColumns, which hides columns before the footer is built, because the footer skips what the
 * grid hides. bindGrid has to run before applyColumns can have an effect. GridSheet and ExportGrid
 * stand outside the class, so any grid over a list model can use them.
 */
#include "listwindow.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "sheets.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <stdexcept>

namespace {
// Sits on a search box and swallows a key press by returning true, so the box never sees the
// character. Keys that produce no text, such as the arrows, and texts longer than one character
// pass through.
class SearchKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const QString t = static_cast<QKeyEvent*>(e)->text();
        return t.size() == 1 && IsIgnoredSearchChar(t[0]);
    }
};

// The row numbers beside a list's rows. A grid asks for the header's size at every relayout, and
// the header measures its first and last hundred sections anew after every reset of the model,
// which a list's search makes at each keystroke: here it is measured again only when the widest of
// those texts (their characters' advances added up in the header's bold font, as it measures them)
// or the font or style changed, and gives the same size.
class RowNumberHeader : public QHeaderView {
public:
    explicit RowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}
    QSize sizeHint() const override {
        const qint64 widest = widestText();
        // An invalid m_hint means nothing has been measured yet, or that the font or style has
        // changed since.
        if (!m_hint.isValid() || widest != m_widest) {
            m_hint = QHeaderView::sizeHint();
            m_widest = widest;
        }
        return m_hint;
    }

protected:
    // The character widths belong to the old font, so they go together with the size. Both are
    // dropped before the base class reacts, so that a size asked for meanwhile is measured anew.
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
            m_hint = QSize();
            m_advance.clear();
        }
        QHeaderView::changeEvent(e);
    }

private:
    // Each character is measured once and then taken from the cache, so comparing texts after a
    // reset costs little more than adding up numbers.
    int advance(QChar c) const {
        auto it = m_advance.constFind(c);
        if (it != m_advance.cend()) return *it;
        QFont bold = font();
        bold.setBold(true);
        return *m_advance.insert(c, QFontMetrics(bold).horizontalAdvance(c));
    }
    // Over the sections the header's own measure looks at (the first and the last hundred shown);
    // -1 without sections.
    qint64 widestText() const {
        const QAbstractItemModel* m = model();
        const int n = count();
        if (!m || n == 0) return -1;
        qint64 widest = 0;
        auto measure = [&](int s) {
            const QString text = m->headerData(s, orientation()).toString();
            qint64 w = 1; // an empty text is measured apart from none
            for (QChar c : text)
                w += advance(c);
            widest = std::max(widest, w);
        };
        // i outlives the first loop on purpose: it marks where the second one must stop.
        int i = 0;
        for (int checked = 0; checked < 100 && i < n; ++i)
            if (!isSectionHidden(i)) {
                measure(i);
                ++checked;
            }
        // Runs from the end but not back into sections already looked at. With 150 sections, none
        // hidden, the first loop covers 0 to 99 and this one 149 down to 100; with 250 it covers
        // 249 down to 150.
        for (int j = n - 1, checked = 0; j >= std::max(i, n - 100) && checked < 100; --j)
            if (!isSectionHidden(j)) {
                measure(j);
                ++checked;
            }
        return widest;
    }
    // Caches filled from const methods such as sizeHint, hence mutable.
    mutable QSize m_hint;
    mutable qint64 m_widest = -1;
    mutable QHash<QChar, int> m_advance;
};

} // namespace

void InstallSearchKeyFilter(QLineEdit* box) {
    // The box is the filter's parent and deletes it, so nothing else needs to keep it.
    box->installEventFilter(new SearchKeyFilter(box));
}

// ---- the footer ----

class GridFooter : public QWidget {
public:
    // A sibling of the grid, not its child, so that a layout can place it below. It repaints
    // itself on header and scroll changes, as positions are worked out only while painting.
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
        // Section positions count from the viewport, which starts after the frame and the row
        // numbers. This relies on grid and footer having the same left edge. With a frame of 1 and
        // row numbers 30 wide, a column at 100 starts at 131 here.
        const int offset = m_grid->frameWidth() +
                           (m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0);
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
            if (h->isSectionHidden(it.key())) continue;
            const int x = h->sectionViewportPosition(it.key()) + offset;
            // Keeps 3 pixels free on either side, so neighbouring texts do not touch; a column 80
            // wide leaves 74 for the text, and a longer one is cut with an ellipsis.
            const QRect r(x + 3, 0, h->sectionSize(it.key()) - 6, height());
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                       fontMetrics().elidedText(it.value(), Qt::ElideRight, r.width()));
        }
    }

private:
    QTableView* m_grid;
    QHash<int, QString> m_texts;
};

// ---- the window ----

TListWindow::TListWindow(QWidget* parent) : TF_Base(parent), m_model(new ListModel(this)) {
    // Connected before any grid exists, so both the footer refresh and the focus step check for
    // one. A current index that is still valid is left alone.
    connect(m_model, &ListModel::viewChanged, this, [this] {
        refreshFooter();
        // A reload or a new filter puts the focus on the first row, as a freshly opened list has it.
        if (m_grid && m_model->rowCount() > 0 && !m_grid->currentIndex().isValid()) selectRow(0);
    });
}

TListWindow::~TListWindow() = default;

void TListWindow::bindGrid(QTableView* grid) {
    m_grid = grid;
    {
        auto* rows = new RowNumberHeader(grid);
        // Read before the exchange, because setVerticalHeader deletes the grid's own header and
        // the new one would show up in a form that hides it.
        const bool hidden = grid->verticalHeader()->isHidden();
        grid->setVerticalHeader(rows);
        if (hidden) rows->hide();
    }
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setSortIndicatorShown(false);
    onSignal(grid, &QTableView::doubleClicked, [this] { rowActivated(); });
    onSignal(grid->horizontalHeader(), &QHeaderView::sectionClicked, [this](int s) { headerClicked(s); });
    m_footer = new GridFooter(grid);
    m_footer->setObjectName(grid->objectName() + QStringLiteral("Footer"));
    QWidget* parent = grid->parentWidget();
    auto* box = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
    // indexOf gives -1 when the grid is not directly in this box, for instance inside a nested
    // layout; the footer then goes to the end of the parent's layout.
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
    // The flag is read at each change, not at binding, so setSearchAsYouType takes effect on a box
    // already bound.
    onSignal(box, &QLineEdit::textChanged, [this] {
        if (m_asYouType) runSearch();
    });
    onSignal(box, &QLineEdit::returnPressed, [this] { runSearch(); });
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

// Asks each visible rule again, so a change of rights shows after another call. A width of 0 or
// less leaves the column as it is, and shown columns with a set width lose any width dragged by
// the operator. The footer comes last because it reads the hidden state set here.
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

void TListWindow::loadLazyRows(const ListModel::RowReader& read, const QStringList& pagedFields,
                               ListModel::RowFetcher fetch, const QStringList& searchFields) {
    m_model->loadLazy(read, pagedFields, std::move(fetch), searchFields);
}

// Rebuilds all texts from the model's current view and replaces the old set at once, so a column
// that has become hidden loses its text.
void TListWindow::refreshFooter() {
    if (!m_footer) return;
    QHash<int, QString> texts;
    const QList<ColumnSpec>& cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        const ColumnSpec& c = cols[i];
        // A column the operator may not see has no footer either (its sum would tell the figures).
        if (m_grid && m_grid->isColumnHidden(i)) continue;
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
            // The footer's own format comes first, then the column's if it is a number pattern. A
            // format such as "check" cannot format a sum, so that sum is written plainly.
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

// Unlike FocusedRow, this does not fall back to the first row: without a valid current index the
// answer is -1 even when the list has rows.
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

// Ignores a row out of range, so callers may pass on a failed lookup of -1.
void TListWindow::selectRow(int visibleRow) {
    if (!m_grid || visibleRow < 0 || visibleRow >= m_model->rowCount()) return;
    int col = 0;
    // Looks for the first shown column, since scrollTo does nothing for an index in a hidden one.
    // With columns 0 and 1 hidden, the index is taken in column 2.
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
    // Sorting changes visible positions, so the focused row is remembered by its loaded position
    // and looked up again afterwards. If visible row 0 is loaded row 7 and the sort puts that at
    // 3, row 3 gets the focus.
    const int loaded = m_model->loadedRow(currentRow());
    if (m_model->sortColumn() != section)
        m_model->sortBy(section, Qt::AscendingOrder);
    else if (m_model->sortOrder() == Qt::AscendingOrder)
        m_model->sortBy(section, Qt::DescendingOrder);
    else
        m_model->sortBy(-1, Qt::AscendingOrder);
    // Column -1 stands for the loaded order, which shows no arrow.
    h->setSortIndicatorShown(m_model->sortColumn() >= 0);
    if (m_model->sortColumn() >= 0) h->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    if (loaded >= 0) selectRow(m_model->visibleRow(loaded));
}

// Columns are walked by their place on screen and translated to logical indexes, so dragged
// columns are exported as they stand. Without a grid they come in the order of the specs, and none
// is left out.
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

// Labels and patterns alternate, so only parts 0, 2 and so on are kept; the label itself carries
// the pattern in brackets.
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
        // Takes the first pattern of the first filter pair and drops the star:
        // "(*.xlsx)|*.xlsx;*.xls" gives ".xlsx". A filter without a pattern falls back to ".xls".
        QString ext = parts.value(1).section(';', 0, 0);
        ext.remove('*');
        path += ext.isEmpty() ? QStringLiteral(".xls") : ext;
    }
    QString error;
    // A failed write throws with the writer's message, so false is left to mean only that no file
    // was chosen.
    if (!WriteWorkbook(path, {GridSheet(grid, model)}, &error)) throw std::runtime_error(error.toStdString());
    return true;
}

bool TListWindow::exportVisible(const QString& filter) {
    return ExportGrid(this, m_grid, *m_model, filter);
}
