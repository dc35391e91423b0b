/*
 * Lists gift goods and writes gift lines, as scratch rows or as lines of a sale, with every price
 * at zero and the warehouse cost filled in. The page and the count share one builder, as in the
 * goods picker. An edit runs from OpenGiftLine, which loads quantity and serials, to
 * WriteGiftLine, which checks stock and serials before it opens its transaction. The LineTarget's
 * mode decides which table is read and written.
 */
#include "spxs_gift.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "salesutil.h"
#include "settingscache.h"
#include "spxs.h"
#include "textutil.h"
#include "transaction.h"

namespace sales {

using namespace util;

namespace {
struct GiftSql {
    QString from;
    QVariantList params;
};

GiftSql giftSql(const GoodsListFilter& f) {
    GiftSql s;
    // The inner join applies whatever cs_kc says, so gift goods without a stock row in the
    // warehouse do not appear; cs_kc only decides whether rows at 0 or below are listed.
    s.from = QStringLiteral("from jxc_goods g inner join jxc_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? "
                            "where coalesce(g.g_jy,0)=0 and coalesce(g.g_iszp,0)<>0 and g.g_sn<>? ");
    s.params << f.warehouseSn << kPseudoGoods;
    if (!StrIsTrue(SysParam("cs_kc"))) s.from += "and k.kc_sl>0 ";
    if (f.byClass) {
        s.from += "and g.gc_sn=? ";
        s.params << f.classSn;
    }
    return s;
}
} // namespace

QSqlQuery GiftListPage(const GoodsListFilter& f, int offset, int limit, const QString& orderField,
                       bool descending) {
    const GiftSql s = giftSql(f);
    // Used when orderField is empty or not a listed field. The g.id at the end keeps goods with
    // equal sales counts in a fixed order across pages.
    QString order = QStringLiteral("g.g_xspl desc, g.id");
    if (GoodsListFields().contains(orderField))
        order = (orderField == QLatin1String("kc_sl") ? QStringLiteral("k.kc_sl") : "g." + orderField) +
                (descending ? " desc" : " asc") + ", g.id";
    QVariantList p = s.params;
    p << limit << offset;
    return SelectSql("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sj, "
                     "coalesce(k.kc_sl,0) as kc_sl, g.g_jm, g.g_sptm " +
                         s.from + "order by " + order + " limit ? offset ?",
                     p);
}

int GiftListCount(const GoodsListFilter& f) {
    const GiftSql s = giftSql(f);
    return GetSqlValue("select count(*) " + s.from, s.params).toInt();
}

bool IsGiftLine(qint64 lineId) {
    // The mark in t_zp is what tells a gift from a sold line: WriteGiftLine stores it on insert,
    // while WriteLine and the workbook import insert an empty text.
    return !GetSqlValue("select 1 from jxc_lsxssp where id=? and t_zp=?", {lineId, kGiftMark}).isEmpty();
}

GiftValues OpenGiftLine(const LineTarget& t) {
    GiftValues v;
    if (t.mode == LineMode::StageNew) return v;
    QSqlQuery q =
        SelectSql(t.mode == LineMode::StageChange ? "select ts_sl, g_xlh from jxc_tempspxf where id=?"
                                                  : "select ls_sl, g_xlh from jxc_lsxssp where id=?",
                  {t.rowId});
    // If the row no longer exists, the defaults stay: quantity 1 and no serials.
    if (q.next()) {
        v.qty = Dv(q.value(0));
        v.serials = ValueText(q.value(1));
    }
    return v;
}

Outcome WriteGiftLine(const LineTarget& t, GiftValues v) {
    if (v.qty <= Decimal()) return Outcome::refuse(QStringLiteral("数量必须大于0，重新输入！"));
    const GoodsFacts g = ReadGoodsFacts(t.goodsSn, t.warehouseSn);
    // Stock is short: with cs_kc off the gift is refused, otherwise the user decides. A No comes
    // back as a refusal with an empty text, since there is nothing left to tell.
    if (v.qty > g.stock) {
        if (!OnUnlessOff(SysParam("cs_kc")))
            return Outcome::refuse(QStringLiteral("库存数量小于出库数量，不能出库！"));
        if (!AskYesNo(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")))
            return Outcome::refuse(QString());
    }
    // On success this may replace v.qty with the number of serials, so the cost below has to be
    // worked out after it: 3 serials entered with quantity 1 make a quantity of 3.
    const Outcome serials = TakeMemoSerials(t, v.qty, v.serials);
    if (!serials.ok) return serials;
    // A gift is sold at nothing but costs the shop what the goods cost in the warehouse.
    const Decimal cost = GetCostPrice(t.goodsSn, t.warehouseSn);
    // A cost of 12.5 for 3 pieces gives 37.5, although the sale amounts stay zero.
    const Decimal totalCost = RoundAmount(cost * v.qty);
    const QVariant zero = V(Decimal());

    Transaction tr;
    switch (t.mode) {
    case LineMode::StageNew:
        RunSql("insert into jxc_tempspxf (g_sn, a_name, t_zp, ts_dj, ts_sl, ts_zje, ts_dzl, g_xlh, ts_je, "
               "ts_tax, ts_taxdj, ts_taxje, ts_lsj, ts_cbj, ts_zcb, color_name) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {t.goodsSn, op(), kGiftMark, zero, V(v.qty), zero, V(Decimal(1)), v.serials, zero, zero, zero,
                zero, zero, V(cost), V(totalCost), g.color});
        break;
    case LineMode::StageChange:
        // t_zp is not written, so the row keeps the mark it has. The a_name condition limits the
        // change to the operator's own scratch row.
        RunSql("update jxc_tempspxf set ts_dj=?, ts_zje=?, ts_dzl=?, ts_sl=?, g_xlh=?, ts_cbj=?, ts_zcb=? "
               "where id=? and a_name=?",
               {zero, zero, V(Decimal(1)), V(v.qty), v.serials, V(cost), V(totalCost), t.rowId, op()});
        break;
    case LineMode::Entry:
    case LineMode::Pending:
        // Both modes edit a stored sales line by its id. ls_cksl follows the new quantity unless
        // cs_spck is on, in which case it is set to 0, the same rule CopyStagedLines applies.
        RunSql("update jxc_lsxssp set ls_dj=?, ls_zje=?, ls_zhje=?, ls_je=?, ls_dzl=?, ls_sl=?, g_xlh=?, "
               "ls_cksl=?, ls_cbj=?, ls_zcb=? where id=?",
               {zero, zero, zero, zero, V(Decimal(1)), V(v.qty), v.serials,
                StrIsTrue(SysParam("cs_spck")) ? zero : V(v.qty), V(cost), V(totalCost), t.rowId});
        break;
    }
    tr.commit();
    return Outcome::success();
}

} // namespace sales
