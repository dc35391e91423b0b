#include "decimal.h"
#include "sheets.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <freexl.h>
#include <zip.h>

namespace {
QString numberText(double v) { return Decimal::fromDouble(v).toString(); }

// Splits rows into header and body, trimming trailing empty rows and padding short rows.
void finish(QList<QStringList>& grid, SheetTable* out) {
    while (!grid.isEmpty() && grid.last().join(QString()).trimmed().isEmpty()) grid.removeLast();
    out->header.clear();
    out->rows.clear();
    if (grid.isEmpty()) return;
    out->header = grid.takeFirst();
    while (!out->header.isEmpty() && out->header.last().trimmed().isEmpty()) out->header.removeLast();
    for (QStringList& r : grid) {
        while (r.size() < out->header.size()) r << QString();
        if (r.size() > out->header.size()) r = r.mid(0, out->header.size());
        out->rows << r;
    }
}

QByteArray zipEntry(zip_t* z, const QString& name, bool* found) {
    *found = false;
    zip_stat_t st;
    if (zip_stat(z, name.toUtf8().constData(), 0, &st) != 0) return {};
    zip_file_t* f = zip_fopen(z, name.toUtf8().constData(), 0);
    if (!f) return {};
    QByteArray data;
    data.resize(qsizetype(st.size));
    zip_int64_t n = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (n < 0) return {};
    data.resize(qsizetype(n));
    *found = true;
    return data;
}

// "AB12" -> column 27 (zero-based)
int columnOf(const QString& ref) {
    int col = 0;
    for (QChar c : ref) {
        if (!c.isLetter()) break;
        col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return col - 1;
}

struct XlsxBook {
    QStringList names;
    QStringList paths;
};

bool xlsxBook(zip_t* z, XlsxBook* book, QString* error) {
    bool found = false;
    QByteArray wb = zipEntry(z, "xl/workbook.xml", &found);
    if (!found) {
        *error = QStringLiteral("不是有效的Excel文件");
        return false;
    }
    QByteArray rels = zipEntry(z, "xl/_rels/workbook.xml.rels", &found);
    QHash<QString, QString> targets;
    QXmlStreamReader rr(rels);
    while (!rr.atEnd()) {
        if (rr.readNext() == QXmlStreamReader::StartElement && rr.name() == QLatin1String("Relationship")) {
            QString t = rr.attributes().value("Target").toString();
            if (t.startsWith('/')) t = t.mid(1);
            else if (!t.startsWith("xl/")) t = "xl/" + t;
            targets.insert(rr.attributes().value("Id").toString(), t);
        }
    }
    QXmlStreamReader r(wb);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheet")) {
            QString rid;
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
} // namespace

bool ReadXls(const QString& path, int sheetIndex, SheetTable* out, QString* error) {
    const void* h = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
        if (h) freexl_close(h);
        *error = QStringLiteral("无法打开Excel文件：%1").arg(path);
        return false;
    }
    unsigned int count = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
    if (sheetIndex < 0 || unsigned(sheetIndex) >= count || freexl_select_active_worksheet(h, sheetIndex) != FREEXL_OK) {
        freexl_close(h);
        *error = QStringLiteral("Excel文件中没有工作表");
        return false;
    }
    const char* name = nullptr;
    freexl_get_worksheet_name(h, sheetIndex, &name);
    out->name = name ? QString::fromUtf8(name) : QString();
    unsigned int nrows = 0;
    unsigned short ncols = 0;
    freexl_worksheet_dimensions(h, &nrows, &ncols);
    QList<QStringList> grid;
    for (unsigned int r = 0; r < nrows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < ncols; ++c) {
            FreeXL_CellValue v;
            QString text;
            if (freexl_get_cell_value(h, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = numberText(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: text = QString::fromUtf8(v.value.text_value); break;
                default: break;
                }
            }
            row << text;
        }
        grid << row;
    }
    freexl_close(h);
    finish(grid, out);
    return true;
}

bool ReadXlsx(const QString& path, int sheetIndex, SheetTable* out, QString* error) {
    int zerr = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr);
    if (!z) {
        *error = QStringLiteral("无法打开Excel文件：%1").arg(path);
        return false;
    }
    XlsxBook book;
    if (!xlsxBook(z, &book, error) || sheetIndex < 0 || sheetIndex >= book.names.size()) {
        if (error->isEmpty()) *error = QStringLiteral("Excel文件中没有工作表");
        zip_close(z);
        return false;
    }
    bool found = false;
    QStringList shared;
    QByteArray sst = zipEntry(z, "xl/sharedStrings.xml", &found);
    if (found) {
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
                    cur += r.readElementText();
                }
            } else if (t == QXmlStreamReader::EndElement) {
                if (r.name() == QLatin1String("si")) {
                    shared << cur;
                    inSi = false;
                } else if (r.name() == QLatin1String("rPh")) {
                    inRuby = false;
                }
            }
        }
    }
    QByteArray sheet = zipEntry(z, book.paths.at(sheetIndex), &found);
    zip_close(z);
    if (!found) {
        *error = QStringLiteral("Excel文件中没有工作表");
        return false;
    }
    out->name = book.names.at(sheetIndex);
    QList<QStringList> grid;
    QXmlStreamReader r(sheet);
    int rowNo = -1, nextCol = 0;
    QString cellType, cellValue;
    int cellCol = 0;
    bool inCell = false;
    while (!r.atEnd()) {
        auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("row")) {
                bool ok = false;
                int rn = r.attributes().value("r").toInt(&ok) - 1;
                rowNo = ok ? rn : rowNo + 1;
                while (grid.size() <= rowNo) grid << QStringList();
                nextCol = 0;
            } else if (r.name() == QLatin1String("c")) {
                QString ref = r.attributes().value("r").toString();
                cellCol = ref.isEmpty() ? nextCol : columnOf(ref);
                cellType = r.attributes().value("t").toString();
                cellValue.clear();
                inCell = true;
            } else if (inCell && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
                cellValue += r.readElementText();
            }
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("c") && inCell) {
            inCell = false;
            nextCol = cellCol + 1;
            if (rowNo < 0) continue;
            QString text = cellValue;
            if (cellType == QLatin1String("s")) text = shared.value(cellValue.toInt());
            else if (cellType == QLatin1String("b")) text = cellValue == "1" ? "TRUE" : "FALSE";
            else if (cellType.isEmpty() || cellType == QLatin1String("n")) {
                bool ok = false;
                double d = cellValue.toDouble(&ok);
                if (ok) text = numberText(d);
            }
            QStringList& row = grid[rowNo];
            while (row.size() <= cellCol) row << QString();
            row[cellCol] = text;
        }
    }
    if (r.hasError()) {
        *error = QStringLiteral("Excel文件已损坏：%1").arg(r.errorString());
        return false;
    }
    int width = 0;
    for (const QStringList& row : grid) width = std::max(width, int(row.size()));
    for (QStringList& row : grid)
        while (row.size() < width) row << QString();
    finish(grid, out);
    return true;
}

static bool isXls(const QString& path) { return QFileInfo(path).suffix().toLower() == QLatin1String("xls"); }

bool ReadFirstSheet(const QString& path, SheetTable* out, QString* error) {
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("文件不存在：%1").arg(path);
        return false;
    }
    return isXls(path) ? ReadXls(path, 0, out, error) : ReadXlsx(path, 0, out, error);
}

QStringList SheetNames(const QString& path, QString* error) {
    QStringList names;
    if (isXls(path)) {
        const void* h = nullptr;
        if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
            if (h) freexl_close(h);
            *error = QStringLiteral("无法打开Excel文件：%1").arg(path);
            return names;
        }
        unsigned int count = 0;
        freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
        for (unsigned int i = 0; i < count; ++i) {
            const char* n = nullptr;
            freexl_get_worksheet_name(h, i, &n);
            names << (n ? QString::fromUtf8(n) : QString());
        }
        freexl_close(h);
        return names;
    }
    int zerr = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr);
    if (!z) {
        *error = QStringLiteral("无法打开Excel文件：%1").arg(path);
        return names;
    }
    XlsxBook book;
    if (xlsxBook(z, &book, error)) names = book.names;
    zip_close(z);
    return names;
}

bool WriteWorkbook(const QString& path, const QList<SheetData>& sheets, QString* error) {
    return isXls(path) ? WriteXls(path, sheets, error) : WriteXlsx(path, sheets, error);
}
