/*
 * Reads the first sheet of the already chosen Excel file with the reader its recorded kind
 * selects, and keeps in the shared data module whether that worked.
 */
#include "datamodule.h"
#include "sheets.h"

bool ReadExcelConn(SheetTable* out, QString* error) {
    TF_DataModule& dm = DataModule();
    if (dm.excelKind == TF_DataModule::ExcelKind::None || dm.excelFile.isEmpty()) {
        *error = QStringLiteral("没有选择Excel文件");
        return false;
    }
    const bool ok = dm.excelKind == TF_DataModule::ExcelKind::Xls ? ReadXls(dm.excelFile, 0, out, error)
                                                                 : ReadXlsx(dm.excelFile, 0, out, error);
    dm.excelOpen = ok;
    return ok;
}
