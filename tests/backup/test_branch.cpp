/*
 * Exercises the branch record and the export of a branch's data to an .xls workbook. SaveBranch
 * keeps one row in jxc_fd; the export needs that row, writes five sheets for a date range and
 * stamps the export date back into it. Sales are put straight into the tables, so each test
 * decides their date and state, and the workbook is read back to see which of them were taken.
 */
#include "backupfixture.h"
#include "core/fdgl.h"
#include "dataaccess.h"
#include "sheets.h"
#include <QDir>
#include <QFileInfo>

namespace {
class Branch : public BackupTest {
protected:
    // Writes a header and one line that share gl_djh. The price is fixed at 10, so a quantity of 2
    // gives an amount of 20. A state of 1 gets the sale exported, 0 keeps it out.
    void sale(const QString& no, const QString& date, int state, double qty) {
        RunSql("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status) values (?,?,?)", {no, date, state});
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, a_name, ls_zhje) values (?, 'G1', 10, ?, "
               "'admin', ?)",
               {no, qty, qty * 10});
    }
};
} // namespace

TEST_F(Branch, NumberAndNameAreRequiredAndSaved) {
    EXPECT_EQ(SaveBranch(" ", "x").text, QStringLiteral("分店编号不能为空，请重新输入！"));
    EXPECT_EQ(SaveBranch("8", " ").text, QStringLiteral("分店名称不能为空，请重新输入！"));
    // Blanks around the number are cut and the quote is dropped from the name. The count of one
    // below shows that saving over an existing row adds no second one; after the delete, the same
    // call has to insert.
    EXPECT_EQ(SaveBranch(" 008 ", "南山'店").text, QStringLiteral("保存成功！"));
    const BranchRow b = LoadBranch();
    EXPECT_EQ(b.sn, "008");
    EXPECT_FALSE(b.name.contains('\''));
    EXPECT_EQ(value("select count(*) from jxc_fd"), "1");
    RunSql("delete from jxc_fd");
    ASSERT_TRUE(SaveBranch("009", "北店").ok);
    EXPECT_EQ(rows("select fd_sn, fd_name, fd_dcrq from jxc_fd"),
              (QList<QStringList>{{"009", QStringLiteral("北店"), ""}}));
}

TEST_F(Branch, WorkbookHoldsFiveSheetsWithApprovedSalesOfTheWholeLastDay) {
    RunSql("insert into jxc_goods (g_sn, g_name) values ('G1', 'phone')");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values ('G1', '100001', 4, 99.5)");
    sale("XS1", "2026-12-15", 1, 1);          // the first day
    // Dates are text here, and '2026-12-16 18:30:00' sorts after '2026-12-16', so a plain
    // comparison with the last day would lose this sale.
    sale("XS2", "2026-12-16 18:30:00", 1, 2); // a counter sale late on the last day
    sale("XS3", "2026-12-16", 0, 3);          // pending: not exported
    sale("XS4", "2026-12-17", 1, 4);          // after the range
    EXPECT_EQ(ExportBranchData(" ", "2026-12-15", "2026-12-16").text,
              QStringLiteral("导出路径不能为空，请重新输入！"));
    EXPECT_FALSE(ExportBranchData(backupFolder() + "/gone", "2026-12-15", "2026-12-16").ok);
    EXPECT_EQ(value("select fd_dcrq from jxc_fd"), ""); // nothing written, no export date

    QString file;
    const Outcome o = ExportBranchData(backupFolder(), "2026-12-15", "2026-12-16", &file);
    ASSERT_TRUE(o.ok) << o.text.toStdString();
    EXPECT_EQ(o.text, QStringLiteral("备份完成！"));
    // The stamp ends at seconds, so a repeat under the same clock reading leads to the same name;
    // the last export below is refused for that reason.
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("系统数据库26_12_16_10_00_00.xls"));
    EXPECT_EQ(value("select fd_dcrq from jxc_fd"), "2026-12-16");
    QString error;
    EXPECT_EQ(SheetNames(file, &error), (QStringList{"1", "2", "3", "4", "5"}));
    SheetTable t;
    // ReadXls counts sheets from 0, so index 1 is the sheet named "2".
    ASSERT_TRUE(ReadXls(file, 1, &t, &error)) << error.toStdString();
    EXPECT_EQ(t.header, (QStringList{"g_sn", "kc_sl", "kc_cbj"}));
    EXPECT_EQ(t.rows, (QList<QStringList>{{"G1", "4", "99.5"}}));
    ASSERT_TRUE(ReadXls(file, 2, &t, &error));
    EXPECT_EQ(t.header, (QStringList{"gl_djh", "ls_dj", "ls_sl", "a_name", "ls_zhje", "ls_xsrq"}));
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0][0], "XS1");
    EXPECT_EQ(t.rows[1], (QStringList{"XS2", "10", "2", "admin", "20", "2026-12-16 18:30:00"}));
    ASSERT_TRUE(ReadXls(file, 0, &t, &error));
    EXPECT_TRUE(t.header.contains("g_name"));
    EXPECT_FALSE(t.header.contains("id"));
    EXPECT_FALSE(t.header.contains("g_search")) << "the goods' search key is the list's own, not the head office's";
    ASSERT_TRUE(ReadXls(file, 4, &t, &error));
    EXPECT_EQ(t.rows.size(), 1);
    // A second export within the same second does not overwrite the first.
    EXPECT_FALSE(ExportBranchData(backupFolder(), "2026-12-15", "2026-12-16").ok);
}

TEST_F(Branch, NoBranchRowNoExport) {
    // The export test above uses the jxc_fd row that is already there; here it is removed, and the
    // refusal must come before a file is created.
    RunSql("delete from jxc_fd");
    EXPECT_EQ(ExportBranchData(backupFolder(), "2026-12-15", "2026-12-16").text,
              QStringLiteral("分店信息不存在，不能导出！"));
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files).size(), 0);
}
