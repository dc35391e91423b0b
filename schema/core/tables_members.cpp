/*
 * Appends the member tables to the caller's list, each with its columns, an optional function for
 * its starting rows and its indexes. The starting rows depend on each other: the anonymous member
 * points by code at the one default level and the one default stored-value option, so the three
 * must keep the same code 100001. Column names appear once in the column text and again in the
 * rows, both as plain strings, so the compiler cannot notice when they drift apart. Tables that
 * record activity start empty.
 */
#include "schemadecl.h"

namespace {
// The anonymous member, used for counter sales without a card. Its balances and switches start at 0
// so that the member effects can add to them; the columns not named stay NULL.
QList<DefaultRow> memberRows() {
    // hl_sn and hh_sn refer to the starting rows of jxc_hyfl and jxc_hyyh; changing 100001 there
    // without changing it here would leave this member with no level and no option. hy_mm is among
    // the columns left out, so the row carries no password record.
    return {{{"hy_sn", "100001"},
             {"hy_bh", "0000"},
             {"hy_name", QStringLiteral("无卡客户")},
             {"hl_sn", "100001"},
             {"hh_sn", "100001"},
             {"hy_jf", 0},
             {"hy_zhje", 0},
             {"hy_ye", 0},
             {"hy_zje", 0},
             {"hy_jrrq", "2010-01-01"},
             {"hy_sj", 0},
             {"hy_qx", 0},
             {"hy_cs", 0},
             {"hy_syje", 0},
             {"hy_xjsyje", 0},
             {"hy_glnl", 0},
             {"hy_cg", 0}}};
}

// Custom field captions; each ends in one blank, as the member windows show them.
QList<DefaultRow> customFieldRows() {
    // The order of the names decides their codes. Inserting one in the middle would give every
    // later caption a different code in a newly filled table, so additions belong at the end.
    static const char* names[] = {"电子邮件 ", "证件类型 ", "证件号码 ",
                                  "单位职业 ", "联系地址 ", "其他信息 "};
    QList<DefaultRow> rows;
    // The counter is raised after each use: 电子邮件 gets 100001 and the sixth name, 其他信息, gets
    // 100006. The code is stored as text because hz_sn is a varchar column.
    int sn = 100001;
    for (const char* name : names)
        rows << DefaultRow{{"hz_sn", QString::number(sn++)}, {"hz_name", QString::fromUtf8(name)}};
    return rows;
}

// Points are earned on spending; an amount per point of 0 means no points until it is set.
QList<DefaultRow> pointsRows() {
    // A single row holds all the settings, one per column. The two jf_dbrq columns are text and
    // start as empty strings, not NULL, while the numbers and switches other than jf_jfgz start at
    // 0.
    return {{{"jf_jfgz", 1},
             {"jf_mfje", 0},
             {"jf_djjf", 0},
             {"jf_jsrjf", 0},
             {"jf_jsrjl", 0},
             {"jf_dbjf", 0},
             {"jf_dbrq1", ""},
             {"jf_dbrq2", ""},
             {"jf_srjflx", 0},
             {"jf_srjfbs", 0},
             {"jf_srjfts", 0},
             {"jf_yelj", 0},
             {"jf_hysk", 0},
             {"jf_qchy", 0},
             {"jf_xgxf", 0},
             {"jf_ick", 0},
             {"jf_icktype", 0}}};
}
} // namespace

// Tables of members: levels, stored-value options, members, top-ups, points and level discounts.
void DeclareMemberTables(QList<TableDef>& t) {
    t << Table("jxc_hyfl",
               "hl_sn varchar(8), hl_name nvarchar(32), hl_zk numeric(28,6), hl_jfxx numeric(28,6), "
               "hl_jfsx numeric(28,6), hl_pfsp bit",
               [] {
                   // The level that the anonymous member carries. hl_zk starts at 1 rather than 0,
                   // and both hl_jfxx and hl_jfsx start at 0.
                   return QList<DefaultRow>{{{"hl_sn", "100001"},
                                             {"hl_name", QStringLiteral("普通会员")},
                                             {"hl_zk", 1},
                                             {"hl_jfxx", 0},
                                             {"hl_jfsx", 0},
                                             {"hl_pfsp", 1}}};
               });
    t << Table(
        "jxc_hyyh",
        "hh_sn varchar(8), hh_name nvarchar(32), hh_zl int, hh_yh1 numeric(28,6), hh_yh2 numeric(28,6), "
        "hh_yh3 numeric(28,6), hh_zlname nvarchar(32), hh_note nvarchar(200)",
        [] {
            // hh_yh1 is the factor spelled out in hh_note: the credited amount is the deposit paid
            // times 1, so paying 100 credits 100. The note is fixed text and is not computed from
            // hh_yh1, so a change to the factor needs a matching change to the note.
            return QList<DefaultRow>{{{"hh_sn", "100001"},
                                      {"hh_name", QStringLiteral("不优惠")},
                                      {"hh_zl", 0},
                                      {"hh_yh1", 1},
                                      {"hh_yh2", 0},
                                      {"hh_yh3", 0},
                                      {"hh_zlname", QStringLiteral("存款优惠")},
                                      {"hh_note", QStringLiteral("实际款=所付存款*1")}}};
        });
    t << Table("jxc_hyzdy", "hz_sn varchar(8), hz_name nvarchar(16)", customFieldRows);
    // hy_mm holds the salted password record (97 characters), never the typed card password.
    t << Table(
        "jxc_hyxx",
        "hy_sn varchar(8), hy_fsn varchar(8), hy_bh varchar(32), hy_name nvarchar(32), hy_jm varchar(32), "
        "hy_status bit, hl_sn varchar(8), hh_sn varchar(8), hy_mm varchar(128), hy_jf numeric(28,6), "
        "hy_zhje numeric(28,6), hy_ye numeric(28,6), hy_zje numeric(28,6), hy_jrrq varchar(16), "
        "hy_dqrq varchar(16), hy_sj bit, hy_qx bit, hy_cs int, hy_syje numeric(28,6), "
        "hy_xjsyje numeric(28,6), hy_note nvarchar(200), hy_fd varchar(32), hy_fdzt varchar(32), "
        "hy_hyidkh varchar(32), hy_glnl int, hy_sex nvarchar(2), hy_sr varchar(16), hy_tele varchar(32), "
        "hy_mobile varchar(16), hy_email varchar(64), hy_zjlx nvarchar(64), hy_zjhm nvarchar(64), "
        "hy_dwzy nvarchar(64), hy_address nvarchar(64), hy_qtxx nvarchar(64), hy_cg bit, hy_chk bit",
        memberRows, {"hy_sn"});
    // The index on hy_sn lets one member's rows be found without reading the whole table;
    // jxc_hycstmp below has the same columns except hc_sycs and hc_sele.
    t << Table("jxc_hycs",
               "hy_sn varchar(8), g_sn varchar(32), hc_rq varchar(32), hc_cs int, hc_sycs int, hc_sele bit, "
               "hc_je numeric(28,6), hc_note nvarchar(200), a_name nvarchar(32)",
               nullptr, {"hy_sn"});
    t << Table("jxc_hycstmp",
               "hy_sn varchar(8), g_sn varchar(32), hc_rq varchar(32), hc_cs int, hc_je numeric(28,6), "
               "hc_note nvarchar(200), a_name nvarchar(32)",
               nullptr, {"hy_sn"});
    // Two separate indexes, not one combined: rows can be found by member alone or by document
    // number alone. A combined index led by hy_sn would not help a search that knows only gl_djh.
    t << Table(
        "jxc_hycsjl",
        "hy_sn varchar(8), g_sn varchar(32), hc_rq varchar(32), hc_cs int, hc_je numeric(28,6), hc_zt int, "
        "gl_djh varchar(16)",
        nullptr, {"hy_sn", "gl_djh"});
    t << Table(
        "jxc_hyxf",
        "hy_sn varchar(8), xf_rq varchar(32), xf_je numeric(28,6), xf_yhje numeric(28,6), xf_xj "
        "numeric(28,6), "
        "xf_czk numeric(28,6), xf_xyk numeric(28,6), xf_djq numeric(28,6), xf_note nvarchar(200), "
        "xf_zt varchar(32), xf_fdzt varchar(32), xf_fd varchar(32), xf_id varchar(32), a_name nvarchar(32)",
        nullptr, {"hy_sn"});
    t << Table("jxc_hyjbxx",
               "hj_sn varchar(8), hj_jbid varchar(16), hj_jbmc nvarchar(32), hj_zkl numeric(28,6), "
               "hj_jfxx numeric(28,6), hj_jfsx numeric(28,6)");
    // One row per document, with its goods in jxc_hyxssp under the same gl_djh. The member code is
    // stored here and not on the lines, so finding a member's goods goes through this table first.
    t << Table(
        "jxc_hyxsd",
        "gl_djh varchar(16), hy_sn varchar(8), hy_xsrq varchar(32), hy_je numeric(28,6), a_name "
        "nvarchar(32), "
        "u_sn varchar(8), hy_note nvarchar(200), hy_zffs int, hy_xj numeric(28,6), hy_czk numeric(28,6), "
        "hy_yhk numeric(28,6), hy_djq numeric(28,6), hy_zfje numeric(28,6), hy_bcjf numeric(28,6), "
        "hy_jfye numeric(28,6), hy_zhje numeric(28,6), hy_zjf numeric(28,6)",
        nullptr, {"gl_djh", "hy_sn"});
    // The lines carry no member code, and gl_djh is their only index, which fits reading them one
    // document at a time.
    t << Table("jxc_hyxssp",
               "gl_djh varchar(16), g_sn varchar(32), hy_dj numeric(28,6), hy_sl numeric(28,6), hy_zje "
               "numeric(28,6), "
               "a_name nvarchar(32), hy_dzl numeric(28,6), hy_zhje numeric(28,6), g_xlh text",
               nullptr, {"gl_djh"});
    // Has no index, as the table starts with the single row from pointsRows.
    t << Table("jxc_jfsz",
               "jf_jfgz int, jf_mfje numeric(28,6), jf_djjf bit, jf_jsrjf int, jf_jsrjl int, jf_dbjf int, "
               "jf_dbrq1 varchar(32), jf_dbrq2 varchar(32), jf_srjflx int, jf_srjfbs int, jf_srjfts int, "
               "jf_yelj bit, "
               "jf_hysk bit, jf_qchy bit, jf_xgxf bit, jf_ick bit, jf_icktype int",
               pointsRows);
    t << Table("jxc_jfdh",
               "hy_sn varchar(8), jf_xfjf numeric(28,6), jf_rq varchar(32), a_name nvarchar(32), jf_note "
               "nvarchar(200)",
               nullptr, {"hy_sn"});
    t << Table(
        "jxc_czxf",
        "hy_sn varchar(8), xf_je numeric(28,6), hy_rq varchar(32), a_admin nvarchar(32), hy_bz nvarchar(64)",
        nullptr, {"hy_sn"});
    // The counter looks up a goods' discount for the member's level when it prices a sale line.
    t << Table("jxc_dxdz", "g_sn varchar(32), hl_sn varchar(8), hl_dxzk numeric(28,6)", nullptr,
               {"g_sn,hl_sn"});
}
