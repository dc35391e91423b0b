// The preview window, the printing seam and painting on a printer.
#include "report.h"
#include "reportpreview.h"
#include "reportrender.h"
#include "reporttestutil.h"
#include "testkit.h"
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// Stands in for the save dialog: it returns the answer set by the test and keeps the name that was
// suggested. The other arguments are ignored.
class ScriptedFiles : public FileChooser {
public:
    QString answer;
    QString suggested;
    QString saveFile(QWidget*, const QString&, const QString& s, const QString&) override {
        suggested = s;
        return answer;
    }
};

// Rows 30 mm high fill a page quickly, so a handful of them gives several pages; the footer shows
// which page a test is looking at.
Report pagedReport(int rows) {
    ReportTemplate t;
    t.title = "预览测试";
    t.bands << band(BandType::MasterData, 30, "ds", {text(0, 0, 100, 30, "[ds.n]")});
    t.bands << band(BandType::PageFooter, 8, {}, {text(0, 0, 100, 8, "第 [Page] 页 共 [TotalPages] 页")});
    Report r(t);
    QList<QVariantList> data;
    for (int i = 0; i < rows; ++i)
        data << QVariantList{i};
    r.setDataSet("ds", ReportDataSet({"n"}, data));
    return r;
}

// Puts scripted messages, dialogs and file choices in place of the real ones, so the windows run
// without a user. What the test expected of messages and dialogs is verified after its body.
class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override { SetUiSeams({&messages, &modal, &files}); }
    void TearDown() override {
        messages.verify();
        modal.verify();
        WindowRegistry::clear();
        // The printers that the tests install are local objects and already gone here; the global
        // pointer must not lead to them in the next test.
        SetReportPrinting(nullptr);
    }
    ScriptedMessages messages;
    ScriptedModalRunner modal;
    ScriptedFiles files;
};

} // namespace

TEST_F(ReportWindowTest, PreviewPagesZoomsAndExports) {
    Report r = pagedReport(20); // 9 rows a page: 3 pages
    QTemporaryDir dir;
    files.answer = dir.filePath("导出结果"); // no suffix: the chosen kind adds it
    // The handler runs while the preview is open as a modal dialog, so r.preview() below returns
    // only after it has finished.
    modal.expect("TF_ReportPreview", [&](QDialog& d) {
        auto& w = static_cast<TF_ReportPreview&>(d);
        EXPECT_EQ(w.windowTitle(), "打印预览 - 预览测试");
        EXPECT_EQ(Drive::get<QLabel>(&d, "labPage")->text(), "共 3 页");
        EXPECT_FALSE(Drive::get<QToolButton>(&d, "btnPrior")->isEnabled());
        Drive::click(&d, "btnNext");
        // currentPage counts from 0: 1 is the second sheet, and 2 the last of three.
        EXPECT_EQ(w.currentPage(), 1);
        Drive::click(&d, "btnLast");
        EXPECT_EQ(w.currentPage(), 2);
        EXPECT_FALSE(Drive::get<QToolButton>(&d, "btnNext")->isEnabled());
        Drive::key(&d, Qt::Key_PageUp);
        EXPECT_EQ(w.currentPage(), 1);
        EXPECT_TRUE(w.document().pages[1].plainText().endsWith("第 2 页 共 3 页"));

        const double fitted = w.zoom();
        Drive::click(&d, "btnZoomIn");
        EXPECT_GT(w.zoom(), fitted);
        auto* zoom = Drive::get<QComboBox>(&d, "comZoom");
        zoom->setCurrentIndex(zoom->findText("100%"));
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test
        // sends the signal itself.
        emit zoom->activated(zoom->currentIndex());
        EXPECT_DOUBLE_EQ(w.zoom(), 1.0);
        // At 100% the sheet has its real size on screen: 210 mm at 96 dpi is 793 pixels, and the
        // view is 24 wider.
        EXPECT_EQ(d.findChild<QWidget*>("pageView")->width(), int(210 * d.logicalDpiY() / 25.4) + 24);

        d.findChild<QAction*>("actExport_pdf")->trigger();
        return QDialog::Rejected;
    });
    r.preview();
    // The suggested name is the template's title with the suffix of the chosen format.
    EXPECT_EQ(files.suggested, "预览测试.pdf");
    EXPECT_EQ(PdfPageCount(dir.filePath("导出结果.pdf")), 3);
}

// Whatever is installed with SetReportPrinting receives both printing and previewing. The first
// half records jobs; the second lets printing fail and looks for the message in the real preview
// window.
TEST_F(ReportWindowTest, PrintFromThePreviewGoesThroughThePrintingSeam) {
    RecordingReportPrinting recorder;
    SetReportPrinting(&recorder);
    Report r = pagedReport(2);
    r.setVariable("khName", "张三");
    // Printer name and copies must reach the seam unchanged, together with the variables and the
    // finished pages.
    r.print({false, "小票机", 2});
    ASSERT_EQ(recorder.jobs.size(), 1);
    EXPECT_FALSE(recorder.jobs[0].preview);
    EXPECT_EQ(recorder.jobs[0].options.printerName, "小票机");
    EXPECT_EQ(recorder.jobs[0].options.copies, 2);
    EXPECT_EQ(recorder.jobs[0].variables.value("khName"), "张三");
    EXPECT_EQ(recorder.jobs[0].document.pageCount(), 1);

    // With the recorder in place the preview is recorded too, nothing is shown.
    r.preview();
    ASSERT_EQ(recorder.jobs.size(), 2);
    EXPECT_TRUE(recorder.jobs[1].preview);

    // A failing printer is reported by the preview's print button.
    SetReportPrinting(nullptr);
    struct FailingPrinter : ReportPrinting {
        bool print(Report&, const PrintOptions& o, QWidget*, QString* error) override {
            // Printing from the window asks for the printer dialog, unlike the direct call above.
            EXPECT_TRUE(o.showDialog);
            *error = "打印机缺纸";
            return false;
        }
    } failing;
    SetReportPrinting(&failing);
    // The seam's own preview is the real window again only through the base class.
    modal.expect("TF_ReportPreview", [&](QDialog& d) {
        messages.expectInfo("打印机缺纸");
        Drive::click(&d, "btnPrint");
        return QDialog::Rejected;
    });
    // Calls the base class's preview by name, which opens the window; the print button in it still
    // reaches FailingPrinter through the virtual print.
    failing.ReportPrinting::preview(r, nullptr);
}

TEST(ReportPrinter, EachPageGetsItsOwnPaperSize) {
    // A roll receipt and a sheet in one job, printed to a PDF printer.
    ReportTemplate roll;
    ApplyPaperPreset(roll.page, "roll80");
    roll.bands << band(BandType::MasterData, 5, "ds", {text(0, 0, 60, 5, "[ds.n]")});
    Report r(roll);
    r.setDataSet("ds", ReportDataSet({"n"}, {{1}, {2}, {3}}));
    RenderedDocument doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    // The roll's length is 10 mm margin, three rows of 5 mm and 10 mm margin, 35 mm in all.
    EXPECT_NEAR(doc.pages[0].size.height(), 10 + 15 + 10, 1e-9);
    // The pages of two reports are joined by hand, so one print job has to change paper between
    // its pages.
    doc.pages << Report(ReportTemplate()).render().pages; // an A4 sheet after it

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    QString error;
    ASSERT_TRUE(PrintDocument(doc, printer, &error)) << error.toStdString();
    EXPECT_EQ(PdfPageCount(dir.filePath("printed.pdf")), 2);
    QFile f(dir.filePath("printed.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 maps every byte to one character, so the binary parts of the file cannot disturb the
    // search. 80 mm is 226.8 points and 35 mm is 99.2, rounded to 227 and 99; A4 gives 595 and
    // 842.
    const QString pdf = QString::fromLatin1(f.readAll());
    // MediaBox in whole points: 80 mm x 35 mm, then A4.
    EXPECT_TRUE(pdf.contains(QRegularExpression("/MediaBox \\[0 0 227\\.0+ 99\\.0+\\]"))) << "roll page size";
    EXPECT_TRUE(pdf.contains(QRegularExpression("/MediaBox \\[0 0 595\\.0+ 842\\.0+\\]"))) << "A4 page size";
}
