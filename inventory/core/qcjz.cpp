/*
 * Records the opening stock of a goods item in one warehouse, and lets it be changed or deleted
 * while no numbered document has touched that pair. Two data sources list the goods to choose from
 * and the stock already held; the Start functions fill the form, which is then saved or deleted.
 * An entry is spread over the stock row, a ledger row with an empty document number, the serial
 * rows, the goods' own totals and the month's stock totals, so each write covers them in one
 * transaction. Conditions checked when the form opens are checked again inside that transaction.
 */
#include "qcjz.h"
#include "clock.h"
#include "dataaccess.h"
#include "defaults.h"
#include "goodscodes.h"
#include "monthrows.h"
#include "oplog.h"
#include "session.h"
#include "sqlrow.h"
#include "stockwriters.h"
#include "transaction.h"
#include <QRegularExpression>
#include <QSet>

using namespace postings;

namespace inventory {

namespace {
using C = SourceColumn;
const QString kQty = QStringLiteral("0.00;-0.00");
const QString kMoney = QStringLiteral("0.00;-0.00");

// The memo's serials: one per line, blanks around them dropped, empty lines skipped.
QStringList memoSerials(const QString& memo) {
    // A run of line ends splits once, and the trim test drops lines of blanks, so "A1", a blank
    // line and " B2 " give A1 and B2. Either style of line end works, which matters because the
    // form joins with a bare line feed and the ledger with CR LF.
    QStringList out;
    for (const QString& line : memo.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!line.trimmed().isEmpty()) out << line.trimmed();
    return out;
}

bool stocked(const QString& goodsSn, const QString& warehouseSn) {
    // The existence of the row decides, not its quantity: an opening entry of 0 pieces still
    // counts as stocked.
    return !GetSqlValue("select 1 from jxc_kcsp where g_sn=? and ck_sn=?", {goodsSn, warehouseSn}).isEmpty();
}

QString warehouseName(const QString& warehouseSn) {
    return GetSqlValue("select ck_name from jxc_ckxx where ck_sn=?", {warehouseSn});
}

// The serials refused for the entry: counted against the quantity, each once, none known to the goods
// outside the entry's own rows (which the entry replaces).
QString serialRefusal(const OpeningEntry& e, const QStringList& serials) {
    // Serials are optional: without any, every quantity passes. With some, their number must equal
    // the quantity exactly, so a quantity of 2.5 is refused with 2 serials (too few) and with 3
    // (too many).
    if (serials.isEmpty()) return QString();
    const Decimal n(int(serials.size()));
    if (n > e.qty) return kTooManySerialsText;
    if (n < e.qty) return kTooFewSerialsText;
    QSet<QString> seen;
    for (const QString& s : serials) {
        if (seen.contains(s)) return QStringLiteral("串号重复：") + s;
        seen.insert(s);
    }
    // The order follows the placeholders in the query: goods, warehouse, then one value per
    // serial.
    QVariantList p{e.goodsSn, e.warehouseSn};
    for (const QString& s : serials)
        p << s;
    // Rows of the entry's own warehouse are left out because writeSerials deletes them before
    // inserting. The search is limited to the same goods, so an equal serial under another goods
    // item is no obstacle. min() reduces several hits to the one that is named in the refusal.
    const QString known =
        GetSqlValue("select min(t_xlh) from jxc_tkc where g_sn=? and not (ck_sn=?) and t_xlh in (" +
                        Placeholders(int(serials.size())) + ")",
                    p);
    if (!known.isEmpty()) return QStringLiteral("串号已存在：") + known;
    return QString();
}

void writeSerials(const OpeningEntry& e, const QStringList& serials, const QString& today) {
    // The given list replaces the whole set for the pair, so an empty list leaves no serials
    // behind. Inserting in list order lets StartOpeningChange read them back in the same order by
    // id.
    RunSql("delete from jxc_tkc where g_sn=? and ck_sn=?", {e.goodsSn, e.warehouseSn});
    for (const QString& s : serials)
        RunSql("insert into jxc_tkc (g_sn, t_jhrq, t_xlh, t_sl, ck_sn, t_sele) values (?, ?, ?, 1, ?, 0)",
               {e.goodsSn, today, s, e.warehouseSn});
}

// stockBy is a difference, not the new stock: a new entry passes its full quantity, a change from
// 10 to 7 passes −3. The stock row must be written before the call, because the average is taken
// over the warehouses' rows.
void setGoodsPrices(const QString& goodsSn, Decimal stockBy, Decimal cost) {
    RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+?, g_jj=?, g_scjj=? where g_sn=?",
           {Val(stockBy), Val(cost), Val(cost), goodsSn});
    // The average over the warehouses, as every posting keeps it; the entry's cost when it is alone.
    RunSql("update jxc_goods set g_pjjj=? where g_sn=?", {Val(GoodsAverage(goodsSn, cost)), goodsSn});
}
} // namespace

ComboItems OpeningWarehouses() {
    ComboItems c;
    FillCodeCombo(c, "jxc_ckxx", "ck_name", QString(), "id", "ck_sn");
    // The first warehouse is preselected; an empty list gets −1, no selection.
    c.current = c.size() > 0 ? 0 : -1;
    return c;
}

DataSource OpeningGoodsSource(const QString& warehouseSn, const QString& classSn) {
    DataSource s;
    s.name = QStringLiteral("opening-goods");
    s.select = QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jm, g.gc_sn, "
                              "case when exists (select 1 from jxc_kcsp k where k.g_sn=g.g_sn and k.ck_sn=?) "
                              "then 1 else 0 end as opened "
                              "from jxc_goods g where coalesce(g.g_jy,0)=0 and g.g_sn<>?");
    // The warehouse comes first because its placeholder sits in the select list, ahead of the
    // where clause. The class value has to be appended last, together with its condition.
    s.selectValues = {warehouseSn, kPseudoGoodsSn};
    // An empty class code means goods of every class.
    if (!classSn.isEmpty()) {
        s.select += QStringLiteral(" and g.gc_sn=?");
        s.selectValues << classSn;
    }
    s.keyColumns = {"g.g_name", "g.g_jm", "g.g_sn"};
    s.orderBy = QStringLiteral("g.g_sn");
    s.columns = {C("g_sn", QStringLiteral("商品编号"), 90).footerText(QStringLiteral("商品合计：")),
                 C("g_name", QStringLiteral("商品名称"), 150).count(),
                 C("dw_name", QStringLiteral("单位"), 50),
                 C("gg_name", QStringLiteral("规格"), 80),
                 C("color_name", QStringLiteral("颜色"), 60),
                 C("opened", QStringLiteral("opened"), 10).hidden()};
    return s;
}

DataSource OpeningStockSource(const QString& warehouseSn) {
    DataSource s;
    s.name = QStringLiteral("opening-stock");
    // The business flag repeats the condition of GoodsHasBusiness for a whole list; the two must
    // stay alike, or the page would show something other than what saving and deleting enforce.
    // The left join keeps goods whose class is not found.
    s.select = QStringLiteral(
        "select g.g_sn, g.g_name, c.gc_name, g.dw_name, g.gg_name, g.color_name, k.kc_sl, k.kc_cbj, g.g_jm, "
        "g.gc_sn, g.id as gid, case when exists (select 1 from jxc_goodslist l where l.g_sn=k.g_sn and "
        "l.ck_sn=k.ck_sn and coalesce(l.gl_djh,'')<>'') then 1 else 0 end as business "
        "from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn left join jxc_goodsclass c on c.gc_sn=g.gc_sn "
        "where k.ck_sn=? and coalesce(g.g_jy,0)=0 and g.g_sn<>?");
    s.selectValues = {warehouseSn, kPseudoGoodsSn};
    s.keyColumns = {"g.g_name", "g.g_jm", "g.g_sn"};
    s.orderBy = QStringLiteral("g.gc_sn, g.id");
    s.columns = {C("g_sn", QStringLiteral("商品编号"), 90).footerText(QStringLiteral("合计：")),
                 C("g_name", QStringLiteral("商品名称"), 150).count(),
                 C("gc_name", QStringLiteral("类别"), 80),
                 C("dw_name", QStringLiteral("单位"), 50),
                 C("gg_name", QStringLiteral("规格型号"), 80),
                 C("color_name", QStringLiteral("颜色"), 60),
                 C("kc_sl", QStringLiteral("库存数量"), 70).format(kQty),
                 C("kc_cbj", QStringLiteral("成本价"), 70, ColumnRight::Cost).format(kMoney),
                 C("gc_sn", QStringLiteral("gc_sn"), 10).hidden(),
                 C("business", QStringLiteral("business"), 10).hidden()};
    return s;
}

bool GoodsHasBusiness(const QString& goodsSn, const QString& warehouseSn) {
    // A ledger row counts as business only when it carries a document number. The opening entry's
    // own row is written with an empty one, which is what keeps an entry from blocking its own
    // change.
    return !GetSqlValue(
                "select 1 from jxc_goodslist where g_sn=? and ck_sn=? and coalesce(gl_djh,'')<>'' limit 1",
                {goodsSn, warehouseSn})
                .isEmpty();
}

namespace {
bool fillGoods(const QString& goodsSn, const QString& warehouseSn, OpeningForm& form) {
    QSqlQuery q = SelectSql("select g_name, dw_name, g_jj from jxc_goods where g_sn=?", {goodsSn});
    // Leaves before the form is reset, so a refusal for missing goods keeps what the form held.
    if (!q.next()) return false;
    form = OpeningForm{};
    form.goodsSn = goodsSn;
    form.goodsName = Txt(q, 0);
    form.unit = Txt(q, 1);
    form.cost = Dec(q, 2);
    form.warehouseSn = warehouseSn;
    form.warehouseName = warehouseName(warehouseSn);
    return true;
}
} // namespace

Outcome StartOpeningAdd(const QString& goodsSn, const QString& warehouseSn, OpeningForm& form) {
    if (stocked(goodsSn, warehouseSn)) return Outcome::refuse(kOpeningExistsText);
    const Decimal lastQty = form.qty; // the dialog keeps the quantity it showed last
    if (!fillGoods(goodsSn, warehouseSn, form)) return Outcome::refuse(QStringLiteral("该商品不存在！"));
    form.qty = lastQty;
    return Outcome::success();
}

Outcome StartOpeningChange(const QString& goodsSn, const QString& warehouseSn, OpeningForm& form) {
    if (GoodsHasBusiness(goodsSn, warehouseSn)) return Outcome::refuse(kOpeningBusinessText);
    if (!fillGoods(goodsSn, warehouseSn, form)) return Outcome::refuse(QStringLiteral("该商品不存在！"));
    QSqlQuery q =
        SelectSql("select kc_sl, kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {goodsSn, warehouseSn});
    // The stock row's cost replaces the purchase price that fillGoods proposed. Without a stock
    // row the proposal stays in the form, and saving the change is then refused.
    if (q.next()) {
        form.qty = Dec(q, 0);
        form.cost = Dec(q, 1);
    }
    QStringList serials;
    QSqlQuery s =
        SelectSql("select t_xlh from jxc_tkc where g_sn=? and ck_sn=? order by id", {goodsSn, warehouseSn});
    while (s.next())
        serials << Txt(s, 0);
    form.serials = serials.join(QLatin1Char('\n'));
    return Outcome::success();
}

Outcome SaveOpeningEntry(const OpeningEntry& e, bool change) {
    // Zero passes both checks; only negative figures are refused.
    if (e.qty < Decimal()) return Outcome::refuse(QStringLiteral("期初数量不能小于0！"));
    if (e.cost < Decimal()) return Outcome::refuse(QStringLiteral("成本价不能小于0！"));
    const QStringList serials = memoSerials(e.serials);
    if (const QString r = serialRefusal(e, serials); !r.isEmpty()) return Outcome::refuse(r);

    const QString today = Today();
    // Year and month are the first seven characters of the day, which relies on Today() giving
    // yyyy-MM-dd text.
    const QString month = today.left(7);
    const QString lines = serials.join(QStringLiteral("\r\n"));
    Transaction t;
    // Both branches below move the month's totals, so the month's rows are prepared once before
    // either of them.
    InitMonthStockRows(month);
    if (!change) {
        // Checked again inside the transaction: another workstation may have opened it meanwhile.
        if (stocked(e.goodsSn, e.warehouseSn)) return Outcome::refuse(kOpeningExistsText);
        // The pair is quantity and value: 10 pieces at 2.50 add 10 and 25.
        MoveMonthStockTotal(e.warehouseSn, month, {e.qty, e.qty * e.cost});
        RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_xssl, kc_zsl) values (?, ?, ?, ?, 0, ?)",
               {e.goodsSn, e.warehouseSn, Val(e.qty), Val(e.cost), Val(e.qty)});
        setGoodsPrices(e.goodsSn, e.qty, e.cost);
        const Decimal value = e.cost * e.qty;
        // The goods' names and units are copied from jxc_goods by the select, so the ledger keeps
        // them as they are now. The empty gl_djh marks the row as the opening entry: the business
        // check, the change and the deletion all go by it. The bound values must stay in the order
        // of the question marks, with the goods code last for the where clause.
        RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
               "color_name, gl_dj, gl_pjjj, gl_taxdj, gl_sl, gl_sysl, gl_kc, gl_zje, gl_kczje, gl_je, gl_lr, "
               "gl_dzl, "
               "u_name, a_name, gl_checker, gl_chkrq, ck_sn, ck_name, ghs_sn, ghs_name, gl_fdmc, gl_dqkc, "
               "g_xlh, "
               "gl_sqsl, gl_sqje, gl_note, gl_tax, gl_taxje, gl_lsj) "
               "select 'qc', '', ?, g_sn, g_name, g_jm, dw_name, gg_name, color_name, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, "
               "0, 1, ?, ?, ?, ?, ?, ?, '', ?, '', 0, ?, 0, 0, g_bz, 0, 0, 0 from jxc_goods where g_sn=?",
               {today, Val(e.cost), Val(e.cost), Val(e.cost), Val(e.qty), Val(e.qty), Val(e.qty), Val(value),
                Val(value), Val(value), GetDefaultUserName(), session().CurOperName, session().CurOperName,
                today, e.warehouseSn, warehouseName(e.warehouseSn), kOpeningPartyName, lines, e.goodsSn});
    } else {
        if (GoodsHasBusiness(e.goodsSn, e.warehouseSn)) return Outcome::refuse(kOpeningBusinessText);
        QSqlQuery q = SelectSql("select kc_sl, kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?",
                                {e.goodsSn, e.warehouseSn});
        if (!q.next()) return Outcome::refuse(QStringLiteral("该商品的建账信息已被删除！"));
        // The old figures have to be read before the update overwrites them, since the goods'
        // stock and the month's totals are moved by the difference.
        const Decimal oldQty = Dec(q, 0), oldCost = Dec(q, 1);
        RunSql("update jxc_kcsp set kc_cbj=?, kc_sl=?, kc_zsl=? where g_sn=? and ck_sn=?",
               {Val(e.cost), Val(e.qty), Val(e.qty), e.goodsSn, e.warehouseSn});
        const Decimal value = e.cost * e.qty;
        // The opening row is found by its empty document number. Its day and operator are not in
        // the list, so they stay those of the first entry.
        RunSql("update jxc_goodslist set gl_dj=?, gl_sl=?, gl_zje=?, gl_pjjj=?, gl_kc=?, gl_taxdj=?, "
               "gl_kczje=?, "
               "gl_je=?, gl_sysl=?, g_xlh=? where g_sn=? and ck_sn=? and coalesce(gl_djh,'')=''",
               {Val(e.cost), Val(e.qty), Val(value), Val(e.cost), Val(e.qty), Val(e.cost), Val(value),
                Val(value), Val(e.qty), lines, e.goodsSn, e.warehouseSn});
        setGoodsPrices(e.goodsSn, e.qty - oldQty, e.cost);
        // Value moves by new total minus old total, not by quantity difference times cost: from 10
        // at 2.00 to 8 at 3.00 the quantity moves by −2 and the value by 24 − 20 = +4.
        MoveMonthStockTotal(e.warehouseSn, month, {e.qty - oldQty, value - oldQty * oldCost});
    }
    writeSerials(e, serials, today);
    t.commit();
    return Outcome::success();
}

QString OpeningDeleteQuestion() {
    // Supplies just the text; putting the question is up to the caller. DeleteOpeningEntry looks
    // for numbered documents by itself, whatever the answer was based on.
    return QStringLiteral(
        "您在删除之前请确认该商品没有发生过：\n\n进货、销售、拆分捆绑、报损报溢、调拨、等任何业务，\n\n"
        "否则将会导致数据不准确！\n\n请您慎重使用！");
}

Outcome DeleteOpeningEntry(const QString& goodsSn, const QString& warehouseSn) {
    Transaction t;
    if (GoodsHasBusiness(goodsSn, warehouseSn)) return Outcome::refuse(kOpeningDeleteBusinessText);
    // Quantity, cost and name are fetched before anything is deleted, because the log line and the
    // reversals below need them. The inner join also refuses when the goods record itself is gone.
    QSqlQuery q =
        SelectSql("select k.kc_sl, k.kc_cbj, g.g_name from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn "
                  "where k.g_sn=? and k.ck_sn=?",
                  {goodsSn, warehouseSn});
    if (!q.next()) return Outcome::refuse(QStringLiteral("该商品的建账信息已被删除！"));
    const Decimal qty = Dec(q, 0), cost = Dec(q, 1);
    const QString name = Txt(q, 2);
    const QString month = Today().left(7);
    WriteLog(QStringLiteral("删除期初建账商品数据商品编号：") + goodsSn + QStringLiteral("，商品名称：") +
             name + QStringLiteral("，操作员：") + session().CurOperName + QStringLiteral("，仓库编号：") +
             warehouseSn + QStringLiteral("，库存数量：") + qty.toString());
    RunSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {goodsSn, warehouseSn});
    InitMonthStockRows(month);
    // Takes back the entry's quantity and value: 10 at 2.50 gives −10 and −25. With a quantity of
    // 0 the value is 0 too, so there is nothing to move.
    if (qty != Decimal()) MoveMonthStockTotal(warehouseSn, month, {-qty, -(qty * cost)});
    RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-? where g_sn=?", {Val(qty), goodsSn});
    // Runs after the stock row is gone, so that the average covers the remaining warehouses. The
    // average stored so far is passed where a save passes the entry's cost, as there is no entry
    // cost to offer any more.
    RunSql("update jxc_goods set g_pjjj=? where g_sn=?",
           {Val(GoodsAverage(goodsSn, Decimal::fromString(GetSqlValue(
                                          "select g_pjjj from jxc_goods where g_sn=?", {goodsSn})))),
            goodsSn});
    // Narrower than the update in SaveOpeningEntry: the row must have an empty number and also the
    // flag 'qc' that the insert gave it.
    RunSql("delete from jxc_goodslist where g_sn=? and ck_sn=? and coalesce(gl_djh,'')='' and gl_flag='qc'",
           {goodsSn, warehouseSn});
    RunSql("delete from jxc_tkc where g_sn=? and ck_sn=?", {goodsSn, warehouseSn});
    t.commit();
    return Outcome::success();
}

} // namespace inventory
