#pragma once
// The branch this shop is (the first row of jxc_fd) and the workbook it sends its head office:
// goods, stock, sales lines and customer-return lines of a period, and the branch, on five sheets.
#include "messages.h"
#include <QString>
#include <functional>

struct BranchRow {
    bool present = false;
    QString sn, name, lastExport;
};
BranchRow LoadBranch();
// Saves the branch number and name ("保存成功！"), or refuses an empty one.
Outcome SaveBranch(const QString& sn, const QString& name);
// "系统数据库yy_MM_dd_HH_mm_ss.xls" for the time.
QString BranchExportFileName();
// Writes the workbook into the folder: approved sales and returns dated from the first day to the
// last (that day's times included). The export date is stored once the workbook is written.
// Success carries the specified completion text; *written gets the file. advanced hears how far
// each sheet moves the progress: 20, 15, 35, 25 and 5.
Outcome ExportBranchData(const QString& folder, const QString& fromDate, const QString& toDate,
                         QString* written = nullptr, const std::function<void(int)>& advanced = {});
