// Barcode labels: the queue and its expansion into one label per wanted copy, printed through the
// label template and read back with a barcode reader; the label window reached from the
// maintenance page.
#include "core/tmdy.h"
#include "dataaccess.h"
#include "listwindow.h"
#include "mainform.h"
#include "menuregistry.h"
#include "printreadback.h"
#include "programfolder.h"
#include "report.h"
#include "reportdesigner.h"
#include "session.h"
#include "shellfixture.h"
#include "windowcatalog.h"
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {
struct Goods {
    const char* sn;
    const char* name;
    const char* barcode;
};
const Goods kGoods[] = {{"100001", "甲手机", "6901234567892"},
                        {"100002", "乙耳机", "TM-2002"},
                        {"100003", "丙充电器", "4006381333931"}};

void addGoods() {
    for (const Goods& g : kGoods)
        RunSql("insert into jxc_goods (g_sn, g_name, g_jm, g_sptm, g_sj, g_lsj, g_jy, dw_name) values (?, ?, "
               "?, ?, 99.5, 80, 0, ?)",
               {g.sn, QString::fromUtf8(g.name), QString::fromLatin1(g.sn).right(2), g.barcode,
                QStringLiteral("台")});
    // Neither a disabled goods nor one without a barcode can get labels.
    RunSql("insert into jxc_goods (g_sn, g_name, g_sptm, g_jy) values ('100004', 'off', '111', 1), "
           "('100005', 'plain', '', 0)");
}
} // namespace

class Labels : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        addGoods();
    }
};

// A queue of three goods wanting 2, 1 and 3 labels prints six labels in queue order, each with a
// barcode a reader decodes to the goods' barcode; nothing is written to the shared label rows, so
// another workstation's print cannot take these labels.
TEST_F(Labels, QueuePrintsEachLabelWithAReadableBarcodeInOrder) {
    AddLabels("100001", 2);
    AddLabels("100002", 1);
    AddLabels("100003", 3);
    const ReportDataSet set = BuildLabelSet();
    ASSERT_EQ(set.rowCount(), 6);
    EXPECT_EQ(value("select count(*) from jxc_txm"), "0");

    ShipTemplates({kLabelTemplate});
    Report r;
    ASSERT_TRUE(r.loadTemplate(kLabelTemplate));
    r.setDataSet(kDocLinesSet, set);
    const RenderedDocument doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList expected{"6901234567892", "6901234567892", "TM-2002",
                               "4006381333931", "4006381333931", "4006381333931"};
    EXPECT_EQ(DecodeBarcodes(doc.pages[0], folder->path()), expected);
    const QString text = PdfText(doc, folder->path());
    EXPECT_EQ(text.count(QStringLiteral("丙充电器")), 3) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("￥99.50")));

    // Printing changes nothing: the same labels come again.
    EXPECT_EQ(BuildLabelSet().rows(), set.rows());
}

// The expansion's edge cases: a fraction of a label is dropped, a count of 0 or less prints none, a
// barcode shared by two goods gives a label for each, a goods whose barcode went gives none.
TEST_F(Labels, ExpansionTakesWholeCountsAndFollowsTheBarcode) {
    RunSql("insert into jxc_goods (g_sn, g_name, g_sptm, g_jy) values ('100006', 'twin', 'TM-2002', 0)");
    RunSql("insert into jxc_tm (g_sn, tm_sl) values ('100001', 1.7), ('100002', 2), ('100003', 0), "
           "('100005', 4), "
           "('100009', 3)");
    const ReportDataSet set = BuildLabelSet();
    QStringList got;
    for (int r = 0; r < set.rowCount(); ++r)
        got << set.value(r, "id").toString() + ":" + set.value(r, "g_sn").toString() + ":" +
                   set.value(r, "tm_code").toString();
    EXPECT_EQ(got, (QStringList{"1:100001:6901234567892", "2:100002:TM-2002", "3:100006:TM-2002",
                                "4:100002:TM-2002", "5:100006:TM-2002"}));
}

// The document windows' command queues one label once, and only for goods with a barcode.
TEST_F(Labels, DocumentCommandQueuesOneLabelOnce) {
    EXPECT_TRUE(QueueGoodsLabel("100001"));
    EXPECT_FALSE(QueueGoodsLabel("100001"));
    EXPECT_FALSE(QueueGoodsLabel("100005"));
    EXPECT_FALSE(QueueGoodsLabel("100404"));
    EXPECT_EQ(rows("select g_sn, tm_sl from jxc_tm"), (QList<QStringList>{{"100001", "1"}}));
}

class LabelWindow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        addGoods();
        ShipTemplates({kLabelTemplate});
        SetReportPrinting(&printing);
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
    }
    void TearDown() override {
        form.reset();
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        ShellTest::TearDown();
    }
    RecordingReportPrinting printing;
    std::unique_ptr<TF_MainForm> form;
};

// 条码打印 on the maintenance page: goods picked and typed, a second add that asks to add up, the
// quantity dialog that refuses 0, the print preview with one label per copy, and delete.
TEST_F(LabelWindow, QueueEditedAndPrintedFromTheMaintenancePage) {
    modal.expect("TF_Xtwh", [&](QDialog& page) -> int {
        modal.expect("TF_Tmdy", [&](QDialog& d) -> int {
            auto& w = static_cast<TListWindow&>(d);
            messages.expectInfo(kLabelCodeEmptyText);
            Drive::key(&d, Qt::Key_F4);
            Drive::type(&d, "tcode", "nope");
            messages.expectInfo(kLabelGoodsUnknownText);
            Drive::click(&d, "btnAdd");

            // The picker lists goods with a barcode that are in use, filtered as typed.
            Drive::key(&d, Qt::Key_F2);
            EXPECT_TRUE(Drive::get<QLineEdit>(&d, "tcode")->text().isEmpty());
            Drive::type(&d, "tcode", "02");
            auto* goods = Drive::get<QTableWidget>(&d, "gridGoods");
            EXPECT_TRUE(Drive::find(&d, "pnlGoods")->isVisibleTo(&d));
            EXPECT_EQ(goods->rowCount(), 3);
            QStringList shown;
            for (int r = 0; r < goods->rowCount(); ++r)
                if (!goods->isRowHidden(r)) shown << goods->item(r, 0)->text();
            EXPECT_EQ(shown, QStringList{"100002"});
            emit goods->cellDoubleClicked(1, 0);
            EXPECT_FALSE(Drive::find(&d, "pnlGoods")->isVisibleTo(&d));
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tcode")->text(), "100002");
            Drive::get<QLineEdit>(&d, "tsl")->setText("2");
            Drive::key(&d, Qt::Key_F4);
            Drive::type(&d, "tcode", "100001");
            Drive::key(&d, Qt::Key_F3); // quantity back to 1
            Drive::key(&d, Qt::Key_F4);
            Drive::type(&d, "tcode", "100002");
            messages.expectAsk(kLabelAccumulateText, true);
            Drive::key(&d, Qt::Key_F4);
            Drive::type(&d, "tcode", "100002");
            messages.expectAsk(kLabelAccumulateText, false);
            Drive::key(&d, Qt::Key_F4);
            EXPECT_EQ(w.list().rowCount(), 2);
            EXPECT_EQ(w.footerText("g_sn"), QStringLiteral("商品合计：2"));
            EXPECT_EQ(w.footerText("tm_sl"), "4");

            w.selectWhere("g_sn", "100001");
            modal.expect("TF_Tmdy_Modi", [&](QDialog& m) -> int {
                EXPECT_EQ(Drive::get<QLabel>(&m, "lblGoodsSn")->text(), "100001");
                EXPECT_EQ(Drive::get<QLineEdit>(&m, "tsl")->text(), "1");
                Drive::get<QLineEdit>(&m, "tsl")->setText("0");
                messages.expectInfo(kLabelCountText);
                Drive::key(&m, Qt::Key_F5);
                Drive::get<QLineEdit>(&m, "tsl")->setText("3");
                Drive::key(&m, Qt::Key_F5);
                return m.result();
            });
            Drive::click(&d, "btnModi");
            EXPECT_EQ(w.footerText("tm_sl"), "6");

            // 条码设置: the label template in the designer.
            modal.expect("TF_ReportDesigner", [&](QDialog& g) -> int {
                auto& des = static_cast<TF_ReportDesigner&>(g);
                EXPECT_EQ(des.filePath(), ProgramPath("report/txm.vrt"));
                EXPECT_EQ(des.templ().title, QStringLiteral("条码标签"));
                return int(QDialog::Rejected);
            });
            Drive::click(&d, "btnDesign");

            Drive::click(&d, "btnPrint");
            EXPECT_EQ(printing.jobs.size(), 1);
            if (printing.jobs.size() == 1) {
                const auto& job = printing.jobs[0];
                EXPECT_TRUE(job.preview);
                EXPECT_EQ(job.dataSets.value(kDocLinesSet).rowCount(), 6);
                EXPECT_EQ(job.document.plainText().count(QStringLiteral("乙耳机")), 3);
            }

            w.selectWhere("g_sn", "100002");
            messages.expectAsk(kLabelDeleteText, true);
            Drive::click(&d, "btnDele");
            EXPECT_EQ(w.list().rowCount(), 1);
            return int(QDialog::Rejected);
        });
        Drive::click(&page, "btnTmdy");
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu6_Btn9");
    modal.verify();
    messages.verify();
    EXPECT_EQ(rows("select g_sn, tm_sl from jxc_tm"), (QList<QStringList>{{"100001", "3"}}));
}
