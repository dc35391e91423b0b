/*
 * Drives a small two-date query window from preset to exported sheet. The constructor hands the
 * date controls to the base and registers a page as a grid, its columns and a function that turns
 * the chosen range into SQL. The test fills the table, triggers the presets and reads range and
 * rows back. The export then works on the rows the last preset left loaded, so the order of the
 * cases matters.
 */
#include "clock.h"
#include "dataaccess.h"
#include "querywindow.h"
#include "salesfixture.h"
#include "sheets.h"
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// A small query window over approved sales: the shape every query window takes on the base.
class SampleSalesQuery : public TQueryWindow {
public:
    SampleSalesQuery() {
        // The controls are default-initialized members, so they exist before this body runs;
        // adding them to the layout makes the window their parent and owner.
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{date1, date2, btnDate, grid})
            l->addWidget(w);
        bindDates(date1, date2, btnDate);
        addPage(grid,
                {{"gl_djh", QStringLiteral("单据号"), 120},
                 {"ls_xsrq", QStringLiteral("开单日期"), 90},
                 {"ls_yfje", QStringLiteral("应收金额"), 90, QStringLiteral("￥,0.00")}},
                [](const QString& from, const QString& to) {
                    // The placeholders take from and to in that order. Compared as text, a stored
                    // 2026-12-16 sorts before 2026-12-16 23:59:59, so the last day is included.
                    return SelectSql(
                        "select gl_djh, ls_xsrq, ls_yfje from jxc_lsxsd where ls_status=1 and ls_xsrq>=? "
                        "and ls_xsrq<=? order by id",
                        {from, to});
                });
    }
    QDateEdit* date1 = new QDateEdit;
    QDateEdit* date2 = new QDateEdit;
    QPushButton* btnDate = new QPushButton(QStringLiteral("日期"));
    QTableView* grid = new QTableView;
};

} // namespace

class QueryWindow : public SalesTest {};

TEST_F(QueryWindow, PresetsComeFromTheClockAndPagesExportTheirColumns) {
    // With 2026-12-16 as today, the last seven days hold two of these dates, last month one and
    // all time four.
    for (const auto& [no, date] : QList<QPair<QString, QString>>{{"XS26121610001", "2026-12-16"},
                                                                 {"XS26121510001", "2026-12-15"},
                                                                 {"XS26113010001", "2026-11-30"},
                                                                 {"XS25010110001", "2025-01-01"}})
        RunSql("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status, ls_yfje) values (?, ?, 1, 1234.5)",
               {no, date});
    SampleSalesQuery w;
    w.show();
    struct Case {
        int preset;
        QString from, to;
        int rows;
    } cases[] = {
        {0, "2026-12-16", "2026-12-16 23:59:59", 1}, // 今天
        {1, "2026-12-15", "2026-12-15 23:59:59", 1}, // 昨天
        {3, "2026-12-10", "2026-12-16 23:59:59", 2}, // 最近七天
        {5, "2026-12-01", "2026-12-31 23:59:59", 2}, // 本月
        {6, "2026-11-01", "2026-11-30 23:59:59", 1}, // 上月
        {7, "2010-01-01", "2026-12-16 23:59:59", 4}, // 所有时间
    };
    for (const Case& c : cases) {
        w.findChild<QAction*>(QStringLiteral("actPreset%1").arg(c.preset))->trigger();
        EXPECT_EQ(w.fromText(), c.from) << c.preset;
        EXPECT_EQ(w.toText(), c.to) << c.preset;
        EXPECT_EQ(w.page(0).rowCount(), c.rows) << c.preset;
    }
    EXPECT_EQ(w.page(0).text(0, "gl_djh"), "XS26121610001");
    // The grid shows the formatted amount, while the exported sheet below holds the plain 1234.5.
    EXPECT_EQ(w.grid->model()->index(0, 2).data().toString(), QStringLiteral("￥1,234.50"));

    SavingFiles files;
    files.path = folder->path() + "/out.xlsx";
    SetUiSeams({nullptr, nullptr, &files});
    EXPECT_TRUE(w.exportPage(0));
    // The seam points at a local object, so it is put back before an ASSERT below can end the test
    // early.
    RestoreFileChooser();
    EXPECT_EQ(files.seenFilter, "(*.xls)");
    SheetTable s;
    QString error;
    ASSERT_TRUE(ReadFirstSheet(files.path, &s, &error)) << error.toStdString();
    ASSERT_EQ(s.rows.size(), 4);
    EXPECT_EQ(s.rows[0].value(2), "1234.5");
    EXPECT_EQ(s.header, (QStringList{QStringLiteral("单据号"), QStringLiteral("开单日期"),
                                     QStringLiteral("应收金额")}));
}
