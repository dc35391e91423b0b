// mkdb --server makes the shop database on the server with what a new file gets, and leaves a
// database that already holds a shop alone.
#include "dataaccess.h"
#include "datamodule.h"
#include "programfolder.h"
#include "schemaversion.h"
#include "tabledef.h"
#include "testkit.h"
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace {
int runMkdb(const QString& folder, QString* output) {
    QProcess p;
    p.start(VD_MKDB, {"--server", folder});
    p.waitForFinished(120000);
    *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
} // namespace

TEST(MkdbServer, CreatesTheShopDatabaseOnceAndRefusesToOverwriteIt) {
    if (!OnServer()) GTEST_SKIP() << "needs the database server";
    QTemporaryDir dir;
    const QString name = QStringLiteral("vdm_%1").arg(QCoreApplication::applicationPid());
    TestServer::dropDatabase(name);
    TestServer::pointFolderAt(dir.path(), name);
    QString out;
    ASSERT_EQ(runMkdb(dir.path(), &out), 0) << out.toStdString();
    {
        SetProgramFolder(dir.path());
        TF_DataModule dm(true);
        int shopTables = 0;
        for (const TableDef& t : AllTableDefs())
            if (!t.catalog) ++shopTables;
        EXPECT_EQ(
            GetSqlValue("select count(*) from information_schema.tables where table_schema=current_schema() "
                        "and table_type='BASE TABLE'"),
            QString::number(shopTables));
        EXPECT_EQ(GetSqlValue("select cs_employdate from jxc_xtcs"), kCurrentSchemaVersion);
        EXPECT_EQ(GetSqlValue("select a_name from jxc_admin where a_sn='100001'"), "admin");
        EXPECT_NE(GetSqlValue("select count(*) from pg_indexes where indexname like 'ix\\_%' escape '\\'"),
                  "0");
        RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('1', 'kept')");
    }
    EXPECT_EQ(runMkdb(dir.path(), &out), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("already holds")) << out.toStdString();
    {
        TF_DataModule dm(true);
        EXPECT_EQ(GetSqlValue("select dj_name from jxc_djbz"), "kept");
    }
    SetProgramFolder(QString());
    TestServer::dropDatabase(name);
}
