#include "testkit.h"
#include "clock.h"
#include "createtable.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "productinfo.h"
#include "programfolder.h"
#include "recreate.h"
#include "session.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlRecord>

namespace {
const char* kindName(ScriptedMessages::Kind k) {
    if (k == ScriptedMessages::Ask3) return "yes/no/cancel question";
    return k == ScriptedMessages::Info ? "info" : k == ScriptedMessages::Ask ? "question" : "error";
}
} // namespace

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

void ScriptedMessages::verify() {
    for (const Expect& e : m_script)
        ADD_FAILURE() << "expected " << kindName(e.kind) << " box never came: " << e.text.toStdString();
    m_script.clear();
}

int ScriptedModalRunner::run(QDialog& dialog) {
    const QString cls = QString::fromLatin1(dialog.metaObject()->className());
    if (m_script.empty() || (m_script.front().first != cls && m_script.front().first != dialog.objectName())) {
        ADD_FAILURE() << "unexpected modal window " << cls.toStdString();
        return QDialog::Rejected;
    }
    auto script = std::move(m_script.front().second);
    m_script.pop_front();
    // The window is shown (its activation runs) and the script works it; the result is its own.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QApplication::processEvents();
    int r = script(dialog);
    if (dialog.isVisible()) dialog.hide();
    return r;
}

void ScriptedModalRunner::verify() {
    for (const auto& e : m_script) ADD_FAILURE() << "expected modal window never opened: " << e.first.toStdString();
    m_script.clear();
}

QWidget* Drive::find(QWidget* root, const QString& name) {
    if (root->objectName() == name) return root;
    return root->findChild<QWidget*>(name);
}

void Drive::click(QWidget* root, const QString& name) {
    auto* b = get<QAbstractButton>(root, name);
    if (b) b->click();
}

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

void Drive::key(QWidget* target, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &release);
}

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
        RunSql("PRAGMA journal_mode=DELETE");
    }
    return path;
}

void DbTest::SetUp() {
    const QString tmpl = TemplateDatabase();
    folder = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(folder->isValid());
    QDir().mkpath(folder->path() + "/data");
    ASSERT_TRUE(QFile::copy(tmpl, folder->path() + "/data/jxc.mdb"));
    SetProgramFolder(folder->path());
    ResetSession();
    ResetEndRequested();
    SetEndProgramHook([this](int) { ++endCalls; });
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)));
    SetUiSeams({&messages, &modal, nullptr});
    dm = std::make_unique<TF_DataModule>(true);
}

void DbTest::TearDown() {
    messages.verify();
    modal.verify();
    WindowRegistry::clear();
    dm.reset();
    SetEndProgramHook(nullptr);
    ResetEndRequested();
    Clock::setFixed(QDateTime());
    SetProgramFolder(QString());
}

QList<QStringList> DbTest::rows(const QString& sql, const QVariantList& params) {
    QList<QStringList> out;
    QSqlQuery q = SelectSql(sql, params);
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i) r << ValueText(q.value(i));
        out << r;
    }
    return out;
}

QString DbTest::value(const QString& sql, const QVariantList& params) { return GetSqlValue(sql, params); }
