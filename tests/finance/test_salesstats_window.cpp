// The sales statistics and the ranking opened from the statistics panel's buttons over the month of
// salesfixture.h: lists per tab and page, the class chart read back from the chart, the filter
// dialog, the single-goods analysis hand-over, export and printed list read back.
#include "chart.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "printreadback.h"
#include "programfolder.h"
#include "report.h"
#include "salesfixture.h"
#include "session.h"
#include "settingscache.h"
#include "sheets.h"
#include "statframe.h"
#include "ui/spxsph.h"
#include "ui/spxstj.h"
#include "ui/spxstj_fx.h"
#include "uikit.h"
#include "windowcatalog.h"
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Stands in for the save dialog: it ignores the parent, title, name and filter it is given and
// answers with whatever path holds. A test sets path just before it clicks an export button and
// then reads the file back from the same place.
class SaveTo : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    QString path;
};

// Keeps the order of the points, so comparing the result with a list checks the order of the bars
// as well as their names.
QStringList labels(const QList<ChartPoint>& points) {
    QStringList out;
    for (const ChartPoint& p : points)
        out << p.label;
    return out;
}
// The counterpart of labels() for the figures. A chart is compared once for its names and once for
// its values, position by position.
QList<double> values(const QList<ChartPoint>& points) {
    QList<double> out;
    for (const ChartPoint& p : points)
        out << p.value;
    return out;
}

// Every test here starts from the shop of SalesStatsTest with the back office windows freshly
// registered. The tests either press a button of the main form or open a window by its class name,
// and then check it from inside a modal handler.
class SalesStatsWindows : public SalesStatsTest {
protected:
    // The base fixture comes first. The window list is emptied before it is filled, so nothing
    // registered by an earlier test is carried in.
    void SetUp() override {
        SalesStatsTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    // Undoes SetUp in reverse, with the base fixture last. A test's own SaveTo is a local that is
    // already gone when this runs, so the seam has to be pointed at an object that still exists.
    void TearDown() override {
        SetUiSeams({nullptr, nullptr, &plainFiles()});
        ClearMenuWindows();
        WindowRegistry::clear();
        SalesStatsTest::TearDown();
    }
    // The static object lives until the program ends, so the address handed to SetUiSeams stays
    // valid between tests.
    static FileChooser& plainFiles() {
        static FileChooser plain;
        return plain;
    }
    // A clerk with the statistics rights and, as asked, the cost and sales-price rights.
    static void loginClerk(bool cost, bool sales) {
        // A role's rights are strings of 30 characters, one position for each right, counted from
        // 0, where '1' grants it. Starting from all '0' means the clerk holds just the positions
        // set below.
        const QString zero(30, QLatin1Char('0'));
        QString tjgl = zero, qtcz = zero;
        tjgl[4] = tjgl[9] = QLatin1Char('1');
        // Position 6 of qtcz is the cost right and position 8 the sales-price right. They are set
        // independently, so a test can withhold one and keep the other.
        if (cost) qtcz[6] = QLatin1Char('1');
        if (sales) qtcz[8] = QLatin1Char('1');
        // Removing the row first lets the insert succeed whether or not the role is already there.
        // The clerk's row below is handled the same way.
        RunSql("delete from jxc_role where r_sn = '200001'");
        // The values follow the column list by position: tjgl is the fifth right column and qtcz
        // the seventh, and the other six stay all '0'. A column added to the list needs its value
        // at the same place.
        RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) "
               "values ('200001', 'clerk', ?, ?, ?, ?, ?, ?, ?, ?)",
               {zero, zero, zero, zero, tjgl, zero, qtcz, zero});
        RunSql("delete from jxc_admin where a_sn = '200001'");
        RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('200001', 'clerk', '200001', '')");
        // The session is filled in directly instead of going through a login. CurRoleSn has to
        // name the role inserted above, and the parameters are loaded last, when rows and session
        // agree.
        session().CurOperName = "clerk";
        session().CurOperSn = "200001";
        session().CurRoleSn = "200001";
        LoadSystemParams();
    }
};
} // namespace

TEST_F(SalesStatsWindows, SalesStatisticsFromItsPanelButton) {
    loginClerk(true, true);
    QTemporaryDir dir;
    SaveTo files;
    SetUiSeams({nullptr, nullptr, &files});
    TF_MainForm form;
    bool ran = false;
    // The handler is queued before the button is pressed, because the window runs modally inside
    // the click. What the handler returns serves as the window's result, and ran shows that it was
    // reached at all.
    modal.expect("TF_Spxstj", [&](QDialog& d) -> int {
        ran = true;
        // The handler gets a plain QDialog. The cast reaches the window's own lists and footers,
        // while widgets are looked up by object name.
        auto& w = static_cast<TF_Spxstj&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("商品销售统计"));
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCk1")->currentText(), QStringLiteral("所有仓库"));
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tClass1")->text(), QStringLiteral("所有类别"));
        EXPECT_EQ(w.pageParams(1).from, "2026-12-01");
        // The seven lines add up to 5,450.00, the amount in the footer. The class chart further
        // down splits the same sum into 1800 + 3300 + 350.
        EXPECT_EQ(w.list(TF_Spxstj::Lines).rowCount(), 7);
        EXPECT_TRUE(w.footerText(TF_Spxstj::Lines).contains(QStringLiteral("合计：7")))
            << w.footerText(0).toStdString();
        EXPECT_TRUE(w.footerText(TF_Spxstj::Lines).contains(QStringLiteral("5,450.00")));
        EXPECT_TRUE(Drive::get<QPushButton>(&d, "btnPrint1")->isEnabled());

        // The analysis of the focused line's goods, handed over and cleared again.
        modal.expect("TF_Spxstj_Fx", [&](QDialog& a) -> int {
            // The goods code travels to the analysis window through the session's PickedKey. It
            // has to be set while that window is open and empty once the click returns, or a later
            // window would find a stale code.
            EXPECT_EQ(session().PickedKey, "01010001");
            EXPECT_EQ(static_cast<TF_Spxstj_Fx&>(a).nameLabel()->text(), QStringLiteral("手机A"));
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnAnalysis1");
        EXPECT_TRUE(session().PickedKey.isEmpty());

        // The printed list of the lines.
        const QString pdf = dir.filePath("lines.pdf");
        // The report is built from the list as it stands, written to a PDF and read back as text,
        // so the check covers what reaches the paper: title, customer, document number and total.
        Report r = w.listReport(TF_Spxstj::Lines, QStringLiteral("销售统计报表"));
        EXPECT_TRUE(r.exportPdf(pdf)) << r.lastError().toStdString();
        const QString printed = PdfFileText(pdf);
        EXPECT_TRUE(printed.contains(QStringLiteral("销售统计报表"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("张三商行")));
        EXPECT_TRUE(printed.contains(QStringLiteral("XT2612080001")));
        EXPECT_TRUE(printed.contains(QStringLiteral("5,450.00")));

        // The goods tab searches its own list; its export reads back.
        auto* tabs = Drive::get<QTabWidget>(&d, "tabs1");
        // Changing the tab is enough to fill the goods list; no search button is pressed. The
        // export button is shared by the tabs and takes the one shown, here the four goods.
        tabs->setCurrentIndex(1);
        EXPECT_EQ(w.list(TF_Spxstj::Goods).rowCount(), 4);
        // Set before the click, since the export asks the chooser for its file during the click.
        files.path = dir.filePath("goods.xls");
        Drive::click(&d, "btnExport1");
        SheetTable sheet;
        QString error;
        EXPECT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
        EXPECT_TRUE(sheet.header.contains(QStringLiteral("最近供货商名称")));
        EXPECT_EQ(sheet.rows.size(), 4);
        // QList::value() gives an empty value for a missing row or cell, so a short sheet fails
        // the comparison instead of stopping the run.
        EXPECT_EQ(sheet.rows.value(0).value(0), "01000002");

        // The class chart: one bar per class with its total, then as a pie.
        tabs->setCurrentIndex(3);
        // The points are read back from the chart widget, not from the list behind it, so this
        // checks what was drawn.
        const QList<ChartPoint> bars = ChartPoints(Drive::get<QWidget>(&d, "chartClasses"));
        EXPECT_EQ(labels(bars),
                  (QStringList{QStringLiteral("手机"), QStringLiteral("智能机"), QStringLiteral("配件")}));
        EXPECT_EQ(values(bars), (QList<double>{1800, 3300, 350}));
        // Each class's bar in a colour of its own.
        if (auto* view = Drive::get<QWidget>(&d, "chartClasses")->findChild<QChartView*>()) {
            // value(0) is null when the chart has no series, and the cast passes null on or gives
            // null for another kind of series. The check of series reports either case before its
            // bars are read.
            const auto* series = qobject_cast<QAbstractBarSeries*>(view->chart()->series().value(0));
            EXPECT_TRUE(series);
            if (series) {
                // The set keeps each colour once, so three classes leave three entries only if no
                // two bar sets share a colour.
                QSet<QRgb> colours;
                for (QBarSet* set : series->barSets())
                    colours.insert(set->color().rgb());
                EXPECT_EQ(colours.size(), 3);
            }
        } else {
            ADD_FAILURE() << "no chart view";
        }
        // The same figures in the same order are expected from the pie, so switching the kind of
        // chart must not regroup or re-sort the classes.
        Drive::get<QRadioButton>(&d, "rbPie")->setChecked(true);
        EXPECT_EQ(values(ChartPoints(Drive::get<QWidget>(&d, "chartClasses"))),
                  (QList<double>{1800, 3300, 350}));

        // The filter dialog: returns only.
        tabs->setCurrentIndex(0);
        modal.expect("TF_Spxstj_Cx", [&](QDialog& f) {
            EXPECT_EQ(Drive::get<QComboBox>(&f, "comUser")->currentText(), QStringLiteral("所有员工"));
            // Entry 2 of the kinds is returns, which leaves one of the seven lines, XT2612080001.
            // The filter stays in force for the rest of this test.
            Drive::get<QComboBox>(&f, "comKind")->setCurrentIndex(2);
            Drive::click(&f, "btnOK");
            // Hands back the result that the click on OK left in the dialog, so the window that
            // opened it sees an accepted filter.
            return f.result();
        });
        Drive::click(&d, "btnFilter");
        EXPECT_EQ(w.list(TF_Spxstj::Lines).rowCount(), 1);
        EXPECT_EQ(w.list(TF_Spxstj::Lines).text(0, "gl_djh"), "XT2612080001");

        // The supplier page lists every supplier and the first one's movements below it.
        Drive::get<QTabWidget>(&d, "pages")->setCurrentIndex(1);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tSupplier")->text(), QStringLiteral("全部供货商"));
        EXPECT_EQ(w.list(TF_Spxstj::Suppliers).rowCount(), 3);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblSupDetail")->text(), QStringLiteral("普通供货商"));
        EXPECT_EQ(w.list(TF_Spxstj::SupplierLines).rowCount(), 6);
        // An advanced query by region.
        modal.expect("TF_Spxstj_Ghs", [&](QDialog& a) {
            Drive::get<QComboBox>(&a, "comZone")->setCurrentText(QStringLiteral("地市区域"));
            Drive::click(&a, "btnOK");
            return a.result();
        });
        Drive::click(&d, "btnAdv2");
        EXPECT_EQ(w.list(TF_Spxstj::Suppliers).rowCount(), 1);
        EXPECT_EQ(w.list(TF_Spxstj::Suppliers).text(0, "ghs_name"), QStringLiteral("华南供货"));
        // The picker panel: the typed short code filters it, F5 takes its row.
        Drive::get<QLineEdit>(&d, "tSupplier")->clear();
        Drive::type(&d, "tSupplier", "hngh");
        EXPECT_TRUE(Drive::get<QWidget>(&d, "pnlSupplier")->isVisible());
        EXPECT_EQ(Drive::get<QTableView>(&d, "gridSupplierPick")->model()->rowCount(), 1);
        // The key goes to the window rather than to the panel's grid. Taking the row closes the
        // panel, writes the full name into the field and makes its supplier the one shown.
        Drive::key(&d, Qt::Key_F5);
        EXPECT_FALSE(Drive::get<QWidget>(&d, "pnlSupplier")->isVisible());
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tSupplier")->text(), QStringLiteral("华南供货"));
        // The name in the field is for reading, the code is what the movements follow: they now
        // number five, against six for the supplier shown before.
        EXPECT_EQ(w.supplierShown(), "100002");
        EXPECT_EQ(w.list(TF_Spxstj::SupplierLines).rowCount(), 5);

        // The customer page: its first customer's goods summary.
        Drive::get<QTabWidget>(&d, "pages")->setCurrentIndex(2);
        EXPECT_EQ(w.list(TF_Spxstj::Customers).rowCount(), 3);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblCusDetail")->text(), QStringLiteral("普通客户"));
        // The switch replaces the customer's single lines by one row for each goods.
        Drive::get<QRadioButton>(&d, "rbSummary")->setChecked(true);
        EXPECT_EQ(w.list(TF_Spxstj::CustomerGoods).rowCount(), 1);
        EXPECT_EQ(w.list(TF_Spxstj::CustomerGoods).text(0, "g_sn"), "02000002");

        // Back on the first page, still filtered to returns: the document-discount goods is never
        // analysed (no window opens).
        RunSql("update jxc_goodslist set g_sn = '00000000' where gl_djh = 'XT2612080001'");
        // The update above goes straight to the table, so the list on the first page has to be
        // searched again before its row carries the code 00000000.
        Drive::get<QTabWidget>(&d, "pages")->setCurrentIndex(0);
        Drive::click(&d, "btnSearch1");
        EXPECT_EQ(w.list(TF_Spxstj::Lines).text(0, "g_sn"), "00000000");
        // No handler is queued for this click, unlike the analysis near the start of the test.
        Drive::click(&d, "btnAnalysis1");
        return int(QDialog::Rejected);
    });
    // The whole handler above runs inside this call. Everything it captures is therefore set up
    // before, and the checks after it see the finished run.
    form.MenuButtonClick("btn_Menu4_Btn8");
    EXPECT_TRUE(ran);
    modal.verify();
}

// The amount column must stay visible, which tells hiding profit and cost apart from hiding all
// money. Columns are found by field name, so moving one does not disturb the test.
TEST_F(SalesStatsWindows, WithoutTheCostRightNoProfitAndNoPrint) {
    loginClerk(false, true);
    bool ran = false;
    modal.expect("TF_Spxstj", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Spxstj&>(d);
        auto* grid = Drive::get<QTableView>(&d, "gridLines");
        EXPECT_TRUE(grid->isColumnHidden(w.list(TF_Spxstj::Lines).columnOf("gl_lr")));
        EXPECT_TRUE(grid->isColumnHidden(w.list(TF_Spxstj::Lines).columnOf("gl_cbj")));
        EXPECT_FALSE(grid->isColumnHidden(w.list(TF_Spxstj::Lines).columnOf("gl_zje")));
        EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnPrint1")->isEnabled());
        return int(QDialog::Rejected);
    });
    // Opens the window by its class name through the registry filled in SetUp, without a main
    // form.
    EXPECT_TRUE(OpenMenuWindow("TF_Spxstj"));
    EXPECT_TRUE(ran);
}

TEST_F(SalesStatsWindows, SalesRankingFromItsPanelButton) {
    loginClerk(true, true);
    QTemporaryDir dir;
    SaveTo files;
    SetUiSeams({nullptr, nullptr, &files});
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Spxsph", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Spxsph&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("商品销售排行"));
        // The ranking has one row for each goods sold, so its three rows match the three kinds
        // counted in the footer and the three bars of the chart.
        EXPECT_EQ(w.list(TF_Spxsph::Basic).rowCount(), 3);
        EXPECT_EQ(w.list(TF_Spxsph::Basic).text(0, "g_sn"), "02000001");
        EXPECT_TRUE(w.footerText(TF_Spxsph::Basic).contains(QStringLiteral("品种合计：3")));

        // The chart of the ranking, by amount and then by quantity.
        Drive::get<QTabWidget>(&d, "tabs1")->setCurrentIndex(1);
        // The bars run from the smallest amount to the largest: 300, 1800, 3300.
        const QList<ChartPoint> bars = ChartPoints(Drive::get<QWidget>(&d, "chartRank1"));
        EXPECT_EQ(labels(bars),
                  (QStringList{QStringLiteral("耳机"), QStringLiteral("手机B"), QStringLiteral("手机A")}));
        EXPECT_EQ(values(bars), (QList<double>{300, 1800, 3300}));
        // Entry 1 shows quantities. They come as 16, 2, 2, so the goods with the least amount sold
        // the most pieces, and a chart that kept showing amounts would fail here.
        Drive::get<QComboBox>(&d, "comShow1")->setCurrentIndex(1);
        EXPECT_EQ(values(ChartPoints(Drive::get<QWidget>(&d, "chartRank1"))), (QList<double>{16, 2, 2}));

        // The buyers of the picker's first goods.
        Drive::get<QTabWidget>(&d, "pages")->setCurrentIndex(2);
        // The page opens with a goods already chosen, its name in the field and its code in the
        // label, and the lists below are filled for it.
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tGoods3")->text(), QStringLiteral("手机B"));
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblGSn")->text(), "01000002");
        EXPECT_EQ(w.list(TF_Spxsph::ByType).rowCount(), 1);
        EXPECT_EQ(w.list(TF_Spxsph::ByType).text(0, "grp"), QStringLiteral("一级"));
        Drive::get<QTabWidget>(&d, "tabs3")->setCurrentIndex(2);
        // The third tab groups the same buyers by customer instead of customer type. In both lists
        // the field grp holds the name of the group.
        EXPECT_EQ(w.list(TF_Spxsph::ByCustomer).text(0, "grp"), QStringLiteral("张三商行"));

        // Slow movers, exported.
        Drive::get<QTabWidget>(&d, "pages")->setCurrentIndex(4);
        // Three goods are listed, and the exported sheet has to show the same number of rows with
        // the first goods' code in its first cell.
        EXPECT_EQ(w.list(TF_Spxsph::SlowMovers).rowCount(), 3);
        files.path = dir.filePath("slow.xls");
        Drive::click(&d, "btnExport5");
        SheetTable sheet;
        QString error;
        EXPECT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
        EXPECT_TRUE(sheet.header.contains(QStringLiteral("周转比率")));
        EXPECT_EQ(sheet.rows.size(), 3);
        EXPECT_EQ(sheet.rows.value(0).value(0), "01010001");

        // The goods picker: typed text filters it, F5 puts the goods' name in the field and searches.
        Drive::type(&d, "tGoods5", "sja");
        // sja are the initials of 手机A. Typing only opens the panel; the list changes when F5 takes
        // the goods, from three rows to one.
        EXPECT_TRUE(Drive::get<QWidget>(&d, "pnlGoods")->isVisible());
        Drive::key(&d, Qt::Key_F5);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tGoods5")->text(), QStringLiteral("手机A"));
        EXPECT_EQ(w.list(TF_Spxsph::SlowMovers).rowCount(), 1);
        // F2 searches the page shown again.
        RunSql("delete from jxc_goodslist where g_sn = '01010001' and gl_flag = 'cj'");
        // The purchase rows were deleted behind the window's back, so it takes F2 to notice. The
        // goods still chosen in the field then has no row left, which shows that a goods without a
        // purchase is not listed.
        Drive::key(&d, Qt::Key_F2);
        EXPECT_EQ(w.list(TF_Spxsph::SlowMovers).rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu4_Btn9");
    EXPECT_TRUE(ran);
    modal.verify();
}

// What the windows show of a long period is read on a connection of its own, and reads the same rows
// and fields as the main connection.
TEST_F(SalesStatsWindows, ListsAreReadOnAConnectionOfTheirOwn) {
    QVariantList values;
    // Building the statement also fills values with the parameters in the order of its
    // placeholders, so the two have to be handed on together.
    const QString sql = spxstj::SupplierSalesStatement(december(), {}, values);
    const std::optional<QList<QVariantList>> own = SelectRowsOnOwnConnection(sql, values);
    // Stops the test here if the own connection gave nothing, because the result is dereferenced
    // below.
    ASSERT_TRUE(own.has_value());
    const SourceRows main = spxstj::SupplierSales(december());
    EXPECT_EQ(own->size(), main.rows.size());
    // Through the statistics frame: one row at once, the rest on the frame's worker.
    TStatWindow frame;
    // The grid gets the frame as its parent and is deleted with it. The function is asked for the
    // query when a search runs, and it refers to sql and values, which therefore have to outlive
    // the frame's use of them.
    const int i = frame.addSourceList(new QTableView(&frame), spxstj::SupplierSalesColumns(), [&] {
        return TStatWindow::SourceQuery{
            DataSource::ofStatement("spxstj.suppliers", sql, values, spxstj::SupplierSalesColumns(), {}), {}};
    });
    // With a page of one row and three suppliers to read, the search returns with rows
    // outstanding. That is why the list must still be loading right after queryList.
    frame.setPageRows(i, 1);
    frame.queryList(i);
    EXPECT_TRUE(frame.isLoading(i));
    const ListModel& rows = frame.list(i);
    SourceRows shown;
    shown.fields = rows.fields();
    // Each row is rebuilt in the order of shown.fields, which makes it comparable with the rows of
    // the main connection. The comparison needs all three suppliers, not just the row of the first
    // page.
    for (int r = 0; r < rows.loadedCount(); ++r) {
        QVariantList row;
        for (const QString& f : shown.fields)
            row << rows.loadedValue(r, f);
        shown.rows << row;
    }
    EXPECT_EQ(shown.fields, main.fields);
    const QStringList fields{"ghs_sn", "jhsl", "jhje", "xssl", "xsje", "xslr", "wcl", "mll"};
    EXPECT_EQ(table(shown, fields), table(main, fields));
    // Fixed figures on top of the comparison: if both connections read the same wrong ratios, the
    // lines above would pass and this one would not.
    EXPECT_EQ(table(shown, {"ghs_sn", "wcl"}),
              (QList<QStringList>{{"100001", "37.78"}, {"100002", "40"}, {"100003", "0"}}));
}

// "查看单据" previews the sale or return of the focused line with its own template and opens nothing
// for a purchase; "打印" previews the list shown with its title and period, and nothing for the chart.
TEST_F(SalesStatsWindows, DocumentViewAndListPrintGoToThePreview) {
    loginClerk(true, true);
    // Collects the print jobs in place of a printer or preview window. It is a local, so the
    // pointer is taken back at the end of the test.
    RecordingReportPrinting printing;
    SetReportPrinting(&printing);
    // The template is looked for in the program's report folder, which may not exist yet.
    // QFile::copy does not overwrite, so a template already there is kept.
    QDir().mkpath(ProgramPath("report"));
    QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/xsth.vrt"), ProgramPath("report/xsth.vrt"));
    bool ran = false;
    modal.expect("TF_Spxstj", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Spxstj&>(d);
        EXPECT_EQ(w.list(TF_Spxstj::Lines).text(0, "gl_djh"), "XT2612080001");
        Drive::click(&d, "btnView1");
        // EXPECT lets the test go on after a failure, so the list is checked again before its
        // first job is indexed.
        EXPECT_EQ(printing.jobs.size(), 1);
        if (!printing.jobs.isEmpty()) {
            EXPECT_TRUE(printing.jobs[0].preview);
            EXPECT_TRUE(printing.jobs[0].templateFile.contains("xsth"))
                << printing.jobs[0].templateFile.toStdString();
        }
        Drive::click(&d, "btnPrint1");
        // The jobs add up over the test: the document is the first, the list the second. Every
        // later click that must print nothing leaves the count at 2.
        EXPECT_EQ(printing.jobs.size(), 2);
        if (printing.jobs.size() == 2) {
            const QString text = printing.jobs[1].document.plainText();
            EXPECT_TRUE(text.contains(QStringLiteral("销售统计报表"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("统计日期：2026-12-01至2026-12-16")));
            EXPECT_TRUE(text.contains(QStringLiteral("统计仓库：所有仓库")));
            // Counted rather than searched for, so a print date written twice fails.
            EXPECT_EQ(text.count(QStringLiteral("打印日期：")), 1);
        }
        // The chart tab prints nothing.
        Drive::get<QTabWidget>(&d, "tabs1")->setCurrentIndex(3);
        Drive::click(&d, "btnPrint1");
        EXPECT_EQ(printing.jobs.size(), 2);

        // A purchase row of the supplier's movements has no document view.
        Drive::get<QTabWidget>(&d, "pages")->setCurrentIndex(1);
        ListModel& moves = w.list(TF_Spxstj::SupplierLines);
        // find() is below 0 when the document is missing; the check after it tells that apart from
        // a purchase row that was found.
        const int purchase = moves.find("gl_djh", "CJ2612010003");
        EXPECT_GE(purchase, 0);
        auto* grid = Drive::get<QTableView>(&d, "gridSupLines");
        // The view button works on the focused row, so the purchase has to be made current before
        // the click.
        grid->setCurrentIndex(moves.index(purchase, 1));
        Drive::click(&d, "btnView2");
        EXPECT_EQ(printing.jobs.size(), 2);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(OpenMenuWindow("TF_Spxstj"));
    EXPECT_TRUE(ran);
    // Taken back before printing goes out of scope, or later tests would print through a dead
    // object.
    SetReportPrinting(nullptr);
}
