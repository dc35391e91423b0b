// Makes the empty databases of the program folder from the table declarations:
//   mkdb <program folder>            data/jxc.mdb (the shop database) and data/codeinfo.dll (the
//                                    account-set catalogue)
//   mkdb --server <program folder>   the shop database on the server that the folder's vendrel.conf
//                                    names, with the same tables, default rows, indexes and version
#include "createtable.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "dberror.h"
#include "dialect.h"
#include "installsettings.h"
#include "productinfo.h"
#include "programfolder.h"
#include "recreate.h"
#include "secrets.h"
#include "toolargs.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {
int makeFiles() {
    const QString shop = ProgramPath("data/jxc.mdb.new");
    const QString catalog = ProgramPath("data/codeinfo.dll.new");
    if (!CreateEmptyDatabaseFile(shop) || !CreateEmptyDatabaseFile(catalog)) {
        std::fprintf(stderr, "mkdb: cannot write into %s\n", qPrintable(ProgramPath("data")));
        return 1;
    }
    {
        TF_DataModule dm(false);
        ConnectAccountDb("jxc.mdb.new");
        CreateAllTables();
        // Back to a single file: the staged database carries no journal beside it.
        RunSql("PRAGMA journal_mode=DELETE");
        {
            // The catalogue has its own connection.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kCatalogConn);
            db.setDatabaseName(catalog);
            if (!db.open()) throw DbError(catalog);
        }
        CreateCatalogTables();
    }
    for (const char* f : {"jxc.mdb", "codeinfo.dll"}) {
        QString target = ProgramPath(QStringLiteral("data/") + f);
        QFile::remove(target);
        QFile::remove(target + "-wal");
        QFile::remove(target + "-shm");
        if (!QFile::rename(target + ".new", target)) {
            std::fprintf(stderr, "mkdb: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}

// Creates the server database when it is missing, through the server's maintenance database.
void ensureServerDatabase(const InstallSettings::DatabaseServer& server) {
    const QString conn = QStringLiteral("mkdb_maintenance");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", conn);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        const QString password = InstallSettings::databasePassword();
        if (!password.isEmpty()) db.setPassword(password);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            throw DbError(
                QStringLiteral("%1:%2: %3").arg(server.host).arg(server.port).arg(db.lastError().text()));
        {
            // The statement ends before the connection closes: a prepared one outliving it cannot
            // be freed on the server any more.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("select 1 from pg_database where datname=?"));
            q.addBindValue(server.name);
            if (!q.exec()) throw DbError(q.lastError().text());
            const bool exists = q.next();
            q.finish();
            if (!exists) {
                // The name is an identifier, so it is checked rather than bound.
                static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
                if (!plain.match(server.name).hasMatch())
                    throw DbError(QStringLiteral("database name \"%1\": use lower-case letters, digits and _")
                                      .arg(server.name));
                QSqlQuery create(db);
                if (!create.exec(QStringLiteral("create database %1 encoding 'UTF8' template template0")
                                     .arg(server.name)))
                    throw DbError(create.lastError().text());
                std::fprintf(stdout, "mkdb: created database %s\n", qPrintable(server.name));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

int makeServerDatabase() {
    if (!InstallSettings::usesDatabaseServer()) {
        std::fprintf(stderr, "mkdb: %s does not name a database server ([database] engine=postgres)\n",
                     qPrintable(ProgramPath("vendrel.conf")));
        return 2;
    }
    if (InstallSettings::databasePasswordIsSample()) {
        std::fprintf(stderr, "mkdb: %s still holds the sample password of the shipped file; set the shop's own "
                             "login password in [database] password= first\n",
                     qPrintable(ProgramPath("vendrel.conf")));
        return 2;
    }
    // The file holds the server's password: its owner alone reads it.
    QFile::setPermissions(ProgramPath("vendrel.conf"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const InstallSettings::DatabaseServer server = InstallSettings::databaseServer();
    ensureServerDatabase(server);
    {
        TF_DataModule dm(false);
        ConnectAccountDb("jxc.mdb");
        // Creating the tables drops them first: a database that already holds a shop stays as it
        // is, whatever rights the login has on its tables.
        if (TableExists("jxc_xtcs")) {
            std::fprintf(stderr, "mkdb: database %s already holds a shop database; nothing changed\n",
                         qPrintable(server.name));
            return 1;
        }
        CreateAllTables();
    }
    std::fprintf(stdout, "mkdb: shop tables created in %s\n", qPrintable(server.name));
    // Every PC of the shop reads the stored credentials with this one installation key: it is made
    // here, once, to be copied into each PC's program folder before any of them saves a credential.
    if (!EnsureSecretKey()) {
        std::fprintf(stderr, "mkdb: cannot write %s\n", qPrintable(SecretKeyPath()));
        return 1;
    }
    std::fprintf(stdout, "mkdb: installation key %s: copy it into the program folder of every PC of the shop\n",
                 qPrintable(SecretKeyPath()));
    return 0;
}
} // namespace

namespace {
const char kUsage[] = "usage: mkdb [--server] [--] <program folder>\n"
                      "  makes data/jxc.mdb and data/codeinfo.dll in the folder, or with --server the\n"
                      "  shop database on the server that the folder's vendrel.conf names\n";
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ToolArguments args = ParseToolArguments(app.arguments().mid(1), {QStringLiteral("--server")});
    if (args.help) {
        std::fputs(kUsage, stderr);
        return 0;
    }
    if (args.error.isEmpty() && args.operands.size() != 1)
        args.error = args.operands.isEmpty() ? QStringLiteral("no program folder given")
                                             : QStringLiteral("more than one program folder given");
    if (!args.error.isEmpty()) {
        std::fprintf(stderr, "mkdb: %s\n%s", qPrintable(args.error), kUsage);
        return 2;
    }
    const bool server = args.options.contains(QStringLiteral("--server"));
    SetProgramFolder(args.operands.first());
    InitProductInfo();
    try {
        if (server) return makeServerDatabase();
        QDir().mkpath(ProgramPath("data"));
        return makeFiles();
    } catch (const DbError& e) {
        std::fprintf(stderr, "mkdb: %s\n", qPrintable(e.text()));
        return 1;
    }
}
