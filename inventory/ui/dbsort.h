#pragma once
// Lists whose header click orders them in the database: the click picks the column (a second click
// on it turns the order round) and the list is read again; its statement takes the order from here.
#include <QString>
#include <functional>

class ListModel;
class QObject;
class QTableView;

struct ListOrder {
    QString field;
    bool descending = false;
};

// reload reads the list again with ListOrderOf(model) (context: the window).
void SortInDatabase(QObject* context, QTableView* grid, ListModel& model, std::function<void()> reload);
ListOrder ListOrderOf(const ListModel& model);
