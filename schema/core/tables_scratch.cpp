/*
 * Appends the layouts of tables that hold intermediate goods lines and summary figures for one
 * operator at a time. All of them have a single index, on a_name, because rows are cleared and
 * picked out by operator. A query that leaves a_name out mixes the rows of everyone working at
 * that moment.
 */
#include "schemadecl.h"

// Work tables whose rows belong to one operator (a_name): each writer clears its own operator's rows
// before it writes, so several operators can work side by side. None has default rows.
void DeclareScratchTables(QList<TableDef>& t) {
    // The price, tax and cost columns mirror those of the document lines, so a column added to the
    // lines may need a twin here: the 2013-11-03 step adds t_zp to jxc_lsxssp and to this table
    // together.
    t << Table(
        "jxc_tempspxf",
        "g_sn varchar(32), ts_dj numeric(28,6), ts_cbj numeric(28,6), ts_zcb numeric(28,6), ts_sl "
        "numeric(28,6), "
        "ts_je numeric(28,6), ts_tax numeric(28,6), ts_taxdj numeric(28,6), ts_taxje numeric(28,6), "
        "ts_lsj numeric(28,6), ts_zje numeric(28,6), a_name nvarchar(32), ts_dzl numeric(28,6), "
        "t_jhrq varchar(16), ts_zhdj numeric(28,6), ts_note nvarchar(200), ghs_sn varchar(8), "
        "color_name nvarchar(32), t_ph varchar(64), t_zp nvarchar(16), t_scrq varchar(16), hy_sn varchar(8), "
        "g_xlh text, g_xlh2 text, ts_d1 numeric(28,6), ts_d2 numeric(28,6)",
        nullptr, {"a_name"});
    t << Table(
        "jxc_tempspbd",
        "t_rq varchar(32), g_sn varchar(32), g_name nvarchar(64), t_cg numeric(28,6), t_ct numeric(28,6), "
        "t_cj numeric(28,6), t_xs numeric(28,6), t_xt numeric(28,6), t_xj numeric(28,6), a_name nvarchar(32)",
        nullptr, {"a_name"});
    t << Table("jxc_tempyyfx",
               "yy_rq varchar(32), yy_cgsl numeric(28,6), yy_cgje numeric(28,6), yy_xssl numeric(28,6), "
               "yy_xsje numeric(28,6), yy_xscb numeric(28,6), yy_xslr numeric(28,6), yy_wxfy numeric(28,6), "
               "yy_ghsjbje numeric(28,6), yy_ghsflje numeric(28,6), yy_khjbje numeric(28,6), "
               "yy_khflje numeric(28,6), a_name nvarchar(32)",
               nullptr, {"a_name"});
    // The upgrade creates this table by its own routine rather than altering it, since its rows
    // are computed again and need no carrying over.
    t << Table(
        "jxc_jxchz",
        "g_sn varchar(32), hz_kc numeric(28,6), hz_kczje numeric(28,6), hz_rksl numeric(28,6), "
        "hz_rkzje numeric(28,6), hz_cksl numeric(28,6), hz_ckzje numeric(28,6), hz_glkc numeric(28,6), "
        "hz_glkczje numeric(28,6), a_name nvarchar(32)",
        nullptr, {"a_name"});
    t << Table("jxc_sptjtmp",
               "hl_sn varchar(8), hl_name nvarchar(32), g_name varchar(32), sp_sj numeric(28,6), sp_dzll "
               "numeric(28,6), "
               "sp_zk numeric(28,6), sp_dxdz varchar(8), sp_zzzk numeric(28,6), sp_tjsp varchar(8), "
               "sp_tj numeric(28,6), sp_zzdj numeric(28,6), a_name nvarchar(32)",
               nullptr, {"a_name"});
    // tj_nr holds at most 255 characters; PostgreSQL refuses longer text, while SQLite does not
    // enforce the width.
    t << Table("jxc_sptjb", "g_sn varchar(32), tj_rq varchar(32), tj_nr varchar(255), a_name nvarchar(32)",
               nullptr, {"a_name"});
}
