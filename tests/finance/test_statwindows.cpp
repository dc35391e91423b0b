// The statistics windows reached the way the shop reaches them: the 统计报表 panel's buttons, the
// employee window's 销售业绩 item and the catalogue name the goods sales statistics open the
// single-goods analysis by; a chart's points read back, an export and a list print read back.
#include "chart.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "printreadback.h"
#include "report.h"
#include "rkrbyb.h"
#include "session.h"
#include "settingscache.h"
#include "sheets.h"
#include "spcgtj.h"
#include "spxstj_fx.h"
#include "statshop.h"
#include "uikit.h"
#include "windowcatalog.h"
#include "ywycgtj.h"
#include "ywyxstj.h"
#include "zhgl.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Answers the save prompt with whatever path holds at that moment and shows no dialog. A test
// therefore sets path before it clicks an export button; until then the answer is an empty string.
class ExportTo : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    QString path;
};

// Runs the shop fixture with the back-office windows registered and the file prompt replaced. The
// seam is given the address of the member files, so TearDown has to put another chooser in its
// place before the fixture object is destroyed.
class StatWindows : public StatShop {
protected:
    void SetUp() override {
        StatShop::SetUp();
        RegisterBackOfficeWindows();
        SetUiSeams({nullptr, nullptr, &files});
    }
    void TearDown() override {
        // Static, because the seam keeps pointing at this chooser after the fixture and its files
        // member are gone.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        WindowRegistry::clear();
        StatShop::TearDown();
    }
    // Collects one field from top to bottom, so comparing the result checks the order of the rows
    // as well as their content. An empty model gives an empty list.
    QStringList column(const ListModel& m, const QString& field) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.text(r, field);
        return out;
    }
    ExportTo files;
    QTemporaryDir dir;
};

TEST_F(StatWindows, PurchaseStatisticsFromThePanelChartExportAndPrint) {
    TF_MainForm form;
    // The checks sit in a callback that runs during the button click, so the callback is
    // registered before the click. If the button opened nothing, none of them would run; this flag
    // turns that into a failure.
    bool ran = false;
    modal.expect("TF_Spcgtj", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Spcgtj&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("商品采购统计"));
        EXPECT_EQ(column(w.list(TF_Spcgtj::Lines), "gl_djh"), QStringList({"CT2612060001", "CJ2612050001"}));
        EXPECT_EQ(w.footerText(TF_Spcgtj::Lines).contains(QStringLiteral("合计数：2")), true)
            << w.footerText(TF_Spcgtj::Lines).toStdString();

        // The advanced find holds for one search: returns only, then both again.
        modal.expect("TF_Spcgtj_Cx", [](QDialog& c) {
            // Picks by position: the third entry stands for returns, so reordering the combo's
            // entries would change what this search means.
            Drive::get<QComboBox>(&c, "comDj")->setCurrentIndex(2);
            Drive::click(&c, "btnOK");
            return c.result();
        });
        // The find dialog opens on top of the running statistics window, which is why its
        // expectation is registered inside the outer callback and just before this click.
        Drive::click(&d, "btnFind");
        EXPECT_EQ(column(w.list(TF_Spcgtj::Lines), "gl_djh"), QStringList({"CT2612060001"}));
        Drive::key(&d, Qt::Key_F2);
        EXPECT_EQ(w.list(TF_Spcgtj::Lines).rowCount(), 2);

        Drive::get<QTabWidget>(&d, "pageControl")->setCurrentIndex(TF_Spcgtj::Chart);
        const QList<ChartPoint> points = ChartPoints(Drive::get<QWidget>(&d, "chartHost"));
        EXPECT_EQ(points.size(), 2);
        // value(i) yields a default point when the index is out of range, so a chart with too few
        // points fails these comparisons instead of stopping the run.
        EXPECT_EQ(points.value(0).label, QStringLiteral("国产"));
        // The plotted sums keep their sign: 国产 stands at -200 beside 配件 at 100.
        EXPECT_DOUBLE_EQ(points.value(0).value, -200);
        EXPECT_EQ(points.value(1).label, QStringLiteral("配件"));
        EXPECT_DOUBLE_EQ(points.value(1).value, 100);

        Drive::get<QTabWidget>(&d, "pageControl")->setCurrentIndex(TF_Spcgtj::Goods);
        // The chooser reads path during the click on the next line, so it must be set first. The
        // Goods page is brought to the front before that, and its two rows are what the sheet is
        // checked for.
        files.path = dir.filePath("goods.xls");
        Drive::click(&d, "btnExport");
        SheetTable sheet;
        QString error;
        EXPECT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
        EXPECT_TRUE(sheet.header.contains(QStringLiteral("总金额")));
        EXPECT_EQ(sheet.rows.size(), 2);

        const QString pdf = dir.filePath("lines.pdf");
        // Builds the list report directly instead of pressing a print button. The date line is
        // supplied here, so finding it in the PDF shows that a given heading line gets printed,
        // not that the window worked out the period.
        Report r = w.listReport(TF_Spcgtj::Lines, QStringLiteral("商品采购统计"),
                                {QStringLiteral("采购日期：2026-12-01 至 2026-12-16")});
        EXPECT_TRUE(r.exportPdf(pdf)) << r.lastError().toStdString();
        const QString printed = PdfFileText(pdf);
        EXPECT_TRUE(printed.contains(QStringLiteral("商品采购统计"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("采购日期：2026-12-01 至 2026-12-16")));
        EXPECT_TRUE(printed.contains("CT2612060001"));
        // No button that closes the window was pressed, so the callback names the outcome itself;
        // callbacks that press OK or exit return the dialog's own result.
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu4_Btn2");
    EXPECT_TRUE(ran);
}

TEST_F(StatWindows, SalesmanSalesFromTheEmployeeWindowStartWithThatSalesman) {
    // The page belongs to the window registry and is borrowed by reference. The test shows it and
    // hides it again at the end, and TearDown clears the registry.
    TF_Ywygl& page = WindowRegistry::get<TF_Ywygl>();
    page.show();
    const int row = page.pickList().find("name", QStringLiteral("张三"));
    // The row is used as an index below and find reports a missing name as a negative number, so
    // the test stops here if the salesman is not listed.
    ASSERT_GE(row, 0);
    Drive::get<QTableView>(&page, "gridPick")->setCurrentIndex(page.pickList().index(row, 0));
    // Moving the current row is not enough for this test: the pick makes 张三 the page's employee,
    // and both statistics windows must then start with him.
    page.pickCurrent();
    bool ran = false;
    modal.expect("TF_Ywyxstj", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Ywyxstj&>(d);
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comYwy")->currentText(), QStringLiteral("张三"));
        EXPECT_EQ(column(w.list(TF_Ywyxstj::Docs), "djh"), QStringList({"XT2612130001", "XS2612100001"}));
        // No document was clicked, so these are the lines of the document the window starts on.
        EXPECT_EQ(column(w.list(TF_Ywyxstj::DocLines), "g_sn"), QStringList({"G1"}));
        // The key is already blank while the window is open, and it is checked again after both
        // windows have closed, so no value is left for a later window to pick up.
        EXPECT_TRUE(session().CurContractSn.isEmpty());
        // The performance page as a chart: 销售金额 per salesman.
        Drive::get<QTabWidget>(&d, "pageControl")->setCurrentIndex(1);
        // This page is not narrowed by the salesman in the combo: 张三 is still chosen, yet three
        // rows are listed and the chart below has three points. The values are compared as text in
        // row order.
        EXPECT_EQ(column(w.list(TF_Ywyxstj::Performance), "tcje"), QStringList({"0", "47.5", "8"}));
        EXPECT_EQ(column(w.list(TF_Ywyxstj::Customers), "kh_name").size(), 2);
        Drive::click(&d, "rbChart");
        const QList<ChartPoint> points = ChartPoints(Drive::get<QWidget>(&d, "chartHost"));
        EXPECT_EQ(points.size(), 3);
        EXPECT_EQ(points.value(1).label, QStringLiteral("张三"));
        EXPECT_DOUBLE_EQ(points.value(1).value, 900);
        return int(QDialog::Rejected);
    });
    QAction* stats = page.findChild<QAction*>("actSalesStats");
    // findChild returns null when no action has this name, so the test stops before triggering it.
    ASSERT_TRUE(stats);
    stats->trigger();
    EXPECT_TRUE(ran);
    // 采购业绩 hands the same salesman to the purchase statistics.
    ran = false;
    // The flag was reset above, so the second window has to prove on its own that it opened.
    modal.expect("TF_Ywycgtj", [&](QDialog& d) -> int {
        ran = true;
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comYwy")->currentText(), QStringLiteral("张三"));
        EXPECT_EQ(column(static_cast<TF_Ywycgtj&>(d).list(TF_Ywycgtj::Docs), "djh"),
                  QStringList({"CT2612060001"}));
        return int(QDialog::Rejected);
    });
    page.findChild<QAction*>("actPurchaseStats")->trigger();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(session().CurContractSn.isEmpty());
    page.hide();
}

TEST_F(StatWindows, SalesmanPurchasesFromThePanelFollowTheFindDialog) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Ywycgtj", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Ywycgtj&>(d);
        // Opened from the panel, no employee has been picked beforehand, so the window starts with
        // all salesmen, unlike the opening from the employee window.
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comYwy")->currentText(), QStringLiteral("所有业务员"));
        EXPECT_EQ(column(w.list(TF_Ywycgtj::Docs), "djh"), QStringList({"CT2612060001", "CJ2612050001"}));
        // The label describes the current document, here the first row: its number, its salesman
        // and its supplier.
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDoc")->text(), QStringLiteral("CT2612060001  张三  普通供货商"));
        modal.expect("TF_Ywycgtj_Cx", [](QDialog& c) {
            Drive::get<QComboBox>(&c, "comYwy")->setCurrentText(QStringLiteral("李四"));
            Drive::click(&c, "btnOK");
            return c.result();
        });
        Drive::click(&d, "btnFind");
        // The choice made in the find dialog is carried back to the window's own combo, so the
        // combo and the filtered list agree.
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comYwy")->currentText(), QStringLiteral("李四"));
        EXPECT_EQ(column(w.list(TF_Ywycgtj::Docs), "djh"), QStringList({"CJ2612050001"}));
        // The lines follow the document list: with 李四's single purchase left, its goods G3 are
        // shown.
        EXPECT_EQ(column(w.list(TF_Ywycgtj::DocLines), "g_sn"), QStringList({"G3"}));
        // Without the cost right no prices or amounts of the lines, and no print.
        SysParams().CanSeeCostPrice = false;
        // The right is withdrawn while the window is already open, so the columns are set again by
        // hand. The hiding is done in the view; the model still has the fields, which is why
        // columnOf can find them.
        w.applyColumnRights();
        auto* lines = Drive::get<QTableView>(&d, "gridLines");
        EXPECT_TRUE(lines->isColumnHidden(w.list(TF_Ywycgtj::DocLines).columnOf("zje")));
        EXPECT_TRUE(lines->isColumnHidden(w.list(TF_Ywycgtj::DocLines).columnOf("dj")));
        EXPECT_FALSE(lines->isColumnHidden(w.list(TF_Ywycgtj::DocLines).columnOf("sl")));
        EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnPrint")->isEnabled());
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu4_Btn3");
    EXPECT_TRUE(ran);
}

TEST_F(StatWindows, SingleGoodsAnalysisByItsNameLeavesNoScratchRowsBehind) {
    // The goods to analyse are handed over through the session before the window opens; the name
    // label then shows which goods that key led to.
    session().PickedKey = QStringLiteral("G1");
    bool ran = false;
    modal.expect("TF_Spxstj_Fx", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Spxstj_Fx&>(d);
        EXPECT_EQ(w.nameLabel()->text(), QStringLiteral("国产手机"));
        EXPECT_EQ(w.list(0).rowCount(), 9);
        // The scratch rows carry the operator's name. While the window is open there are 13 of
        // them behind the 9 rows listed, which gives the count of 0 after closing its meaning.
        EXPECT_EQ(value("select count(*) from jxc_tempspxf where a_name = 'admin'"), "13");
        Drive::get<QTabWidget>(&d, "pageControl")->setCurrentIndex(1);
        QList<ChartPoint> points = ChartPoints(Drive::get<QWidget>(&d, "chartHost"));
        EXPECT_EQ(points.size(), 2);
        EXPECT_EQ(points.value(0).label, "2026-12-10");
        EXPECT_DOUBLE_EQ(points.value(1).value, -1);
        // Both groupings give two points, so the count alone would not show a change. The labels
        // do: the days start at 2026-12-10, the months at 2026-11.
        Drive::click(&d, "rbMonth");
        points = ChartPoints(Drive::get<QWidget>(&d, "chartHost"));
        EXPECT_EQ(points.size(), 2);
        EXPECT_EQ(points.value(0).label, "2026-11");
        Drive::click(&d, "btnExit");
        return d.result();
    });
    EXPECT_TRUE(OpenMenuWindow(QStringLiteral("TF_Spxstj_Fx")));
    EXPECT_TRUE(ran);
    // Counted without the operator filter used above, so a row left under another name fails as
    // well.
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
}

TEST_F(StatWindows, InAndOutReportsFromThePanelListTheRowsBehindTheirSummary) {
    TF_MainForm form;
    // One row per menu button. days and months are the row counts of the two reports, party is the
    // full name that typing 乙 must lead to, and partyDays is the daily count once that party is
    // chosen.
    struct Case {
        const char* button;
        const char* window;
        QString title;
        int days, months;
        QString party;
        int partyDays;
    } cases[] = {
        {"btn_Menu4_Btn1", "TF_Rkrbyb", QStringLiteral("入库日报月报"), 2, 2, QStringLiteral("乙供货商"), 1},
        {"btn_Menu4_Btn6", "TF_Ckrbyb", QStringLiteral("出库日报月报"), 4, 3, QStringLiteral("乙客户"), 3}};
    for (const Case& c : cases) {
        bool ran = false;
        modal.expect(c.window, [&](QDialog& d) -> int {
            ran = true;
            // Both windows are driven through this one class. The cast is not checked at run time,
            // so what opens as TF_Ckrbyb has to be a TF_Rkrbyb or derived from it.
            auto& w = static_cast<TF_Rkrbyb&>(d);
            EXPECT_EQ(d.windowTitle(), c.title);
            EXPECT_EQ(w.list(TF_Rkrbyb::Daily).rowCount(), c.days);
            // The first summary row's ledger rows are shown with its party.
            EXPECT_FALSE(Drive::get<QLabel>(&d, "lblPartyName1")->text().isEmpty());
            EXPECT_GE(w.list(TF_Rkrbyb::DailyMoves).rowCount(), 1);
            Drive::get<QTabWidget>(&d, "pageControl")->setCurrentIndex(1);
            EXPECT_EQ(w.list(TF_Rkrbyb::Monthly).rowCount(), c.months);
            // A party typed and picked in the panel narrows the daily report to its rows.
            Drive::get<QTabWidget>(&d, "pageControl")->setCurrentIndex(0);
            Drive::type(&d, "tParty1", QStringLiteral("普"));
            EXPECT_FALSE(Drive::get<QWidget>(&d, "pnlParty")->isHidden());
            // Escape closes the party panel without a choice. isHidden looks at the panel's own
            // state, whatever page or parent surrounds it.
            Drive::key(&d, Qt::Key_Escape);
            EXPECT_TRUE(Drive::get<QWidget>(&d, "pnlParty")->isHidden());
            // Emptied so that the next search is for 乙 alone.
            Drive::get<QLineEdit>(&d, "tParty1")->clear();
            Drive::type(&d, "tParty1", QStringLiteral("乙"));
            // A single match means the OK button below can be pressed without selecting a row
            // first.
            EXPECT_EQ(Drive::get<QTableView>(&d, "gridParty")->model()->rowCount(), 1);
            Drive::click(&d, "btnPartyOK");
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tParty1")->text(), c.party);
            EXPECT_EQ(w.list(TF_Rkrbyb::Daily).rowCount(), c.partyDays);
            // The same number is expected in a different session key for each window: the
            // supplier's for the receipts, the customer's for the issues.
            EXPECT_EQ(c.window == QLatin1String("TF_Rkrbyb") ? session().CurSupplierSn
                                                             : session().CurCustomerSn,
                      "100002");
            return int(QDialog::Rejected);
        });
        form.MenuButtonClick(c.button);
        EXPECT_TRUE(ran) << c.window;
    }
}

} // namespace
