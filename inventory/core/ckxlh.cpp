/*
 * Looks up one goods item by its code for display, leaving all fields empty when no row matches.
 */
#include "ckxlh.h"
#include "dataaccess.h"
#include "sqlrow.h"

namespace inventory {

ViewerGoods SerialViewerGoods(const QString& goodsSn) {
    ViewerGoods g;
    QSqlQuery q = SelectSql("select g_sn, g_name, gg_name, color_name from jxc_goods where g_sn=? limit 1", {goodsSn});
    if (q.next()) g = {postings::Txt(q, 0), postings::Txt(q, 1), postings::Txt(q, 2), postings::Txt(q, 3)};
    return g;
}

} // namespace inventory
