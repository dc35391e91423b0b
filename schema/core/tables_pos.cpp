/*
 * Appends the counter's tables to the caller's list: receipts and returns with their goods lines,
 * settings, cash movements, settlements and shifts. Headers and lines are tied together by gl_djh,
 * which is indexed on both sides. The settings tables for printing, hot keys, font and devices get
 * starting rows, so the counter has values to read before anyone saves any; the transaction tables
 * start empty.
 */
#include "productinfo.h"
#include "schemadecl.h"

namespace {
// Sales and returns at the counter share one header layout.
const char* const kPosHeader =
    "gl_djh varchar(16), hy_sn varchar(8), pos_xsrq varchar(32), kh_sn varchar(8), ck_sn varchar(8), "
    "pos_yfje numeric(28,6), pos_sfje numeric(28,6), pos_mlje numeric(28,6), a_name nvarchar(32), u_sn "
    "varchar(8), "
    "pos_note nvarchar(200), pos_zffs int, pos_xj numeric(28,6), pos_czk numeric(28,6), pos_yhk "
    "numeric(28,6), "
    "pos_djq numeric(28,6), pos_yhje numeric(28,6), pos_yhzkje numeric(28,6), pos_wxje numeric(28,6), "
    "pos_zftype varchar(32), pos_transactionid varchar(64), pos_rjid varchar(50), pos_bcjf numeric(28,6), "
    "pos_jfye numeric(28,6), pos_zlje numeric(28,6), pos_zjf numeric(28,6)";

// The paper width pp_kd is left unset until the receipt settings are saved: only "0" picks the
// narrow template, so a fresh row prints on wide paper.
QList<DefaultRow> receiptPrintRows() {
    // The maker's short name is read when the rows are built and becomes part of the stored texts,
    // so a later change of the product information does not alter rows already written.
    const QString maker = Product().makerShortName;
    return {{{"pp_zjdy", 0},
             {"pp_dkqx", 0},
             {"pp_zdqz", 0},
             {"pp_dyfs", 0},
             {"pp_dyj", 0},
             {"pp_bt1", maker + QStringLiteral("旗舰店")},
             {"pp_bt2", QStringLiteral("欢迎惠顾")},
             {"pp_jz1", QStringLiteral("欢迎使用") + maker + QStringLiteral("进销存")},
             {"pp_jz2", QStringLiteral("管理软件 ") + maker + QStringLiteral("是专家")},
             {"pp_khs", "2"},
             {"pp_fs", "1"},
             {"pp_xfjf", 0},
             {"pp_fkfs", 0},
             {"pp_jedx", 0},
             {"pp_bzxx", 1}}};
}

// Hot keys of the sale screen as Windows virtual-key codes; the counter maps them to its own keys.
QList<DefaultRow> hotKeyRows() {
    // Function keys follow the pattern 111 plus their number: F2 is 113 and F10 is 121. The codes
    // are all different, and a new entry must keep them so, or one key would stand for two
    // functions.
    static const struct {
        const char* name;
        int key;
    } keys[] = {
        {"付款结账", 187}, // the key carrying plus and equals
        {"修改折扣", 118}, // F7
        {"修改数量", 115}, // F4
        {"删除当前", 46},  // Delete
        {"删除全部", 34},  // Page Down
        {"选择会员", 113}, // F2
        {"打开钱箱", 117}, // F6
        {"挂单", 119},     // F8
        {"解挂", 120},     // F9
        {"锁定屏幕", 121}, // F10
        {"浏览图片", 122}, // F11
    };
    QList<DefaultRow> rows;
    // A row holds just the label and the code, so the label is the only thing that tells which
    // function a key belongs to. Rewording one here changes what any reader matching on gn_name
    // will find.
    for (const auto& k : keys)
        rows << DefaultRow{{"gn_name", QString::fromUtf8(k.name)}, {"gn_jz", k.key}};
    return rows;
}

QList<DefaultRow> deviceRows() {
    // pos_jzqz and pos_jsqz are given as text because their columns are varchar(4), unlike the
    // numeric settings around them.
    return {{{"pos_qxjk", 0},
             {"pos_jkzl", 0},
             {"pos_kxjk", 0},
             {"pos_dkqx", 1},
             {"pos_tmlx", 0},
             {"pos_jzqz", "24"},
             {"pos_jsqz", "25"},
             {"pos_jews", 2},
             {"pos_djws", 2},
             {"pos_zlws", 2}}};
}
} // namespace

// Tables of the point of sale: its receipts, settings, till cash, daily settlements and shifts.
void DeclarePosTables(QList<TableDef>& t) {
    // The back office reads receipts by time and a settlement by its stamp.
    t << Table("jxc_posxsd", kPosHeader, nullptr, {"gl_djh", "pos_xsrq", "pos_rjid"});
    // The goods lines of a sale. They have no time or settlement stamp of their own; a search by
    // either goes through the header in jxc_posxsd and then by gl_djh to the lines.
    t << Table(
        "jxc_posxssp",
        "gl_djh varchar(16), g_sn varchar(32), pos_dj numeric(28,6), pos_sl numeric(28,6), "
        "pos_zje numeric(28,6), a_name nvarchar(32), pos_dzl numeric(28,6), pos_cbj numeric(28,6), "
        "pos_zcb numeric(28,6), pos_lsj numeric(28,6), pos_zhje numeric(28,6), color_name nvarchar(32), "
        "g_xlh text",
        nullptr, {"gl_djh"});
    // Uses the same column text as the sales, so a change to kPosHeader changes both tables. The
    // indexes differ: returns are indexed by document number alone, not by pos_xsrq or pos_rjid.
    t << Table("jxc_posthd", kPosHeader, nullptr, {"gl_djh"});
    // Unlike the headers, the lines do not share one layout: this table has pos_xssl in addition
    // to pos_sl and lacks the color_name of jxc_posxssp, so a column list copied from one to the
    // other fails.
    t << Table("jxc_posthsp",
               "gl_djh varchar(16), g_sn varchar(32), pos_dj numeric(28,6), pos_xssl numeric(28,6), "
               "pos_sl numeric(28,6), pos_zje numeric(28,6), a_name nvarchar(32), pos_dzl numeric(28,6), "
               "pos_cbj numeric(28,6), pos_zcb numeric(28,6), pos_lsj numeric(28,6), pos_zhje numeric(28,6), "
               "g_xlh text",
               nullptr, {"gl_djh"});
    t << Table("jxc_postable", "posnumber varchar(16), posname nvarchar(32), posunique varchar(32)");
    t << Table(
        "jxc_posprint",
        "pp_zjdy bit, pp_dkqx bit, pp_zdqz bit, pp_dyfs int, pp_dyj int, pp_kd int, pp_bt1 nvarchar(64), "
        "pp_bt2 nvarchar(64), pp_jz1 nvarchar(64), pp_jz2 nvarchar(64), pp_khs varchar(2), pp_fs varchar(4), "
        "pp_xfjf bit, pp_fkfs bit, pp_jedx bit, pp_bzxx bit",
        receiptPrintRows);
    t << Table("jxc_gnb", "gn_name nvarchar(32), gn_jz int", hotKeyRows);
    // The size is stored as text, so a reader must convert "14" before calculating with it.
    t << Table("jxc_posfont", "font_size varchar(32)", [] {
        return QList<DefaultRow>{{{"font_size", "14"}}};
    });
    t << Table("jxc_poskx", "pos_com varchar(8)");
    t << Table("jxc_poscs",
               "pos_qxjk int, pos_jkzl int, pos_kxjk int, pos_dkqx bit, pos_tmlx int, pos_jzqz varchar(4), "
               "pos_jsqz varchar(4), pos_jews int, pos_djws int, pos_zlws int",
               deviceRows);
    t << Table("jxc_crk",
               "gl_djh varchar(16), crk_rq varchar(32), crk_flag varchar(1), crk_je numeric(28,6), "
               "crk_note nvarchar(200), a_name nvarchar(32), a_name2 nvarchar(32)",
               nullptr, {"gl_djh"});
    // The settlement's totals; its goods are in jxc_rjsp under the same gl_djh.
    t << Table("jxc_rjd",
               "gl_djh varchar(16), rj_rq varchar(32), rj_sl numeric(28,6), rj_je numeric(28,6), a_name "
               "nvarchar(32), rj_ssje numeric(28,6)",
               nullptr, {"gl_djh"});
    t << Table("jxc_rjsp",
               "gl_djh varchar(16), rj_xsrq varchar(32), g_sn varchar(32), rj_sl numeric(28,6), rj_je "
               "numeric(28,6), "
               "a_name nvarchar(32)",
               nullptr, {"gl_djh"});
    // Covers a span from jb_begintime to jb_endtime for one a_name. The times are text, so they
    // compare correctly as strings only if all are written in one fixed-width format with the year
    // first.
    t << Table(
        "jxc_poshb",
        "jb_begintime varchar(32), jb_endtime varchar(32), a_name nvarchar(32), jb_xjje numeric(28,6), "
        "jb_czkje numeric(28,6), jb_yhkje numeric(28,6), jb_djqje numeric(28,6), jb_mlje numeric(28,6), "
        "jb_thje numeric(28,6), jb_rkje numeric(28,6), jb_ckje numeric(28,6), jb_xsje numeric(28,6), "
        "jb_yjje numeric(28,6), jb_sjje numeric(28,6), jb_note nvarchar(64)");
    t << Table(
        "jxc_jbgl",
        "jb_time varchar(32), jb_curruser nvarchar(32), jb_nextuser nvarchar(32), jb_jjzje numeric(28,6), "
        "jb_bbskzje numeric(28,6), jb_sjyyk numeric(28,6), jb_xfyyk numeric(28,6), jb_note nvarchar(200)");
    // Shares the span, the name and four amount columns, jb_xjje, jb_czkje, jb_yhkje and jb_djqje,
    // with jxc_poshb, but the remaining columns differ, so rows cannot be copied across unchanged.
    t << Table(
        "jxc_jbgl2",
        "jb_begintime varchar(32), jb_endtime varchar(32), a_name nvarchar(32), jb_xjje numeric(28,6), "
        "jb_czkje numeric(28,6), jb_yhkje numeric(28,6), jb_djqje numeric(28,6), jb_xfje numeric(28,6), "
        "jb_xjxf numeric(28,6), jb_yhkxf numeric(28,6), jb_djqxf numeric(28,6)");
}
