// Draws the main window's pictures once and writes them as PNG files with their resource list:
//   menupictures_gen <shell source folder>
// writes <folder>/menupictures/*.png and <folder>/menupictures.qrc. Run it after a change to the
// menu's captions, glyphs or colours (the window paints what has no picture until then) and commit
// what it wrote.
#include "menupictures.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: menupictures_gen <shell source folder>\n");
        return 2;
    }
    const QDir shell(QString::fromLocal8Bit(argv[1]));
    const QString folder = shell.filePath(QStringLiteral("menupictures"));
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    QString qrc;
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/menupictures\">\n";
    const QList<MadePicture> pictures = PicturesMadeOnce();
    for (const MadePicture& m : pictures) {
        const QString file = m.name + QStringLiteral(".png");
        if (!m.paint().save(QDir(folder).filePath(file), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        out << "        <file alias=\"" << file << "\">menupictures/" << file << "</file>\n";
    }
    out << "    </qresource>\n</RCC>\n";
    QFile f(shell.filePath(QStringLiteral("menupictures.qrc")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return 1;
    }
    std::printf("%lld pictures written\n", static_cast<long long>(pictures.size()));
    return 0;
}
