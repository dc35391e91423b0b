/*
 * Runs the result pages of a window over one shared date range. bindDates has to run before
 * anything reads the range, because fromText and toText use the two date boxes directly. addPage
 * ties a grid to a model of its own and a source; both runQuery forms hand that source the range
 * texts and load what it returns into the model. A page's index is its place in the order of the
 * addPage calls.
 */
#include "querywindow.h"
#include "clock.h"
#include "gridkit.h"
#include "menuregistry.h"
#include "session.h"
#include <QAbstractButton>
#include <QCursor>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

TQueryWindow::TQueryWindow(QWidget* parent) : TF_Base(parent) {}

void TQueryWindow::bindDates(QDateEdit* from, QDateEdit* to, QAbstractButton* presetButton) {
    m_from = from;
    m_to = to;
    for (QDateEdit* d : {from, to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    const QDate today = Clock::now().date();
    from->setDate(today);
    to->setDate(today);
    if (!presetButton) return;
    auto* menu = new QMenu(this);
    const QList<DatePreset> presets = DatePresets(today);
    for (int i = 0; i < presets.size(); ++i) {
        QAction* a = menu->addAction(presets[i].caption);
        a->setObjectName(QStringLiteral("actPreset%1").arg(i));
        // The action carries only its position, so DatePresets has to list the presets in the same
        // order at binding and at choosing.
        onTriggered(a, [this, i] { applyPreset(i); });
    }
    if (auto* b = qobject_cast<QPushButton*>(presetButton))
        b->setMenu(menu);
    else if (auto* t = qobject_cast<QToolButton*>(presetButton)) {
        t->setMenu(menu);
        // A push button opens its menu on a click by itself; a tool button would by default wait
        // until it is held down.
        t->setPopupMode(QToolButton::InstantPopup);
    }
}

void TQueryWindow::addPage(QTableView* grid, const QList<ColumnSpec>& columns, PageSource source) {
    auto* model = new ListModel(this);
    model->setColumns(columns);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < columns.size(); ++i) {
        grid->setColumnWidth(i, columns[i].width);
        // The visible callback is asked once, while the page is added; a later change of its
        // answer does not move the column.
        grid->setColumnHidden(i, columns[i].hidden || (columns[i].visible && !columns[i].visible()));
    }
    m_pages << Page{grid, model, std::move(source)};
}

QString TQueryWindow::fromText() const {
    return RangeStart(m_from->date());
}

QString TQueryWindow::toText() const {
    return RangeEnd(m_to->date());
}

void TQueryWindow::applyPreset(int index) {
    // The presets are computed from the clock when chosen: a window kept open over midnight moves on.
    const QList<DatePreset> presets = DatePresets(Clock::now().date());
    if (index < 0 || index >= presets.size()) return;
    setRange(presets[index].from, presets[index].to);
    runQuery();
}

void TQueryWindow::runQuery() {
    for (Page& p : m_pages) {
        QSqlQuery q = p.source(fromText(), toText());
        p.model->load(q);
    }
}

void TQueryWindow::runQuery(int page) {
    if (page < 0 || page >= m_pages.size()) return;
    Page& p = m_pages[page];
    QSqlQuery q = p.source(fromText(), toText());
    p.model->load(q);
}

bool TQueryWindow::exportPage(int i) {
    // The index is tested first, so m_pages[i] is not touched when it is out of range.
    if (i < 0 || i >= m_pages.size() || m_pages[i].model->rowCount() == 0) return false;
    return ExportGrid(this, m_pages[i].grid, *m_pages[i].model);
}

void TQueryWindow::setRange(const QDate& from, const QDate& to) {
    m_from->setDate(from);
    m_to->setDate(to);
}

bool TQueryWindow::openOnDocument(const QString& no, const QString& windowClass) {
    Session& s = session();
    // The session carries the exchange: PickedKey goes out, HandOverValue comes back. Clearing the
    // latter first keeps an earlier window's value from counting as this one's answer. Reading it
    // straight after OpenMenuWindow relies on that call returning only once the window has
    // finished.
    s.PickedKey = no;
    s.HandOverValue.clear();
    OpenMenuWindow(windowClass);
    s.PickedKey.clear();
    const bool handed = !s.HandOverValue.isEmpty();
    s.HandOverValue.clear();
    return handed;
}

QString TQueryWindow::focusedDocNo(int view, int totalsPage, const QTableView* underGrid,
                                   const ListModel& under) const {
    // Compared before the range check, so the totals page need not be an index of m_pages.
    if (view == totalsPage) return FocusedText(underGrid, under, "gl_djh");
    if (view < 0 || view >= m_pages.size()) return QString();
    return FocusedText(m_pages[view].grid, *m_pages[view].model, "gl_djh");
}

void TQueryWindow::exportPageOrRows(int view, const QMap<int, RowsUnder>& under) {
    if (!under.contains(view)) {
        exportPage(view);
        return;
    }
    const RowsUnder& u = under[view];
    QMenu menu(this);
    QAction* list = menu.addAction(u.listText);
    QAction* lower = menu.addAction(u.rowsText);
    // exec waits for the choice and returns null when the menu is dismissed, which matches neither
    // entry.
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == list)
        exportPage(view);
    else if (chosen == lower && u.rows->rowCount() > 0)
        ExportGrid(this, u.grid, *u.rows);
}
