/*
 * Fills the test database with master data and writes ledger rows straight into jxc_goodslist, so
 * that statistics can be compared with known figures. Classes, suppliers, customers and goods have
 * to be inserted before the first call of post, because post looks names up by number and copies
 * them into the row. The fetched rows are then turned into text by table or added up by sum. The
 * operator lives in the global session, so a test for the bound operator calls loginWarehouseBound
 * before it asks december for its params.
 */
#include "salesfixture.h"
#include "dataaccess.h"
#include "decimal.h"
#include "gridcolumns.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"

void SalesStatsTest::SetUp() {
    DbTest::SetUp();
    // The reset comes before the flags below, so that it cannot undo them.
    ResetSystemParams();
    SysParams().CanSeeCostPrice = true;
    SysParams().CanSeeSalesPrice = true;
    session().CurOperSn = QStringLiteral("100001");
    session().CurOperName = QStringLiteral("admin");
    session().CurRoleSn = kAdminRoleSn;
    // The tree hangs on gc_pid and gc_cid, not on the class numbers: 0101 has parent 3, which is
    // the gc_cid of 01, while 01 and 02 both sit under 1.
    RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values "
           "('01', ?, 'SJ', 1, 3), ('0101', ?, 'ZNJ', 3, 4), ('02', ?, 'PJ', 1, 5)",
           {QStringLiteral("手机"), QStringLiteral("智能机"), QStringLiteral("配件")});
    RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, z_name, gt_name, ghs_forbid) values "
           "('100002', ?, 'HNGH', ?, ?, 0), ('100003', ?, 'BFGH', ?, ?, 0)",
           {QStringLiteral("华南供货"), QStringLiteral("地市区域"), QStringLiteral("A级供货商"),
            QStringLiteral("北方供货"), QStringLiteral("省会地区"), QStringLiteral("B级供货商")});
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kt_name, z_name, kh_forbid) values "
           "('100002', ?, 'ZSSH', '1001', ?, ?, 0), ('100003', ?, 'LS', '1000', ?, ?, 0)",
           {QStringLiteral("张三商行"), QStringLiteral("一级"), QStringLiteral("省会地区"),
            QStringLiteral("李四"), QStringLiteral("零售客户"), QStringLiteral("地市区域")});
    // Customer 100001 is not inserted here. The row has to exist already, as an update that
    // matches nothing raises no error.
    RunSql("update jxc_khxx set z_name = ? where kh_sn = '100001'", {QStringLiteral("其他区域")});
    // The stock in g_kc is a fixed figure, since post does not touch it. The underscore in the
    // specification of 02000001 matters to searches: in a LIKE pattern it matches any one
    // character unless it is escaped.
    RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, gc_sn, ghs_sn, g_kc, g_jy) values "
           "('01010001', ?, 'SJA', ?, 'A1', '0101', '100002', 6, 0), "
           "('01000002', ?, 'SJB', ?, 'B1', '01', '100002', 3, 0), "
           "('02000001', ?, 'EJ', ?, ?, '02', '100001', 40, 0), "
           "('02000002', ?, 'CDQ', ?, 'C1', '02', '100001', 0, 1)",
           {QStringLiteral("手机A"), QStringLiteral("台"), QStringLiteral("手机B"), QStringLiteral("台"),
            QStringLiteral("耳机"), QStringLiteral("个"), QStringLiteral("蓝牙_pro"),
            QStringLiteral("旧充电器"), QStringLiteral("个")});
    RunSql("insert into jxc_user (u_sn, u_name, u_jm) values ('100002', ?, 'WW'), ('100003', ?, 'ZL')",
           {QStringLiteral("王五"), QStringLiteral("赵六")});

    const QString w = QStringLiteral("王五"), z = QStringLiteral("赵六");
    post("cj", "CJ2612010001", "2026-12-01 10:00:00", "01010001", "100001", "100002", w, 10, 1000, 1000);
    // 手机B is the goods of 华南供货 but was also bought from 北方供货.
    post("cj", "CJ2612010002", "2026-12-01 11:00:00", "01000002", "100001", "100003", w, 5, 800, 800);
    post("cj", "CJ2612010003", "2026-12-01 12:00:00", "02000001", "100002", "100001", z, 50, 10, 10);
    // A return to the supplier is a negative quantity at a positive price: -5 at 10 gives amount
    // -50, cost -50 and profit 0.
    post("ct", "CT2612030001", "2026-12-03 09:00:00", "02000001", "100002", "100001", z, -5, 10, 10);
    // With tax: amount 3 * 1500 = 4500, tax 450, total 4950, cost 3000. The profit is 1500,
    // because tax stays out of it.
    post("xs", "XS2612020001", "2026-12-02 09:00:00", "01010001", "100001", "100002", w, 3, 1500, 1000, 0.1);
    // Same number as the row above, so this is a second line of one document and not another
    // document.
    post("xs", "XS2612020001", "2026-12-02 09:00:00", "02000001", "100001", "100002", w, 10, 20, 10);
    post("xs", "XS2612050001", "2026-12-05 15:00:00", "02000001", "100002", "100003", z, 5, 20, 10);
    // The gift has no price but still costs 10, so its amount is 0 and its profit -10.
    post("xs", "XS2612050001", "2026-12-05 15:00:00", "02000001", "100002", "100003", z, 1, 0, 10, 0,
         QStringLiteral("赠品"));
    post("xs", "XS2612060001", "2026-12-06 10:00:00", "01000002", "100001", "100002", w, 2, 900, 800);
    post("xs", "XS2612070001", "2026-12-07 10:00:00", "02000002", "100002", "100001", z, 1, 50, 30);
    // Mirrors one unit of the taxed sale: amount -1500, tax -150, total -1650, profit -500.
    post("xt", "XT2612080001", "2026-12-08 10:00:00", "01010001", "100001", "100002", w, -1, 1500, 1000, 0.1);
    // Dated before the period of december(), so figures for that period must leave it out.
    post("xs", "XS2611200001", "2026-11-20 10:00:00", "01010001", "100001", "100003", w, 1, 1500, 1000);
    // Saved, not approved: in the document tables only.
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_status, u_sn, a_name) values "
           "('XS2612090001', '100002', '100001', '2026-12-09', 3000, 0, '100002', 'admin')");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, a_name) values "
           "('XS2612090001', '01010001', 1500, 2, 3000, 3000, 'admin')");
}

void SalesStatsTest::post(const QString& flag, const QString& no, const QString& date, const QString& goods,
                          const QString& warehouse, const QString& party, const QString& salesman, double qty,
                          double price, double cost, double tax, const QString& gift) {
    // The sign of qty runs through all three products, so returns need no branch of their own.
    const double je = qty * price, taxje = je * tax, zcb = qty * cost;
    // Any flag other than xs and xt is taken as a supplier document. The party goes into ghs_sn
    // and ghs_name either way, so on sales rows these columns hold the customer.
    const bool sale = flag == QLatin1String("xs") || flag == QLatin1String("xt");
    const QString partyTable = sale ? QStringLiteral("jxc_khxx") : QStringLiteral("jxc_ghsxx");
    const QString partyPrefix = sale ? QStringLiteral("kh") : QStringLiteral("ghs");
    const QString partyName = GetSqlValue(
        QStringLiteral("select %1_name from %2 where %1_sn = ?").arg(partyPrefix, partyTable), {party});
    QStringList g;
    // The order of the selected columns fixes the meaning of g.value(0) to g.value(3) below. For
    // an unknown goods number the list stays empty and value() yields empty strings.
    ForEachRow("select g_name, g_jm, dw_name, gg_name from jxc_goods where g_sn = ?", {goods},
               [&g](const QVariantList& row) {
                   for (const QVariant& v : row)
                       g << v.toString();
               });
    const QString ckName = GetSqlValue("select ck_name from jxc_ckxx where ck_sn = ?", {warehouse});
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
           "color_name, "
           "gl_dj, gl_cbj, gl_sl, gl_zcb, gl_je, gl_tax, gl_taxdj, gl_taxje, gl_zje, gl_lr, u_name, ck_sn, "
           "ck_name, "
           "ghs_sn, ghs_name, t_zp) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
           "?, ?, ?, ?)",
           {flag,
            no,
            date,
            goods,
            g.value(0),
            g.value(1),
            g.value(2),
            g.value(3),
            QStringLiteral("黑"),
            price,
            cost,
            qty,
            zcb,
            je,
            tax,
            price * (1 + tax),
            taxje,
            je + taxje,
            je - zcb,
            salesman,
            warehouse,
            ckName,
            party,
            partyName,
            gift});
}

SourceParams SalesStatsTest::december() {
    SourceParams p = SourceParams::ofSession();
    p.from = QStringLiteral("2026-12-01");
    p.to = QStringLiteral("2026-12-16");
    return p;
}

QList<QStringList> SalesStatsTest::table(const SourceRows& rows, const QStringList& fields) {
    QList<QStringList> out;
    for (int r = 0; r < rows.rows.size(); ++r) {
        QStringList row;
        for (const QString& f : fields) {
            const QVariant v = rows.value(r, f);
            // Numbers pass through Decimal so that the same amount reads alike whatever type or
            // scale the query returned it in.
            row << (IsNumericValue(v) ? Decimal::fromVariant(v).toString() : v.toString());
        }
        out << row;
    }
    return out;
}

QString SalesStatsTest::sum(const SourceRows& rows, const QString& field) {
    // Adds decimals rather than doubles, so a sum can be compared as text. Without rows the result
    // is the text of a fresh Decimal.
    Decimal total;
    for (int r = 0; r < rows.rows.size(); ++r)
        total += Decimal::fromVariant(rows.value(r, field));
    return total.toString();
}

void SalesStatsTest::loginWarehouseBound() {
    // Operator 100007 is added to the list of warehouse 100002 and to no other. The list is comma
    // separated and ends in a comma.
    RunSql("update jxc_ckxx set ck_asn = '100001,100007,' where ck_sn = '100002'");
    SysParams().cs_cgyh = "1";
    session().CurOperSn = QStringLiteral("100007");
    session().CurOperName = QStringLiteral("clerk");
    session().CurRoleSn = QStringLiteral("200001");
}
