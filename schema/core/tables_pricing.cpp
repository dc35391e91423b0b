#include "schemadecl.h"

namespace {
// Price-protection headers of a supplier and of a customer differ in the party column and in the
// customer's serial-number list; their lines are the same.
QString protectionHeader(const QString& partyCol, bool withSerials) {
    return QStringLiteral(
               "gl_djh varchar(16), %1 varchar(8), jb_rq varchar(32), jb_yfje numeric(28,6), "
               "jb_sfje numeric(28,6), u_sn varchar(8), jb_note nvarchar(200), %2a_name nvarchar(32), "
               "gl_djh2 varchar(16), jb_fkfs int")
        .arg(partyCol, withSerials ? QStringLiteral("g_xlh text, ") : QString());
}

const char* const kProtectionLines =
    "gl_djh varchar(16), g_sn varchar(32), jb_xjj numeric(28,6), jb_xsj numeric(28,6), jb_sl numeric(28,6), "
    "jb_zje numeric(28,6), jb_dj numeric(28,6), jb_yjj numeric(28,6), g_xlh text, a_name nvarchar(32)";

QString rebateHeader(const QString& partyCol) {
    return QStringLiteral(
               "gl_djh varchar(16), %1 varchar(8), fl_rq varchar(32), fl_yfje numeric(28,6), "
               "fl_sfje numeric(28,6), u_sn varchar(8), fl_note nvarchar(200), a_name nvarchar(32), "
               "gl_djh2 varchar(16), fl_fkfs int")
        .arg(partyCol);
}

// Supplier rebate lines refer to a purchase amount, customer rebate lines to a sales amount.
QString rebateLines(const QString& baseCol) {
    return QStringLiteral("gl_djh varchar(16), g_sn varchar(32), fl_dj numeric(28,6), fl_sl numeric(28,6), "
                          "fl_zje numeric(28,6), %1 numeric(28,6), g_xlh text, a_name nvarchar(32)")
        .arg(baseCol);
}
} // namespace

// Tables of price protection and rebates, indexed by document number (deleting a document finds
// its header, lines and postings by it).
void DeclarePricingTables(QList<TableDef>& t) {
    t << Table("jxc_ghsjbd", protectionHeader("ghs_sn", false), nullptr, {"gl_djh"});
    t << Table("jxc_ghsjbsp", kProtectionLines, nullptr, {"gl_djh"});
    t << Table("jxc_ghsfld", rebateHeader("ghs_sn"), nullptr, {"gl_djh"});
    t << Table("jxc_ghsflsp", rebateLines("fl_cgzje"), nullptr, {"gl_djh"});
    t << Table("jxc_khjbd", protectionHeader("kh_sn", true), nullptr, {"gl_djh"});
    t << Table("jxc_khjbsp", kProtectionLines, nullptr, {"gl_djh"});
    t << Table("jxc_khfld", rebateHeader("kh_sn"), nullptr, {"gl_djh"});
    t << Table("jxc_khflsp", rebateLines("fl_xszje"), nullptr, {"gl_djh"});
}
