#include "cgjh.h"
#include "dataaccess.h"
#include "docreport.h"
#include "ledger.h"
#include "listwindow.h"
#include "mainform.h"
#include "menuregistry.h"
#include "partylist.h"
#include "purchasefixture.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "windowcatalog.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {
void scan(QWidget* w, const QString& text) {
    Drive::get<QLineEdit>(w, "tBarcode")->clear();
    Drive::type(w, "tBarcode", text);
    Drive::key(Drive::find(w, "tBarcode"), Qt::Key_Return);
}
void setText(QWidget* w, const QString& name, const QString& text) {
    auto* e = Drive::get<QLineEdit>(w, name);
    e->setText(text);
    emit e->textEdited(text);
}
const QString kPendingSave = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？");
const QString kApproveSave = QStringLiteral("单据保存后将直接审核，是否确认保存？");
} // namespace

class PurchaseWindow : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
    }
    void TearDown() override {
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        PurchaseTest::TearDown();
    }
    // Opens the purchase window through its main-window button and runs the script in it.
    void throughMenu(const std::function<void(QDialog&, TF_Cgjh&)>& script) {
        TF_MainForm form;
        bool ran = false;
        modal.expect("TF_Cgjh", [&](QDialog& d) {
            ran = true;
            script(d, static_cast<TF_Cgjh&>(d));
            return int(QDialog::Rejected);
        });
        Drive::click(&form, "btn_Menu1_Btn1");
        ASSERT_TRUE(ran);
    }
    RecordingReportPrinting printing;
};

// A buyer's receipt from the main window's button: scans, a refused scan, the print of the receipt
// on screen, a pending save, approval of it from the pending page, and the close question; then
// stock, serial-free ledger rows, the supplier's balance and the cash journal.
TEST_F(PurchaseWindow, ReceiptFromTheMainWindowToTheBooks) {
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        EXPECT_EQ(session().SubModuleCode, "cgjh");
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "CJ26121610001");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tghs")->text(), QStringLiteral("普通供货商"));
        scan(&d, "6900002");
        scan(&d, "10010002");
        messages.expectInfo(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        scan(&d, "NOSUCH");
        EXPECT_EQ(lines("CJ26121610001"),
                  (QList<QStringList>{{"10010002", "1", "5", "1", ""}, {"10010002", "1", "5", "1", ""}}));
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "10.00");
        // The focused line's goods goes into the label queue with one label, and only once.
        Drive::menuItem(w.entryMenu(), QStringLiteral("添加到条码打印(&T)"))->trigger();
        Drive::menuItem(w.entryMenu(), QStringLiteral("添加到条码打印(&T)"))->trigger();
        EXPECT_EQ(rows("select g_sn, tm_sl from jxc_tm"), (QList<QStringList>{{"10010002", "1"}}));
        // cs_cgje 0: the amount paid follows the payable.
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tsfje")->text(), "10.00");

        Drive::click(&d, "btnPrint");
        ASSERT_EQ(printing.jobs.size(), 1);
        EXPECT_EQ(printing.jobs[0].variables.value("xxyf"), "10");
        EXPECT_EQ(printing.jobs[0].variables.value("ghsName"), QStringLiteral("普通供货商"));
        EXPECT_EQ(printing.jobs[0].variables.value("yf"), MoneyToChinese("10.00"));
        EXPECT_EQ(lines("CJ26121610001").size(), 2);

        // Settled "余款记入应付帐" with 4 paid: 6 stays owed.
        Drive::get<QComboBox>(&d, "comJsfs")->setCurrentIndex(1);
        Drive::get<QLineEdit>(&d, "tsfje")->setText("4");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "CJ26121610002");
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(value("select j_status || ':' || j_yfje || ':' || j_sfje || ':' || j_jsfs from jxc_jhd"),
                  "0:10:4:1");

        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), true, true);
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 0);

        // Closing with an unsaved line: Cancel stays, No drops the line.
        scan(&d, "6900002");
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::Cancel);
        Drive::click(&d, "btnExit");
        EXPECT_TRUE(d.isVisible());
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        Drive::click(&d, "btnExit");
        EXPECT_EQ(value("select count(*) from jxc_jhsp where j_sn='CJ26121610002'"), "0");
    });
    EXPECT_EQ(value("select j_status || ':' || j_checker from jxc_jhd"), "1:admin");
    EXPECT_EQ(rows("select g_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn<>'00000000'"),
              (QList<QStringList>{{"10010002", "2", "2", "5"}}));
    EXPECT_EQ(value("select g_kc from jxc_goods where g_sn='10010002'"), "2");
    EXPECT_EQ(rows("select gl_flag, gl_djh, g_sn, gl_sl, gl_zje from jxc_goodslist order by id"),
              (QList<QStringList>{{"cj", "CJ26121610001", "10010002", "1", "5"},
                                  {"cj", "CJ26121610001", "10010002", "1", "5"}}));
    EXPECT_EQ(rows("select gl_djh, k_yfje, k_sfje, k_ljje from jxc_ysyfk where k_type='ghs'"),
              (QList<QStringList>{{"CJ26121610001", "10", "4", "6"}}));
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "6");
    EXPECT_EQ(rows("select gl_djh, xj_je from jxc_xjyh"), (QList<QStringList>{{"CJ26121610001", "-4"}}));
}

// Editing the supplier field without picking leaves no supplier; the save needs a picked one.
// "添加合同" opens the contract editor with the receipt's supplier fixed; the saved receipt carries
// the contract, and its "查看合同" on the pending page shows it in the contract viewer.
TEST_F(PurchaseWindow, ContractCommandsOpenTheContractWindows) {
    params("cs_ht=1");
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        modal.expect("TF_Htgl_Sele", [&](QDialog& e) {
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tunit")->text(), QStringLiteral("普通供货商"));
            EXPECT_FALSE(Drive::find(&e, "btnUnit")->isEnabled());
            Drive::type(&e, "tname", QStringLiteral("进货合同"));
            Drive::key(&e, Qt::Key_F5);
            return e.result();
        });
        Drive::click(&d, "btnContract");
        EXPECT_EQ(session().CurContractSn, "100001");
        scan(&d, "6900002");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        modal.expect("TF_Htgl_Chakan", [&](QDialog& v) {
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblName")->text(), QStringLiteral("进货合同"));
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblUnit")->text(), QStringLiteral("普通供货商"));
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnShContract");
    });
    modal.verify();
    EXPECT_EQ(value("select ht_sn from jxc_jhd"), "100001");
    EXPECT_EQ(value("select gl_djh from jxc_htgl"), value("select j_sn from jxc_jhd"));
}

// The button beside the line editor's colour list opens the colour list; the colour chosen there
// comes back selected in a refilled list (entry order, blank last), and the opener code is cleared.
TEST_F(PurchaseWindow, LineEditorColourButtonOpensTheColourList) {
    throughMenu([&](QDialog& d, TF_Cgjh&) {
        scan(&d, "10010001");
        modal.expect("TF_Cgjh_Sele", [&](QDialog& e) {
            auto* colours = Drive::get<QComboBox>(&e, "comColor");
            modal.expect("TF_Color", [&](QDialog& list) {
                EXPECT_EQ(session().OpenerCode, "cgjh_add");
                RunSql("insert into jxc_color (color_sn, color_name) values ('100009', ?)",
                       {QStringLiteral("金色")});
                EXPECT_TRUE(static_cast<TListWindow&>(list).selectWhere("color_name", QStringLiteral("蓝色")));
                Drive::click(&list, "btnOK");
                return list.result();
            });
            Drive::click(&e, "btnColor");
            EXPECT_TRUE(session().OpenerCode.isEmpty());
            EXPECT_EQ(colours->currentText(), QStringLiteral("蓝色"));
            EXPECT_GE(colours->count(), 4);
            if (colours->count() >= 2) {
                EXPECT_EQ(colours->itemText(colours->count() - 2), QStringLiteral("金色")) << "refilled in entry order";
                EXPECT_EQ(colours->itemText(colours->count() - 1), "");
            }
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnModi");
    });
}

TEST_F(PurchaseWindow, TypedSupplierIsNotAPickedOne) {
    throughMenu([&](QDialog& d, TF_Cgjh&) {
        scan(&d, "6900002");
        Drive::type(&d, "tghs", QStringLiteral("别家"));
        EXPECT_EQ(session().CurSupplierSn, "");
        messages.expectInfo(QStringLiteral("请选择供货商！"));
        Drive::click(&d, "btnSave");
        setText(&d, "tghs", "");
        Drive::click(&d, "btnGhsOK");
        EXPECT_EQ(session().CurSupplierSn, "100001");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
    });
    EXPECT_EQ(value("select ghs_sn from jxc_jhd"), "100001");
}

// A receipt dated before a sale already booked re-costs the sale: approved on save through the window
// with a date picked back, the later sale row stands on the new moving average.
TEST_F(PurchaseWindow, BackDatedReceiptRecostsALaterSale) {
    params("cs_shdj=1");
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        Drive::get<QDateEdit>(&d, "dateCg")->setDate(QDate(2026, 12, 1));
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "CJ26120110001");
        for (int i = 0; i < 2; ++i)
            scan(&d, "6900002");
        RunSql("update jxc_jhsp set jh_sl=5, jh_dj=100, jh_taxdj=100, jh_je=500, jh_zje=500, jh_rksl=5");
        w.updateBottomJe();
        messages.expectAsk(kApproveSave, true, true);
        Drive::click(&d, "btnSave");
    });
    // A sale of 4 on the 20th, booked at the average of then (100).
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_sqsl, "
           "gl_sqje, gl_kc, "
           "gl_pjjj, gl_kczje) values ('xs', 'XS26122010001', '2026-12-20', '10010002', '100001', 4, 0, 0, "
           "0, 0, 0, 0)");
    const QString sale = value("select max(id) from jxc_goodslist");
    RecalcMovingCost(sale, "0");
    EXPECT_EQ(value("select gl_pjjj from jxc_goodslist where id=?", {sale}), "100");

    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        Drive::get<QDateEdit>(&d, "dateCg")->setDate(QDate(2026, 12, 10));
        scan(&d, "6900002");
        RunSql("update jxc_jhsp set jh_sl=10, jh_dj=200, jh_taxdj=200, jh_je=2000, jh_zje=2000, jh_rksl=10 "
               "where "
               "j_sn='CJ26121010001'");
        w.updateBottomJe();
        messages.expectAsk(kApproveSave, true, true);
        Drive::click(&d, "btnSave");
    });
    EXPECT_EQ(value("select j_status from jxc_jhd where j_sn='CJ26121010001'"), "1");
    EXPECT_EQ(rows("select gl_sqsl, gl_pjjj from jxc_goodslist where id=?", {sale}),
              (QList<QStringList>{{"20", "150"}}));
}

namespace {
// An open dialog that answers with a fixed path.
class OpeningFiles : public FileChooser {
public:
    QString openFile(QWidget*, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    QString path, seenFilter;
};
void RestoreFileChooserForTest() {
    static FileChooser plain;
    SetUiSeams({nullptr, nullptr, &plain});
}
void pickGoods(QDialog& picker, const QString& goods) {
    auto* grid = Drive::get<QTableView>(&picker, "gridGoods");
    const int row = grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, goods).value(0).row();
    grid->setCurrentIndex(grid->model()->index(row, 0));
}
} // namespace

// The line editor on a scanned phone (serials deduplicated, the quantity follows them), the picker
// with the editor's tax rule and the repeat question, a pending save, a header edit to a new date,
// and approval through the dialog with the amount paid below the payable: the difference is the
// discount, and stock, serials, ledger, supplier and cash follow.
TEST_F(PurchaseWindow, PendingReceiptEditedAndApprovedThroughTheDialogs) {
    params("cs_hs=1");
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        scan(&d, "10010001");
        modal.expect("TF_Cgjh_Sele", [&](QDialog& e) {
            EXPECT_EQ(Drive::get<QLabel>(&e, "lblGoodsName")->text(), QStringLiteral("手机"));
            Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("IMEI-1\nIMEI-2\nIMEI-1");
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "2");
            setText(&e, "tdj", "1000");
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tzje")->text(), "2000.00");
            Drive::click(&e, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnModi");
        EXPECT_EQ(lines("CJ26121610001"),
                  (QList<QStringList>{{"10010001", "2", "2000", "2", "IMEI-1\r\nIMEI-2"}}));

        modal.expect("TF_Cgjh_Add", [&](QDialog& p) {
            pickGoods(p, "10010002");
            modal.expect("TF_Cgjh_Sele", [&](QDialog& e) {
                setText(&e, "tdj", "100");
                setText(&e, "ttax", "13");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "ttaxdj")->text(), "113.00");
                setText(&e, "tsl", "2");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tzje")->text(), "226.00");
                setText(&e, "tsl", "0");
                messages.expectInfo(QStringLiteral("数量不能为0！"));
                Drive::click(&e, "btnOK");
                setText(&e, "tsl", "2");
                Drive::click(&e, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&p, "btnPick");
            EXPECT_EQ(Drive::get<QTableView>(&p, "gridChosen")->model()->rowCount(), 1);
            messages.expectAsk(QStringLiteral("该商品已添加，需要重复添加吗？"), false);
            Drive::click(&p, "btnPick");
            Drive::click(&p, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(
            rows(
                "select g_sn, jh_dj, jh_sl, jh_tax, jh_taxdj, jh_je, jh_taxje, jh_zje, jh_rksl from jxc_jhsp "
                "where g_sn='10010002'"),
            (QList<QStringList>{{"10010002", "100", "2", "13", "113", "200", "26", "226", "2"}}));
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "2226.00");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        ASSERT_EQ(w.pendingList().rowCount(), 1);

        // The header editor moves the receipt to the 18th.
        modal.expect("TF_ModiDateJh", [&](QDialog& h) {
            Drive::get<QDateEdit>(&h, "dateCg")->setDate(QDate(2026, 12, 18));
            EXPECT_EQ(Drive::get<QLabel>(&h, "gldjh")->text(), "CJ26121810001");
            Drive::click(&h, "btnSave");
            return int(h.result());
        });
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        Drive::click(&d, "btnShModiDate");
        EXPECT_EQ(w.pendingList().text(0, "j_sn"), "CJ26121810001");
        EXPECT_EQ(value("select count(*) from jxc_jhsp where j_sn='CJ26121810001'"), "2");

        // Approved with 2000 paid of 2226 by the amount paid: a pseudo line of -226.
        modal.expect("TF_Cgjh_Check", [&](QDialog& c) {
            EXPECT_EQ(Drive::get<QLabel>(&c, "lblDjh")->text(), "CJ26121810001");
            Drive::get<QLineEdit>(&c, "tsfje")->setText("2000");
            Drive::get<QComboBox>(&c, "comJsfs")->setCurrentIndex(0);
            Drive::click(&c, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnShCheck");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
    });
    const QString no = QStringLiteral("CJ26121810001");
    EXPECT_EQ(rows("select j_status, j_jhrq, j_yfje, j_sfje, j_yhje from jxc_jhd"),
              (QList<QStringList>{{"1", "2026-12-18", "2226", "2000", "226"}}));
    EXPECT_EQ(value("select jh_zje from jxc_jhsp where g_sn='00000000'"), "-226");
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"IMEI-1", "1"}, {"IMEI-2", "1"}}));
    EXPECT_EQ(rows("select g_sn, kc_sl from jxc_kcsp where g_sn<>'00000000' order by g_sn"),
              (QList<QStringList>{{"10010001", "2"}, {"10010002", "2"}}));
    EXPECT_EQ(rows("select gl_djh, g_sn, gl_sl from jxc_goodslist where g_sn<>'00000000' order by id"),
              (QList<QStringList>{{no, "10010001", "2"}, {no, "10010002", "2"}}));
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "0");
    EXPECT_EQ(rows("select gl_djh, xj_je from jxc_xjyh"), (QList<QStringList>{{no, "-2000"}}));
}

// Lines imported from a workbook made by another program, through the window's import menu: the
// review shows every row with its status; the importable ones become lines of the receipt.
TEST_F(PurchaseWindow, LinesImportedFromAWorkbook) {
    OpeningFiles files;
    files.path = QStringLiteral(VD_PURCHASE_FIXTURES "/purchase_lines.xlsx");
    SetUiSeams({nullptr, nullptr, &files});
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        modal.expect("TF_Cgjh_Import", [&](QDialog& i) {
            EXPECT_FALSE(Drive::get<QPushButton>(&i, "btnNext")->isEnabled());
            Drive::click(&i, "btnOpen");
            Drive::click(&i, "btnNext");
            EXPECT_EQ(Drive::get<QTableView>(&i, "gridReview")->model()->rowCount(), 8);
            messages.expectInfo(
                QStringLiteral("导入完毕\r\n\r\n共8条记录\r\n\r\n成功导入3条\r\n\r\n失败5条"));
            Drive::click(&i, "btnImport");
            return int(i.result());
        });
        QAction* import = w.importMenu()->actions().value(0);
        ASSERT_NE(import, nullptr);
        EXPECT_EQ(import->text(), QStringLiteral("从Excel导入采购进货单(&E)"));
        import->trigger();
        EXPECT_EQ(w.lines().rowCount(), 3);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "1941.00");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
    });
    RestoreFileChooserForTest();
    EXPECT_TRUE(files.seenFilter.contains("xlsx"));
    EXPECT_EQ(
        rows("select g_sn, jh_sl, jh_zje from jxc_jhsp order by id"),
        (QList<QStringList>{{"10010001", "2", "1901"}, {"10010002", "10", "40"}, {"10010002", "3", "0"}}));
    EXPECT_EQ(value("select j_yfje from jxc_jhd"), "1941");
}

// The pending page: a line changed through the editor recomputes the receipt, the last line deleted
// takes the receipt off the list, and "审核全部" approves the others while one with a serial the goods
// already has is reported and stays pending.
TEST_F(PurchaseWindow, PendingPageLinesAndApproveAll) {
    RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('10010001', '100001', "
           "'KNOWN', 0, "
           "'2026-01-01', 0)");
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        // Three pending receipts: the plain goods twice, then the phone with a serial saved by hand.
        for (int i = 0; i < 3; ++i) {
            scan(&d, i == 2 ? "10010001" : "6900002");
            if (i == 2) {
                RunSql("update jxc_jhsp set g_xlh='KNOWN' where g_sn='10010001'");
                w.openGridViewData();
            }
            messages.expectAsk(kPendingSave, true, true);
            Drive::click(&d, "btnSave");
        }
        ASSERT_EQ(w.pendingList().rowCount(), 3);
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        auto* list = Drive::get<QTableView>(&d, "cxGrid2View");
        const auto select = [&](const QString& no) {
            list->setCurrentIndex(w.pendingList().index(w.pendingList().find("j_sn", no), 1));
        };

        // The first receipt's line: 4 at 6 through the editor.
        select("CJ26121610001");
        modal.expect("TF_Cgjh_Sele", [&](QDialog& e) {
            EXPECT_EQ(session().ModuleCode, "cgjh_modish");
            setText(&e, "tdj", "6");
            setText(&e, "tsl", "4");
            Drive::click(&e, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnShModi");
        EXPECT_EQ(rows("select j_yfje, j_sfje from jxc_jhd where j_sn='CJ26121610001'"),
                  (QList<QStringList>{{"24", "24"}}));
        EXPECT_EQ(session().SubModuleCode, "cgjh");

        // The second receipt loses its only line and leaves the list.
        select("CJ26121610002");
        messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
        Drive::click(&d, "btnShDele");
        EXPECT_EQ(w.pendingList().rowCount(), 2);
        EXPECT_EQ(value("select count(*) from jxc_jhd where j_sn='CJ26121610002'"), "0");

        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), true, true);
        messages.expectInfo(QStringLiteral("10010001: 串号：KNOWN\r\n\r\n\r\n已存在，请重新输入！"));
        Drive::click(&d, "btnShAll");
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingList().text(0, "j_sn"), "CJ26121610003");
    });
    EXPECT_EQ(rows("select j_sn, j_status from jxc_jhd order by j_sn"),
              (QList<QStringList>{{"CJ26121610001", "1"}, {"CJ26121610003", "0"}}));
    EXPECT_EQ(rows("select g_sn, kc_sl from jxc_kcsp where g_sn<>'00000000'"),
              (QList<QStringList>{{"10010002", "4"}}));
}

// The pending page's supplier filter: typing opens the panel over the suppliers, choosing one lists
// only its receipts, "查询全部供货商" lists them all again.
TEST_F(PurchaseWindow, PendingListFilteredBySupplier) {
    RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ghs_lwje) values ('100002', "
           "'华南电子', "
           "'HNDZ', 0, 0)");
    for (const char* g : {"100001", "100002"})
        RunSql("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, a_name, j_status, "
               "j_jsfs) "
               "values (?, ?, '100001', '2026-12-15', 1, 1, '100001', 'admin', 0, 1)",
               {QStringLiteral("CJ2612151000") + QString::fromLatin1(g).right(1), QString::fromLatin1(g)});
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        EXPECT_EQ(w.pendingList().rowCount(), 2);
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        setText(&d, "tGhsName", "HNDZ");
        EXPECT_TRUE(Drive::find(&d, "pnlShGhs")->isVisible());
        EXPECT_EQ(Drive::get<QTableView>(&d, "gridShGhs")->model()->rowCount(), 1);
        Drive::click(&d, "btnShGhsOK");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tGhsName")->text(), QStringLiteral("华南电子"));
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingList().text(0, "j_sn"), "CJ26121510002");
        Drive::get<QCheckBox>(&d, "chkAllGhs")->setChecked(true);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tGhsName")->text(), QStringLiteral("全部供货商"));
        EXPECT_EQ(w.pendingList().rowCount(), 2);
    });
}

namespace {
// A press on the handle, a move by the distance with the button held, and the release.
void drag(QWidget* handle, const QPoint& by) {
    const QPoint at(3, 3);
    const QPoint global = handle->mapToGlobal(at);
    const auto send = [handle](QEvent::Type type, const QPoint& local, const QPoint& g,
                               Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(local), QPointF(g), button, held, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    };
    send(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, at + by, global + by, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + by, global + by, Qt::LeftButton, Qt::NoButton);
}
void focusIn(QWidget* w) {
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(w, &in);
}
// The fields and buttons of the page, outside the panel, that the panel covers.
QStringList coveredBy(QWidget* panel) {
    QStringList covered;
    QWidget* page = panel->parentWidget();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible() || panel->isAncestorOf(w) || w == panel) continue;
        // What a grid is made of lies inside the grid, which the panel may float over.
        bool inGrid = false;
        for (QWidget* up = w->parentWidget(); up && up != page; up = up->parentWidget())
            inGrid = inGrid || qobject_cast<QAbstractScrollArea*>(up);
        if (inGrid) continue;
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
            !qobject_cast<QAbstractButton*>(w))
            continue;
        const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
        if (r.intersects(panel->geometry())) covered << w->objectName();
    }
    return covered;
}
} // namespace

// The barcode panel floats over the lines at the page's left, is dragged by its grip and kept whole
// inside the page, goes back over the lines when the window changes size, and is hidden from its own
// menu or its close button and shown again from the grid's menu.
TEST_F(PurchaseWindow, BarcodePanelFloatsOverTheLinesAndIsDragged) {
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        QWidget* panel = Drive::find(&d, "pnlBarcode");
        QWidget* page = Drive::find(&d, "cxTab1");
        QWidget* view = Drive::get<QTableView>(&d, "cxGrid1View")->viewport();
        ASSERT_TRUE(panel->isVisible());
        ASSERT_EQ(panel->parentWidget(), page);
        // Over the rows of the grid, leaving its scroll bar free.
        const auto overTheLines = [&] {
            return panel->x() == 16 &&
                   QRect(view->mapTo(page, QPoint(0, 0)), view->size()).contains(panel->geometry());
        };
        EXPECT_TRUE(overTheLines());
        EXPECT_EQ(coveredBy(panel), QStringList());

        const QPoint home = panel->pos();
        drag(Drive::find(&d, "imgGrip"), QPoint(100, -40));
        EXPECT_EQ(panel->pos(), home + QPoint(100, -40));
        drag(Drive::find(&d, "lblBarcode"), QPoint(5000, 5000));
        EXPECT_EQ(panel->geometry().bottomRight(), page->rect().bottomRight());
        // The empty grip got its picture; the caption taken as a grip keeps its text.
        EXPECT_FALSE(Drive::get<QLabel>(&d, "imgGrip")->pixmap().isNull());
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblBarcode")->text(), QStringLiteral("条码："));

        d.resize(d.width() + 20, d.height() + 40);
        QApplication::processEvents();
        EXPECT_TRUE(overTheLines());

        Drive::menuItem(w.barcodeMenu(), QStringLiteral("隐藏条码输入面板(&X)"))->trigger();
        EXPECT_FALSE(panel->isVisible());
        Drive::menuItem(w.entryMenu(), QStringLiteral("显示条码输入面板(&Z)"))->trigger();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(overTheLines());
        EXPECT_NE(Drive::menuItem(w.entryMenu(), QStringLiteral("隐藏条码输入面板(&Z)")), nullptr);
        Drive::click(&d, "btnBarcodeClose");
        EXPECT_FALSE(panel->isVisible());
    });
}

// The two options of the barcode panel's menu: a goods already on the receipt is refused and the
// field emptied, and the line editor opens on a line just scanned.
TEST_F(PurchaseWindow, BarcodePanelOptionsFromItsMenu) {
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        QAction* noRepeat = Drive::menuItem(w.barcodeMenu(), QStringLiteral("同一条码不能重复添加商品(&Y)"));
        ASSERT_NE(noRepeat, nullptr);
        EXPECT_FALSE(noRepeat->isChecked());
        scan(&d, "6900002");
        scan(&d, "6900002");
        EXPECT_EQ(lines("CJ26121610001").size(), 2);
        noRepeat->trigger();
        messages.expectInfo(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        scan(&d, "6900002");
        EXPECT_EQ(lines("CJ26121610001").size(), 2);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tBarcode")->text(), "");

        Drive::menuItem(w.barcodeMenu(), QStringLiteral("添加完商品后打开修改窗口(&Z)"))->trigger();
        modal.expect("TF_Cgjh_Sele", [&](QDialog& e) {
            EXPECT_EQ(Drive::get<QLabel>(&e, "lblGoodsName")->text(), QStringLiteral("手机"));
            return int(QDialog::Rejected);
        });
        scan(&d, "10010001");
        EXPECT_EQ(lines("CJ26121610001").size(), 3);
    });
    modal.verify();
}

// The pay-account panel: shown beside the amount paid and its settlement while the amount paid has
// the focus and cash and bank accounts are kept, covering none of the page's fields; entering the
// remarks or its "X" hides it; the account chosen there goes with the saved receipt.
TEST_F(PurchaseWindow, PayAccountPanelBesideTheAmountPaid) {
    RunSql("insert into jxc_yhzh (yh_sn, yh_name) values ('900001', '工商银行')");
    throughMenu([&](QDialog& d, TF_Cgjh&) {
        QWidget* panel = Drive::find(&d, "pnlYhzh");
        QWidget* paid = Drive::find(&d, "tsfje");
        QWidget* settle = Drive::find(&d, "comJsfs");
        QWidget* page = Drive::find(&d, "cxTab1");
        EXPECT_FALSE(panel->isVisible());
        focusIn(paid);
        ASSERT_TRUE(panel->isVisible());
        const QRect p = panel->geometry();
        const QRect s(settle->mapTo(page, QPoint(0, 0)), settle->size());
        EXPECT_GT(p.left(), s.right());
        EXPECT_TRUE(p.top() < s.bottom() && p.bottom() > s.top());
        EXPECT_TRUE(page->rect().contains(p));
        EXPECT_EQ(coveredBy(panel), QStringList());

        focusIn(Drive::find(&d, "tnote"));
        EXPECT_FALSE(panel->isVisible());
        focusIn(paid);
        EXPECT_TRUE(panel->isVisible());
        auto* accounts = Drive::get<QComboBox>(&d, "comYhzh");
        accounts->setCurrentIndex(accounts->findText(QStringLiteral("工商银行")));
        Drive::click(&d, "btnYhzhClose");
        EXPECT_FALSE(panel->isVisible());

        scan(&d, "6900002");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
    });
    EXPECT_EQ(value("select j_kmmc from jxc_jhd"), QStringLiteral("工商银行"));

    params("cs_xjyh=0");
    throughMenu([&](QDialog& d, TF_Cgjh&) {
        focusIn(Drive::find(&d, "tsfje"));
        EXPECT_FALSE(Drive::find(&d, "pnlYhzh")->isVisible());
    });
}

// The pending lines' right-click menu acts as the buttons under the lines and is enabled like them:
// its delete takes the focused line, and the receipt with its last line.
TEST_F(PurchaseWindow, PendingLinesMenuActsAsTheButtons) {
    throughMenu([&](QDialog& d, TF_Cgjh& w) {
        scan(&d, "6900002");
        scan(&d, "10010001");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        ASSERT_EQ(w.pendingLines().rowCount(), 2);
        QMenu* menu = w.pendingLinesMenu();
        ASSERT_NE(menu, nullptr);
        for (const QString& item : {QStringLiteral("增加商品(&X)"), QStringLiteral("修改商品(&Y)"),
                                    QStringLiteral("删除商品 (&Z)")})
            EXPECT_TRUE(Drive::menuItem(menu, item)->isEnabled()) << item.toStdString();
        for (int left = 1; left >= 0; --left) {
            messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
            Drive::menuItem(menu, QStringLiteral("删除商品 (&Z)"))->trigger();
            EXPECT_EQ(value("select count(*) from jxc_jhsp where j_sn='CJ26121610001'"),
                      QString::number(left));
        }
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        EXPECT_EQ(value("select count(*) from jxc_jhd"), "0");
        EXPECT_FALSE(Drive::menuItem(menu, QStringLiteral("增加商品(&X)"))->isEnabled());
        EXPECT_FALSE(Drive::menuItem(menu, QStringLiteral("删除商品 (&Z)"))->isEnabled());
    });
}

// Opening the supplier panel by its button and closing it again leaves the supplier picked before:
// the receipt saves under it.
TEST_F(PurchaseWindow, SupplierPanelOpenedAndClosedKeepsTheSupplier) {
    throughMenu([&](QDialog& d, TF_Cgjh&) {
        scan(&d, "6900002");
        Drive::click(&d, "btnGhs");
        EXPECT_TRUE(Drive::find(&d, "pnlGhs")->isVisible());
        Drive::click(&d, "btnGhsExit");
        EXPECT_EQ(session().CurSupplierSn, "100001");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
    });
    EXPECT_EQ(value("select ghs_sn from jxc_jhd"), "100001");
}

// The supplier panel's keys: F9 edits the focused supplier, the first when none is focused; F8
// opens the new-supplier form; Esc closes the panel and keeps the supplier picked before.
TEST_F(PurchaseWindow, SupplierPanelKeys) {
    throughMenu([&](QDialog& d, TF_Cgjh&) {
        Drive::click(&d, "btnGhs");
        auto* grid = Drive::get<QTableView>(&d, "gridGhs");
        ASSERT_GT(grid->model()->rowCount(), 0);
        grid->setCurrentIndex(QModelIndex());
        QString edited;
        modal.expect("TF_Ghsgl_Modi", [&](QDialog& f) {
            edited = static_cast<TPartyForm&>(f).partySn();
            return int(QDialog::Rejected);
        });
        Drive::key(&d, Qt::Key_F9);
        EXPECT_EQ(edited, grid->model()->index(0, 0).data().toString());
        bool added = false;
        modal.expect("TF_Ghsgl_Add", [&](QDialog&) {
            added = true;
            return int(QDialog::Rejected);
        });
        Drive::key(&d, Qt::Key_F8);
        EXPECT_TRUE(added);
        EXPECT_TRUE(Drive::find(&d, "pnlGhs")->isVisible());
        Drive::key(&d, Qt::Key_Escape);
        EXPECT_FALSE(Drive::find(&d, "pnlGhs")->isVisible());
        EXPECT_EQ(session().CurSupplierSn, "100001");
    });
}

// The handler picker's button is offered while the handler or the settlement has the focus, the
// remarks picker's while the remarks have it.
TEST_F(PurchaseWindow, PickerButtonsBesideTheFocusedField) {
    throughMenu([&](QDialog& d, TF_Cgjh&) {
        QWidget* user = Drive::find(&d, "btnUser");
        QWidget* remarks = Drive::find(&d, "btnDjbz");
        EXPECT_FALSE(user->isVisible());
        EXPECT_FALSE(remarks->isVisible());
        for (const char* field : {"comUser", "comJsfs"}) {
            focusIn(Drive::find(&d, field));
            EXPECT_TRUE(user->isVisible()) << field;
            EXPECT_FALSE(remarks->isVisible()) << field;
        }
        focusIn(Drive::find(&d, "tnote"));
        EXPECT_FALSE(user->isVisible());
        EXPECT_TRUE(remarks->isVisible());
        focusIn(Drive::find(&d, "tghs"));
        EXPECT_FALSE(remarks->isVisible());
    });
}
