/*
 * Builds a shop from documents written as pending rows, then passes the chosen ones through the
 * approval functions. Each builder inserts a header with status 0, finds its id as the highest in
 * the table, and adds lines that share the document number. Purchases come before sales in SetUp,
 * because sale and return lines copy the goods' average cost at the moment they are written, and
 * that starts at 0. Tests then read a source through texts with the params of december, after
 * bindKeeperToSecondWarehouse if the restricted operator is wanted.
 */
#include "statshop.h"
#include "approval.h"
#include "dataaccess.h"
#include "monthrows.h"
#include "returnpost.h"
#include "session.h"
#include "settingscache.h"

namespace {
// Gift lines have price 0 and add nothing, so the header total is that of the paid lines.
double total(const QList<StatShop::Line>& lines) {
    double t = 0;
    for (const auto& l : lines)
        t += l.qty * l.price;
    return t;
}
// ASSERT_TRUE leaves just this helper. After a failed approval the test is marked failed, but
// SetUp goes on with the next document.
void expectApproved(const ApprovalOutcome& o, const QString& no) {
    ASSERT_TRUE(o.ok) << no.toStdString() << ": " << o.text.toStdString();
}
} // namespace

void StatShop::SetUp() {
    ShellTest::SetUp();
    SysParams().cs_kc = "1";
    SysParams().cs_kp = "1";
    SysParams().CanSeeCostPrice = true;
    SysParams().CanSeeSalesPrice = true;
    // Removes cash rows that are already there, so that those found later stem from the documents
    // below.
    RunSql("delete from jxc_xjyh");
    // Users already present get rate 0, which leaves the two salesmen inserted next as the ones
    // with a commission.
    RunSql("update jxc_user set u_tc = 0");
    RunSql("insert into jxc_user (u_sn, u_name, u_tc) values ('100002', '张三', 5), ('100003', '李四', 10)");
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kh_forbid, ck_sn) values "
           "('100002', '乙客户', 'YKH', '1000', 0, '-1')");
    RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ck_sn) values "
           "('100002', '乙供货商', 'YGHS', 0, '-1')");
    // 0101 is the child of 01 through gc_pid 901. Goods refer to a class by gc_sn, so G1 is in the
    // sub-class and G2 directly in the parent class.
    RunSql("insert into jxc_goodsclass (gc_cid, gc_pid, gc_sn, gc_name) values (901, 0, '01', '手机'), "
           "(902, 901, '0101', '国产'), (903, 0, '02', '配件')");
    // Goods, class, commission kind and rate: G2 by share of the amount, G3 by amount per unit.
    const QList<QVariantList> goods{
        {"G1", "国产手机", "0101", 0, 0}, {"G2", "进口手机", "01", 2, 10}, {"G3", "贴膜", "02", 1, 2}};
    // g[0] is used twice: the goods number also serves as g_jm. Stock and average cost start at 0.
    for (const QVariantList& g : goods)
        RunSql(
            "insert into jxc_goods (g_sn, g_name, g_jm, gc_sn, g_tclb, g_tc, dw_name, gg_name, g_kc, g_pjjj, "
            "g_cgpl, g_xspl, g_tjsp) values (?, ?, ?, ?, ?, ?, '个', 'std', 0, 0, 0, 0, 0)",
            {g[0], g[1], g[0], g[2], g[3], g[4]});
    // The month rows are made after the goods and before the first approval, for both months in
    // which documents are dated.
    InitMonthStockRows("2026-11");
    InitMonthStockRows("2026-12");

    // Total 10 * 100 + 5 * 50 = 1250, into warehouse 100001. The later approved sales of G1 and G2
    // draw on this warehouse.
    purchase("CJ2611020001", "2026-11-02", "100001", "100001", "100002", {{"G1", 10, 100}, {"G2", 5, 50}},
             true);
    purchase("CJ2612050001", "2026-12-05", "100002", "100002", "100003", {{"G3", 20, 5}}, true);
    // Two units at 100 give a header amount of -200, while the line keeps quantity 2.
    purchaseReturn("CT2612060001", "2026-12-06", "100001", "100001", "100002", {{"G1", 2, 100}});
    // Left at status 0, so its 300 must not show up in figures taken from posted documents.
    purchase("CJ2612070001", "2026-12-07", "100001", "100001", "100002", {{"G1", 3, 100}}, false);

    sale("XS2611200001", "2026-11-20", "100002", "100001", "100002", {{"G1", 1, 280}}, 280, true);
    // 2 * 300 + 1 * 300 = 900, paid in full. Its two goods have different commission kinds, so one
    // document exercises both.
    sale("XS2612100001", "2026-12-10", "100002", "100001", "100002", {{"G1", 2, 300}, {"G2", 1, 300}}, 900,
         true);
    // The total is 4 * 20 = 80. The gift is a line of its own for the same goods, marked by its
    // text and by price 0.
    sale("XS2612110001", "2026-12-11", "100001", "100002", "100003",
         {{"G3", 4, 20}, {"G3", 1, 0, QStringLiteral("(赠品)")}}, 80, true);
    // Pending: a gift that must not lower 张三's commission, and today's sale of 李四.
    sale("XS2612120001", "2026-12-12", "100002", "100001", "100002",
         {{"G1", 1, 300}, {"G3", 2, 0, QStringLiteral("(赠品)")}}, 0, false);
    // Dated on the last day of the period december() returns, so it also tests the upper bound.
    sale("XS2612160001", "2026-12-16", "100001", "100002", "100003", {{"G1", 1, 310}}, 0, false);
    // One of the two G1 units sold on 2026-12-10 comes back at the same price, to the same
    // warehouse and salesman.
    salesReturn("XT2612130001", "2026-12-13", "100002", "100001", "100002", {{"G1", 1, 300}});
    // Money 张三 collected and a receivable registered for him.
    RunSql("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, u_sn, k_ghskh) values "
           "('SK2612140001', '2026-12-14', 0, 100, 'kh', 'SK', '100002', '100002'), "
           "('YS2612150001', '2026-12-15', 50, 0, 'kh', 'YS', '100002', '100002')");
}

// The expectations on dialogs and messages are checked before the base class takes the fixture
// down.
void StatShop::TearDown() {
    modal.verify();
    messages.verify();
    ShellTest::TearDown();
}

void StatShop::purchase(const QString& no, const QString& date, const QString& supplier,
                        const QString& warehouse, const QString& salesman, const QList<Line>& lines,
                        bool approved) {
    // The total is written both as the amount due and as the amount paid, so these purchases leave
    // no debt.
    const double t = total(lines);
    RunSql(
        "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_status, "
        "j_checker, j_chkrq, j_jsfs, j_kmmc, j_fpje, j_fpno, j_yf, j_bzf, j_yffs, j_sn2, j_hkje, j_yhje) "
        "values (?, ?, ?, ?, ?, ?, ?, '', 'admin', 0, '', '', 1, '现金', 0, '', 0, 0, '', '', 0, 0)",
        {no, supplier, warehouse, date, t, t, salesman});
    // The header just inserted has the highest id, as nothing else writes to the table in between.
    // The approval takes this id, while the lines are tied to the header by number.
    const qint64 id = GetSqlValue("select max(id) from jxc_jhd").toLongLong();
    for (const Line& l : lines)
        RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, jh_tax, jh_taxdj, jh_taxje, "
               "jh_dzl, "
               "jh_rksl, jh_qxsl, g_xlh, a_name, color_name) values (?, ?, ?, ?, ?, ?, 0, ?, 0, 1, ?, 0, '', "
               "'admin', '')",
               {no, l.goods, l.price, l.qty, l.qty * l.price, l.qty * l.price, l.price, l.qty});
    // Comes after the lines, since an approval at this point has to find the whole document.
    if (approved) expectApproved(ApprovePurchaseDoc(id), no);
}

void StatShop::purchaseReturn(const QString& no, const QString& date, const QString& supplier,
                              const QString& warehouse, const QString& salesman, const QList<Line>& lines) {
    // Only the header carries the minus sign. Line quantities and amounts stay positive, so a
    // caller passes positive quantities.
    const double t = -total(lines);
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_hkje, u_sn, th_note, "
           "th_status, th_checker, th_chkrq, th_jsfs, th_kmmc, th_fpno, th_fpje, a_name, th_qk) "
           "values (?, ?, ?, ?, ?, ?, 0, ?, '', 0, '', '', 1, '现金', '', 0, 'admin', 0)",
           {no, supplier, warehouse, date, t, t, salesman});
    const qint64 id = GetSqlValue("select max(id) from jxc_thd").toLongLong();
    for (const Line& l : lines)
        RunSql("insert into jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, id2, th_je, th_tax, th_taxdj, "
               "th_taxje, "
               "th_zje, a_name, color_name, g_xlh) values (?, ?, ?, ?, 1, 0, ?, 0, ?, 0, ?, 'admin', '', '')",
               {no, l.goods, l.price, l.qty, l.qty * l.price, l.price, l.qty * l.price});
    expectApproved(ApprovePurchaseReturnDoc(id), no);
}

void StatShop::sale(const QString& no, const QString& date, const QString& customer, const QString& warehouse,
                    const QString& salesman, const QList<Line>& lines, double paid, bool approved) {
    // The amount due comes from the lines, the amount paid from the caller. The pending sales in
    // SetUp pass 0 and so are wholly unpaid.
    const double t = total(lines);
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
           "ls_status, ls_checker, ls_chkrq, ls_jsfs, ls_kmmc, ls_fpje, ls_fpno, ls_yf, ls_bzf, ls_yffs, "
           "gl_djh2, "
           "ls_hkje, ls_yhje, ls_dhbz, hy_sn) values (?, ?, ?, ?, ?, ?, ?, '', 'admin', 0, '', '', 1, "
           "'现金', 0, "
           "'', 0, 0, '', '', 0, 0, 0, '')",
           {no, customer, warehouse, date, t, paid, salesman});
    const qint64 id = GetSqlValue("select max(id) from jxc_lsxsd").toLongLong();
    for (const Line& l : lines) {
        // The line's cost is the goods' average when the line is made, as the sales window takes it.
        const double cost =
            GetSqlValue("select coalesce(g_pjjj, 0) from jxc_goods where g_sn=?", {l.goods}).toDouble();
        // The cost is written for gifts too: with price 0 the line amount is 0, yet ls_zcb is cost
        // * qty.
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, ls_tax, "
               "ls_taxdj, ls_taxje, ls_lsj, ls_dzl, ls_cksl, ls_qxsl, g_xlh, t_zp, a_name, color_name, t_ph) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 1, ?, 0, '', ?, 'admin', '', '')",
               {no, l.goods, l.price, l.qty, l.qty * l.price, l.qty * l.price, cost, cost * l.qty, l.price,
                l.qty, l.gift});
    }
    if (approved) expectApproved(ApproveSalesDoc(id), no);
}

void StatShop::salesReturn(const QString& no, const QString& date, const QString& customer,
                           const QString& warehouse, const QString& salesman, const QList<Line>& lines) {
    // Signs work as in purchaseReturn: a return of one unit at 300 has header amount -300 and line
    // amount 300.
    const double t = -total(lines);
    RunSql("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_hkje, u_sn, th_note, "
           "a_name, th_qk, th_status, th_checker, th_chkrq, th_jsfs, th_kmmc, th_fpno, th_fpje, hy_sn) "
           "values (?, ?, ?, ?, ?, ?, 0, ?, '', 'admin', 0, 0, '', '', 1, '现金', '', 0, '')",
           {no, customer, warehouse, date, t, t, salesman});
    const qint64 id = GetSqlValue("select max(id) from jxc_xsthd").toLongLong();
    for (const Line& l : lines) {
        // Takes the average at the time of the return, not the cost stored on the original sale
        // line.
        const double cost =
            GetSqlValue("select coalesce(g_pjjj, 0) from jxc_goods where g_sn=?", {l.goods}).toDouble();
        RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_cbj, th_zcb, th_sl, id2, th_je, th_tax, "
               "th_taxdj, th_taxje, th_zje, a_name, th_dzl, color_name, t_ph, g_xlh) "
               "values (?, ?, ?, ?, ?, ?, 0, ?, 0, ?, 0, ?, 'admin', 1, '', '', '')",
               {no, l.goods, l.price, cost, cost * l.qty, l.qty, l.qty * l.price, l.price, l.qty * l.price});
    }
    expectApproved(ApproveSalesReturnDoc(id), no);
}

SourceParams StatShop::december() {
    SourceParams p = SourceParams::ofSession();
    p.from = QStringLiteral("2026-12-01");
    p.to = QStringLiteral("2026-12-16");
    return p;
}

void StatShop::bindKeeperToSecondWarehouse() {
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('200001', '库管', '200001', '')");
    RunSql("insert into jxc_role (r_sn, r_name) values ('200001', '库管')");
    // Each warehouse gets an explicit list: the keeper in the second, operator 100001 in the
    // first. Leaving the first list as it was could let the keeper in there as well.
    RunSql("update jxc_ckxx set ck_asn = '200001,' where ck_sn = '100002'");
    RunSql("update jxc_ckxx set ck_asn = '100001,' where ck_sn = '100001'");
    SysParams().cs_cgyh = "1";
    // The session is global, so params made before this call would still be those of the previous
    // operator.
    session().CurOperName = QStringLiteral("库管");
    session().CurOperSn = QStringLiteral("200001");
    session().CurRoleSn = QStringLiteral("200001");
}

QList<QStringList> StatShop::texts(const DataSource& s, const SourceParams& p, const QStringList& fields) {
    const SourceRows r = s.fetch(p);
    QList<QStringList> out;
    for (int i = 0; i < r.rows.size(); ++i) {
        QStringList row;
        for (const QString& f : fields) {
            const QVariant v = r.value(i, f);
            // Numbers as two decimals whatever the engine hands back (the server gives numeric as text).
            bool number = false;
            const double d = v.toString().toDouble(&number);
            const bool text = v.typeId() == QMetaType::QString;
            // A string counts as a number only when it has a decimal point. So "12.5" becomes
            // "12.50" and an integer 3 becomes "3.00", while codes such as "0101" or "100002" keep
            // their digits.
            const bool numeric = number && (!text || v.toString().contains(QLatin1Char('.')));
            // Null becomes an empty string rather than 0.00. Adding 0.0 turns a negative zero into
            // a plain one, which would otherwise print as "-0.00".
            row << (v.isNull() ? QString() : numeric ? QString::number(d + 0.0, 'f', 2) : v.toString());
        }
        out << row;
    }
    return out;
}
