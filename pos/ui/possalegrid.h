#pragma once
// The sale screen's line grid: the open sale's lines, one row each, and the footer's count, quantity
// and amount kept with them. A scan appends its row: only that row is laid out and painted, and a
// column widens only when the row's text needs it (the goods name takes what the others leave), so
// the cashier reads every code, name and serial whole in the grid's large font. Each cell keeps its
// text laid out in the grid's font and is drawn from that layout: the rows a scan repaints (the new
// one and the one it takes the selection from) shape no text again.
#include "core/posxs.h"
#include <QLabel>
#include <QTableWidget>

// A one-line label whose text changes at every scan (the footer, the total): its size hint is that of
// the text it showed first, kept until its font or style changes, so the screen's layout does not
// measure each new text. It is as wide as the layout makes it (the total has a minimum width).
class TPosLineLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;

private:
    mutable QSize m_hint, m_minimum;
};

class TPosSaleGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column { cGoods, cName, cColor, cSpec, cPrice, cDiscount, cQty, cAmount, cSerial };

    explicit TPosSaleGrid(QWidget* parent = nullptr);
    void setFooter(QLabel* footer) { m_footer = footer; }
    // The grid's font size; the columns fit it again.
    void setPointSize(int size);

    // Every line again, as the open sale holds them. Columns keep their width from sale to sale
    // (a new sale does not lay the grid out again) and widen when a text needs it.
    void showLines(const QList<PosSaleLine>& lines);
    // A line just added to the sale, under the others.
    void appendLine(const PosSaleLine& line);

    // The line of the current row (0 without one) and a text of it.
    qint64 currentLineId() const;
    QString currentText(Column c) const;
    // The sale's total as OpenSale::total gives it from the same lines: "" without lines.
    QString total() const;
    bool hasLines() const { return rowCount() > 0; }

    // Rows appended since the last layout repaint only themselves; anything else lays out the whole
    // view as usual.
    void doItemsLayout() override;

protected:
    // The grid lines as the stock view draws them in the style's grid colour, filled as one-pixel
    // rectangles rather than stroked as lines. The grid's style is kept at no pen for it; another
    // style set on the grid is drawn by the stock view.
    void paintEvent(QPaintEvent* e) override;

private:
    void drawGridLines(const QRegion& region);
    void fillRow(int row, const PosSaleLine& line);
    // Widens the columns (the name excepted) to the header and the rows from the given one on.
    void fitColumns(int fromRow, bool shrink);
    void showFooter();

    QLabel* m_footer = nullptr;
    Decimal m_quantity, m_amount;
    int m_appendedFrom = -1;
};
