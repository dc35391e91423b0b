#include "possalegrid.h"
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

namespace {
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QTableWidgetItem* cell(const QString& text, Qt::Alignment align = kLeft) {
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(align);
    return it;
}
} // namespace

TPosSaleGrid::TPosSaleGrid(QWidget* parent) : QTableWidget(parent) {}

void TPosSaleGrid::setPointSize(int size) {
    if (font().pointSize() == size) return;
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    m_appendedFrom = -1;
    fitColumns(0, true);
    // Row numbers up to 99 take the header's width at once: the grid does not move sideways at the
    // tenth line.
    QHeaderView* numbers = verticalHeader();
    numbers->setMinimumWidth(numbers->fontMetrics().horizontalAdvance(QStringLiteral("99")) +
                             2 * numbers->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, numbers) + 2);
}

void TPosSaleGrid::fillRow(int row, const PosSaleLine& l) {
    auto* first = cell(l.goodsSn);
    first->setData(Qt::UserRole, l.id);
    setItem(row, cGoods, first);
    setItem(row, cName, cell(l.name));
    setItem(row, cColor, cell(l.color));
    setItem(row, cSpec, cell(l.spec));
    setItem(row, cPrice, cell(l.price.toString(2), kRight));
    setItem(row, cDiscount, cell(l.discount.toString(2), kRight));
    setItem(row, cQty, cell(l.quantity.toString(), kRight));
    setItem(row, cAmount, cell(l.amount.toString(2), kRight));
    setItem(row, cSerial, cell(l.serial));
    m_quantity += l.quantity;
    m_amount += l.amount;
}

void TPosSaleGrid::showLines(const QList<PosSaleLine>& lines) {
    m_appendedFrom = -1;
    m_quantity = m_amount = Decimal();
    setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r)
        fillRow(r, lines[r]);
    fitColumns(0, false);
    showFooter();
}

void TPosSaleGrid::appendLine(const PosSaleLine& line) {
    const int row = rowCount();
    if (m_appendedFrom < 0) m_appendedFrom = row;
    setRowCount(row + 1);
    fillRow(row, line);
    fitColumns(row, false);
    showFooter();
}

void TPosSaleGrid::doItemsLayout() {
    const int from = m_appendedFrom;
    m_appendedFrom = -1;
    if (from < 0 || from >= rowCount()) {
        QTableWidget::doItemsLayout();
        return;
    }
    updateGeometries();
    QRect rows = visualRect(model()->index(from, 0)).united(visualRect(model()->index(rowCount() - 1, 0)));
    rows.setLeft(0);
    rows.setRight(viewport()->width());
    viewport()->update(rows);
}

void TPosSaleGrid::fitColumns(int fromRow, bool shrink) {
    QHeaderView* h = horizontalHeader();
    const int grid = showGrid() ? 1 : 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (c == cName) continue;
        int want = shrink ? h->sectionSizeHint(c) : h->sectionSize(c);
        for (int r = fromRow; r < rowCount(); ++r)
            want = qMax(want, sizeHintForIndex(model()->index(r, c)).width() + grid);
        if (want != h->sectionSize(c)) h->resizeSection(c, want);
    }
}

void TPosSaleGrid::showFooter() {
    if (!m_footer) return;
    m_footer->setText(QStringLiteral("记录数：%1    数量：%2    金额：%3")
                          .arg(rowCount())
                          .arg(m_quantity.toString(), round2(m_amount).toString(2)));
}

qint64 TPosSaleGrid::currentLineId() const {
    const int r = currentRow();
    if (r < 0 || !item(r, cGoods)) return 0;
    return item(r, cGoods)->data(Qt::UserRole).toLongLong();
}

QString TPosSaleGrid::currentText(Column c) const {
    const int r = currentRow();
    return r >= 0 && item(r, c) ? item(r, c)->text() : QString();
}

QString TPosSaleGrid::total() const {
    return hasLines() ? round2(m_amount).toString(2) : QString();
}
