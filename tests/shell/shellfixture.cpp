/*
 * Gives each shell test a known starting state: a fresh database fixture, default parameters, an
 * empty menu registry, skins on disk and admin logged in. The registry, desktop opener and style
 * sheet outlive a single test, so TearDown puts them back before the database goes. StubRegistry
 * fills the menu registry with dialogs it owns.
 */
#include "shellfixture.h"
#include "dataaccess.h"
#include "desktop.h"
#include "menuregistry.h"
#include "password.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include <QApplication>
#include <QDir>
#include <QFile>

void ShellTest::SetUp() {
    DbTest::SetUp();
    ResetSystemParams();
    ClearMenuWindows();
    SetDesktopOpener([this](const QUrl& u) {
        opened << u;
        return true;
    });
    // The skins as the program folder ships them.
    QDir().mkpath(ProgramPath("skinfiles"));
    const QDir src(QStringLiteral(VD_SKIN_SOURCE_DIR));
    // QFile::copy neither creates folders nor overwrites, hence the mkpath above; a skin already
    // there stays.
    for (const QString& f : src.entryList({"*.skinres"}, QDir::Files))
        QFile::copy(src.filePath(f), ProgramPath("skinfiles/" + f));
    // Needs the database from DbTest::SetUp, as the operator is looked up there.
    loginAs("admin");
}

void ShellTest::TearDown() {
    qApp->setStyleSheet(QString()); // a skin applied by a test goes with it
    ClearMenuWindows();
    // The opener captures this fixture and must not outlive it.
    SetDesktopOpener(nullptr);
    ResetSystemParams();
    DbTest::TearDown();
}

void ShellTest::loginAs(const QString& name) {
    const QList<QStringList> r = rows("select a_sn, r_sn from jxc_admin where a_name = ?", {name});
    // An unknown or duplicate name fails here and leaves the session untouched.
    ASSERT_EQ(r.size(), 1) << name.toStdString();
    session().CurOperName = name;
    session().CurOperSn = r[0][0];
    session().CurRoleSn = r[0][1];
    session().LoginDoneFlag = "1";
}

void ShellTest::addOperator(const QString& sn, const QString& name, const QString& password,
                            const QString& rights) {
    // The operator's number doubles as the role's number, which ties the two rows together.
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values (?, ?, ?, ?)",
           {sn, name, sn, MakePasswordRecord(password)});
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) "
           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {sn, name, rights, rights, rights, rights, rights, rights, rights, rights});
}

void StubRegistry::add(const QString& windowClass) {
    auto w = std::make_shared<StubWindow>();
    w->setObjectName(windowClass);
    windows.insert(windowClass, w);
    QDialog* raw = w.get();
    // The callback holds a bare pointer, so the StubRegistry must outlive the registration. Adding
    // a name again destroys its earlier dialog.
    RegisterMenuWindow(windowClass, [raw] { return Modal().run(*raw); });
}

QDialog* StubRegistry::window(const QString& windowClass) {
    // An unknown name gives null.
    return windows.value(windowClass).get();
}
