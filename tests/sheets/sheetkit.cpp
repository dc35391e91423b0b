/*
 * Moves workbooks between disk and memory as lists of entry name and bytes, so a test can alter
 * one part and write the zip again. MinimalXlsx only builds such a list; WriteZip turns a list
 * into a file, and ReadZip gives it back in the archive's order. PatchXlsDimensions works on the
 * raw bytes of an .xls instead.
 */
#include "sheetkit.h"
#include <QFile>
#include <zip.h>

bool WriteZip(const QString& path, const ZipEntries& entries) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    // Of entries sharing a name the last one stays, since ZIP_FL_OVERWRITE replaces the earlier.
    for (const auto& [name, data] : entries) {
        // The buffers stay alive until zip_close, which reads them.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        if (!src ||
            zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // The archive owns a source only once zip_file_add succeeds, so after a failed add it
            // is freed here; zip_discard then drops the archive unwritten.
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

ZipEntries ReadZip(const QString& path) {
    ZipEntries out;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return out;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) continue;
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) continue;
        QByteArray data(qsizetype(st.size), '\0');
        // An empty entry skips the read and is still listed; a failed read drops the entry, and a
        // short one keeps only the bytes that arrived.
        const zip_int64_t got = st.size ? zip_fread(f, data.data(), st.size) : 0;
        zip_fclose(f);
        if (got >= 0) out.append({QString::fromUtf8(st.name), data.left(qsizetype(got))});
    }
    zip_close(z);
    return out;
}

// Both arguments go in unescaped, so they must already be valid XML. The sheet must stay at index
// 2, where a test swells it.
ZipEntries MinimalXlsx(const QByteArray& sheetDataXml, const QByteArray& sharedStringsXml) {
    const QByteArray ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    ZipEntries e;
    e.append({"xl/workbook.xml",
              "<workbook xmlns=\"" + ns + "\" xmlns:r=\"" + rel +
                  "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"});
    e.append({"xl/_rels/workbook.xml.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"" +
                  rel +
                  "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                  "</Relationships>"});
    e.append({"xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"" + ns + "\"><sheetData>" + sheetDataXml + "</sheetData></worksheet>"});
    if (!sharedStringsXml.isEmpty())
        e.append({"xl/sharedStrings.xml", "<sst xmlns=\"" + ns + "\">" + sharedStringsXml + "</sst>"});
    return e;
}

bool PatchXlsDimensions(QByteArray& xls, quint32 rows, quint16 columns) {
    // Record 0x0200, 14 bytes: first row, last row + 1 (32 bits each), first column, last column + 1.
    const qsizetype at = xls.indexOf(QByteArray("\x00\x02\x0e\x00", 4));
    if (at < 0) return false;
    auto put = [&](qsizetype pos, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            xls[pos + i] = char((v >> (8 * i)) & 0xff);
    };
    // Values go in low byte first: 65536 rows become 00 00 01 00. The record's last two bytes stay
    // as they were.
    put(at + 4, 0, 4);
    put(at + 8, rows, 4);
    put(at + 12, 0, 2);
    put(at + 14, columns, 2);
    return true;
}
