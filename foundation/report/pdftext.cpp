/*
 * Corrects the text maps of a finished PDF so that copied text yields ordinary ideographs and
 * blanks instead of other codes drawn with the same glyph. A lookup built from the default report
 * font names the replacement for a code. The repair follows the cross-reference table to the
 * ToUnicode streams, unpacks them, rewrites their destinations and collects byte edits. Positions
 * refer to the unedited bytes throughout, so new offsets are worked out first and the edits are
 * applied last, from the back.
 */
#include "pdftext.h"
#include "reportlayout.h"
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Built on first use and kept for the life of the program; without a usable font it stays empty
// and nothing is replaced.
const QHash<char16_t, char16_t>& sameGlyphMap() {
    static const QHash<char16_t, char16_t> map = [] {
        QHash<char16_t, char16_t> m;
        const QRawFont raw = QRawFont::fromFont(ReportQFont(ReportFont{kDefaultFontFamily, 9}));
        if (!raw.isValid()) return m;
        QString ideographs;
        for (char16_t u = 0x4E00; u <= 0x9FFF; ++u)
            ideographs += QChar(u);
        const QList<quint32> ig = raw.glyphIndexesForString(ideographs);
        QHash<quint32, char16_t> firstOfGlyph;
        // Glyph 0 means the font lacks the character; counting it would make all missing
        // characters look alike. Of several ideographs with one glyph, the lowest code wins.
        for (int i = 0; i < ig.size(); ++i)
            if (ig[i] && !firstOfGlyph.contains(ig[i])) firstOfGlyph.insert(ig[i], char16_t(0x4E00 + i));
        // Radicals, strokes and the other signs below the ideographs that the writer may pick.
        QString signs;
        for (char16_t u = 0x2E80; u < 0x4E00; ++u)
            signs += QChar(u);
        const QList<quint32> sg = raw.glyphIndexesForString(signs);
        // The list position gives back the code: index 0x80 is U+2F00, and if the font draws it
        // with the glyph of U+4E00, the map leads from 2F00 to 4E00.
        for (int i = 0; i < sg.size(); ++i)
            if (sg[i] && firstOfGlyph.contains(sg[i]))
                m.insert(char16_t(0x2E80 + i), firstOfGlyph.value(sg[i]));
        // The tab is drawn with the blank's glyph: blanks would be copied out as tabs.
        QString controls;
        for (char16_t u = 1; u < 0x20; ++u)
            controls += QChar(u);
        const QList<quint32> cg = raw.glyphIndexesForString(controls);
        const QList<quint32> blank = raw.glyphIndexesForString(QStringLiteral(" "));
        for (int i = 0; i < cg.size(); ++i)
            if (cg[i] && !blank.isEmpty() && cg[i] == blank[0]) m.insert(char16_t(1 + i), u' ');
        return m;
    }();
    return map;
}

QByteArray hex4(uint v) {
    return QByteArray::number(v, 16).toUpper().rightJustified(4, '0');
}

// One CMap token: <hex>, [ or ].
struct Token {
    QByteArray text;
    bool hex;
};

QList<Token> tokens(const QByteArray& s) {
    QList<Token> out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '<') {
            const qsizetype e = s.indexOf('>', i);
            if (e < 0) break;
            out.append({s.mid(i + 1, e - i - 1), true});
            i = e;
        } else if (c == '[' || c == ']') {
            out.append({QByteArray(1, c), false});
        }
    }
    return out;
}

// Handles destinations of four hex digits, a single UTF-16 unit; longer ones, such as ligatures,
// pass through as they are. The flag is set but never cleared, so one flag gathers the result for
// a whole map.
QByteArray mapped(const QByteArray& hex, bool* changed) {
    if (hex.size() != 4) return hex;
    bool ok = false;
    const uint v = hex.toUInt(&ok, 16);
    if (!ok) return hex;
    const char16_t to = IdeographOfSameGlyph(char16_t(v));
    if (!to) return hex;
    *changed = true;
    return hex4(to);
}

// Rewrites the destinations of the bfrange and bfchar sections of a CMap.
QByteArray fixCMap(const QByteArray& cmap, bool* changed) {
    QByteArray out;
    qsizetype at = 0;
    static const QRegularExpression section(QStringLiteral("begin(bfrange|bfchar)"));
    while (true) {
        // Latin-1 gives one character per byte, so match positions are valid in the byte array
        // too.
        const QRegularExpressionMatch m = section.match(QString::fromLatin1(cmap), at);
        if (!m.hasMatch()) break;
        const bool range = m.captured(1) == "bfrange";
        const qsizetype bodyStart = m.capturedEnd();
        const QByteArray endWord = range ? "endbfrange" : "endbfchar";
        const qsizetype bodyEnd = cmap.indexOf(endWord, bodyStart);
        if (bodyEnd < 0) break;
        out += cmap.mid(at, bodyStart - at);
        // Each complete entry is written back as one entry, so the count that stands before the
        // begin word remains right.
        const QList<Token> t = tokens(cmap.mid(bodyStart, bodyEnd - bodyStart));
        QByteArray body = "\n";
        for (int i = 0; i < t.size();) {
            if (!range) {
                if (i + 1 >= t.size()) break;
                body += "<" + t[i].text + "> <" + mapped(t[i + 1].text, changed) + ">\n";
                i += 2;
                continue;
            }
            if (i + 2 >= t.size()) break;
            const QByteArray lo = t[i].text, hi = t[i + 1].text;
            if (t[i + 2].hex) {
                // "<lo> <hi> <dst>": consecutive codes from dst; written out one by one.
                bool ok1 = false, ok2 = false, ok3 = false;
                const uint a = lo.toUInt(&ok1, 16), b = hi.toUInt(&ok2, 16),
                           d = t[i + 2].text.toUInt(&ok3, 16);
                // Replaced codes need no longer be consecutive, hence the array. For codes 0003 to
                // 0005 starting at 2F00, where just 2F00 has a replacement, the array holds 4E00,
                // 2F01 and 2F02. Longer destinations and ranges of more than 256 codes stay ranges
                // and are not remapped.
                if (ok1 && ok2 && ok3 && b >= a && b - a < 256 && t[i + 2].text.size() == 4) {
                    body += "<" + lo + "> <" + hi + "> [";
                    for (uint k = 0; k <= b - a; ++k)
                        body += (k ? " <" : "<") + mapped(hex4(d + k), changed) + ">";
                    body += "]\n";
                } else {
                    body += "<" + lo + "> <" + hi + "> <" + t[i + 2].text + ">\n";
                }
                i += 3;
            } else {
                body += "<" + lo + "> <" + hi + "> [";
                int j = i + 3;
                bool first = true;
                for (; j < t.size() && t[j].hex; ++j) {
                    body += (first ? "<" : " <") + mapped(t[j].text, changed) + ">";
                    first = false;
                }
                body += "]\n";
                i = j + 1; // past ']'
            }
        }
        out += body;
        at = bodyEnd;
    }
    out += cmap.mid(at);
    return out;
}

// Position and length are those of the unedited file; the new bytes may be longer or shorter than
// what they replace.
struct Edit {
    qsizetype pos, len;
    QByteArray bytes;
};

} // namespace

char16_t IdeographOfSameGlyph(char16_t code) {
    return sameGlyphMap().value(code, 0);
}

// Returns false when the file is not laid out as expected; those checks all come before the first
// write, so pdf is then unchanged. True also covers a file with nothing to replace.
bool RepairPdfTextMaps(QByteArray& pdf) {
    // The cross-reference table: one subsection from object 0, twenty bytes an entry.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0) return false;
    bool ok = false;
    const qsizetype xrefAt = pdf.mid(sx + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || pdf.mid(xrefAt, 5) != "xref\n") return false;
    const qsizetype headEnd = pdf.indexOf('\n', xrefAt + 5);
    const QList<QByteArray> head = pdf.mid(xrefAt + 5, headEnd - xrefAt - 5).trimmed().split(' ');
    if (head.size() != 2 || head[0] != "0") return false;
    const int count = head[1].toInt();
    const qsizetype entries = headEnd + 1;
    QList<qsizetype> offset(count, -1);
    for (int i = 0; i < count; ++i) {
        const QByteArray e = pdf.mid(entries + 20 * qsizetype(i), 20);
        if (e.size() != 20) return false;
        // Ten digits of offset, a blank, five of generation and a blank put the type letter at
        // index 17; free entries keep -1.
        if (e[17] == 'n') offset[i] = e.left(10).toLongLong();
    }
    // Gives an object's position after confirming that its own header stands there; -1 for a
    // number out of range, a free entry or a mismatch.
    auto objectAt = [&](int n) -> qsizetype {
        if (n <= 0 || n >= count || offset[n] < 0) return -1;
        return pdf.mid(offset[n], 24).startsWith(QByteArray::number(n) + " 0 obj") ? offset[n] : -1;
    };

    QList<Edit> edits;
    static const QRegularExpression ref(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    QList<int> maps;
    for (auto it = ref.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        // Fonts can share a map; listing it twice would edit the same bytes twice.
        if (!maps.contains(n)) maps << n;
    }
    for (int n : maps) {
        const qsizetype at = objectAt(n);
        if (at < 0) return false;
        const qsizetype dictEnd = pdf.indexOf(">>", at);
        const qsizetype streamAt = pdf.indexOf("stream", at);
        if (dictEnd < 0 || streamAt < 0 || streamAt < dictEnd) return false;
        const QByteArray dict = pdf.mid(at, dictEnd - at);
        qsizetype dataAt = streamAt + 6;
        if (pdf.mid(dataAt, 2) == "\r\n")
            dataAt += 2;
        else if (pdf.mid(dataAt, 1) == "\n")
            dataAt += 1;
        else
            return false;
        // The length: a number in the dictionary or in an object of its own.
        static const QRegularExpression indirect(QStringLiteral("/Length (\\d+) 0 R"));
        static const QRegularExpression direct(QStringLiteral("/Length (\\d+)"));
        qsizetype lenPos = -1, lenSize = 0;
        qsizetype length = -1;
        // Tried first, because the direct pattern would also match "/Length 12 0 R" and take the
        // object number 12 for the length.
        const QRegularExpressionMatch im = indirect.match(QString::fromLatin1(dict));
        if (im.hasMatch()) {
            const qsizetype lat = objectAt(im.captured(1).toInt());
            if (lat < 0) return false;
            const qsizetype numAt = pdf.indexOf("obj", lat) + 3;
            qsizetype p = numAt;
            while (p < pdf.size() && (pdf[p] == '\n' || pdf[p] == '\r' || pdf[p] == ' '))
                ++p;
            qsizetype e = p;
            while (e < pdf.size() && pdf[e] >= '0' && pdf[e] <= '9')
                ++e;
            length = pdf.mid(p, e - p).toLongLong(&ok);
            if (!ok) return false;
            lenPos = p;
            lenSize = e - p;
        } else {
            const QRegularExpressionMatch dm = direct.match(QString::fromLatin1(dict));
            if (!dm.hasMatch()) return false;
            lenPos = at + dm.capturedStart(1);
            lenSize = dm.capturedLength(1);
            length = dm.captured(1).toLongLong();
        }
        const QByteArray data = pdf.mid(dataAt, length);
        const bool flate = dict.contains("/FlateDecode");
        QByteArray plain = data;
        if (flate) {
            // qUncompress expects four big-endian bytes of expected size in front, which a PDF
            // stream lacks. 1000 bytes of data give an estimate of 21024, framed as 00 00 52 20.
            const quint32 guess = quint32(data.size() * 20 + 1024);
            QByteArray framed;
            framed.append(char(guess >> 24))
                .append(char(guess >> 16))
                .append(char(guess >> 8))
                .append(char(guess));
            plain = qUncompress(framed + data);
            if (plain.isEmpty()) return false;
        }
        bool changed = false;
        const QByteArray fixed = fixCMap(plain, &changed);
        if (!changed) continue;
        // Drops the size prefix that qCompress puts in front, leaving the bare zlib stream that
        // FlateDecode reads.
        const QByteArray out = flate ? qCompress(fixed, 9).mid(4) : fixed;
        edits.append({dataAt, length, out});
        edits.append({lenPos, lenSize, QByteArray::number(out.size())});
    }
    if (edits.isEmpty()) return true;

    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.pos < b.pos; });
    // Sums the size changes of the edits before a position. If a stream shrinks from 1000 to 980
    // bytes, its length text also loses a digit, so an object behind both moves from 5000 to 4979.
    auto shiftAt = [&](qsizetype pos) {
        qsizetype d = 0;
        for (const Edit& e : edits)
            if (e.pos < pos) d += e.bytes.size() - e.len;
        return d;
    };
    // New offsets first (they refer to the old positions), then the edits from the back.
    QList<QByteArray> xref;
    for (int i = 0; i < count; ++i) {
        QByteArray e = pdf.mid(entries + 20 * qsizetype(i), 20);
        // The ten-digit width is kept, so each entry remains twenty bytes and the table can be
        // overwritten in place.
        if (offset[i] >= 0)
            e.replace(0, 10, QByteArray::number(offset[i] + shiftAt(offset[i])).rightJustified(10, '0'));
        xref << e;
    }
    const qsizetype newXrefAt = xrefAt + shiftAt(xrefAt);
    for (int i = 0; i < count; ++i)
        pdf.replace(entries + 20 * qsizetype(i), 20, xref[i]);
    const qsizetype numAt = sx + 9;
    qsizetype p = numAt;
    while (p < pdf.size() && (pdf[p] == '\n' || pdf[p] == '\r' || pdf[p] == ' '))
        ++p;
    qsizetype e = p;
    while (e < pdf.size() && pdf[e] >= '0' && pdf[e] <= '9')
        ++e;
    // This number stands behind the edited streams, so a change in its digit count moves none of
    // them.
    pdf.replace(p, e - p, QByteArray::number(newXrefAt));
    // From back to front, an edit moves only bytes already dealt with, so the remaining positions
    // still hold.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        pdf.replace(it->pos, it->len, it->bytes);
    return true;
}
