/*
 * Settles which folder the program's files are found under and builds paths below it. A folder
 * given to SetProgramFolder comes first, then VENDREL_HOME, then the application's directory, and
 * the current directory while no QCoreApplication exists. The answer is worked out at each call,
 * so a changed override takes effect at once.
 */
#include "programfolder.h"
#include <QCoreApplication>
#include <QDir>

namespace {
QString& override_() {
    static QString f;
    return f;
}
QString withSlash(QString f) {
    f = QDir::cleanPath(f);
    // cleanPath leaves the slash on a root, so "/" must not become "//".
    if (!f.endsWith('/')) f += '/';
    return f;
}
} // namespace

QString ProgramFolder() {
    if (!override_().isEmpty()) return override_();
    QString env = qEnvironmentVariable("VENDREL_HOME");
    if (!env.isEmpty()) return withSlash(QDir(env).absolutePath());
    if (QCoreApplication::instance()) return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

void SetProgramFolder(const QString& folder) {
    override_() = folder.isEmpty() ? QString() : withSlash(QDir(folder).absolutePath());
}

QString ProgramPath(const QString& relative) { return ProgramFolder() + relative; }

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == "." || name == "..") return false;
    for (QChar c : name) {
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20) return false;
    }
    return !name.contains("..");
}

QString SafeFileInFolder(const QString& folder, const QString& fileName) {
    if (!IsPlainFileName(fileName)) return QString();
    QString base = withSlash(QDir(folder).absolutePath());
    QString full = QDir::cleanPath(base + fileName);
    // base ends in '/', so a neighbour such as /a/data2 does not pass for /a/data.
    if (!full.startsWith(base)) return QString();
    return full;
}
