// The outputs read back by programs that know nothing of ours: pdftotext for the text of a PDF,
// zbarimg for the printed barcodes.
#include "report.h"
#include "reportrender.h"
#include "reporttestutil.h"
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rt;

namespace {
// Looks the program up on the search path, gives it 30 seconds and returns its standard output as
// UTF-8. A missing program adds a non-fatal failure and yields an empty string, so the caller runs
// on and its own text checks fail as well.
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

TEST(OutsideReaders, PdfTextAndPagesReadByPdftotext) {
    ReportTemplate t;
    t.bands << band(BandType::ReportTitle, 20, {}, {text(10, 5, 150, 10, "[comName]销售单 客户：[khName]")})
            << band(BandType::PageFooter, 10, {}, {text(10, 2, 100, 6, "第 [Page] 页 共 [TotalPages] 页")});
    Report r(t);
    r.setVariable("comName", QStringLiteral("测试商店"));
    // The value carries both kinds of quotes and the very placeholder it is put into. It has to
    // reach the page as typed; expanding values a second time would change it.
    r.setVariable("khName", QStringLiteral("O'Brien \"商行\" [khName]"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sale.pdf");
    ASSERT_TRUE(r.exportPdf(pdf)) << r.lastError().toStdString();
    const QString info = run("pdfinfo", {pdf});
    // The word boundary keeps a count such as 10 or 12 from passing as 1.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b"))) << info.toStdString();
    const QString txt = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    EXPECT_TRUE(txt.contains(QStringLiteral("测试商店销售单"))) << txt.toStdString();
    EXPECT_TRUE(txt.contains(QStringLiteral("O'Brien \"商行\" [khName]"))) << txt.toStdString();
    // Its own characters, not the radical forms the glyphs share (pdftotext drops the blanks).
    EXPECT_TRUE(QString(txt).remove(' ').contains(QStringLiteral("第1页共1页"))) << txt.toStdString();
}

TEST(OutsideReaders, EveryCharacterDrawnIsInTheTextLayer) {
    // Latin letters and digits next to Chinese ones, as on a price tag; and a line of every digit.
    const QStringList lines{QStringLiteral("华为Mate60"), QStringLiteral("小米14 Pro 5G"),
                            QStringLiteral("价格：￥1999.00"), QStringLiteral("0123456789"),
                            QStringLiteral("IMEI 860000000000001")};
    ReportTemplate t;
    // The lines stand 10 mm apart and are 8 mm high, with tops at 5 to 45 mm, so the last one ends
    // at 53 mm, inside the 80 mm band.
    QList<ReportItem> items;
    for (int i = 0; i < lines.size(); ++i)
        items << text(10, 5 + 10 * i, 150, 8, lines[i]);
    t.bands << band(BandType::ReportTitle, 80, {}, items);
    Report r(t);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tag.pdf");
    ASSERT_TRUE(r.exportPdf(pdf)) << r.lastError().toStdString();
    const QString txt = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    // Each line must come back in one piece, blanks included; a character lost or split off where
    // Latin and Chinese meet breaks the match.
    for (const QString& line : lines)
        EXPECT_TRUE(txt.contains(line)) << line.toStdString() << "\n" << txt.toStdString();
}

TEST(OutsideReaders, BarcodesReadByZbarimg) {
    struct Case {
        BarcodeKind kind;
        const char* data;
        const char* expected;
    };
    // zbarimg puts the symbology before the data. The EAN-13 is given 12 digits and must read back
    // with its check digit: the weighted sum is 128, so 2 brings it to 130.
    const Case cases[] = {
        {BarcodeKind::Ean13, "690123456789", "EAN-13:6901234567892"},
        {BarcodeKind::Code128, "IMEI-35693803", "CODE-128:IMEI-35693803"},
        {BarcodeKind::Code39, "ABC-123", "CODE-39:ABC-123"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        ReportTemplate t;
        ReportItem bc;
        bc.type = ItemType::Barcode;
        bc.barcode = c.kind;
        bc.text = "[code]";
        bc.x = 10;
        bc.y = 5;
        bc.width = 70;
        bc.height = 25;
        t.bands << band(BandType::ReportTitle, 40, {}, {bc});
        Report r(t);
        r.setVariable("code", c.data);
        // The same file is overwritten in each round, so an image that was not saved would leave
        // the previous code there; hence the fatal check on saving.
        const QString png = dir.filePath("code.png");
        const RenderedDocument doc = r.render();
        ASSERT_TRUE(RenderPageImage(doc.pages[0], 300).save(png));
        const QString out = run("zbarimg", {"--quiet", png});
        EXPECT_TRUE(out.contains(c.expected)) << c.data << ": " << out.toStdString();
    }
}
