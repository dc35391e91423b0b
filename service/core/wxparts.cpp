// The parts a repair consumes: lines of the order (jxc_wxsp) added by barcode or through the
// operator's scratch rows (jxc_tempspxf) of the parts picker, and the parts line editor's checks.
#include "commonroutines.h"
#include "dataaccess.h"
#include "defaults.h"
#include "docentry.h"
#include "goodscodes.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"
#include "wxgl.h"
#include <QSqlQuery>

using postings::Dec;
using postings::Txt;
using postings::Val;

namespace repair {

namespace {
// Order lines and scratch rows are keyed by this operator name, so two sessions signed in under
// the same name work on the same scratch rows.
QString op() {
    return session().CurOperName;
}
} // namespace

// An empty lineOp lists the lines of all operators. The left join keeps a line whose goods record
// no longer exists, with its name fields empty. The difference line that bookCharges may add is
// listed too.
QList<PartLine> PartLines(const QString& orderNo, const QString& lineOp) {
    QList<PartLine> out;
    QString sql =
        "select l.id, l.g_sn, g.g_name, g.gg_name, g.color_name, g.dw_name, l.g_xlh, l.a_name, l.wx_dj, "
        "l.wx_sl, l.wx_dzl, l.wx_zje, l.wx_zhje from jxc_wxsp l left join jxc_goods g on g.g_sn=l.g_sn "
        "where l.gl_djh=?";
    QVariantList params{orderNo};
    if (!lineOp.isEmpty()) {
        sql += " and l.a_name=?";
        params << lineOp;
    }
    QSqlQuery q = SelectSql(sql + " order by l.id", params);
    while (q.next()) {
        PartLine l;
        l.id = q.value(0).toLongLong();
        l.goods = Txt(q, 1);
        l.name = Txt(q, 2);
        l.model = Txt(q, 3);
        l.color = Txt(q, 4);
        l.unit = Txt(q, 5);
        l.serials = Txt(q, 6);
        l.op = Txt(q, 7);
        l.price = Dec(q, 8);
        l.qty = Dec(q, 9);
        l.discount = Dec(q, 10);
        l.amount = Dec(q, 11);
        l.first = Dec(q, 12);
        out.append(l);
    }
    return out;
}

// Leaves out the pseudo goods line, which only carries the gap between the typed parts fee and the
// real lines. Counting it would make the sum repeat the fee instead of showing what the parts come
// to. An order without lines gives 0 through the coalesce.
Decimal PartsSum(const QString& orderNo) {
    return Decimal::fromString(
        GetSqlValue("select coalesce(sum(wx_zje),0) from jxc_wxsp where gl_djh=? and g_sn<>?",
                    {orderNo, kPseudoGoodsSn}));
}

// With cs_xsdj set to 1 the price is the one GetCustomerPrice gives for the fixed customer number
// 100001; with any other setting it is g_sj of the goods record.
Decimal PartPrice(const QString& goods) {
    if (SysParam("cs_xsdj") == QLatin1String("1"))
        return Decimal::fromString(GetCustomerPrice(QStringLiteral("100001"), goods));
    return Decimal::fromString(GetSqlValue("select coalesce(g_sj,0) from jxc_goods where g_sn=?", {goods}));
}

// Adds up the stock rows of the parts warehouse alone; stock in other warehouses does not count,
// and goods without a row there give 0.
Decimal PartStock(const QString& goods) {
    return Decimal::fromString(GetSqlValue(
        "select coalesce(sum(kc_sl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kPartsWarehouse}));
}

// The code may be the goods number or the barcode; if several goods match, the one with the lowest
// id wins. A stock row in the parts warehouse must exist, but its quantity may be zero. Each call
// inserts a new line, so scanning the same part twice gives two lines of quantity 1.
Outcome AddPartByBarcode(const QString& orderNo, const QString& code) {
    const QString c = code.trimmed();
    // A blank code skips the query, because an empty text could match goods whose barcode field is
    // empty.
    const QString goods =
        c.isEmpty()
            ? QString()
            : GetSqlValue("select g.g_sn from jxc_goods g where (g.g_sn=? or g.g_sptm=?) and exists "
                          "(select 1 from jxc_kcsp k where k.g_sn=g.g_sn and k.ck_sn=?) order by g.id "
                          "limit 1",
                          {c, c, kPartsWarehouse});
    if (goods.isEmpty()) return Outcome::refuse(kBarcodeNotFoundText);
    const Decimal price = PartPrice(goods);
    // Quantity and discount are both 1, so the amount equals the unit price: a part priced 35 is
    // stored with wx_dj, wx_zje and wx_zhje all 35.
    RunSql("insert into jxc_wxsp (gl_djh, g_sn, wx_dj, wx_sl, wx_dzl, wx_zje, wx_zhje, g_xlh, a_name) values "
           "(?, ?, ?, 1, 1, ?, ?, '', ?)",
           {orderNo, goods, Val(price), Val(price), Val(price), op()});
    return Outcome::success();
}

void DeletePartLine(qint64 lineId) {
    RunSql("delete from jxc_wxsp where id=?", {lineId});
}

// Removes only what the current operator added to the order; lines of other operators stay.
void DeleteOperatorLines(const QString& orderNo) {
    RunSql("delete from jxc_wxsp where gl_djh=? and a_name=?", {orderNo, op()});
}

// The braces fill ScratchRow by position, so the column order of the select and the field order of
// the struct have to change together.
QList<ScratchRow> ScratchRows() {
    QList<ScratchRow> out;
    QSqlQuery q = SelectSql("select t.id, t.g_sn, g.g_name, g.dw_name, t.g_xlh, t.ts_dj, t.ts_dzl, t.ts_sl, "
                            "t.ts_zje from jxc_tempspxf t left join jxc_goods g on g.g_sn=t.g_sn where "
                            "t.a_name=? order by t.id",
                            {op()});
    while (q.next())
        out.append({q.value(0).toLongLong(), Txt(q, 1), Txt(q, 2), Txt(q, 3), Txt(q, 4), Dec(q, 5), Dec(q, 6),
                    Dec(q, 7), Dec(q, 8)});
    return out;
}

// Copying and clearing share one transaction, so the picked rows are either on the order or still
// in the scratch table, and a repeated call does not add them twice. Ordering by id keeps the
// sequence in which they were picked. Both wx_zje and wx_zhje start from the scratch total.
void CopyScratchToOrder(const QString& orderNo) {
    Transaction t;
    RunSql("insert into jxc_wxsp (gl_djh, g_sn, wx_dj, wx_sl, wx_zje, wx_zhje, wx_dzl, g_xlh, a_name) "
           "select ?, g_sn, ts_dj, ts_sl, ts_zje, ts_zje, ts_dzl, g_xlh, a_name from jxc_tempspxf where "
           "a_name=? order by id",
           {orderNo, op()});
    ClearScratchRows();
    t.commit();
}

void ClearScratch() {
    ClearScratchRows();
}

void DeleteScratch(qint64 id) {
    DeleteScratchRow(id);
}

// Checks one edited line and writes it to the table its mode names. Serials are settled first
// because they can replace the quantity that the later checks and the total depend on. Hard errors
// are refused with a text; the price and stock warnings go through ask, and a declined question
// ends in a refusal with empty text, since the operator has already seen the reason.
Outcome SaveLineEntry(LineEntry e, const DocAsker& ask) {
    const QString caption = kInfoCaption;
    const QStringList serials = MemoSerials(ReplaceSpecialChars2(e.serials));
    // Kept to tell later whether the serials changed the quantity. At price 100 and discount 0.9,
    // a typed total of 80 for quantity 1 stays 80 without serials; with two serials the quantity
    // becomes 2 and the total is recomputed as 180. A total of zero is computed as well.
    const Decimal typedQty = e.qty;
    if (!serials.isEmpty()) {
        const QString list = serials.join(QStringLiteral("\r\n"));
        const QString missing = CheckSerialsInStock(list, e.goods, kPartsWarehouse);
        if (!missing.trimmed().isEmpty())
            return Outcome::refuse(QStringLiteral("串号：") + missing.trimmed() +
                                       QStringLiteral("\r\n\r\n不存在，请重新输入！"),
                                   caption);
        // The serials decide the quantity: three serials entered with a typed quantity of 1 make
        // it 3. The stored text becomes the normalized list, one serial per line.
        e.qty = Decimal((long long)serials.size());
        e.serials = list;
    } else {
        // Input that yielded no serial is not stored, so the line does not keep stray text in
        // g_xlh.
        e.serials.clear();
    }
    // The discount is a factor, not a percentage: 1 is full price and 0.9 takes off a tenth.
    // Values above 1 pass.
    if (e.discount <= Decimal()) return Outcome::refuse(QStringLiteral("打折率错误，重新输入！"), caption);
    // Tested after the serials have set the quantity, so a typed 0 is accepted when serials are
    // given.
    if (e.qty <= Decimal()) return Outcome::refuse(QStringLiteral("数量必须大于0，重新输入！"), caption);
    const GoodsFacts g = ReadGoodsFacts(e.goods, kPartsWarehouse);
    const Decimal net = e.price * e.discount;
    // Asks even when the discounted price equals the purchase price, whereas the cost question
    // further down asks only when it is strictly lower.
    if (net <= g.purchase && !ask(QStringLiteral("打折后售价小于进价，继续销售吗?"), kAskCaption))
        return Outcome::refuse(QString());
    // The cost comes from the first stock row of the parts warehouse. Without a value the purchase
    // price stands in, and a net price below it then raises both questions in turn.
    const QString costText =
        GetSqlValue("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1",
                    {e.goods, kPartsWarehouse});
    const Decimal cost = costText.isEmpty() ? g.purchase : Decimal::fromString(costText);
    if (net < cost && !ask(QStringLiteral("该商品销售价格低于其成本价格，是否继续操作?"), kAskCaption))
        return Outcome::refuse(QString());
    // The stock is the figure the entry carries, as ReadLineEntry fills it; it is not read again
    // here. Selling more than that is allowed once the operator confirms.
    if (e.qty > e.stock &&
        !ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"), kAskCaption))
        return Outcome::refuse(QString());
    // A total typed by hand stands unless the serials changed the quantity it was typed for.
    const Decimal total = (e.amount.isZero() || e.qty != typedQty) ? net * e.qty : e.amount;
    switch (e.mode) {
    case LineMode::NewScratch:
        RunSql("insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, g_xlh) values (?, ?, "
               "?, ?, "
               "?, ?, ?)",
               {e.goods, Val(e.price), Val(e.qty), Val(total), Val(e.discount), op(), e.serials});
        break;
    // The operator is part of the condition, so an edit cannot reach a scratch row of someone
    // else.
    case LineMode::EditScratch:
        RunSql(
            "update jxc_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, ts_dzl=?, g_xlh=? where id=? and a_name=?",
            {Val(e.price), Val(e.qty), Val(total), Val(e.discount), e.serials, e.id, op()});
        break;
    // The line is found by its id alone. Its operator and wx_zhje are not in the update and keep
    // the values they were inserted with.
    case LineMode::EditOrderLine:
        RunSql("update jxc_wxsp set wx_dj=?, wx_sl=?, wx_zje=?, wx_dzl=?, g_xlh=? where id=?",
               {Val(e.price), Val(e.qty), Val(total), Val(e.discount), e.serials, e.id});
        break;
    }
    return Outcome::success();
}

} // namespace repair

namespace repair {

// Only users with a nonzero u_xs are offered; a null counts as zero. With nonEmptyNames, users
// without a name are left out as well.
ComboItems RepairHandlers(bool nonEmptyNames) {
    ComboItems items;
    QSqlQuery q = SelectSql(QStringLiteral("select u_sn, u_name from jxc_user where coalesce(u_xs,0)<>0") +
                            (nonEmptyNames ? QStringLiteral(" and coalesce(u_name,'')<>''") : QString()) +
                            QStringLiteral(" order by id"));
    while (q.next())
        items.add(Txt(q, 1), Txt(q, 0));
    return items;
}

namespace {
// Takes the first column in the order the query delivers, so the newest-first order rests on the
// "order by id desc" in the callers' SQL.
QStringList namesNewestFirst(const QString& sql) {
    QStringList out;
    QSqlQuery q = SelectSql(sql);
    while (q.next())
        out << Txt(q, 0);
    return out;
}
} // namespace

QStringList ColorNames() {
    return namesNewestFirst(QStringLiteral("select color_name from jxc_color order by id desc"));
}

QStringList UnitNames() {
    return namesNewestFirst(QStringLiteral("select dw_name from jxc_dw order by id desc"));
}

// The inner join drops customers whose type record does not exist. A null kh_forbid counts as not
// forbidden.
QSqlQuery RepairCustomers() {
    return SelectSql(
        "select k.kh_sn, k.kh_name, k.kh_lxr, k.kh_tele, k.kh_address, k.kh_jm, t.kt_name from jxc_khxx k "
        "join jxc_khtype t on t.kt_sn=k.kt_sn where coalesce(k.kh_forbid,0)=0 order by k.id");
}

// An unknown customer number gives an empty contact rather than an error.
CustomerContact ReadCustomerContact(const QString& customerSn) {
    CustomerContact c;
    QSqlQuery q =
        SelectSql("select kh_name, kh_lxr, kh_tele, kh_address from jxc_khxx where kh_sn=? order by id "
                  "limit 1",
                  {customerSn});
    if (!q.next()) return c;
    c.name = Txt(q, 0);
    // A contact field that is empty or holds only blanks is replaced by the customer's name.
    c.contact = Txt(q, 1).trimmed().isEmpty() ? c.name : Txt(q, 1);
    c.phone = Txt(q, 2);
    c.address = Txt(q, 3);
    return c;
}

// Check found before using the other fields: without a matching order the view comes back with its
// defaults. The shop name is joined over ck_sn2, while the bookings use the warehouse in ck_sn.
OrderView ReadOrderView(const QString& orderNo) {
    OrderView v;
    QSqlQuery q = SelectSql(
        "select o.wx_bh, o.wx_flag, o.wx_status, o.kh_sn, k.kh_name, w.ck_name, o.u_sn, u.u_name, o.wx_lxr, "
        "o.wx_tele, o.wx_address, o.wx_fdpj, o.wx_wgsm, o.wx_isbx, o.wx_sn, o.wx_sn2, o.wx_bcxx, o.wx_bysj, "
        "o.wx_bjpz, "
        "o.wx_khsm, o.wx_gzms, o.wx_note, o.wx_rq, o.wx_rq2, r.wx_name, r.wx_ggxh, r.color_name, o.g_xlh, "
        "r.wx_xsrq, "
        "o.wx_bxsj, o.wx_pjfy, o.wx_wxfy, o.wx_zje from jxc_wxdjlist o left join jxc_wxdj r on "
        "r.wx_bh=o.wx_bh "
        "left join jxc_khxx k on k.kh_sn=o.kh_sn left join jxc_ckxx w on w.ck_sn=o.ck_sn2 left join jxc_user "
        "u on "
        "u.u_sn=o.u_sn where o.gl_djh=? order by o.id limit 1",
        {orderNo});
    if (!q.next()) return v;
    v.found = true;
    v.orderNo = orderNo;
    // The targets stand in the same order as the first 29 columns of the select. Adding, removing
    // or moving a column means doing the same here, or every later field receives its neighbour's
    // value.
    QString* texts[] = {
        &v.registrationNo, &v.road,           &v.state,   &v.customerSn, &v.customerName, &v.shopName,
        &v.handlerSn,      &v.handlerName,    &v.contact, &v.phone,      &v.address,      &v.accessories,
        &v.appearance,     &v.warrantyChoice, &v.sn,      &v.sn2,        &v.extraInfo,    &v.loanPhone,
        &v.configuration,  &v.statement,      &v.fault,   &v.note,       &v.registered,   &v.repairDate,
        &v.phoneName,      &v.model,          &v.color,   &v.serial,     &v.saleDate};
    int i = 0;
    for (QString* t : texts)
        *t = Txt(q, i++);
    // The counter stands at 29 here, the first column after the texts; the three fees follow as
    // parts, labour, total.
    v.warranty = q.value(i++).toInt();
    v.partsFee = Dec(q, i++);
    v.labourFee = Dec(q, i++);
    v.total = Dec(q, i++);
    return v;
}

// Lists goods that have a stock row in the parts warehouse, including those at zero. Goods with a
// nonzero g_jy and the pseudo goods are left out. The highest g_xspl comes first, a count that
// bookCharges raises by one per booked line.
QSqlQuery PartsInStock(const QString& classSn) {
    QString sql =
        "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sj, k.kc_sl from jxc_goods g join "
        "jxc_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? where coalesce(g.g_jy,0)=0 and g.g_sn<>?";
    // The values bind by position: the warehouse belongs to the join and so precedes the pseudo
    // goods number of the where clause; the class pattern comes last.
    QVariantList params{kPartsWarehouse, kPseudoGoodsSn};
    if (!classSn.isEmpty()) {
        sql += " and g.gc_sn like ? escape '\\'";
        params << LikePrefix(classSn);
    }
    return SelectSql(sql + " order by coalesce(g.g_xspl,0) desc, g.id", params);
}

// Reads the jxc_lsxssp sales lines only; parts consumed by repairs are kept in jxc_wxsp and do not
// show up here.
QSqlQuery PartSalesHistory(const QString& goods) {
    return SelectSql(
        "select h.ls_xsrq, l.gl_djh, l.ls_dj, l.ls_sl, l.ls_zje from jxc_lsxssp l join jxc_lsxsd h on "
        "h.gl_djh=l.gl_djh where l.g_sn=? order by h.ls_xsrq desc, l.id desc",
        {goods});
}

QSqlQuery PartQuotes(const QString& goods, const QString& customerSn) {
    return SelectSql(
        "select b.kb_bjrq, b.kb_bj, g.g_jj, g.g_sj, u.u_name, b.kb_note from jxc_khbj b left join "
        "jxc_goods g on g.g_sn=b.g_sn left join jxc_user u on u.u_sn=b.u_sn where b.g_sn=? and "
        "b.kh_sn=? order by b.id",
        {goods, customerSn});
}

// A serial counts as available while t_sl is above zero; reverseCharges sets it back to 1, so the
// serials of a deleted repair are offered again.
QStringList PartSerialsInStock(const QString& goods) {
    QStringList out;
    QSqlQuery q = SelectSql("select t_xlh from jxc_tkc where g_sn=? and ck_sn=? and t_sl>0 order by id",
                            {goods, kPartsWarehouse});
    while (q.next())
        out << Txt(q, 0);
    return out;
}

// Any mode except EditOrderLine reads the scratch table. Both selects name their columns in the
// same order, so one block can read either. If no row has the id, goods, price and quantity keep
// their defaults.
LineEntry ReadLineEntry(LineMode mode, qint64 id) {
    LineEntry e;
    e.mode = mode;
    e.id = id;
    QSqlQuery q =
        SelectSql(mode == LineMode::EditOrderLine
                      ? "select g_sn, wx_dj, wx_dzl, wx_sl, wx_zje, g_xlh from jxc_wxsp where id=?"
                      : "select g_sn, ts_dj, ts_dzl, ts_sl, ts_zje, g_xlh from jxc_tempspxf where id=?",
                  {id});
    if (q.next()) {
        e.goods = Txt(q, 0);
        e.price = Dec(q, 1);
        e.discount = Dec(q, 2);
        e.qty = Dec(q, 3);
        e.amount = Dec(q, 4);
        e.serials = Txt(q, 5);
    }
    e.stock = PartStock(e.goods);
    return e;
}

} // namespace repair
