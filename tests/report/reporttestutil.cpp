/*
 * Builds report templates in code and reads finished output back without help from the code that
 * made it. The PDF helpers work on the file's raw bytes or hand the file to Ghostscript, while the
 * image probes work on pixels of a drawn page. A failure shows in the returned value, such as -1,
 * an empty string or a null image, so the calling test has to check it. No state is shared between
 * the functions.
 */
#include "reporttestutil.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace rt {

ReportItem text(double x, double y, double w, double h, const QString& t) {
    ReportItem it;
    it.type = ItemType::Text;
    it.x = x;
    it.y = y;
    it.width = w;
    it.height = h;
    it.text = t;
    return it;
}

ReportBand band(BandType type, double height, const QString& dataSet, QList<ReportItem> items) {
    ReportBand b;
    b.type = type;
    b.height = height;
    b.dataSet = dataSet;
    b.items = std::move(items);
    return b;
}

// Returns -1 for a file that cannot be opened, so that it differs from a readable file with no
// pages.
int PdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = f.readAll();
    // The lookahead rejects a longer name, so the page tree's /Pages node is not counted as a
    // page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return int(QString::fromLatin1(pdf).count(page));
}

int DarkPixels(const QImage& img, const QRect& r) {
    int n = 0;
    // Clipping keeps the pixel reads inside the image; a rectangle wholly outside leaves nothing
    // to loop over and gives 0.
    const QRect area = r.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) < 128 || qGreen(c) < 128 || qBlue(c) < 128) ++n;
        }
    return n;
}

// The row and both x bounds must lie inside the image, as the pixels are read without clipping. A
// row with no dark pixel drives start up to x1 and ends in an empty result.
QString ReadEan13(const QImage& img, int row, int x0, int x1) {
    auto dark = [&](int x) { return qGray(img.pixel(x, row)) < 128; };
    int start = x0, end = x1;
    while (start < x1 && !dark(start))
        ++start;
    while (end > start && !dark(end))
        --end;
    if (end <= start) return {};
    // A symbol is 95 modules wide. Sampling at module centres tolerates blurred edges: 190 pixels
    // give a module of 2, so module 0 is read at start + 1.
    const double module = double(end - start + 1) / 95.0;
    QString bits;
    for (int m = 0; m < 95; ++m)
        bits += dark(int(start + (m + 0.5) * module)) ? '1' : '0';
    // Guards sit at modules 0-2, 45-49 and 92-94, leaving 42 modules for six digits on either
    // side.
    if (bits.left(3) != "101" || bits.mid(45, 5) != "01010" || bits.right(3) != "101") return {};
    static const QStringList L = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                  "0110001", "0101111", "0111011", "0110111", "0001011"};
    auto invert = [](QString s) {
        for (QChar& c : s)
            c = c == '1' ? '0' : '1';
        return s;
    };
    // Both other code sets derive from L: R is its complement and G is R reversed. Digit 0 is
    // 0001101 in L, 1110010 in R and 0100111 in G.
    QStringList R, G;
    for (const QString& l : L) {
        R << invert(l);
        QString r = invert(l);
        std::reverse(r.begin(), r.end());
        G << r;
    }
    static const QStringList parity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                       "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    QString digits, pattern;
    for (int i = 0; i < 6; ++i) {
        const QString code = bits.mid(3 + 7 * i, 7);
        int d = int(L.indexOf(code));
        if (d >= 0)
            pattern += 'L';
        else if ((d = int(G.indexOf(code))) >= 0)
            pattern += 'G';
        else
            return {};
        digits += QChar('0' + d);
    }
    // The first digit has no bars of its own; the L and G pattern of the left half encodes it, so
    // LLGLGG gives 1.
    const int first = int(parity.indexOf(pattern));
    if (first < 0) return {};
    for (int i = 0; i < 6; ++i) {
        const int d = int(R.indexOf(bits.mid(50 + 7 * i, 7)));
        if (d < 0) return {};
        digits += QChar('0' + d);
    }
    return QChar('0' + first) + digits;
}

QString StagedReportFolder() {
    const QString stage = qEnvironmentVariable("VENDREL_TEST_STAGE");
    if (!stage.isEmpty() && QDir(stage + "/report").exists()) return stage + "/report";
    return QStringLiteral(VD_REPORT_SOURCE_DIR);
}

QString PdfToUnicodeMaps(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray pdf = f.readAll();
    QString maps;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        qsizetype start = at + 6;
        if (pdf.mid(start, 2) == "\r\n")
            start += 2;
        else if (pdf.mid(start, 1) == "\n")
            start += 1;
        else {
            // The word was not followed by a line break, so it opens no stream data and the search
            // resumes behind it.
            at = start;
            continue;
        }
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        QByteArray body = pdf.mid(start, end - start);
        // qUncompress wants the length first; a generous guess is enough.
        const quint32 guess = quint32(body.size() * 20 + 1024);
        QByteArray framed;
        framed.append(char(guess >> 24))
            .append(char(guess >> 16))
            .append(char(guess >> 8))
            .append(char(guess));
        // Some streams are stored as they are; only zlib data is inflated.
        const QByteArray plain = body.startsWith("x") ? qUncompress(framed + body) : body;
        if (plain.contains("beginbfrange") || plain.contains("beginbfchar"))
            maps += QString::fromLatin1(plain);
        // Skips the nine letters of endstream, whose own "stream" would otherwise be found next.
        at = end + 9;
    }
    return maps;
}

QImage PdfPageWithGhostscript(const QString& path, int page, int dpi) {
    const QString gs = QStandardPaths::findExecutable("gs");
    if (gs.isEmpty()) return {};
    QTemporaryDir dir;
    const QString out = dir.filePath("page.png");
    QProcess p;
    p.start(gs, {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r" + QString::number(dpi),
                 "-dFirstPage=" + QString::number(page), "-dLastPage=" + QString::number(page),
                 "-sOutputFile=" + out, path});
    p.waitForFinished(60000);
    // The image is loaded before the temporary folder is deleted on return. If Ghostscript wrote
    // no page, loading fails and the image is null.
    return QImage(out);
}

} // namespace rt
