#pragma once
// The total line under a grid with each figure standing under its own column: it follows the
// columns as they are resized, moved, hidden or scrolled sideways.
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTableView;

class TGridFooter : public QWidget {
    Q_OBJECT
public:
    explicit TGridFooter(QWidget* parent = nullptr);

    void bind(QTableView* grid);
    // The texts by column index (FooterCells).
    void setCells(const QMap<int, QString>& cells);
    QString cell(int column) const { return m_cells.value(column); }
    // The texts in one line, in column order.
    QString text() const;
    // Where the text of a column begins, in the footer's own coordinates.
    int cellX(int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QTableView> m_grid;
    QMap<int, QString> m_cells;
};
