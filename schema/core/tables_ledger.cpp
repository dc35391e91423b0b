#include "schemadecl.h"

// Tables of the stock ledger and the stock balances. The moving-cost recomputation walks one goods
// item in one warehouse from a date on, in (gl_kdrq, id) order, after every posting: the first
// ledger index serves exactly that walk. Stock rows and serial rows are looked up by their pair or
// triple on every line posted. A posted row keeps what its cancellation needs to restore exactly: the
// goods' average and the stock row's cost before the posting (gl_qpjj, gl_qcbj), whether the posting
// made the stock row (gl_xjkc), and the arrival days of the serials it took out (gl_xlhrq). A
// document's rows are found by its number and kind (the second index), which the kind's own index
// must not serve: that one walks every row of the kind. The "one row per pair" rules are the
// postings' to keep: the schema carries no unique index.
void DeclareLedgerTables(QList<TableDef>& t) {
    t << Table("jxc_goodslist",
               "gl_flag varchar(8), gl_djh varchar(16), gl_kdrq varchar(32), g_sn varchar(32), "
               "g_name nvarchar(64), g_jm varchar(32), dw_name nvarchar(64), gl_dj numeric(28,6), "
               "gl_cbj numeric(28,6), gl_zcb numeric(28,6), gl_sl numeric(28,6), gl_dzl numeric(28,6), "
               "gl_zje numeric(28,6), gl_je numeric(28,6), gl_tax numeric(28,6), gl_taxdj numeric(28,6), "
               "gl_taxje numeric(28,6), gl_lsj numeric(28,6), gl_lr numeric(28,6), gl_qxsl numeric(28,6), "
               "gl_checker nvarchar(32), gl_chkrq varchar(16), gl_sqsl numeric(28,6), gl_sqje numeric(28,6), "
               "gl_pjjj numeric(28,6), gl_kc numeric(28,6), gl_kczje numeric(28,6), gl_note nvarchar(200), "
               "u_name nvarchar(32), a_name nvarchar(32), ck_sn varchar(8), ck_name nvarchar(64), "
               "ghs_sn varchar(8), ghs_name nvarchar(128), gg_name nvarchar(64), color_name nvarchar(64), "
               "gl_sysl numeric(28,6), id2 int, gl_djh2 varchar(16), gl_fdmc varchar(64), "
               "gl_dqkc numeric(28,6), t_ph varchar(64), t_zp nvarchar(16), t_scrq varchar(16), g_xlh text, "
               "gl_qpjj numeric(28,6), gl_qcbj numeric(28,6), gl_xjkc int, gl_xlhrq text",
               nullptr, {"g_sn,ck_sn,gl_kdrq,id", "gl_djh,gl_flag", "gl_flag,gl_kdrq"});
    t << Table("jxc_kcsp",
               "kc_sl numeric(28,6), kc_cbj numeric(28,6), kc_zsl numeric(28,6), kc_xssl numeric(28,6), "
               "g_sn varchar(32), ck_sn varchar(8)",
               nullptr, {"unique:g_sn,ck_sn", "ck_sn"});
    t << Table(
        "jxc_tkc",
        "g_sn varchar(32), t_jhrq varchar(32), t_xlh varchar(64), t_scrq varchar(16), t_sl numeric(28,6), "
        "ck_sn varchar(8), t_sele bit",
        nullptr, {"g_sn,ck_sn,t_xlh", "t_xlh"});
    t << Table("jxc_kcjs",
               "js_rq varchar(16), js_sl numeric(28,6), js_zje numeric(28,6), js_xssl numeric(28,6), "
               "js_xsje numeric(28,6), js_cgsl numeric(28,6), js_cgje numeric(28,6), js_xslr numeric(28,6), "
               "js_xscb numeric(28,6), js_wxfy numeric(28,6), js_ghsjbje numeric(28,6), "
               "js_ghsflje numeric(28,6), js_khjbje numeric(28,6), js_khflje numeric(28,6), ck_sn varchar(8)",
               nullptr, {"js_rq,ck_sn"});
}
