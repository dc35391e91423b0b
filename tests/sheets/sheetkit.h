#pragma once
// Workbooks built by hand for the reader tests: a minimal .xlsx around a sheet's XML, the entries of
// a zip, and the Excel 97 size record of a written .xls.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using ZipEntries = QList<QPair<QString, QByteArray>>;

bool WriteZip(const QString& path, const ZipEntries& entries);
ZipEntries ReadZip(const QString& path);
// The entries of a one-sheet workbook whose sheet data is the given rows' XML.
ZipEntries MinimalXlsx(const QByteArray& sheetDataXml, const QByteArray& sharedStringsXml = {});
// Sets the row and column counts of the first sheet size record (DIMENSIONS) of an Excel 97 file;
// false when it has none.
bool PatchXlsDimensions(QByteArray& xls, quint32 rows, quint16 columns);
