#include "../core/instalmentfixture.h"
#include "instalmentquery.h"
#include "instalmentwindow.h"
#include "listwindow.h"
#include "mainform.h"
#include "menuregistry.h"
#include "report.h"
#include "uikit.h"
#include "windowcatalog.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {
// A save dialog that answers with a fixed path.
class SaveTo : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    QString path;
};

class InstalmentQueryWindow : public Instalments {
protected:
    void SetUp() override {
        Instalments::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    void TearDown() override {
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        ClearMenuWindows();
        Instalments::TearDown();
    }
    // Opens the window from its main-window button and runs the script in it.
    template <class W>
    void open(const QString& window, const QString& button, const std::function<void(W&)>& script) {
        TF_MainForm form;
        bool ran = false;
        modal.expect(window, [&](QDialog& d) {
            ran = true;
            script(static_cast<W&>(d));
            return int(QDialog::Rejected);
        });
        Drive::click(&form, button);
        ASSERT_TRUE(ran);
    }
    static void page(QDialog& d, int index) { Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(index); }
};
} // namespace

// "入库查询" and "待入库单据查询" from the purchase panel's button: a purchase of 3 received 1 + 1 shown
// in the three views, printed and exported; the approval cancelled only in the documents view; the
// range moved by a preset; the rest cancelled from the open page, after which the receipt's
// approval waits for the generated return.
TEST_F(InstalmentQueryWindow, WarehousingQueryAndOpenPurchases) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "S1\r\nS2\r\nS3\r\n");
    ship(InstalmentSide::Warehousing, "RK26121610001", kCj, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610001").ok);
    ship(InstalmentSide::Warehousing, "RK26121610002", kCj, 1, "S2");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610002").ok);
    const QString warehouse = value("select ck_name from jxc_ckxx where ck_sn=?", {kWh});

    open<TF_Cgrk>("TF_Cgrk", "btn_Menu1_Btn6", [&](TF_Cgrk& w) {
        TInstalmentQueryPage& q = w.queryPage();
        page(w, 2);
        EXPECT_EQ(q.view(), TInstalmentQueryPage::Documents);
        ASSERT_EQ(q.documents().rowCount(), 2);
        EXPECT_EQ(q.documents().text(0, "gl_djh"), "RK26121610002");
        EXPECT_EQ(Drive::get<QLabel>(&w, "lblDocNo3")->text(), "RK26121610002 " + warehouse);
        ASSERT_EQ(q.docLines().rowCount(), 1);
        EXPECT_EQ(q.docLines().text(0, "g_xlh"), "S2");
        EXPECT_TRUE(Drive::get<QLabel>(&w, "lblDocs3")->text().contains(QStringLiteral("记录数：2")));
        // "查看串号" hands the line's goods and serials to the serial viewer.
        QString seen;
        modal.expect("TF_Ckxlh", [&](QDialog&) {
            seen = session().PickedKey + "|" + session().ContextCode;
            return int(QDialog::Rejected);
        });
        Drive::click(&w, "btnSerial3");
        EXPECT_EQ(seen, kPhone + "|S2");

        Drive::click(&w, "rbSum");
        ASSERT_EQ(q.summary().rowCount(), 1);
        EXPECT_EQ(q.summary().text(0, "qty"), "2");
        EXPECT_EQ(q.summary().text(0, "srcqty"), "3");
        EXPECT_EQ(q.goodsLines().rowCount(), 2);
        messages.expectInfo(QStringLiteral("取消审核只能在单据表进行！"));
        Drive::click(&w, "btnUnCheck");
        EXPECT_EQ(q.documents().rowCount(), 2);

        Drive::click(&w, "rbDetail");
        ASSERT_EQ(q.detail().rowCount(), 2);
        RecordingReportPrinting printing;
        SetReportPrinting(&printing);
        Drive::click(&w, "btnPrint3");
        SetReportPrinting(nullptr);
        ASSERT_EQ(printing.jobs.size(), 1);
        const QString text = printing.jobs[0].document.plainText();
        for (const QString& part :
             {QStringLiteral("商品入库明细表"), QStringLiteral("查询日期：2026-12-01 至 2026-12-16"),
              QStringLiteral("记录数：2"), QString("RK26121610001")})
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        SaveTo files;
        files.path = folder->filePath("detail.xls");
        SetUiSeams({nullptr, nullptr, &files});
        Drive::click(&w, "btnExport3");
        EXPECT_TRUE(QFileInfo::exists(files.path));

        // The newest document's approval goes; the shelf gives back its one phone and serial.
        Drive::click(&w, "rbDocs");
        messages.expectAsk(QStringLiteral("您的操作将取消当前已审核的单据，确认吗？"), true);
        Drive::click(&w, "btnUnCheck");
        EXPECT_EQ(q.documents().rowCount(), 1);
        EXPECT_EQ(stock(), (QStringList{"1", "3", "1"}));
        EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}}));
        EXPECT_EQ(w.pending().rowCount(), 1);

        // "所有时间(&A)".
        q.findChild<QAction*>("actPreset7")->trigger();
        EXPECT_EQ(Drive::get<QDateEdit>(&w, "tdate1")->date(), QDate(2010, 1, 1));
        EXPECT_EQ(q.documents().rowCount(), 1);

        page(w, 3);
        TOpenSourcesPage& o = w.openPage();
        ASSERT_EQ(o.sources().rowCount(), 1);
        EXPECT_EQ(o.sources().text(0, "docno"), kCj);
        ASSERT_EQ(o.lines().rowCount(), 1);
        EXPECT_EQ(o.lines().text(0, "done"), "1");
        messages.expectAsk(QStringLiteral("您的操作将取消当前单据所有未入库的商品"), true, true);
        Drive::click(&w, "btnCancelRest");
        EXPECT_EQ(o.sources().rowCount(), 0);
        EXPECT_EQ(o.lines().rowCount(), 0);
        EXPECT_EQ(value("select jh_qxsl from jxc_jhsp where j_sn=?", {kCj}), "2");
        const QString ct = value("select gl_djh from jxc_thd");
        // S2 stays with the document put back to pending, which can no longer be approved.
        EXPECT_EQ(rows("select th_sl, coalesce(g_xlh,'') from jxc_thsp"),
                  (QList<QStringList>{{"2", "S3\r\n"}}));
        EXPECT_FALSE(approveNo(InstalmentSide::Warehousing, "RK26121610002").ok);

        page(w, 2);
        messages.expectInfo(
            QStringLiteral(
                "入库单：RK26121610001，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单：") +
            ct + QStringLiteral("，\r\n\r\n然后才能取消审核该入库单！"));
        Drive::click(&w, "btnUnCheck");
        EXPECT_EQ(q.documents().rowCount(), 1);
    });
    messages.verify();
}

// "待出库单据查询" from the sales panel's button: "整单出库" stages the open rest of the sale on the
// entry page; "取消出库" asks its question and books the unshipped rest as a customer return; the
// outbound query lists the approved outbound document, whose approval then waits for the return.
TEST_F(InstalmentQueryWindow, OutboundQueryAndOpenSales) {
    buy(kCj, 3, 3, "S1\r\nS2\r\nS3\r\n");
    params("cs_spck=1");
    sell(kXs, 3, "S1\r\nS2\r\nS3\r\n");
    ship(InstalmentSide::Outbound, "CK26121610001", kXs, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610001").ok);

    open<TF_Spck>("TF_Spck", "btn_Menu2_Btn3", [&](TF_Spck& w) {
        page(w, 3);
        TOpenSourcesPage& o = w.openPage();
        ASSERT_EQ(o.sources().rowCount(), 1);
        EXPECT_EQ(Drive::get<QLabel>(&w, "lblOpenNo4")->text().left(kXs.size()), kXs);
        // Two still to ship, one on the shelf: refused, nothing staged.
        RunSql("update jxc_kcsp set kc_sl=1 where g_sn=?", {kPhone});
        messages.expectInfo(QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘") + kPhone +
                            QStringLiteral("’不能整单出库！"));
        Drive::click(&w, "btnWhole");
        EXPECT_EQ(w.lines().rowCount(), 0);
        RunSql("update jxc_kcsp set kc_sl=2 where g_sn=?", {kPhone});
        Drive::click(&w, "btnWhole");
        EXPECT_EQ(Drive::get<QComboBox>(&w, "comUser")->currentText(),
                  value("select u_name from jxc_user where u_sn='100001'"));
        EXPECT_EQ(Drive::get<QTabWidget>(&w, "cxPage")->currentIndex(), 0);
        // The entry page names the sale's customer.
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "tghs")->text(),
                  value("select k.kh_name from jxc_khxx k join jxc_lsxsd d on d.kh_sn=k.kh_sn where d.gl_djh=?", {kXs}));
        ASSERT_EQ(w.lines().rowCount(), 1);
        EXPECT_EQ(w.lines().text(0, "qty"), "2");
        EXPECT_EQ(w.lines().text(0, "serials"), "S2\r\nS3\r\n");

        page(w, 3);
        SaveTo files;
        files.path = folder->filePath("open.xls");
        SetUiSeams({nullptr, nullptr, &files});
        Drive::click(&w, "btnExport4");
        EXPECT_TRUE(QFileInfo::exists(files.path));
        messages.expectAsk(
            QStringLiteral("您的操作将取消当前未出库的单据，\r\n\r\n未出库的商品数量将不再出库，\r\n\r\n"
                           "将会自动生成一个新的销售单据\r\n\r\n冲平未出库商品的数量，确认吗？"),
            true);
        Drive::click(&w, "btnCancelRest");
        EXPECT_EQ(o.sources().rowCount(), 0);
        const QString xt = value("select gl_djh from jxc_xsthd");
        EXPECT_EQ(rows("select th_sl, th_status from jxc_xsthsp join jxc_xsthd on "
                       "jxc_xsthd.gl_djh=jxc_xsthsp.gl_djh"),
                  (QList<QStringList>{{"2", "1"}}));

        page(w, 2);
        TInstalmentQueryPage& q = w.queryPage();
        ASSERT_EQ(q.documents().rowCount(), 1);
        EXPECT_EQ(q.documents().text(0, "party"), value("select kh_name from jxc_khxx where kh_sn='100001'"));
        RecordingReportPrinting printing;
        SetReportPrinting(&printing);
        Drive::click(&w, "btnPrint3");
        SetReportPrinting(nullptr);
        ASSERT_EQ(printing.jobs.size(), 1);
        EXPECT_TRUE(printing.jobs[0].document.plainText().contains(QStringLiteral("出库单据清单")));
        // F2 on the page searches again: a document approved meanwhile appears.
        RunSql("update jxc_ckd set ck_status=0 where gl_djh='CK26121610001'");
        Drive::key(Drive::get<QWidget>(&w, "tKey"), Qt::Key_F2);
        EXPECT_EQ(q.documents().rowCount(), 0);
        RunSql("update jxc_ckd set ck_status=1 where gl_djh='CK26121610001'");
        Drive::click(&w, "btnSearch3");
        ASSERT_EQ(q.documents().rowCount(), 1);
        messages.expectInfo(QStringLiteral("出库单：CK26121610001，至少有一种商品做了取消出库，"), true);
        Drive::click(&w, "btnUnCheck");
        EXPECT_EQ(q.documents().rowCount(), 1);
        EXPECT_EQ(stock(), (QStringList{"2", "2", "2"}));
    });
    messages.verify();
}
