#include "cgrk_add.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "instalmentwindow.h"
#include "listwindow.h"
#include "mainform.h"
#include "menuregistry.h"
#include "purchasefixture.h"
#include "report.h"
#include "session.h"
#include "windowcatalog.h"
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {
const DocAsker kYes = [](const QString&, const QString&) { return true; };

class InstalmentEntry : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        params("cs_shdj=0, cs_sprk=1, cs_spck=1, cs_kc=0");
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
        // The two document templates of the program folder.
        QDir().mkpath(folder->path() + "/report");
        for (const char* t : {"cgrk.vrt", "spck.vrt"})
            QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/") + t, folder->path() + "/report/" + t);
    }
    void TearDown() override {
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        PurchaseTest::TearDown();
    }
    void through(const QString& window, const QString& button, const std::function<void(QDialog&)>& script) {
        TF_MainForm form;
        bool ran = false;
        modal.expect(window, [&](QDialog& d) {
            ran = true;
            script(d);
            return int(QDialog::Rejected);
        });
        Drive::click(&form, button);
        ASSERT_TRUE(ran);
        modal.verify();
        messages.verify();
    }
    void approve(const QString& kind, const QString& table) {
        ASSERT_TRUE(ApproveDoc(kind,
                               value("select id from " + table + " order by id desc limit 1").toLongLong(),
                               kYes)
                        .ok);
    }
    // A purchase of 3 phones S1..S3 from the default supplier into the default warehouse, approved;
    // received: what went on the shelf at once.
    void buy(int received) {
        RunSql("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_status, a_name, "
               "j_jsfs, "
               "j_kmmc) values "
               "('CJ26121610001','100001','100001','100001','2026-12-16',2700,0,0,'admin',1,'现金')");
        RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_zje, "
               "jh_rksl, "
               "jh_qxsl, jh_dzl, a_name, color_name, g_xlh) values "
               "('CJ26121610001','10010001',900,3,2700,0,900,0,"
               "2700,?,0,1,'admin','黑','S1\r\nS2\r\nS3\r\n')",
               {received});
        approve("CJ", "jxc_jhd");
    }
    void sell() {
        RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_status, "
               "a_name, "
               "ls_jsfs, ls_kmmc) values "
               "('XS26121610001','100001','100001','100001','2026-12-16',4800,0,0,'admin',"
               "1,'现金')");
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, ls_tax, "
               "ls_taxdj, "
               "ls_taxje, ls_dzl, ls_cksl, ls_qxsl, a_name, color_name, g_xlh) values "
               "('XS26121610001','10010001',"
               "1600,3,4800,4800,900,2700,0,1600,0,1,0,0,'admin','黑','S1\r\nS2\r\nS3\r\n')");
        approve("XS", "jxc_lsxsd");
    }
    // Page 1: the chooser takes the one open line, the editor keeps one serial; saved pending.
    void enterOne(QDialog& d, const QString& chooser, const QString& editor, const QString& serial,
                  const QString& proposed) {
        modal.expect(chooser, [&](QDialog& c) {
            auto& ch = static_cast<TInstalmentChooser&>(c);
            EXPECT_EQ(ch.list().rowCount(), 1);
            // The search ignores case; goods not open are not listed at all.
            Drive::get<QLineEdit>(&c, "tKey")->setText("sjk");
            EXPECT_EQ(ch.list().rowCount(), 0);
            Drive::get<QLineEdit>(&c, "tKey")->setText("sj");
            EXPECT_EQ(ch.list().rowCount(), 1);
            modal.expect(editor, [&](QDialog& e) {
                auto* box = Drive::get<QPlainTextEdit>(&e, "mXlh");
                EXPECT_EQ(box->toPlainText(), proposed);
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(),
                          QString::number(proposed.count('\n') + 1));
                // Typed: the refused characters never arrive and the blank lines go as keys are
                // released.
                box->clear();
                Drive::type(&e, "mXlh", serial + "?");
                Drive::key(box, Qt::Key_Return);
                QApplication::processEvents();
                Drive::key(box, Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(box->toPlainText(), serial + "\n");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "1");
                box->setPlainText(serial + "\n" + serial);
                Drive::click(&e, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&c, "btnPick");
            EXPECT_EQ(ch.chosen().rowCount(), 1);
            EXPECT_EQ(ch.chosen().text(0, "ts_sl"), "1");
            // The same line again is refused.
            messages.expectInfo(
                QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
            Drive::click(&c, "btnPick");
            Drive::click(&c, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnAdd");
        auto& w = static_cast<TInstalmentWindow&>(d);
        ASSERT_EQ(w.lines().rowCount(), 1);
        EXPECT_EQ(w.lines().text(0, "serials"), serial + "\r\n");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "trksl")->text(), "1.00");
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态"), true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(w.lines().rowCount(), 0);
    }
    // The checks of the floating barcode panel, on page 1 of either window with one open line.
    void floatingBarcodePanel(QDialog& d, const QString& editor) {
        auto& w = static_cast<TInstalmentWindow&>(d);
        QWidget* panel = Drive::get<QWidget>(&d, "pnlSptm");
        QWidget* page = panel->parentWidget();
        EXPECT_EQ(page, Drive::get<QTabWidget>(&d, "cxPage")->widget(0));
        EXPECT_TRUE(panel->isVisible());
        // A low window: the form is let down to it.
        d.setMinimumSize(0, 0);
        d.resize(960, 580);
        EXPECT_EQ(panel->pos(), QPoint(16, 398));
        d.resize(1000, 740);
        EXPECT_EQ(panel->pos(), QPoint(16, page->height() - 140));

        const QPoint before = panel->pos();
        Drive::drag(Drive::get<QWidget>(&d, "imgSptm1"), QPoint(200, -100));
        EXPECT_EQ(panel->pos(), before + QPoint(200, -100));
        Drive::drag(Drive::get<QWidget>(&d, "imgSptm2"), QPoint(-3000, -3000));
        EXPECT_EQ(panel->pos(), QPoint(0, 0));

        auto* grid = Drive::get<QTableView>(&d, "gridLines");
        QAction* toggle = nullptr;
        for (QAction* a : grid->actions())
            if (a->objectName() == "actToggleSptm") toggle = a;
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->text(), QStringLiteral("隐藏条码输入面板(&Z)"));
        Drive::click(&d, "btnSptmClose");
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(toggle->text(), QStringLiteral("显示条码输入面板(&Z)"));
        toggle->trigger();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(toggle->text(), QStringLiteral("隐藏条码输入面板(&Z)"));
        QMenu* own = Drive::get<QToolButton>(&d, "btnSptmMenu")->menu();
        ASSERT_NE(own, nullptr);
        Drive::menuItem(own, QStringLiteral("隐藏条码输入面板(&Y)"))->trigger();
        EXPECT_FALSE(panel->isVisible());
        toggle->trigger();

        QAction* tick = Drive::menuItem(own, QStringLiteral("添加完商品后打开修改窗口(&Z)"));
        ASSERT_NE(tick, nullptr);
        EXPECT_FALSE(tick->isChecked());
        tick->trigger();
        bool edited = false;
        modal.expect(editor, [&](QDialog& e) {
            edited = true;
            return int(e.result());
        });
        // The panel shown again has the focus: the scanner's Enter reaches its box.
        EXPECT_EQ(d.focusWidget(), Drive::get<QLineEdit>(&d, "tSptm"));
        Drive::get<QLineEdit>(&d, "tSptm")->setText("6900001");
        Drive::key(Drive::get<QLineEdit>(&d, "tSptm"), Qt::Key_Return);
        EXPECT_TRUE(edited);
        EXPECT_EQ(w.lines().rowCount(), 1);
        tick->trigger();
        messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
        Drive::click(&d, "btnDelete");
        EXPECT_EQ(w.lines().rowCount(), 0);
    }
    RecordingReportPrinting printing;
    QStringList stock() {
        return {value("select kc_sl from jxc_kcsp where g_sn='10010001' and ck_sn='100001'"),
                value("select kc_zsl from jxc_kcsp where g_sn='10010001' and ck_sn='100001'"),
                value("select g_kc from jxc_goods where g_sn='10010001'")};
    }
};
} // namespace

// A purchase of 3 received 1 + 1 through the chooser and the line editor of the warehousing window
// opened from the main window; the pending documents approved all at once; the second document's
// editor proposes only the serials not yet received.
TEST_F(InstalmentEntry, PurchaseReceivedOnePlusOne) {
    buy(0);
    through("TF_Cgrk", "btn_Menu1_Btn6", [&](QDialog& d) {
        auto& w = static_cast<TF_Cgrk&>(d);
        enterOne(d, "TF_Cgrk_Add", "TF_Cgrk_Sele", "S1", "S1\nS2\nS3");
        ASSERT_EQ(w.pending().rowCount(), 1);
        messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
        Drive::click(&d, "btnCheck");
        EXPECT_EQ(stock(), (QStringList{"1", "3", "1"}));

        enterOne(d, "TF_Cgrk_Add", "TF_Cgrk_Sele", "S2", "S2\nS3");
        ASSERT_EQ(w.pending().rowCount(), 1);
        // The pending document previews through its template with its header and lines.
        Drive::click(&d, "btnView");
        ASSERT_EQ(printing.jobs.size(), 1);
        EXPECT_TRUE(printing.jobs[0].preview);
        EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("cgrk.vrt"))
            << printing.jobs[0].templateFile.toStdString();
        EXPECT_EQ(printing.jobs[0].variables.value("ghsName"),
                  value("select ghs_name from jxc_ghsxx where ghs_sn='100001'"));
        EXPECT_EQ(printing.jobs[0].variables.value("jhDate"), "2026-12-16");
        EXPECT_EQ(printing.jobs[0].dataSets.value(kDocLinesSet).rowCount(), 1);
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？"), true, true);
        Drive::click(&d, "btnCheckAll");
        EXPECT_EQ(w.pending().rowCount(), 0);
    });
    EXPECT_EQ(stock(), (QStringList{"2", "3", "2"}));
    EXPECT_EQ(value("select jh_rksl from jxc_jhsp"), "2");
    EXPECT_EQ(rows("select t_xlh, t_sl, ck_sn from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"S1", "1", "100001"}, {"S2", "1", "100001"}}));
    EXPECT_EQ(rows("select rk_sl, g_xlh from jxc_rksp order by id"),
              (QList<QStringList>{{"1", "S1\r\n"}, {"1", "S2\r\n"}}));
}

// The mirror on the sales side: a sale of 3 shipped 1 + 1 through the outbound window.
TEST_F(InstalmentEntry, SaleShippedOnePlusOne) {
    buy(3);
    sell();
    EXPECT_EQ(stock(), (QStringList{"3", "0", "3"}));
    through("TF_Spck", "btn_Menu2_Btn3", [&](QDialog& d) {
        auto& w = static_cast<TF_Spck&>(d);
        // The unsaved document previews from page 1.
        modal.expect("TF_Spck_Add", [&](QDialog& c) {
            Drive::click(&c, "btnWhole");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnAdd");
        ASSERT_EQ(w.lines().rowCount(), 1);
        Drive::get<QPushButton>(&d, "btnPrint")->menu()->actions().at(1)->trigger();
        ASSERT_EQ(printing.jobs.size(), 1);
        EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("spck.vrt"))
            << printing.jobs[0].templateFile.toStdString();
        EXPECT_EQ(printing.jobs[0].variables.value("khName"),
                  value("select kh_name from jxc_khxx where kh_sn='100001'"));
        EXPECT_EQ(printing.jobs[0].dataSets.value(kDocLinesSet).rowCount(), 1);
        messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
        Drive::click(&d, "btnDelete");
        ASSERT_EQ(w.lines().rowCount(), 0);
        enterOne(d, "TF_Spck_Add", "TF_Spck_Sele", "S1", "S1\nS2\nS3");
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？"), true, true);
        Drive::click(&d, "btnCheckAll");
        EXPECT_EQ(stock(), (QStringList{"2", "0", "2"}));
        enterOne(d, "TF_Spck_Add", "TF_Spck_Sele", "S2", "S2\nS3");
        messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
        Drive::click(&d, "btnCheck");
        EXPECT_EQ(w.pending().rowCount(), 0);
    });
    EXPECT_EQ(stock(), (QStringList{"1", "0", "1"}));
    EXPECT_EQ(value("select ls_cksl from jxc_lsxssp"), "2");
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"S1", "0"}, {"S2", "0"}, {"S3", "1"}}));
}

// The barcode panel of both windows floats over the entry page: 16 from the left and 398 from the
// top in a window at most 600 high, else 140 above the page's bottom; dragged by its pictures, kept
// inside the page; hidden by its close button and its menu, toggled by the grid's menu, whose
// caption follows it; the menu's tick opens the line editor on the line a scan adds.
TEST_F(InstalmentEntry, WarehousingBarcodePanelFloatsOverTheLines) {
    buy(0);
    through("TF_Cgrk", "btn_Menu1_Btn6", [&](QDialog& d) { floatingBarcodePanel(d, "TF_Cgrk_Sele"); });
}

TEST_F(InstalmentEntry, OutboundBarcodePanelFloatsOverTheLines) {
    buy(3);
    sell();
    through("TF_Spck", "btn_Menu2_Btn3", [&](QDialog& d) { floatingBarcodePanel(d, "TF_Spck_Sele"); });
}

// The editor's refusals keep it open with the input; the barcode panel ignores an empty scan, adds
// a scanned line, and the pending page changes and deletes its lines; closing with unsaved lines
// answered No discards them.
TEST_F(InstalmentEntry, RefusalsScansAndThePendingPage) {
    buy(0);
    through("TF_Cgrk", "btn_Menu1_Btn6", [&](QDialog& d) {
        auto& w = static_cast<TF_Cgrk&>(d);
        modal.expect("TF_Cgrk_Add", [&](QDialog& c) {
            modal.expect("TF_Cgrk_Sele", [&](QDialog& e) {
                Drive::get<QPlainTextEdit>(&e, "mXlh")->clear();
                Drive::get<QLineEdit>(&e, "tsl")->setText("4");
                messages.expectInfo(QStringLiteral("入库数量不能大于进货数量！"));
                Drive::click(&e, "btnOK");
                EXPECT_TRUE(e.isVisible());
                Drive::get<QLineEdit>(&e, "tsl")->setText("0");
                messages.expectInfo(QStringLiteral("数量不能为0！"));
                Drive::click(&e, "btnOK");
                Drive::get<QLineEdit>(&e, "tsl")->setText("2");
                Drive::click(&e, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&c, "btnPick");
            // Closing with a staged row, answered Cancel, keeps it; Yes writes it.
            messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::Cancel);
            c.reject();
            EXPECT_TRUE(c.isVisible());
            messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::Yes);
            c.reject();
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnAdd");
        ASSERT_EQ(w.lines().rowCount(), 1);
        EXPECT_EQ(w.lines().text(0, "qty"), "2");
        EXPECT_FALSE(Drive::get<QWidget>(&d, "comCk")->isEnabled());

        // An empty scan says nothing; the phone is added once already.
        Drive::get<QLineEdit>(&d, "tSptm")->setText("  ");
        Drive::key(Drive::get<QLineEdit>(&d, "tSptm"), Qt::Key_Return);
        Drive::get<QLineEdit>(&d, "tSptm")->setText("6900001");
        messages.expectInfo(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        Drive::key(Drive::get<QLineEdit>(&d, "tSptm"), Qt::Key_Return);
        EXPECT_EQ(w.lines().rowCount(), 1);

        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态"), true, true);
        Drive::click(&d, "btnSave");
        ASSERT_EQ(w.pending().rowCount(), 1);
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        ASSERT_EQ(w.pendingLines().rowCount(), 1);
        // The chooser of a pending document offers no whole-document warehousing, and refuses the
        // purchase line the document holds already.
        modal.expect("TF_Cgrk_Add", [&](QDialog& c) {
            EXPECT_FALSE(Drive::get<QWidget>(&c, "btnWhole")->isVisible());
            EXPECT_EQ(static_cast<TInstalmentChooser&>(c).list().rowCount(), 1);
            messages.expectInfo(
                QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
            Drive::click(&c, "btnPick");
            c.reject();
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnShAdd");
        modal.expect("TF_Cgrk_Sele", [&](QDialog& e) {
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "2");
            Drive::get<QLineEdit>(&e, "tsl")->setText("3");
            Drive::click(&e, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnShModi");
        EXPECT_EQ(value("select rk_zsl from jxc_rkd"), "3");
        messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
        Drive::click(&d, "btnShDele");
        EXPECT_EQ(value("select count(*) from jxc_rkd"), "0");
        EXPECT_EQ(w.pending().rowCount(), 0);

        // The supplier is looked up in its panel and taken with F5; Esc hides the panel only.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(0);
        Drive::click(&d, "btnGhs");
        EXPECT_TRUE(Drive::get<QWidget>(&d, "pnlGhs")->isVisible());
        Drive::key(&d, Qt::Key_F5);
        EXPECT_FALSE(Drive::get<QWidget>(&d, "pnlGhs")->isVisible());
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tghs")->text(),
                  value("select ghs_name from jxc_ghsxx order by id limit 1"));
        Drive::click(&d, "btnGhs");
        Drive::key(&d, Qt::Key_Escape);
        EXPECT_FALSE(Drive::get<QWidget>(&d, "pnlGhs")->isVisible());
        EXPECT_TRUE(d.isVisible());

        // A scan on page 1 adds a line of 1; closing answered No discards it.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(0);
        Drive::get<QLineEdit>(&d, "tSptm")->setText("6900001");
        Drive::key(Drive::get<QLineEdit>(&d, "tSptm"), Qt::Key_Return);
        ASSERT_EQ(w.lines().rowCount(), 1);
        EXPECT_EQ(w.lines().text(0, "qty"), "1");
        // "修改" opens the editor on the line; F2 opens the chooser.
        modal.expect("TF_Cgrk_Sele", [&](QDialog& e) {
            EXPECT_EQ(Drive::get<QLabel>(&e, "lblDone")->text(), "0");
            Drive::get<QLineEdit>(&e, "tsl")->setText("2");
            Drive::click(&e, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnModi");
        EXPECT_EQ(w.lines().text(0, "qty"), "2");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "trksl")->text(), "2.00");
        modal.expect("TF_Cgrk_Add", [&](QDialog& c) {
            EXPECT_FALSE(Drive::get<QWidget>(&c, "btnWhole")->isVisible()) << "the document has a line";
            return int(QDialog::Rejected);
        });
        Drive::key(&d, Qt::Key_F2);
        // Another date moves the line to that date's number.
        Drive::get<QDateEdit>(&d, "dateCg")->setDate(QDate(2026, 12, 20));
        EXPECT_EQ(w.docNo(), "RK26122010001");
        ASSERT_EQ(w.lines().rowCount(), 1);
        EXPECT_EQ(value("select gl_djh from jxc_rksp"), "RK26122010001");
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        d.reject();
    });
    EXPECT_EQ(value("select count(*) from jxc_rksp"), "0");
}

// Approving from the pending page needs the approval right of the side; saving does not.
TEST_F(InstalmentEntry, ApprovingNeedsTheRight) {
    const QString rights = value("select cggl from jxc_role where r_sn=?", {session().CurRoleSn});
    QString without = rights.leftJustified(12, '1');
    without[8] = '0';
    RunSql("update jxc_role set cggl=? where r_sn=?", {without, session().CurRoleSn});
    through("TF_Cgrk", "btn_Menu1_Btn6", [&](QDialog& d) {
        EXPECT_FALSE(Drive::get<QWidget>(&d, "btnCheckAll")->isEnabled());
        EXPECT_FALSE(Drive::get<QWidget>(&d, "btnCheck")->isEnabled());
        EXPECT_TRUE(Drive::get<QWidget>(&d, "btnSave")->isEnabled());
    });
}
