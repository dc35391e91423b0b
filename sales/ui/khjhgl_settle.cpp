/*
 * Shared setup for the return and sale dialogs: the read-only grid of open borrowings and the
 * choice of employee.
 */
#include "khjhgl_settle.h"
#include "picklists.h"

void BindOpenBorrowings(QTableView* grid, ListModel* model) {
    model->setColumns({{"g_sn", QStringLiteral("商品编号"), 90},
                       {"g_name", QStringLiteral("商品名称"), 150},
                       {"dw_name", QStringLiteral("单位"), 50},
                       {"gg_name", QStringLiteral("规格型号"), 80},
                       {"color_name", QStringLiteral("颜色"), 60},
                       {"jh_sl", QStringLiteral("借货数量"), 70, "0.##"}});
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FillSettleHandlers(QComboBox* box, const QString& flagColumn) {
    ComboItems items;
    // The column name is put straight into the SQL, so callers pass a fixed name: u_kc adds
    // coalesce(u_kc,0) <> 0, which drops employees with null or 0 there.
    const QString where = flagColumn.isEmpty()
                              ? QStringLiteral("where coalesce(u_name,'') <> ''")
                              : QStringLiteral("where coalesce(u_name,'') <> '' and coalesce(%1,0) <> 0").arg(flagColumn);
    FillCodeComboWhereAllLast(items, "jxc_user", "u_name", "", where, "id", "u_sn");
    FillCombo(box, items);
    // An empty box gets -1, meaning no selection.
    box->setCurrentIndex(box->count() ? 0 : -1);
}
