/*
 * Draws a line of totals from texts keyed by logical column. No positions are stored: a paint asks
 * the bound grid's header where the columns stand, so a resized, moved or scrolled column needs
 * only a repaint. Until a grid is bound, cellX puts the texts at the left margin.
 */
#include "gridfooter.h"
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace {
constexpr int kPad = 4;
}

TGridFooter::TGridFooter(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TGridFooter::bind(QTableView* grid) {
    m_grid = grid;
    QHeaderView* header = grid->horizontalHeader();
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    update();
}

void TGridFooter::setCells(const QMap<int, QString>& cells) {
    m_cells = cells;
    update();
}

QString TGridFooter::text() const {
    QStringList parts;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        parts << it.value();
    return parts.join(QStringLiteral("    "));
}

// Goes from the viewport through the grid and window into the footer, which counts frame and row
// header; both must share a window. If the viewport starts 31 pixels right of the footer, a column
// at 100 gives 135.
int TGridFooter::cellX(int column) const {
    if (!m_grid) return kPad;
    const QHeaderView* header = m_grid->horizontalHeader();
    const QPoint at = m_grid->viewport()->mapTo(m_grid, QPoint(header->sectionViewportPosition(column), 0));
    return mapFrom(window(), m_grid->mapTo(window(), at)).x() + kPad;
}

QSize TGridFooter::sizeHint() const {
    return {100, fontMetrics().height() + 2 * kPad};
}

QSize TGridFooter::minimumSizeHint() const {
    return {0, fontMetrics().height() + 2 * kPad};
}

void TGridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // Centres the text's ascent and descent: height 24, ascent 12 and descent 4 put the baseline
    // at 16.
    const int baseline = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (m_grid && m_grid->isColumnHidden(it.key())) continue;
        p.drawText(cellX(it.key()), baseline, it.value());
    }
}
