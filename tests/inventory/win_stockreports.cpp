// The opening stock, the document query and the purchase-sale-stock summary reached the way the
// operator reaches them: from the maintenance window, the top bar and the statistics menu.
#include "core/djcx.h"
#include "core/jxctj.h"
#include "core/qcjz.h"
#include "dataaccess.h"
#include "djcx.h"
#include "jxctj.h"
#include "mainform.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "qcjz.h"
#include "report.h"
#include "session.h"
#include "sheets.h"
#include "twomonths.h"
#include "uikit.h"
#include "windowcatalog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>

namespace {
// Answers a request for a file name without showing a dialog: the test puts the answer in path
// beforehand, and the filter strings offered are kept in filters in the order of the calls.
class SavingChooser : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        filters << filter;
        return path;
    }
    QString path;
    QStringList filters;
};

// Extracts the text of a PDF by running pdftotext, with "-" as the output file so that the text
// arrives on standard output. A missing tool is recorded as a test failure, not a skip, and gives
// an empty string, so a caller's search for a word fails as well.
QString pdfText(const QString& pdf) {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (exe.isEmpty()) {
        ADD_FAILURE() << "pdftotext is not installed (scripts/setup.sh installs it)";
        return {};
    }
    QProcess p;
    p.start(exe, {"-enc", "UTF-8", pdf, "-"});
    // The output is read only after the tool has ended or 30 seconds have passed.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs each test on the two-month shop with the back-office windows registered and printing
// diverted to a recorder, so a test can open a window by its menu button and count print jobs
// without a printer.
class StockReportWindows : public TwoMonthsShop {
protected:
    void SetUp() override {
        TwoMonthsShop::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
        // The document templates as the program folder ships them.
        QDir().mkpath(ProgramPath("report"));
        // The folder has to exist before this loop, since QFile::copy creates no directories. Each
        // name fills both %1 marks: "kcdbd" is copied to report/kcdbd.vrt under the program
        // folder.
        for (const char* t : {"kcdbd", "kcdbd2"})
            QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/%1.vrt").arg(QLatin1String(t)),
                        ProgramPath(QStringLiteral("report/%1.vrt").arg(QLatin1String(t))));
    }
    void TearDown() override {
        // The recorder is a member of this fixture, so its pointer is taken out here, before the
        // fixture object is destroyed.
        SetReportPrinting(nullptr);
        // Static because its address is handed to SetUiSeams and has to stay valid after this
        // function returns. It takes the place of a chooser that a test kept on its own stack.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        ClearMenuWindows();
        TwoMonthsShop::TearDown();
    }
    // Selects a row the way a click would: looks up the row whose field holds the value and makes
    // its first column the grid's current cell. The buttons clicked afterwards work on that row.
    // If nothing matches, the ASSERT leaves only this helper, and the calling test carries on
    // after recording the failure.
    static void focus(QDialog& d, const char* grid, ListModel& m, const QString& field,
                      const QString& value) {
        const int r = m.find(field, value);
        ASSERT_GE(r, 0) << value.toStdString();
        Drive::get<QTableView>(&d, grid)->setCurrentIndex(m.index(r, 0));
    }
    RecordingReportPrinting printing;
};
} // namespace

// From the maintenance window: a new goods opened with its serials, changed, and deleted again.
TEST_F(StockReportWindows, OpeningStockFromTheMaintenanceWindow) {
    addGoods("N3", QStringLiteral("平板"), 0, 2000);
    TF_MainForm form;
    bool ran = false;
    // Handlers are nested because the windows are modal: a click does not return until the window
    // it opened has closed. The handler for a window must therefore be queued before the click
    // that opens it, and everything done in that window happens inside the handler.
    modal.expect("TF_Xtwh", [&](QDialog& x) {
        modal.expect("TF_Qcjz", [&](QDialog& d) -> int {
            // The ASSERT macros return without a value, which a handler returning int does not
            // allow. The steps are wrapped in a void lambda that is called at once, so a failed
            // ASSERT leaves the steps and the window is still closed by the return below.
            [&] {
                ran = true;
                auto& w = static_cast<TF_Qcjz&>(d);
                EXPECT_EQ(Drive::get<QComboBox>(&d, "comCk")->currentText(), QStringLiteral("主仓库"));
                // Opened goods are in the stock list, drawn green once they moved.
                const int n1 = w.list(TF_Qcjz::Stock).find("g_sn", "N1");
                ASSERT_GE(n1, 0);
                EXPECT_EQ(w.list(TF_Qcjz::Stock).value(n1, "business").toInt(), 1);
                // N1 already has opening stock, so the add button must answer with this message.
                // No handler for the editor is queued at this point.
                messages.expectInfo(inventory::kOpeningExistsText);
                focus(d, "gridGoods", w.list(TF_Qcjz::Goods), "g_sn", "N1");
                Drive::click(&d, "btnAdd");

                focus(d, "gridGoods", w.list(TF_Qcjz::Goods), "g_sn", "N3");
                modal.expect("TF_Qcjz_Add", [&](QDialog& a) {
                    EXPECT_EQ(Drive::get<QLabel>(&a, "lblWarehouse")->text(), QStringLiteral("主仓库"));
                    Drive::get<QLineEdit>(&a, "tsl")->setText("2");
                    Drive::get<QLineEdit>(&a, "tcbj")->setText("1500");
                    // Three serials against a quantity of 2 are refused and the editor stays open,
                    // so the same window can be corrected to two serials and accepted by the
                    // second click.
                    Drive::get<QPlainTextEdit>(&a, "memoSerials")->setPlainText("T-1\nT-2\nT-3");
                    messages.expectInfo(inventory::kTooManySerialsText);
                    Drive::click(&a, "btnOK");
                    Drive::get<QPlainTextEdit>(&a, "memoSerials")->setPlainText("T-1\nT-2");
                    Drive::click(&a, "btnOK");
                    // Passes on the result that the OK button set, so the window underneath sees
                    // an accepted editor and takes over the new stock.
                    return a.result();
                });
                Drive::click(&d, "btnAdd");
                EXPECT_GE(w.list(TF_Qcjz::Stock).find("g_sn", "N3"), 0);
                EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='N3' and ck_sn=?", {A}), "2");

                focus(d, "gridStock", w.list(TF_Qcjz::Stock), "g_sn", "N3");
                // Changing uses the same editor class as adding, this time filled with the stored
                // serials. Quantity and serials are lowered together, from 2 with T-1 and T-2 to 1
                // with T-2, since more serials than pieces would be refused.
                modal.expect("TF_Qcjz_Add", [&](QDialog& a) {
                    EXPECT_EQ(Drive::get<QPlainTextEdit>(&a, "memoSerials")->toPlainText(), "T-1\nT-2");
                    Drive::get<QLineEdit>(&a, "tsl")->setText("1");
                    Drive::get<QPlainTextEdit>(&a, "memoSerials")->setPlainText("T-2");
                    Drive::click(&a, "btnOK");
                    return a.result();
                });
                Drive::click(&d, "btnModi");
                // Reads the total kept on the goods record, where the check after adding read the
                // row of one warehouse. The change has to reach this total too.
                EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='N3'"), "1");

                // The goods that moved cannot be changed.
                focus(d, "gridStock", w.list(TF_Qcjz::Stock), "g_sn", "N1");
                messages.expectInfo(inventory::kOpeningBusinessText);
                Drive::click(&d, "btnModi");

                focus(d, "gridStock", w.list(TF_Qcjz::Stock), "g_sn", "N3");
                // The second argument is the answer given, here Yes. The deletion must remove both
                // the row in the list and the goods' serial rows in jxc_tkc.
                messages.expectAsk(inventory::OpeningDeleteQuestion(), true);
                w.deleteClick();
                EXPECT_LT(w.list(TF_Qcjz::Stock).find("g_sn", "N3"), 0);
                EXPECT_EQ(value("select count(*) from jxc_tkc where g_sn='N3'"), "0");
            }();
            return int(QDialog::Rejected);
        });
        Drive::click(&x, "btnQcjz");
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu6_Btn9");
    // Without this check the test would pass with none of the inner checks run if the button never
    // opened the window.
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
}

// From the top bar: December's documents on opening, November's on asking, a document's lines and
// its serials, a serial's movements, the sale's remark corrected and the movements exported.
TEST_F(StockReportWindows, DocumentQueryFromTheTopBar) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Djcx", [&](QDialog& d) -> int {
        [&] {
            ran = true;
            auto& w = static_cast<TF_Djcx&>(d);
            EXPECT_EQ(w.list(TF_Djcx::Docs).rowCount(), 4); // the CT, XS, XT and BS of December
            // The start date is moved back so that November falls inside the range, and the key
            // then narrows the result to one document. Its number carries the date: DB26111010001
            // is DB, then 26-11-10, then 10001.
            Drive::get<QDateEdit>(&d, "date1")->setDate(QDate(2026, 11, 1));
            Drive::type(&d, "tKey", QStringLiteral("DB"));
            Drive::click(&d, "btnCx");
            ASSERT_EQ(w.list(TF_Djcx::Docs).rowCount(), 1);
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblLines")->text(),
                      QStringLiteral("单据DB26111010001的详细内容："));
            EXPECT_EQ(w.list(TF_Djcx::Lines).rowCount(), 1);
            // The serial window gets its goods and its serial through the session, so both values
            // are checked while the window is open.
            modal.expect("TF_Ckxlh", [&](QDialog&) {
                EXPECT_EQ(session().PickedKey, "N1");
                EXPECT_EQ(session().ContextCode, "M-3");
                return int(QDialog::Rejected);
            });
            Drive::click(&d, "btnSerials");
            // The document's print preview.
            Drive::click(&d, "btnView");
            EXPECT_EQ(printing.jobs.size(), 1);

            // The second page searches by serial. An empty box must give the message, and only the
            // click after typing M-3 fills the list.
            Drive::get<QTabWidget>(&d, "pages")->setCurrentIndex(1);
            messages.expectInfo(inventory::kEnterSerialText);
            Drive::click(&d, "btnCx2");
            Drive::type(&d, "tSerial", "M-3");
            Drive::click(&d, "btnCx2");
            ASSERT_EQ(w.list(TF_Djcx::Serials).rowCount(), 5);
            // The remark button works on the current row, so the sale is selected among the five
            // movements first. The number shown in the correction window confirms that the right
            // document was opened.
            focus(d, "gridSerials", w.list(TF_Djcx::Serials), "gl_djh", "XS26112010001");
            modal.expect("TF_Djcx_Modi", [&](QDialog& m) {
                EXPECT_EQ(Drive::get<QLabel>(&m, "lblNo")->text(), "XS26112010001");
                EXPECT_EQ(Drive::get<QPlainTextEdit>(&m, "memoNote")->toPlainText(),
                          QStringLiteral("老客户"));
                Drive::get<QPlainTextEdit>(&m, "memoNote")->setPlainText(QStringLiteral("已退货"));
                messages.expectInfo(inventory::kRemarkSavedText);
                Drive::click(&m, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&d, "btnRemark");
            // Read from the sales table and not from the window, to show that the new remark was
            // stored.
            EXPECT_EQ(value("select ls_note from jxc_lsxsd where gl_djh='XS26112010001'"),
                      QStringLiteral("已退货"));

            // The chooser has to be installed before the export click and must live until the
            // click returns, because only its address is passed on.
            SavingChooser files;
            files.path = folder->path() + "/serial.xls";
            SetUiSeams({nullptr, nullptr, &files});
            Drive::click(&d, "btnExport2");
            SheetTable sheet;
            QString error;
            // Reads the exported file back. The header is held apart from the rows, so the five
            // rows match the five movements in the grid. The first is the document of December 3
            // although the list also holds the sale of November 20, so the order is not oldest
            // first.
            ASSERT_TRUE(ReadXls(files.path, 0, &sheet, &error)) << error.toStdString();
            ASSERT_EQ(sheet.rows.size(), 5);
            EXPECT_EQ(sheet.header.first(), QStringLiteral("单据号"));
            EXPECT_EQ(sheet.rows.first().first(), "XT26120310001");
        }();
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Djcx");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
}

// From the statistics menu: the detail list, a cancelled approval and the list again, the summary
// printed and read back.
TEST_F(StockReportWindows, SummaryFromTheStatisticsMenu) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Jxctj", [&](QDialog& d) -> int {
        [&] {
            ran = true;
            auto& w = static_cast<TF_Jxctj&>(d);
            EXPECT_FALSE(Drive::get<QCheckBox>(&d, "chkPeriod")->isVisible());
            Drive::type(&d, "tKey", "N2");
            Drive::click(&d, "btnCx");
            ListModel& detail = w.list(TF_Jxctj::Detail);
            ASSERT_EQ(detail.rowCount(), 3); // December's sale, loss and purchase return
            focus(d, "gridDetail", detail, "gl_djh", "XS26120510001");
            // The question is expected with the number of the selected line's document, which ties
            // the cancellation to that document.
            messages.expectAsk(QStringLiteral("XS26120510001"), true, true);
            Drive::click(&d, "btnCancel");
            // The list must refresh by itself, as the query button is not clicked again. Of three
            // lines two remain, so row 1 is the last one, and its balance of 27 must agree with
            // the summary below.
            EXPECT_EQ(detail.rowCount(), 2);
            EXPECT_EQ(Decimal::fromVariant(detail.value(1, "gl_kc")).toString(), "27");

            // Switching to the summary fills its list without another query click, and the key N2
            // still applies, which leaves one row.
            Drive::get<QRadioButton>(&d, "rbSummary")->setChecked(true);
            ListModel& summary = w.list(TF_Jxctj::Summary);
            ASSERT_EQ(summary.rowCount(), 1);
            EXPECT_EQ(Decimal::fromVariant(summary.value(0, "hz_glkc")).toString(), "27");
            // A summary row stands for no single document, so the cancel button must answer with a
            // message and ask nothing.
            messages.expectInfo(inventory::kCancelOnDetailOnlyText);
            Drive::click(&d, "btnCancel");

            const QString pdf = folder->path() + "/summary.pdf";
            // Builds the report straight from the window's list and writes it to a PDF, so the
            // printed title and goods text can be checked as text. This export is not a print job:
            // the count after the print button is still 1.
            Report r = w.listReport(TF_Jxctj::Summary, QStringLiteral("进销存汇总表"));
            ASSERT_TRUE(r.exportPdf(pdf)) << r.lastError().toStdString();
            const QString printed = pdfText(pdf);
            EXPECT_TRUE(printed.contains(QStringLiteral("进销存汇总表"))) << printed.toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("数据线"))) << printed.toStdString();
            Drive::click(&d, "btnPrint");
            EXPECT_EQ(printing.jobs.size(), 1);
        }();
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu4_BtnJ");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
}

// Opened by name as the first-use guide opens it, in a shop without warehouses: the warehouse window
// comes instead.
TEST_F(StockReportWindows, OpeningStockWithoutWarehouses) {
    // Must come before the window is opened, since the missing warehouses are what divert it. No
    // handler is queued for TF_Qcjz itself, only for the warehouse window.
    RunSql("delete from jxc_ckxx");
    messages.expectInfo(inventory::kNoWarehouseText);
    bool warehouses = false;
    modal.expect("TF_Ckgl", [&](QDialog&) {
        warehouses = true;
        return int(QDialog::Rejected);
    });
    OpenMenuWindow(QStringLiteral("TF_Qcjz"));
    EXPECT_TRUE(warehouses);
    modal.verify();
    messages.verify();
}
