#include "core/cgjh_import.h"
#include "dataaccess.h"
#include "purchasefixture.h"
#include "sheets.h"

using namespace purchasing;

namespace {
QString fixture(const QString& name) {
    return QStringLiteral(VD_PURCHASE_FIXTURES "/") + name;
}
const QString kNo = QStringLiteral("CJ26121610001");
} // namespace

class PurchaseImport : public PurchaseTest {};

// Workbooks written by other programs, Excel 97 and .xlsx alike: each row gets one status with the
// first reason it cannot be imported; the counters are those of the read; the importable rows become
// lines without discount and tax.
TEST_F(PurchaseImport, RowsOfAForeignWorkbookAreCheckedAndImported) {
    for (const char* file : {"purchase_lines.xls", "purchase_lines.xlsx"}) {
        RunSql("delete from jxc_jhsp");
        ImportRun run;
        ASSERT_TRUE(ReadPurchaseWorkbook(fixture(file), &run)) << file;
        EXPECT_EQ(run.read, 8) << file;
        EXPECT_EQ(run.failed, 5) << file;
        EXPECT_EQ(
            rows("select g_sn, ts_dzl, ts_dj, ts_sl, ts_zje, ts_note from jxc_tempspxf order by id"),
            (QList<QStringList>{{"10010001", "0", "950.5", "2", "1901", kImportOkText},
                                {"10010002", "0", "4", "10", "40", kImportOkText},
                                {"10010002", "1", "4", "1", "4", QStringLiteral("商品名称和编号不一致")},
                                {"NOSUCH", "2", "0", "0", "0", QStringLiteral("商品不存在")},
                                {"10010001", "2", "0", "0", "0", QStringLiteral("数量不能为空")},
                                {"10010001", "2", "0", "-2", "0", QStringLiteral("数量不能为零或负数")},
                                {"10010002", "2", "0", "1", "0", QStringLiteral("单价不是数字")},
                                {"10010002", "0", "0", "3", "0", kImportOkText}}))
            << file;
        QString no = kNo;
        const Outcome done = ImportStagedRows(&no, "2026-12-16", run);
        EXPECT_EQ(done.text, QStringLiteral("导入完毕\r\n\r\n共8条记录\r\n\r\n成功导入3条\r\n\r\n失败5条"))
            << file;
        EXPECT_EQ(no, kNo);
        EXPECT_EQ(
            rows("select g_sn, jh_dj, jh_sl, jh_zje, jh_dzl, jh_tax, jh_taxdj, jh_je, jh_taxje, jh_rksl, "
                 "color_name, a_name from jxc_jhsp where j_sn=? order by id",
                 {kNo}),
            (QList<QStringList>{
                {"10010001", "950.5", "2", "1901", "1", "0", "950.5", "1901", "0", "2", "黑", "admin"},
                {"10010002", "4", "10", "40", "1", "0", "4", "40", "0", "10", "", "admin"},
                {"10010002", "0", "3", "0", "1", "0", "0", "0", "0", "3", "", "admin"}}))
            << file;
        EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
    }
}

// A second read replaces the first one's rows and counters; a sheet of headings only has nothing to
// import; a file that is no workbook stages nothing.
TEST_F(PurchaseImport, EachReadStandsAlone) {
    ImportRun run;
    ASSERT_TRUE(ReadPurchaseWorkbook(fixture("purchase_lines.xlsx"), &run));
    ASSERT_TRUE(ReadPurchaseWorkbook(fixture("headings_only.xlsx"), &run));
    EXPECT_EQ(run.read, 0);
    EXPECT_EQ(run.failed, 0);
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
    QString no = kNo;
    EXPECT_EQ(ImportStagedRows(&no, "2026-12-16", run).text,
              QStringLiteral("模板中没有数据，不能进行导入操作！"));
    EXPECT_FALSE(ReadPurchaseWorkbook(fixture("not_a_workbook.xls"), &run));

    // Another operator's lines under the number: the import goes under a number of its own.
    ASSERT_TRUE(ReadPurchaseWorkbook(fixture("purchase_lines.xls"), &run));
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_zje, a_name) values (?, '10010002', 1, 5, 'clerk')",
           {kNo});
    EXPECT_TRUE(ImportStagedRows(&no, "2026-12-16", run).ok);
    EXPECT_EQ(no, "CJ26121610002");
    EXPECT_EQ(value("select count(*) from jxc_jhsp where j_sn=?", {no}), "3");
}

// The template of the program's template folder reads as the import expects it.
TEST_F(PurchaseImport, TemplateHasTheColumnsTheImportReads) {
    SheetTable t;
    QString error;
    ASSERT_TRUE(ReadFirstSheet(QStringLiteral(VD_SOURCE_ROOT "/模板文件/采购进货单模板.xls"), &t, &error))
        << error.toStdString();
    ASSERT_GE(t.header.size(), 7);
    EXPECT_EQ(t.header[0], QStringLiteral("商品编号"));
    EXPECT_EQ(t.header[1], QStringLiteral("商品名称"));
    EXPECT_EQ(t.header[5], QStringLiteral("单价"));
    EXPECT_EQ(t.header[6], QStringLiteral("数量"));
}
