/*
 * Opens, checks and saves one sales line, whether it is a scratch row or a line of a sale.
 * OpenLine fills the values, Recompute keeps the tax-inclusive price and the total in step, and
 * WriteLine runs its checks and questions before any database write. TakeMemoSerials is shared
 * with the gift editor and can change the quantity, so amounts are worked out after it. The
 * remaining queries feed the serial, history and price lists around the editor.
 */
#include "spxs_sele.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "defaults.h"
#include "salesutil.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "spxs.h"
#include "textutil.h"
#include "transaction.h"

namespace sales {

using namespace util;

LineMode LineModeFromCode(const QString& code) {
    if (code == QLatin1String("spxs_modi")) return LineMode::StageChange;
    if (code == QLatin1String("spxs")) return LineMode::Entry;
    if (code == QLatin1String("spxs_modish")) return LineMode::Pending;
    // Any other code, "spxs_add" included, means a new scratch row.
    return LineMode::StageNew;
}

void Recompute(LineValues& v) {
    // The tax-inclusive price must be set first, because the total is built from it.
    v.taxPrice = TaxInclusivePrice(v.price, v.tax);
    v.total = LineTotal(v.discount, v.taxPrice, v.qty);
}

LineValues OpenLine(const LineTarget& t) {
    LineValues v;
    // The customer's type selects which price column of the goods is proposed. The name goes
    // straight into the SQL text, as a column cannot be bound.
    const QString col = LevelPriceColumn(GetCustomerTypeSn(t.customerSn));
    QSqlQuery g = SelectSql(
        "select " + col + ", g_lsj, color_name from jxc_goods where g_sn=? order by id limit 1", {t.goodsSn});
    if (g.next()) {
        v.price = Dv(g.value(0));
        v.retail = Dv(g.value(1));
        v.color = ValueText(g.value(2));
    }
    g.finish();
    if (t.mode == LineMode::StageNew) {
        v.tax = Decimal::fromString(SysParam("cs_tax"));
        // With cs_xsdj at "1", a price found for this customer and these goods replaces the level
        // price; without one the level price stands.
        if (SysParam("cs_xsdj").trimmed() == QLatin1String("1")) {
            const QString last = GetCustomerPrice(t.customerSn, t.goodsSn);
            if (!last.isEmpty()) v.price = Decimal::fromString(last);
        }
        Recompute(v);
        return v;
    }
    const bool staged = t.mode == LineMode::StageChange;
    QSqlQuery q =
        SelectSql(staged ? "select ts_dj, ts_dzl, ts_sl, g_xlh, ts_tax, ts_taxdj, ts_lsj, color_name, ts_zje "
                           "from jxc_tempspxf where id=?"
                         : "select ls_dj, ls_dzl, ls_sl, g_xlh, ls_tax, ls_taxdj, ls_lsj, color_name, ls_zje "
                           "from jxc_lsxssp where id=?",
                  {t.rowId});
    // The stored values replace the catalogue ones and are not recomputed, so the editor shows the
    // total as it was saved. If the row is gone, the catalogue price, retail price and color
    // remain.
    if (q.next()) {
        v.price = Dv(q.value(0));
        v.discount = Dv(q.value(1));
        v.qty = Dv(q.value(2));
        v.serials = ValueText(q.value(3));
        v.tax = Dv(q.value(4));
        v.taxPrice = Dv(q.value(5));
        v.retail = Dv(q.value(6));
        v.color = ValueText(q.value(7));
        v.total = Dv(q.value(8));
    }
    return v;
}

// qty and memo are both in and out. A refusal leaves them unchanged, and the caller must go on
// with the values returned here.
Outcome TakeMemoSerials(const LineTarget& t, Decimal& qty, QString& memo) {
    const QStringList serials = MemoSerials(memo);
    // Serials are optional: without them the typed quantity stands.
    if (serials.isEmpty()) {
        memo.clear();
        return Outcome::success();
    }
    const QString list = serials.join(QStringLiteral("\r\n"));
    const QString missing = CheckSerialsInStock(list, t.goodsSn, t.warehouseSn);
    if (!missing.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("串号：") + missing.trimmed() +
                               QStringLiteral("\r\n\r\n不存在，请重新输入！"));
    // One IMEI is one item: it may stand on one line of the sale only.
    const bool staged = t.mode == LineMode::StageNew || t.mode == LineMode::StageChange;
    const QString docNo =
        staged ? QString() : GetSqlValue("select gl_djh from jxc_lsxssp where id=?", {t.rowId});
    // Staged modes compare with the operator's scratch rows, the others with the lines of the same
    // sale, in both cases for the same goods only. Leaving out the row's own id lets a line be
    // saved again with its own serials; a new row passes 0.
    QSqlQuery others = SelectSql(staged ? "select g_xlh from jxc_tempspxf where a_name=? and g_sn=? and id<>?"
                                        : "select g_xlh from jxc_lsxssp where gl_djh=? and g_sn=? and id<>?",
                                 {staged ? op() : docNo, t.goodsSn, t.rowId});
    while (others.next()) {
        const QStringList taken = SplitSerialList(ValueText(others.value(0)));
        for (const QString& s : serials)
            if (taken.contains(s))
                return Outcome::refuse(QStringLiteral("串号：") + s +
                                       QStringLiteral("\r\n\r\n已在本单其他商品中，不能重复销售！"));
    }
    // Each serial counts as one piece, so 3 serials make the quantity 3 whatever was typed.
    qty = Decimal((long long)serials.size());
    memo = list;
    return Outcome::success();
}

// The values are a copy, so the adjusted quantity, price and total are stored but do not reach the
// caller.
Outcome WriteLine(const LineTarget& t, LineValues v) {
    if (v.qty <= Decimal()) return Outcome::refuse(QStringLiteral("数量必须大于0，重新输入！"));
    const Decimal minimum = Decimal::fromString(SysParam("cs_zdzk"));
    // With a minimum of 0.8, a discount of 0.75 is refused and 0.8 passes.
    if (v.discount < minimum)
        return Outcome::refuse(QStringLiteral("商品的最低折扣为：“") + SysParam("cs_zdzk") +
                               QStringLiteral("”，\r\n\r\n打折率不能低于最低折扣！"));
    const GoodsFacts g = ReadGoodsFacts(t.goodsSn, t.warehouseSn);
    // Short stock is refused with cs_kc off, otherwise it is put to the user. A No here, or at the
    // price questions below, returns a refusal with an empty text.
    if (v.qty > g.stock) {
        if (!OnUnlessOff(SysParam("cs_kc")))
            return Outcome::refuse(QStringLiteral("库存数量小于销售数量，不能出库！"));
        if (!AskYesNo(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")))
            return Outcome::refuse(QString());
    }
    const Outcome serialCheck = TakeMemoSerials(t, v.qty, v.serials);
    if (!serialCheck.ok) return serialCheck;
    // Still needed after the minimum check, because a minimum of 0 or less would let a zero
    // discount through.
    if (v.discount <= Decimal()) return Outcome::refuse(QStringLiteral("打折率错误，重新输入！"));
    // Price 100 at discount 0.8 gives 80, before tax. It is compared with the purchase price and
    // then with the warehouse cost, and an equal price also raises the question.
    const Decimal net = v.discount * v.price;
    if (net <= g.purchase && !AskYesNo(QStringLiteral("打折后售价小于进价，继续销售吗?")))
        return Outcome::refuse(QString());
    const Decimal cost = GetCostPrice(t.goodsSn, t.warehouseSn);
    if (net <= cost && !AskYesNo(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?")))
        return Outcome::refuse(QString());
    // A total without a price is taken as the agreed sum: 300 for 3 pieces becomes price 100,
    // discount 1 and no tax. The quantity is above 0 by now, so the division holds. In every other
    // case the total is recomputed and the one passed in is dropped.
    if (v.total > Decimal() && v.price.isZero()) {
        v.discount = Decimal(1);
        v.tax = Decimal();
        v.price = v.total / v.qty;
        v.taxPrice = v.price;
    } else {
        Recompute(v);
    }
    // The amount is before tax and the tax is stored beside it. With price 100, tax-inclusive
    // price 113, discount 0.9 and quantity 3, the amount is 270 and the tax 35.1.
    const Decimal amount = RoundAmount(v.price * v.qty * v.discount);
    const Decimal taxAmount = RoundAmount((v.taxPrice - v.price) * v.discount * v.qty);
    const Decimal totalCost = RoundAmount(cost * v.qty);

    Transaction tr;
    switch (t.mode) {
    case LineMode::StageNew:
        RunSql("insert into jxc_tempspxf (g_sn, a_name, t_zp, ts_dj, ts_sl, ts_zje, ts_dzl, g_xlh, ts_je, "
               "ts_tax, "
               "ts_taxdj, ts_taxje, ts_lsj, ts_cbj, ts_zcb, color_name) values (?, ?, '', ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, "
               "?, ?, ?, ?)",
               {t.goodsSn, op(), V(v.price), V(v.qty), V(v.total), V(v.discount), v.serials, V(amount),
                V(v.tax), V(v.taxPrice), V(taxAmount), V(v.retail), V(cost), V(totalCost), v.color});
        break;
    case LineMode::StageChange:
        // The retail price and the t_zp mark are left as they are, and the a_name condition keeps
        // the change to the operator's own row.
        RunSql("update jxc_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, ts_dzl=?, g_xlh=?, ts_je=?, ts_tax=?, "
               "ts_taxdj=?, "
               "ts_taxje=?, ts_cbj=?, ts_zcb=?, color_name=? where id=? and a_name=?",
               {V(v.price), V(v.qty), V(v.total), V(v.discount), v.serials, V(amount), V(v.tax),
                V(v.taxPrice), V(taxAmount), V(cost), V(totalCost), v.color, t.rowId, op()});
        break;
    case LineMode::Entry:
    case LineMode::Pending:
        // ls_cksl is rewritten along with the quantity, so the two stay equal while cs_spck is
        // off; with it on, ls_cksl goes to 0.
        RunSql("update jxc_lsxssp set ls_dj=?, ls_sl=?, ls_zje=?, ls_dzl=?, g_xlh=?, ls_je=?, ls_tax=?, "
               "ls_taxdj=?, "
               "ls_taxje=?, ls_cksl=?, ls_cbj=?, ls_zcb=?, color_name=? where id=?",
               {V(v.price), V(v.qty), V(v.total), V(v.discount), v.serials, V(amount), V(v.tax),
                V(v.taxPrice), V(taxAmount), StrIsTrue(SysParam("cs_spck")) ? V(Decimal()) : V(v.qty),
                V(cost), V(totalCost), v.color, t.rowId});
        break;
    }
    tr.commit();
    return Outcome::success();
}

QSqlQuery StockSerials(const QString& goodsSn, const QString& warehouseSn) {
    return SelectSql("select id, t_xlh, t_sele from jxc_tkc where g_sn=? and ck_sn=? and t_sl>0 order by id",
                     {goodsSn, warehouseSn});
}

void ClearSerialTicks(const QString& goodsSn) {
    RunSql("update jxc_tkc set t_sele=0 where g_sn=?", {goodsSn});
}

void SetSerialTick(qint64 serialRowId, bool ticked) {
    RunSql("update jxc_tkc set t_sele=? where id=?", {ticked ? 1 : 0, serialRowId});
}

QSqlQuery SalesHistory(const QString& goodsSn, const QString& customerSn) {
    const bool own = StrIsTrue(SysParam("cs_activate"));
    // The customer condition and its bound value are both tied to own, because the number of
    // values has to match the question marks.
    return SelectSql(
        QStringLiteral("select d.ls_xsrq, s.gl_djh, s.ls_dj, s.ls_sl, s.ls_zje from jxc_lsxssp s inner "
                       "join jxc_lsxsd d on d.gl_djh=s.gl_djh where s.g_sn=? ") +
            (own ? "and d.kh_sn=? " : "") + "order by s.id desc limit 10",
        own ? QVariantList{goodsSn, customerSn} : QVariantList{goodsSn});
}

QList<Decimal> PriceLevels(const QString& goodsSn) {
    QList<Decimal> out;
    QSqlQuery q =
        SelectSql("select g_sj, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5 from jxc_goods where g_sn=? order by id "
                  "limit 1",
                  {goodsSn});
    // The result holds six prices, with g_sj at index 0, or is empty when the goods are not found,
    // so check its size before indexing.
    if (q.next())
        for (int i = 0; i < 6; ++i)
            out << Dv(q.value(i));
    return out;
}

} // namespace sales
