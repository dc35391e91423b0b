/*
 * Puts the program into a known state around each test and offers helpers that work the windows
 * the way a user would. Set-up resets parameters and menu entries, registers the windows, logs in
 * and then installs the test's own file chooser and print recorder; tear-down checks the expected
 * messages and dialogs first and then undoes this. Session, parameters and window registry are
 * global, so a test may change them freely but must do so after set-up. The helpers look up
 * controls by object name and stop at a missing choice before using it.
 */
#pragma once
// Shared set-up of the party, staff and warehouse tests: a fresh database, the administrator logged
// in, the back office's windows registered, a scripted file chooser and a print recorder.
#include "dataaccess.h"
#include "masterdata_register.h"
#include "menuregistry.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "testkit.h"
#include "uikit.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

class NoFiles : public FileChooser {
public:
    QStringList saveAnswers;
    QString openFile(QWidget*, const QString&, const QString&) override { return QString(); }
    // Hands out the prepared answers in order, one per call. Once they are used up, or if none
    // were given, it returns an empty name, as a cancelled file dialog does.
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString folder(QWidget*, const QString&) override { return QString(); }
};

class PartyTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ResetSystemParams();
        ClearMenuWindows();
        RegisterMasterdataWindows();
        loginAs("admin");
        SetUiSeams({nullptr, nullptr, &files});
        SetReportPrinting(&printing);
    }
    void TearDown() override {
        // An expectation left open fails the test here, so a test may end without verifying its
        // last message itself.
        messages.verify();
        modal.verify();
        // The recorder is a member of this fixture, so the global pointer to it has to be dropped
        // before the object goes away.
        SetReportPrinting(nullptr);
        WindowRegistry::clear();
        ClearMenuWindows();
        ResetSystemParams();
        DbTest::TearDown();
    }
    static void loginAs(const QString& name) {
        const QList<QStringList> r = rows("select a_sn, r_sn from jxc_admin where a_name = ?", {name});
        // Guards the r[0] below. ASSERT leaves this function and not the calling test, so on an
        // unknown name the session keeps its former operator.
        ASSERT_EQ(r.size(), 1);
        session().CurOperName = name;
        session().CurOperSn = r[0][0];
        session().CurRoleSn = r[0][1];
    }
    // An operator with a role of his own; rights "" gives a role without any right.
    static void addOperator(const QString& sn, const QString& name, const QString& rights,
                            const QString& roleSn = {}) {
        // Without a role key the operator's own key serves as the role's key too. A role row is
        // inserted in both cases, with the same rights string in all eight columns.
        const QString role = roleSn.isEmpty() ? sn : roleSn;
        RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values (?, ?, ?, '')", {sn, name, role});
        RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {role, name, rights, rights, rights, rights, rights, rights, rights, rights});
    }
    static void choose(QWidget* form, const char* combo, const QString& text) {
        auto* c = Drive::get<QComboBox>(form, combo);
        const int i = c->findText(text);
        // findText gives -1 for a missing text, and setting that index would silently clear the
        // choice.
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }
    static void setText(QWidget* form, const char* edit, const QString& text) {
        auto* e = Drive::get<QLineEdit>(form, edit);
        e->clear();
        Drive::type(form, edit, text);
    }
    static void tick(QWidget* form, const char* tree, const QString& name, bool on = true) {
        auto* t = Drive::get<QTreeWidget>(form, tree);
        // The search covers child nodes as well as the top level; with several equal names the
        // first match is used.
        const auto items = t->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(items.isEmpty()) << name.toStdString();
        items.first()->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    NoFiles files;
    RecordingReportPrinting printing;
};
