/*
 * Fills the test database with a small shop by direct SQL and reads open sale lines back. SetUp()
 * comes first: it prepares the database, names the operator in the session and loads the system
 * parameters. The add helpers then insert rows that refer to each other by number, with
 * addCounterShop() building on addPhoneAndCase().
 */
#include "posfixture.h"
#include "dataaccess.h"
#include "members.h"
#include "session.h"
#include "settingscache.h"

void PosTest::SetUp() {
    DbTest::SetUp();
    session().CurOperName = "admin";
    session().CurOperSn = "100001";
    session().CurRoleSn = "100001";
    RunSql("update jxc_ckxx set ck_pos = 1 where ck_sn = '100001'");
    LoadSystemParams();
}

void PosTest::addGoods(const Goods& g) {
    // The one price fills both g_sj and g_lsj. The cost goes into the stock row below, while g_jj
    // is 50 for all goods.
    RunSql(
        "insert into jxc_goods (g_sn, g_name, g_jm, g_sptm, g_sj, g_lsj, g_jj, dw_name, gg_name, color_name, "
        "g_dzll, g_tjsp, g_tjqx, g_dxdz, g_tj, g_hyj) values (?, ?, ?, ?, ?, ?, 50, '台', 'X1', '黑', 1, 0, "
        "0, 0, 0, 0)",
        {g.sn, g.name, g.shortCode, g.barcode, g.price, g.price});
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values (?, '100001', ?, ?)",
           {g.sn, g.stock, g.cost});
}

void PosTest::addPhoneAndCase() {
    addGoods({"10010001", QStringLiteral("华为手机"), "6901234567890", "HWSJ", "1999", "3", "1500"});
    addGoods({"10010002", QStringLiteral("手机壳"), "6909999000011", "SJK", "25", "40", "8"});
    addSerial("10010001", "860000000000011");
    addSerial("10010001", "860000000000029");
}

void PosTest::addCounterShop() {
    addPhoneAndCase();
    // addGoods() does not set kc_zsl, so it is copied here for the stock rows present; goods added
    // later need the same update.
    RunSql("update jxc_kcsp set kc_zsl = kc_sl");
    addLevel("100002", QStringLiteral("金卡"), "1");
    addMember("100002", "HY100001", "66", "100002");
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) values "
           "('100002', '收银员', '', '', '', '', '', '', '0000000000000000000', '')");
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'cashier', '100002', '')");
}

void PosTest::addSerial(const QString& goodsSn, const QString& serial, const QString& warehouse,
                        int inStock) {
    // Passing 0 for inStock records a serial whose t_sl shows none in stock.
    RunSql(
        "insert into jxc_tkc (g_sn, t_xlh, t_sl, ck_sn, t_sele, t_jhrq) values (?, ?, ?, ?, 0, '2026-12-01')",
        {goodsSn, serial, inStock, warehouse});
}

void PosTest::addLevel(const QString& sn, const QString& name, const QString& discount, const QString& from,
                       const QString& to) {
    RunSql(
        "insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values (?, ?, ?, ?, ?, 1)",
        {sn, name, discount, from, to});
}

void PosTest::addMember(const QString& sn, const QString& card, const QString& password, const QString& level,
                        const QString& mobile, const QString& expiry, int enabled) {
    // The name is built from the number, so 100002 becomes 会员100002, and each member starts with
    // hy_zhje 88.5; the held-sale tests expect both values.
    RunSql(
        "insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hy_status, hl_sn, hh_sn, hy_mm, hy_jf, hy_zhje, hy_ye, "
        "hy_zje, hy_cs, hy_mobile, hy_dqrq, hy_jrrq) values (?, ?, ?, ?, ?, '100001', ?, 120, 88.5, 0, 0, 0, "
        "?, ?, "
        "'2026-01-01')",
        {sn, card, QStringLiteral("会员") + sn, enabled, level, MemberPasswordRecord(password), mobile,
         expiry});
}

void PosTest::setParam(const QString& column, const QVariant& value) {
    // A column name cannot be bound like a value, so it is put into the statement text. Reloading
    // afterwards brings the loaded parameters in line with the table.
    RunSql(QStringLiteral("update jxc_xtcs set %1 = ?").arg(column), {value});
    LoadSystemParams();
}

QList<QStringList> PosTest::saleLines(const QString& docNo) {
    // coalesce gives goods without a serial an empty string, so expected rows can be written as
    // plain text.
    return rows(
        "select g_sn, ls_dj, ls_dzl, ls_sl, ls_zje, coalesce(g_xlh, '') from jxc_lsxssp where gl_djh = ? "
        "order by id",
        {docNo});
}
