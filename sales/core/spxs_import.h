#pragma once
// Sales lines read from a workbook laid out like the shipped template "商品销售单模板.xls": the first
// sheet, a title row, then one goods line per row with the goods code in column A, its name in B,
// unit price in F, discount rate in G, quantity in H and an optional serial number in J. Reading
// checks every row and stages it as one of the operator's scratch rows with a mark and a note;
// importing copies the rows that may go into lines of the sale, each with the goods' cost.
#include "decimal.h"
#include "messages.h"
#include <QSqlQuery>
#include <QString>

namespace sales {

// The marks of a staged row.
inline const QString kImportOk = QStringLiteral("0");      // no problem
inline const QString kImportWarning = QStringLiteral("1"); // a problem, importable all the same
inline const QString kImportRefused = QStringLiteral("2"); // cannot be imported

inline const QString kWorkbookUnreadable =
    QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
inline const QString kWorkbookEmpty = QStringLiteral("模板中没有数据，不能进行导入操作！");
inline const QString kSalesTemplateFile = QStringLiteral("商品销售单模板.xls");

// One workbook row as read: the cells of columns A, B, F, G, H and J, trimmed.
struct ImportCells {
    QString goodsSn, goodsName, price, discount, qty, serial;
};
struct ImportCheck {
    QString mark = kImportOk;
    QString note = QStringLiteral("可顺利导入");
    Decimal price, discount, qty;
};
// The checks of one row against the warehouse: the first reason the row cannot be imported wins;
// a name that differs from the catalogue's only warns.
ImportCheck CheckImportRow(const ImportCells& c, const QString& warehouseSn);

// The counts of one reading.
struct ImportCounts {
    int rows = 0;     // goods rows of the sheet (blank rows left out)
    int refused = 0;  // rows that cannot be imported
    int warnings = 0; // importable rows with a problem
};
// Reads the workbook (.xls or .xlsx) and stages its rows in place of the operator's earlier scratch
// rows. False, with nothing staged, when the file is not a workbook that can be read.
bool ReadSalesWorkbook(const QString& path, const QString& warehouseSn, ImportCounts* counts,
                       QString* error = nullptr);
// The staged rows for review, in sheet order: id, ghs_sn (the mark), g_sn, g_name, dw_name, gg_name,
// ts_dj, ts_dzl, ts_sl, ts_zje, g_xlh, ts_note.
QSqlQuery StagedImportRows();

struct ImportResult {
    Outcome outcome;
    int imported = 0;
};
// "导入(F5)": the importable staged rows become lines of the sale under the number, in sheet order,
// with the cost of the goods in the warehouse; the scratch rows go. The text of the outcome is the
// summary of the reading.
ImportResult ImportSalesLines(const QString& docNo, const QString& warehouseSn, const ImportCounts& counts);

} // namespace sales
