/*
 * Turns exceptions into message boxes and ends the program on request. Guard and
 * VdApplication::notify both pass a caught std::exception through ErrorText to
 * ApplicationEvents1Exception, which shows it and, when the text names the database file, also
 * calls EndProgram.
 */
#include "errorhandler.h"
#include "dberror.h"
#include "messages.h"
#include "uikit.h"

namespace {
bool g_endRequested = false;
bool g_plainErrorTexts = false;
std::function<void(int)>& hook() {
    static std::function<void(int)> h;
    return h;
}
} // namespace

void SetPlainErrorTexts(bool on) { g_plainErrorTexts = on; }

QString ErrorText(const std::exception& e) {
    if (auto* db = dynamic_cast<const DbError*>(&e)) {
        // Errors that did not come from a statement keep their own text even with plain texts on.
        if (!g_plainErrorTexts || !db->isFromStatement()) return db->text();
        qWarning("database error: %s", qPrintable(db->text()));
        return db->isConcurrency() ? kConcurrencyText : kStatementFailedText;
    }
    return QString::fromLocal8Bit(e.what());
}

void ApplicationEvents1Exception(const QString& message) {
    // Lower-casing first makes the file name match however it is written, "JXC.MDB" included.
    const QString text = message.toLower();
    if (text.contains(QLatin1String("jxc.mdb"))) {
        Messages().error(QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"), kInfoCaption);
        EndProgram(1);
        return;
    }
    Messages().error(text, kInfoCaption);
}

void EndProgram(int code) {
    if (g_endRequested) return;
    // Set before the hook or the exit runs, so a call made from within them returns at once.
    g_endRequested = true;
    if (hook()) {
        hook()(code);
        return;
    }
    if (QCoreApplication::instance()) QCoreApplication::exit(code);
}

bool EndRequested() { return g_endRequested; }
void SetEndProgramHook(std::function<void(int)> h) { hook() = std::move(h); }
void ResetEndRequested() { g_endRequested = false; }

VdApplication::VdApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The skins' check marks live in this static library: its resources need registering by hand.
    Q_INIT_RESOURCE(skinmarks);
    InstallQtTranslations();
}

bool VdApplication::notify(QObject* receiver, QEvent* event) {
    // Qt does not support exceptions passing through its event loop, so they stop here and the
    // event counts as not handled.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ApplicationEvents1Exception(ErrorText(e));
    } catch (...) {
        ApplicationEvents1Exception(QStringLiteral("unknown error"));
    }
    return false;
}
