// What differs between the embedded file and the server stays behind the dialect helper: these run
// on both engines and show the same answers.
#include "dataaccess.h"
#include "dberror.h"
#include "decimal.h"
#include "dialect.h"
#include "installsettings.h"
#include "testkit.h"
#include "transaction.h"
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

using Engines = DbTest;

// Amounts are written as Decimal and read back as Decimal, through a numeric(28,6) column.
TEST_F(Engines, MoneyRoundTripsExactly) {
    const char* cases[] = {"0.123456",         "-0.000001",        "123456789.123456",
                           "999999999.999999", "1234567890123.45", "-1234567890123.45",
                           "4000000000000.5",  "1000000000001",    "87654321.000001"};
    for (const char* text : cases) {
        const Decimal d = Decimal::fromString(QString::fromLatin1(text));
        RunSql("delete from jxc_kcsp");
        RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values ('G', 'W', ?, ?)",
               {d.toVariant(), d.toVariant()});
        QSqlQuery q = SelectSql("select kc_cbj, kc_sl + 0 from jxc_kcsp");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(Decimal::fromVariant(q.value(0)), d)
            << text << " read " << ValueText(q.value(0)).toStdString();
        EXPECT_EQ(Decimal::fromVariant(q.value(1)), d) << text;
        EXPECT_EQ(value("select kc_cbj from jxc_kcsp"), QString::fromLatin1(text));
    }
    // A balance over 10^12 summed by the database.
    RunSql("delete from jxc_kcsp");
    int warehouse = 0;
    for (const char* v : {"600000000000.25", "600000000000.5", "0.12"})
        RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_cbj) values ('G', ?, ?)",
               {QStringLiteral("W%1").arg(++warehouse), Decimal::fromString(QString::fromLatin1(v)).toVariant()});
    EXPECT_EQ(value("select sum(kc_cbj) from jxc_kcsp"), "1200000000000.87");
}

// A probe for a missing table leaves an open transaction usable (the server aborts a transaction at
// its first failed statement), and the inserted key is read the same way on both.
TEST_F(Engines, TableProbesAndInsertedKeysInsideATransaction) {
    const Dialect d = DialectOf(dm->database());
    EXPECT_EQ(d, OnServer() ? Dialect::Postgres : Dialect::Sqlite);
    Transaction tx;
    EXPECT_FALSE(TableExists("jxc_no_such_table"));
    DropTableIfExists("jxc_no_such_table");
    EXPECT_TRUE(TableExists("jxc_goods"));
    QSqlQuery q = PrepareSql("insert into jxc_djbz (dj_sn, dj_name) values (?, ?)" + ReturningIdSql(d));
    ExecPrepared(q, {"100001", "first"});
    const qint64 first = InsertedId(q, d);
    ExecPrepared(q, {"100002", "second"});
    const qint64 second = InsertedId(q, d);
    tx.commit();
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(value("select dj_name from jxc_djbz where id=?", {second}), "second");
}

// Searches by code ignore the letter case on both engines; % and _ in the typed text stay literal.
TEST_F(Engines, CodeSearchesIgnoreLetterCase) {
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('1', 'ZS01'), ('2', 'zs_02'), ('3', 'ZX03')");
    const QString sql =
        "select count(*) from jxc_djbz where " + LikeAnyCaseSql(DialectOf(dm->database()), "dj_name");
    EXPECT_EQ(value(sql, {LikePrefix("zs")}), "2");
    EXPECT_EQ(value(sql, {LikeContains("S_0")}), "1");
    EXPECT_EQ(value(sql, {LikeContains("x0")}), "1");
}

// Another PC holding the database's write lock past the wait limit: the work is refused with the
// clear text and nothing of it stays.
TEST_F(Engines, ALockHeldElsewhereIsRefusedClearly) {
    if (!OnServer()) GTEST_SKIP() << "the file's busy wait is SQLite's own";
    QSqlDatabase other = QSqlDatabase::cloneDatabase(dm->database(), "other_pc");
    ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
    {
        QSqlQuery o(other);
        for (const QString& sql : BeginTransactionSql(Dialect::Postgres))
            ASSERT_TRUE(o.exec(sql));
        RunSql("set lock_timeout to '200ms'");
        try {
            Transaction tx;
            RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('1', 'lost')");
            tx.commit();
            ADD_FAILURE() << "the transaction did not wait for the lock";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConcurrency()) << e.text().toStdString();
            EXPECT_TRUE(e.text().startsWith(kConcurrencyText)) << e.text().toStdString();
        }
        EXPECT_EQ(Transaction::depth(), 0);
        EXPECT_EQ(value("select count(*) from jxc_djbz"), "0");
        ASSERT_TRUE(o.exec("ROLLBACK"));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("other_pc");
    // Once the other PC is done, the same work goes through.
    Transaction tx;
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('1', 'kept')");
    tx.commit();
    EXPECT_EQ(value("select dj_name from jxc_djbz"), "kept");
}

// vendrel.conf picks the engine; a server that cannot be reached is named in the error, and the
// password from the settings appears nowhere in it.
TEST_F(Engines, ServerSettingsChooseTheEngineAndKeepThePasswordOutOfMessages) {
    {
        QSettings conf(folder->path() + "/vendrel.conf", QSettings::IniFormat);
        conf.setValue("database/engine", "postgres");
        conf.setValue("database/host", folder->path() + "/no-server-here");
        conf.setValue("database/port", "5999");
        conf.setValue("database/name", "shop_db");
        conf.setValue("database/user", "clerk");
        conf.setValue("database/password", "Secret-Pw-4711");
    }
    try {
        ConnectAccountDb("jxc.mdb");
        ADD_FAILURE() << "connected to a server that is not there";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("shop_db")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("5999")) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains("Secret-Pw-4711")) << e.text().toStdString();
    }
    // Back on the file, the embedded database is used again.
    if (!OnServer()) {
        QSettings conf(folder->path() + "/vendrel.conf", QSettings::IniFormat);
        conf.setValue("database/engine", "sqlite");
        conf.sync();
        ConnectAccountDb("jxc.mdb");
        EXPECT_EQ(DialectOf(dm->database()), Dialect::Sqlite);
        EXPECT_EQ(value("select a_name from jxc_admin"), "admin");
    }
}

// Long lists read their rows one by one (on the file straight from the engine): the same names and
// values, of the same kinds, as a select gives; a failing statement throws; a reading stopped by a
// throw leaves nothing open on the connection (the table can go at once).
TEST_F(Engines, RowsHandedOverOneByOneAreThoseOfASelect) {
    RunSql("create table t_rows (id int, amount numeric(28,6), name varchar(20), note varchar(20))");
    RunSql("insert into t_rows values (1, 12.5, '华为Ｍａｔｅ', null), (2, 3, '', 'x'), (3, -0.000001, 'a''b', "
           "null)");
    const QString sql = "select id, amount, name, note as remark from t_rows order by id";
    QList<QVariantList> expected;
    QSqlQuery q = SelectSql(sql);
    while (q.next())
        expected << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
    QList<QVariantList> got;
    QStringList columns;
    ForEachRow(sql, {}, [&](const QVariantList& row) { got << row; }, &columns);
    EXPECT_EQ(columns, (QStringList{"id", "amount", "name", "remark"}));
    ASSERT_EQ(got.size(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(got[r][c].typeId(), expected[r][c].typeId()) << r << " " << c;
            EXPECT_EQ(got[r][c], expected[r][c]) << r << " " << c;
            EXPECT_EQ(got[r][c].isNull(), expected[r][c].isNull()) << r << " " << c;
        }
    got.clear();
    ForEachRow("select name from t_rows where id > ? order by id", {1}, [&](const QVariantList& row) { got << row; });
    EXPECT_EQ(got, (QList<QVariantList>{{QString()}, {QStringLiteral("a'b")}}));
    EXPECT_THROW(ForEachRow("select nothing from t_rows", {}, [](const QVariantList&) {}), DbError);
    EXPECT_THROW(ForEachRow(sql, {}, [](const QVariantList&) { throw DbError("stop"); }), DbError);
    RunSql("drop table t_rows");
    EXPECT_FALSE(TableExists("t_rows"));
}

namespace {
// What a program sees of a server restart: the server ends its connections. Only this test's
// database is touched, so the tests running beside it keep their server.
void endServerConnections(const QString& database) {
    TestServer::adminValue("select count(pg_terminate_backend(pid)) from pg_stat_activity where datname=?",
                           {database});
    for (int i = 0; i < 500; ++i) {
        if (TestServer::adminValue("select count(*) from pg_stat_activity where datname=?", {database}) == "0")
            return;
        QThread::msleep(10);
    }
    ADD_FAILURE() << "the server kept the connections of " << database.toStdString();
}

void allowConnections(const QString& database, bool allow) {
    TestServer::adminValue(QStringLiteral("alter database %1 allow_connections %2")
                               .arg(database, allow ? QStringLiteral("true") : QStringLiteral("false")));
}
} // namespace

// The server restarts between two actions: the next one connects again and carries on, through
// each way statements reach the server; while the server is away the operator reads one sentence,
// and once it is back the program carries on without a restart.
TEST_F(Engines, AProgramCarriesOnAfterTheServerRestarts) {
    if (!OnServer()) GTEST_SKIP() << "the embedded file has no connection to lose";
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('1', 'before')");
    endServerConnections(serverDatabase);
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('2', 'after')");
    EXPECT_EQ(value("select count(*) from jxc_djbz where dj_name in ('before', 'after')"), "2");

    endServerConnections(serverDatabase);
    ExecSql("update jxc_djbz set dj_name='again' where dj_sn=?", {"2"});
    endServerConnections(serverDatabase);
    {
        Transaction t;
        RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('3', 'unit')");
        t.commit();
    }
    endServerConnections(serverDatabase);
    QStringList names;
    ForEachRow("select dj_name from jxc_djbz where dj_sn in ('1', '2', '3') order by dj_sn", {},
               [&](const QVariantList& row) { names << row.at(0).toString(); });
    EXPECT_EQ(names, QStringList({"before", "again", "unit"}));

    allowConnections(serverDatabase, false);
    endServerConnections(serverDatabase);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('4', 'away')");
            ADD_FAILURE() << "a statement ran while the server was away";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), kServerAwayText);
        }
    }
    allowConnections(serverDatabase, true);
    EXPECT_EQ(value("select dj_name from jxc_djbz where dj_sn='3'"), "unit");
    EXPECT_EQ(value("select count(*) from jxc_djbz where dj_sn='4'"), "0");
}

// The connection breaks inside a unit of work: the unit is refused as a whole (the server undid
// it), nothing of it is kept, and the next action carries on on a new connection.
TEST_F(Engines, AServerLostInsideAUnitOfWorkRollsItBackAndCarriesOn) {
    if (!OnServer()) GTEST_SKIP() << "the embedded file has no connection to lose";
    try {
        Transaction t;
        RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('1', 'half')");
        endServerConnections(serverDatabase);
        RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('2', 'half')");
        t.commit();
        ADD_FAILURE() << "a unit of work went on over a lost connection";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), kServerLostInWorkText);
    }
    EXPECT_EQ(Transaction::depth(), 0);
    EXPECT_EQ(value("select count(*) from jxc_djbz where dj_name='half'"), "0");
    {
        Transaction t;
        RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('3', 'whole')");
        t.commit();
    }
    EXPECT_EQ(value("select count(*) from jxc_djbz where dj_name='whole'"), "1");
}

namespace {
// Logins of the group below must give their password even over the socket: the test cluster
// trusts every other login, and the group's line goes first in its pg_hba.conf once.
void requirePasswordsOfGroup(const QString& group) {
    TestServer::adminValue(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') "
                                          "then create role %1 nologin; end if; end $$")
                               .arg(group));
    const QString hba = TestServer::adminValue("show hba_file");
    const QString lines = TestServer::adminValue("select pg_read_file(?)", {hba});
    const QString line = QStringLiteral("local all +%1 scram-sha-256\n").arg(group);
    if (lines.startsWith(line)) return;
    // Written by the server itself, which owns the file.
    const QString object = TestServer::adminValue("select lo_from_bytea(0, convert_to(?, 'UTF8'))", {line + lines});
    TestServer::adminValue("select lo_export(?::oid, ?)", {object, hba});
    TestServer::adminValue("select lo_unlink(?::oid)", {object});
    TestServer::adminValue("select pg_reload_conf()");
}

QString sqlLiteral(const QString& text) {
    return '\'' + QString(text).replace('\'', QStringLiteral("''")) + '\'';
}
} // namespace

// A login's password may hold any character the server accepts: written after "password=" as it
// stands (or quoted where it has spaces at its ends), it connects; a wrong one does not.
TEST_F(Engines, PasswordsWithAnyCharacterConnect) {
    if (!OnServer()) GTEST_SKIP() << "the embedded file takes no password";
    const QString group = QStringLiteral("vdt_password_logins");
    requirePasswordsOfGroup(group);
    struct Case {
        QString password, written;
    };
    const QList<Case> cases{
        {"ab,cd", "ab,cd"},
        {"ab;cd", "ab;cd"},
        {"ab\"cd", "ab\"cd"},
        {"ab\\cd", "ab\\cd"},
        {"x'y=z#;,\\\"", "x'y=z#;,\\\""},
        {"  edge\\ \"", "\"  edge\\\\ \\\"\""},
        {QStringLiteral("店密码;1"), QStringLiteral("店密码;1")},
    };
    auto writeConf = [&](const QString& user, const QString& written) {
        QFile conf(folder->path() + "/vendrel.conf");
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(QStringLiteral("[database]\nengine=postgres\nhost=%1\nport=%2\nname=%3\nuser=%4\npassword=%5\n")
                       .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT", "5432"), serverDatabase,
                            user, written)
                       .toUtf8());
    };
    for (int i = 0; i < cases.size(); ++i) {
        const QString user = QStringLiteral("vdt_pw_%1_%2").arg(QCoreApplication::applicationPid()).arg(i);
        TestServer::adminValue(QStringLiteral("drop role if exists %1").arg(user));
        TestServer::adminValue(QStringLiteral("create role %1 login password %2 in role %3")
                                   .arg(user, sqlLiteral(cases[i].password), group));
        writeConf(user, cases[i].written);
        try {
            ConnectAccountDb("jxc.mdb");
            EXPECT_EQ(value("select current_user"), user) << cases[i].written.toStdString();
        } catch (const DbError& e) {
            ADD_FAILURE() << cases[i].written.toStdString() << ": " << e.text().toStdString();
        }
        writeConf(user, cases[i].password + "x");
        EXPECT_THROW(ConnectAccountDb("jxc.mdb"), DbError) << cases[i].written.toStdString();
    }
    // The sample of the shipped settings never reaches a server.
    writeConf(QStringLiteral("vdtest"), QStringLiteral("kq5731"));
    try {
        ConnectAccountDb("jxc.mdb");
        ADD_FAILURE() << "connected with the sample password";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), InstallSettings::kSamplePasswordText);
    }
    QFile::remove(folder->path() + "/vendrel.conf");
    TestServer::pointFolderAt(folder->path(), serverDatabase);
    ConnectAccountDb("jxc.mdb");
    for (int i = 0; i < cases.size(); ++i)
        TestServer::adminValue(
            QStringLiteral("drop role if exists vdt_pw_%1_%2").arg(QCoreApplication::applicationPid()).arg(i));
}
