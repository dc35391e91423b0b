#include "schemadecl.h"

void DeclareCatalogTables(QList<TableDef>& t) {
    // The account-set catalogue. The set password column is kept for the layout but nothing is
    // written into it: a password stored in the clear and read by nothing is better left empty.
    TableDef xtzt = Table("jxc_xtzt",
                          "zt_sn varchar(8), zt_name nvarchar(32), zt_default bit, zt_forbid bit, "
                          "zt_note nvarchar(32), zt_dbname varchar(64), zt_dbpwd varchar(64)",
                          [] {
                              return QList<DefaultRow>{{{"zt_sn", "100001"},
                                                        {"zt_name", QStringLiteral("默认帐套")},
                                                        {"zt_default", 1},
                                                        {"zt_forbid", 0},
                                                        {"zt_dbname", "jxc.mdb"}}};
                          });
    xtzt.catalog = true;
    t << xtzt;
}
