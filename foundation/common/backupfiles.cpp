/*
 * Copies, checks, restores and prunes shop databases, choosing SQLite's backup interface or
 * PostgreSQL's client tools by the dialect of the main connection. A copy goes to a ".part" file,
 * is opened again and verified, and takes the target's name after that. A restore runs the other
 * way in a fixed order: verify the file, let the caller's check see its layout, refuse while
 * others use the database, save a safety copy, replace the contents, reconnect. Errors travel as
 * text through an error pointer into BackupResult. The session supplies the working file and
 * account name, and the stored settings the folder and days for automatic backups.
 */
#include "backupfiles.h"
#include "dbmark.h"
#include "clock.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "dialect.h"
#include "installsettings.h"
#include "instancelock.h"
#include "oplog.h"
#include "session.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <sqlite3.h>

namespace {
// Must keep step with the pattern in IsBackupFileName: six two-digit groups joined by underscores.
// Pruning does not recognise a file stamped any other way.
const QString kStampFormat = QStringLiteral("yy_MM_dd_HH_mm_ss");

// The file reconnectMain opens again after a restore; a session that names no file falls back to
// the default one.
QString workingDbFile() {
    const QString f = session().CurDbFile;
    return f.isEmpty() ? QStringLiteral("jxc.mdb") : f;
}

// Asked of the main connection, so backup, verification, layout reading and restore agree on one
// engine. An archive of the other engine is therefore refused by VerifyBackupFile.
bool onServer() {
    return DialectOf(DataModule().database()) == Dialect::Postgres;
}

// ---- the embedded file ---------------------------------------------------------------------------

sqlite3* handleOf(const QSqlDatabase& db) {
    // Borrows the raw handle from Qt's driver; the connection still owns it, so it must not be
    // closed here. The type name is compared first because the cast below would misread another
    // driver's handle.
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// A null handle means SQLite could not even allocate the connection, so there is no object to ask
// for its message.
QString sqliteText(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Copies every page of src into dest. A writer of another connection may hold the lock for a
// moment: the step is retried for some seconds before it counts as failed.
bool sqliteCopy(sqlite3* src, sqlite3* dest, QString* error) {
    // Pages are written through dest, and a failed init leaves its reason on dest, not on src.
    // Init also fails while dest has a transaction open, which matters when dest is the live
    // database.
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main");
    if (!b) {
        *error = sqliteText(dest);
        return false;
    }
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 200; ++attempt) {
        // -1 asks for all remaining pages in one step, so success is SQLITE_DONE and not
        // SQLITE_OK. Busy and locked are the two results worth retrying: 200 tries with 25 ms
        // pauses add up to about 5 seconds, besides the connections' own busy timeouts.
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        QThread::msleep(25);
    }
    // Must run whatever the outcome: it releases the backup object and ends an unfinished write on
    // dest.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    // The backup interface records its errors on the destination connection, so that connection is
    // asked once more after the finish.
    if (sqlite3_errcode(dest) != SQLITE_OK && sqlite3_errcode(dest) != SQLITE_DONE) {
        *error = sqliteText(dest);
        return false;
    }
    return true;
}

// Owns one SQLite connection for the length of a scope, so the early returns of the functions
// below need no closing code.
struct SqliteFile {
    sqlite3* db = nullptr;
    ~SqliteFile() {
        // SQLite usually hands out a handle even when opening fails, and that one must be closed
        // as well.
        if (db) sqlite3_close_v2(db);
    }
    bool open(const QString& path, int flags, QString* error) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
            *error = sqliteText(db);
            return false;
        }
        // Lets statements on this connection wait up to 5 seconds for another program's lock
        // before they report busy.
        sqlite3_busy_timeout(db, 5000);
        return true;
    }
    // The first column of the first row as text; false with the engine's text on failure.
    bool single(const char* sql, QString* out, QString* error) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            *error = sqliteText(db);
            return false;
        }
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            *out = t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
        } else if (rc == SQLITE_DONE) {
            // No row counts as success with empty text, just as a NULL value does; a caller cannot
            // tell the two apart.
            out->clear();
        } else {
            *error = sqliteText(db);
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_finalize(st);
        return true;
    }
};

// Opened read-only, so checking a file cannot alter it. Both the integrity check and the presence
// of the parameters table are required: an intact database of some other program passes the first
// and fails the second.
bool verifySqlite(const QString& file, QString* error) {
    SqliteFile f;
    if (!f.open(file, SQLITE_OPEN_READONLY, error)) return false;
    QString v;
    if (!f.single("PRAGMA integrity_check", &v, error)) return false;
    // A sound database answers with the single row "ok"; otherwise the first row describes a
    // problem, and that text goes into the message.
    if (v != QLatin1String("ok")) {
        *error = QStringLiteral("数据库文件已损坏：") + v;
        return false;
    }
    if (!f.single("select count(*) from sqlite_master where type='table' and lower(name)='jxc_xtcs'", &v,
                  error))
        return false;
    if (v != QLatin1String("1")) {
        *error = QStringLiteral("该文件不是本系统的数据库");
        return false;
    }
    return true;
}

bool sqliteLayout(const QString& file, BackupLayout* layout, QString* error) {
    SqliteFile f;
    if (!f.open(file, SQLITE_OPEN_READONLY, error)) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(f.db,
                           "select lower(m.name), lower(p.name) from sqlite_master m, pragma_table_info(m.name) p "
                           "where m.type = 'table'",
                           -1, &st, nullptr) != SQLITE_OK) {
        *error = sqliteText(f.db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto text = [st](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
        };
        layout->tables[text(0)].insert(text(1));
    }
    sqlite3_finalize(st);
    // The loop ends on an error as well as on the last row; without this test a half-read layout
    // would pass as complete.
    if (rc != SQLITE_DONE) {
        *error = sqliteText(f.db);
        return false;
    }
    // The column is looked for first because selecting a missing one fails at prepare, and a file
    // without it should still yield its tables, with an empty version.
    if (layout->tables.value(QStringLiteral("jxc_xtcs")).contains(QStringLiteral("cs_employdate"))) {
        QString v;
        if (!f.single("select cs_employdate from jxc_xtcs order by id limit 1", &v, error)) return false;
        layout->version = v.trimmed();
    }
    return true;
}

bool backupSqlite(const QString& tmp, QString* error) {
    // Reads through the program's own open connection instead of opening the file a second time.
    sqlite3* src = handleOf(DataModule().database());
    if (!src) {
        *error = QStringLiteral("数据库未连接");
        return false;
    }
    SqliteFile dest;
    if (!dest.open(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)) return false;
    if (!sqliteCopy(src, dest.db, error)) return false;
    // The copy is one self-contained file: no journal beside it.
    QString mode;
    return dest.single("PRAGMA journal_mode=DELETE", &mode, error);
}

// Unlike backupSqlite it opens the source by path, so it can copy an account set that is not the
// connected one.
bool copySqliteFile(const QString& source, const QString& tmp, QString* error) {
    SqliteFile src;
    if (!src.open(source, SQLITE_OPEN_READONLY, error)) return false;
    SqliteFile dest;
    if (!dest.open(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)) return false;
    if (!sqliteCopy(src.db, dest.db, error)) return false;
    QString mode;
    return dest.single("PRAGMA journal_mode=DELETE", &mode, error);
}

// The same page copy with the roles reversed: the live connection is the destination. Statements
// still open on it would block the copy, which is why RestoreDatabaseFrom closes them before
// calling.
bool restoreSqlite(const QString& file, QString* error) {
    sqlite3* live = handleOf(DataModule().database());
    if (!live) {
        *error = QStringLiteral("数据库未连接");
        return false;
    }
    SqliteFile src;
    if (!src.open(file, SQLITE_OPEN_READONLY, error)) return false;
    return sqliteCopy(src.db, live, error);
}

// ---- the server ------------------------------------------------------------------------------------

struct ServerTarget {
    QString host, user, name;
    int port = 5432;
};

ServerTarget serverTarget() {
    const QSqlDatabase db = DataModule().database();
    // Qt reports a port that was not set as a number below 1; PostgreSQL's usual port then takes
    // its place.
    return {db.hostName(), db.userName(), db.databaseName(), db.port() > 0 ? db.port() : 5432};
}

// An empty host or user is left out so that the tool applies its own default. "--no-password"
// makes it fail instead of waiting for a prompt nobody can answer.
QStringList connectionArgs(const ServerTarget& t) {
    QStringList args;
    if (!t.host.isEmpty()) args << "--host=" + t.host;
    args << "--port=" + QString::number(t.port);
    if (!t.user.isEmpty()) args << "--username=" + t.user;
    args << "--no-password";
    return args;
}

// Runs one of the server's client tools; the password reaches it through its environment only.
bool runTool(const QString& program, const QStringList& args, QByteArray* out, QString* error,
             const QString& options = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString password = InstallSettings::databasePassword();
    if (!password.isEmpty()) env.insert("PGPASSWORD", password);
    env.insert("PGCONNECT_TIMEOUT", "10");
    if (!options.isEmpty()) env.insert("PGOPTIONS", options);
    p.setProcessEnvironment(env);
    p.start(program, args);
    // A program that is not installed shows up here, so the message names the client tools rather
    // than a database error.
    if (!p.waitForStarted(10000)) {
        *error = program + QStringLiteral("：无法启动（需要安装数据库服务器的客户端工具）");
        return false;
    }
    // Ends the tool's standard input, so it meets end of file instead of waiting for more.
    p.closeWriteChannel();
    p.waitForFinished(3600 * 1000);
    if (out) *out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // The tool's messages come in the system's local encoding; they are cut to 600 characters
        // to stay readable in a dialog or log line. Silence gets a general text.
        const QString text = QString::fromLocal8Bit(p.readAllStandardError()).trimmed().left(600);
        *error = program + QStringLiteral("：") + (text.isEmpty() ? QStringLiteral("执行失败") : text);
        return false;
    }
    return true;
}

// Listing an archive's contents needs no server connection. The tool's own error is replaced by a
// plain refusal, since the usual cause is a file of another kind.
bool verifyServerDump(const QString& file, QString* error) {
    QByteArray listing;
    // An absolute path: a typed name that starts with "-" is never taken for an option.
    if (!runTool("pg_restore", {"--list", QFileInfo(file).absoluteFilePath()}, &listing, error)) {
        *error = QStringLiteral("该文件不是本系统的数据库备份");
        return false;
    }
    // Matches the entry that defines the table, such as "TABLE public jxc_xtcs". "TABLE DATA
    // public jxc_xtcs" does not match, and neither does a longer name such as jxc_xtcs_old,
    // because the underscore counts as part of the word.
    static const QRegularExpression table(QStringLiteral("\\bTABLE \\S+ jxc_xtcs\\b"));
    if (!table.match(QString::fromUtf8(listing)).hasMatch()) {
        *error = QStringLiteral("该文件不是本系统的数据库备份");
        return false;
    }
    return true;
}

// The tables and columns from the archive's own definitions, the version from its parameters row.
bool serverDumpLayout(const QString& file, BackupLayout* layout, QString* error) {
    // Made absolute for the same reason as in verifyServerDump.
    const QString path = QFileInfo(file).absoluteFilePath();
    QByteArray ddl;
    if (!runTool("pg_restore", {"--schema-only", "--file=-", path}, &ddl, error)) return false;
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE (?:\\w+\\.)?\"?(\\w+)\"? \\($"));
    static const QRegularExpression column(QStringLiteral("^\\s+\"?(\\w+)\"? "));
    // The state of the line reader: empty while outside a definition, otherwise the table whose
    // columns are being collected. "CREATE TABLE public.jxc_admin (" sets it to jxc_admin, an
    // indented "a_name character varying(50)," adds a_name, and the line starting with ")" clears
    // it.
    QString table;
    for (const QString& line : QString::fromUtf8(ddl).split('\n')) {
        if (table.isEmpty()) {
            const QRegularExpressionMatch m = create.match(line);
            if (m.hasMatch()) {
                table = m.captured(1).toLower();
                // The lookup alone creates the entry, so a table without columns is listed too.
                layout->tables[table];
            }
            continue;
        }
        if (line.startsWith(QLatin1Char(')'))) {
            table.clear();
            continue;
        }
        const QRegularExpressionMatch m = column.match(line);
        // A table constraint is indented like a column and would otherwise be recorded as a column
        // named "constraint".
        if (m.hasMatch() && !line.trimmed().startsWith(QLatin1String("CONSTRAINT ")))
            layout->tables[table].insert(m.captured(1).toLower());
    }
    // Without the version column the layout is already complete, and a second run of the tool is
    // spared.
    if (!layout->tables.value(QStringLiteral("jxc_xtcs")).contains(QStringLiteral("cs_employdate"))) return true;
    QByteArray data;
    if (!runTool("pg_restore", {"--data-only", "--table=jxc_xtcs", "--file=-", path}, &data, error)) return false;
    // COPY public.jxc_xtcs (id, ..., cs_employdate, ...) FROM stdin; then one line per row.
    static const QRegularExpression copy(QStringLiteral("^COPY (?:\\w+\\.)?\"?jxc_xtcs\"? \\((.*)\\) FROM stdin;$"));
    const QStringList lines = QString::fromUtf8(data).split('\n');
    // Stops one line early because the row is read from the line after the COPY header.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QRegularExpressionMatch m = copy.match(lines[i]);
        if (!m.hasMatch()) continue;
        QStringList names = m.captured(1).split(QStringLiteral(", "));
        for (QString& n : names) n = n.remove('"').toLower();
        const int at = names.indexOf(QStringLiteral("cs_employdate"));
        const QStringList values = lines[i + 1].split('\t');
        // Names and values share their positions: with "id, cs_employdate" the index is 1, and the
        // row "7, tab, 12" gives "12". A "\." in the row's place means the table is empty and "\N"
        // means NULL; both leave the version empty.
        if (at >= 0 && at < values.size() && lines[i + 1] != QLatin1String("\\.") && values[at] != QLatin1String("\\N"))
            layout->version = values[at].trimmed();
        break;
    }
    return true;
}

// The custom format is needed because pg_restore, which verifies and restores these files, does
// not read plain SQL scripts.
bool backupServer(const QString& tmp, QString* error) {
    const ServerTarget t = serverTarget();
    QStringList args = connectionArgs(t);
    args << "--format=custom"
         << "--no-owner"
         << "--file=" + tmp << "--dbname=" + t.name;
    return runTool("pg_dump", args, nullptr, error);
}

bool restoreServer(const QString& file, QString* error) {
    const ServerTarget t = serverTarget();
    QStringList args = connectionArgs(t);
    // One transaction: a restore that fails part-way leaves the database as it was. A table that a
    // counter PC holds is waited for a bounded time, then the restore fails and says so.
    args << "--clean"
         << "--if-exists"
         << "--no-owner"
         << "--no-privileges"
         << "--single-transaction"
         << "--exit-on-error"
         << "--dbname=" + t.name << QFileInfo(file).absoluteFilePath();
    return runTool("pg_restore", args, nullptr, error, QStringLiteral("-c lock_timeout=15000"));
}

// What else has the working database open, as a text naming it; empty when nothing does. On this PC
// the counter program holds its lock file; on the server every other session of the database
// counts (this program's own connections excepted).
QString otherUsers() {
    if (!onServer()) {
        // Being able to take the counter program's lock shows that it is not running.
        InstanceLock counter(QStringLiteral("mqKasselt"));
        return counter.acquire() ? QString() : QStringLiteral("收银程序");
    }
    // Process ids of this program's own sessions, kept as text to compare with the query's second
    // column. The catalog connection counts when it is open on the same database; passing false
    // keeps the lookup from opening it.
    QStringList own{QString::number(GetSqlValue(QStringLiteral("select pg_backend_pid()")).toInt())};
    const QSqlDatabase catalog = QSqlDatabase::database(kCatalogConn, false);
    if (catalog.isOpen() && catalog.databaseName() == DataModule().database().databaseName()) {
        QSqlQuery q(catalog);
        if (q.exec(QStringLiteral("select pg_backend_pid()")) && q.next()) own << q.value(0).toString();
    }
    QStringList users;
    // Gives "program@host" for each client session. A session without an application name gets a
    // general one, and one without a client address, as over a local socket, shows "local". Server
    // background processes are filtered out.
    QSqlQuery q = SelectSql(
        QStringLiteral("select coalesce(nullif(application_name, ''), '未知程序') || '@' || "
                       "coalesce(host(client_addr), 'local'), pid from pg_stat_activity "
                       "where datname = current_database() and backend_type = 'client backend'"));
    while (q.next())
        if (!own.contains(q.value(1).toString())) users << q.value(0).toString();
    q.finish();
    // Several sessions of one program on one host are named once.
    users.removeDuplicates();
    return users.join(QStringLiteral("、"));
}

void reconnectMain() {
    ConnectAccountDb(workingDbFile());
}

// Empty until SetBackupTimerControl is called. Keeping it inside the function avoids depending on
// the order in which static objects are set up.
std::function<void(int)>& timerControl() {
    static std::function<void(int)> c;
    return c;
}
} // namespace

// Replaces one character by one, so "A/B:1" becomes "A_B_1", while "..A" becomes "A". The result
// can be empty, so a backup name may consist of the time alone.
QString SafeFileStem(const QString& text) {
    QString s;
    for (const QChar c : text) {
        const bool bad = c.unicode() < 0x20 || c == QChar(0x7f) || QStringLiteral("/\\:*?\"<>|").contains(c);
        s += bad ? QChar('_') : c;
    }
    s = s.trimmed();
    while (s.startsWith('.'))
        s.remove(0, 1);
    return s;
}

QString BackupFileName(const QString& title, const QDateTime& at) {
    return SafeFileStem(title) + at.toString(kStampFormat) + QStringLiteral(".DAT");
}

QString BackupFilePath(const QString& folder, const QString& title, const QDateTime& at) {
    // Ends with exactly one added separator at most: "D:/bak" and "D:/bak/" lead to the same path.
    QString f = QDir::fromNativeSeparators(folder.trimmed());
    if (!f.endsWith('/')) f += '/';
    return f + BackupFileName(title, at);
}

bool IsBackupFileName(const QString& fileName) {
    // Anchored at the end only, so whatever stem precedes the time is accepted, even none. The
    // ending must be in capitals.
    static const QRegularExpression pattern(
        QStringLiteral("\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.DAT$"));
    return pattern.match(fileName).hasMatch();
}

// Writes a verified copy into targetFile through a ".part" file beside it.
static BackupResult writeVerified(const QString& targetFile,
                                  const std::function<bool(const QString&, QString*)>& copy,
                                  bool sqliteCopyFile) {
    BackupResult r;
    r.file = targetFile;
    const QFileInfo target(targetFile);
    if (!target.absoluteDir().exists()) {
        r.error = QStringLiteral("备份目录不存在：") + QDir::toNativeSeparators(target.absolutePath());
        return r;
    }
    const QString tmp = targetFile + QStringLiteral(".part");
    // A remnant of an interrupted run must not become the base of the new copy.
    QFile::remove(tmp);
    bool done = copy(tmp, &r.error);
    // Account sets are SQLite files even when the working database is on a server, so their copies
    // bypass VerifyBackupFile, which would choose by the main connection.
    if (done) done = sqliteCopyFile ? verifySqlite(tmp, &r.error) : VerifyBackupFile(tmp, &r.error);
    // QFile::rename does not overwrite, so an older target has to go first; that waits until the
    // new copy has passed verification.
    if (done && target.exists() && !QFile::remove(targetFile)) {
        r.error = QStringLiteral("无法替换文件：") + QDir::toNativeSeparators(targetFile);
        done = false;
    }
    if (done && !QFile::rename(tmp, targetFile)) {
        r.error = QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(targetFile);
        done = false;
    }
    if (!done) QFile::remove(tmp);
    r.ok = done;
    return r;
}

BackupResult BackupDatabaseTo(const QString& targetFile) {
    return writeVerified(
        targetFile,
        [](const QString& tmp, QString* e) {
            return onServer() ? backupServer(tmp, e) : backupSqlite(tmp, e);
        },
        false);
}

BackupResult CopyDatabaseFile(const QString& sourceFile, const QString& targetFile) {
    if (!QFileInfo(sourceFile).isFile()) {
        BackupResult r;
        r.file = targetFile;
        r.error = QStringLiteral("文件不存在：") + QDir::toNativeSeparators(sourceFile);
        return r;
    }
    // Capturing the source by reference is fine because writeVerified calls the function before it
    // returns.
    return writeVerified(
        targetFile,
        [&sourceFile](const QString& tmp, QString* e) { return copySqliteFile(sourceFile, tmp, e); }, true);
}

// Answers from the installation settings, whereas onServer looks at the main connection.
bool WorkingDatabaseOnServer() {
    return InstallSettings::usesDatabaseServer();
}

bool VerifyBackupFile(const QString& file, QString* error) {
    QString dummy;
    // Callers may pass null when they do not want the reason; a local string then takes the text.
    QString& e = error ? *error : dummy;
    if (!QFileInfo(file).isFile()) {
        e = QStringLiteral("文件不存在：") + QDir::toNativeSeparators(file);
        return false;
    }
    return onServer() ? verifyServerDump(file, &e) : verifySqlite(file, &e);
}

// The layout must not be null. It is emptied first, so nothing remains of an earlier file, but
// after a failure it may be partly filled and should not be used.
bool ReadBackupLayout(const QString& file, BackupLayout* layout, QString* error) {
    QString dummy;
    QString& e = error ? *error : dummy;
    *layout = BackupLayout();
    if (!QFileInfo(file).isFile()) {
        e = QStringLiteral("文件不存在：") + QDir::toNativeSeparators(file);
        return false;
    }
    return onServer() ? serverDumpLayout(file, layout, &e) : sqliteLayout(file, layout, &e);
}

// The returns before the slots are closed leave the working database as it was, so a new
// precondition belongs above that point. From there on the function has to reach the reconnect.
BackupResult RestoreDatabaseFrom(const QString& file, const QString& safetyFolder, const RestoreCheck& check) {
    BackupResult r;
    r.file = file;
    if (!VerifyBackupFile(file, &r.error)) return r;
    if (check) {
        BackupLayout layout;
        if (!ReadBackupLayout(file, &layout, &r.error)) return r;
        // The check's answer serves as both verdict and message: empty text lets the restore go
        // on.
        r.error = check(layout);
        if (!r.error.isEmpty()) return r;
    }
    // A program that writes on while its database is replaced would lose what it writes and hand out
    // its numbers again: it is closed first.
    if (const QString users = otherUsers(); !users.isEmpty()) {
        r.error = QStringLiteral("数据库正在被其它程序使用（%1），请先关闭它们再恢复数据！").arg(users);
        return r;
    }
    // A name of its own, so that restoring a safety copy again never overwrites the file it reads.
    const QDateTime now = Clock::now();
    const QString stem = session().CurAccountName + QStringLiteral("恢复前");
    QString safetyFile = BackupFilePath(safetyFolder, stem, now);
    // The time has a resolution of one second, so two restores within it would collide. The number
    // goes before the time, as in "恢复前2" plus the stamp, which keeps the name recognisable to
    // IsBackupFileName.
    for (int n = 2; QFileInfo::exists(safetyFile); ++n)
        safetyFile = BackupFilePath(safetyFolder, stem + QString::number(n), now);
    const BackupResult safety = BackupDatabaseTo(safetyFile);
    if (!safety.ok) {
        r.error = QStringLiteral("无法保存当前数据库的安全副本：") + safety.error;
        return r;
    }
    // Set before the replacement starts, so the caller can name the safety copy even when the
    // restore then fails.
    r.safetyCopy = safety.file;
    // No query of ours may hold the database while it is replaced.
    if (F_DataModule) F_DataModule->closeSlots(kMainConn);
    r.ok = onServer() ? restoreServer(file, &r.error) : restoreSqlite(file, &r.error);
    try {
        // Runs after a failed restore too, because the program goes on working with the main
        // connection.
        reconnectMain();
        // A program that started on the database as it was finds by the new mark that it was
        // restored under it. A file from before the marks has none, which differs from any mark too.
        if (r.ok && TableExists(QStringLiteral("jxc_dbmark"))) RenewDatabaseMark();
    } catch (const std::exception&) {
        // An error from the restore itself is kept, as it explains more than the failed reconnect
        // that followed.
        if (r.ok) r.error = QStringLiteral("数据库无法重新连接");
        r.ok = false;
    } catch (...) {
        if (r.ok) r.error = QStringLiteral("数据库无法重新连接");
        r.ok = false;
    }
    return r;
}

int PruneBackupFiles(const QString& folder, int days) {
    if (days <= 0 || folder.trimmed().isEmpty()) return 0;
    // Counting from midnight makes the outcome the same at whatever hour of the day the pruning
    // runs.
    const QDateTime midnight(Clock::now().date(), QTime(0, 0));
    QDir dir(QDir::fromNativeSeparators(folder.trimmed()));
    int deleted = 0;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.DAT")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        // The name filter above ignores case and accepts foreign files ending in .DAT; this test
        // keeps those from being deleted.
        if (!IsBackupFileName(f.fileName())) continue;
        const qint64 age = f.lastModified().msecsTo(midnight);
        // With 3 days, a file from 01:00 three days before today is 2 days 23 hours old at
        // midnight and stays; one an hour older than 3 days goes. The 64-bit factor is needed
        // because 25 days are already 2,160,000,000 ms, more than an int holds. Files that cannot
        // be removed are not counted.
        if (age > qint64(days) * 86400 * 1000 && QFile::remove(f.absoluteFilePath())) ++deleted;
    }
    return deleted;
}

int deleteBackupFiles(const QString& folder) {
    return PruneBackupFiles(folder, StoredBackupDays());
}

// A missing or non-numeric setting reads as 0, which PruneBackupFiles takes as keeping everything.
int StoredBackupDays() {
    return GetSqlValue("select back_days from jxc_backup order by id limit 1").toInt();
}

QString StoredBackupFolder() {
    return GetSqlValue("select back_path from jxc_backup order by id limit 1").trimmed();
}

BackupResult backupDatabase() {
    BackupResult r;
    const QString folder = StoredBackupFolder();
    if (folder.isEmpty()) {
        // No stored folder means automatic backup is switched off, which is not a failure; the
        // empty file name tells the caller that nothing was written.
        r.ok = true;
        return r;
    }
    r = BackupDatabaseTo(BackupFilePath(folder, session().CurAccountName, Clock::now()));
    try {
        WriteLog(r.ok ? QStringLiteral("自动备份数据库：") + QDir::toNativeSeparators(r.file)
                      : QStringLiteral("自动备份数据库失败：") + r.error);
    } catch (...) {
        // The backup's own outcome matters more than its log line.
    }
    // Runs after a failed backup as well, and its count is not reported.
    deleteBackupFiles(folder);
    return r;
}

// Replaces an earlier control; an empty function takes it away again.
void SetBackupTimerControl(std::function<void(int)> control) {
    timerControl() = std::move(control);
}

void ArmBackupTimer(int ms) {
    // Does nothing while no control is installed, so the timer may be armed without a main window.
    if (timerControl()) timerControl()(ms);
}
