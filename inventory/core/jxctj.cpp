/*
 * Reports stock movements from the ledger table jxc_goodslist in two shapes and passes approval
 * cancellations on to the document kinds. The detail list is one select whose label and in and out
 * columns are generated from a single table of movement kinds. The summary clears the operator's
 * rows in jxc_jxchz, inserts partial rows step by step and then adds them up per goods item. It
 * has its own lists of ledger flags, so a new flag has to be entered there as well as in the
 * table. SQL text and bound values grow side by side, so a fragment and its values must be
 * appended together.
 */
#include "jxctj.h"
#include "clock.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "goodscodes.h"
#include "kccx.h"
#include "picklists.h"
#include "session.h"
#include "textutil.h"
#include "transaction.h"

namespace inventory {

namespace {
using C = SourceColumn;
const QString kQty = QStringLiteral("0.00;-0.00");
const QString kMoney = QStringLiteral("0.00;-0.00");

// One movement kind of the detail list: the rows it takes, its label, in or out, the sign its
// quantity and amount are shown with and the amount column.
struct Move {
    // The condition is SQL over the ledger alias l and is spliced in unbound, so it must be fixed
    // text. It may contain an "or"; JxcDetail puts parentheses around it before joining it with
    // the others.
    QString cond, label;
    bool in;
    // Turns a figure stored as negative into a positive one for display: a purchase return stored
    // as -3 appears as 3 in the out column.
    bool negate;
    QString amount; // "gl_je" or "gl_zje"
};
// The conditions exclude one another, so a ledger row gets one label and the order of the list has
// no effect. Flags that serve both directions are split by the sign of gl_sl: a db row of 4 is a
// transfer in, one of -4 a transfer out, and one of 0 matches neither half and is not listed. A
// sale row with a negative quantity counts as a customer return.
const QList<Move>& moves() {
    static const QList<Move> m = {
        {"l.gl_flag='qc'", QStringLiteral("期初数"), true, false, "gl_zje"},
        {"l.gl_flag='cj'", QStringLiteral("采购入库单"), true, false, "gl_je"},
        {"l.gl_flag='ct'", QStringLiteral("采购退货单"), false, true, "gl_je"},
        {"l.gl_flag='xs' and l.gl_sl>=0", QStringLiteral("商品销售单"), false, false, "gl_je"},
        {"l.gl_flag='xt' or (l.gl_flag='xs' and l.gl_sl<0)", QStringLiteral("顾客退货单"), true, true,
         "gl_je"},
        {"l.gl_flag='pd'", QStringLiteral("库存盘点单"), true, false, "gl_zje"},
        {"l.gl_flag='db' and l.gl_sl>0", QStringLiteral("库存调拨入库"), true, false, "gl_zje"},
        {"l.gl_flag='db' and l.gl_sl<0", QStringLiteral("库存调拨出库"), false, true, "gl_zje"},
        {"l.gl_flag='bs'", QStringLiteral("商品报损"), false, true, "gl_zje"},
        {"l.gl_flag='by'", QStringLiteral("商品报溢"), true, false, "gl_zje"},
        {"l.gl_flag='cf' and l.gl_sl<0", QStringLiteral("被拆分出库"), false, true, "gl_zje"},
        {"l.gl_flag='cf' and l.gl_sl>0", QStringLiteral("拆分入库"), true, false, "gl_zje"},
        {"l.gl_flag='kb' and l.gl_sl<0", QStringLiteral("被捆绑出库"), false, true, "gl_zje"},
        {"l.gl_flag='kb' and l.gl_sl>0", QStringLiteral("捆绑入库"), true, false, "gl_zje"},
        {"l.gl_flag='dh'", QStringLiteral("积分换赠品"), false, false, "gl_je"},
        {"l.gl_flag='sc'", QStringLiteral("生产入库单"), true, false, "gl_zje"},
        {"l.gl_flag='st'", QStringLiteral("次品返工单"), false, true, "gl_zje"},
        {"l.gl_flag='ly'", QStringLiteral("部门领用单"), false, false, "gl_zje"},
        {"l.gl_flag='lt'", QStringLiteral("部门退回单"), true, true, "gl_zje"},
        {"l.gl_flag='jg'", QStringLiteral("加工入库"), true, false, "gl_zje"},
        {"l.gl_flag='pl'", QStringLiteral("配料出库"), false, true, "gl_zje"},
        {"l.gl_flag='ws'", QStringLiteral("外发加工收货"), true, false, "gl_zje"},
        {"l.gl_flag='wp'", QStringLiteral("外发配料消耗"), false, true, "gl_zje"},
        {"l.gl_flag='wt'", QStringLiteral("外发配料调整"), false, true, "gl_zje"},
    };
    return m;
}

// "case when <kind> then <value> ... else 0 end" over the kinds of one side.
QString sideCase(bool in, const std::function<QString(const Move&)>& value) {
    QString s = QStringLiteral("case");
    // Kinds of the other side fall through to "else 0", so a row fills either its in columns or
    // its out columns. A ct row of -3 gives rksl 0 and cksl 3, and the column totals can be summed
    // without mixing directions.
    for (const Move& m : moves())
        if (m.in == in) s += " when " + m.cond + " then " + value(m);
    return s + QStringLiteral(" else 0 end");
}

// The coalesce sits inside the minus sign, so a null figure becomes 0 on both branches instead of
// blanking the column.
QString signed_(const Move& m, const QString& col) {
    return m.negate ? "-coalesce(l." + col + ",0)" : "coalesce(l." + col + ",0)";
}

// Prepares the typed key once for addKey: trimmed, special characters replaced, lower-cased to
// match the lower() on the columns. A blank key gives an empty string, which addKey takes as no
// filter.
QString keyLike(const JxcQuery& q) {
    const QString k = ReplaceSpecialChars(q.key.trimmed());
    return k.isEmpty() ? QString() : LikeContains(k.toLower());
}

// The goods' key (g is jxc_goods).
void addKey(QString& sql, QVariantList& p, const QString& like) {
    if (like.isEmpty()) return;
    QStringList parts;
    // The column names are fixed, so placing them in the text is harmless to the binding; the
    // pattern is bound once per column because each has its own placeholder. The caller's
    // statement must have jxc_goods joined as g.
    for (const char* c : {"g.g_sn", "g.g_jm", "g.g_name", "g.gg_name"}) {
        parts << QStringLiteral("lower(coalesce(%1,'')) like ? escape '\\'").arg(QLatin1String(c));
        p << like;
    }
    // The parentheses keep the alternatives together; without them the "or" would let rows past
    // the conditions that were joined with "and" before.
    sql += "and (" + parts.join(QStringLiteral(" or ")) + ") ";
}

// The chosen warehouse, and the operator's own ones under the warehouse restriction.
void addWarehouse(QString& sql, QVariantList& p, const JxcQuery& q, const QString& column) {
    // An empty code or kAllCode adds no condition here and leaves the choice to the restriction
    // below.
    if (!q.warehouseSn.isEmpty() && q.warehouseSn != kAllCode) {
        sql += "and " + column + "=? ";
        p << q.warehouseSn;
    }
    // Applied even when a warehouse was chosen, so a restricted operator who names a warehouse
    // outside his own gets no rows.
    RestrictToOwnWarehouses(sql, p, column);
}

// Makes an upper bound that includes the whole last day: "2024-05-31" becomes "2024-05-31
// 23:59:59", so a row stamped 18:30 that day still counts. With the bare date it would sort after
// the bound and be lost.
QString endOf(const QString& day) {
    return day + QStringLiteral(" 23:59:59");
}
} // namespace

SourceRows JxcDetail(const JxcQuery& q) {
    QStringList labels;
    QString label = QStringLiteral("case");
    QStringList conds;
    // One pass builds both the label column and the filter, so a flag that moves() does not list
    // is left out of the result and not shown with an empty label.
    for (const Move& m : moves()) {
        label += " when " + m.cond + " then '" + m.label + "'";
        conds << "(" + m.cond + ")";
    }
    label += QStringLiteral(" else '' end");
    const QString dj = QStringLiteral("coalesce(l.gl_dj,0)");
    // The select list holds no placeholders, so the values bound below start with the dates. A
    // movement whose goods are gone from jxc_goods drops out through the inner join, while one
    // without a class stays with an empty class name. Opening rows (qc) with no quantity are
    // skipped because they would only add blank lines.
    QString sql =
        "select c.gc_name, l.gl_djh, l.gl_kdrq, l.g_sn, g.g_name, g.dw_name, l.ghs_name, g.gg_name, " +
        label + " as djlx, l.ck_name, g.color_name, l.gl_sqsl, l.gl_sqje, " +
        sideCase(true, [&](const Move&) { return dj; }) + " as rkdj, " +
        sideCase(true, [](const Move& m) { return signed_(m, "gl_sl"); }) + " as rksl, " +
        sideCase(true, [](const Move& m) { return signed_(m, m.amount); }) + " as rkje, " +
        sideCase(false, [&](const Move&) { return dj; }) + " as ckdj, " +
        sideCase(false, [](const Move& m) { return signed_(m, "gl_sl"); }) + " as cksl, " +
        sideCase(false, [](const Move& m) { return signed_(m, m.amount); }) + " as ckje, " +
        "l.gl_kc, l.gl_pjjj, l.gl_kczje, l.gl_checker, l.gl_chkrq, l.a_name, l.gl_note, l.id "
        "from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn "
        "left join jxc_goodsclass c on c.gc_sn=g.gc_sn where (" +
        conds.join(QStringLiteral(" or ")) + ") and not (l.gl_flag='qc' and coalesce(l.gl_sl,0)=0) ";
    QVariantList p;
    // Each date is optional here, and an empty one leaves that side open. JxcSummary has no such
    // test and needs both.
    if (!q.from.isEmpty()) {
        sql += "and l.gl_kdrq>=? ";
        p << q.from;
    }
    if (!q.to.isEmpty()) {
        sql += "and l.gl_kdrq<=? ";
        p << endOf(q.to);
    }
    addWarehouse(sql, p, q, QStringLiteral("l.ck_sn"));
    addKey(sql, p, keyLike(q));
    if (!q.classSn.isEmpty()) {
        sql += "and g.gc_sn=? ";
        p << q.classSn;
    }
    // The id settles movements with the same date in the order they were entered, so the stock
    // before and after each movement reads as a running sequence within a warehouse and goods
    // item.
    sql += QStringLiteral("order by l.ck_name, l.g_sn, l.gl_kdrq, l.id");
    SourceRows out;
    ForEachRow(
        sql, p, [&out](const QVariantList& row) { out.rows << row; }, &out.fields);
    return out;
}

// Only the in and out quantities and amounts have footer sums. The stock before and after a
// movement is a running balance, and adding it up would count the same goods again on each line.
QList<SourceColumn> JxcDetailColumns() {
    return {C("gc_name", QStringLiteral("商品类别"), 80),
            C("gl_djh", QStringLiteral("单据号"), 120).count(QStringLiteral("记录数：")),
            C("gl_kdrq", QStringLiteral("开单日期"), 90),
            C("g_sn", QStringLiteral("商品编号"), 90),
            C("g_name", QStringLiteral("商品名称"), 150),
            C("dw_name", QStringLiteral("单位"), 50),
            C("ghs_name", QStringLiteral("相关单位"), 120),
            C("gg_name", QStringLiteral("规格型号"), 80),
            C("djlx", QStringLiteral("单据类型"), 90),
            C("ck_name", QStringLiteral("仓库"), 80),
            C("color_name", QStringLiteral("颜色"), 60).hidden(),
            C("gl_sqsl", QStringLiteral("上期数量"), 70).format(kQty),
            C("gl_sqje", QStringLiteral("上期金额"), 80, ColumnRight::Cost).format(kMoney),
            C("rkdj", QStringLiteral("入库单价"), 70).format(kMoney),
            C("rksl", QStringLiteral("入库数量"), 70).format(kQty).sum(),
            C("rkje", QStringLiteral("入库金额"), 80).format(kMoney).sum(),
            C("ckdj", QStringLiteral("出库单价"), 70).format(kMoney),
            C("cksl", QStringLiteral("出库数量"), 70).format(kQty).sum(),
            C("ckje", QStringLiteral("出库金额"), 80).format(kMoney).sum(),
            C("gl_kc", QStringLiteral("结存数量"), 70).format(kQty),
            C("gl_pjjj", QStringLiteral("结存单价"), 70, ColumnRight::Cost).format(kMoney),
            C("gl_kczje", QStringLiteral("结存金额"), 80, ColumnRight::Cost).format(kMoney),
            C("gl_checker", QStringLiteral("审核人"), 60),
            C("gl_chkrq", QStringLiteral("审核日期"), 90),
            C("a_name", QStringLiteral("操作员"), 60),
            C("gl_note", QStringLiteral("备注"), 120),
            C("id", QStringLiteral("id"), 10).hidden()};
}

namespace {
// One contribution: "insert into jxc_jxchz (g_sn, <figures>, a_name) select l.g_sn, <sums>, ? ...".
struct Summary {
    // A reference, so the query must outlive this helper; JxcSummary keeps both for the length of
    // one call.
    const JxcQuery& q;
    // op is the operator's name and marks his rows in a_name; like is the pattern from keyLike,
    // shared by the steps and the final read.
    QString op, like;

    // The ledger rows of every step: not the pseudo-goods, matching the key, in the warehouse.
    QString from(QVariantList& p, bool pseudo) const {
        // Values go in the order pseudo-goods code, warehouse, key, and the callers append their
        // own conditions after these. The key is tested on the pseudo-goods too, so with a key
        // typed their amounts count only if the key matches them.
        QString sql = QStringLiteral("from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn where ");
        sql += pseudo ? QStringLiteral("l.g_sn=? ") : QStringLiteral("l.g_sn<>? ");
        p << kPseudoGoodsSn;
        addWarehouse(sql, p, q, QStringLiteral("l.ck_sn"));
        addKey(sql, p, like);
        return sql;
    }
    QString inRange(QVariantList& p) const {
        // Binds the two dates at once, so the returned text must be appended before another
        // placeholder is added.
        p << q.from << endOf(q.to);
        return QStringLiteral("and l.gl_kdrq>=? and l.gl_kdrq<=? ");
    }
    // figures: the eight columns in order, each an expression or "0".
    void add(const QStringList& figures, bool pseudo, const QString& where) const {
        // The operator's name comes first because its placeholder stands in the select list, ahead
        // of those in the where clause.
        QVariantList p{op};
        QString sql =
            "insert into jxc_jxchz (g_sn, hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje, hz_glkc, "
            "hz_glkczje, a_name) select l.g_sn, " +
            figures.join(QStringLiteral(", ")) + ", ? ";
        // Grouping by goods code means that each figure must be an aggregate or a constant, and
        // that where may use no placeholders since none are bound for it. A goods item can gain a
        // row from several calls; the final read adds them together.
        sql += from(p, pseudo);
        sql += inRange(p);
        sql += where + QStringLiteral(" group by l.g_sn");
        RunSql(sql, p);
    }
    // The last row per goods and warehouse dated before `before` (exclusive) or up to `upTo`; into the
    // opening or the closing pair.
    void lastRows(bool closing, bool periodOnly) const {
        // As in add, the name's placeholder in the outer select precedes those of the inner query,
        // which is why p starts with it although inner is built first.
        QVariantList p{op};
        const QString pair = closing ? QStringLiteral("0, 0, 0, 0, 0, 0, z.gl_kc, z.gl_kczje")
                                     : QStringLiteral("z.gl_kc, z.gl_kczje, 0, 0, 0, 0, 0, 0");
        // Rows are numbered from the newest backwards within a goods item and warehouse, and rn=1
        // keeps the last. Goods with last balances of 5 in one warehouse and 3 in another give two
        // rows, which the final sum turns into 8. A later id wins between equal dates.
        QString inner =
            QStringLiteral("select l.g_sn, l.gl_kc, l.gl_kczje, row_number() over (partition by l.g_sn, "
                           "l.ck_sn order by l.gl_kdrq desc, l.id desc) as rn ");
        inner += from(p, false);
        if (closing) {
            inner += QStringLiteral("and l.gl_kdrq<=? ");
            p << endOf(q.to);
            if (periodOnly) inner += movedInPeriod(p, QStringLiteral("l.g_sn"));
        } else {
            // Strictly before the first day: a movement on that day belongs to the period and is
            // already counted in its ins or outs.
            inner += QStringLiteral("and l.gl_kdrq<? ");
            p << q.from;
            if (periodOnly) {
                // Takes the goods from the rows the earlier steps wrote for this operator, so the
                // opening step has to run after them. Run first, it would find the table just
                // cleared and add no opening stock.
                inner += QStringLiteral("and l.g_sn in (select h.g_sn from jxc_jxchz h where h.a_name=?) ");
                p << op;
            }
        }
        RunSql("insert into jxc_jxchz (g_sn, hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje, hz_glkc, "
               "hz_glkczje, a_name) select z.g_sn, " +
                   pair + ", ? from (" + inner + ") z where z.rn=1",
               p);
    }
    // "统计本期": the goods that moved in the period (in the chosen warehouses). Their closing stock is
    // taken in every warehouse, also where they did not move, or the closing would fall short of the
    // opening figures plus the period's movements.
    QString movedInPeriod(QVariantList& p, const QString& goodsColumn) const {
        // The subquery uses its own alias m, so it can stand inside a query that already reads the
        // ledger as l. It compares goods codes only and does not tie the outer row's warehouse to
        // the movement.
        QString sql = "and " + goodsColumn +
                      " in (select m.g_sn from jxc_goodslist m where m.gl_kdrq>=? and m.gl_kdrq<=? ";
        p << q.from << endOf(q.to);
        addWarehouse(sql, p, q, QStringLiteral("m.ck_sn"));
        return sql + QStringLiteral(") ");
    }
    // The warehouses' stock now, for a period that ends today or later.
    void stockNow(bool periodOnly) const {
        // The value is quantity times the warehouse's cost price: 4 pieces at 12.50 give 50.00.
        // These figures go into the closing pair and the other six stay 0.
        QVariantList p{op};
        QString sql = QStringLiteral("insert into jxc_jxchz (g_sn, hz_kc, hz_kczje, hz_rksl, hz_rkzje, "
                                     "hz_cksl, hz_ckzje, hz_glkc, hz_glkczje, "
                                     "a_name) select k.g_sn, 0, 0, 0, 0, 0, 0, coalesce(k.kc_zsl,0), "
                                     "coalesce(k.kc_zsl,0)*coalesce(k.kc_cbj,0), "
                                     "? from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn where k.g_sn<>? ");
        p << kPseudoGoodsSn;
        addWarehouse(sql, p, q, QStringLiteral("k.ck_sn"));
        addKey(sql, p, like);
        // Only what the ledger knows: a stock row that never moved is not part of the summary.
        if (periodOnly) {
            sql += movedInPeriod(p, QStringLiteral("k.g_sn"));
        } else {
            // Outside "统计本期" the test is per warehouse: the ledger must hold a row for this goods
            // item in this very warehouse up to the period's end.
            sql += QStringLiteral(
                "and exists (select 1 from jxc_goodslist l where l.g_sn=k.g_sn and l.ck_sn=k.ck_sn "
                "and l.gl_kdrq<=?)");
            p << endOf(q.to);
        }
        RunSql(sql, p);
    }
};
} // namespace

// Needs both dates as "yyyy-MM-dd"; this form sorts like the calendar, so the comparison with
// Today() works on plain text. The operator's rows stay in jxc_jxchz after the call and are
// cleared when he next runs it.
SourceRows JxcSummary(const JxcQuery& q) {
    const QString op = session().CurOperName;
    const Summary s{q, op, keyLike(q)};
    {
        Transaction t;
        // Rows of the previous run would otherwise be added to the new figures, as the final read
        // sums whatever carries the operator's name.
        RunSql("delete from jxc_jxchz where a_name=?", {op});
        const QString je = QStringLiteral("sum(coalesce(l.gl_je,0))");
        const QString absSl = QStringLiteral("sum(abs(coalesce(l.gl_sl,0)))");
        const QString absJe = QStringLiteral("sum(abs(coalesce(l.gl_je,0)))");
        // Document discounts and charges carried by the pseudo-goods.
        s.add({"0", "0", "0", je, "0", "0", "0", "-" + je}, true, "and l.gl_flag='cj'");
        s.add({"0", "0", "0", "0", "0", je, "0", je}, true, "and l.gl_flag='xs'");
        // Ins are taken by size, whatever their stored sign: a sale row of -2 pieces and -100.00
        // adds 2 and 100.00 to what came in. Flags with two directions are sorted by the sign of
        // gl_sl.
        s.add({"0", "0", absSl, absJe, "0", "0", "0", "0"}, false,
              "and (l.gl_flag in ('cj','xt','lt','sc','jg','ws','by') or (l.gl_flag in ('db','cf','kb') and "
              "l.gl_sl>0) or (l.gl_flag='xs' and l.gl_sl<0))");
        // Stocktakes keep their sign, so a surplus of 5 and a shortage of 2 add 3 to what came in;
        // absolute values would make it 7.
        s.add({"0", "0", "sum(coalesce(l.gl_sl,0))", je, "0", "0", "0", "0"}, false,
              "and l.gl_flag in ('pd','qc')");
        // The counterpart of the ins, again by absolute value: a transfer of -4 adds 4 to what
        // went out.
        s.add({"0", "0", "0", "0", absSl, absJe, "0", "0"}, false,
              "and ((l.gl_flag='xs' and l.gl_sl>0) or l.gl_flag in "
              "('ct','ly','st','pl','wp','bs','wt','dh','bf') or "
              "(l.gl_flag in ('db','cf','kb') and l.gl_sl<0))");
        // The period's end: today's stock stands in the warehouses; a past day's in the ledger.
        if (q.to >= Today())
            s.stockNow(q.periodOnly);
        else
            s.lastRows(true, q.periodOnly);
        // Has to stay the last step, since with periodOnly it looks up the goods in the rows
        // inserted above.
        s.lastRows(false, q.periodOnly);
        t.commit();
    }
    QVariantList p{op};
    // Folds the partial rows into one line per goods item: separate rows with opening 10, in 5,
    // out 3 and closing 12 come back as a single line with these four figures.
    QString sql = QStringLiteral(
        "select j.g_sn, c.gc_name, g.g_name, g.dw_name, g.gg_name, g.color_name, sum(j.hz_kc) as hz_kc, "
        "sum(j.hz_kczje) as hz_kczje, sum(j.hz_rksl) as hz_rksl, sum(j.hz_rkzje) as hz_rkzje, sum(j.hz_cksl) "
        "as "
        "hz_cksl, sum(j.hz_ckzje) as hz_ckzje, sum(j.hz_glkc) as hz_glkc, sum(j.hz_glkczje) as hz_glkczje "
        "from jxc_jxchz j join jxc_goods g on g.g_sn=j.g_sn left join jxc_goodsclass c on c.gc_sn=g.gc_sn "
        "where j.a_name=? ");
    addKey(sql, p, s.like);
    // The class is applied here and not in the steps, so the working rows cover the other classes
    // too.
    if (!q.classSn.isEmpty()) {
        sql += "and g.gc_sn=? ";
        p << q.classSn;
    }
    sql += QStringLiteral(
        "group by j.g_sn, c.gc_name, g.g_name, g.dw_name, g.gg_name, g.color_name order by j.g_sn");
    SourceRows out;
    ForEachRow(
        sql, p, [&out](const QVariantList& row) { out.rows << row; }, &out.fields);
    return out;
}

QList<SourceColumn> JxcSummaryColumns() {
    return {C("g_sn", QStringLiteral("商品编号"), 90).footerText(QStringLiteral("记录数：")),
            C("gc_name", QStringLiteral("类别名称"), 80),
            C("g_name", QStringLiteral("商品名称"), 150).count(),
            C("dw_name", QStringLiteral("单位"), 50),
            C("gg_name", QStringLiteral("规格型号"), 80),
            C("color_name", QStringLiteral("颜色"), 60),
            C("hz_kc", QStringLiteral("上期结存数量"), 80).format(kQty).sum(),
            C("hz_kczje", QStringLiteral("上期结存金额"), 90).format(kMoney).sum(),
            C("hz_rksl", QStringLiteral("本期入库数量"), 80).format(kQty).sum(),
            C("hz_rkzje", QStringLiteral("本期入库金额"), 90).format(kMoney).sum(),
            C("hz_cksl", QStringLiteral("本期出库数量"), 80).format(kQty).sum(),
            C("hz_ckzje", QStringLiteral("本期出库金额"), 90).format(kMoney).sum(),
            C("hz_glkc", QStringLiteral("期末存量数量"), 80).format(kQty).sum(),
            C("hz_glkczje", QStringLiteral("期末存量金额"), 90).format(kMoney).sum()};
}

JxcCancelResult JxcCancelApproval(const QString& docNo, const DocAsker& ask) {
    static const QStringList kinds{"CJ", "CT", "XS", "XT", "DB", "PD", "CF", "KB", "BS", "BY"};
    JxcCancelResult r;
    const QString prefix = docNo.left(2).toUpper();
    // Other prefixes return with applies still false and no attempt at cancelling.
    if (!kinds.contains(prefix)) return r;
    // KB numbers also name customer rebates: the kind whose header holds the number decides.
    const DocKindDef* kind = KindOfDocNo(docNo);
    // When the lookup finds no kind, or one outside the list, the number's own two letters are
    // used, in upper case even if typed in lower case.
    const QString code = kind && kinds.contains(kind->code) ? kind->code : prefix;
    // Says only that the number was of a kind handled here; whether the cancellation succeeded is
    // in outcome.
    r.applies = true;
    r.outcome = CancelApproval(code, docNo, ask);
    return r;
}

} // namespace inventory
