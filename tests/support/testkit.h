#pragma once
// The test kit: a fresh database per test (a copy of a template made once per test binary), a fixed
// clock, scripted message boxes that fail on any box the script did not expect, a scripted modal
// runner, and a driver that works widgets by objectName.
#include "datamodule.h"
#include "messages.h"
#include "uikit.h"
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class ScriptedMessages : public MessageSeam {
public:
    enum Kind { Info, Ask, Error, Ask3 };
    struct Expect {
        Kind kind;
        QString text; // the whole text, or a part of it when partial is set
        bool answer = true;
        bool partial = false;
        Answer answer3 = Answer::Yes;
    };
    void expectInfo(const QString& text, bool partial = false) { m_script.push_back({Info, text, true, partial}); }
    void expectAsk(const QString& text, bool answer, bool partial = false) {
        m_script.push_back({Ask, text, answer, partial});
    }
    void expectError(const QString& text, bool partial = false) { m_script.push_back({Error, text, true, partial}); }
    // A Yes/No/Cancel question and the button the script presses.
    void expectAsk3(const QString& text, Answer answer) { m_script.push_back({Ask3, text, true, false, answer}); }
    // Fails the test for every expected box that never came; clears the script.
    void verify();
    QStringList seen; // every box shown, "caption|text"

    void info(const QString& text, const QString& caption) override;
    bool ask(const QString& text, const QString& caption) override;
    void error(const QString& text, const QString& caption) override;
    Answer askYesNoCancel(const QString& text, const QString& caption) override;

private:
    bool take(Kind kind, const QString& text, const QString& caption, Answer* answer3 = nullptr);
    std::deque<Expect> m_script;
};

class ScriptedModalRunner : public ModalRunner {
public:
    using Script = std::function<int(QDialog&)>;
    // The next modal showing of a dialog of that class (objectName or class name) runs the script.
    void expect(const QString& dialogClass, Script script) { m_script.push_back({dialogClass, std::move(script)}); }
    int run(QDialog& dialog) override;
    void verify();

private:
    std::deque<std::pair<QString, Script>> m_script;
};

// Widgets by objectName.
namespace Drive {
QWidget* find(QWidget* root, const QString& name);
template <class T> T* get(QWidget* root, const QString& name) {
    T* w = root->findChild<T*>(name);
    if (!w) ADD_FAILURE() << "no widget " << name.toStdString();
    return w;
}
void click(QWidget* root, const QString& name);
// Types text one key event per character, with its text (Chinese included).
void type(QWidget* root, const QString& name, const QString& text);
void key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The menu's item of that caption, after the menu has prepared itself as when it opens (aboutToShow
// sets captions and what is enabled); a test failure and null when there is none.
QAction* menuItem(QMenu* menu, const QString& text);
// Presses the left button on the widget, moves the mouse by the offset with the button held, and
// lets it go there, as a user drags a handle.
void drag(QWidget* handle, const QPoint& by);
} // namespace Drive

// The engine the core tests run on: SQLite by default; VD_TEST_ENGINE=postgres runs them against the
// database server that PGHOST, PGPORT and PGUSER point at (scripts/test.sh starts a throw-away one).
bool OnServer();
// For the few tests about the embedded file itself (a missing or damaged jxc.mdb, its journal).
#define SQLITE_ONLY()                                                                                        \
    do {                                                                                                     \
        if (OnServer()) GTEST_SKIP() << "about the embedded database file";                                  \
    } while (0)

// A fresh program folder with its own copy of the empty shop database, a connected data module,
// scripted seams and a fixed clock (2026-12-16 10:00:00). On the server the copy is a database made
// from this binary's template database, named in the folder's vendrel.conf and dropped afterwards.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Rows of a query as text, one QStringList per row (for comparing whole rows).
    static QList<QStringList> rows(const QString& sql, const QVariantList& params = {});
    static QString value(const QString& sql, const QVariantList& params = {});

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<TF_DataModule> dm;
    QString serverDatabase; // the test's database on the server (empty on SQLite)
    ScriptedMessages messages;
    ScriptedModalRunner modal;
    int endCalls = 0;
};

// The template shop database of this test binary, made on first use.
QString TemplateDatabase();

// The test databases on the server.
namespace TestServer {
// The template database of this test binary, made by the first process that needs it.
QString templateName();
// A fresh database copied from the template (CREATE DATABASE ... TEMPLATE), returning its name.
QString createDatabase();
void dropDatabase(const QString& name);
// Writes the folder's vendrel.conf so that the programs' own connect routines reach that database.
void pointFolderAt(const QString& folder, const QString& database);
// A statement on the server's maintenance database as its superuser (logins, other backends); the
// first value of the first row as text.
QString adminValue(const QString& sql, const QVariantList& params = {});
} // namespace TestServer
