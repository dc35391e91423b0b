/*
 * Describes sales, sales returns, outbound documents and customer quotations by appending their
 * layouts to the caller's list; none has default rows. An index entry with a comma is one index
 * over several columns, while separate entries make separate indexes. Lines carry the gl_djh of
 * their header, and some also carry gl_djh2 or id2 to point back at the document or line they came
 * from. Amounts are numeric(28,6), so a product computed in SQL has to be rounded to six decimals
 * to equal what is stored, as the upgrade does.
 */
#include "schemadecl.h"

// Tables of sales documents. Every header and line table is indexed by its document number: the
// numbering, the clash resolution and the postings all look rows up by it (never unique: pending
// copies of one number are allowed until approval).
void DeclareSalesTables(QList<TableDef>& t) {
    // The index on ls_status,ls_xsrq suits a fixed status with a range of dates. Dates are text,
    // so such a range is right only while they are written year first with leading zeros. ls_xsrq
    // may carry a time after the day: the upgrade takes its first ten characters as ls_chkrq,
    // "2014-02-13 10:05:00" giving "2014-02-13". The index on pos_rjid finds the documents of one
    // settlement.
    t << Table("jxc_lsxsd",
               "gl_djh varchar(16), kh_sn varchar(8), ck_sn varchar(8), ls_xsrq varchar(32), "
               "ls_yfje numeric(28,6), ls_sfje numeric(28,6), u_sn varchar(8), ls_note nvarchar(200), "
               "a_name nvarchar(32), gl_djh2 varchar(16), ls_yhje numeric(28,6), ls_hkje numeric(28,6), "
               "ls_th int, ls_qk bit, ls_fpno varchar(32), ls_fpje numeric(28,6), ls_yf numeric(28,6), "
               "ls_bzf numeric(28,6), ls_yffs varchar(16), ls_fdmc varchar(32), ls_hy varchar(32), "
               "ls_ckrq varchar(16), ls_status int, ls_checker nvarchar(32), ls_chkrq varchar(16), "
               "ls_zftype varchar(32), ls_transactionid varchar(64), ls_jsfs int, ls_kmmc nvarchar(32), "
               "ht_sn varchar(8), ls_dhbz int, ls_lr numeric(28,6), ls_zt varchar(8), hy_sn varchar(8), "
               "pos_xfcs int, pos_sdjf int, pos_zffs int, pos_xj numeric(28,6), pos_czk numeric(28,6), "
               "pos_yhk numeric(28,6), pos_djq numeric(28,6), pos_rjid varchar(32), hy_fdzt varchar(32), "
               "hy_fd varchar(32)",
               nullptr, {"gl_djh", "ls_status,ls_xsrq", "pos_rjid"});
    // The index on g_sn,id hands out the lines of one goods in the order they were added; id is
    // not in the column text above it, yet the upgrade relies on it too when it sets id2=id.
    // ls_cbj is the cost of one piece and ls_zcb that of the line: 3 pieces at 12.5 give 37.5.
    // Both are nullable, and older lines whose goods no longer exist stay null after the upgrade,
    // so sums over them need coalesce.
    t << Table("jxc_lsxssp",
               "gl_djh varchar(16), g_sn varchar(32), ls_dj numeric(28,6), ls_sl numeric(28,6), "
               "ls_je numeric(28,6), ls_cbj numeric(28,6), ls_zcb numeric(28,6), ls_tax numeric(28,6), "
               "ls_taxdj numeric(28,6), ls_taxje numeric(28,6), ls_lsj numeric(28,6), ls_zje numeric(28,6), "
               "ls_cksl numeric(28,6), ls_qxsl numeric(28,6), a_name nvarchar(32), ls_dzl numeric(28,6), "
               "id2 int, ls_zhje numeric(28,6), ls_dhdj numeric(28,6), ls_dhbz int, ghs_sn varchar(8), "
               "gl_djh2 varchar(16), color_name nvarchar(32), t_ph varchar(64), t_zp nvarchar(16), "
               "t_scrq varchar(16), ls_ygmc varchar(64), g_xlh text",
               nullptr, {"gl_djh", "g_sn,id", "id2"});
    // Never written; the numbering still takes its numbers into account, so it keeps the index.
    t << Table("jxc_lsxssptemp",
               "gl_djh varchar(16), g_sn varchar(32), ls_dj numeric(28,6), ls_sl numeric(28,6), "
               "ls_je numeric(28,6), ls_cbj numeric(28,6), ls_zcb numeric(28,6), ls_tax numeric(28,6), "
               "ls_taxdj numeric(28,6), ls_taxje numeric(28,6), ls_lsj numeric(28,6), ls_zje numeric(28,6), "
               "ls_cksl numeric(28,6), ls_qxsl numeric(28,6), a_name nvarchar(32), ls_dzl numeric(28,6), "
               "id2 int, ls_zhje numeric(28,6), ls_dhdj numeric(28,6), ls_dhbz int, ls_flag varchar(8), "
               "ghs_sn varchar(8), gl_djh2 varchar(16), ls_xsrq varchar(32), t_ph varchar(64), "
               "t_scrq varchar(16), g_xlh text",
               nullptr, {"gl_djh"});
    // Columns start with th_ as in the purchase return jxc_thd, but the date is th_xsrq here and
    // th_thrq there, so a query cannot be moved between the two by changing the table name alone.
    t << Table("jxc_xsthd",
               "gl_djh varchar(16), kh_sn varchar(8), ck_sn varchar(8), th_xsrq varchar(32), "
               "th_yfje numeric(28,6), th_sfje numeric(28,6), th_hkje numeric(28,6), u_sn varchar(8), "
               "th_note nvarchar(200), a_name nvarchar(32), th_qk bit, th_status int, "
               "th_checker nvarchar(32), th_chkrq varchar(16), th_jsfs int, th_kmmc nvarchar(32), "
               "th_fpno varchar(32), th_fpje numeric(28,6), th_zt varchar(32), th_fdmc varchar(50), "
               "th_lr numeric(28,6), hy_sn varchar(8), pos_zffs int, pos_xj numeric(28,6), "
               "pos_czk numeric(28,6), pos_yhk numeric(28,6), pos_djq numeric(28,6), "
               "pos_yhje numeric(28,6), pos_sdjf int, pos_rjid varchar(50)",
               nullptr, {"gl_djh", "th_status,th_xsrq", "pos_rjid"});
    // id2 points at the sale line being returned and is null on rows from before the 2015-02-28
    // step, which adds the column without filling it.
    t << Table("jxc_xsthsp",
               "gl_djh varchar(16), g_sn varchar(32), th_dj numeric(28,6), th_cbj numeric(28,6), "
               "th_zcb numeric(28,6), th_sl numeric(28,6), id2 int, th_je numeric(28,6), "
               "th_tax numeric(28,6), th_taxdj numeric(28,6), th_taxje numeric(28,6), th_zje numeric(28,6), "
               "th_lsj numeric(28,6), a_name nvarchar(32), th_dzl numeric(28,6), th_zhje numeric(28,6), "
               "color_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), g_xlh text",
               nullptr, {"gl_djh", "id2"});
    // kh_sn repeats the customer of the sale being shipped; the 2014-01-04 step reads it from
    // jxc_lsxsd through the gl_djh2 of the lines.
    t << Table("jxc_ckd",
               "gl_djh varchar(16), ck_rq varchar(32), ck_zsl numeric(28,6), ck_sn varchar(8), "
               "kh_sn varchar(8), u_sn varchar(8), ck_note nvarchar(200), a_name nvarchar(32), "
               "ck_status int, ck_checker nvarchar(32), ck_chkrq varchar(16)",
               nullptr, {"gl_djh"});
    // gl_djh is the outbound document and gl_djh2 the sale it ships. Each has its own index, as
    // has id2, so shipped quantities can be found from the sale or from one of its lines.
    t << Table("jxc_cksp",
               "gl_djh varchar(16), ck_sl numeric(28,6), g_sn varchar(32), a_name nvarchar(32), "
               "gl_djh2 varchar(16), id2 int, t_jhrq varchar(16), color_name nvarchar(32), t_ph varchar(64), "
               "t_scrq varchar(16), g_xlh text",
               nullptr, {"gl_djh", "gl_djh2", "id2"});
    // The customer comes first in this index, the reverse of jxc_ghsbj, so it serves all
    // quotations of one customer but not all quotations of one goods.
    t << Table(
        "jxc_khbj",
        "g_sn varchar(32), kb_bj numeric(28,6), kh_sn varchar(8), kb_bjrq varchar(32), u_sn varchar(8), "
        "a_name nvarchar(32), kb_note nvarchar(200)",
        nullptr, {"kh_sn,g_sn"});
    t << Table("jxc_khjh",
               "kh_sn varchar(8), jh_rq varchar(16), gl_djh varchar(16), ck_sn varchar(8), u_sn varchar(8), "
               "jh_status int, jh_checker nvarchar(32), jh_chkrq varchar(16), a_name nvarchar(32), "
               "jh_note nvarchar(200)",
               nullptr, {"gl_djh"});
    t << Table("jxc_khjhsp",
               "gl_djh varchar(16), g_sn varchar(32), jh_dj numeric(28,6), jh_sl numeric(28,6), "
               "jh_hhsl numeric(28,6), jh_xssl numeric(28,6), gl_djh2 varchar(16), jh_flag varchar(4), "
               "color_name nvarchar(32), t_ph varchar(64), t_mjph varchar(64), t_scrq varchar(16), "
               "t_yxq varchar(16), g_xlh text, a_name nvarchar(32)",
               nullptr, {"gl_djh", "gl_djh2"});
    // Header and line in one table: every row repeats the customer, date and warehouse beside its
    // goods, so a document with several goods has several rows under one gl_djh.
    t << Table(
        "jxc_jhgl",
        "kh_sn varchar(8), jh_rq varchar(32), gl_djh varchar(16), g_sn varchar(32), jh_dj numeric(28,6), "
        "jh_sl numeric(28,6), ck_sn varchar(8), u_sn varchar(8), a_name nvarchar(32), "
        "jh_note nvarchar(200), jh_flag varchar(2), t_ph varchar(64), t_scrq varchar(16), g_xlh text",
        nullptr, {"gl_djh"});
}
