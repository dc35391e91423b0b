/*
 * Closes the counter's open receipts into one settlement document and supplies the lists that show
 * it. An empty pos_rjid marks a receipt as open; MakeSettlement writes the new number there, sums
 * what carries it into jxc_rjsp and totals those lines into jxc_rjd. CheckNewSettlement,
 * NewSettlementNo and SettlementQuestion serve the steps before that, and their answers can be
 * outdated by the time it runs, so it checks the number and the receipts again. The list sources
 * lead from settlements to their lines and on to the receipt lines behind one of them.
 */
#include "posrj.h"
#include "clock.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "numbering.h"
#include "posreprint.h"
#include "session.h"
#include "transaction.h"

namespace {
// Null and empty both count as open. The column has no alias, so the condition fits statements in
// which just one table has a pos_rjid.
const QString kUnsettled = QStringLiteral("coalesce(pos_rjid,'')=''");

// Selects the constant 1 for the first open receipt and no row otherwise, so an empty value from
// GetSqlValue means that nothing is waiting. The limit spares counting them all.
QString unsettled(const char* table) {
    return QStringLiteral("select 1 from %1 where %2 and %3 limit 1")
        .arg(QLatin1String(table), kUnsettled, PosReceiptNotHeld());
}

const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
} // namespace

// Can be called repeatedly: once the kind is registered, the lookup returns at once and no second
// entry is made.
void InstallSettlementKind() {
    if (FindKind(kSettlementKind)) return;
    DocKindDef k;
    k.code = k.prefix = kSettlementKind;
    k.title = QStringLiteral("日结单");
    k.headerTable = QStringLiteral("jxc_rjd");
    k.lineTable = QStringLiteral("jxc_rjsp");
    k.numberCol = QStringLiteral("gl_djh");
    k.dateCol = QStringLiteral("rj_rq");
    k.warehouseCol.clear();
    k.userCol.clear();
    k.qtyCol = QStringLiteral("rj_sl");
    k.printKind = kSettlementKind;
    // The printed lines carry quantity and amount but no cost, so one template serves users with
    // and without the cost right.
    k.templateWithCost = k.templateWithoutCost = QStringLiteral("posrjmx1");
    k.printLinesSql = QStringLiteral("select r.gl_djh, r.rj_xsrq, r.g_sn, coalesce(g.g_name,'') as g_name, "
                                     "r.rj_sl, r.rj_je, r.a_name from jxc_rjsp r left join jxc_goods g on "
                                     "g.g_sn=r.g_sn where r.gl_djh=? order by r.id");
    // The template gets the settlement number inside its title; no other variable is added here.
    k.printVariables = [](const QString& docNo, QList<QPair<QString, QString>>& v) {
        v.append({QStringLiteral("title"), QStringLiteral("日结单“") + docNo + QStringLiteral("”明细表")});
    };
    RegisterDocKind(k);
}

// The older return table is asked only when the counter table has nothing open. Either one is
// enough, since MakeSettlement stamps both.
bool HasUnsettledPosSales() {
    return !GetSqlValue(unsettled("jxc_posxsd")).isEmpty() || !GetSqlValue(unsettled("jxc_posthd")).isEmpty();
}

Outcome CheckNewSettlement() {
    if (!HasUnsettledPosSales()) return Outcome::refuse(kNoNewPosSalesText);
    return Outcome::success();
}

// The kind is installed first, so a number can be asked for before anything else has registered
// it. The number is just a proposal: no row is written for it here.
QString NewSettlementNo() {
    InstallSettlementKind();
    return GetNewDocNo(QStringLiteral("jxc_rjd"), QStringLiteral("gl_djh"), kSettlementKind);
}

QString SettlementQuestion(const QString& docNo) {
    return QStringLiteral("即将生成日结单：\r\n\r\n") + docNo + QStringLiteral("\r\n\r\n确定日结吗？");
}

// The order of the steps carries the result: number, stamps on the receipts, stamps on the derived
// documents, lines, header. Each later statement finds its rows through what an earlier one wrote.
// A refusal leaves the quantities unset, while docNo already holds the number that was tried.
SettlementResult MakeSettlement(const QString& proposed) {
    SettlementResult r;
    Transaction t;
    // Another office PC may have settled under this number since it was shown.
    r.docNo = GetSqlValue("select 1 from jxc_rjd where gl_djh=? limit 1", {proposed}).isEmpty() ? proposed
                                                                                                : NewSettlementNo();
    const QString no = r.docNo;
    // The two updates below each work on a single table, so the condition is taken without an
    // alias.
    const QString notHeld = PosReceiptNotHeld();
    // The stamp decides which receipts this settlement holds; everything after reads the stamp.
    const int receipts =
        RunSqlCount(QStringLiteral("update jxc_posxsd set pos_rjid=? where %1 and %2").arg(kUnsettled, notHeld),
                    {no}) +
        RunSqlCount(QStringLiteral("update jxc_posthd set pos_rjid=? where %1 and %2").arg(kUnsettled, notHeld),
                    {no});
    // Another settlement may have taken the last open receipts since the check, so the count of
    // stamped rows decides. Going on would write a settlement with no receipts behind it.
    if (receipts == 0) {
        t.rollback();
        r.outcome = Outcome::refuse(kNoNewPosSalesText);
        return r;
    }
    // The documents derived from them: the sales of the sale receipts, the customer returns of the
    // counter's return receipts (and of the older return tables' rows).
    RunSql(QStringLiteral("update jxc_lsxsd set pos_rjid=? where %1 and gl_djh in (select gl_djh from jxc_posxsd "
                          "where pos_rjid=?)")
               .arg(kUnsettled),
           {no, no});
    // jxc_posxsd holds sales and returns together, so the XT prefix picks its returns; rows of
    // jxc_posthd are returns already and need no prefix. The number is bound three times: as the
    // new stamp and once for each half of the union.
    RunSql(QStringLiteral("update jxc_xsthd set pos_rjid=? where %1 and gl_djh in (select gl_djh from jxc_posxsd "
                          "where pos_rjid=? and gl_djh like 'XT%' union select gl_djh from jxc_posthd where "
                          "pos_rjid=?)")
               .arg(kUnsettled),
           {no, no, no});
    const QString who = session().CurOperName;
    // One line results per sale day and goods, the day being the first ten characters of the sale
    // time. Counter returns are stored negative and are added as they are, while the older return
    // rows are positive and get their sign turned here. Sales of 3 for 30.00, a counter return of
    // -1 for -10.00 and an older return of 1 for 10.00 give 3 - 1 - 1 = 1 and 30 - 10 - 10 =
    // 10.00. The held condition is not repeated, because held sales were never stamped.
    RunSql("insert into jxc_rjsp (gl_djh, rj_xsrq, g_sn, rj_sl, rj_je, a_name) "
           "select ?, s.rq, s.g_sn, sum(s.sl), sum(s.je), ? from ("
           "select substr(d.pos_xsrq,1,10) as rq, l.g_sn, coalesce(l.pos_sl,0) as sl, coalesce(l.pos_zje,0) as je "
           "from jxc_posxssp l join jxc_posxsd d on d.gl_djh=l.gl_djh where d.pos_rjid=? "
           "union all "
           "select substr(d.pos_xsrq,1,10), l.g_sn, -coalesce(l.pos_sl,0), -coalesce(l.pos_zje,0) "
           "from jxc_posthsp l join jxc_posthd d on d.gl_djh=l.gl_djh where d.pos_rjid=?"
           ") s group by s.rq, s.g_sn order by s.rq, s.g_sn",
           {no, who, no, no});
    // Must follow the insert of the lines, whose sums become quantity and amount. The takings come
    // from the receipt headers instead, with the older returns subtracted, so they can differ from
    // the goods value. The sums have no group by and therefore give exactly one row, with zeros if
    // there were no lines.
    RunSql("insert into jxc_rjd (gl_djh, rj_rq, rj_sl, rj_je, a_name, rj_ssje) "
           "select ?, ?, coalesce(sum(rj_sl),0), coalesce(sum(rj_je),0), ?, "
           "(select coalesce(sum(pos_sfje),0) from jxc_posxsd where pos_rjid=?) - "
           "(select coalesce(sum(pos_sfje),0) from jxc_posthd where pos_rjid=?) from jxc_rjsp where gl_djh=?",
           {no, Today(), who, no, no, no});
    t.commit();
    // The figures are read back from the stored header, so the caller shows what the database
    // holds and not a second calculation.
    r.quantity = Decimal::fromString(GetSqlValue("select rj_sl from jxc_rjd where gl_djh=?", {no}));
    r.amount = Decimal::fromString(GetSqlValue("select rj_je from jxc_rjd where gl_djh=?", {no}));
    r.takings = Decimal::fromString(GetSqlValue("select rj_ssje from jxc_rjd where gl_djh=?", {no}));
    r.outcome = Outcome::success();
    return r;
}

// A settlement without stored takings shows its goods amount in their place, which makes the
// difference 0. With an amount of 100.50 and takings of 100.00 the difference rj_ce is 0.50.
DataSource SettlementListSource() {
    DataSource s;
    s.name = QStringLiteral("posrj");
    s.select = QStringLiteral("select gl_djh, rj_rq, rj_sl, rj_je, coalesce(rj_ssje, rj_je) as rj_ssje, "
                              "rj_je - coalesce(rj_ssje, rj_je) as rj_ce, a_name from jxc_rjd where 1=1");
    s.periodColumn = QStringLiteral("rj_rq");
    s.keyColumns = {QStringLiteral("gl_djh"), QStringLiteral("a_name")};
    s.orderBy = QStringLiteral("rj_rq desc, gl_djh desc");
    s.columns = {SourceColumn("gl_djh", QStringLiteral("单据号"), 130).count(QStringLiteral("单据数：")),
                 SourceColumn("rj_rq", QStringLiteral("日结日期"), 100),
                 SourceColumn("rj_sl", QStringLiteral("数量"), 80).format("0.##").sum("0.##"),
                 SourceColumn("rj_je", QStringLiteral("金额"), 110).format(kMoney).sum(kMoney),
                 SourceColumn("rj_ssje", QStringLiteral("实收金额"), 110).format(kMoney).sum(kMoney),
                 SourceColumn("rj_ce", QStringLiteral("抹零差额"), 90).format(kMoney).sum(kMoney),
                 SourceColumn("a_name", QStringLiteral("操作员"), 90)};
    return s;
}

// No period or key is set: the settlement number alone picks the rows. Ordering by id repeats the
// order of insertion, which is day and then goods.
DataSource SettlementLinesSource(const QString& docNo) {
    DataSource s;
    s.name = QStringLiteral("posrjmx1");
    s.select = QStringLiteral("select r.id, r.gl_djh, r.rj_xsrq, r.g_sn, coalesce(g.g_name,'') as g_name, r.rj_sl, "
                              "r.rj_je, r.a_name from jxc_rjsp r left join jxc_goods g on g.g_sn=r.g_sn where "
                              "r.gl_djh=?");
    s.selectValues = {docNo};
    s.orderBy = QStringLiteral("r.id");
    s.columns = {SourceColumn("id", "id").hidden(),
                 SourceColumn("gl_djh", QStringLiteral("日结单号"), 130).count(QStringLiteral("记录数：")),
                 SourceColumn("rj_xsrq", QStringLiteral("日结日期"), 90),
                 SourceColumn("g_sn", QStringLiteral("商品编号"), 90),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 160),
                 SourceColumn("rj_sl", QStringLiteral("数量"), 70).format("0.##").sum("0.##"),
                 SourceColumn("rj_je", QStringLiteral("金额"), 100).format(kMoney).sum(kMoney),
                 SourceColumn("a_name", QStringLiteral("操作员"), 80)};
    return s;
}

// The union mirrors the one MakeSettlement sums, including the turned sign of the older returns,
// so the quantities and amounts listed add up to the settlement line. A change to the signs or
// joins there has to be made here too.
DataSource SettlementReceiptLinesSource(const QString& docNo, const QString& goodsSn, const QString& day) {
    DataSource s;
    s.name = QStringLiteral("posrjmx2");
    // A receipt without a salesman (a walk-in sale at a till set to no salesman) is in the settlement
    // all the same, so it is listed with an empty salesman.
    s.select = QStringLiteral(
        "select t.* from (select d.gl_djh, d.pos_xsrq, l.g_sn, coalesce(g.g_name,'') as g_name, l.pos_dj, "
        "l.pos_dzl, l.pos_sl, l.pos_zje, d.a_name, coalesce(u.u_name,'') as u_name, l.id from jxc_posxssp l "
        "join jxc_posxsd d on d.gl_djh=l.gl_djh left join jxc_goods g on g.g_sn=l.g_sn left join jxc_user u on "
        "u.u_sn=d.u_sn where d.pos_rjid=? and l.g_sn=? and d.pos_xsrq>=? and d.pos_xsrq<=? "
        "union all select d.gl_djh, d.pos_xsrq, l.g_sn, coalesce(g.g_name,''), l.pos_dj, l.pos_dzl, "
        "-l.pos_sl, -l.pos_zje, d.a_name, coalesce(u.u_name,''), l.id from jxc_posthsp l join jxc_posthd d on "
        "d.gl_djh=l.gl_djh left join jxc_goods g on g.g_sn=l.g_sn left join jxc_user u on u.u_sn=d.u_sn "
        "where d.pos_rjid=? and l.g_sn=? and d.pos_xsrq>=? and d.pos_xsrq<=?) t where 1=1");
    // The sale times are compared as text. A bare day sorts before the same day with a time behind
    // it, so it works as the lower bound, and the added time takes in the last second of the day.
    const QString end = day + QStringLiteral(" 23:59:59");
    // Both halves of the union have four placeholders in the same order, so the four values are
    // given twice.
    s.selectValues = {docNo, goodsSn, day, end, docNo, goodsSn, day, end};
    // The names have no table alias because the sort applies to the wrapped result t, where d and
    // l no longer exist.
    s.orderBy = QStringLiteral("pos_xsrq desc, id desc");
    s.columns = {SourceColumn("gl_djh", QStringLiteral("单据编号"), 130).count(QStringLiteral("单据数：")),
                 SourceColumn("pos_xsrq", QStringLiteral("开单日期"), 140),
                 SourceColumn("g_sn", QStringLiteral("商品编号"), 90),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 140),
                 SourceColumn("pos_dj", QStringLiteral("单价"), 80).format(kMoney),
                 SourceColumn("pos_dzl", QStringLiteral("打折率"), 60).format("0.00;0.00"),
                 SourceColumn("pos_sl", QStringLiteral("数量"), 60).format("0.##").sum("0.##"),
                 SourceColumn("pos_zje", QStringLiteral("总金额"), 90).format(kMoney).sum(kMoney),
                 SourceColumn("a_name", QStringLiteral("操作员"), 80),
                 SourceColumn("u_name", QStringLiteral("经办人"), 80),
                 SourceColumn("id", "id").hidden()};
    return s;
}
