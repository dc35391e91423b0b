#pragma once
// Purchase lines read from a workbook shaped like the template 采购进货单模板.xls: the first sheet,
// headings in the first row, then one line per row with the goods code in column 0, its name in
// column 1, the unit price in column 5 and the quantity in column 6 (the other columns are not read).
// Each read stages the rows as the operator's scratch rows with a status (ts_dzl) and its text
// (ts_note); the import then adds the rows that can be imported to the receipt being entered.
#include "messages.h"
#include <QSqlQuery>
#include <QString>

namespace purchasing {

// Row statuses: 0 importable; 1 the name differs from the goods' name; 2 not importable.
inline const QString kImportOkText = QStringLiteral("可顺利导入");

struct ImportRun {
    int read = 0;   // data rows of the last read
    int failed = 0; // of them, rows with a status other than 0
};

// Reads the workbook and stages its rows, replacing what an earlier read staged; the counters are
// those of this read. False, with nothing staged, when the file is no workbook.
bool ReadPurchaseWorkbook(const QString& path, ImportRun* run);
inline const QString kImportUnreadableText =
    QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");

// The staged rows for review, in sheet order: id, ts_dzl (status), g_sn, g_name, dw_name, gg_name,
// color_name, ts_dj, ts_sl, ts_note.
QSqlQuery ImportReview();

// Adds the importable rows to the receipt being entered (under a number of the operator's own:
// *docNo is redrawn when another operator holds it), clears the staged rows and says how it went.
Outcome ImportStagedRows(QString* docNo, const QString& date, const ImportRun& run);

} // namespace purchasing
