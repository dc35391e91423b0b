#include "createtable.h"
#include "tabledef.h"
#include <QSet>
#include <gtest/gtest.h>

// The same declarations give the server database's DDL: key constraints named per table (the
// server wants constraint names unique in a schema), switches as smallint, no nvarchar.
TEST(DdlDialects, ServerDdlFromTheSameDeclarations) {
    const TableDef* admin = FindTableDef("jxc_admin");
    ASSERT_TRUE(admin);
    const QStringList lite = TableDdl(*admin, false);
    const QStringList pg = TableDdl(*admin, true);
    EXPECT_TRUE(lite.first().contains("\"id\" INTEGER CONSTRAINT \"StatePrimary\" PRIMARY KEY AUTOINCREMENT"));
    EXPECT_TRUE(pg.first().contains("\"id\" serial CONSTRAINT \"jxc_admin_pk\" PRIMARY KEY"));
    EXPECT_TRUE(pg.first().contains("\"a_name\" varchar(32) NULL"));

    QSet<QString> constraintNames;
    int tables = 0;
    for (const TableDef& t : AllTableDefs()) {
        const QString ddl = TableDdl(t, true).join('\n');
        EXPECT_FALSE(ddl.contains("nvarchar")) << t.name.toStdString();
        EXPECT_FALSE(ddl.contains(" bit ")) << t.name.toStdString();
        // One stock row per goods and warehouse is the only key the database itself holds.
        EXPECT_EQ(ddl.contains("UNIQUE", Qt::CaseSensitive), t.name == "jxc_kcsp") << t.name.toStdString();
        for (const ColumnDef& c : t.columns)
            if (c.type == "bit") {
                EXPECT_TRUE(ddl.contains("\"" + c.name + "\" smallint NULL")) << c.name.toStdString();
            }
        EXPECT_FALSE(constraintNames.contains(t.name + "_pk"));
        constraintNames.insert(t.name + "_pk");
        ++tables;
    }
    EXPECT_EQ(tables, 162); // 161 shop tables and the account-set catalogue
}
