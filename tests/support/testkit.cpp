/*
 * Gives each database test its own folder and database, and lets it run windows without a user.
 * DbTest copies a prepared template, a SQLite file or a PostgreSQL database depending on
 * VD_TEST_ENGINE, then installs the scripted message boxes and modal runner as the interface
 * seams. A test queues the boxes and windows it expects, works the widgets through Drive and reads
 * results with rows() and value(). TearDown verifies that both queues were used up before it
 * closes and drops the database.
 */
#include "testkit.h"
#include "clock.h"
#include "createtable.h"
#include "dataaccess.h"
#include "dberror.h"
#include "errorhandler.h"
#include "productinfo.h"
#include "programfolder.h"
#include "recreate.h"
#include "session.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
const char* kindName(ScriptedMessages::Kind k) {
    if (k == ScriptedMessages::Ask3) return "yes/no/cancel question";
    return k == ScriptedMessages::Info ? "info" : k == ScriptedMessages::Ask ? "question" : "error";
}
} // namespace

// Each box is logged in seen and compared with the front of the queue only, so order matters. A
// mismatch still consumes the entry, and the result is then false with answer3 untouched, which is
// why askYesNoCancel presets it to Cancel.
bool ScriptedMessages::take(Kind kind, const QString& text, const QString& caption, Answer* answer3) {
    seen << caption + "|" + text;
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected " << kindName(kind) << " box: [" << caption.toStdString() << "] "
                      << text.toStdString();
        return false;
    }
    Expect e = m_script.front();
    m_script.pop_front();
    const bool match = e.kind == kind && (e.partial ? text.contains(e.text) : text == e.text);
    if (!match) {
        ADD_FAILURE() << "expected " << kindName(e.kind) << " box \"" << e.text.toStdString() << "\", got "
                      << kindName(kind) << " box \"" << text.toStdString() << "\"";
        return false;
    }
    if (answer3) *answer3 = e.answer3;
    return e.answer;
}

void ScriptedMessages::info(const QString& text, const QString& caption) { take(Info, text, caption); }
bool ScriptedMessages::ask(const QString& text, const QString& caption) { return take(Ask, text, caption); }
void ScriptedMessages::error(const QString& text, const QString& caption) { take(Error, text, caption); }
MessageSeam::Answer ScriptedMessages::askYesNoCancel(const QString& text, const QString& caption) {
    // A box the script did not expect is answered Cancel: nothing is lost.
    Answer a = Answer::Cancel;
    take(Ask3, text, caption, &a);
    return a;
}

// Clears the queue after reporting, so a test may verify midway and TearDown will not report the
// same entries again.
void ScriptedMessages::verify() {
    for (const Expect& e : m_script)
        ADD_FAILURE() << "expected " << kindName(e.kind) << " box never came: " << e.text.toStdString();
    m_script.clear();
}

// The front entry may name either the class or the object name of the dialog. An unexpected window
// is never shown: it fails the test and returns Rejected, so the calling code goes on instead of
// blocking.
int ScriptedModalRunner::run(QDialog& dialog) {
    const QString cls = QString::fromLatin1(dialog.metaObject()->className());
    if (m_script.empty() || (m_script.front().first != cls && m_script.front().first != dialog.objectName())) {
        ADD_FAILURE() << "unexpected modal window " << cls.toStdString();
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, because the script may open a further modal window,
    // which re-enters run() and must find the next entry in front.
    auto script = std::move(m_script.front().second);
    m_script.pop_front();
    // The window is shown (its activation runs) and the script works it; the result is its own.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    // Delivers the events that show() posted, so the script finds the window as a user would.
    QApplication::processEvents();
    int r = script(dialog);
    if (dialog.isVisible()) dialog.hide();
    return r;
}

void ScriptedModalRunner::verify() {
    for (const auto& e : m_script) ADD_FAILURE() << "expected modal window never opened: " << e.first.toStdString();
    m_script.clear();
}

// findChild() looks at descendants only, so the root is compared first. Gives null when nothing
// has the name.
QWidget* Drive::find(QWidget* root, const QString& name) {
    if (root->objectName() == name) return root;
    return root->findChild<QWidget*>(name);
}

// Handlers of aboutToShow may fill or relabel the menu, so the signal is sent before the actions
// are read. The menu does not pop up, and submenus are not searched.
QAction* Drive::menuItem(QMenu* menu, const QString& text) {
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

// Presses in the middle of the handle, moves halfway, then fully, and releases. With a 10 by 10
// handle and by = (40, 0) the points are (5, 5), (25, 5), (45, 5) and (45, 5), the screen
// positions being these plus the frozen origin.
void Drive::drag(QWidget* handle, const QPoint& by) {
    // The screen points are fixed when the drag begins: the handle moves under the mouse.
    const QPointF from(handle->width() / 2.0, handle->height() / 2.0);
    const QPointF to = from + QPointF(by);
    const QPointF origin = handle->mapToGlobal(QPointF(0, 0));
    auto send = [handle, origin](QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                                 Qt::MouseButtons held) {
        QMouseEvent e(type, at, origin + at, button, held, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move has no button of its own; the pressed one appears only in the held buttons, as in
    // real Qt events.
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// QAbstractButton::click() does nothing on a disabled button, so a test has to check the effect
// and not just the call.
void Drive::click(QWidget* root, const QString& name) {
    auto* b = get<QAbstractButton>(root, name);
    if (b) b->click();
}

// Sends one press and release per character straight to the widget. The key code is 0 and only the
// text is set, so code that looks at key codes does not react; use key() for that.
void Drive::type(QWidget* root, const QString& name, const QString& text) {
    QWidget* w = find(root, name);
    if (!w) {
        ADD_FAILURE() << "no widget " << name.toStdString();
        return;
    }
    w->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// The opposite of type(): the events carry a key code and modifiers but no text, which suits
// Enter, arrows or shortcuts handled by the widget.
void Drive::key(QWidget* target, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &release);
}

// Read once per process; changing the variable later has no effect.
bool OnServer() {
    static const bool server = qgetenv("VD_TEST_ENGINE").trimmed().toLower() == "postgres";
    return server;
}

namespace {
const QString kAdminConn = QStringLiteral("vd_test_admin");

// A variable that is set but blank counts as unset.
QString env(const char* name, const QString& fallback) {
    const QString v = QString::fromLocal8Bit(qgetenv(name)).trimmed();
    return v.isEmpty() ? fallback : v;
}

// The maintenance connection that makes and drops the test databases.
QSqlDatabase adminDb() {
    if (QSqlDatabase::contains(kAdminConn)) {
        // The false keeps Qt from opening the connection by itself. A closed one is set up again
        // under the same name, since a second addDatabase() would replace it and invalidate the
        // handles in use.
        QSqlDatabase db = QSqlDatabase::database(kAdminConn, false);
        if (db.isOpen()) return db;
    }
    QSqlDatabase db = QSqlDatabase::contains(kAdminConn) ? QSqlDatabase::database(kAdminConn, false)
                                                         : QSqlDatabase::addDatabase("QPSQL", kAdminConn);
    db.setHostName(env("PGHOST", "localhost"));
    db.setPort(env("PGPORT", "5432").toInt());
    db.setUserName(env("PGUSER", "postgres"));
    // Connects to the stock postgres database, because a server does not drop the database a
    // session is connected to.
    db.setDatabaseName(QStringLiteral("postgres"));
    if (!db.open()) throw DbError("test server: " + db.lastError().text());
    // Silences notices such as the one "drop database if exists" gives for a missing name.
    QSqlQuery(db).exec(QStringLiteral("set client_min_messages to warning"));
    return db;
}

void adminExec(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(adminDb());
    // The server prepares no create or drop database: those run as they stand.
    if (params.isEmpty()) {
        if (!q.exec(sql)) throw DbError(q.lastError().text() + "\n" + sql);
        return;
    }
    if (!q.prepare(sql)) throw DbError(q.lastError().text() + "\n" + sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec()) throw DbError(q.lastError().text() + "\n" + sql);
}

// Compares the stored name exactly. Unquoted names are stored in lower case, so the argument must
// be lower case too.
bool databaseExists(const QString& name) {
    QSqlQuery q(adminDb());
    q.prepare(QStringLiteral("select 1 from pg_database where datname=?"));
    q.addBindValue(name);
    if (!q.exec()) throw DbError(q.lastError().text());
    return q.next();
}
} // namespace

// First column of the first row as text; no row and a null both give an empty string. Failing SQL
// throws DbError with the statement attached.
QString TestServer::adminValue(const QString& sql, const QVariantList& params) {
    QSqlQuery q(adminDb());
    const bool ok = params.isEmpty() ? q.exec(sql) : [&] {
        if (!q.prepare(sql)) return false;
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params.at(i));
        return q.exec();
    }();
    if (!ok) throw DbError(q.lastError().text() + "\n" + sql);
    return q.next() ? q.value(0).toString() : QString();
}

void TestServer::pointFolderAt(const QString& folder, const QString& database) {
    QSettings conf(folder + "/vendrel.conf", QSettings::IniFormat);
    conf.setValue("database/engine", "postgres");
    conf.setValue("database/host", env("PGHOST", "localhost"));
    conf.setValue("database/port", env("PGPORT", "5432"));
    conf.setValue("database/name", database);
    conf.setValue("database/user", env("PGUSER", "postgres"));
    // Forces the file to disk now, so that whoever reads the folder's settings next sees the test
    // database.
    conf.sync();
}

// Finds or builds the database that createDatabase() copies, so the tables are created once per
// build and not once per test.
QString TestServer::templateName() {
    static QString name;
    if (!name.isEmpty()) return name;
    // One template per test binary and build of it: a rebuilt binary (new declarations) gets a new one.
    const QFileInfo self(QCoreApplication::applicationFilePath());
    QString base = self.fileName().toLower();
    // The name goes unquoted into SQL, hence only lower case letters, digits and underscores. Its
    // length stays below PostgreSQL's 63 bytes: 4 + 40 + 1 + 10 = 55, and 57 with the "_b" of the
    // build.
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    const QByteArray stamp = QCryptographicHash::hash(
        (self.absoluteFilePath() + QString::number(self.lastModified().toMSecsSinceEpoch()) +
         QString::number(self.size()))
            .toUtf8(),
        QCryptographicHash::Sha256);
    const QString tmpl =
        QStringLiteral("vdt_%1_%2").arg(base.left(40), QString::fromLatin1(stamp.toHex().left(10)));
    // The binary's processes run side by side: the first one builds the template, the others wait.
    adminExec(QStringLiteral("select pg_advisory_lock(hashtext(?))"), {tmpl});
    try {
        if (!databaseExists(tmpl)) {
            // Built under another name and renamed as the last step, so an interrupted build is
            // never taken for a finished template; its remains are dropped by the next attempt.
            const QString build = tmpl + "_b";
            adminExec("drop database if exists " + build);
            // template0 allows an encoding other than the server's default, which template1 may
            // refuse.
            adminExec("create database " + build + " template template0 encoding 'UTF8'");
            {
                QTemporaryDir dir;
                SetProgramFolder(dir.path());
                pointFolderAt(dir.path(), build);
                InitProductInfo();
                // Lives in the inner block so that its connection is gone before the rename, which
                // PostgreSQL refuses while anyone is connected.
                TF_DataModule dm(false);
                ConnectAccountDb("jxc.mdb");
                CreateAllTables();
                // The tests read whole columns with SQLite's group_concat; the server gets the same
                // aggregate in the test databases only (the programs never use it).
                // Numbers in it read as SQLite writes them: numeric(28,6) text loses its trailing zeros.
                RunSql("create function vd_trim_numbers(v text) returns text language sql immutable as $$ "
                       "select regexp_replace(regexp_replace(v, '\\.000000(?![0-9])', '', 'g'), "
                       "'(\\.[0-9]*[1-9])0+(?![0-9])', '\\1', 'g') $$");
                // The state starts as null, so the first value is taken without a separator, and
                // null values are skipped: 'a', null, 'b' gives 'a,b'.
                RunSql(
                    "create function vd_concat_step(acc text, val text, sep text) returns text language sql "
                    "immutable as $$ select case when val is null then acc when acc is null then "
                    "vd_trim_numbers(val) else acc || sep || vd_trim_numbers(val) end $$");
                RunSql(
                    "create function vd_concat_step(acc text, val text) returns text language sql immutable "
                    "as $$ select vd_concat_step(acc, val, ',') $$");
                RunSql("create aggregate group_concat(text, text) (sfunc = vd_concat_step, stype = text)");
                RunSql("create aggregate group_concat(text) (sfunc = vd_concat_step, stype = text)");
                // Numbers need an overload of their own, as PostgreSQL does not cast numeric to
                // text implicitly when it resolves a call.
                RunSql("create function vd_concat_step(acc text, val numeric) returns text language sql "
                       "immutable "
                       "as $$ select vd_concat_step(acc, val::text, ',') $$");
                RunSql("create aggregate group_concat(numeric) (sfunc = vd_concat_step, stype = text)");
            }
            SetProgramFolder(QString());
            adminExec("alter database " + build + " rename to " + tmpl);
        }
    } catch (...) {
        // Without the release, the other processes would wait for as long as this one stays
        // connected.
        adminExec(QStringLiteral("select pg_advisory_unlock(hashtext(?))"), {tmpl});
        throw;
    }
    adminExec(QStringLiteral("select pg_advisory_unlock(hashtext(?))"), {tmpl});
    // Remembered only after success, so a call after a failure tries again.
    name = tmpl;
    return name;
}

// Process number and counter keep parallel binaries apart: the second database of process 4711 is
// vdx_4711_2. The drop removes one left by an earlier process that had the same number.
QString TestServer::createDatabase() {
    static int serial = 0;
    const QString tmpl = templateName();
    const QString name = QStringLiteral("vdx_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    adminExec("drop database if exists " + name);
    adminExec("create database " + name + " template " + tmpl);
    return name;
}

void TestServer::dropDatabase(const QString& name) {
    // The force option ends sessions still connected, which would otherwise make the drop fail. An
    // empty name does nothing.
    if (!name.isEmpty()) adminExec("drop database if exists " + name + " with (force)");
}

// Builds the SQLite template on the first call and returns the same path afterwards; the static
// folder keeps the file until the process ends.
QString TemplateDatabase() {
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty()) return path;
    InitProductInfo();
    SetProgramFolder(dir.path());
    QDir().mkpath(dir.path() + "/data");
    path = dir.path() + "/data/jxc.mdb";
    CreateEmptyDatabaseFile(path);
    {
        TF_DataModule dm(false);
        ConnectAccountDb("jxc.mdb");
        CreateAllTables();
        // Takes the file out of any WAL mode, so all data is in the one file that SetUp copies and
        // none in a side file.
        RunSql("PRAGMA journal_mode=DELETE");
    }
    return path;
}

void DbTest::SetUp() {
    folder = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(folder->isValid());
    QDir().mkpath(folder->path() + "/data");
    if (OnServer()) {
        serverDatabase = TestServer::createDatabase();
        // The folder keeps its usual shape; the file is not used.
        QFile placeholder(folder->path() + "/data/jxc.mdb");
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
        TestServer::pointFolderAt(folder->path(), serverDatabase);
        InitProductInfo();
    } else {
        ASSERT_TRUE(QFile::copy(TemplateDatabase(), folder->path() + "/data/jxc.mdb"));
    }
    // Has to follow the template calls above, since their first run points the program folder
    // elsewhere.
    SetProgramFolder(folder->path());
    // The programs' lock files of the test's own: another test's (or a real program's) never count.
    qputenv("VENDREL_LOCK_DIR", QFile::encodeName(folder->path() + "/locks"));
    ResetSession();
    ResetEndRequested();
    SetEndProgramHook([this](int) { ++endCalls; });
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)));
    SetUiSeams({&messages, &modal, nullptr});
    // Comes last, when the folder, settings, clock and seams are in place; a box raised while it
    // is constructed already meets the script.
    dm = std::make_unique<TF_DataModule>(true);
}

void DbTest::TearDown() {
    messages.verify();
    modal.verify();
    WindowRegistry::clear();
    // Closed before the database is dropped and while the folder still exists.
    dm.reset();
    if (!serverDatabase.isEmpty()) {
        TestServer::dropDatabase(serverDatabase);
        serverDatabase.clear();
    }
    // The hook captures this fixture and must not outlive it.
    SetEndProgramHook(nullptr);
    ResetEndRequested();
    Clock::setFixed(QDateTime());
    SetProgramFolder(QString());
}

namespace {
// A number the server turned into text inside a statement (price || '/' || amount) carries the
// column's six decimals; the tests read it as SQLite writes it, without trailing zeros.
QString asSqliteWritesIt(const QString& text) {
    if (!OnServer() || !text.contains('.')) return text;
    static const QRegularExpression whole(QStringLiteral("(\\d)\\.000000(?![0-9])"));
    static const QRegularExpression part(QStringLiteral("(\\d\\.[0-9]*[1-9])0+(?![0-9])"));
    QString t = text;
    t.replace(whole, QStringLiteral("\\1"));
    t.replace(part, QStringLiteral("\\1"));
    return t;
}
} // namespace

// Every cell becomes text, so tests compare plain string lists on both engines. No matching row
// gives an empty list.
QList<QStringList> DbTest::rows(const QString& sql, const QVariantList& params) {
    QList<QStringList> out;
    QSqlQuery q = SelectSql(sql, params);
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << asSqliteWritesIt(ValueText(q.value(i)));
        out << r;
    }
    return out;
}

QString DbTest::value(const QString& sql, const QVariantList& params) {
    return asSqliteWritesIt(GetSqlValue(sql, params));
}
