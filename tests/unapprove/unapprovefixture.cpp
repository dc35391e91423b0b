/*
 * Builds a small shop by writing rows straight into the database, so only approval and what
 * follows it run the posting code under test. The writers leave documents pending and return the
 * header id that approve() takes, and snapshot() with expectSame() compares the tables before and
 * after. Goods come first, then their stock, opening rows and party balances, then settleMonths(),
 * then the documents. Header and lines of a document are joined only by its number, so each
 * document needs its own. The settings and the session are shared by all the steps.
 */
#include "unapprovefixture.h"
#include "approval.h"
#include "dataaccess.h"
#include "decimal.h"
#include "ledger.h"
#include "monthrows.h"
#include "returnpost.h"
#include "session.h"
#include "settingscache.h"

void UnapproveTest::SetUp() {
    DbTest::SetUp();
    ResetSystemParams();
    // Set after the reset, which would otherwise wipe them. A test that needs other settings
    // changes them after this set-up has run.
    SysParams().cs_kc = "1";
    SysParams().cs_kp = "1";
    SysParams().cs_xsjgts = "";
    loginAs("admin", "100001", "100001");
    // The journal's opening rows are dated the day the template was made; the tests start clean.
    RunSql("delete from jxc_xjyh");
    // snapshot() reads both columns, so every test starts them from zero.
    RunSql("update jxc_user set u_cgpl=0, u_xspl=0");
    // The month rows of the documents' month exist, as the main window makes sure at every start.
    InitMonthStockRows("2026-12");
}

void UnapproveTest::TearDown() {
    // The settings live outside the fixture object, so values a test changed would otherwise still
    // be there for the next fixture in the same process.
    ResetSystemParams();
    DbTest::TearDown();
}

// Fills the session only: no password is asked and no operator row is looked up, so other
// operators need addRole() and addOperator() first. TearDown() leaves the session alone; the next
// SetUp() puts the administrator back.
void UnapproveTest::loginAs(const QString& name, const QString& sn, const QString& role) {
    session().CurOperName = name;
    session().CurOperSn = sn;
    session().CurRoleSn = role;
}

void UnapproveTest::addRole(const QString& roleSn, const QList<QPair<QString, QString>>& columns) {
    RunSql("insert into jxc_role (r_sn, r_name) values (?, ?)", {roleSn, QStringLiteral("角色") + roleSn});
    // A column name cannot be bound as a parameter, so it is pasted into the statement and must be
    // a real column of jxc_role. The rights and the role number are bound.
    for (const auto& [column, rights] : columns)
        RunSql(QStringLiteral("update jxc_role set %1 = ? where r_sn = ?").arg(column), {rights, roleSn});
}

void UnapproveTest::addOperator(const QString& name, const QString& sn, const QString& roleSn) {
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values (?, ?, ?, '')", {sn, name, roleSn});
    // Operators without a warehouse have no rights once the warehouse restriction is on; list him.
    RunSql("update jxc_ckxx set ck_asn = ck_asn || ? || ',', ck_aname = ck_aname || ? || ','", {sn, name});
}

// The goods start with a total stock of 0 and only their average cost set; setStock() adds the
// quantity later.
void UnapproveTest::addGoods(const QString& sn, const QString& name, double avgCost) {
    RunSql(
        "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_pjjj, g_kc, g_cgpl, g_xspl, g_tjsp) "
        "values (?, ?, ?, ?, ?, ?, 0, 0, 0, 0)",
        {sn, name, sn, QStringLiteral("个"), "std", avgCost});
}

void UnapproveTest::setStock(const QString& goods, const QString& warehouse, double qty, double cost,
                             double bookQty, double sold) {
    // Any book quantity below -1e98 means "not given", which keeps ordinary negative ones usable:
    // quantity 5 alone stores 5 and 5, while quantity 5 with book quantity -2 stores 5 and -2.
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, ?, ?, ?, ?, ?)",
           {goods, warehouse, qty, bookQty < -1e98 ? qty : bookQty, cost, sold});
    // Added rather than set, so the total covers several warehouses: 5 in one and 3 in the other
    // give 8. The goods row must exist already, or the update changes nothing. The book quantity
    // does not count here.
    RunSql("update jxc_goods set g_kc = coalesce(g_kc,0) + ? where g_sn=?", {qty, goods});
}

void UnapproveTest::openingRow(const QString& goods, const QString& warehouse, const QString& date,
                               double qty, double cost) {
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_dj, gl_sl, gl_je, gl_zje, "
           "ghs_name) values ('qc', '', ?, ?, ?, ?, ?, ?, ?, ?)",
           {date, goods, warehouse, cost, qty, qty * cost, qty * cost, QStringLiteral("期初建账")});
    // Must follow the insert: the recalculation starts at the row's own date and has to find it
    // there to work out the running figures the insert leaves out.
    RecalcMovingCostFrom(goods, warehouse, date);
}

// Writes the serial row alone and changes no quantity; a test that wants serials and stock to
// agree calls setStock() as well. inStock is 1 for a serial on the shelf and 0 for one that has
// left.
void UnapproveTest::addSerial(const QString& goods, const QString& warehouse, const QString& serial,
                              int inStock) {
    RunSql(
        "insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values (?, ?, ?, ?, '2026-01-01', 0)",
        {goods, warehouse, serial, inStock});
}

void UnapproveTest::setParty(const QString& kind, double balance) {
    const QString sn = "100001";
    RunSql("insert into jxc_ysyfk (k_ghskh, k_type, k_djlx, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, "
           "gl_djh) "
           "values (?, ?, 'QC', '2026-11-01', ?, 0, 0, 0, ?, '')",
           {sn, kind, balance, balance});
    // Number 100001 is both a customer and a supplier, so the kind picks the table; anything but
    // "kh" means the supplier. The balance must equal the opening row's: 500 goes into k_qcje,
    // k_ljje and the party's own row.
    if (kind == "kh")
        RunSql("update jxc_khxx set kh_lwje=? where kh_sn=?", {balance, sn});
    else
        RunSql("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?", {balance, sn});
}

// Stock written by setStock() bypasses the postings, so the month rows do not know of it yet. Call
// this once the stock is in place and before the first snapshot, or the month rows may differ
// afterwards for that reason alone.
void UnapproveTest::settleMonths() {
    UpdateMonthStockTotal("100001", "2026-12");
    UpdateMonthStockTotal("100002", "2026-12");
}

qint64 UnapproveTest::addPurchase(const Doc& d) {
    // Status 0 and an empty checker make the document pending. The amount due is taken from the
    // Doc and not summed from the lines, so the test must keep them in step; it also serves as the
    // invoice amount. The freight payer is named only when freight or packing is above 0.
    RunSql(
        "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_status, "
        "j_checker, j_chkrq, j_jsfs, j_kmmc, j_fpje, j_fpno, j_yf, j_bzf, j_yffs, j_sn2, j_hkje, j_yhje) "
        "values (?, '100001', ?, ?, ?, ?, '100001', ?, ?, 0, '', '', 1, ?, ?, 'FP1', ?, ?, ?, '', 0, 0)",
        {d.number, d.warehouse, d.date, d.due, d.paid, d.note, d.op, d.account, d.due, d.freight, d.packing,
         d.freight > 0 || d.packing > 0 ? QStringLiteral("我方付运费") : QString()});
    // The newest id is the header just inserted, as nothing else writes to the table in between.
    // The other writers rely on this too.
    const qint64 id = value("select max(id) from jxc_jhd").toLongLong();
    for (const Line& l : d.lines)
        RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, jh_tax, jh_taxdj, jh_taxje, "
               "jh_dzl, "
               "jh_rksl, jh_qxsl, g_xlh, a_name, color_name) values (?, ?, ?, ?, ?, ?, 0, ?, 0, 1, ?, 0, ?, "
               "?, 'red')",
               {d.number, l.goods, l.price, l.qty, l.qty * l.price, l.qty * l.price, l.price, l.movedQty(),
                l.serials, d.op});
    return id;
}

qint64 UnapproveTest::addSale(const Doc& d) {
    RunSql(
        "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
        "ls_status, "
        "ls_checker, ls_chkrq, ls_jsfs, ls_kmmc, ls_fpje, ls_fpno, ls_yf, ls_bzf, ls_yffs, gl_djh2, ls_hkje, "
        "ls_dhbz, hy_sn) values (?, '100001', ?, ?, ?, ?, '100001', ?, ?, 0, '', '', 1, ?, ?, 'FP2', ?, ?, "
        "?, '', "
        "0, 0, '')",
        {d.number, d.warehouse, d.date, d.due, d.paid, d.note, d.op, d.account, d.due, d.freight, d.packing,
         d.freight > 0 || d.packing > 0 ? QStringLiteral("我方付运费") : QString()});
    const qint64 id = value("select max(id) from jxc_lsxsd").toLongLong();
    // The cost comes from the Line and is 0 unless given: 3 at 20 with a cost of 12 give an amount
    // of 60 and a total cost of 36. ls_cksl takes the moved quantity, so a sale can start partly
    // shipped.
    for (const Line& l : d.lines)
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, ls_tax, "
               "ls_taxdj, "
               "ls_taxje, ls_lsj, ls_dzl, ls_cksl, ls_qxsl, g_xlh, t_zp, a_name, color_name, t_ph) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 1, ?, 0, ?, '', ?, 'red', 'P1')",
               {d.number, l.goods, l.price, l.qty, l.qty * l.price, l.qty * l.price, l.cost, l.cost * l.qty,
                l.price, l.movedQty(), l.serials, d.op});
    return id;
}

// Signs are stored as given, so due and paid must arrive negative. The moved quantity and the cost
// of a Line are not used here.
qint64 UnapproveTest::addPurchaseReturn(const Doc& d) {
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_hkje, u_sn, th_note, "
           "th_status, th_checker, th_chkrq, th_jsfs, th_kmmc, th_fpno, th_fpje, a_name, th_qk) "
           "values (?, '100001', ?, ?, ?, ?, 0, '100001', ?, 0, '', '', 1, ?, 'FP3', ?, ?, 0)",
           {d.number, d.warehouse, d.date, d.due, d.paid, d.note, d.account, d.due, d.op});
    const qint64 id = value("select max(id) from jxc_thd").toLongLong();
    for (const Line& l : d.lines)
        RunSql(
            "insert into jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, id2, th_je, th_tax, th_taxdj, "
            "th_taxje, "
            "th_zje, a_name, color_name, g_xlh) values (?, ?, ?, ?, 1, 0, ?, 0, ?, 0, ?, ?, 'red', ?)",
            {d.number, l.goods, l.price, l.qty, l.qty * l.price, l.price, l.qty * l.price, d.op, l.serials});
    return id;
}

qint64 UnapproveTest::addSalesReturn(const Doc& d) {
    RunSql("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_hkje, u_sn, th_note, "
           "a_name, "
           "th_qk, th_status, th_checker, th_chkrq, th_jsfs, th_kmmc, th_fpno, th_fpje, hy_sn) "
           "values (?, '100001', ?, ?, ?, ?, 0, '100001', ?, ?, 0, 0, '', '', 1, ?, 'FP4', ?, '')",
           {d.number, d.warehouse, d.date, d.due, d.paid, d.note, d.op, d.account, d.due});
    const qint64 id = value("select max(id) from jxc_xsthd").toLongLong();
    // Unlike the purchase return, this one stores the cost, per piece and in total; the moved
    // quantity is ignored here too.
    for (const Line& l : d.lines)
        RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_cbj, th_zcb, th_sl, id2, th_je, th_tax, "
               "th_taxdj, "
               "th_taxje, th_zje, a_name, th_dzl, color_name, t_ph, g_xlh) "
               "values (?, ?, ?, ?, ?, ?, 0, ?, 0, ?, 0, ?, ?, 1, 'red', 'P1', ?)",
               {d.number, l.goods, l.price, l.cost, l.cost * l.qty, l.qty, l.qty * l.price, l.price,
                l.qty * l.price, d.op, l.serials});
    return id;
}

// The kind must match the writer that returned the id: each header table numbers its own rows, so
// the same id can exist in several.
void UnapproveTest::approve(const QString& kind, qint64 headerId) {
    ApprovalOutcome r;
    if (kind == "CJ")
        r = ApprovePurchaseDoc(headerId);
    else if (kind == "XS")
        r = ApproveSalesDoc(headerId);
    else if (kind == "CT")
        r = ApprovePurchaseReturnDoc(headerId);
    else if (kind == "XT")
        r = ApproveSalesReturnDoc(headerId);
    // A refusal is recorded with its text but does not stop the test, so later failures may be
    // mere consequences of it.
    EXPECT_TRUE(r.ok) << kind.toStdString() << " refused: " << r.text.toStdString();
}

UnapproveTest::Snapshot UnapproveTest::snapshot() {
    // Rows are read in id order because they are compared by position. Where all columns are read,
    // a row deleted and inserted again under a new id counts as a change. The operation log is not
    // in the list, so new log entries do not matter. A further table that postings write to must
    // be added here to be compared.
    static const QList<QPair<QString, QString>> tables = {
        {"ledger", "select * from jxc_goodslist order by id"},
        {"stock", "select * from jxc_kcsp order by id"},
        {"serials", "select * from jxc_tkc order by id"},
        {"accounts", "select * from jxc_ysyfk order by id"},
        {"entries", "select * from jxc_ysyfk_dj order by id"},
        {"cash", "select * from jxc_xjyh order by id"},
        {"invoices", "select * from jxc_fpdjb order by id"},
        {"expenses", "select * from jxc_yyfy order by id"},
        {"months", "select * from jxc_kcjs order by id"},
        {"goods", "select g_sn, g_kc, g_pjjj, g_cgpl, g_xspl from jxc_goods order by id"},
        {"customers", "select kh_sn, kh_lwje from jxc_khxx order by id"},
        {"suppliers", "select ghs_sn, ghs_lwje from jxc_ghsxx order by id"},
        {"salesmen", "select u_sn, u_cgpl, u_xspl from jxc_user order by id"},
        {"members", "select * from jxc_hyxx order by id"},
        {"purchases", "select * from jxc_jhd order by id"},
        {"purchase lines",
         "select id, j_sn, g_sn, jh_sl, jh_rksl, jh_qxsl, jh_zje, jh_je, g_xlh from jxc_jhsp order by id"},
        {"purchase returns", "select * from jxc_thd order by id"},
        {"purchase return lines", "select * from jxc_thsp order by id"},
        {"sales", "select * from jxc_lsxsd order by id"},
        {"sales lines", "select id, gl_djh, g_sn, ls_sl, ls_cksl, ls_qxsl, ls_zje, ls_je, g_xlh from "
                        "jxc_lsxssp order by id"},
        {"customer returns", "select * from jxc_xsthd order by id"},
        {"customer return lines", "select * from jxc_xsthsp order by id"},
        {"transfers", "select * from jxc_kcdbd order by id"},
        {"stocktakes", "select * from jxc_kcpd order by id"},
        {"splits", "select * from jxc_cfd order by id"},
        {"bundles", "select * from jxc_kbd order by id"},
        {"losses", "select * from jxc_bsd order by id"},
        {"overflows", "select * from jxc_byd order by id"},
    };
    Snapshot s;
    for (const auto& [name, sql] : tables)
        s.insert(name, rows(sql));
    return s;
}

void UnapproveTest::expectSame(const Snapshot& before, const Snapshot& after) {
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Each table becomes one text with a line per row, so a failure shows the rows that
        // differ. Values are compared as text.
        const auto text = [](const QList<QStringList>& rows) {
            QStringList lines;
            for (const QStringList& r : rows)
                lines << r.join(" | ");
            return lines.join("\n").toStdString();
        };
        // The check does not stop at a failure, so each differing table is reported. A table
        // missing from the second snapshot reads as empty.
        EXPECT_EQ(text(it.value()), text(after.value(it.key()))) << "table " << it.key().toStdString();
    }
}

// Going through Decimal drops the differences in how the database writes a number, so a test can
// expect "12.5" for 12.50.
QString UnapproveTest::num(const QString& sql, const QVariantList& params) {
    return Decimal::fromString(value(sql, params)).toString();
}
