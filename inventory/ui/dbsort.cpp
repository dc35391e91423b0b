/*
 * Keeps the sort choice in the model's dynamic properties "order" and "desc", which the click
 * handler writes and ListOrderOf reads back. They must be set before reload runs, or the list
 * would be read in the previous order.
 */
#include "dbsort.h"
#include "errorhandler.h"
#include "listwindow.h"
#include <QHeaderView>
#include <QTableView>

void SortInDatabase(QObject* context, QTableView* grid, ListModel& model, std::function<void()> reload) {
    grid->horizontalHeader()->setSortIndicatorShown(true);
    ConnectGuarded(grid->horizontalHeader(), &QHeaderView::sectionClicked, context,
                   [&model, grid, reload](int section) {
                       const ListOrder was = ListOrderOf(model);
                       const QString field = model.columns().value(section).field;
                       // Clicking one column three times gives ascending, descending, ascending; a
                       // different column starts ascending.
                       const bool desc = was.field == field && !was.descending;
                       model.setProperty("order", field);
                       model.setProperty("desc", desc);
                       grid->horizontalHeader()->setSortIndicator(section, desc ? Qt::DescendingOrder
                                                                                : Qt::AscendingOrder);
                       reload();
                   });
}

ListOrder ListOrderOf(const ListModel& model) {
    return {model.property("order").toString(), model.property("desc").toBool()};
}
