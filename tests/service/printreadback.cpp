/*
 * Puts report templates in place for a test and reads printed output back through command-line
 * tools. Pages become cropped PNG files for zbarimg, documents become a PDF for pdftotext, and
 * both tools answer on standard output, which run() collects.
 */
#include "printreadback.h"
#include "programfolder.h"
#include "reportrender.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
// A missing tool fails the test without stopping it, and the caller gets an empty string.
QString run(const QString& program, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is not installed (scripts/setup.sh installs it)";
        return {};
    }
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

void ShipTemplates(const QStringList& stems) {
    QDir().mkpath(ProgramPath("report"));
    for (const QString& s : stems) {
        const QString target = ProgramPath("report/" + s + ".vrt");
        // QFile::copy does not overwrite, so a template left there earlier has to go first.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/") + s + ".vrt", target))
            << s.toStdString();
    }
}

QStringList DecodeBarcodes(const RenderedPage& page, const QString& workDir) {
    constexpr double dpi = 300;
    // Element places are in millimetres: at 300 dpi one millimetre is about 11.8 pixels, so a 40
    // mm wide symbol covers about 472.
    const double pxPerMm = dpi / 25.4;
    const QImage image = RenderPageImage(page, dpi);
    QStringList codes;
    int n = 0;
    for (const RenderedElement& e : page.elements) {
        if (e.kind != RenderedElement::Barcode) continue;
        // Each symbol alone, with a margin of white round it for the quiet zones.
        const QRectF r(e.rect.x() * pxPerMm, e.rect.y() * pxPerMm, e.rect.width() * pxPerMm,
                       e.rect.height() * pxPerMm);
        const QImage crop = image.copy(r.adjusted(-20, -20, 20, 20).toRect());
        const QString file = QDir(workDir).filePath(QStringLiteral("code%1.png").arg(++n));
        EXPECT_TRUE(crop.save(file));
        const QString out =
            run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
        // A symbol that cannot be read still adds an empty entry, which keeps the list in step
        // with the page's barcodes.
        codes << out.trimmed();
    }
    return codes;
}

QString PdfText(const RenderedDocument& doc, const QString& workDir) {
    const QString pdf = QDir(workDir).filePath(QStringLiteral("printed.pdf"));
    QString error;
    EXPECT_TRUE(ExportPdf(doc, pdf, &error)) << error.toStdString();
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QString PdfFileText(const QString& pdf) {
    // The final "-" sends the text to standard output instead of a file.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}
