#pragma once
// Spreadsheet files. Readers give the first (or a named) sheet as text cells: a header row and the
// rows below it. Writers take named sheets of header and rows; numbers stay numbers.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct SheetTable {
    QString name;
    QStringList header;
    QList<QStringList> rows; // each as long as the header (short rows are padded with "")
};

struct SheetData {
    QString name;
    QStringList header;
    QList<QVariantList> rows; // QString cells are text; numeric variants (and Decimal text) are numbers
};

// Reads the file chosen by its extension compared in lower case: ".xls" as Excel 97, anything else
// as Office Open XML. Returns false with a message in *error when the file cannot be read.
bool ReadFirstSheet(const QString& path, SheetTable* out, QString* error);
QStringList SheetNames(const QString& path, QString* error);

// Writes the workbook; ".xls" gives an Excel 97 workbook, anything else .xlsx.
bool WriteWorkbook(const QString& path, const QList<SheetData>& sheets, QString* error);

// The building blocks, for callers that know the format.
bool ReadXls(const QString& path, int sheetIndex, SheetTable* out, QString* error);
bool ReadXlsx(const QString& path, int sheetIndex, SheetTable* out, QString* error);
bool WriteXls(const QString& path, const QList<SheetData>& sheets, QString* error);
bool WriteXlsx(const QString& path, const QList<SheetData>& sheets, QString* error);

// Reads the first sheet of the workbook that OpenExcelConn named, with the reader its extension
// chose; marks the Excel connection open.
bool ReadExcelConn(SheetTable* out, QString* error);
