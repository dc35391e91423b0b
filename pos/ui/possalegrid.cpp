#include "possalegrid.h"
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QtMath>

namespace {
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kSaleCellType = QTableWidgetItem::UserType + 1;

// Texts laid out in one font, shared by the cells that show the same text (quantities, colours,
// models, prices): a new row lays out only the texts the grid has not shown yet.
class LaidOutTexts {
public:
    QStaticText get(const QString& text, const QFont& font) {
        if (m_font != font || m_texts.size() >= kKept) {
            m_texts.clear();
            m_font = font;
        }
        const auto found = m_texts.constFind(text);
        if (found != m_texts.constEnd()) return *found;
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        m_texts.insert(text, laid);
        return laid;
    }

private:
    static constexpr qsizetype kKept = 4096;
    QHash<QString, QStaticText> m_texts;
    QFont m_font;
};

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
    const QStaticText* laidOut(const QFont& font, LaidOutTexts& texts) const {
        if (!m_laidOut || m_font != font) {
            const QString t = text();
            m_oneLine = !t.contains(QLatin1Char('\n')) && !t.contains(QChar::LineSeparator);
            m_text = m_oneLine ? texts.get(t, font) : QStaticText();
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

// Draws and measures a sale cell as the stock delegate does (the style's item panel, the text in the
// palette's colours, the style's text margin, aligned as the cell asks) from the cell's laid-out text:
// the widths the columns are fitted to lay the text out, the paint after them reuses it. A text that
// does not fit its cell, a focused cell or any other item is left to the stock drawing, which elides
// and clips.
class SaleCellDelegate : public QStyledItemDelegate {
public:
    explicit SaleCellDelegate(QTableWidget* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const SaleCell* c = saleCell(option, index);
        const QStaticText* text = c ? c->laidOut(option.font, m_texts) : nullptr;
        const QRect room = text ? option.rect.adjusted(margin(option), 0, -margin(option), 0) : QRect();
        const QSize size = text ? text->size().toSize() : QSize();
        if (!text || size.width() > room.width() || size.height() > room.height() ||
            (c->textAlignment() & (Qt::AlignHCenter | Qt::AlignJustify))) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        p->save();
        style(option)->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, p, option.widget);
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
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const SaleCell* c = saleCell(option, index);
        const QStaticText* text = c ? c->laidOut(option.font, m_texts) : nullptr;
        if (!text) return QStyledItemDelegate::sizeHint(option, index);
        const QSizeF size = text->size();
        return {qCeil(size.width()) + 2 * margin(option), qCeil(size.height())};
    }

private:
    const SaleCell* saleCell(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        const QTableWidgetItem* item = m_grid->itemFromIndex(index);
        if (!item || item->type() != kSaleCellType || (option.state & QStyle::State_HasFocus)) return nullptr;
        return static_cast<const SaleCell*>(item);
    }
    static QStyle* style(const QStyleOptionViewItem& option) {
        return option.widget ? option.widget->style() : QApplication::style();
    }
    static int margin(const QStyleOptionViewItem& option) {
        return style(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    }
    QTableWidget* m_grid;
    mutable LaidOutTexts m_texts;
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

    // The captions' height: measured again when the captions, their font or style change, not when a
    // column is resized (as the stock hint is, at every scan that widens a column).
    QSize sizeHint() const override {
        QStringList captions;
        for (int c = 0; c < count(); ++c)
            captions << (isSectionHidden(c) ? QString() : model()->headerData(c, orientation()).toString() + QLatin1Char('|'));
        if (!m_hint.isValid() || captions != m_captions || m_font != font() || m_style != style()) {
            m_hint = QHeaderView::sizeHint();
            m_captions = captions;
            m_font = font();
            m_style = style();
        }
        return m_hint;
    }

protected:
    // The stock hint is dropped on a new style or font of the header and of its viewport, in whichever
    // order they come, and may be asked while that is handled: it is asked again after.
    bool event(QEvent* e) override {
        const bool changed = e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange;
        const bool handled = QHeaderView::event(e);
        if (changed) m_hint = QSize();
        return handled;
    }
    bool viewportEvent(QEvent* e) override {
        const bool changed = e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange;
        const bool handled = QHeaderView::viewportEvent(e);
        if (changed) m_hint = QSize();
        return handled;
    }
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
    mutable QSize m_hint;
    mutable QStringList m_captions;
    mutable QFont m_font;
    mutable const QStyle* m_style = nullptr;
};

// The row numbers. The stock size hint measures every number again whenever a row is added (the
// grid asks for it at each scan); here it grows by the numbers added, as long as the stock hint
// measures every row, and is measured anew after anything else.
class SaleRowNumbers : public QHeaderView {
public:
    explicit SaleRowNumbers(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override {
        const int rows = count();
        if (m_measured == 0 || rows < m_measured || rows > kMeasuredWhole || m_font != font() || m_style != style()) {
            m_hint = QHeaderView::sizeHint();
            m_measured = rows;
            m_font = font();
            m_style = style();
            return m_hint;
        }
        for (; m_measured < rows; ++m_measured)
            if (!isSectionHidden(m_measured)) m_hint = m_hint.expandedTo(sectionSizeFromContents(m_measured));
        return m_hint;
    }

protected:
    // As the captions' hint, measured again after a new style or font of the header or its viewport.
    bool event(QEvent* e) override {
        const bool changed = e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange;
        const bool handled = QHeaderView::event(e);
        if (changed) m_measured = 0;
        return handled;
    }
    bool viewportEvent(QEvent* e) override {
        const bool changed = e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange;
        const bool handled = QHeaderView::viewportEvent(e);
        if (changed) m_measured = 0;
        return handled;
    }

private:
    // The stock hint measures the first and the last hundred rows.
    static constexpr int kMeasuredWhole = 200;
    mutable QSize m_hint;
    mutable int m_measured = 0;
    mutable QFont m_font;
    mutable const QStyle* m_style = nullptr;
};

QTableWidgetItem* cell(const QString& text, Qt::Alignment align = kLeft) {
    return new SaleCell(text, align);
}
} // namespace

TPosSaleGrid::TPosSaleGrid(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new SaleCellDelegate(this));
    setHorizontalHeader(new SaleHeader(this));
    setVerticalHeader(new SaleRowNumbers(this));
    setGridStyle(Qt::NoPen);
}

void TPosSaleGrid::paintEvent(QPaintEvent* e) {
    QTableWidget::paintEvent(e);
    if (showGrid() && gridStyle() == Qt::NoPen) drawGridLines(e->region());
}

void TPosSaleGrid::drawGridLines(const QRegion& region) {
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    const bool rightToLeft = isRightToLeft();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    // The lines end where the last row and the last column end.
    const int bottomEnd = rows->length() - rows->offset() - 1;
    const int rightEnd = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    QPainter p(viewport());
    for (QRect area : region) {
        area.setBottom(qMin(area.bottom(), bottomEnd));
        if (rightToLeft)
            area.setLeft(qMax(area.left(), viewport()->width() - rightEnd));
        else
            area.setRight(qMin(area.right(), rightEnd));
        if (area.isEmpty()) continue;
        int top = rows->visualIndexAt(area.top()), bottom = rows->visualIndexAt(area.bottom());
        if (bottom == -1) bottom = rows->count() - 1;
        if (top == -1 || top > bottom) continue;
        int left = columns->visualIndexAt(area.left()), right = columns->visualIndexAt(area.right());
        if (rightToLeft) std::swap(left, right);
        if (left == -1) left = 0;
        if (right == -1) right = columns->count() - 1;
        while (bottom > top && rows->isSectionHidden(rows->logicalIndex(bottom)))
            --bottom;
        for (int v = top; v <= bottom; ++v) {
            const int row = rows->logicalIndex(v);
            if (rows->isSectionHidden(row)) continue;
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            p.fillRect(QRect(area.left(), y, area.width(), 1), color);
        }
        for (int h = left; h <= right; ++h) {
            const int column = columns->logicalIndex(h);
            if (columns->isSectionHidden(column)) continue;
            const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
            p.fillRect(QRect(x, area.top(), 1, area.height()), color);
        }
    }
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
    // The row numbers repaint all of themselves when a row comes; the layout below repaints only the
    // new ones (the numbers above do not change).
    QWidget* numbers = verticalHeader()->viewport();
    const bool numbersHeld = numbers->testAttribute(Qt::WA_UpdatesDisabled);
    numbers->setAttribute(Qt::WA_UpdatesDisabled, true);
    setRowCount(row + 1);
    numbers->setAttribute(Qt::WA_UpdatesDisabled, numbersHeld);
    fillRow(row, line);
    fitColumns(row, false);
    showFooter();
}

void TPosSaleGrid::doItemsLayout() {
    const int from = m_appendedFrom;
    m_appendedFrom = -1;
    if (from < 0 || from >= rowCount()) {
        QTableWidget::doItemsLayout();
        if (from >= 0) verticalHeader()->viewport()->update();
        return;
    }
    updateGeometries();
    QRect rows = visualRect(model()->index(from, 0)).united(visualRect(model()->index(rowCount() - 1, 0)));
    rows.setLeft(0);
    rows.setRight(viewport()->width());
    // A cell's rect leaves out the grid line under it: the last row's is painted with the row.
    if (showGrid()) rows.setBottom(rows.bottom() + 1);
    viewport()->update(rows);
    QWidget* numbers = verticalHeader()->viewport();
    numbers->update(QRect(0, rows.top(), numbers->width(), rows.height()));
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

QSize TPosLineLabel::sizeHint() const {
    if (!m_hint.isValid()) m_hint = QLabel::sizeHint();
    return m_hint;
}

QSize TPosLineLabel::minimumSizeHint() const {
    if (!m_minimum.isValid()) m_minimum = QLabel::minimumSizeHint();
    return m_minimum;
}

bool TPosLineLabel::event(QEvent* e) {
    const bool changed = e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
                         e->type() == QEvent::ContentsRectChange;
    if (changed) m_hint = m_minimum = QSize();
    const bool handled = QLabel::event(e);
    // The label's own hint is renewed while the event is handled: it is asked again after.
    if (changed) m_hint = m_minimum = QSize();
    return handled;
}
