// The counter reports opened from the main window's statistics menu: the ranking with its charts and
// print, the cashier takings with both prints and the receipt reprint, the till's cash list with the
// back office's voucher, each export read back.
#include "chart.h"
#include "counterday.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "pdfprinting.h"
#include "poscrk.h"
#include "posxs_crk.h"
#include "posxs_ph.h"
#include "posxs_sytj.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include "sheets.h"
#include "windowcatalog.h"
#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QValueAxis>

namespace {
// Stands in for the save dialog: it answers with the preset path and remembers the filter it was
// asked with. Set path before the export is started.
class SaveAs : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    QString path, seenFilter;
};

// Writes the chart's points as "label=value" in drawing order, so one comparison checks names,
// figures and sequence. Numbers carry no padding: 1999, not 1999.00.
QStringList points(const QList<ChartPoint>& pts) {
    QStringList out;
    for (const ChartPoint& p : pts)
        out << p.label + "=" + QString::number(p.value);
    return out;
}
} // namespace

// Adds the main window, the print templates and a printer whose jobs can be read back to the
// finished day. A test hands its checks to modal.expect before it presses the menu button, because
// the window is driven from inside that handler. SetUp leaves the clock at 10:00 on the 16th,
// which is why the expected periods end on that day.
class CounterReportWindows : public CounterDay {
protected:
    void SetUp() override {
        CounterDay::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        // QFile::copy creates no folders, so the target folder must be there first. It does not
        // overwrite either: a template already in place stays.
        QDir().mkpath(ProgramPath("report"));
        for (const char* t : {"possytj1", "possytj2", "poscrk", "posxsd", "posthd", "wxcx"})
            QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/%1.vrt").arg(t),
                        ProgramPath(QStringLiteral("report/%1.vrt").arg(t)));
        as("admin");
        pdfDir = std::make_unique<QTemporaryDir>();
        printer = std::make_unique<PdfPrinting>(pdfDir->path());
        form = std::make_unique<TF_MainForm>();
    }
    void TearDown() override {
        modal.verify();
        // The main window goes first, while the printer and the base fixture's data still exist.
        form.reset();
        printer.reset();
        // Static because it is handed over by address and must outlive this function.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        WindowRegistry::clear();
        ClearMenuWindows();
        CounterDay::TearDown();
    }
    // Exports through the window's button into a file read back.
    SheetTable exported(QWidget* w, const char* button, QAction* action = nullptr) {
        SaveAs files;
        // The counter gives a new file name per export within a test, so a sheet read back cannot
        // come from an earlier one.
        files.path = exportDir.filePath(QStringLiteral("list%1.xls").arg(++exports));
        SetUiSeams({nullptr, nullptr, &files});
        // A given action takes precedence, so callers that export through a menu pass nullptr as
        // the button.
        if (action)
            action->trigger();
        else
            Drive::click(w, button);
        // The filter would still be empty if the window had never asked for a file name, so this
        // also shows that the chooser was reached.
        EXPECT_EQ(files.seenFilter, "(*.xls)");
        SheetTable sheet;
        QString error;
        EXPECT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
        // The local chooser dies on return, so the seam is pointed at a static one before that.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        return sheet;
    }
    // Returns the newest job's text, or an empty string when nothing was printed, so that a search
    // in it fails instead of reading past the list.
    QString lastPrint() {
        return printer->jobs.isEmpty() ? QString() : printer->text(int(printer->jobs.size()) - 1);
    }

    // The printer writes into pdfDir, so the folder is declared first and destroyed after it.
    std::unique_ptr<QTemporaryDir> pdfDir;
    std::unique_ptr<PdfPrinting> printer;
    std::unique_ptr<TF_MainForm> form;
    QTemporaryDir exportDir;
    int exports = 0;
};

TEST_F(CounterReportWindows, RankingPagesChartsAndPrint) {
    modal.expect("TF_Posxs_Ph", [&](QDialog& d) {
        // The cast relies on the window name given to modal.expect just above.
        auto& w = static_cast<TF_Posxs_Ph&>(d);
        // The goods page of this month, with the note on discounts.
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblNote")->text(),
                  QStringLiteral("说明：查询显示的总金额不包括优惠金额"));
        EXPECT_EQ(w.list(TF_Posxs_Ph::Goods).rowCount(), 2);
        EXPECT_TRUE(Drive::get<QLabel>(&d, "lblFooter1")->text().contains(QStringLiteral("记录数：2")));
        // The chart is drawn when its sub-page is shown, one bar per goods, then by the chosen content.
        Drive::get<QTabWidget>(&d, "showPage1")->setCurrentIndex(1);
        // The case comes to 25 + 50 sold less 25 returned = 50. The phone shows 1999 alone,
        // without the back-office sale of 1800.
        EXPECT_EQ(points(ChartPointsOf(w.chartView(TF_Posxs_Ph::Goods))),
                  (QStringList{QStringLiteral("华为手机=1999"), QStringLiteral("手机壳=50")}));
        // Entry 3 is the profit rate in percent: 499 of 1999 gives 24.96 for the phone, 34 of 50
        // gives 68 for the case.
        Drive::get<QComboBox>(&d, "comContent1")->setCurrentIndex(3);
        EXPECT_EQ(points(ChartPointsOf(w.chartView(TF_Posxs_Ph::Goods))),
                  (QStringList{QStringLiteral("华为手机=24.96"), QStringLiteral("手机壳=68")}));
        // Changing the chart's shape keeps the chosen content, so the points must be the same as
        // before.
        Drive::click(&d, "rbPie1");
        EXPECT_EQ(points(ChartPointsOf(w.chartView(TF_Posxs_Ph::Goods))),
                  (QStringList{QStringLiteral("华为手机=24.96"), QStringLiteral("手机壳=68")}));
        EXPECT_EQ(w.chartView(TF_Posxs_Ph::Goods)->chart()->series().first()->type(),
                  QAbstractSeries::SeriesTypePie);
        EXPECT_TRUE(w.chartView(TF_Posxs_Ph::Goods)->chart()->legend()->isVisible());
        // A pie names its slices in the legend and has no axes; the bars below are the reverse,
        // with a titled value axis and a hidden legend.
        EXPECT_EQ(w.chartView(TF_Posxs_Ph::Goods)->chart()->axes(Qt::Vertical).size(), 0);
        Drive::click(&d, "rbBar1");
        EXPECT_FALSE(w.chartView(TF_Posxs_Ph::Goods)->chart()->legend()->isVisible());
        const QList<QAbstractAxis*> valueAxis = w.chartView(TF_Posxs_Ph::Goods)->chart()->axes(Qt::Vertical);
        EXPECT_EQ(valueAxis.size(), 1);
        // A failed EXPECT does not stop the test, so the list is checked before first() is called
        // on it.
        if (!valueAxis.isEmpty()) {
            EXPECT_EQ(valueAxis.first()->titleText(), QStringLiteral("销售利润率"));
        }
        // A typed goods key.
        Drive::get<QLineEdit>(&d, "edtGoods")->setText("hwsj");
        Drive::key(Drive::find(&d, "edtGoods"), Qt::Key_Return);
        EXPECT_EQ(w.list(TF_Posxs_Ph::Goods).rowCount(), 1);
        // Emptying the key and searching again with F2 brings both goods back. With "hwsj" left in
        // place, the print would lack the case's 68.00 and the export would have one row instead
        // of two.
        Drive::get<QLineEdit>(&d, "edtGoods")->clear();
        Drive::key(&d, Qt::Key_F2);

        // The goods page prints with its title, its period and its rows, and exports them.
        Drive::click(&d, "btnPrint1");
        // The period runs from the first of the month to the fixed clock's day. The print groups
        // thousands and pads decimals, so 1999 appears as 1,999.00 and the case's rate as 68.00.
        const QString text = lastPrint();
        for (const QString& s :
             {QStringLiteral("POS商品销售排行统计"), QStringLiteral("2026-12-01 至 2026-12-16"),
              QStringLiteral("华为手机"), QStringLiteral("1,999.00"), QStringLiteral("68.00")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        const SheetTable goods = exported(&d, "btnExport1");
        EXPECT_EQ(goods.header.mid(0, 3), (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                                       QStringLiteral("销售数量")}));
        EXPECT_EQ(goods.rows.size(), 2);

        // The cashier page starts afresh when entered: its chart is one of bars by cashier.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(TF_Posxs_Ph::Cashier);
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCashier")->currentText(), QStringLiteral("所有收银员"));
        Drive::get<QTabWidget>(&d, "showPage2")->setCurrentIndex(1);
        // The cashier's 50 is the amount before the round-off of 1, and admin's 1999 is 2024 less
        // the 25 returned. The cashier leads with the higher profit rate, 68 against 24.96, not
        // with the higher sales.
        EXPECT_EQ(points(ChartPointsOf(w.chartView(TF_Posxs_Ph::Cashier))),
                  (QStringList{"cashier=50", "admin=1999"}));

        // The class page: the panel's class, with the classes under it.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(TF_Posxs_Ph::Class);
        // The two rows are the classes that the goods are filed in directly, 2000100 and 2001.
        EXPECT_EQ(w.list(TF_Posxs_Ph::Class).rowCount(), 2);
        EXPECT_FALSE(Drive::find(&d, "pnlClass")->isVisible());
        QTest::mouseClick(Drive::get<QLineEdit>(&d, "edtClass"), Qt::LeftButton);
        EXPECT_TRUE(Drive::find(&d, "pnlClass")->isVisible());
        auto* tree = Drive::get<QTreeWidget>(&d, "treeClass");
        // The match must be exact, because the sub-class 智能手机 also contains 手机; it is recursive so
        // that any depth of the tree is searched.
        const QList<QTreeWidgetItem*> phones =
            tree->findItems(QStringLiteral("手机"), Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(phones.size(), 1);
        if (!phones.isEmpty()) tree->setCurrentItem(phones.first());
        Drive::click(&d, "btnClassOK");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtClass")->text(), QStringLiteral("手机"));
        EXPECT_FALSE(Drive::find(&d, "pnlClass")->isVisible());
        EXPECT_EQ(w.list(TF_Posxs_Ph::Class).rowCount(), 1);
        // The phone is filed in the sub-class, so choosing the parent lists the sub-class's row
        // and none for the parent itself.
        EXPECT_EQ(w.list(TF_Posxs_Ph::Class).text(0, "gc_name"), QStringLiteral("智能手机"));
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Posxsph");
}

TEST_F(CounterReportWindows, RankingWithoutSalesPriceRight) {
    // The single 0 in qtcz withholds the sales price right. LoadSystemParams follows the update
    // because the session and the main window were set up in SetUp, before the role changed.
    RunSql("update jxc_role set qtcz = '1111111101111111111' where r_sn = '100001'");
    LoadSystemParams();
    modal.expect("TF_Posxs_Ph", [&](QDialog& d) {
        EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnPrint1")->isEnabled());
        // Export stays possible while printing is disabled, but it leaves out the amount and
        // profit columns and keeps the quantity.
        const SheetTable goods = exported(&d, "btnExport1");
        EXPECT_FALSE(goods.header.contains(QStringLiteral("总销售额")));
        EXPECT_FALSE(goods.header.contains(QStringLiteral("利润")));
        EXPECT_TRUE(goods.header.contains(QStringLiteral("销售数量")));
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Posxsph");
}

TEST_F(CounterReportWindows, CashierTakingsPrintsAndReprint) {
    modal.expect("TF_Posxs_Sytj", [&](QDialog& d) {
        auto& w = static_cast<TF_Posxs_Sytj&>(d);
        EXPECT_EQ(w.list(TF_Posxs_Sytj::Totals).rowCount(), 2);
        // Admin took 2024 and gave back 25, which makes 1999; the cashier took 50 - 1 = 49.
        // Together that is 2048.
        EXPECT_TRUE(Drive::get<QLabel>(&d, "lblTotalsFooter")->text().contains(QStringLiteral("￥2,048.00")))
            << Drive::get<QLabel>(&d, "lblTotalsFooter")->text().toStdString();
        // The first cashier's receipts after the search; the clicked cashier's then.
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDetail")->text(), "admin");
        EXPECT_EQ(w.list(TF_Posxs_Sytj::Receipts).rowCount(), 2);
        // A click on a cashier lists his receipts of the last search's period, whatever the dates
        // show now.
        Drive::get<QDateEdit>(&d, "date1")->setDate(QDate(2026, 12, 16));
        auto* grid = Drive::get<QTableView>(&d, "gridTotals");
        // The view receives its mouse events through the viewport, so the click goes there, at the
        // centre of the second cashier's cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 1)).center());
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDetail")->text(), "cashier");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 1)).center());
        // The date field now starts at the 16th. Had the click read it, admin's sale of the 15th
        // would be gone and just the return would be left.
        EXPECT_EQ(w.list(TF_Posxs_Sytj::Receipts).rowCount(), 2);
        w.showCashier(1);
        // The held sale was made later than the walk-in sale, so it would stand in row 0 of this
        // newest-first list if holds were counted.
        EXPECT_EQ(w.list(TF_Posxs_Sytj::Receipts).text(0, "gl_djh"), walkInSale);

        Drive::menuItem(w.printMenu(), QStringLiteral("收银汇总(&Y)"))->trigger();
        QString text = lastPrint();
        for (const QString& s :
             {QStringLiteral("收银员收银汇总"), QStringLiteral("admin"), QStringLiteral("1999.00"),
              QStringLiteral("2048.00"), QStringLiteral("2026-12-01 00:00:00")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        // The detail print covers the cashier on show, here the second one chosen by
        // showCashier(1): 49.00 taken and 1.00 rounded off.
        Drive::menuItem(w.printMenu(), QStringLiteral("收银明细(&Z)"))->trigger();
        text = lastPrint();
        for (const QString& s :
             {QStringLiteral("收银员收银明细"), walkInSale, QStringLiteral("49.00"), QStringLiteral("1.00")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        const SheetTable totals =
            exported(&d, nullptr, Drive::menuItem(w.exportMenu(), QStringLiteral("收银汇总(&Y)")));
        EXPECT_EQ(totals.rows.size(), 2);
        EXPECT_TRUE(totals.header.contains(QStringLiteral("实收金额")));

        // "查看单据" prints the focused receipt again.
        w.showCashier(0);
        const int before = int(printer->jobs.size());
        Drive::click(&d, "btnView");
        EXPECT_EQ(int(printer->jobs.size()), before + 1);
        EXPECT_EQ(printer->jobs.last().templateFile, "posthd.vrt");
        EXPECT_TRUE(lastPrint().contains(returnNo)) << lastPrint().toStdString();
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Syytj");
}

TEST_F(CounterReportWindows, TillCashListAndVoucher) {
    as("cashier");
    // Recorded at 10:00 on the 16th, where SetUp left the clock, and under the cashier's name, so
    // the list already holds one row when the window opens.
    ASSERT_TRUE(RecordTillCash(TillCash::In, Decimal(100), boss));
    as("admin");
    modal.expect("TF_Posxs_Crk", [&](QDialog& d) {
        auto& w = static_cast<TF_Posxs_Crk&>(d);
        EXPECT_EQ(w.list(0).rowCount(), 1);
        // This expectation is nested: it has to be registered before btnOut is clicked, since that
        // click opens the second dialog while the first is still running.
        modal.expect("TF_Posxs_Crk_Add", [&](QDialog& a) {
            EXPECT_EQ(a.windowTitle(), QStringLiteral("出款"));
            // The number is CK, the date as 261216, and 10001 for the first payout of the day. The
            // earlier cash-in does not move it on, because it is counted under RK.
            EXPECT_EQ(Drive::get<QLineEdit>(&a, "edtNo")->text(), "CK26121610001");
            EXPECT_EQ(Drive::get<QComboBox>(&a, "comCashier")->currentText(), "admin");
            Drive::get<QComboBox>(&a, "comCashier")->setCurrentText("cashier");
            // With no amount entered, F5 brings up the message and leaves the dialog open, so the
            // same dialog can then be filled in and confirmed.
            messages.expectInfo(kZeroVoucherText);
            Drive::key(&a, Qt::Key_F5);
            messages.verify();
            Drive::get<QLineEdit>(&a, "edtAmount")->setText("50");
            messages.expectAsk(QStringLiteral("您确认生成出款单 CK26121610001 吗？"), true);
            Drive::key(&a, Qt::Key_F5);
            // F5 has finished the dialog itself, so its own result is passed on rather than a
            // fixed one.
            return a.result();
        });
        Drive::click(&d, "btnOut");
        EXPECT_EQ(session().SubModuleCode, "");
        EXPECT_EQ(w.list(0).rowCount(), 2);
        // The clock stands still, so both movements carry the same time; the later entry must
        // still come first.
        EXPECT_EQ(w.list(0).text(0, "crk_type"), QStringLiteral("POS 出款"));
        EXPECT_TRUE(Drive::get<QLabel>(&d, "lblFooter")->text().contains(QStringLiteral("￥50.00")))
            << Drive::get<QLabel>(&d, "lblFooter")->text().toStdString();

        Drive::click(&d, "btnPrint");
        const QString text = lastPrint();
        for (const QString& s :
             {QStringLiteral("POS 出款"), QStringLiteral("CK26121610001"), QStringLiteral("50.00"),
              QStringLiteral("100.00"), QStringLiteral("2026-12-01 至 2026-12-16")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        const SheetTable sheet = exported(&d, "btnExport");
        EXPECT_EQ(sheet.rows.size(), 2);
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Syycrk");
    // The voucher belongs to the cashier picked in the box, not to admin who entered it; "c" marks
    // cash paid out.
    EXPECT_EQ(value("select crk_flag || '/' || a_name from jxc_crk where gl_djh = 'CK26121610001'"),
              "c/cashier");
}
