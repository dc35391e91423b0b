/*
 * Builds the stock world each inventory test starts from and offers helpers to vary it and read it
 * back. The setup logs in as admin, then writes goods, stock, ledger and serial rows that agree
 * with one another, loads the parameters and creates the month rows last. The helpers write
 * straight to the tables, so a test that adds stock must itself keep ledger and serials in step.
 */
#include "invfixture.h"
#include "dataaccess.h"
#include "decimal.h"
#include "monthrows.h"
#include "session.h"
#include "settingscache.h"

void InventoryTest::SetUp() {
    DbTest::SetUp();
    ResetSystemParams();
    const QList<QStringList> r = rows("select a_sn, r_sn from jxc_admin where a_name = 'admin'");
    // A failed assertion leaves the setup here, before r[0] is indexed.
    ASSERT_EQ(r.size(), 1);
    session().CurOperName = "admin";
    session().CurOperSn = r[0][0];
    session().CurRoleSn = r[0][1];
    session().LoginDoneFlag = "1";
    RunSql("update jxc_user set u_kc=1");
    addGoods("P1", QStringLiteral("手机"), 500, 900);
    addGoods("C1", QStringLiteral("手机壳"), 5, 20);
    // Goods come first because setStock adds to their g_kc: P1 ends at 3 + 1 = 4.
    setStock("P1", A, 3, 500);
    setStock("P1", B, 1, 600);
    setStock("C1", A, 10, 5);
    ledgerRow("qc", "QC1", "P1", A, "2026-12-01", 3, 3, 500);
    ledgerRow("qc", "QC1", "P1", B, "2026-12-01", 1, 1, 600);
    ledgerRow("qc", "QC1", "C1", A, "2026-12-01", 10, 10, 5);
    for (const char* s : {"S1", "S2", "S3"})
        addSerial("P1", A, QString::fromLatin1(s), 1);
    addSerial("P1", B, "S9", 1);
    params("cs_kc=0, cs_shdj=0, cs_dbdj=0, cs_zjews=0, cs_cgyh=0, cs_sprk=0, cs_spck=0, cs_hcj=0");
    InitMonthStockRows("2026-12");
}

void InventoryTest::TearDown() {
    ResetSystemParams();
    DbTest::TearDown();
}

// The assignments are spliced into the SQL as written and hit every jxc_xtcs row; the reload makes
// the new values current.
void InventoryTest::params(const QString& assignments) {
    RunSql("update jxc_xtcs set " + assignments);
    LoadSystemParams();
}

void InventoryTest::addGoods(const QString& sn, const QString& name, double avgCost, double salePrice) {
    RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_pjjj, g_sj, g_jj, g_kc, g_zdkc, g_jy, "
           "gc_sn, g_sptm) values (?, ?, ?, ?, 'std', ?, ?, ?, 0, 0, 0, '', ?)",
           {sn, name, sn, QStringLiteral("个"), avgCost, salePrice, avgCost, "69" + sn});
}

// Inserts a row rather than replacing one, so a second call for the same pair would also count
// again in g_kc.
void InventoryTest::setStock(const QString& goods, const QString& warehouse, double qty, double cost) {
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, ?, ?, ?, ?, 0)",
           {goods, warehouse, qty, qty, cost});
    RunSql("update jxc_goods set g_kc = coalesce(g_kc,0) + ? where g_sn=?", {qty, goods});
}

// The amounts are derived: qty 2, runningQty 5 and avg 10 give a line amount of 20 and a running
// amount of 50.
void InventoryTest::ledgerRow(const QString& flag, const QString& docNo, const QString& goods,
                              const QString& warehouse, const QString& date, double qty, double runningQty,
                              double avg) {
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_dj, gl_zje, gl_je, "
           "gl_kc, gl_pjjj, gl_kczje, gl_sqsl, gl_sqje) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
           {flag, docNo, date, goods, warehouse, qty, avg, qty * avg, qty * avg, runningQty, avg, runningQty * avg});
}

void InventoryTest::addSerial(const QString& goods, const QString& warehouse, const QString& serial, int inStock) {
    RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values (?, ?, ?, ?, '2026-11-01', 0)",
           {goods, warehouse, serial, inStock});
}

void InventoryTest::loginWithRight(const QString& column, int position) {
    // Position counts from 1 and must lie within 1 to 30; position 3 gives "001" followed by
    // zeros.
    QString rights(30, QLatin1Char('0'));
    rights[position - 1] = QLatin1Char('1');
    const QString zero(30, QLatin1Char('0'));
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) "
           "values ('200001', 'clerk', ?, ?, ?, ?, ?, ?, ?, ?)",
           {zero, zero, zero, zero, zero, zero, zero, zero});
    // A column name cannot be a bound parameter, hence the text substitution.
    RunSql(QStringLiteral("update jxc_role set %1=? where r_sn='200001'").arg(column), {rights});
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('200001', 'clerk', '200001', '')");
    // Without coalesce a NULL list would stay NULL. A non-empty list must already end in a comma,
    // or the new code fuses with its last entry.
    RunSql("update jxc_ckxx set ck_asn = coalesce(ck_asn,'') || '200001,'");
    session().CurOperName = "clerk";
    session().CurOperSn = "200001";
    session().CurRoleSn = "200001";
    LoadSystemParams();
}

// Fixed ordering makes two snapshots comparable. Ledger ids are included, so rows deleted and
// reinserted count as a change; document headers and lines are not covered.
InventoryTest::Snapshot InventoryTest::snapshot() {
    Snapshot s;
    s["jxc_kcsp"] = rows("select g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl from jxc_kcsp order by g_sn, ck_sn");
    s["jxc_kcjs"] = rows("select js_rq, ck_sn, js_sl, js_zje from jxc_kcjs order by js_rq, ck_sn");
    s["jxc_goodslist"] = rows("select id, gl_flag, g_sn, ck_sn, gl_sl, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist "
                              "order by id");
    s["jxc_tkc"] = rows("select g_sn, ck_sn, t_xlh, t_sl from jxc_tkc order by g_sn, ck_sn, t_xlh");
    s["jxc_goods"] = rows("select g_sn, g_kc, g_pjjj from jxc_goods order by g_sn");
    return s;
}

QString InventoryTest::num(const QString& sql, const QVariantList& params) {
    return Decimal::fromString(value(sql, params)).toString();
}
