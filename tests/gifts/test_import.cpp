/*
 * These tests read a sales workbook into the staging table jxc_tempspxf, import the good rows as
 * lines of a sale and follow that sale through saving and approval. ReadSalesWorkbook fills the
 * staged rows and an ImportCounts; ImportSalesLines needs both, the rows for the lines and the
 * counts for its closing message. The order therefore is read, import, save, approve, all under
 * one document number and one warehouse. Expected values are database rows compared as text, so a
 * changed number format fails a test as surely as a changed amount.
 */
#include "core/spxs.h"
#include "core/spxs_import.h"
#include "dataaccess.h"
#include "saleheader.h"
#include "salesfixture.h"
#include "session.h"
#include "sheets.h"
#include <QTemporaryDir>

using namespace sales;

namespace {
const QString N = QStringLiteral("XS26121610001");
const QString W = QStringLiteral("100001");
// The macro must expand to a string literal, because it is joined to "/" at compile time.
QString fixture(const QString& name) {
    return QStringLiteral(VD_GIFT_FIXTURES "/") + name;
}
} // namespace

class SalesImport : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq) values ('10010001', ?, "
               "'861234567890123', 1, "
               "'2026-01-01')",
               {W});
        // The same goods, but this serial lies in warehouse 100002. Reading for W must therefore
        // report it as not existing.
        RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq) values ('10010001', '100002', "
               "'IMEI9', 1, "
               "'2026-01-01')");
    }
    // Ordering by id keeps the sheet's row order. ghs_sn carries the row's mark here: 0 goes in, 1
    // goes in with a warning, 2 is refused; ts_note holds the reason.
    QList<QStringList> staged() {
        return rows("select g_sn, ghs_sn, ts_note, ts_sl, ts_dj, ts_dzl, ts_zje, g_xlh from jxc_tempspxf "
                    "where a_name='admin' order by id");
    }
};

// A workbook saved by another program: each row gets one mark with its first fatal reason; a
// wrong name only warns and the row goes in; imported lines carry the goods' cost and the serial,
// so the approval takes that serial out of stock.
TEST_F(SalesImport, WorkbookOfAnotherProgramIsCheckedRowByRow) {
    ImportCounts c;
    ASSERT_TRUE(ReadSalesWorkbook(fixture("sales_lines.xlsx"), W, &c));
    EXPECT_EQ(c.rows, 9); // the blank row is no goods row
    EXPECT_EQ(c.refused, 6);
    EXPECT_EQ(c.warnings, 1);
    const QString ok = QStringLiteral("可顺利导入");
    // Amount is price times quantity times discount: 1500 * 1 * 0.9 = 1350. A refused row keeps
    // what was accepted before its fault, so the missing discount still shows quantity 1 and price
    // 20, while a bad quantity leaves every number at 0.
    EXPECT_EQ(staged(),
              (QList<QStringList>{
                  {"10010002", "0", ok, "3", "20", "1", "60", ""},
                  {"10010001", "0", ok, "1", "1500", "0.9", "1350", "861234567890123"},
                  {"10010002", "1", QStringLiteral("商品名称和编号不一致"), "2", "10", "1", "20", ""},
                  {"99999999", "2", QStringLiteral("商品不存在"), "0", "0", "0", "0", ""},
                  {"10010002", "2", QStringLiteral("数量必须是数字"), "0", "0", "0", "0", ""},
                  {"10010002", "2", QStringLiteral("单价不能为零或负数"), "1", "0", "0", "0", ""},
                  {"10010002", "2", QStringLiteral("打折率不能为空"), "1", "20", "0", "0", ""},
                  {"10010001", "2", QStringLiteral("串号不存在"), "0", "0", "0", "0", "IMEI9"},
                  {"10010001", "2", QStringLiteral("数量不能为零或负数"), "0", "0", "0", "0", ""},
              }));

    const ImportResult r = ImportSalesLines(N, W, c);
    ASSERT_TRUE(r.outcome.ok);
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(r.outcome.text, QStringLiteral("导入完毕\r\n\r\n共9条记录\r\n\r\n成功导入3条\r\n\r\n失败6条"));
    // Refused rows leave the staging table too, not only the three imported ones.
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
    EXPECT_EQ(
        rows("select g_sn, ls_dj, ls_taxdj, ls_sl, ls_dzl, ls_zje, ls_zhje, ls_je, ls_tax, ls_taxje, t_zp, "
             "ls_lsj, ls_cksl, ls_cbj, ls_zcb, g_xlh, a_name from jxc_lsxssp where gl_djh=? order by id",
             {N}),
        (QList<QStringList>{
            {"10010002", "20", "20", "3", "1", "60", "60", "60", "0", "0", "", "25", "3", "5", "15", "",
             "admin"},
            {"10010001", "1500", "1500", "1", "0.9", "1350", "1350", "1350", "0", "0", "", "1600", "1",
             "1000", "1000", "861234567890123", "admin"},
            {"10010002", "10", "10", "2", "1", "20", "20", "20", "0", "0", "", "25", "2", "5", "10", "",
             "admin"},
        }));
    // 60 + 1350 + 20 = 1430, the same sum the header below gives as received.
    EXPECT_EQ(EntryReceivable(N), Decimal(1430));

    messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
    ASSERT_TRUE(SaveSale(TestSaleHeader(N, Decimal(1430))).saved);
    const ApprovalOutcome a = CheckDj(N);
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='861234567890123'"), "0");
    // Profit is amount less cost: (60 - 15) + (1350 - 1000) + (20 - 10) = 405.
    EXPECT_EQ(value("select sum(gl_lr) from jxc_goodslist where gl_flag='xs'"), "405");
}

// A second reading replaces the first one's rows and counts; with the separate outbound function
// imported lines are not issued yet; an Excel 97 file reads alike; a file that is no workbook
// stages nothing and leaves the earlier rows alone.
TEST_F(SalesImport, ReadingAgainReplacesTheRowsAndTheCounts) {
    ImportCounts c;
    ASSERT_TRUE(ReadSalesWorkbook(fixture("sales_lines.xlsx"), W, &c));
    QTemporaryDir dir;
    SheetData s;
    s.name = QStringLiteral("商品销售单");
    s.header = QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    // Sixth, seventh and eighth cells are price, discount and quantity: 2.5 * 0.8 * 4 = 8. The
    // second row has no price, so it is refused with its quantity 1 already stored.
    s.rows = {{QStringLiteral("10010002"), QStringLiteral("手机壳"), "", "", "", 2.5, 0.8, 4, "", ""},
              {QStringLiteral("10010002"), QStringLiteral("手机壳"), "", "", "", "", 1, 1, "", ""}};
    const QString xls = dir.filePath("second.xls");
    QString error;
    ASSERT_TRUE(WriteWorkbook(xls, {s}, &error)) << error.toStdString();
    // The same counts object goes in again on purpose: added up it would give 11 rows and 7
    // refusals instead of 2 and 1.
    ASSERT_TRUE(ReadSalesWorkbook(xls, W, &c));
    EXPECT_EQ(c.rows, 2);
    EXPECT_EQ(c.refused, 1);
    EXPECT_EQ(staged(), (QList<QStringList>{
                            {"10010002", "0", QStringLiteral("可顺利导入"), "4", "2.5", "0.8", "8", ""},
                            {"10010002", "2", QStringLiteral("单价不能为空"), "1", "0", "0", "0", ""}}));

    const QString junk = dir.filePath("junk.xlsx");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    // A copy, so that the failed reading cannot touch the counts the import below still needs.
    ImportCounts after = c;
    EXPECT_FALSE(ReadSalesWorkbook(junk, W, &after));
    EXPECT_EQ(after.rows, 2);
    EXPECT_EQ(staged().size(), 2);

    params("cs_spck=1");
    const ImportResult r = ImportSalesLines(N, W, c);
    EXPECT_EQ(r.outcome.text, QStringLiteral("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条"));
    // Quantity 4 is sold but the issued quantity ls_cksl stays 0 under cs_spck=1; in the first
    // test both were equal.
    EXPECT_EQ(value("select ls_sl || ':' || ls_cksl || ':' || ls_zje from jxc_lsxssp"), "4:0:8");
    EXPECT_EQ(ImportSalesLines(N, W, ImportCounts{}).outcome.text, kWorkbookEmpty);
}
