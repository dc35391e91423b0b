/*
 * Brings the database, the session and the cached parameters to one known state before each test,
 * and lets a test change parameters midway or read back a receipt's lines.
 */
#include "purchasefixture.h"
#include "dataaccess.h"
#include "session.h"
#include "settingscache.h"

void PurchaseTest::SetUp() {
    DbTest::SetUp();
    ResetSystemParams();
    const QList<QStringList> r = rows("select a_sn, r_sn from jxc_admin where a_name = 'admin'");
    // Stops here unless exactly one row came back, since r[0] is indexed below.
    ASSERT_EQ(r.size(), 1);
    session().CurOperName = "admin";
    session().CurOperSn = r[0][0];
    session().CurRoleSn = r[0][1];
    RunSql("delete from jxc_xjyh");
    RunSql("update jxc_user set u_cg=1");
    // g_jj, g_pjjj and g_scjj differ so a test can tell which one was proposed: with cs_cgdj=2 a
    // return line opens at 900.
    RunSql(
        "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_jj, g_pjjj, g_scjj, g_lsj, g_sptm, "
        "g_jy, g_kc, g_cgpl, g_xspl, color_name) values ('10010001', '手机', 'SJ', '台', 'X1', 900, 950, "
        "980, "
        "1600, '6900001', 0, 0, 5, 5, '黑')");
    RunSql(
        "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_jj, g_pjjj, g_scjj, g_lsj, g_sptm, "
        "g_jy, g_kc, g_cgpl, g_xspl, color_name) values ('10010002', '手机壳', 'SJK', '个', 'C', 4, 5, 6, "
        "25, "
        "'6900002', 0, 0, 1, 1, '')");
    params("cs_kc=1, cs_shdj=0, cs_cgje=0, cs_activatets=0, cs_xsjgts=1, cs_kp=0, cs_sprk=0, cs_djrq=0, "
           "cs_xjyh=1, cs_cgdj=0, cs_cgyh=0, cs_jhzk=1, cs_hs=0, cs_zjews=0");
}

void PurchaseTest::params(const QString& assignments) {
    // Columns not named keep their values, so successive calls add up until the next SetUp.
    RunSql("update jxc_xtcs set " + assignments);
    LoadSystemParams();
}

QList<QStringList> PurchaseTest::lines(const QString& docNo) {
    return rows(
        "select g_sn, jh_sl, jh_zje, jh_rksl, coalesce(g_xlh,'') from jxc_jhsp where j_sn=? order by id",
        {docNo});
}
