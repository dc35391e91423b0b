// mkdb --server makes the shop database on the server with what a new file gets, and leaves a
// database that already holds a shop alone.
#include "dataaccess.h"
#include "datamodule.h"
#include "programfolder.h"
#include "schemaversion.h"
#include "tabledef.h"
#include "testkit.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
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
    EXPECT_FALSE(out.contains("Unable to free")) << out.toStdString();
    // The installation key every PC of the shop is to get, and the settings, for the owner only.
    EXPECT_TRUE(QFile::exists(dir.path() + "/vendrel.key"));
    for (const char* f : {"/vendrel.key", "/vendrel.conf"})
        EXPECT_EQ(QFile::permissions(dir.path() + f) &
                      (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                  0)
            << f;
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
    const QByteArray key = [&] {
        QFile f(dir.path() + "/vendrel.key");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // A login without rights on the shop's tables still finds the shop in the catalogue and leaves
    // it alone; the installation key stays the one made first.
    const QString clerk = QStringLiteral("vdm_norights_%1").arg(QCoreApplication::applicationPid());
    TestServer::adminValue(QStringLiteral("drop role if exists %1").arg(clerk));
    TestServer::adminValue(QStringLiteral("create role %1 login").arg(clerk));
    {
        QSettings conf(dir.path() + "/vendrel.conf", QSettings::IniFormat);
        conf.setValue("database/user", clerk);
    }
    EXPECT_EQ(runMkdb(dir.path(), &out), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("already holds")) << out.toStdString();
    EXPECT_FALSE(out.contains("permission denied")) << out.toStdString();
    EXPECT_FALSE(out.contains("Unable to free")) << out.toStdString();
    TestServer::pointFolderAt(dir.path(), name);
    {
        TF_DataModule dm(true);
        EXPECT_EQ(GetSqlValue("select dj_name from jxc_djbz"), "kept");
    }
    QFile keyFile(dir.path() + "/vendrel.key");
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keyFile.readAll(), key);
    keyFile.close();

    // The sample password of the shipped settings is refused before anything is asked of the server.
    {
        QSettings conf(dir.path() + "/vendrel.conf", QSettings::IniFormat);
        conf.setValue("database/password", "kq5731");
    }
    EXPECT_EQ(runMkdb(dir.path(), &out), 2) << out.toStdString();
    EXPECT_TRUE(out.contains("sample password")) << out.toStdString();
    SetProgramFolder(QString());
    TestServer::dropDatabase(name);
    TestServer::adminValue(QStringLiteral("drop role if exists %1").arg(clerk));
}
