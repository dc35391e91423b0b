#include "possalegrid.h"
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kSaleCellType = QTableWidgetItem::UserType + 1;

// A cell of the grid: its text and alignment, and the text laid out for the font it was last drawn in.
class SaleCell : public QTableWidgetItem {
public:
    SaleCell(const QString& text, Qt::Alignment align) : QTableWidgetItem(text, kSaleCellType) {
        setTextAlignment(align);
    }
    QTableWidgetItem* clone() const override { return new SaleCell(*this); }
    void setData(int role, const QVariant& value) override {
        QTableWidgetItem::setData(role, value);
        if (role == Qt::DisplayRole || role == Qt::EditRole) m_laidOut = false;
    }
    // The text as one line in the font; null when it is not one line of plain text.
    const QStaticText* laidOut(const QFont& font) const {
        if (!m_laidOut || m_font != font) {
            const QString t = text();
            m_oneLine = !t.contains(QLatin1Char('\n')) && !t.contains(QChar::LineSeparator);
            m_text = QStaticText(t);
            m_text.setTextFormat(Qt::PlainText);
            m_text.prepare(QTransform(), font);
            m_font = font;
            m_laidOut = true;
        }
        return m_oneLine ? &m_text : nullptr;
    }

private:
    mutable QStaticText m_text;
    mutable QFont m_font;
    mutable bool m_laidOut = false, m_oneLine = true;
};

// Draws a sale cell as the stock delegate does (the style's item panel, the text in the palette's
// colours, the style's text margin, aligned as the cell asks) from the cell's laid-out text. A text
// that does not fit its cell, a focused cell or any other item is left to the stock drawing, which
// elides and clips.
class SaleCellDelegate : public QStyledItemDelegate {
public:
    explicit SaleCellDelegate(QTableWidget* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QTableWidgetItem* item = m_grid->itemFromIndex(index);
        if (!item || item->type() != kSaleCellType || (option.state & QStyle::State_HasFocus)) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const auto* c = static_cast<const SaleCell*>(item);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        const QStaticText* text = c->laidOut(option.font);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
        const QSize size = text ? text->size().toSize() : QSize();
        if (!text || size.width() > room.width() || size.height() > room.height() ||
            (c->textAlignment() & (Qt::AlignHCenter | Qt::AlignJustify))) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        p->save();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, p, w);
        QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) group = QPalette::Inactive;
        p->setPen(option.palette.color(group, (option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                         : QPalette::Text));
        p->setFont(option.font);
        // Placed as the stock drawing places a line: on the whole pixel from the left, on the text's own
        // width from the right.
        const Qt::Alignment align = QStyle::visualAlignment(option.direction, Qt::Alignment(c->textAlignment()));
        QPointF at = QStyle::alignedRect(Qt::LeftToRight, align, size, room).topLeft();
        if (align & Qt::AlignRight) at.setX(room.right() + 1 - text->size().width());
        p->drawStaticText(at, *text);
        p->restore();
    }

private:
    QTableWidget* m_grid;
};

// The column captions. A row's selection highlights every caption it crosses; the captions repaint on a
// change of selection only when that highlight changes (a scan moves the selection to its new row,
// which leaves the captions as they were).
class SaleHeader : public QHeaderView {
public:
    explicit SaleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override {
        if (m_painted.isEmpty() || look() != m_painted) QHeaderView::selectionChanged(selected, deselected);
    }
    void paintEvent(QPaintEvent* e) override {
        QHeaderView::paintEvent(e);
        // What the whole row of captions shows now; after a partial paint it is not known.
        m_painted = e->region().contains(viewport()->rect()) ? look() : QList<int>();
    }

private:
    // Per column: crossed by the selection, wholly selected.
    QList<int> look() const {
        QList<int> l;
        const QItemSelectionModel* s = selectionModel();
        if (!s || !highlightSections()) return {-1};
        for (int c = 0; c < count(); ++c)
            l << (s->columnIntersectsSelection(c, rootIndex()) ? 1 : 0) + (s->isColumnSelected(c, rootIndex()) ? 2 : 0);
        return l;
    }
    QList<int> m_painted;
};

QTableWidgetItem* cell(const QString& text, Qt::Alignment align = kLeft) {
    return new SaleCell(text, align);
}
} // namespace

TPosSaleGrid::TPosSaleGrid(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new SaleCellDelegate(this));
    setHorizontalHeader(new SaleHeader(this));
}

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
