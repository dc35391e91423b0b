/*
 * Appends the tables of warehouses, suppliers, customers, staff and their contact and payment
 * records to the caller's list, with starting rows for the master data and none for the logs and
 * payments. The starting rows refer to each other by code, and some also repeat the name beside
 * the code, so both copies must be changed together. The warehouse, supplier and customer rows
 * come from named functions; short lists are built by codeNameRows or by lambdas written at the
 * declaration.
 */
#include "schemadecl.h"

namespace {
// Built-in records take the code 100001 and up. Access lists (ck_asn, kh_usn and their name lists)
// end every entry with a comma, the last one too, because they are searched for "code,".
QList<DefaultRow> warehouseRows() {
    // Fills what the two warehouses have in common, so the calls below state only the differences.
    // One argument, isDefault, sets both ck_default and ck_pos. Telephone and address are not
    // named and get no value from here.
    const auto row = [](const char* sn, const QString& name, const char* jm, int isDefault,
                        const QString& note) {
        return DefaultRow{{"ck_sn", sn},
                          {"ck_name", name},
                          {"ck_jm", jm},
                          {"ck_fzr", QStringLiteral("小李")},
                          {"ck_aname", "admin,"},
                          {"ck_asn", "100001,"},
                          {"ck_default", isDefault},
                          {"ck_pos", isDefault},
                          {"ck_note", note}};
    };
    // Just the first warehouse passes 1, so exactly one starting row is flagged as default; a
    // further warehouse added here should pass 0 to keep that so.
    return {row("100001", QStringLiteral("主仓库"), "ZCK", 1, QStringLiteral("各种商品(主要为手机)")),
            row("100002", QStringLiteral("配件仓库"), "PJK", 0, QStringLiteral("各种商品(主要为配件)"))};
}

QList<DefaultRow> supplierRows() {
    // ck_sn "-1" with the name 所有仓库 stands for all warehouses. No starting row of jxc_ckxx has
    // that code, so code that looks the warehouse up by ck_sn has to treat -1 separately. The
    // contact fields, gt_name and z_name are given as empty strings instead of being left out, so
    // they do not start as NULL.
    return {{{"ghs_sn", "100001"},
             {"ghs_name", QStringLiteral("普通供货商")},
             {"ghs_jm", "PTGHS"},
             {"ghs_note", QStringLiteral("普通供货商为一些零碎的,不固定的商品供货商")},
             {"ghs_lwje", 0},
             {"ghs_default", 1},
             {"ghs_pl", 0},
             {"ghs_forbid", 0},
             {"ck_sn", "-1"},
             {"ck_name", QStringLiteral("所有仓库")},
             {"ghs_lxr", ""},
             {"ghs_tele", ""},
             {"ghs_address", ""},
             {"gt_name", ""},
             {"z_name", ""}}};
}

QList<DefaultRow> customerRows() {
    // kt_sn and kt_name copy the row 1000 of jxc_khtype, which puts this customer on the retail
    // price. kh_usn and kh_uname name the default employee of jxc_user, each with the closing
    // comma the list search relies on. As with the supplier, -1 covers all warehouses.
    return {{{"kh_sn", "100001"},
             {"kh_name", QStringLiteral("普通客户")},
             {"kh_jm", "PTKH"},
             {"kh_lwje", 0},
             {"kh_default", 1},
             {"kh_pl", 0},
             {"kh_forbid", 0},
             {"kt_name", QStringLiteral("零售客户")},
             {"kt_sn", "1000"},
             {"kh_uname", QStringLiteral("默认员工,")},
             {"kh_usn", "100001,"},
             {"ck_sn", "-1"},
             {"ck_name", QStringLiteral("所有仓库")},
             {"kh_lxr", ""},
             {"kh_tele", ""},
             {"kh_address", ""},
             {"kh_note", ""},
             {"z_name", ""}}};
}

// Small code/name lists whose default rows differ only in code and name.
QList<DefaultRow> codeNameRows(const char* snCol, const char* nameCol, const char* flagCol,
                               const QList<QPair<QString, QString>>& items) {
    // The rows keep the order of items, and an empty list gives no rows. The column names are
    // parameters because each table has its own prefix, such as gt_ or kt_. The flag is 0 in every
    // row, so none of these lists starts with a default entry.
    QList<DefaultRow> rows;
    for (const auto& [sn, name] : items)
        rows << DefaultRow{{snCol, sn}, {nameCol, name}, {flagCol, 0}};
    return rows;
}
} // namespace

void DeclarePartyTables(QList<TableDef>& t) {
    t << Table("jxc_ckxx",
               "ck_sn varchar(8), ck_name nvarchar(64), ck_jm varchar(32), ck_fzr varchar(32), "
               "ck_aname nvarchar(200), ck_asn varchar(200), ck_tele varchar(32), ck_address nvarchar(64), "
               "ck_note nvarchar(200), ck_default bit, ck_pos bit",
               warehouseRows, {"ck_sn"});
    t << Table(
        "jxc_ghsxx",
        "ghs_sn varchar(8), ghs_name nvarchar(128), ghs_jm varchar(128), ghs_lxr nvarchar(32), "
        "ghs_tele varchar(64), ghs_address nvarchar(128), ghs_note nvarchar(200), ghs_lwje numeric(28,6), "
        "ghs_default bit, ghs_pl int, ck_sn varchar(8), ck_name nvarchar(64), ghs_forbid bit, "
        "gt_name nvarchar(32), z_name nvarchar(32)",
        supplierRows, {"ghs_sn"});
    // The lambda wraps codeNameRows because a table declaration takes a row function without
    // arguments, while the helper needs the column names and the items.
    t << Table("jxc_ghstype", "gt_sn varchar(8), gt_name nvarchar(32), gt_default bit", [] {
        return codeNameRows("gt_sn", "gt_name", "gt_default",
                            {{"100001", QStringLiteral("A级供货商")},
                             {"100002", QStringLiteral("B级供货商")},
                             {"100003", QStringLiteral("C级供货商")}});
    });
    t << Table("jxc_zone", "z_sn varchar(8), z_name nvarchar(32), z_jm varchar(32), z_default bit", [] {
        // The zones have a fourth column, z_jm, which codeNameRows cannot fill, so they use a
        // small builder of their own.
        const auto row = [](const char* sn, const QString& name, const char* jm) {
            return DefaultRow{{"z_sn", sn}, {"z_name", name}, {"z_jm", jm}, {"z_default", 0}};
        };
        return QList<DefaultRow>{row("100001", QStringLiteral("省会地区"), "SHDQ"),
                                 row("100002", QStringLiteral("地市区域"), "DSDQ"),
                                 row("100003", QStringLiteral("其他区域"), "QTDQ")};
    });
    t << Table("jxc_khxx",
               "kh_sn varchar(8), kh_name nvarchar(128), kh_jm varchar(128), kh_lxr nvarchar(32), "
               "kh_tele varchar(64), kh_address nvarchar(128), kh_note nvarchar(200), kh_lwje numeric(28,6), "
               "kh_default bit, kh_pl int, ck_sn varchar(8), ck_name nvarchar(64), kh_forbid bit, "
               "kh_uname nvarchar(200), kh_usn varchar(200), kt_sn varchar(8), kt_name nvarchar(32), "
               "z_name nvarchar(32)",
               customerRows, {"kh_sn"});
    // The customer types are the price levels: 1000 retail (g_sj), 1001-1005 levels one to five.
    t << Table("jxc_khtype", "kt_sn varchar(8), kt_name nvarchar(32), kt_default bit", [] {
        // These codes start at 1000 instead of 100001, because the code itself tells the price
        // level: 1003 is level three. Renumbering them would also break the kt_sn of the default
        // customer.
        return codeNameRows("kt_sn", "kt_name", "kt_default",
                            {{"1000", QStringLiteral("零售客户")},
                             {"1001", QStringLiteral("一级")},
                             {"1002", QStringLiteral("二级")},
                             {"1003", QStringLiteral("三级")},
                             {"1004", QStringLiteral("四级")},
                             {"1005", QStringLiteral("五级")}});
    });
    t << Table(
        "jxc_user",
        "u_sn varchar(8), u_name nvarchar(32), u_jm varchar(32), u_duty nvarchar(32), u_tele varchar(32), "
        "u_address nvarchar(128), u_note nvarchar(200), u_tc numeric(28,6), u_cgpl int, u_xspl int, "
        "u_cg bit, u_xs bit, u_kc bit, u_fdmc varchar(64)",
        [] {
            // The code 100001 and the name 默认员工 are repeated in the access list of the default
            // customer. u_cg, u_xs and u_kc start at 1, so the employee begins with all three
            // switched on.
            return QList<DefaultRow>{{{"u_sn", "100001"},
                                      {"u_name", QStringLiteral("默认员工")},
                                      {"u_jm", "MRYG"},
                                      {"u_duty", ""},
                                      {"u_tele", ""},
                                      {"u_address", ""},
                                      {"u_tc", 0},
                                      {"u_cgpl", 0},
                                      {"u_xspl", 0},
                                      {"u_cg", 1},
                                      {"u_xs", 1},
                                      {"u_kc", 1}}};
        },
        {"u_sn"});
    t << Table("jxc_dept", "de_sn varchar(8), de_name nvarchar(16)", [] {
        return QList<DefaultRow>{{{"de_sn", "100001"}, {"de_name", QStringLiteral("默认部门")}}};
    });
    // Contact and work logs are read per party or salesman by the overview pages.
    t << Table("jxc_ghslx", "lx_rq varchar(32), lx_note text, u_sn varchar(8), ghs_sn varchar(8)", nullptr,
               {"ghs_sn"});
    t << Table("jxc_khlx", "lx_rq varchar(32), lx_note text, u_sn varchar(8), kh_sn varchar(8)", nullptr,
               {"kh_sn"});
    t << Table("jxc_ywyrz", "rz_rq varchar(32), rz_note text, u_sn varchar(8)", nullptr, {"u_sn"});
    // Payments can be found by their own number or by supplier; gl_djh is stored but has no index
    // here. jxc_khfk mirrors this table for customers, with kf_fdmc as an extra column.
    t << Table("jxc_ghsfk",
               "gf_sn varchar(16), gf_fkrq varchar(32), gf_fkfs varchar(32), gf_fkje numeric(28,6), "
               "gf_note nvarchar(200), gl_djh varchar(16), gf_je numeric(28,6), u_sn varchar(8), "
               "a_name nvarchar(32), ghs_sn varchar(8)",
               nullptr, {"gf_sn", "ghs_sn"});
    t << Table("jxc_khfk",
               "kf_sn varchar(16), kf_fkrq varchar(32), kf_fkfs varchar(32), kf_fkje numeric(28,6), "
               "kf_note nvarchar(200), gl_djh varchar(16), kf_je numeric(28,6), kf_fdmc varchar(32), "
               "u_sn varchar(8), a_name nvarchar(32), kh_sn varchar(8)",
               nullptr, {"kf_sn", "kh_sn"});
}
