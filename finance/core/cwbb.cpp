/*
 * Turns the current-account ledger, the stock ledger, the cash journal and the income and expense
 * entries into statement figures, either as list sources (query, bound values and columns) or as
 * rows computed here. The Build functions read and add up their figures first, then open a
 * transaction, clear the operator's scratch rows and insert the new lines. StatementLines and
 * StatementSource read those rows back under the same operator name, and a line read back leads
 * through OperatingStatementDetail to the entries behind it. All builds share one set of scratch
 * rows per operator, so the rows show whichever statement or pie was built last.
 */
#include "cwbb.h"
#include "clock.h"
#include "dataaccess.h"
#include "gdzc.h"
#include "recreate.h"
#include "session.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"
#include <QDate>
#include <QSqlQuery>

using namespace postings;

namespace {
const QString kMoney = QStringLiteral("0.00");
// This word and the next are the values stored in fy_sc, which AddEntry in fyjsr.cpp writes. They
// are bound into the queries as they stand, so a changed spelling would find no rows.
const QString kIncome = QStringLiteral("收入");
const QString kExpense = QStringLiteral("费用");
// The account name of cash in the journal. The balance sheet gives it a line of its own and leaves
// it out of the bank list, so that it is not counted twice.
const QString kCash = QStringLiteral("现金");
// The current-account entry kinds of the sales side and of the purchase side.
const QString kSalesKinds = QStringLiteral("('XS','XT','YS')");
// Both lists are spliced into the SQL text, brackets and quotes included, and not bound as values,
// so they have to stay constants.
const QString kPurchaseKinds = QStringLiteral("('CJ','CT','YF')");

// Upper bounds are compared as text, where a bare day sorts before a value that carries a time on
// it: "2024-03-05 10:12:00" is greater than "2024-03-05" but less than "2024-03-05 23:59:59".
// Without the suffix the last day of a period would lose its timed rows.
QString dayEnd(const QString& day) {
    return day + QStringLiteral(" 23:59:59");
}

// Takes the first column of the first row, and a default Decimal when there is no row. A sum over
// nothing still returns one row, holding null, which is why the queries passed in wrap their sums
// in coalesce.
Decimal sumOf(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = SelectSql(sql, params);
    return q.next() ? Decimal::fromVariant(q.value(0)) : Decimal();
}

// Writes one scratch row; the period amount is optional, for the statements and pies that have a
// single figure per line.
void insertLine(const QString& code, const QString& caption, const Decimal& amount,
                const Decimal& period = Decimal()) {
    // a_name is what StatementLines and StatementSource filter by, so a row written under another
    // operator's name would not be read back.
    RunSql(QStringLiteral("insert into jxc_tempspxf (g_sn, ts_note, ts_zje, ts_dj, a_name) values (?, ?, ?, ?, ?)"),
           {code, caption, Val(amount), Val(period), session().CurOperName});
}

// Per type of the approved expenses or income, in type order: the sum, signed so that both come out
// positive (expenses are stored negated). Bounds empty: all time.
QList<QPair<QString, Decimal>> typeSums(const QString& side, const QString& from = QString(),
                                        const QString& to = QString()) {
    QString sql = QStringLiteral("select fy_lx, coalesce(sum(fy_je),0) from jxc_yyfy where fy_sc=? and fy_chk='1'");
    QVariantList params{side};
    // Only the lower bound is tested, so whoever gives one must give both: an empty upper bound
    // would turn into " 23:59:59", which sorts before every date and finds nothing.
    if (!from.isEmpty()) {
        sql += QStringLiteral(" and fy_rq>=? and fy_rq<=?");
        params << from << dayEnd(to);
    }
    // A type without entries in the range gives no row at all, not a zero, so the lists for all
    // time and for a period can differ in length.
    QSqlQuery q = SelectSql(sql + QStringLiteral(" group by fy_lx order by fy_lx"), params);
    QList<QPair<QString, Decimal>> out;
    while (q.next()) {
        const Decimal v = Decimal::fromVariant(q.value(1));
        // Expenses stored as -80 and -20 come out as 100; income passes through with its stored
        // sign.
        out.append({q.value(0).toString(), side == kExpense ? -v : v});
    }
    return out;
}

// Adds up the amounts due (k_yfje), not the amounts paid, so a document counts in full before it
// is settled. As in typeSums, an empty lower bound means all time and a given one needs the upper
// bound too.
Decimal ledgerDue(const QString& kinds, const QString& from = QString(), const QString& to = QString()) {
    QString sql = QStringLiteral("select coalesce(sum(k_yfje),0) from jxc_ysyfk where k_djlx in ") + kinds;
    QVariantList params;
    if (!from.isEmpty()) {
        sql += QStringLiteral(" and k_rq>=? and k_rq<=?");
        params << from << dayEnd(to);
    }
    return sumOf(sql, params);
}

Decimal total(const QList<QPair<QString, Decimal>>& sums) {
    Decimal t;
    for (const auto& s : sums)
        t += s.second;
    return t;
}

// Starting at 101 keeps the suffix at three digits for the first 899 types, so the order as text
// is also the order by index: parent "102" with index 0 gives "102101" and with index 11 "102112".
// OperatingStatementDetail recognises type lines by the resulting length of six.
QString typeCode(const QString& parent, int index) {
    return parent + QString::number(101 + index);
}

// Rolls over months and years: "2024-12-31" gives "2025-01-01". Text that is no ISO date gives an
// empty string, as QDate is then invalid.
QString nextDay(const QString& day) {
    return QDate::fromString(day, Qt::ISODate).addDays(1).toString(Qt::ISODate);
}

SourceColumn money(const QString& field, const QString& caption, int width = 100) {
    return SourceColumn(field, caption, width).format(kMoney).sum(kMoney);
}
} // namespace

// --- who owes what -----------------------------------------------------------------------------

DataSource PartyBalanceSource(const QString& typed) {
    DataSource s;
    s.name = QStringLiteral("cwbb_parties");
    const QString key = ReplaceSpecialChars(typed.trimmed());
    // Customers and suppliers sit in two tables with their own column names. Each half maps them
    // to common names and fills the amount it does not have with 0, so that the halves line up by
    // position in the union.
    QString cust = QStringLiteral(
        "select kh_name as dwmc, '客户' as dwlx, kh_sn as sn, kh_lwje as ysje, 0 as yfje from jxc_khxx "
        "where coalesce(kh_lwje,0)<>0 and coalesce(kh_forbid,0)=0");
    QString supp = QStringLiteral(
        "select ghs_name as dwmc, '供货商' as dwlx, ghs_sn as sn, 0 as ysje, ghs_lwje as yfje from jxc_ghsxx "
        "where coalesce(ghs_lwje,0)<>0 and coalesce(ghs_forbid,0)=0");
    if (!key.isEmpty()) {
        const QString pattern = LikePrefix(key);
        cust += QStringLiteral(" and (kh_sn like ? escape '\\' or kh_name like ? escape '\\' or kh_jm like ? escape '\\')");
        supp += QStringLiteral(
            " and (ghs_sn like ? escape '\\' or ghs_name like ? escape '\\' or ghs_jm like ? escape '\\')");
        // Three values for the customer half, then three for the supplier half, in the order of
        // the marks in the text. Conditions and values are added together or not at all, so their
        // numbers stay equal when nothing was typed.
        s.selectValues = {pattern, pattern, pattern, pattern, pattern, pattern};
    }
    // Wrapping the union lets the outer query sort by the common names and leaves one where clause
    // that covers both halves.
    s.select = QStringLiteral("select * from (") + cust + QStringLiteral(" union all ") + supp +
               QStringLiteral(") p where 1=1");
    s.orderBy = QStringLiteral("dwlx, sn");
    s.columns = {SourceColumn(QStringLiteral("dwmc"), QStringLiteral("往来单位"), 180),
                 SourceColumn(QStringLiteral("dwlx"), QStringLiteral("单位类型"), 70),
                 SourceColumn(QStringLiteral("sn"), QStringLiteral("编号"), 70).hidden(),
                 money(QStringLiteral("ysje"), QStringLiteral("我方应收金额")),
                 money(QStringLiteral("yfje"), QStringLiteral("我方应付金额"))};
    return s;
}

DataSource PartyEntrySource(bool supplier, const QString& partySn, const QString& from, const QString& to,
                            PartyEntryFilter filter) {
    DataSource s;
    s.name = QStringLiteral("cwbb_entries");
    // The left join keeps entries whose handler has no row in jxc_user. The id is renamed k_id,
    // which the sort below uses to order entries of the same date.
    QString sql = QStringLiteral(
        "select y.id as k_id, y.k_rq, y.gl_djh, y.k_djtxt, y.k_yfje, y.k_sfje, "
        "coalesce(y.k_yfje,0)-coalesce(y.k_sfje,0) as qkje, y.a_name, u.u_name, y.k_note "
        "from jxc_ysyfk y left join jxc_user u on u.u_sn=y.u_sn "
        "where y.k_type=? and y.k_ghskh=? and y.k_rq>=? and y.k_rq<=?");
    // Open means that due less paid differs from 0, not that it is above 0, so an unsettled return
    // shows up as well: due -50 and paid 0 leaves -50. All adds no condition.
    if (filter == PartyEntryFilter::Open)
        sql += QStringLiteral(" and coalesce(y.k_yfje,0)-coalesce(y.k_sfje,0)<>0");
    else if (filter == PartyEntryFilter::Settled)
        sql += QStringLiteral(" and coalesce(y.k_yfje,0)-coalesce(y.k_sfje,0)=0");
    s.select = sql;
    // The party kind is bound along with the code because both kinds share the ledger, where a
    // code alone does not say which kind it belongs to.
    s.selectValues = {supplier ? QStringLiteral("ghs") : QStringLiteral("kh"), partySn, from, dayEnd(to)};
    s.orderBy = QStringLiteral("k_rq desc, k_id desc");
    s.columns = {SourceColumn(QStringLiteral("k_rq"), QStringLiteral("日期"), 130).count(QStringLiteral("记录数：")),
                 SourceColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110),
                 SourceColumn(QStringLiteral("k_djtxt"), QStringLiteral("内容摘要"), 100),
                 money(QStringLiteral("k_yfje"), QStringLiteral("应付金额")),
                 money(QStringLiteral("k_sfje"), QStringLiteral("实付金额")),
                 money(QStringLiteral("qkje"), QStringLiteral("欠款金额")).hidden(),
                 SourceColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
                 SourceColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
                 SourceColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 160)};
    return s;
}

namespace {
// The running balance of the party's last entry up to the bound: latest date, then highest id.
const QString kLastBalance = QStringLiteral(
    "(select y.k_ljje from jxc_ysyfk y where y.k_type=? and y.k_ghskh=%1 and y.k_rq<=? "
    "order by y.k_rq desc, y.id desc limit 1)");
} // namespace

// The placeholder in kLastBalance becomes a plain mark here, so the values go type, party, date. A
// party with no entry up to the day gives null, which coalesce turns into 0.
Decimal PartyBalanceAt(bool supplier, const QString& partySn, const QString& day) {
    const QString type = supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    return sumOf(QStringLiteral("select coalesce(") + kLastBalance.arg(QStringLiteral("?")) + QStringLiteral(",0)"),
                 {type, partySn, dayEnd(day)});
}

// Here the placeholder becomes p.k_ghskh, which ties the balance query to each distinct party of
// the inner list. That leaves it two marks, which stand before the two of the inner list in the
// text, so type and end are bound twice. Balances net each other: 300 owed by one customer and a
// prepayment of -100 by another give 200.
Decimal PartyBalancesAt(bool suppliers, const QString& day) {
    const QString type = suppliers ? QStringLiteral("ghs") : QStringLiteral("kh");
    const QString end = dayEnd(day);
    // One index seek per party on the ledger's (type, party, date, id) order.
    return sumOf(QStringLiteral("select coalesce(sum(b),0) from (select ") +
                     kLastBalance.arg(QStringLiteral("p.k_ghskh")) +
                     QStringLiteral(" as b from (select distinct k_ghskh from jxc_ysyfk where k_type=? and k_rq<=?) p) t"),
                 {type, end, type, end});
}

// --- the operating statement -------------------------------------------------------------------

void BuildOperatingStatement(const QString& from, const QString& to) {
    // Each figure is read for all time and for the period. The reads come before the transaction,
    // which then covers only the clearing and refilling of the scratch rows.
    const auto incomeAll = typeSums(kIncome), expenseAll = typeSums(kExpense);
    const auto incomePeriod = typeSums(kIncome, from, to), expensePeriod = typeSums(kExpense, from, to);
    const Decimal salesAll = ledgerDue(kSalesKinds), salesPeriod = ledgerDue(kSalesKinds, from, to);
    const Decimal buyAll = ledgerDue(kPurchaseKinds), buyPeriod = ledgerDue(kPurchaseKinds, from, to);
    // The type lines follow the all-time list, since a type that occurs in the period also occurs
    // there, but not the other way round. A type without entries in the period gets a zero amount
    // from here.
    auto periodOf = [](const QList<QPair<QString, Decimal>>& sums, const QString& type) {
        for (const auto& s : sums)
            if (s.first == type) return s.second;
        return Decimal();
    };

    // Clearing and inserting share one commit, so the old lines are not replaced by part of a new
    // statement.
    Transaction t;
    ClearTempLines();
    const Decimal otherIn = total(incomeAll), otherInP = total(incomePeriod);
    const Decimal otherOut = total(expenseAll), otherOutP = total(expensePeriod);
    // A class line already holds the sum of its subjects, and a subject that of its types. Sales
    // of 1000 and other income of 50 give 1050 here, then 1000 and 50, and the type lines split
    // the 50 again, so adding up all lines would count amounts more than once.
    insertLine(QStringLiteral("100"), QStringLiteral("[收入类]"), salesAll + otherIn, salesPeriod + otherInP);
    insertLine(QStringLiteral("101"), QStringLiteral("  销售收入"), salesAll, salesPeriod);
    insertLine(QStringLiteral("102"), QStringLiteral("  其他收入"), otherIn, otherInP);
    // The code comes from the type's position in this build, so a new type can shift the codes of
    // those after it. The caption is what identifies the type from one build to the next.
    for (int i = 0; i < incomeAll.size(); ++i)
        insertLine(typeCode(QStringLiteral("102"), i), QStringLiteral("    ") + incomeAll[i].first,
                   incomeAll[i].second, periodOf(incomePeriod, incomeAll[i].first));
    insertLine(QStringLiteral("200"), QStringLiteral("[支出类]"), buyAll + otherOut, buyPeriod + otherOutP);
    insertLine(QStringLiteral("201"), QStringLiteral("  采购成本"), buyAll, buyPeriod);
    insertLine(QStringLiteral("202"), QStringLiteral("  其他费用"), otherOut, otherOutP);
    for (int i = 0; i < expenseAll.size(); ++i)
        insertLine(typeCode(QStringLiteral("202"), i), QStringLiteral("    ") + expenseAll[i].first,
                   expenseAll[i].second, periodOf(expensePeriod, expenseAll[i].first));
    // typeSums has already made the expenses positive, so they are subtracted here. With sales
    // 1000, other income 50, purchases 600 and expenses 120 the line shows 330.
    insertLine(QStringLiteral("300"), QStringLiteral("[总利润]"), salesAll + otherIn - buyAll - otherOut,
               salesPeriod + otherInP - buyPeriod - otherOutP);
    t.commit();
}

StatementDetail OperatingStatementDetail(const StatementLine& line, const QString& from, const QString& to) {
    StatementDetail d;
    // Removes the indent written by the build, which leaves the plain subject name or the type
    // name as stored in fy_lx.
    const QString caption = line.caption.trimmed();
    // The lambdas below fill d.source through this reference, and only they set isValid. A line
    // that matches neither returns with a name and columns but no query.
    DataSource& s = d.source;
    s.name = QStringLiteral("cwbb_statement_detail");
    // The detail is bounded as its line is: the last day counts whole, so the entries add up to it.
    auto ledger = [&](const QString& kinds) {
        s.select = QStringLiteral(
                       "select y.id as eid, y.k_rq as rq, y.k_djtxt as sm, y.k_sfje as je, y.gl_djh, u.u_name, y.k_note as note "
                       "from jxc_ysyfk y left join jxc_user u on u.u_sn=y.u_sn where y.k_djlx in ") +
                   kinds + QStringLiteral(" and y.k_rq>=? and y.k_rq<=?");
        s.selectValues = {from, dayEnd(to)};
        s.orderBy = QStringLiteral("eid desc");
        d.isValid = true;
    };
    // Returns the same column names as the ledger query (eid, rq, sm, je, gl_djh, u_name, note),
    // so one column list serves both.
    auto entries = [&](const QString& side, const QString& type) {
        QString sql = QStringLiteral(
            "select f.id as eid, f.fy_rq as rq, f.fy_lx as sm, f.fy_je as je, '' as gl_djh, u.u_name, f.fy_note as note "
            "from jxc_yyfy f left join jxc_user u on u.u_sn=f.u_sn "
            "where f.fy_sc=? and f.fy_chk='1' and f.fy_rq>=? and f.fy_rq<=?");
        s.selectValues = {side, from, dayEnd(to)};
        // The condition and its value are both appended last, which keeps the marks and the values
        // in step. An empty type leaves both out and takes every type of that side.
        if (!type.isEmpty()) {
            sql += QStringLiteral(" and f.fy_lx=?");
            s.selectValues << type;
        }
        s.select = sql;
        s.orderBy = QStringLiteral("rq desc, eid desc");
        d.isValid = true;
    };
    // The four fixed subjects are told by caption. Type lines go by code, since their captions are
    // free text: "102101" has six characters and begins with 102, while the subject line "102" has
    // only three.
    if (caption == QStringLiteral("销售收入"))
        ledger(kSalesKinds);
    else if (caption == QStringLiteral("采购成本"))
        ledger(kPurchaseKinds);
    else if (caption == QStringLiteral("其他收入"))
        entries(kIncome, QString());
    else if (caption == QStringLiteral("其他费用"))
        entries(kExpense, QString());
    else if (line.code.size() == 6 && line.code.startsWith(QStringLiteral("102")))
        entries(kIncome, caption);
    else if (line.code.size() == 6 && line.code.startsWith(QStringLiteral("202")))
        entries(kExpense, caption);
    s.columns = {SourceColumn(QStringLiteral("rq"), QStringLiteral("日期"), 130).count(QStringLiteral("记录数：")),
                 SourceColumn(QStringLiteral("sm"), QStringLiteral("说明"), 120),
                 money(QStringLiteral("je"), QStringLiteral("金额")),
                 SourceColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110),
                 SourceColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
                 SourceColumn(QStringLiteral("note"), QStringLiteral("备注"), 160)};
    return d;
}

// --- the balance sheet -------------------------------------------------------------------------

QString DayEndText(const QString& day) {
    // Gives callers the same text that the queries here use as their upper bound.
    return dayEnd(day);
}

// The comparison with today is one of texts and needs the yyyy-MM-dd form. For a past day jxc_kcsp
// still supplies the pairs of goods and warehouse, so a pair without a stock row there is not
// counted, and a pair with no ledger row before the next day gives null, which the sum skips. For
// "2024-03-05" the bound is anything below "2024-03-06", which takes in the whole day.
Decimal StockValueAt(const QString& day) {
    // Today's stock rows are the stock now; a later document cannot exist yet.
    if (day >= Today())
        return sumOf(QStringLiteral("select coalesce(sum(kc_sl*kc_cbj),0) from jxc_kcsp"));
    // A past day: the value after the last ledger row of each goods item and warehouse dated before
    // the next day, one index seek per stock row on the ledger's (goods, warehouse, date, id) order.
    return sumOf(QStringLiteral(
                     "select coalesce(sum(v),0) from (select (select l.gl_kczje from jxc_goodslist l "
                     "where l.g_sn=k.g_sn and l.ck_sn=k.ck_sn and l.gl_kdrq<? "
                     "order by l.gl_kdrq desc, l.id desc limit 1) as v from jxc_kcsp k) t"),
                 {nextDay(day)});
}

// The exists flag tells an account without approved movements from one whose balance is zero. The
// balance keeps its default in the first case, so BuildBalanceSheet can use it without testing.
AccountBalance AccountBalanceAt(const QString& accountName, const QString& day) {
    AccountBalance b;
    QSqlQuery q = SelectSql(QStringLiteral("select xj_ljje from jxc_xjyh where xj_kmmc=? and xj_chk='1' and xj_rq<=? "
                                           "order by xj_rq desc, id desc limit 1"),
                            {accountName, dayEnd(day)});
    if (q.next()) {
        b.exists = true;
        b.balance = Decimal::fromVariant(q.value(0));
    }
    return b;
}

void BuildBalanceSheet(const QString& day) {
    const QString end = dayEnd(day);
    const Decimal stock = StockValueAt(day);
    const Decimal assets = AssetValueAt(day);
    const Decimal cash = AccountBalanceAt(kCash, day).balance;
    QList<QPair<QString, Decimal>> banks;
    // The accounts are taken from the journal, not from a list of accounts, so one appears only if
    // it had an approved movement by that day. The conditions match those of AccountBalanceAt, so
    // every name found has a balance to read.
    QSqlQuery q = SelectSql(QStringLiteral("select distinct xj_kmmc from jxc_xjyh where xj_chk='1' and xj_rq<=? "
                                           "and xj_kmmc<>? order by xj_kmmc"),
                            {end, kCash});
    while (q.next()) {
        const QString name = q.value(0).toString();
        banks.append({name, AccountBalanceAt(name, day).balance});
    }
    const Decimal bankTotal = total(banks);
    // False asks for the customers, whose balances are receivable, and true for the suppliers. A
    // negative balance stays on its own side: a customer's prepayment of 100 lowers the
    // receivables by 100 and does not raise the payables.
    const Decimal receivable = PartyBalancesAt(false, day);
    const Decimal payable = PartyBalancesAt(true, day);

    Transaction t;
    ClearTempLines();
    insertLine(QStringLiteral("100"), QStringLiteral("[资产合计]"), stock + assets + cash + bankTotal + receivable);
    insertLine(QStringLiteral("101"), QStringLiteral("  库存商品总值"), stock);
    insertLine(QStringLiteral("102"), QStringLiteral("  固定资产总值"), assets);
    insertLine(QStringLiteral("103"), QStringLiteral("  现金"), cash);
    insertLine(QStringLiteral("104"), QStringLiteral("  全部银行合计"), bankTotal);
    // 1041 … 1049, then 1050 …: every code still sorts before 109 as text.
    for (int i = 0; i < banks.size(); ++i)
        insertLine(QString::number(1041 + i), QStringLiteral("    ") + banks[i].first, banks[i].second);
    insertLine(QStringLiteral("109"), QStringLiteral("  应收款合计"), receivable);
    insertLine(QStringLiteral("200"), QStringLiteral("[负债合计]"), payable);
    insertLine(QStringLiteral("201"), QStringLiteral("  应付款合计"), payable);
    t.commit();
}

// --- the charts --------------------------------------------------------------------------------

void BuildIncomePie() {
    // Approved sales and returns only; a return's amount is stored negated and nets the sales.
    const Decimal sales =
        sumOf(QStringLiteral("select coalesce(sum(ls_yfje),0) from jxc_lsxsd where ls_status=1")) +
        sumOf(QStringLiteral("select coalesce(sum(th_yfje),0) from jxc_xsthd where th_status=1"));
    const auto types = typeSums(kIncome);
    Transaction t;
    ClearTempLines();
    // A pie has no total line, so its slices can be added up directly. As text, 101 sorts before
    // 1021, which keeps the sales slice first.
    insertLine(QStringLiteral("101"), QStringLiteral("销售收入"), sales);
    for (int i = 0; i < types.size(); ++i)
        insertLine(QString::number(1021 + i), types[i].first, types[i].second);
    t.commit();
}

// The cost is worked out as amount less profit: a sale of 100 with a profit of 30 cost 70. Each
// column has its own coalesce, because a null in one of them would otherwise drop the whole row
// from the sum.
void BuildExpensePie() {
    const Decimal cost = sumOf(QStringLiteral(
        "select coalesce(sum(coalesce(gl_zje,0)-coalesce(gl_lr,0)),0) from jxc_goodslist where gl_flag in ('xs','xt')"));
    const auto types = typeSums(kExpense);
    Transaction t;
    ClearTempLines();
    insertLine(QStringLiteral("201"), QStringLiteral("销售成本"), cost);
    for (int i = 0; i < types.size(); ++i)
        insertLine(QString::number(2021 + i), types[i].first, types[i].second);
    t.commit();
}

namespace {
// Reads the month from the first column and the amount from the second. A month without rows is
// absent from the list, so a chart with an unbroken axis has to fill the gaps itself.
QList<MonthFigure> monthFigures(const QString& sql, const QVariantList& params) {
    QList<MonthFigure> out;
    QSqlQuery q = SelectSql(sql, params);
    while (q.next())
        out.append({q.value(0).toString(), Decimal::fromVariant(q.value(1))});
    return out;
}
} // namespace

// The month is the first seven characters of the date, so "2024-03-05" falls in "2024-03". Year
// and month have fixed widths, which makes the text comparison with the bounds follow the
// calendar.
QList<MonthFigure> MonthlyProfit(const QString& fromMonth, const QString& toMonth) {
    return monthFigures(QStringLiteral("select substr(gl_kdrq,1,7) as m, coalesce(sum(gl_lr),0) from jxc_goodslist "
                                       "where gl_flag in ('xs','xt') and ck_sn in (select ck_sn from jxc_ckxx) "
                                       "and substr(gl_kdrq,1,7)>=? and substr(gl_kdrq,1,7)<=? "
                                       "group by substr(gl_kdrq,1,7) order by m"),
                        {fromMonth, toMonth});
}

// The minus sign undoes the stored one, so entries of -80 and -20 in a month give 100. The side is
// bound first because its mark comes first in the text.
QList<MonthFigure> MonthlyExpense(const QString& fromMonth, const QString& toMonth) {
    return monthFigures(QStringLiteral("select substr(fy_rq,1,7) as m, coalesce(-sum(fy_je),0) from jxc_yyfy "
                                       "where fy_sc=? and fy_chk='1' and substr(fy_rq,1,7)>=? and substr(fy_rq,1,7)<=? "
                                       "group by substr(fy_rq,1,7) order by m"),
                        {kExpense, fromMonth, toMonth});
}

// --- the scratch rows --------------------------------------------------------------------------

QList<StatementLine> StatementLines() {
    // The struct is filled by position, so the query names ts_dj before ts_zje to match period
    // before amount.
    QList<StatementLine> out;
    QSqlQuery q = SelectSql(QStringLiteral("select g_sn, ts_note, ts_dj, ts_zje from jxc_tempspxf where a_name=? "
                                           "order by g_sn"),
                            {session().CurOperName});
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), Decimal::fromVariant(q.value(2)),
                    Decimal::fromVariant(q.value(3))});
    return out;
}

DataSource StatementSource(bool withPeriod) {
    DataSource s;
    s.name = QStringLiteral("cwbb_statement");
    s.select = QStringLiteral("select g_sn, ts_note, ts_dj, ts_zje from jxc_tempspxf where a_name=?");
    // The operator is fixed when the source is made; one kept across a change of operator would
    // still read the earlier operator's rows.
    s.selectValues = {session().CurOperName};
    s.orderBy = QStringLiteral("g_sn");
    s.columns = {SourceColumn(QStringLiteral("g_sn"), QStringLiteral("编码"), 60).hidden(),
                 SourceColumn(QStringLiteral("ts_note"), QStringLiteral("科目名称"), 200)};
    // The query is the same in both cases and only the columns shown differ. They carry no footer
    // sum, as the class lines already contain their subjects.
    if (withPeriod) {
        s.columns << SourceColumn(QStringLiteral("ts_dj"), QStringLiteral("发生金额"), 120).format(kMoney)
                  << SourceColumn(QStringLiteral("ts_zje"), QStringLiteral("累计金额"), 120).format(kMoney);
    } else {
        s.columns << SourceColumn(QStringLiteral("ts_zje"), QStringLiteral("期末金额"), 120).format(kMoney);
    }
    return s;
}
