#include "clock.h"
#include "schemadecl.h"

namespace {
// The built-in cash and bank accounts. The journal's opening rows carry the same names, so both
// tables take them from here.
struct BuiltInAccount {
    const char* sn;
    const char* type; // ends in one blank, as the account list has always shown it
    const char* name;
    const char* openingNote;
};
const BuiltInAccount kAccounts[] = {
    {"100001", "现金 ", "现金", "现金期初数"},
    {"100002", "工行合计 ", "工行帐号", "工行期初数"},
    {"100003", "建行合计 ", "建行帐号", "建行期初数"},
};

QList<DefaultRow> accountRows() {
    QList<DefaultRow> rows;
    for (const BuiltInAccount& a : kAccounts)
        rows << DefaultRow{{"yh_sn", a.sn},
                           {"yh_type", QString::fromUtf8(a.type)},
                           {"yh_name", QString::fromUtf8(a.name)},
                           {"yh_zje", 0},
                           {"yh_note", ""}};
    return rows;
}

// One opening row per built-in account, dated the day the journal is created, so every account's
// running balance starts at 0.
QList<DefaultRow> openingJournalRows() {
    QList<DefaultRow> rows;
    const QString today = Today();
    for (const BuiltInAccount& a : kAccounts)
        rows << DefaultRow{{"xj_rq", today},
                           {"gl_djh", ""},
                           {"xj_dlx", QStringLiteral("期初金额")},
                           {"xj_je", 0},
                           {"xj_ljje", 0},
                           {"xj_chk", "1"},
                           {"u_name", ""},
                           {"ghs_name", ""},
                           {"ghs_sn", ""},
                           {"ck_name", ""},
                           {"xj_kmmc", QString::fromUtf8(a.name)},
                           {"xj_note", QString::fromUtf8(a.openingNote)},
                           {"a_name", "admin"}};
    return rows;
}
} // namespace

// Tables of current accounts, invoices and cash. Each running balance is recomputed per party or
// account from a date on, in (date, id) order, after every posting; the first index of each ledger
// serves that walk, the others the removal of a document's rows when its approval is cancelled.
void DeclareAccountTables(QList<TableDef>& t) {
    t << Table("jxc_ysyfk",
               "gl_djh varchar(16), k_rq varchar(32), k_fkfs varchar(32), k_yfje numeric(28,6), "
               "k_sfje numeric(28,6), k_qcje numeric(28,6), k_yhje numeric(28,6), k_ljje numeric(28,6), "
               "k_flag int, k_type varchar(4), k_djlx varchar(4), k_djtxt nvarchar(16), gl_djh2 varchar(16), "
               "k_note nvarchar(200), u_sn varchar(8), a_name nvarchar(32), k_ghskh varchar(8)",
               nullptr, {"k_type,k_ghskh,k_rq,id", "gl_djh", "gl_djh2"});
    t << Table(
        "jxc_ysyfk_dj",
        "gl_djh varchar(16), k_rq varchar(32), k_fkfs varchar(32), k_yfje numeric(28,6), "
        "k_sfje numeric(28,6), k_qcje numeric(28,6), k_yhje numeric(28,6), k_ljje numeric(28,6), "
        "k_flag int, k_type varchar(4), k_djlx varchar(4), k_djtxt nvarchar(16), gl_djh2 varchar(16), "
        "k_note nvarchar(200), k_check bit, k_checker nvarchar(32), k_chkrq varchar(16), u_sn varchar(8), "
        "a_name nvarchar(32), k_ghskh varchar(8)",
        nullptr, {"gl_djh", "gl_djh2"});
    t << Table(
        "jxc_fpdjb",
        "gl_djh varchar(16), fp_rq varchar(32), fp_no varchar(32), fp_yfje numeric(28,6), "
        "fp_sfje numeric(28,6), fp_kpje numeric(28,6), fp_qcje numeric(28,6), fp_ljje numeric(28,6), "
        "fp_flag int, fp_type varchar(4), fp_djlx varchar(4), fp_djtxt nvarchar(16), fp_note nvarchar(200), "
        "fp_ghskh varchar(8), fp_check bit, fp_checker nvarchar(32), fp_chkrq varchar(32), u_sn varchar(8), "
        "a_name nvarchar(32)",
        nullptr, {"fp_type,fp_ghskh,fp_rq,id", "gl_djh"});
    t << Table("jxc_xjyh",
               "xj_rq varchar(32), gl_djh varchar(16), xj_dlx nvarchar(32), xj_je numeric(28,6), "
               "xj_ljje numeric(28,6), xj_chk varchar(1), u_name nvarchar(32), ghs_name nvarchar(128), "
               "ghs_sn varchar(8), ck_name nvarchar(64), xj_kmmc nvarchar(32), xj_note nvarchar(200), "
               "a_name nvarchar(32)",
               openingJournalRows, {"xj_kmmc,xj_rq,id", "gl_djh"});
    t << Table("jxc_yhzh",
               "yh_sn varchar(8), yh_type varchar(32), yh_name nvarchar(32), yh_zje numeric(28,6), "
               "yh_note nvarchar(200)",
               accountRows);
    t << Table("jxc_fkfs", "fk_sn varchar(8), fk_name nvarchar(32)", [] {
        return QList<DefaultRow>{{{"fk_sn", "100001"}, {"fk_name", QStringLiteral("现金")}},
                                 {{"fk_sn", "100002"}, {"fk_name", QStringLiteral("银行转帐")}}};
    });
    t << Table("jxc_fkmx", "fk_sn varchar(16), gl_djh varchar(16), fk_je numeric(28,6), fk_lx bit", nullptr,
               {"gl_djh"});
}
