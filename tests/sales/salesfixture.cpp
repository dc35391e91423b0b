/*
 * Builds the small shop that each sales test starts from. The base set-up runs first, then the
 * admin operator is put into the session, then come two goods with their stock and serials, and
 * last a fixed set of parameters. Tests later change single parameters through the same helper
 * that loads them here, and read a document's lines back as one string to compare.
 */
#include "salesfixture.h"
#include "dataaccess.h"
#include "session.h"
#include "settingscache.h"

void SalesTest::SetUp() {
    DbTest::SetUp();
    ResetSystemParams();
    // The operator's numbers come from the database, so exactly one admin row must exist before
    // r[0] is read.
    const QList<QStringList> r = rows("select a_sn, r_sn from jxc_admin where a_name = 'admin'");
    ASSERT_EQ(r.size(), 1);
    session().CurOperName = "admin";
    session().CurOperSn = r[0][0];
    session().CurRoleSn = r[0][1];
    RunSql("delete from jxc_xjyh");
    RunSql("update jxc_user set u_xs=1");
    RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_sj, g_sj3, g_jj, g_lsj, g_sptm, "
           "g_jy, g_kc, "
           "g_cgpl, g_xspl) values ('10010001', '手机', 'SJ', '台', 'X1', 1500, 1300, 900, 1600, '6900001', "
           "0, 2, 5, 5)");
    RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_sj, g_sj3, g_jj, g_lsj, g_sptm, "
           "g_jy, g_kc, "
           "g_cgpl, g_xspl) values ('10010002', '手机壳', 'SJK', '个', 'C', 20, 15, 4, 25, '6900002', 0, 10, "
           "1, 1)");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values ('10010001', '100001', "
           "2, 2, "
           "1000, 0)");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values ('10010002', '100001', "
           "10, 10, "
           "5, 0)");
    // One row per serial, matching the quantity of 2 in the phone's stock row.
    for (const char* imei : {"IMEI0001", "IMEI0002"})
        RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('10010001', '100001', "
               "?, 1, "
               "'2026-01-01', 0)",
               {QString::fromLatin1(imei)});
    params("cs_kc=1, cs_shdj=0, cs_xsje=0, cs_activatets=0, cs_xsjgts=1, cs_kp=0, cs_spck=0, cs_djrq=0, "
           "cs_xjyh=1, "
           "cs_zdzk=0, cs_xgdj=1, cs_xsdj=0, cs_cgyh=0, cs_xsyh=0, cs_jhzk=1, cs_hs=0");
}

void SalesTest::params(const QString& assignments) {
    // The text goes into the statement as it stands, and the reload makes the running code see the
    // new values.
    RunSql("update jxc_xtcs set " + assignments);
    LoadSystemParams();
}

QString SalesTest::lines(const QString& docNo) {
    // The inner query sorts by id so the lines join in entry order. A null cost becomes '-',
    // because a null would turn the whole line null and group_concat would drop it.
    return GetSqlValue(
        "select group_concat(g_sn || ':' || ls_sl || ':' || ls_zje || ':' || coalesce(ls_cbj,'-'), ',') "
        "from (select * from jxc_lsxssp where gl_djh=? order by id)",
        {docNo});
}
