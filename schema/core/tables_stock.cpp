/*
 * Appends the layouts of transfers, losses, overflows, splits, bundles and stocktakes to the
 * caller's list. Document kinds with the same shape get their column text from the helpers, which
 * put a column prefix into a template; the prefix ends up in column names that queries and the
 * upgrade spell out, so it cannot be changed alone. A change to a helper alters the tables of both
 * kinds it serves, and databases already in use need a matching upgrade step for each.
 */
#include "schemadecl.h"

namespace {
// Losses and overflows share one header layout, as do their lines; only the column prefix differs.
QString adjustmentHeader(const QString& p, const QString& dateCol) {
    // Both values go in through one arg call: with "bs" and "bs_bsrq" the text gives "bs_bsrq
    // varchar(32), bs_status int" and so on. %2 is the whole date column name, prefix included.
    return QStringLiteral(
               "gl_djh varchar(16), ck_sn varchar(8), %2 varchar(32), %1_status int, "
               "%1_checker nvarchar(32), %1_chkrq varchar(16), u_sn varchar(8), %1_note nvarchar(200), "
               "a_name nvarchar(32)")
        .arg(p, dateCol);
}

QString adjustmentLines(const QString& p) {
    // One arg call replaces every %1, so "by" yields by_sl, by_dj, by_zje and by_note, while the
    // columns without a placeholder keep the same names in both kinds.
    return QStringLiteral("gl_djh varchar(16), g_sn varchar(32), %1_sl numeric(28,6), %1_dj numeric(28,6), "
                          "%1_zje numeric(28,6), %1_note nvarchar(200), a_name nvarchar(32), "
                          "color_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), g_xlh text")
        .arg(p);
}

// Splits and bundles: the header names the one goods split or made.
QString assemblyHeader(const QString& p, const QString& dateCol) {
    // Unlike the header of a loss or overflow, this one carries goods, cost, quantity and batch
    // itself, since the goods split or made has no line of its own.
    return QStringLiteral(
               "gl_djh varchar(16), ck_sn varchar(8), %2 varchar(32), g_sn varchar(32), "
               "%1_cbj numeric(28,6), %1_sl numeric(28,6), %1_status int, %1_checker nvarchar(32), "
               "%1_chkrq varchar(16), u_sn varchar(8), a_name nvarchar(32), %1_note nvarchar(200), "
               "t_ph varchar(64), t_scrq varchar(16)")
        .arg(p, dateCol);
}

QString assemblyLines(const QString& p) {
    // ck_sn is repeated on the line, so the parts can lie in another warehouse than the goods in
    // the header.
    return QStringLiteral("gl_djh varchar(16), g_sn varchar(32), %1_dj numeric(28,6), %1_sl numeric(28,6), "
                          "%1_zje numeric(28,6), ck_sn varchar(8), a_name nvarchar(32), t_ph varchar(64), "
                          "t_scrq varchar(16), g_xlh text")
        .arg(p);
}
} // namespace

// Tables of stock documents, each header and line table indexed by its document number.
void DeclareStockTables(QList<TableDef>& t) {
    // A transfer has two warehouses, ck_out and ck_in, and no ck_sn; code that treats stock
    // headers alike must make an exception for it.
    t << Table("jxc_kcdbd",
               "gl_djh varchar(16), ck_out varchar(8), ck_in varchar(8), db_dbrq varchar(32), db_status int, "
               "db_checker nvarchar(32), db_chkrq varchar(16), u_sn varchar(8), db_note nvarchar(200), "
               "a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    // db_dj is the average cost, db_sj a separate price; the upgrade starts db_sj equal to db_dj
    // and computes db_zje as db_sl times db_dj, so 4 pieces at 2.5 give 10.
    t << Table("jxc_dbsp",
               "gl_djh varchar(16), g_sn varchar(32), db_sl numeric(28,6), db_dj numeric(28,6), "
               "db_sj numeric(28,6), db_zje numeric(28,6), a_name nvarchar(32), color_name nvarchar(32), "
               "t_ph varchar(64), t_scrq varchar(16), g_xlh text",
               nullptr, {"gl_djh"});
    t << Table("jxc_bsd", adjustmentHeader("bs", "bs_bsrq"), nullptr, {"gl_djh"});
    t << Table("jxc_bssp", adjustmentLines("bs"), nullptr, {"gl_djh"});
    t << Table("jxc_byd", adjustmentHeader("by", "by_byrq"), nullptr, {"gl_djh"});
    t << Table("jxc_bysp", adjustmentLines("by"), nullptr, {"gl_djh"});
    t << Table("jxc_cfd", assemblyHeader("cf", "cf_cfrq"), nullptr, {"gl_djh"});
    t << Table("jxc_cfsp", assemblyLines("cf"), nullptr, {"gl_djh"});
    // Working rows of the operator entering a split, bundle, loss or overflow; cleared by a_name.
    t << Table(
        "jxc_cfsptmp",
        "g_sn varchar(32), g_name nvarchar(64), tmp_cksl numeric(28,6), tmp_ckje numeric(28,6), "
        "tmp_rksl numeric(28,6), tmp_rkje numeric(28,6), tmp_currkc numeric(28,6), tmp_kc numeric(28,6), "
        "a_name nvarchar(32), color_name nvarchar(32), t_ph varchar(64), t_scrq varchar(16), g_xlh text",
        nullptr, {"a_name"});
    t << Table("jxc_kbd", assemblyHeader("kb", "kb_kbrq"), nullptr, {"gl_djh"});
    t << Table("jxc_kbsp", assemblyLines("kb"), nullptr, {"gl_djh"});
    // The stocktake guard asks for stocktakes dated after a document on every approval.
    t << Table("jxc_kcpd",
               "gl_djh varchar(16), pd_sl numeric(28,6), kc_sl numeric(28,6), pd_rq varchar(16), "
               "pd_note nvarchar(200), pd_status int, pd_checker nvarchar(32), pd_chkrq varchar(16), "
               "ck_sn varchar(8), u_sn varchar(8), a_name nvarchar(32)",
               nullptr, {"gl_djh", "pd_rq"});
    // kc_sl and kc_zsl are stock figures kept with the line, so a later posting does not change
    // what the count was compared with.
    t << Table("jxc_kcpdsp",
               "gl_djh varchar(16), g_sn varchar(32), pd_sl numeric(28,6), pd_dj numeric(28,6), "
               "pd_zje numeric(28,6), id2 int, kc_sl numeric(28,6), kc_zsl numeric(28,6), g_xlh text, "
               "g_xlh2 text, a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    t << Table("jxc_kcpdtemp",
               "gl_djh varchar(16), pd_sl numeric(28,6), sp_sl numeric(28,6), ck_name varchar(32), "
               "pd_rq varchar(32), pd_status bit, a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    t << Table("jxc_chwh",
               "gl_djh varchar(16), ch_whrq varchar(32), ch_jch varchar(64), ch_xch varchar(64), "
               "ch_note nvarchar(200), ch_xgdj varchar(16), a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    // Neither default rows nor indexes are given, so both fall back to the defaults of Table.
    t << Table("jxc_ckjth",
               "g_sn varchar(32), jt_sl numeric(28,6), ghs_name nvarchar(128), jt_flag varchar(1), "
               "jt_rq varchar(32)");
}
