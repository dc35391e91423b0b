/*
 * Appends the layouts of the purchasing tables to the caller's list, each as a name, a column list
 * in text, no default rows and the columns to index. A header and its lines share only the
 * document number, with no foreign key between them, so code that deletes or renumbers a document
 * must treat both tables. A column added here also needs a step in UpgradeSteps, because databases
 * already in use get their new columns by alter table.
 */
#include "schemadecl.h"

// Purchase receipts (CJ), purchase returns (CT), warehousing against receipts (RK) and the suppliers'
// quotations. They start empty. Headers and lines are found by document number; the indexes are not
// unique because pending copies of one number are allowed until approval sorts them out.
void DeclarePurchaseTables(QList<TableDef>& t) {
    // The document number is called j_sn here and in jxc_jhsp, but gl_djh in the stock ledger, so
    // joins must equate the two names, as the upgrade does when it copies id2 to jxc_goodslist.
    // j_status 1 marks an approved receipt.
    t << Table(
        "jxc_jhd",
        "j_sn varchar(16), ghs_sn varchar(8), ck_sn varchar(8), j_jhrq varchar(32), j_yfje numeric(28,6), "
        "j_sfje numeric(28,6), u_sn varchar(8), j_note nvarchar(200), a_name nvarchar(32), "
        "j_sn2 varchar(16), j_yhje numeric(28,6), j_hkje numeric(28,6), j_th int, j_qk bit, "
        "j_fpno varchar(32), j_fpje numeric(28,6), j_yf numeric(28,6), j_bzf numeric(28,6), "
        "j_yffs varchar(16), j_dhdid varchar(16), j_status int, j_checker nvarchar(32), "
        "j_chkrq varchar(16), j_jsfs int, j_kmmc nvarchar(32), ht_sn varchar(8), j_dhbz int",
        nullptr, {"j_sn", "ghs_sn"});
    // jh_je and jh_dj are before tax, jh_zje and jh_taxdj belong to the taxed side. An old line of
    // 3 pieces at 10 is upgraded to jh_je 30, jh_tax 0, jh_taxdj 10, jh_taxje 0 and jh_rksl 3, so
    // it counts as fully warehoused.
    t << Table(
        "jxc_jhsp",
        "j_sn varchar(16), jh_dj numeric(28,6), jh_sl numeric(28,6), jh_je numeric(28,6), "
        "jh_tax numeric(28,6), jh_taxdj numeric(28,6), jh_taxje numeric(28,6), jh_zje numeric(28,6), "
        "jh_rksl numeric(28,6), jh_qxsl numeric(28,6), jh_dzl numeric(28,6), id2 int, g_sn varchar(32), "
        "a_name nvarchar(32), color_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), g_xlh text",
        // Returns and warehousing lines point back at a receipt line through id2.
        nullptr, {"j_sn", "id2"});
    t << Table("jxc_thd",
               "gl_djh varchar(16), ghs_sn varchar(8), ck_sn varchar(8), th_thrq varchar(32), "
               "th_yfje numeric(28,6), th_sfje numeric(28,6), th_hkje numeric(28,6), u_sn varchar(8), "
               "th_note nvarchar(200), th_status int, th_checker nvarchar(32), th_chkrq varchar(16), "
               "th_jsfs int, th_kmmc nvarchar(32), th_fpno varchar(32), th_fpje numeric(28,6), "
               "a_name nvarchar(32), th_qk bit",
               nullptr, {"gl_djh", "ghs_sn"});
    t << Table("jxc_thsp",
               "gl_djh varchar(16), g_sn varchar(32), th_dj numeric(28,6), th_sl numeric(28,6), "
               "th_dzl numeric(28,6), id2 int, th_je numeric(28,6), th_tax numeric(28,6), "
               "th_taxdj numeric(28,6), th_taxje numeric(28,6), th_zje numeric(28,6), a_name nvarchar(32), "
               "color_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), g_xlh text",
               nullptr, {"gl_djh", "id2"});
    // ghs_sn repeats the supplier of the receipt behind the lines; the 2014-01-04 step fills it
    // from jxc_jhd for older rows.
    t << Table("jxc_rkd",
               "gl_djh varchar(16), rk_rq varchar(32), rk_zsl numeric(28,6), ck_sn varchar(8), "
               "ghs_sn varchar(8), u_sn varchar(8), rk_note nvarchar(200), a_name nvarchar(32), "
               "rk_status int, rk_checker nvarchar(32), rk_chkrq varchar(16)",
               nullptr, {"gl_djh"});
    // gl_djh is the warehousing document's own number, j_sn the receipt it draws on. Both are
    // indexed because rows are looked up from either side.
    t << Table("jxc_rksp",
               "gl_djh varchar(16), rk_sl numeric(28,6), g_sn varchar(32), a_name nvarchar(32), "
               "j_sn varchar(16), id2 int, t_jhrq varchar(16), color_name nvarchar(32), t_ph varchar(64), "
               "t_scrq varchar(16), g_xlh text",
               nullptr, {"gl_djh", "j_sn"});
    // One index over both columns: it also serves a search by goods alone, but not one by supplier
    // alone.
    t << Table(
        "jxc_ghsbj",
        "g_sn varchar(32), gb_bj numeric(28,6), ghs_sn varchar(8), gb_bjrq varchar(32), u_sn varchar(8), "
        "a_name nvarchar(32), gb_note nvarchar(200)",
        nullptr, {"g_sn,ghs_sn"});
    t << Table(
        "jxc_shdj",
        "gl_djh varchar(16), ghs_sn varchar(8), ck_sn varchar(8), sh_rq varchar(32), "
        "sh_yfje numeric(28,6), sh_sfje numeric(28,6), sh_yhje numeric(28,6), u_sn varchar(8), "
        "sh_note nvarchar(200), a_name nvarchar(32), gl_djh2 varchar(16), sh_th int, sh_flag varchar(8), "
        "sh_djzt int, sh_kmmc nvarchar(32)",
        nullptr, {"gl_djh"});
    t << Table("jxc_shsp",
               "gl_djh varchar(16), g_sn varchar(32), sh_dj numeric(28,6), sh_sl numeric(28,6), "
               "sh_zje numeric(28,6), sh_dzl numeric(28,6), sh_zhje numeric(28,6), a_name nvarchar(32), "
               "t_ph varchar(64), t_scrq varchar(16), g_xlh text",
               nullptr, {"gl_djh"});
}
