/*
 * Turns one sheet of an .xls or .xlsx file into a table of text: a header row and body rows of
 * equal length. ReadFirstSheet picks the reader by extension; the reader checks the first bytes
 * against it, builds a grid of ragged rows and hands it to finish, which trims and pads. For .xlsx
 * the workbook list comes first, then the shared strings, then the sheet that refers to them. One
 * unpacking budget runs through those zip reads, and a filled *error tells a refused entry from an
 * absent one.
 */
#include "decimal.h"
#include "sheets.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <zip.h>

namespace {
// Bounds far above any real shop file, so that a damaged or hostile file is refused with a message
// instead of padding rows or unpacking for minutes and gigabytes.
constexpr qint64 kMaxRows = 1000000;
// The last column let through is XFD: 24*676 + 6*26 + 4 = 16384.
constexpr qint64 kMaxColumns = 16384;
constexpr qint64 kMaxUnpackedBytes = 200LL * 1024 * 1024;
// Compared with QString sizes, so it counts UTF-16 units; a cell at the limit takes twice as many
// bytes in memory.
constexpr qint64 kMaxCellChars = 1024 * 1024;
// Rows times header columns once short rows are padded: some 250 MB of empty cells at most.
constexpr qint64 kMaxCells = 10000000;

QString rowsLimitText() {
    return QStringLiteral("Excel文件超过%1行，不能读取").arg(kMaxRows);
}
QString columnsLimitText() {
    return QStringLiteral("Excel文件超过%1列，不能读取").arg(kMaxColumns);
}
QString unpackedLimitText() {
    return QStringLiteral("Excel文件解压后超过%1MB，不能读取").arg(kMaxUnpackedBytes / (1024 * 1024));
}
QString cellLimitText() {
    return QStringLiteral("Excel文件中有单元格的内容超过%1MB，不能读取").arg(kMaxCellChars / (1024 * 1024));
}
QString cellsLimitText() {
    return QStringLiteral("Excel文件超过%1个单元格，不能读取").arg(kMaxCells);
}

// Whole numbers keep every digit they have (IMEIs, barcodes); fractions read as the shortest text
// of the double, rounded to the six places of every amount when they fit a Decimal.
QString numberText(double v) {
    if (std::isfinite(v) && v == std::trunc(v)) return ShortestDecimalText(v);
    bool ok = false;
    const Decimal d = Decimal::fromDouble(v, &ok);
    // A value that Decimal does not take still gives its shortest text, so the cell is not lost.
    return ok ? d.toString() : ShortestDecimalText(v);
}

// The <v> text of a numeric cell: a plain whole number stays as written.
QString numberCellText(const QString& v) {
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    // Going through a double would change long numbers: 9007199254740993 would come back ending in
    // 992. Leading zeros survive here too.
    if (whole.match(v).hasMatch()) return v;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Exponent forms are resolved here, so 1.5E3 is handled as the whole number 1500. Text that
    // does not parse, the empty text included, comes back unchanged.
    return ok ? numberText(d) : v;
}

// Splits rows into header and body, trimming trailing empty rows and padding short rows.
bool finish(QList<QStringList>& grid, SheetTable* out, QString* error) {
    // A row of nothing but spaces counts as empty. Blank rows between filled ones stay, so the
    // order and spacing of the data hold.
    while (!grid.isEmpty() && grid.last().join(QString()).trimmed().isEmpty())
        grid.removeLast();
    // Clearing comes before the empty check, so a reused table does not keep old rows. An empty
    // sheet is a success with no header and no rows.
    out->header.clear();
    out->rows.clear();
    if (grid.isEmpty()) return true;
    out->header = grid.takeFirst();
    // Blank header cells are cut from the right end only; removing one in the middle would shift
    // the columns after it against their data.
    while (!out->header.isEmpty() && out->header.last().trimmed().isEmpty())
        out->header.removeLast();
    // Guards the product, since both sides can be within their own limits: 20 columns by 600000
    // rows is 12 million cells and is refused before any padding.
    if (qint64(out->header.size()) * qint64(grid.size()) > kMaxCells) {
        out->header.clear();
        *error = cellsLimitText();
        return false;
    }
    out->rows.reserve(grid.size());
    // Empty rows share one padded row, so a sheet of a million mostly blank rows stays cheap.
    const QStringList blank(out->header.size());
    // The header decides the width: shorter rows gain empty cells, and cells to the right of the
    // last header are dropped. Each row is moved out, so the grid holds nothing useful afterwards.
    for (QStringList& r : grid) {
        if (r.isEmpty())
            r = blank;
        else
            r.resize(out->header.size());
        out->rows << std::move(r);
    }
    return true;
}

enum class FileKind { Missing, Ole, Zip, Other };

// What the first bytes say the file is: Excel 97 lives in a compound document, .xlsx in a zip.
FileKind sniff(const QString& path) {
    QFile f(path);
    // Missing also covers a file that exists but cannot be opened. The readers go on in that case
    // and report the failure of their own open call.
    if (!f.open(QIODevice::ReadOnly)) return FileKind::Missing;
    const QByteArray head = f.read(8);
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1")) return FileKind::Ole;
    if (head.startsWith("PK\x03\x04")) return FileKind::Zip;
    return FileKind::Other;
}

QString mismatchText(const QString& path, const char* actual) {
    // Both values go into one arg call, so a file name that happens to contain %2 is not taken for
    // a placeholder.
    return QStringLiteral("文件扩展名与文件内容不符：%1 实际是 %2 格式的Excel文件，请改正扩展名后再试")
        .arg(QFileInfo(path).fileName(), QLatin1String(actual));
}

// Reads one entry whole, counting what it unpacks against the file's budget. An entry whose
// directory entry claims more than is left is refused before anything is unpacked.
QByteArray zipEntry(zip_t* z, const QString& name, bool* found, qint64* budget, QString* error) {
    *found = false;
    zip_stat_t st;
    zip_stat_init(&st);
    // An absent entry leaves *error untouched and *found false; the caller decides whether it can
    // do without it.
    if (zip_stat(z, name.toUtf8().constData(), 0, &st) != 0) return {};
    // An entry of unknown size is refused like one that is too large. As the size is checked
    // against what is left, the budget cannot fall below zero.
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(*budget)) {
        *error = unpackedLimitText();
        return {};
    }
    zip_file_t* f = zip_fopen(z, name.toUtf8().constData(), 0);
    if (!f) return {};
    QByteArray data;
    data.resize(qsizetype(st.size));
    // The buffer has the claimed size and the read is capped at it, so surplus data cannot overrun
    // it. An entry of zero bytes skips the read and still counts as found.
    zip_int64_t n = st.size ? zip_fread(f, data.data(), st.size) : 0;
    zip_fclose(f);
    if (n < 0) return {};
    // Keeps only the bytes that were really delivered; the budget is charged with the same number.
    data.resize(qsizetype(n));
    *budget -= n;
    *found = true;
    return data;
}

// "AB12" -> column 27 (zero-based). A reference is one to three letters and the row's digits;
// anything else is a damaged file.
enum class RefResult { Ok, Bad, TooWide };
// Letters are digits in base 26 with A as 1: "AB" gives 1, then 1*26 + 2 = 28, and less one that
// is column 27. *column is set only when the result is Ok.
RefResult columnOf(const QString& ref, qint64* column) {
    qint64 col = 0;
    int letters = 0, i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t c = ref[i].unicode();
        int v = 0;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A' + 1;
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 1;
        else
            break;
        // Stopping at the fourth letter keeps the sum small whatever the length of the text. Three
        // letters still reach ZZZ = 18278, so the limit is checked again below.
        if (++letters > 3) return RefResult::TooWide;
        col = col * 26 + v;
    }
    // Refuses a reference with no letters, such as "12", and one with no row digits, such as "AB".
    if (letters == 0 || i == ref.size()) return RefResult::Bad;
    for (; i < ref.size(); ++i)
        if (ref[i].unicode() < '0' || ref[i].unicode() > '9') return RefResult::Bad;
    if (col > kMaxColumns) return RefResult::TooWide;
    *column = col - 1;
    return RefResult::Ok;
}

// Two parallel lists: the same index gives a sheet's name and its entry in the zip. The path is
// empty when the sheet's relationship was not found.
struct XlsxBook {
    QStringList names;
    QStringList paths;
};

// Joins two entries: the workbook lists sheet names with relationship ids, and the relationships
// map those ids to paths. The relationships are read first, so each path can be looked up as its
// sheet appears.
bool xlsxBook(zip_t* z, XlsxBook* book, qint64* budget, QString* error) {
    bool found = false;
    QByteArray wb = zipEntry(z, "xl/workbook.xml", &found, budget, error);
    if (!found) {
        if (error->isEmpty()) *error = QStringLiteral("不是有效的Excel文件");
        return false;
    }
    QByteArray rels = zipEntry(z, "xl/_rels/workbook.xml.rels", &found, budget, error);
    // Only a refused entry stops here. If the relationships are merely absent, the names are still
    // listed and the paths stay empty.
    if (!error->isEmpty()) return false;
    QHash<QString, QString> targets;
    QXmlStreamReader rr(rels);
    while (!rr.atEnd()) {
        if (rr.readNext() == QXmlStreamReader::StartElement && rr.name() == QLatin1String("Relationship")) {
            // Targets may be absolute or relative to xl/. "/xl/worksheets/sheet1.xml" and
            // "worksheets/sheet1.xml" both become "xl/worksheets/sheet1.xml", the form zip entry
            // names have.
            QString t = rr.attributes().value("Target").toString();
            if (t.startsWith('/'))
                t = t.mid(1);
            else if (!t.startsWith("xl/"))
                t = "xl/" + t;
            targets.insert(rr.attributes().value("Id").toString(), t);
        }
    }
    QXmlStreamReader r(wb);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheet")) {
            QString rid;
            // The id attribute carries a namespace prefix that a file may choose freely, so it is
            // matched by its local name.
            for (const auto& a : r.attributes())
                if (a.name() == QLatin1String("id")) rid = a.value().toString();
            book->names << r.attributes().value("name").toString();
            book->paths << targets.value(rid);
        }
    }
    if (book->names.isEmpty()) {
        *error = QStringLiteral("Excel文件中没有工作表");
        return false;
    }
    return true;
}

// The text of one element, refused past the cell limit.
bool elementText(QXmlStreamReader& r, QString* out, QString* error) {
    // Reads up to the closing tag of the element, so the caller's loop does not see that end tag.
    // The limit counts what *out already holds, which also catches a cell made of many small
    // pieces.
    const QString t = r.readElementText(QXmlStreamReader::IncludeChildElements);
    if (qint64(out->size()) + t.size() > kMaxCellChars) {
        *error = cellLimitText();
        return false;
    }
    *out += t;
    return true;
}

// Cells refer to these strings by position, so an item without text is added as well; skipping it
// would shift the ones after it.
bool readSharedStrings(const QByteArray& sst, QStringList* shared, QString* error) {
    QXmlStreamReader r(sst);
    QString cur;
    bool inSi = false, inRuby = false;
    while (!r.atEnd()) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (r.name() == QLatin1String("rPh")) {
                inRuby = true; // phonetic hints are not part of the text
            } else if (r.name() == QLatin1String("t") && inSi && !inRuby) {
                // Rich text splits one item into several runs, each with its own <t>; they are
                // appended to cur in order.
                if (!elementText(r, &cur, error)) return false;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (r.name() == QLatin1String("si")) {
                if (shared->size() >= kMaxCells) {
                    *error = cellsLimitText();
                    return false;
                }
                *shared << cur;
                inSi = false;
            } else if (r.name() == QLatin1String("rPh")) {
                inRuby = false;
            }
        }
    }
    return true;
}

// Fills the grid by zero-based row and column. A cell's type and value are collected between its
// start and end tags, and the text is decided at the end tag, when both are known.
bool readSheetXml(const QByteArray& sheet, const QStringList& shared, QList<QStringList>* grid,
                  QString* error) {
    QXmlStreamReader r(sheet);
    qint64 rowNo = -1, nextCol = 0, cellCol = 0, cells = 0;
    QString cellType, cellValue;
    bool inCell = false;
    while (!r.atEnd()) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("row")) {
                const QStringView rv = r.attributes().value("r");
                bool ok = false;
                const qint64 rn = rv.toLongLong(&ok);
                // The row number is optional, but one that is given must be a whole number from 1
                // up.
                if (!rv.isEmpty() && (!ok || rn < 1)) {
                    *error = QStringLiteral("Excel文件已损坏：行号“%1”无效").arg(rv.left(40));
                    return false;
                }
                // r="5" gives index 4; a following row without a number takes index 5.
                rowNo = ok ? rn - 1 : rowNo + 1;
                if (rowNo >= kMaxRows) {
                    *error = rowsLimitText();
                    return false;
                }
                // Rows the file leaves out become empty lists, so grid positions match sheet rows.
                // The limit check above has to come first, or one huge row number would fill
                // memory here.
                while (grid->size() <= rowNo)
                    *grid << QStringList();
                nextCol = 0;
            } else if (r.name() == QLatin1String("c")) {
                const QString ref = r.attributes().value("r").toString();
                if (ref.isEmpty()) {
                    // A cell without a reference sits just right of the one before it, or in the
                    // first column of its row.
                    cellCol = nextCol;
                } else {
                    switch (columnOf(ref, &cellCol)) {
                    case RefResult::Ok:
                        break;
                    case RefResult::TooWide:
                        *error = columnsLimitText();
                        return false;
                    case RefResult::Bad:
                        *error = QStringLiteral("Excel文件已损坏：单元格引用“%1”无效").arg(ref.left(40));
                        return false;
                    }
                }
                // Given references were already checked by columnOf; this catches cells without
                // one that run past the last column.
                if (cellCol >= kMaxColumns) {
                    *error = columnsLimitText();
                    return false;
                }
                cellType = r.attributes().value("t").toString();
                cellValue.clear();
                inCell = true;
            } else if (inCell && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
                // Takes <v> and the <t> of inline strings. A formula's <f> is passed over, so its
                // stored result is what gets read.
                if (!elementText(r, &cellValue, error)) return false;
            }
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("c") && inCell) {
            inCell = false;
            nextCol = cellCol + 1;
            // A cell outside a row has no place in the grid.
            if (rowNo < 0) continue;
            // Type s is an index into the shared strings, and an index past their end gives an
            // empty text. Types not named below, such as inline strings and formula text, keep the
            // collected value.
            QString text = cellValue;
            if (cellType == QLatin1String("s"))
                text = shared.value(cellValue.toInt());
            else if (cellType == QLatin1String("b"))
                text = cellValue == "1" ? "TRUE" : "FALSE";
            else if (cellType.isEmpty() || cellType == QLatin1String("n"))
                text = numberCellText(cellValue);
            QStringList& row = (*grid)[rowNo];
            if (text.isEmpty() && cellCol >= row.size()) continue; // empty cells pad nothing
            // With 3 cells in the row and the next at column 9, 10 - 3 = 7 new cells are counted.
            // Without this sum, many rows with one far-right cell each could pad billions of
            // cells.
            if (cellCol >= row.size()) {
                // Wide rows are padded here already: count them against the sheet's cells.
                cells += cellCol + 1 - row.size();
                if (cells > kMaxCells) {
                    *error = cellsLimitText();
                    return false;
                }
                row.resize(cellCol + 1);
            }
            row[cellCol] = text;
        }
    }
    // The loop also ends on a parse error, so without this check a cut-off sheet would pass as a
    // complete one.
    if (r.hasError()) {
        *error = QStringLiteral("Excel文件已损坏：%1").arg(r.errorString());
        return false;
    }
    return true;
}
} // namespace

bool ReadXls(const QString& path, int sheetIndex, SheetTable* out, QString* error) {
    // Only a recognised zip is refused by its content; other unexpected content is left to the
    // library's open call to reject.
    if (sniff(path) == FileKind::Zip) {
        *error = mismatchText(path, ".xlsx");
        return false;
    }
    const void* h = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
        // A failed open may still have handed out a handle, which has to be released.
        if (h) freexl_close(h);
        *error = QStringLiteral("无法打开Excel文件：%1").arg(path);
        return false;
    }
    // Starts at zero, so if the count cannot be read, any index is rejected below.
    unsigned int count = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
    if (sheetIndex < 0 || unsigned(sheetIndex) >= count ||
        freexl_select_active_worksheet(h, sheetIndex) != FREEXL_OK) {
        freexl_close(h);
        *error = QStringLiteral("Excel文件中没有工作表");
        return false;
    }
    const char* name = nullptr;
    freexl_get_worksheet_name(h, sheetIndex, &name);
    // Copied into a QString while the handle is still open. It is set before the cells are read,
    // so a later failure can leave a name in the table.
    out->name = name ? QString::fromUtf8(name) : QString();
    unsigned int nrows = 0;
    unsigned short ncols = 0;
    freexl_worksheet_dimensions(h, &nrows, &ncols);
    if (nrows > kMaxRows) {
        freexl_close(h);
        *error = rowsLimitText();
        return false;
    }
    QList<QStringList> grid;
    // The sheet's size record may claim far more than it holds: rows keep only up to their last
    // filled cell, so empty claimed cells cost nothing.
    for (unsigned int r = 0; r < nrows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < ncols; ++c) {
            FreeXL_CellValue v;
            QString text;
            // A cell that cannot be read is treated as empty and does not stop the sheet.
            if (freexl_get_cell_value(h, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = numberText(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // Dates and times arrive as text like ordinary strings, so they pass through
                    // as the library formats them.
                    if (v.value.text_value) text = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    break;
                }
            }
            if (text.isEmpty()) continue;
            if (text.size() > kMaxCellChars) {
                freexl_close(h);
                *error = cellLimitText();
                return false;
            }
            // Fills the gap before this cell: with text in column 0 and the next in column 3, two
            // empty cells are added first.
            while (row.size() < c)
                row << QString();
            row << text;
        }
        // Blank rows are added too, so later rows keep their position.
        grid << row;
    }
    freexl_close(h);
    return finish(grid, out, error);
}

// The archive is closed on each way out once it has been opened. The returned table keeps nothing
// that depends on it.
bool ReadXlsx(const QString& path, int sheetIndex, SheetTable* out, QString* error) {
    if (sniff(path) == FileKind::Ole) {
        *error = mismatchText(path, ".xls");
        return false;
    }
    int zerr = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr);
    if (!z) {
        *error = QStringLiteral("无法打开Excel文件：%1").arg(path);
        return false;
    }
    // From here on a filled *error means failure, so a message left by an earlier call must go
    // first.
    error->clear();
    qint64 budget = kMaxUnpackedBytes;
    XlsxBook book;
    if (!xlsxBook(z, &book, &budget, error) || sheetIndex < 0 || sheetIndex >= book.names.size()) {
        if (error->isEmpty()) *error = QStringLiteral("Excel文件中没有工作表");
        zip_close(z);
        return false;
    }
    bool found = false;
    QStringList shared;
    {
        // A workbook without shared strings is valid and reads with an empty list. The inner scope
        // frees this raw XML before the sheet is unpacked.
        const QByteArray sst = zipEntry(z, "xl/sharedStrings.xml", &found, &budget, error);
        if (!error->isEmpty() || (found && !readSharedStrings(sst, &shared, error))) {
            zip_close(z);
            return false;
        }
    }
    const QByteArray sheet = zipEntry(z, book.paths.at(sheetIndex), &found, &budget, error);
    // The sheet's bytes are already in memory, so the archive can be closed before parsing.
    zip_close(z);
    if (!found) {
        if (error->isEmpty()) *error = QStringLiteral("Excel文件中没有工作表");
        return false;
    }
    out->name = book.names.at(sheetIndex);
    QList<QStringList> grid;
    if (!readSheetXml(sheet, shared, &grid, error)) return false;
    return finish(grid, out, error);
}

static bool isXls(const QString& path) {
    return QFileInfo(path).suffix().toLower() == QLatin1String("xls");
}

bool ReadFirstSheet(const QString& path, SheetTable* out, QString* error) {
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("文件不存在：%1").arg(path);
        return false;
    }
    return isXls(path) ? ReadXls(path, 0, out, error) : ReadXlsx(path, 0, out, error);
}

// Lists the sheets in workbook order without reading their cells. On failure the list is empty and
// *error holds the message.
QStringList SheetNames(const QString& path, QString* error) {
    QStringList names;
    const FileKind kind = sniff(path);
    if (isXls(path)) {
        if (kind == FileKind::Zip) {
            *error = mismatchText(path, ".xlsx");
            return names;
        }
        const void* h = nullptr;
        if (freexl_open_info(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
            if (h) freexl_close(h);
            *error = QStringLiteral("无法打开Excel文件：%1").arg(path);
            return names;
        }
        unsigned int count = 0;
        freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
        for (unsigned int i = 0; i < count; ++i) {
            const char* n = nullptr;
            freexl_get_worksheet_name(h, i, &n);
            // A sheet whose name cannot be read keeps an empty entry, so list positions still
            // match sheet indexes.
            names << (n ? QString::fromUtf8(n) : QString());
        }
        freexl_close(h);
        return names;
    }
    if (kind == FileKind::Ole) {
        *error = mismatchText(path, ".xls");
        return names;
    }
    int zerr = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr);
    if (!z) {
        *error = QStringLiteral("无法打开Excel文件：%1").arg(path);
        return names;
    }
    qint64 budget = kMaxUnpackedBytes;
    XlsxBook book;
    if (xlsxBook(z, &book, &budget, error)) names = book.names;
    zip_close(z);
    return names;
}

bool WriteWorkbook(const QString& path, const QList<SheetData>& sheets, QString* error) {
    return isXls(path) ? WriteXls(path, sheets, error) : WriteXlsx(path, sheets, error);
}
