/*
 * Finds the sale of a phone from its serial in three steps: stock rows give the candidate goods
 * and warehouses, their sales lines give the newest line listing the serial, and that line's id
 * gives the details. Each step returns a result with found still false when it comes up empty.
 */
#include "sjwx.h"
#include "dataaccess.h"
#include "serials.h"
#include "sqlrow.h"
#include <QSqlQuery>

using postings::Dec;
using postings::Txt;

namespace repair {

SoldPhone FindSoldPhone(const QString& serial, const QDate& today) {
    SoldPhone p;
    const QString s = serial.trimmed();
    if (s.isEmpty()) return p;
    // The exact path: the serial rows gone out of stock, by the t_xlh index.
    QList<QPair<QString, QString>> pairs;
    {
        QSqlQuery q =
            SelectSql("select distinct g_sn, ck_sn from jxc_tkc where t_xlh=? and t_sl=0 order by 1, 2", {s});
        while (q.next())
            pairs.append({Txt(q, 0), Txt(q, 1)});
    }
    if (pairs.isEmpty()) return p;
    // Then the sales lines of those goods only (by the goods-and-id index), newest first, whose serial
    // list holds the serial as one of its items.
    qint64 bestId = -1;
    QString bestSale;
    for (const auto& [goods, warehouse] : pairs) {
        QSqlQuery q = SelectSql(
            "select l.id, l.gl_djh, l.g_xlh from jxc_lsxssp l join jxc_lsxsd h on h.gl_djh=l.gl_djh where "
            "l.g_sn=? and h.ck_sn=? and h.ls_status=1 and l.g_xlh like ? escape '\\' and l.id>? order by "
            "l.id desc",
            {goods, warehouse, LikeContains(s), bestId});
        while (q.next()) {
            const QString list = Txt(q, 2);
            // The "like" is only a coarse filter: it also matches 1234 inside 912345. Splitting
            // the list makes sure the serial is a whole item.
            if (!SplitSerialList(list).contains(s)) continue;
            bestId = q.value(0).toLongLong();
            bestSale = Txt(q, 1);
            break;
        }
    }
    if (bestId < 0) return p;
    QSqlQuery q = SelectSql(
        "select h.kh_sn, k.kh_name, h.gl_djh, g.g_sn, g.g_name, g.gg_name, l.color_name, g.dw_name, l.ls_dj, "
        "l.ls_dzl, g.g_bzq, h.ls_xsrq from jxc_lsxssp l join jxc_lsxsd h on h.gl_djh=l.gl_djh left join "
        "jxc_khxx k "
        "on k.kh_sn=h.kh_sn left join jxc_goods g on g.g_sn=l.g_sn where l.id=? order by h.id limit 1",
        {bestId});
    if (!q.next()) return p;
    p.found = true;
    p.customerSn = Txt(q, 0);
    p.customerName = Txt(q, 1);
    p.saleNo = Txt(q, 2);
    p.serial = serial;
    p.goodsSn = Txt(q, 3);
    p.goodsName = Txt(q, 4);
    p.model = Txt(q, 5);
    p.color = Txt(q, 6);
    p.unit = Txt(q, 7);
    // For example, a unit price of 1000 at a discount of 0.9 gives "900.00 元".
    p.price = (Dec(q, 8) * Dec(q, 9)).toString(2) + QStringLiteral(" 元");
    p.months = Dec(q, 10).toString(0).toInt();
    // Keeps the date part only, since fromString below needs exactly yyyy-MM-dd.
    p.saleDate = Txt(q, 11).left(10);
    p.warranty =
        AfterSalesWarranty(QDate::fromString(p.saleDate, QStringLiteral("yyyy-MM-dd")), p.months, today);
    return p;
}

} // namespace repair
