#pragma once
// A grid's right-click menu: the menu pops up where the pointer is; with when, only while it holds
// (a pending list offers its menu only when it lists something).
#include <functional>

class QMenu;
class QTableView;

void AttachGridMenu(QTableView* grid, QMenu* menu, std::function<bool()> when = {});
