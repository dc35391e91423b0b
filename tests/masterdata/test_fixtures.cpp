// Workbooks written by other programs read as the sheet shows them, and the import templates we
// ship pair every column by itself.
#include "core/spxxgl_import.h"
#include "mdtest.h"
#include "sheets.h"

// Plain TEST rather than MdTest, as reading a sheet needs no database; that is why the fixture
// path is spelled out below. One table serves both formats, so the .xls and .xlsx readers must
// agree on each cell's text.
TEST(Fixtures, WorkbooksOfOtherProgramsReadCellByCell) {
    // Numbers are compared as text, so 12 must not come back as "12.0". An empty cell keeps its
    // place as "", which holds each row at four columns. The repeated text is 3 x 30 = 90
    // characters long.
    const QList<QStringList> expected = {
        {QStringLiteral("螺丝钉"), "12", "0.5", QStringLiteral("盒装")},
        {QStringLiteral("垫片"), "", "-3.25", ""},
        {"", "7", "", QStringLiteral("只有数量")},
        {QStringLiteral("长文本").repeated(30), "1234567", "0.001", QStringLiteral("末尾")},
    };
    for (const char* file : {"mixed.xls", "mixed.xlsx"}) {
        SCOPED_TRACE(file);
        SheetTable t;
        QString err;
        ASSERT_TRUE(ReadFirstSheet(QStringLiteral(VD_MD_FIXTURES "/") + file, &t, &err)) << err.toStdString();
        EXPECT_EQ(t.name, QStringLiteral("数据"));
        EXPECT_EQ(t.header, (QStringList{QStringLiteral("名称"), QStringLiteral("数量"),
                                         QStringLiteral("单价"), QStringLiteral("备注")}));
        EXPECT_EQ(t.rows, expected);
    }
}

class TemplateTest : public MdTest {};

TEST_F(TemplateTest, ShippedTemplatesPairEveryColumn) {
    for (ImportKind kind : {ImportKind::Goods, ImportKind::Customers, ImportKind::Suppliers}) {
        MasterImport imp(kind);
        const QString path = QStringLiteral(VD_SOURCE_ROOT "/模板文件/") + imp.templateFileName();
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(imp.openWorkbook(path));
        ASSERT_FALSE(imp.pairing().isEmpty());
        // Opening the workbook has already done the pairing. The two loops check it in both
        // directions: no column without a field, then no field without a column.
        QStringList fields;
        for (const ImportPairRow& p : imp.pairing()) {
            EXPECT_FALSE(p.fieldId.isEmpty()) << p.excelField.toStdString();
            fields << p.fieldId;
        }
        // Every importable field has its column.
        for (const ImportField& f : imp.fields())
            EXPECT_TRUE(fields.contains(f.fieldId)) << f.fieldId.toStdString();
        // A template without data rows still stages successfully; it is run() that turns the empty
        // import down, through its refusal text.
        ASSERT_TRUE(imp.stage());
        EXPECT_TRUE(imp.staged().isEmpty());
        const ImportResult r = imp.run();
        EXPECT_EQ(r.refusal, kNothingToImportText);
    }
}
