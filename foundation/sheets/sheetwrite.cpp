/*
 * Writes named sheets of header and rows as a workbook, in the format the caller picks. WriteXlsx
 * hands cells to libxlsxwriter, while WriteXls builds the bytes itself: biffWorkbook produces the
 * record stream and compoundFile wraps it in sectors. Both share numericCell and sheetName, so a
 * value or name is treated alike in either format. Both also write to a temporary file and put it
 * in place only once it is complete.
 */
#include "decimal.h"
#include "sheets.h"
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <xlsxwriter.h>

namespace {
// A cell is written as a number when it holds one; Decimal text from the database stays text only
// when the caller passes it as a QString on purpose.
bool numericCell(const QVariant& v, double* d) {
    // Decided by the variant's type, not by its content, so a QString of digits stays text.
    // Booleans take the default branch as well, and *d is then left unset.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        *d = v.toDouble();
        return true;
    default:
        return false;
    }
}

QString sheetName(const SheetData& s, int index) {
    // Excel refuses these characters and names over 31 characters. An unnamed first sheet becomes
    // "Sheet1", and "A/B" becomes "A_B".
    QString n = s.name.isEmpty() ? QStringLiteral("Sheet%1").arg(index + 1) : s.name;
    for (QChar c : QStringLiteral("[]:*?/\\")) n.replace(c, '_');
    return n.left(31);
}

// ---- Excel 97 (BIFF8 records in a compound document) ----
class Bytes {
public:
    // Numbers are split by shifts with the low byte first, so the output is little-endian on any
    // machine: 0x0600 is stored as 00 06.
    void u8(quint8 v) { m_data.append(char(v)); }
    void u16(quint16 v) {
        u8(v & 0xff);
        u8(v >> 8);
    }
    void u32(quint32 v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        u32(quint32(bits & 0xffffffffu));
        u32(quint32(bits >> 32));
    }
    void raw(const QByteArray& b) { m_data.append(b); }
    void utf16(const QString& s) {
        for (QChar c : s) u16(c.unicode());
    }
    // A record is its id, the length of its body and the body. The length field has 16 bits, so
    // callers must keep bodies short.
    void record(quint16 id, const Bytes& body) {
        u16(id);
        u16(quint16(body.m_data.size()));
        raw(body.m_data);
    }
    QByteArray& data() { return m_data; }
    qsizetype size() const { return m_data.size(); }
    // Overwrites four bytes already written, for values known only later; the size does not
    // change.
    void patch32(qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i) m_data[at + i] = char((v >> (8 * i)) & 0xff);
    }

private:
    QByteArray m_data;
};

Bytes bof(quint16 kind) {
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b;
}

void xf(Bytes& out, bool style) {
    Bytes b;
    b.u16(0);                         // font
    b.u16(0);                         // number format
    b.u16(style ? 0xFFF5 : 0x0001);   // style XF / cell XF, locked
    b.u8(0x20);                       // bottom aligned
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0x00 : 0xF8);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
    out.record(0x00E0, b);
}

void cellLabel(Bytes& out, int row, int col, const QString& text) {
    // An empty text cell is simply left out: readers refuse a label of no characters.
    if (text.isEmpty()) return;
    // 4000 characters take 8000 bytes, and the 9 bytes of fields before them bring the body to
    // 8009. Longer text is cut.
    const QString t = text.left(4000); // one record holds at most 8224 bytes
    Bytes b;
    b.u16(quint16(row));
    b.u16(quint16(col));
    // Index of the cell format: biffWorkbook writes fifteen style formats, 0 to 14, before it.
    b.u16(15);
    b.u16(quint16(t.size()));
    b.u8(1); // UTF-16
    b.utf16(t);
    out.record(0x0204, b);
}

void cellNumber(Bytes& out, int row, int col, double v) {
    Bytes b;
    b.u16(quint16(row));
    b.u16(quint16(col));
    b.u16(15);
    b.f64(v);
    out.record(0x0203, b);
}

// Builds one stream: the workbook-wide records first, then each sheet from its opening record to
// its end record. The sheet list comes before the sheets, so their offsets are filled in
// afterwards.
QByteArray biffWorkbook(const QList<SheetData>& sheets) {
    Bytes g;
    g.record(0x0809, bof(0x0005));
    {
        Bytes b;
        b.u16(1200); // UTF-16 text
        g.record(0x0042, b);
    }
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0x4000);
        b.u16(0x2000);
        b.u16(0x38);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x258);
        g.record(0x003D, b);
    }
    for (int i = 0; i < 5; ++i) {
        Bytes b;
        b.u16(200);
        b.u16(0);
        b.u16(0x7FFF);
        b.u16(400);
        b.u16(0);
        b.u8(0);
        b.u8(0);
        b.u8(0x86); // GB2312 charset hint: Chinese text is the common case
        b.u8(0);
        const QString face = QStringLiteral("SimSun");
        b.u8(quint8(face.size()));
        b.u8(1);
        b.utf16(face);
        g.record(0x0031, b);
    }
    // The order matters, because cells name their format by position and use number 15.
    for (int i = 0; i < 15; ++i) xf(g, true);
    xf(g, false);
    {
        Bytes b;
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        g.record(0x0293, b);
    }
    QList<qsizetype> offsetFields;
    for (int i = 0; i < sheets.size(); ++i) {
        Bytes b;
        b.u32(0); // stream offset of the sheet, patched below
        b.u16(0);
        const QString n = sheetName(sheets[i], i);
        b.u8(quint8(n.size()));
        b.u8(1);
        b.utf16(n);
        // Must be noted before the record is added: its id and length take 4 bytes, and the offset
        // is the first field after them.
        offsetFields << g.size() + 4;
        g.record(0x0085, b);
    }
    g.record(0x000A, Bytes());

    for (int i = 0; i < sheets.size(); ++i) {
        // The stream's current size is where this sheet's opening record is about to start.
        g.patch32(offsetFields[i], quint32(g.size()));
        const SheetData& s = sheets[i];
        int cols = int(s.header.size());
        // Rows may be wider than the header, so the widest one sets the column count.
        for (const QVariantList& r : s.rows) cols = std::max(cols, int(r.size()));
        const int rows = int(s.rows.size()) + 1;
        g.record(0x0809, bof(0x0010));
        {
            Bytes b;
            b.u32(0);
            // The sheet is limited to 65536 rows and 256 columns; the size given here is capped
            // the same way as the loops below.
            b.u32(quint32(std::min(rows, 65536)));
            b.u16(0);
            b.u16(quint16(std::min(cols, 256)));
            b.u16(0);
            g.record(0x0200, b);
        }
        for (int c = 0; c < s.header.size() && c < 256; ++c) cellLabel(g, 0, c, s.header[c]);
        // The header takes row 0, so at most 65535 data rows fit. The last lands in row 65535, the
        // largest a 16-bit row number holds; further rows are left out.
        for (int r = 0; r < s.rows.size() && r < 65535; ++r) {
            const QVariantList& row = s.rows[r];
            for (int c = 0; c < row.size() && c < 256; ++c) {
                double d;
                if (row[c].isNull()) continue;
                if (numericCell(row[c], &d)) cellNumber(g, r + 1, c, d);
                else cellLabel(g, r + 1, c, row[c].toString());
            }
        }
        {
            Bytes b;
            b.u16(i == 0 ? 0x06B6 : 0x04B6);
            b.u16(0);
            b.u16(0);
            b.u32(0x40);
            b.u16(0);
            b.u16(0);
            b.u32(0);
            g.record(0x023E, b);
        }
        g.record(0x000A, Bytes());
    }
    return g.data();
}

// Values above any real sector number. An entry of the sector table holds either the next sector
// of a chain or one of these marks.
constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;

// A compound document holding one stream named "Workbook".
QByteArray compoundFile(QByteArray stream) {
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0')); // no mini stream
    // Taken after the padding to 4096 but before the fill to whole sectors. A stream of 5000 bytes
    // is recorded as 5000 and stored as 5120, which is 10 sectors.
    const quint32 streamSize = quint32(stream.size());
    if (stream.size() % 512) stream.append(QByteArray(512 - stream.size() % 512, '\0'));
    const quint32 w = quint32(stream.size() / 512);
    // FAT sectors hold 128 entries; past 109 of them the extra locations go in DIFAT sectors.
    quint32 fat = 1, difat = 0;
    // The table must also cover its own sectors, so its size is found by trial. With w = 127, one
    // table sector gives 129 sectors for 128 entries; two give 130 for 256, which fits.
    for (;;) {
        // Rounds up, as each extra sector holds 127 locations and a link: 110 table sectors need
        // one, 237 need two.
        difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        const quint32 total = w + 1 + fat + difat;
        if (total <= fat * 128) break;
        ++fat;
    }
    // Sectors follow in the order stream, directory, FAT, DIFAT, and the writes below must keep
    // it. The 512-byte header comes before sector 0 and is not counted.
    const quint32 dirSector = w;
    const quint32 fatStart = w + 1;
    const quint32 difatStart = fatStart + fat;
    QVector<quint32> table(fat * 128, kFree);
    // The stream lies in one piece, so each sector points to the next and the last ends the chain.
    for (quint32 i = 0; i < w; ++i) table[i] = i + 1 < w ? i + 1 : kEnd;
    table[dirSector] = kEnd;
    for (quint32 i = 0; i < fat; ++i) table[fatStart + i] = kFatSect;
    for (quint32 i = 0; i < difat; ++i) table[difatStart + i] = kDifSect;

    Bytes out;
    const char sig[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    out.raw(QByteArray(sig, 8));
    out.raw(QByteArray(16, '\0'));
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    out.u16(9);
    out.u16(6);
    out.raw(QByteArray(6, '\0'));
    out.u32(0);
    out.u32(fat);
    out.u32(dirSector);
    out.u32(0);
    out.u32(0x1000);
    out.u32(kEnd);
    out.u32(0);
    out.u32(difat ? difatStart : kEnd);
    out.u32(difat);
    // These 109 slots bring the header to exactly 512 bytes; unused ones are marked free.
    for (quint32 i = 0; i < 109; ++i) out.u32(i < fat ? fatStart + i : kFree);
    out.raw(stream);
    // Directory: the root entry and the workbook stream.
    auto entry = [&out](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        // An entry is 128 bytes, so the four written below fill the one directory sector.
        Bytes e;
        e.utf16(name);
        e.raw(QByteArray(64 - name.size() * 2, '\0'));
        // The length is in bytes and includes a closing zero: "Workbook" gives (8 + 1) * 2 = 18.
        // An unused entry has length 0.
        e.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        e.u8(type);
        e.u8(1);
        e.u32(kFree);
        e.u32(kFree);
        e.u32(child);
        e.raw(QByteArray(16 + 4 + 16, '\0'));
        e.u32(start);
        e.u32(size);
        e.u32(0);
        out.raw(e.data());
    };
    // Child 1 is the position of the "Workbook" entry written next.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, kFree, 0, streamSize);
    entry(QString(), 0, kFree, 0, 0);
    entry(QString(), 0, kFree, 0, 0);
    for (quint32 v : table) out.u32(v);
    for (quint32 d = 0; d < difat; ++d) {
        for (quint32 k = 0; k < 127; ++k) {
            // Continues after the 109 locations in the header: the first slot of the first extra
            // sector is number 109.
            const quint32 idx = 109 + d * 127 + k;
            out.u32(idx < fat ? fatStart + idx : kFree);
        }
        out.u32(d + 1 < difat ? difatStart + d + 1 : kEnd);
    }
    return out.data();
}
} // namespace

bool WriteXls(const QString& path, const QList<SheetData>& sheets, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    f.write(compoundFile(biffWorkbook(sheets)));
    // QSaveFile replaces the target only here and fails if an earlier write failed, so an existing
    // file survives an error.
    if (!f.commit()) {
        *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

bool WriteXlsx(const QString& path, const QList<SheetData>& sheets, QString* error) {
    const QByteArray tmp = QFile::encodeName(path + ".part");
    lxw_workbook* wb = workbook_new(tmp.constData());
    if (!wb) {
        *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    for (int i = 0; i < sheets.size(); ++i) {
        const SheetData& s = sheets[i];
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(s, i).toUtf8().constData());
        for (int c = 0; c < s.header.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), s.header[c].toUtf8().constData(), nullptr);
        for (int r = 0; r < s.rows.size(); ++r) {
            for (int c = 0; c < s.rows[r].size(); ++c) {
                const QVariant& v = s.rows[r][c];
                double d;
                if (v.isNull()) continue;
                // Row 0 holds the header, so data rows are shifted down by one.
                if (numericCell(v, &d)) worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), d, nullptr);
                else
                    worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toString().toUtf8().constData(),
                                           nullptr);
            }
        }
    }
    // Closing writes the file and frees the workbook, so wb must not be used after this, even on
    // failure.
    if (workbook_close(wb) != LXW_NO_ERROR) {
        QFile::remove(QString::fromLocal8Bit(tmp));
        *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(path);
    if (!QFile::rename(QFile::decodeName(tmp), path)) {
        *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}
