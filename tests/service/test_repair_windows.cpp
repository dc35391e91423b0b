// The repair windows reached the way staff reach them: 维修管理 → 专业维修 / 售后维修 on the main
// window's top bar, each dialog from its window's buttons, the barcode typed into the scan box as a
// scanner does, and the repair order printed and read back.
#include "core/sjwx.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "printreadback.h"
#include "repairfixture.h"
#include "report.h"
#include "session.h"
#include "shellfixture.h"
#include "textutil.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

namespace {
// Returns -1 when the grid or its model is missing. No test expects that count, so a missing grid
// fails even the checks for 0 rows instead of passing as an empty one.
int rowCount(QWidget* root, const QString& grid) {
    auto* view = Drive::get<QTableView>(root, grid);
    return view && view->model() ? view->model()->rowCount() : -1;
}
// Clears the box before typing, so the result does not depend on what a dialog filled in
// beforehand, such as 普通客户 in tkh. The box must exist, because the pointer is used unchecked.
void retype(QWidget* root, const QString& name, const QString& text) {
    Drive::get<QLineEdit>(root, name)->clear();
    Drive::type(root, name, text);
}
// Makes a row current without a click or a key press. Rows count from 0, and both the grid and its
// model must already be there.
void selectRow(QWidget* root, const QString& grid, int row) {
    auto* view = Drive::get<QTableView>(root, grid);
    view->setCurrentIndex(view->model()->index(row, 0));
}
} // namespace

// Opens the main window over a seeded repair shop, with printing diverted to a recorder. The tests
// register handlers for the dialogs they expect, then trigger a menu item and inspect the database
// and the recorded print jobs.
class RepairWindows : public ShellTest {
protected:
    // The menu registry is emptied before it is filled, so windows left by another test cannot mix
    // in. Data, templates and the print recorder are in place before the main window is created
    // and activated.
    void SetUp() override {
        ShellTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SeedRepairShop();
        ShipTemplates({"wxd", "wxd2"});
        SetReportPrinting(&printing);
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
    }
    // Undoes the setup from the top down: the main window goes first, while its registry and
    // printing hook still exist. The hook points at a member of this fixture, so it has to be
    // reset before the fixture is destroyed.
    void TearDown() override {
        form.reset();
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        ShellTest::TearDown();
    }
    // A missing menu item ends this helper but not the calling test, which goes on to its own
    // checks. When the item is found, trigger() runs its action before returning, so the expected
    // window has to be registered beforehand.
    void openRepairMenu(const QString& caption) {
        QAction* a = Drive::menuItem(form->repairMenu(), caption);
        ASSERT_TRUE(a);
        a->trigger();
    }
    RecordingReportPrinting printing;
    std::unique_ptr<TF_MainForm> form;
};

// A walk-in phone from registration to pick-up, every dialog of the professional window on the way.
TEST_F(RepairWindows, ProfessionalRoadThroughItsWindow) {
    RunSql("update jxc_goods set gc_sn='1000' where g_sn='10000003'");
    // A quotation of 18 for customer 200001, the customer chosen at registration below. It gives
    // the part dialog its visible quotation page with one row.
    RunSql("insert into jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn) values ('10000002', 18, '200001', "
           "'2026-12-01', '200009')");
    // Handlers are nested like the dialogs: one is registered just before the click or key that
    // opens its dialog, and runs while that dialog is open. The value it returns stands for the
    // dialog's result, so d.result() passes on what F5 or Escape left there.
    modal.expect("TF_Wxgl", [&](QDialog& w) -> int {
        EXPECT_EQ(rowCount(&w, "gridReg"), 0);
        modal.expect("TF_Wxgl_WxSele", [&](QDialog& d) -> int {
            // Read before anything is entered, so these are the dialog's own defaults: 30 for the
            // warranty, the next order number and out of warranty.
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tbxsj")->text(), "30");
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblBh")->text(), "WD100001");
            EXPECT_EQ(Drive::get<QComboBox>(&d, "comBx")->currentText(), QStringLiteral("非保修"));
            Drive::type(&d, "tname", QStringLiteral("华星 A8"));
            // The customer list filters as the name is typed; F5 takes the row.
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tkh")->text(), QStringLiteral("普通客户"));
            retype(&d, "tkh", QStringLiteral("王先"));
            EXPECT_TRUE(Drive::find(&d, "pnlKh")->isVisibleTo(&d));
            EXPECT_EQ(rowCount(&d, "gridKh"), 1);
            // With the customer list open, F5 takes the row and fills in the contact instead of
            // saving. The same key saves the order further down, once the list is gone.
            Drive::key(&d, Qt::Key_F5);
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tlxr")->text(), QStringLiteral("王五"));
            Drive::get<QComboBox>(&d, "comUser")->setCurrentText(QStringLiteral("小李"));
            // Ticking the fault adds its text and a comma to the description; unticking takes both
            // out again and leaves the box empty.
            Drive::click(&d, "chk3");
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "twgsm")->text(), QStringLiteral("LCD裂,"));
            Drive::click(&d, "chk3");
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "twgsm")->text(), "");
            // A loan phone wider than its column is refused with the column's message.
            Drive::get<QComboBox>(&d, "comBysj")->setEditText(QString(33, QChar(u'备')));
            // One F5 brings both messages: the question is answered yes, then the save is refused
            // because 33 characters exceed the limit of 32. The count of 0 proves that nothing was
            // stored, and the dialog stays open for a second try.
            messages.expectAsk(QStringLiteral("该维修记录保存后不能修改，是否确认保存？"), true);
            messages.expectInfo(QStringLiteral("此项最多 32 个字符"), true);
            Drive::key(&d, Qt::Key_F5);
            EXPECT_EQ(DbTest::value("select count(*) from jxc_wxdj"), "0");
            Drive::get<QComboBox>(&d, "comBysj")->setEditText(QStringLiteral("备机 B2"));
            messages.expectAsk(QStringLiteral("该维修记录保存后不能修改，是否确认保存？"), true);
            Drive::key(&d, Qt::Key_F5);
            return d.result();
        });
        Drive::click(&w, "btnAdd");
        EXPECT_EQ(rowCount(&w, "gridReg"), 1);
        EXPECT_EQ(rowCount(&w, "gridOrders"), 1);
        const QString order = DbTest::value("select gl_djh from jxc_wxdjlist");
        // Ties the stored order to what was picked on screen: 200001 is the customer taken from
        // the list, 200009 the repairer chosen as 小李.
        EXPECT_EQ(DbTest::value("select kh_sn || '/' || u_sn from jxc_wxdjlist"), "200001/200009");

        modal.expect("TF_Wxgl_WxdModi", [&](QDialog& d) -> int {
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tname")->text(), QStringLiteral("华星 A8"));
            // An empty name is refused with a message and the dialog stays open, so the second F5
            // can save the corrected name.
            retype(&d, "tname", "");
            messages.expectInfo(QStringLiteral("手机名称必须填写！"));
            Drive::key(&d, Qt::Key_F5);
            retype(&d, "tname", QStringLiteral("华星 A9"));
            Drive::key(&d, Qt::Key_F5);
            return d.result();
        });
        Drive::click(&w, "btnModi");
        EXPECT_EQ(DbTest::value("select wx_name from jxc_wxdj"), QStringLiteral("华星 A9"));

        modal.expect("TF_Wxgl_Cs", [&](QDialog& d) -> int {
            EXPECT_EQ(rowCount(&d, "gridCs"), 3);
            Drive::get<QComboBox>(&d, "comType")->setCurrentIndex(3);
            EXPECT_EQ(rowCount(&d, "gridCs"), 2); // the built-in one and the one just learned
            messages.expectAsk(QStringLiteral("您确定要删除当前选中的参数吗！"), true);
            Drive::click(&d, "btnDele");
            EXPECT_EQ(rowCount(&d, "gridCs"), 1);
            return int(QDialog::Rejected);
        });
        Drive::click(&w, "btnCs");

        modal.expect("TF_Wxgl_Add", [&](QDialog& d) -> int {
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblZt")->text(), QStringLiteral("保修中"));
            // The charges dialog serves both roads but counts the warranty differently: in days
            // here, in months for the after-sales order in the next test.
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblUnit")->text(), QStringLiteral("(天)"));
            Drive::type(&d, "ttm", "6901");
            Drive::key(Drive::find(&d, "ttm"), Qt::Key_Return);
            // The message has to be expected before Return is pressed on the unknown barcode. The
            // parts grid then still holds the single row that 6901 added.
            messages.expectInfo(repair::kBarcodeNotFoundText);
            Drive::type(&d, "ttm", "999");
            Drive::key(Drive::find(&d, "ttm"), Qt::Key_Return);
            EXPECT_EQ(rowCount(&d, "gridParts"), 1);
            modal.expect("TF_Wxgl_Add2", [&](QDialog& p) -> int {
                EXPECT_EQ(rowCount(&p, "gridGoods"), 3);
                // The class page starts on the first class without sub-classes.
                Drive::get<QTabWidget>(&p, "pages")->setCurrentIndex(1);
                EXPECT_EQ(rowCount(&p, "gridClassGoods"), 1);
                Drive::get<QTabWidget>(&p, "pages")->setCurrentIndex(0);
                // Index 1 is the second row, the battery, which the next dialog confirms by name
                // and by its stock of 3.
                selectRow(&p, "gridGoods", 1);
                modal.expect("TF_Wxgl_Sele", [&](QDialog& s) -> int {
                    EXPECT_EQ(Drive::get<QLabel>(&s, "lblName")->text(), QStringLiteral("电池"));
                    EXPECT_EQ(Drive::get<QLabel>(&s, "lblKc")->text(), "3");
                    EXPECT_TRUE(Drive::get<QTabWidget>(&s, "pages")->isTabVisible(1)); // the quotation
                    EXPECT_EQ(rowCount(&s, "gridQuote"), 1);
                    // The rate multiplies the price: 0.5 gives 10.00, so the full amount is 20.00.
                    // The quoted 18 is listed but not applied by itself. Setting the rate back to
                    // 1 matters, because the parts total checked later counts on the full 20.00.
                    retype(&s, "tdzl", "0.5");
                    EXPECT_EQ(Drive::get<QLineEdit>(&s, "tzje")->text(), "10.00");
                    retype(&s, "tdzl", "1");
                    Drive::key(&s, Qt::Key_F5);
                    return s.result();
                });
                Drive::click(&p, "btnJoin");
                EXPECT_EQ(rowCount(&p, "gridSel"), 1);
                // Answering no must keep the part in the selection. F5 then hands it to the
                // charges dialog, whose grid grows from one row to two.
                messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), false);
                Drive::key(&p, Qt::Key_Delete);
                EXPECT_EQ(rowCount(&p, "gridSel"), 1);
                Drive::key(&p, Qt::Key_F5);
                return p.result();
            });
            Drive::key(&d, Qt::Key_F2);
            EXPECT_EQ(rowCount(&d, "gridParts"), 2);
            // The battery's 20.00 plus 30.00 for the scanned part make 50.00. A repair fee of 50
            // brings the order to 100.00, the total found in the database after saving.
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tpjfy")->text(), "50.00");
            retype(&d, "twxfy", "50");
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tzje")->text(), "100.00");
            messages.expectAsk(QStringLiteral("该维修记录保存后不能修改，是否确认保存？"), true);
            Drive::key(&d, Qt::Key_F5);
            return d.result();
        });
        Drive::click(&w, "btnWx");
        EXPECT_EQ(DbTest::value("select wx_status || '/' || wx_zje from jxc_wxdjlist"), "1/100");
        // Saving the charges books the parts out as sales, one row for the scanned part and one
        // for the battery.
        EXPECT_EQ(DbTest::value("select count(*) from jxc_goodslist where gl_flag='xs'"), "2");

        // The order now has status 1, so a second click on the charges button gives a message and
        // opens no dialog; that is why no handler is registered for it.
        messages.expectInfo(repair::kChargeOnlyOpenText);
        Drive::click(&w, "btnWx");
        messages.expectAsk(QStringLiteral("您的操作将通知该客户取机，是否确认保存？"), true);
        Drive::click(&w, "btnNotify");
        messages.expectAsk(QStringLiteral("该手机取回后信息不能修改，是否确认保存？"), true);
        Drive::click(&w, "btnPickUp");
        EXPECT_EQ(rowCount(&w, "gridReg"), 0);

        auto* pages = Drive::get<QTabWidget>(&w, "pages");
        pages->setCurrentIndex(1);
        EXPECT_EQ(rowCount(&w, "gridDone"), 1);
        EXPECT_EQ(rowCount(&w, "gridParts"), 2);
        // Prints the finished order. The recorder keeps the job, which is examined after the
        // window has closed.
        Drive::click(&w, "btnView2");
        pages->setCurrentIndex(2);
        EXPECT_EQ(rowCount(&w, "gridStatOrders"), 1);
        Drive::get<QComboBox>(&w, "comView")->setCurrentIndex(1);
        EXPECT_EQ(rowCount(&w, "gridSummary"), 1);
        EXPECT_EQ(rowCount(&w, "gridDetail"), 1);
        Drive::get<QComboBox>(&w, "comView")->setCurrentIndex(2);
        EXPECT_EQ(rowCount(&w, "gridStatParts"), 2);
        // Both parts were used on a professional order, so switching the statistics to after-sales
        // repairs and querying again must leave the parts list empty.
        Drive::get<QComboBox>(&w, "comType")->setCurrentIndex(1); // 售后维修
        Drive::click(&w, "btnQuery3");
        EXPECT_EQ(rowCount(&w, "gridStatParts"), 0);
        return int(QDialog::Rejected);
    });
    // The whole handler above runs inside this call, so what follows sees the finished order and
    // its print job.
    openRepairMenu(QStringLiteral("专业维修(&Z)"));

    // The picked-up order prints from the full template, the fees in figures and in capitals.
    ASSERT_EQ(printing.jobs.size(), 1);
    EXPECT_TRUE(printing.jobs[0].preview);
    EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("wxd.vrt"))
        << printing.jobs[0].templateFile.toStdString();
    const QString pdf = PdfText(printing.jobs[0].document, folder->path());
    // Fees in capitals are compared through the program's own conversion: 100.00 is the order
    // total, while 50.00 is both the parts total and the repair fee. The name 华星 A9 shows that the
    // corrected name is printed, not the one first registered.
    EXPECT_TRUE(pdf.contains(MoneyToChinese("100.00"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(MoneyToChinese("50.00")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("电池")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("华星 A9")));
}

// A sold phone found by its serial, registered, sent through the charges dialog of the after-sales
// road and handed back unrepaired on the operator's word.
TEST_F(RepairWindows, AfterSalesRoadThroughItsWindow) {
    AddSoldPhone("XS26060110001", "2026-06-01", "860000000000077");
    modal.expect("TF_Sjwx", [&](QDialog& w) -> int {
        // Nothing has been looked up yet, so registering is refused until a sale is on screen.
        messages.expectInfo(QStringLiteral("未找到相应的销售单信息！"));
        Drive::click(&w, "btnReg");
        messages.expectInfo(repair::kSerialNotSoldText);
        // This is the sold serial without its last digit. Its refusal shows that the search wants
        // the complete number and does not accept a beginning of it.
        Drive::type(&w, "txlh", "86000000000007");
        Drive::key(Drive::find(&w, "txlh"), Qt::Key_Return);
        retype(&w, "txlh", "860000000000077");
        Drive::key(Drive::find(&w, "txlh"), Qt::Key_Return);
        EXPECT_EQ(Drive::get<QLabel>(&w, "lblXsdh")->text(), "XS26060110001");
        EXPECT_EQ(Drive::get<QLabel>(&w, "lblSj")->text(), QStringLiteral("1350.00 元"));
        // The warranty runs twelve months from the sale: sold on 2026-06-01, it ends on
        // 2027-06-01. The same term is printed on the receipt as 12(月).
        EXPECT_EQ(Drive::get<QLabel>(&w, "lblJzrq")->text(), "2027-06-01");
        EXPECT_EQ(Drive::get<QLabel>(&w, "lblZt")->text(), QStringLiteral("未过保修期"));
        // Name, warranty state and contact come filled in from the sale that was found, so the
        // test types nothing before saving.
        modal.expect("TF_Wxgl_BxSele", [&](QDialog& d) -> int {
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblName")->text(), QStringLiteral("华星手机"));
            EXPECT_EQ(Drive::get<QComboBox>(&d, "comBx")->currentText(), QStringLiteral("保修"));
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tlxr")->text(), QStringLiteral("王五"));
            messages.expectAsk(QStringLiteral("该维修记录保存后不能修改，是否确认保存？"), true);
            Drive::key(&d, Qt::Key_F5);
            return d.result();
        });
        Drive::click(&w, "btnReg");
        EXPECT_EQ(rowCount(&w, "gridOrders"), 1);
        EXPECT_EQ(DbTest::value("select wx_flag || '/' || g_xlh from jxc_wxdjlist"), "0/860000000000077");

        modal.expect("TF_Wxgl_Add", [&](QDialog& d) -> int {
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblUnit")->text(), QStringLiteral("个月"));
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblSxrq")->text(), "2026-06-01");
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblZt")->text(), QStringLiteral("未过保修期"));
            // Leaving with a part entered asks; Cancel stays, No takes the part out again.
            Drive::type(&d, "ttm", "6902");
            Drive::key(Drive::find(&d, "ttm"), Qt::Key_Return);
            // A scanned part is stored at once, before the order is saved. Leaving therefore has
            // to ask, and answering no has to delete the row again, which the count going from 1
            // to 0 confirms.
            EXPECT_EQ(DbTest::value("select count(*) from jxc_wxsp"), "1");
            messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::Cancel);
            Drive::key(&d, Qt::Key_Escape);
            EXPECT_EQ(DbTest::value("select count(*) from jxc_wxsp"), "1");
            messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
            Drive::key(&d, Qt::Key_Escape);
            EXPECT_EQ(DbTest::value("select count(*) from jxc_wxsp"), "0");
            return d.result();
        });
        Drive::click(&w, "btnWx");
        EXPECT_EQ(DbTest::value("select wx_status from jxc_wxdjlist"), "0");
        // The repair receipt prints while the phone is in the shop.
        Drive::click(&w, "btnView");
        // Two questions follow each other because the order still has status 0: the usual pick-up
        // confirmation, then a second one for handing the phone back without charges. With both
        // answered yes, the status goes straight from 0 to 2.
        messages.expectAsk(QStringLiteral("该手机取回后信息不能修改，是否确认保存？"), true);
        messages.expectAsk(repair::kNoChargePickUpText, true);
        Drive::click(&w, "btnPickUp");
        EXPECT_EQ(rowCount(&w, "gridOrders"), 0);
        EXPECT_EQ(DbTest::value("select wx_status from jxc_wxdjlist"), "2");
        // Emptying the box lists every open after-sales order again.
        retype(&w, "txlh", "");
        Drive::key(Drive::find(&w, "txlh"), Qt::Key_Return);
        EXPECT_EQ(rowCount(&w, "gridOrders"), 0);
        Drive::get<QTabWidget>(&w, "pages")->setCurrentIndex(1);
        EXPECT_EQ(rowCount(&w, "gridDone"), 1);
        return int(QDialog::Rejected);
    });
    openRepairMenu(QStringLiteral("售后维修(&Y)"));
    ASSERT_EQ(printing.jobs.size(), 1);
    // An order printed while still open uses the receipt template wxd2, whereas the picked-up
    // order in the previous test used wxd.
    EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("wxd2.vrt"));
    EXPECT_EQ(printing.jobs[0].variables.value("wx_bxsj"), QStringLiteral("12(月)"));
}
