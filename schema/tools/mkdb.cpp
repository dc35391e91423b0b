// Makes the empty database files of the program folder from the table declarations:
// data/jxc.mdb (the shop database) and data/codeinfo.dll (the account-set catalogue).
#include "createtable.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "dberror.h"
#include "productinfo.h"
#include "programfolder.h"
#include "recreate.h"
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: mkdb <program folder>\n");
        return 2;
    }
    SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(ProgramPath("data"));
    InitProductInfo();
    try {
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
    } catch (const DbError& e) {
        std::fprintf(stderr, "mkdb: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
