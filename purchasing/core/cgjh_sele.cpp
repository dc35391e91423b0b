/*
 * Does the arithmetic and the database work for one purchase line while it is edited. OpenLine
 * fills the values from the proposed price or the stored row, the Apply functions recompute the
 * dependent figures in place after a change, and WriteLine checks the result and inserts or
 * updates one row. The mode of the target decides where that row lives: the two staging modes use
 * the operator's scratch rows, the others the receipt lines. The values stay with the caller
 * between these calls; nothing is kept here.
 */
#include "cgjh_sele.h"
#include "cgjh.h"
#include "dataaccess.h"
#include "defaults.h"
#include "docentry.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"

namespace purchasing {

namespace {
QVariant V(Decimal d) {
    return d.toVariant();
}
Decimal Dv(const QVariant& v) {
    return Decimal::fromVariant(v);
}
QString op() {
    return session().CurOperName;
}
// Decides which table rowId refers to: jxc_tempspxf in these two modes, jxc_jhsp in the others.
bool staged(LineMode m) {
    return m == LineMode::StageNew || m == LineMode::StageChange;
}
} // namespace

LineMode LineModeFromCode(const QString& code) {
    if (code == QLatin1String("cgjh_new")) return LineMode::EntryNew;
    if (code == QLatin1String("cgjh")) return LineMode::Entry;
    if (code == QLatin1String("cgjh_modi")) return LineMode::StageChange;
    if (code == QLatin1String("cgjh_modish")) return LineMode::Pending;
    // Both "cgjh_add" and a code not listed above end here as a new scratch row.
    return LineMode::StageNew;
}

void ApplyTax(LineValues& v) {
    // The tax-inclusive price has to be set first, as the total is worked out from it.
    v.taxPrice = TaxInclusivePrice(v.price, v.tax);
    v.total = LineTotal(v.discount, v.taxPrice, v.qty);
}

// With cs_jhzk on, a total of 180 for 2 pieces at a tax-inclusive price of 100 gives the discount
// 180 / 200 = 0.9, kept to 4 places. A zero quantity or price leaves the discount alone, since it
// would be the divisor.
void ApplyTypedTotal(LineValues& v) {
    if (StrIsTrue(SysParam("cs_jhzk"))) {
        if (!v.qty.isZero() && !v.taxPrice.isZero()) v.discount = (v.total / (v.taxPrice * v.qty)).rounded(4);
        return;
    }
    if (v.qty.isZero()) return;
    // A total of 180 for 2 pieces gives the unit price 90, and with the tax rate set to 0 the
    // tax-inclusive price is 90 too.
    v.price = v.total / v.qty;
    v.tax = Decimal();
    v.taxPrice = v.price;
}

void ApplyTypedTaxPrice(LineValues& v) {
    // Takes the tax back out: 113 at 13 per cent gives 113 / 1.13 = 100. Without a tax rate the
    // two prices are equal.
    v.price = v.tax > Decimal() ? v.taxPrice / (v.tax / Decimal(100) + Decimal(1)) : v.taxPrice;
    v.total = LineTotal(v.discount, v.taxPrice, v.qty);
}

LineValues OpenLine(const LineTarget& t, const LineValues& previous) {
    LineValues v;
    // Stands for a new line; for an existing one the price of the stored row replaces it below.
    v.price = ProposedPrice(t.goodsSn);
    v.qty = previous.qty.isZero() ? Decimal(1) : previous.qty;
    switch (t.mode) {
    case LineMode::EntryNew:
        v.tax = previous.tax;
        break;
    case LineMode::StageNew:
        v.tax = Decimal::fromString(SysParam("cs_tax"));
        v.color =
            GetSqlValue("select color_name from jxc_goods where g_sn=? order by id limit 1", {t.goodsSn});
        break;
    default: {
        // Both selects name their columns in the same order, so the reads by index below serve
        // either table. Scratch rows are also limited to the operator.
        QSqlQuery q = SelectSql(
            staged(t.mode)
                ? "select ts_dj, ts_dzl, ts_sl, g_xlh, ts_tax, ts_taxdj, color_name from jxc_tempspxf "
                  "where id=? and a_name=?"
                : "select jh_dj, jh_dzl, jh_sl, g_xlh, jh_tax, jh_taxdj, color_name from jxc_jhsp where "
                  "id=?",
            staged(t.mode) ? QVariantList{t.rowId, op()} : QVariantList{t.rowId});
        if (q.next()) {
            v.price = Dv(q.value(0));
            v.discount = Dv(q.value(1));
            v.qty = Dv(q.value(2));
            v.serials = ValueText(q.value(3));
            v.tax = Dv(q.value(4));
            v.taxPrice = Dv(q.value(5));
            v.color = ValueText(q.value(6));
        }
        // A stored discount of 0 or less opens as 1, because it multiplies the total.
        if (v.discount <= Decimal()) v.discount = Decimal(1);
    }
    }
    // Runs in each mode, so the tax-inclusive price and the total shown are worked out afresh from
    // price, rate, discount and quantity.
    ApplyTax(v);
    return v;
}

namespace {
// The serials of the receipt's other lines of the goods (or the operator's other staged rows).
QStringList otherSerials(const LineTarget& t) {
    QSqlQuery q;
    if (staged(t.mode)) {
        q = SelectSql("select g_xlh from jxc_tempspxf where a_name=? and g_sn=? and id<>?",
                      {op(), t.goodsSn, t.rowId});
    } else {
        // Only a new line brings its receipt number along; for an existing line the number is
        // looked up from the line itself. Leaving out rowId keeps a line from clashing with its
        // own serials.
        const QString docNo = t.mode == LineMode::EntryNew
                                  ? t.docNo
                                  : GetSqlValue("select j_sn from jxc_jhsp where id=?", {t.rowId});
        q = SelectSql("select g_xlh from jxc_jhsp where j_sn=? and g_sn=? and id<>?",
                      {docNo, t.goodsSn, t.rowId});
    }
    QStringList out;
    while (q.next())
        out += SplitSerialList(ValueText(q.value(0)));
    return out;
}
} // namespace

// The values are a copy, so corrections made here reach the row but not the caller. Serials come
// first because they set the quantity that the later checks and amounts use, and the refusals all
// come before the transaction opens.
Outcome WriteLine(const LineTarget& t, LineValues v, qint64* newRowId) {
    const QStringList serials = MemoSerials(v.serials);
    if (!serials.isEmpty()) {
        const QString list = serials.join(QStringLiteral("\r\n"));
        const QString known = FindKnownSerials(list, t.goodsSn);
        if (!known.trimmed().isEmpty())
            return Outcome::refuse(QStringLiteral("串号：") + known +
                                   QStringLiteral("\r\n\r\n已存在，请重新输入！"));
        // One IMEI is one item: it may stand on one line of the receipt only.
        const QStringList taken = otherSerials(t);
        for (const QString& s : serials)
            if (taken.contains(s))
                return Outcome::refuse(QStringLiteral("串号：") + s +
                                       QStringLiteral("\r\n\r\n已在本单其他商品中，不能重复添加！"));
        // With serials the quantity is their count, whatever was typed: three serials make a
        // quantity of 3.
        v.qty = Decimal((long long)serials.size());
        v.serials = list;
    } else {
        v.serials.clear();
    }
    if (v.qty.isZero()) return Outcome::refuse(QStringLiteral("数量不能为0！"));
    if (v.qty < Decimal()) return Outcome::refuse(QStringLiteral("数量不能为负数！"));
    // A total without a unit price sets the price: 50 for 4 pieces gives 12.5, with no tax and no
    // discount. The quantity cannot be zero here, as that was refused above.
    if (v.total > Decimal() && v.price.isZero()) {
        v.discount = Decimal(1);
        v.tax = Decimal();
        v.price = v.total / v.qty;
        v.taxPrice = v.price;
    }
    if (v.discount <= Decimal()) v.discount = Decimal(1);
    // The amount before tax and the tax amount both carry the discount. With price 100,
    // tax-inclusive price 113, quantity 2 and discount 0.9 they are 180 and 23.4.
    const Decimal amount = v.price * v.qty * v.discount;
    const Decimal taxAmount = (v.taxPrice - v.price) * v.qty * v.discount;
    // Used for receipt lines only; a scratch row gets its received quantity when CopyStagedLines
    // turns it into a line.
    const QVariant received = ReceivesAtOnce() ? V(v.qty) : V(Decimal());

    Transaction tr;
    switch (t.mode) {
    case LineMode::EntryNew: {
        // The line goes under a number of the operator's own (another operator may hold the shown one).
        const QString no = KeepOwnDocNo(PurchaseTables(), t.docNo, t.date);
        RunSql("insert into jxc_jhsp (j_sn, g_sn, a_name, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, "
               "jh_taxje, "
               "jh_dzl, g_xlh, color_name, jh_rksl) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {no, t.goodsSn, op(), V(v.price), V(v.qty), V(v.total), V(amount), V(v.tax), V(v.taxPrice),
                V(taxAmount), V(v.discount), v.serials, v.color, received});
        // Read inside the transaction; this relies on ids that rise with each insert.
        if (newRowId)
            *newRowId = GetSqlValue("select max(id) from jxc_jhsp where a_name=?", {op()}).toLongLong();
        break;
    }
    case LineMode::StageNew:
        RunSql("insert into jxc_tempspxf (g_sn, a_name, ts_dj, ts_sl, ts_zje, ts_je, ts_tax, ts_taxdj, "
               "ts_taxje, "
               "ts_dzl, g_xlh, color_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {t.goodsSn, op(), V(v.price), V(v.qty), V(v.total), V(amount), V(v.tax), V(v.taxPrice),
                V(taxAmount), V(v.discount), v.serials, v.color});
        if (newRowId)
            *newRowId = GetSqlValue("select max(id) from jxc_tempspxf where a_name=?", {op()}).toLongLong();
        break;
    case LineMode::StageChange:
        RunSql(
            "update jxc_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, ts_je=?, ts_tax=?, ts_taxdj=?, ts_taxje=?, "
            "ts_dzl=?, g_xlh=?, color_name=? where id=? and a_name=?",
            {V(v.price), V(v.qty), V(v.total), V(amount), V(v.tax), V(v.taxPrice), V(taxAmount),
             V(v.discount), v.serials, v.color, t.rowId, op()});
        break;
    case LineMode::Entry:
    case LineMode::Pending:
        // The line keeps its receipt number, goods and operator. The amounts in the header of a
        // pending receipt are not touched here.
        RunSql("update jxc_jhsp set jh_dj=?, jh_sl=?, jh_zje=?, jh_je=?, jh_tax=?, jh_taxdj=?, jh_taxje=?, "
               "jh_dzl=?, "
               "g_xlh=?, color_name=?, jh_rksl=? where id=?",
               {V(v.price), V(v.qty), V(v.total), V(amount), V(v.tax), V(v.taxPrice), V(taxAmount),
                V(v.discount), v.serials, v.color, received, t.rowId});
        break;
    }
    tr.commit();
    return Outcome::success();
}

QSqlQuery PurchaseHistory(const QString& goodsSn, const QString& supplierSn) {
    // Decides both the extra condition and its parameter, so the two stay in step.
    const bool own = StrIsTrue(SysParam("cs_employ")) && !supplierSn.isEmpty();
    return SelectSql(
        QStringLiteral("select d.j_jhrq, s.j_sn, s.jh_dj, s.jh_sl, s.jh_zje from jxc_jhsp s inner join "
                       "jxc_jhd d on d.j_sn=s.j_sn where s.g_sn=? and d.j_status=1 ") +
            (own ? "and d.ghs_sn=? " : "") + "order by s.id desc limit 10",
        own ? QVariantList{goodsSn, supplierSn} : QVariantList{goodsSn});
}

// The left joins keep a quotation in the list even when its goods or user row is missing.
QSqlQuery SupplierQuotes(const QString& goodsSn, const QString& supplierSn) {
    return SelectSql(
        "select b.gb_bjrq, b.gb_bj, g.g_jj, g.g_sj, u.u_name, b.gb_note from jxc_ghsbj b left join "
        "jxc_goods g on g.g_sn=b.g_sn left join jxc_user u on u.u_sn=b.u_sn where b.g_sn=? and "
        "b.ghs_sn=? order by b.id limit 10",
        {goodsSn, supplierSn});
}

} // namespace purchasing
