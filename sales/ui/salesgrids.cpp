/*
 * Links a multi-select list of serials with a text memo. Selecting a row ticks the serial in the
 * stock and deselecting unticks it, while a change of the memo recalculates the quantity box.
 */
#include "salesgrids.h"
#include "core/spxs_sele.h"
#include "gridcolumns.h"
#include "menuregistry.h"
#include "serialbox.h"
#include "session.h"
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

void TakePickedSerials(QTableView* grid, const ListModel& serials, QPlainTextEdit* memo) {
    if (serials.rowCount() == 0) return;
    QStringList list = sales::MemoSerials(memo->toPlainText());
    // Serials already in the memo are skipped: memo A, B with picks B, C becomes A, B, C.
    for (const QModelIndex& i : grid->selectionModel()->selectedRows()) {
        const QString s = serials.text(i.row(), "t_xlh");
        if (!list.contains(s)) list << s;
    }
    // The texts have been read by now. Clearing the selection emits selectionChanged, which takes
    // the stock ticks back.
    grid->clearSelection();
    memo->setPlainText(list.join('\n'));
}

void BindSerialMemo(QTableView* grid, ListModel* serials, QPlainTextEdit* memo, QLineEdit* qty,
                    const bool* filling, std::function<void()> after) {
    serials->setColumns({{"t_xlh", QStringLiteral("串号"), 160}});
    // setModel gives the view a new selection model, so the connection below must come after it.
    grid->setModel(serials);
    grid->setSelectionMode(QAbstractItemView::MultiSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    InstallSerialBoxFilter(memo);
    // A pick is the row's tick in the serial stock, taken back when the serial reaches the memo.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, grid,
                     [=](const QItemSelection& picked, const QItemSelection& dropped) {
                         for (const QModelIndex& i : picked.indexes())
                             if (i.column() == 0) sales::SetSerialTick(serials->value(i.row(), "id").toLongLong(), true);
                         // A selection holds one index per cell, hence the column test. The row
                         // test skips rows beyond the end of a list that has become shorter.
                         for (const QModelIndex& i : dropped.indexes())
                             if (i.column() == 0 && i.row() < serials->rowCount())
                                 sales::SetSerialTick(serials->value(i.row(), "id").toLongLong(), false);
                     });
    // The flag is read through the pointer at the time of the change, so it must outlive this
    // connection.
    QObject::connect(memo, &QPlainTextEdit::textChanged, qty, [=] {
        if (*filling) return;
        const QStringList s = sales::MemoSerials(memo->toPlainText());
        qty->setText(QString::number(s.isEmpty() ? 1 : s.size()));
        if (after) after();
    });
}
