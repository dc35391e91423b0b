/*
 * Adds up one goods item's net sales for a year, a month and a day, stores them as numbered rows
 * in jxc_tempspxf, and derives shares, cost, profit and margin from those rows in SQL.
 * BuildAnalysis does its reading first, then clears and refills the operator's rows inside one
 * transaction. AnalysisRows only reads what BuildAnalysis left there, so the build has to come
 * first and under the same operator name. The two chart sources group the ledger jxc_goodslist
 * instead and do not depend on the stored rows.
 */
#include "spxstjfx.h"
#include "dataaccess.h"
#include "recreate.h"
#include "session.h"
#include "statcommon.h"
#include "transaction.h"

using namespace stat;

namespace spxstjfx {

namespace {
// The number is stored as ts_dzl, the key by which the derived rows find their operands, so
// renumbering an item means changing the ratio calls and the literal numbers in the SQL too.
struct Item {
    int no;
    const char* caption;
};

// Quantity and amount of sales minus customer returns of saved documents whose date begins with the
// period text, over all goods, the class (codes under the class code) and the goods, in one statement
// per document table.
struct Figures {
    Decimal v[6]; // all qty, all amount, class qty, class amount, goods qty, goods amount
};

// Adds to f instead of setting it, so one call for sales and one for returns leave the net: 10
// sold and 3 returned give 7.
void addFigures(Figures& f, bool sales, const QString& period, const QString& classSn, const QString& goodsSn,
                const SourceParams& p) {
    // The sales and return tables differ in the column prefix, ls_ or th_, so one statement text
    // serves both.
    const QString h = sales ? "jxc_lsxsd" : "jxc_xsthd", d = sales ? "jxc_lsxssp" : "jxc_xsthsp";
    const QString c = sales ? "ls" : "th";
    Where w;
    w.add("h." + c + "_xsrq like ? escape '\\'", {LikePrefix(period)});
    RestrictWarehouses(w, QStringLiteral("h.ck_sn"), p);
    // Values follow the order of the question marks in the text: class twice, goods twice in the
    // select list, then the conditions of w, which stand last.
    QVariantList values{LikePrefix(classSn), LikePrefix(classSn), goodsSn, goodsSn};
    values << w.values;
    // The left join keeps lines whose goods record is gone in the totals over all goods; an inner
    // join would drop them. The text of w is appended after arg() has run, so it is never searched
    // for place markers.
    const QString sql =
        QStringLiteral("select sum(d.%1_sl), sum(d.%1_zje), "
                       "sum(case when coalesce(g.gc_sn, '') like ? escape '\\' then d.%1_sl else 0 end), "
                       "sum(case when coalesce(g.gc_sn, '') like ? escape '\\' then d.%1_zje else 0 end), "
                       "sum(case when d.g_sn = ? then d.%1_sl else 0 end), "
                       "sum(case when d.g_sn = ? then d.%1_zje else 0 end) "
                       "from %2 d join %3 h on h.gl_djh = d.gl_djh left join jxc_goods g on g.g_sn = d.g_sn "
                       "where 1=1")
            .arg(c, d, h) +
        w.sql;
    ForEachRow(sql, values, [&](const QVariantList& row) {
        for (int i = 0; i < 6; ++i)
            f.v[i] += sales ? Decimal::fromVariant(row.value(i)) : -Decimal::fromVariant(row.value(i));
    });
}

const QString kOwn = QStringLiteral("a_name = ?");
} // namespace

void BuildAnalysis(const QString& goodsSn, const QDate& today, const SourceParams& p) {
    const QString op = session().CurOperName;
    const QString classSn =
        GetSqlValue(QStringLiteral("select gc_sn from jxc_goods where g_sn = ?"), {goodsSn});
    // For 2024-05-07 the prefixes are "2024", "2024-05" and "2024-05-07", so the year's figures
    // include the month's and the month's include the day's. Index 0, 1 and 2 end up in the
    // columns ts_dj, ts_sl and ts_zje.
    const QString periods[3] = {today.toString(QStringLiteral("yyyy")),
                                today.toString(QStringLiteral("yyyy-MM")),
                                today.toString(QStringLiteral("yyyy-MM-dd"))};
    Figures f[3];
    for (int i = 0; i < 3; ++i)
        for (const bool sales : {true, false})
            addFigures(f[i], sales, periods[i], classSn, goodsSn, p);
    // Position i here must match v[i] in Figures, because the insert loop below pairs them by
    // index.
    static const Item items[6] = {{1, "全部数量"}, {2, "全部金额"}, {3, "本类数量"},
                                  {4, "本类金额"}, {5, "销售数量"}, {6, "销售金额(元)"}};
    // The cost price of the goods' first stock row, 0 without one.
    const QVariant cost =
        Decimal::fromString(
            GetSqlValue(
                QStringLiteral("select coalesce(kc_cbj, 0) from jxc_kcsp where g_sn = ? order by id limit 1"),
                {goodsSn}))
            .toVariant();
    Transaction tx;
    // The old rows have to go first: the self-joins below match on operator and item number, and a
    // leftover row with the same number would multiply their results.
    ClearTempLines();
    for (int i = 0; i < 6; ++i)
        RunSql(QStringLiteral("insert into jxc_tempspxf (a_name, ts_dzl, ts_note, ts_dj, ts_sl, ts_zje) "
                              "values (?, ?, ?, ?, ?, ?)"),
               {op, items[i].no, QString::fromUtf8(items[i].caption), f[0].v[i].toVariant(),
                f[1].v[i].toVariant(), f[2].v[i].toVariant()});
    // The derived items from the operator's rows, one column (year, month, day) at a time.
    const auto ratio = [&](int no, const char* caption, int num, int den) {
        // Builds the three percentage columns, each dividing row num (alias n) by row den (alias
        // d) of the same operator. A goods quantity of 5 against 40 for all goods gives 12.5.
        QString cols;
        for (const char* c : {"ts_dj", "ts_sl", "ts_zje"})
            cols += QStringLiteral(", ") + MarginSql(QStringLiteral("n.") + c, QStringLiteral("d.") + c);
        // The values are bound in text order, so den, used in the join, comes before op and num.
        // If either operand row is absent, nothing is inserted.
        RunSql(
            "insert into jxc_tempspxf (a_name, ts_dzl, ts_note, ts_dj, ts_sl, ts_zje) select n.a_name, ?, ?" +
                cols +
                " from jxc_tempspxf n join jxc_tempspxf d on d.a_name = n.a_name and d.ts_dzl = ? "
                "where n.a_name = ? and n.ts_dzl = ?",
            {no, QString::fromUtf8(caption), den, op, num});
    };
    ratio(7, "销售量占全部商品的百分比(%)", 5, 1);
    ratio(8, "销售额占全部商品的百分比(%)", 6, 2);
    ratio(9, "销售量占本类商品的百分比(%)", 5, 3);
    ratio(10, "销售额占本类商品的百分比(%)", 6, 4);
    // Cost is the net quantity of item 5 times the one cost price read above, used alike for year,
    // month and day: 5 pieces at 8 give 40.
    RunSql(QStringLiteral("insert into jxc_tempspxf (a_name, ts_dzl, ts_note, ts_dj, ts_sl, ts_zje) "
                          "select a_name, 13, ?, ts_dj * ?, ts_sl * ?, ts_zje * ? from jxc_tempspxf "
                          "where a_name = ? and ts_dzl = 5"),
           {QStringLiteral("销售成本(元)"), cost, cost, cost, op});
    // Profit is item 6 minus item 13, so the cost row must already exist: 60 in sales less 40 in
    // cost leaves 20.
    RunSql(QStringLiteral("insert into jxc_tempspxf (a_name, ts_dzl, ts_note, ts_dj, ts_sl, ts_zje) "
                          "select a.a_name, 11, ?, a.ts_dj - b.ts_dj, a.ts_sl - b.ts_sl, a.ts_zje - b.ts_zje "
                          "from jxc_tempspxf a join jxc_tempspxf b on b.a_name = a.a_name and b.ts_dzl = 13 "
                          "where a.a_name = ? and a.ts_dzl = 6"),
           {QStringLiteral("销售毛利(元)"), op});
    // Needs the profit row just inserted: 20 on sales of 60 gives 33.33.
    ratio(12, "销售毛利率(%)", 11, 6);
    tx.commit();
}

QString GoodsName(const QString& goodsSn) {
    return GetSqlValue(QStringLiteral("select g_name from jxc_goods where g_sn = ?"), {goodsSn});
}

// Items 1 to 4 serve as divisors for the shares and are filtered out here. Ordering by number puts
// the cost, item 13, last although it is computed before profit and margin.
DataSource AnalysisRows(const QString& operatorName) {
    return Source(QStringLiteral("spxstjfx.rows"),
                  "select ts_dzl, ts_note, ts_dj, ts_sl, ts_zje from jxc_tempspxf where " + kOwn +
                      " and ts_dzl > 4",
                  {operatorName},
                  {SourceColumn("ts_dzl", "序号").hidden(), SourceColumn("ts_note", "分析项目", 220),
                   SourceColumn("ts_dj", "全年合计", 100).format(kMoney),
                   SourceColumn("ts_sl", "当月合计", 100).format(kMoney),
                   SourceColumn("ts_zje", "当日合计", 100).format(kMoney)},
                  QStringLiteral("ts_dzl"));
}

void ClearAnalysis() {
    ClearTempLines();
}

namespace {
// Takes w by value, so the caller's conditions stay as they were. The bucket is SQL text placed in
// both the select list and the group by, so it must be an expression and never typed input. The
// inner join leaves out ledger rows whose warehouse no longer exists.
DataSource quantities(const QString& name, const QString& bucket, Where w, const QString& goodsSn,
                      const SourceParams& p) {
    w.add(QStringLiteral("l.g_sn = ?"), {goodsSn});
    RestrictWarehouses(w, QStringLiteral("l.ck_sn"), p);
    return Source(name,
                  "select " + bucket +
                      " as rq, sum(l.gl_sl) as sl from jxc_goodslist l "
                      "join jxc_ckxx c on c.ck_sn = l.ck_sn where l.gl_flag in ('xs', 'xt')" +
                      w.sql + " group by " + bucket,
                  w.values, {SourceColumn("rq", "日期", 90), SourceColumn("sl", "数量", 70).format(kQty)},
                  QStringLiteral("rq"));
}
} // namespace

// Cutting the stored time to ten characters puts all rows of a day in one group.
DataSource DailyQuantities(const SourceParams& p, const QString& goodsSn) {
    Where w;
    Period(w, QStringLiteral("l.gl_kdrq"), p.from, p.to);
    return quantities(QStringLiteral("spxstjfx.daily"), QStringLiteral("substr(l.gl_kdrq, 1, 10)"), w,
                      goodsSn, p);
}

// Months compare correctly as text because "yyyy-MM" is zero-padded. The period in p is not used
// here; p only supplies the warehouse restriction.
DataSource MonthlyQuantities(const SourceParams& p, const QString& goodsSn, const QString& fromMonth,
                             const QString& toMonth) {
    Where w;
    w.add(QStringLiteral("substr(l.gl_kdrq, 1, 7) >= ?"), {fromMonth});
    w.add(QStringLiteral("substr(l.gl_kdrq, 1, 7) <= ?"), {toMonth});
    return quantities(QStringLiteral("spxstjfx.monthly"), QStringLiteral("substr(l.gl_kdrq, 1, 7)"), w,
                      goodsSn, p);
}

} // namespace spxstjfx
