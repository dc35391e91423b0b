#include "schemadecl.h"

// Tables of expenses, income and fixed assets. Expenses are stored negative, income positive.
void DeclareFinanceTables(QList<TableDef>& t) {
    t << Table(
        "jxc_yyfy",
        "fy_rq varchar(32), gl_djh varchar(16), fy_lx nvarchar(64), fy_je numeric(28,6), fy_flag varchar(1), "
        "u_sn varchar(8), de_sn varchar(8), fy_kmmc nvarchar(32), fy_chk varchar(1), fy_note nvarchar(200), "
        "a_name nvarchar(32), fy_sc nvarchar(16)",
        nullptr, {"gl_djh"});
    // Purchase postings book freight and packing under these names, so both types exist from the start.
    t << Table("jxc_fylx", "fy_lx nvarchar(64), fy_fx int, fy_note nvarchar(200)", [] {
        const auto row = [](const QString& lx, int fx, const QString& note) {
            return DefaultRow{{"fy_lx", lx}, {"fy_fx", fx}, {"fy_note", note}};
        };
        return QList<DefaultRow>{row(QStringLiteral("费用"), 0, QStringLiteral("费用支出")),
                                 row(QStringLiteral("运费"), 0, QStringLiteral("运费支出")),
                                 row(QStringLiteral("包装费"), 0, QStringLiteral("包装费支出")),
                                 row(QStringLiteral("收入"), 1, QStringLiteral("收入类型"))};
    });
    t << Table("jxc_gdzc", "zc_qcje numeric(28,6), zc_ljje numeric(28,6)", [] {
        return QList<DefaultRow>{{{"zc_qcje", 0}, {"zc_ljje", 0}}};
    });
    t << Table("jxc_zcmx",
               "zc_rq varchar(32), zc_je numeric(28,6), zc_lx nvarchar(32), zc_note nvarchar(200), "
               "u_name nvarchar(32), a_name nvarchar(32)");
}
