/*
 * Appends the layouts of the repair tables to the caller's list and supplies the starting phrases
 * for one of them. Registrations are found by wx_bh and the other documents by gl_djh; a repair
 * order carries wx_bh as well, which leads back to its registration. Parts lines repeat the
 * order's gl_djh and have no constraint tying them to it.
 */
#include "schemadecl.h"

namespace {
// Phrases offered when a repair order is taken in; cs_flag is the group: 1 accessories, 2 customer
// statements, 3 fault descriptions, 4 spare phones.
QList<DefaultRow> phraseRows() {
    // cs_flag holds one character and cs_sn at most eight, so a new phrase must keep to these
    // widths and take a number not yet used.
    static const struct {
        const char* sn;
        const char* name;
        const char* flag;
    } phrases[] = {
        {"100001", "一电一充", "1"},
        {"100002", "二电一充", "1"},
        {"100003", "二电二充", "1"},
        {"100004", "高于100元不维修", "2"},
        {"100005", "手机中毒了，经常死机", "3"},
        {"100006", "iPhone备机", "4"},
    };
    QList<DefaultRow> rows;
    // The phrases are Chinese literals decoded as UTF-8, so the source must stay saved in that
    // encoding.
    for (const auto& p : phrases)
        rows << DefaultRow{{"cs_sn", p.sn}, {"cs_name", QString::fromUtf8(p.name)}, {"cs_flag", p.flag}};
    return rows;
}
} // namespace

// Tables of the after-sales service: device registrations, repair orders with their parts, phrases.
// A registration and a repair order hold one device, so their g_xlh is a single serial number.
void DeclareRepairTables(QList<TableDef>& t) {
    t << Table(
        "jxc_wxdj",
        "wx_bh varchar(8), wx_name nvarchar(32), wx_ggxh nvarchar(32), dw_name nvarchar(64), "
        "color_name nvarchar(64), wx_xsrq varchar(16), g_xlh varchar(64), wx_rq varchar(32), wx_bxsj int, "
        "wx_bz nvarchar(200), a_name nvarchar(32)",
        nullptr, {"wx_bh"});
    // wx_isbx is text, not a flag: the 2014-02-16 step turns an old "0" into 保修 and "1" into 非保修.
    // Only gl_djh is indexed, so a search by serial number or customer reads the whole table.
    t << Table(
        "jxc_wxdjlist",
        "gl_djh varchar(16), wx_rq varchar(32), g_xlh varchar(64), wx_zje numeric(28,6), "
        "wx_pjfy numeric(28,6), wx_wxfy numeric(28,6), wx_rq2 varchar(16), wx_flag varchar(1), wx_bxsj int, "
        "wx_lxr nvarchar(32), wx_tele varchar(32), wx_address nvarchar(64), wx_bysj nvarchar(32), "
        "wx_bjpz nvarchar(32), wx_khsm nvarchar(32), wx_bcxx nvarchar(32), wx_fdpj nvarchar(128), "
        "wx_gzms nvarchar(200), wx_wgsm nvarchar(200), wx_note nvarchar(200), ck_sn2 varchar(8), "
        "wx_status varchar(1), wx_isbx varchar(16), wx_tzrq varchar(32), wx_qjrq varchar(32), "
        "wx_sn varchar(32), wx_sn2 varchar(32), wx_xlh varchar(64), ck_sn varchar(8), kh_sn varchar(8), "
        "wx_bh varchar(8), u_sn varchar(32), a_name nvarchar(32)",
        nullptr, {"gl_djh"});
    t << Table("jxc_wxsp",
               "gl_djh varchar(16), g_sn varchar(32), wx_dj numeric(28,6), wx_sl numeric(28,6), wx_zje "
               "numeric(28,6), "
               "wx_dzl numeric(28,6), wx_zhje numeric(28,6), g_xlh text, a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    t << Table(
        "jxc_wxd",
        "gl_djh varchar(16), kh_sn varchar(8), ck_sn varchar(8), wx_xsrq varchar(32), wx_pjfy numeric(28,6), "
        "wx_wxfy numeric(28,6), wx_hjfy numeric(28,6), wx_note nvarchar(200), u_sn varchar(8), "
        "a_name nvarchar(32)",
        nullptr, {"gl_djh"});
    t << Table("jxc_wxdjpj",
               "gl_djh varchar(16), g_sn varchar(32), pj_dj numeric(28,6), pj_sl numeric(28,6), pj_zje "
               "numeric(28,6), "
               "pj_dzl numeric(28,6), pj_zhje numeric(28,6), g_xlh text, a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    // phraseRows is handed over as a function, not called here, so the rows are built when the
    // table's defaults are asked for. No index is declared.
    t << Table("jxc_wxcs", "cs_sn varchar(8), cs_name nvarchar(200), cs_flag varchar(1)", phraseRows);
}
