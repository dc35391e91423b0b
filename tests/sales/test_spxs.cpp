#include "core/spxs.h"
#include "core/spxs_sele.h"
#include "dataaccess.h"
#include "docreport.h"
#include "mainform.h"
#include "menuregistry.h"
#include "report.h"
#include "salesfixture.h"
#include "session.h"
#include "settingscache.h"
#include "spxs.h"
#include "windowcatalog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

using namespace sales;

namespace {
void scan(QWidget* w, const QString& text) {
    // A refused scan leaves its text in the box, as the operator would see it.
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
} // namespace

class SaleWindow : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
    }
    void TearDown() override {
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        SalesTest::TearDown();
    }
    RecordingReportPrinting printing;
};

// A clerk's whole day at the sales window, reached through its main-window button: scans, a refused
// scan, a picker round with the line editor's questions, a pending save, approval through the
// dialog (settlement by the amount paid, pseudo line), a second sale approved by "审核全部" with the
// rest on the customer's account, and the close question.
TEST_F(SaleWindow, SaleFromTheMainWindowToTheLedger) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Spxs", [&](QDialog& d) {
        ran = true;
        EXPECT_EQ(session().SubModuleCode, "spxs");
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "XS26121610001");
        auto& w = static_cast<TF_Spxs&>(d);

        scan(&d, "IMEI0001"); // a serial: the phone, at the preset price
        scan(&d, "6900002");  // a barcode: the plain goods
        messages.expectInfo(QStringLiteral("当前仓库中没有找到与该条码或串号匹配的商品，请检查！"));
        scan(&d, "NOSUCH");
        messages.expectInfo(QStringLiteral("该串号的手机已经存在，不能重复添加！"));
        scan(&d, "IMEI0001");
        EXPECT_EQ(lines("XS26121610001"), "10010001:1:1500:1000,10010002:1:20:5");
        EXPECT_EQ(value("select g_xlh from jxc_lsxssp where g_sn='10010001'"), "IMEI0001");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "1520.00");

        // The picker: the plain goods again, priced below purchase and cost after two refusals.
        params("cs_zdzk=0.8");
        modal.expect("TF_Spxs_Add", [&](QDialog& p) {
            auto* goods = Drive::get<QTableView>(&p, "gridGoods");
            const int row = goods->model()
                                ->match(goods->model()->index(0, 0), Qt::DisplayRole, "10010002")
                                .value(0)
                                .row();
            goods->setCurrentIndex(goods->model()->index(row, 0));
            messages.expectAsk(QStringLiteral("该商品已添加，需要重复添加吗？"), true);
            modal.expect("TF_Spxs_Sele", [&](QDialog& e) {
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tdj")->text(), "20.00");
                setText(&e, "tdzl", "0.5");
                messages.expectInfo(
                    QStringLiteral("商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！"));
                Drive::click(&e, "btnOK");
                setText(&e, "tdzl", "1");
                setText(&e, "tsl", "20");
                messages.expectAsk(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"),
                                   false);
                Drive::click(&e, "btnOK");
                EXPECT_TRUE(e.isVisible());
                setText(&e, "tsl", "2");
                setText(&e, "tdj", "3");
                messages.expectAsk(QStringLiteral("打折后售价小于进价，继续销售吗?"), true);
                messages.expectAsk(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?"), true);
                Drive::click(&e, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&p, "btnPick");
            EXPECT_EQ(Drive::get<QTableView>(&p, "gridChosen")->model()->rowCount(), 1);
            Drive::click(&p, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(lines("XS26121610001"), "10010001:1:1500:1000,10010002:1:20:5,10010002:2:6:5");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "1526.00");

        // The print of the sale on screen.
        Drive::click(&d, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), 1);
        if (!printing.jobs.isEmpty()) {
            EXPECT_EQ(printing.jobs[0].variables.value("xxyf"), "1526");
            EXPECT_EQ(printing.jobs[0].variables.value("khName"), w.findChild<QLineEdit*>("tkhName")->text());
        }
        w.activateAgain(); // the activation after printing only resets the flag
        EXPECT_EQ(lines("XS26121610001").count(','), 2);

        // A common remark: added in the remarks dialog, a duplicate refused, then chosen.
        modal.expect("TF_Djbz", [&](QDialog& r) {
            for (int i = 0; i < 2; ++i)
                modal.expect("TF_Djbz_Add", [&](QDialog& a) {
                    Drive::get<QLineEdit>(&a, "tname")->setText(QStringLiteral("  货到付款 "));
                    Drive::click(&a, "btnSave");
                    if (a.isVisible()) Drive::click(&a, "btnExit");
                    return int(a.result());
                });
            Drive::click(&r, "btnAdd");
            messages.expectInfo(QStringLiteral("备注信息不能重复！"));
            Drive::click(&r, "btnAdd");
            Drive::click(&r, "btnOK");
            return int(r.result());
        });
        Drive::click(&d, "btnDjbz");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tnote")->text(), QStringLiteral("货到付款"));
        EXPECT_EQ(value("select dj_sn || ':' || dj_name from jxc_djbz"), QStringLiteral("100001:货到付款"));

        // Save pending.
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(value("select ls_status || ':' || ls_yfje || ':' || ls_sfje from jxc_lsxsd where gl_djh=?",
                        {"XS26121610001"}),
                  "0:1526:1526");
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "XS26121610002");
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        SavingFiles files;
        files.path = folder->path() + "/pending.xlsx";
        SetUiSeams({nullptr, nullptr, &files});
        Drive::click(&d, "btnShExport");
        RestoreFileChooser();
        EXPECT_TRUE(QFile::exists(files.path));

        // Approve it through the dialog, received 1500 under "按实付款结算": a pseudo line of -26.
        modal.expect("TF_Spxs_Check", [&](QDialog& c) {
            EXPECT_EQ(Drive::get<QLabel>(&c, "lblDjh")->text(), "XS26121610001");
            Drive::get<QLineEdit>(&c, "tssje")->setText("1500");
            Drive::get<QComboBox>(&c, "comJsfs")->setCurrentIndex(0);
            Drive::click(&c, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnShCheck");
        EXPECT_EQ(w.pendingList().rowCount(), 0);

        // A second sale, settled "余款记入应收帐" with 1000 of 1500 received, approved by "审核全部".
        scan(&d, "IMEI0002");
        Drive::get<QComboBox>(&d, "comJsfs")->setCurrentIndex(1);
        Drive::get<QLineEdit>(&d, "tssje")->setText("1000");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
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
        EXPECT_EQ(value("select count(*) from jxc_lsxssp where gl_djh='XS26121610003'"), "0");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn1");
    ASSERT_TRUE(ran);

    // The first sale: discount 26, the pseudo line carries it at no cost.
    EXPECT_EQ(
        value("select ls_status || ':' || ls_yfje || ':' || ls_sfje || ':' || ls_yhje from jxc_lsxsd where "
              "gl_djh='XS26121610001'"),
        "1:1526:1500:26");
    EXPECT_EQ(lines("XS26121610001"), "10010001:1:1500:1000,10010002:1:20:5,10010002:2:6:5,00000000:0:-26:0");
    EXPECT_EQ(rows("select gl_djh, g_sn, gl_sl from jxc_goodslist where gl_flag='xs' and g_sn<>'00000000' "
                   "order by id"),
              (QList<QStringList>{{"XS26121610001", "10010001", "1"},
                                  {"XS26121610001", "10010002", "1"},
                                  {"XS26121610001", "10010002", "2"},
                                  {"XS26121610002", "10010001", "1"}}));
    EXPECT_EQ(rows("select g_sn, kc_sl from jxc_kcsp where g_sn<>'00000000' order by id"),
              (QList<QStringList>{{"10010001", "0"}, {"10010002", "7"}}));
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by id"),
              (QList<QStringList>{{"IMEI0001", "0"}, {"IMEI0002", "0"}}));
    // The current account: the first sale leaves nothing owed, the second 500.
    EXPECT_EQ(rows("select gl_djh, k_yfje, k_sfje, k_ljje from jxc_ysyfk where k_type='kh' order by id"),
              (QList<QStringList>{{"XS26121610001", "1500", "1500", "0"},
                                  {"XS26121610002", "1500", "1000", "500"}}));
    EXPECT_EQ(rows("select gl_djh, xj_je from jxc_xjyh order by id"),
              (QList<QStringList>{{"XS26121610001", "1500"}, {"XS26121610002", "1000"}}));

    // The print variables of the approved sale.
    const DocVariables v = DocReportVariables("XS26121610001", "spxs");
    EXPECT_EQ(v.value("xxyf"), "1526");
    EXPECT_EQ(v.value("xxsf"), "1500");
}

// "审核全部" leaves a sale a pending stocktake holds back: the approval refuses it, the window only shows
// the refusal, and the sale stays pending.
TEST_F(SaleWindow, ApproveAllShowsTheStocktakeRefusalOfTheApproval) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Spxs", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Spxs&>(d);
        scan(&d, "6900002");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        RunSql("insert into jxc_kcpd (gl_djh, pd_rq, pd_status) values ('PD26121710001', '2026-12-17', 0)");
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), true, true);
        messages.expectInfo(QStringLiteral("还有未审核的库存盘点单，请先审核库存盘点单，"), true);
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn1");
    ASSERT_TRUE(ran);
    EXPECT_EQ(value("select ls_status from jxc_lsxsd where gl_djh='XS26121610001'"), "0");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_flag='xs'"), "0");
}

// Editing the customer field without picking leaves no customer; the save needs a picked one.
TEST_F(SaleWindow, TypedCustomerIsNotAPickedOne) {
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        scan(&d, "6900002");
        Drive::type(&d, "tkhName", QStringLiteral("别人"));
        EXPECT_EQ(session().CurCustomerSn, "");
        messages.expectInfo(QStringLiteral("请选择客户！"));
        Drive::click(&d, "btnSave");
        setText(&d, "tkhName", "");  // the panel lists every customer again
        Drive::click(&d, "btnKhOK"); // and takes its current row
        EXPECT_FALSE(session().CurCustomerSn.isEmpty());
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        return int(QDialog::Accepted);
    });
    Modal().run(w);
    EXPECT_EQ(value("select count(*) from jxc_lsxsd"), "1");
}

// The footers under the pending grids follow the listed sales and the lines of the selected one.
TEST_F(SaleWindow, PendingFootersCountAndSum) {
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        scan(&d, "6900002");
        scan(&d, "6900002");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        scan(&d, "6900002");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        auto* list = Drive::get<QLabel>(&d, "lblFooter2");
        auto* lines = Drive::get<QLabel>(&d, "lblFooter3");
        // The newest sale is current: one line of the plain goods at 20.
        EXPECT_TRUE(list->text().startsWith(QStringLiteral("记录数：2")));
        EXPECT_TRUE(list->text().contains(QStringLiteral("应收金额：￥60.00")));
        EXPECT_TRUE(lines->text().startsWith(QStringLiteral("记录数：1")));
        EXPECT_TRUE(lines->text().contains(QStringLiteral("数量：1")));
        EXPECT_TRUE(lines->text().contains(QStringLiteral("总金额：￥20.00")));
        // The older sale: two lines.
        auto* grid = Drive::get<QTableView>(&d, "cxGrid2View");
        grid->setCurrentIndex(w.pendingList().index(1, 1));
        EXPECT_TRUE(lines->text().startsWith(QStringLiteral("记录数：2")));
        EXPECT_TRUE(lines->text().contains(QStringLiteral("总金额：￥40.00")));
        // Without the right to see sales prices the amounts leave the footers too.
        SysParams().CanSeeSalesPrice = false;
        grid->setCurrentIndex(w.pendingList().index(0, 1));
        EXPECT_EQ(lines->text().contains(QStringLiteral("总金额")), false);
        EXPECT_TRUE(lines->text().startsWith(QStringLiteral("记录数：1")));
        SysParams().CanSeeSalesPrice = true;
        return int(QDialog::Accepted);
    });
    Modal().run(w);
}

using Drive::menuItem;

// Only a cell that reads "未审核" turns red; the rest keep the grid's colour.
TEST_F(SaleWindow, UnapprovedCellsAreRed) {
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        scan(&d, "6900002");
        Drive::get<QLineEdit>(&d, "tnote")->setText(QStringLiteral("未审核"));
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        auto* grid = Drive::get<QTableView>(&d, "cxGrid2View");
        auto* delegate = dynamic_cast<SaleStateDelegate*>(grid->itemDelegate());
        EXPECT_TRUE(
            dynamic_cast<SaleStateDelegate*>(Drive::get<QTableView>(&d, "cxGrid3View")->itemDelegate()));
        if (!delegate) return int(QDialog::Rejected);
        ListModel& list = w.pendingList();
        EXPECT_EQ(delegate->textColour(list.index(0, list.columnOf("ls_note"))), QColor(Qt::red));
        EXPECT_FALSE(delegate->textColour(list.index(0, list.columnOf("gl_djh"))).isValid());
        return int(QDialog::Accepted);
    });
    Modal().run(w);
}

// The right-click menus run the page's own commands, enabled as the buttons are.
TEST_F(SaleWindow, ContextMenusRunTheCommands) {
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        // Entry grid: without lines only adding is offered.
        EXPECT_FALSE(menuItem(w.entryMenu(), QStringLiteral("修改商品(&W)"))->isEnabled());
        EXPECT_FALSE(menuItem(w.entryMenu(), QStringLiteral("删除商品(&X)"))->isEnabled());
        EXPECT_FALSE(menuItem(w.entryMenu(), QStringLiteral("打印单据(&Y)"))->isEnabled());
        EXPECT_TRUE(menuItem(w.entryMenu(), QStringLiteral("增加商品(&V)"))->isEnabled());
        scan(&d, "6900002");
        scan(&d, "6900002");
        EXPECT_TRUE(menuItem(w.entryMenu(), QStringLiteral("修改商品(&W)"))->isEnabled());
        // The focused line's goods goes into the label queue with one label, and only once.
        menuItem(w.entryMenu(), QStringLiteral("添加到条码打印(&T)"))->trigger();
        menuItem(w.entryMenu(), QStringLiteral("添加到条码打印(&T)"))->trigger();
        EXPECT_EQ(rows("select t.g_sn, t.tm_sl from jxc_tm t join jxc_goods g on g.g_sn=t.g_sn "
                       "where g.g_sptm='6900002'"),
                  (QList<QStringList>{{value("select g_sn from jxc_goods where g_sptm='6900002'"), "1"}}));
        EXPECT_EQ(value("select count(*) from jxc_tm"), "1");
        messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
        menuItem(w.entryMenu(), QStringLiteral("删除商品(&X)"))->trigger();
        EXPECT_EQ(value("select count(*) from jxc_lsxssp"), "1");
        // The barcode panel hides and shows again, the caption saying what the item will do.
        menuItem(w.entryMenu(), QStringLiteral("隐藏条码输入面板(&Z)"))->trigger();
        EXPECT_TRUE(Drive::get<QLineEdit>(&d, "tBarcode")->isHidden());
        menuItem(w.entryMenu(), QStringLiteral("显示条码输入面板(&Z)"))->trigger();
        EXPECT_FALSE(Drive::get<QLineEdit>(&d, "tBarcode")->isHidden());

        scan(&d, "6900002");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        scan(&d, "6900002");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(w.pendingList().rowCount(), 2);

        // Pending lines: deleting the only line of the newest sale deletes the sale.
        EXPECT_TRUE(menuItem(w.pendingLinesMenu(), QStringLiteral("增加商品(&X)"))->isEnabled());
        messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
        menuItem(w.pendingLinesMenu(), QStringLiteral("删除商品(&Z)"))->trigger();
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(value("select gl_djh from jxc_lsxsd"), "XS26121610001");

        // Pending list: the document commands.
        EXPECT_TRUE(menuItem(w.pendingMenu(), QStringLiteral("单据审核(&W)"))->isEnabled());
        EXPECT_TRUE(menuItem(w.pendingMenu(), QStringLiteral("查看单据(&X)")));
        EXPECT_TRUE(menuItem(w.pendingMenu(), QStringLiteral("更改日期(&Z)")));
        EXPECT_TRUE(menuItem(w.pendingMenu(), QStringLiteral("导出Excel表(&E)")));
        messages.expectAsk(QStringLiteral("您确定要删除“待审核”单据吗！"), true);
        menuItem(w.pendingMenu(), QStringLiteral("删除单据(&Y)"))->trigger();
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        EXPECT_EQ(value("select count(*) from jxc_lsxsd"), "0");
        EXPECT_FALSE(menuItem(w.pendingLinesMenu(), QStringLiteral("增加商品(&X)"))->isEnabled());
        return int(QDialog::Accepted);
    });
    Modal().run(w);
}

// F8 and F9 of the customer panel: a customer added there is taken at once; F9 edits the current one.
TEST_F(SaleWindow, CustomerPanelAddsAndEditsCustomers) {
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        Drive::click(&d, "btnKh");
        EXPECT_TRUE(Drive::find(&d, "pnlKh")->isVisible());
        modal.expect("TF_Khgl_Add", [&](QDialog& a) {
            EXPECT_EQ(session().OpenerCode, "xs");
            setText(&a, "kh_name", QStringLiteral("新客户"));
            Drive::click(&a, "btnOK");
            return int(a.result());
        });
        Drive::key(&d, Qt::Key_F8);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tkhName")->text(), QStringLiteral("新客户"));
        EXPECT_EQ(session().CurCustomerSn,
                  value("select kh_sn from jxc_khxx where kh_name=?", {QStringLiteral("新客户")}));
        EXPECT_EQ(session().ContextCode, "");
        EXPECT_FALSE(Drive::find(&d, "pnlKh")->isVisible());

        setText(&d, "tkhName", ""); // the panel lists every customer again
        auto* grid = Drive::get<QTableView>(&d, "gridKh");
        grid->setCurrentIndex(grid->model()->index(0, 1));
        const QString sn = grid->model()->index(0, 0).data().toString();
        modal.expect("TF_Khgl_Modi", [&](QDialog& m) {
            setText(&m, "kh_name", QStringLiteral("改过的名字"));
            Drive::click(&m, "btnOK");
            return int(m.result());
        });
        Drive::key(&d, Qt::Key_F9);
        EXPECT_EQ(value("select kh_name from jxc_khxx where kh_sn=?", {sn}), QStringLiteral("改过的名字"));
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("改过的名字"));
        return int(QDialog::Accepted);
    });
    Modal().run(w);
}

// Freight, packing, payer and contract stand in the pending list, shown as the settings ask.
TEST_F(SaleWindow, PendingListShowsFreightAndContractColumns) {
    params("cs_kddy=1, cs_ht=1");
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        scan(&d, "6900002");
        setText(&d, "tyf", "5");
        setText(&d, "tbzf", "2");
        Drive::get<QCheckBox>(&d, "chkWfff")->setChecked(true);
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        auto* grid = Drive::get<QTableView>(&d, "cxGrid2View");
        const ListModel& list = w.pendingList();
        EXPECT_EQ(list.rowCount(), 1);
        if (list.rowCount() != 1) return int(QDialog::Accepted);
        const int after = list.columnOf("ls_kmmc");
        const QStringList captions = {QStringLiteral("运费"), QStringLiteral("包装费"),
                                      QStringLiteral("付费方式"), QStringLiteral("合同编号")};
        for (int i = 0; i < captions.size(); ++i) {
            EXPECT_EQ(list.headerData(after + 1 + i, Qt::Horizontal, Qt::DisplayRole).toString(),
                      captions[i]);
            EXPECT_FALSE(grid->isColumnHidden(after + 1 + i));
        }
        EXPECT_EQ(list.index(0, list.columnOf("ls_yf")).data().toString(), "5.00");
        EXPECT_EQ(list.index(0, list.columnOf("ls_bzf")).data().toString(), "2.00");
        EXPECT_EQ(list.text(0, "ls_yffs"), QStringLiteral("我方付运费"));
        return int(QDialog::Accepted);
    });
    Modal().run(w);
    params("cs_kddy=0, cs_ht=0");
    modal.expect("TF_Spxs", [&](QDialog& d) {
        auto* grid = Drive::get<QTableView>(&d, "cxGrid2View");
        for (const char* f : {"ls_yf", "ls_bzf", "ls_yffs", "ht_sn"})
            EXPECT_TRUE(grid->isColumnHidden(w.pendingList().columnOf(f))) << f;
        return int(QDialog::Accepted);
    });
    Modal().run(w);
}

// While the customer panel shows, F5 takes the customer (no save), F2 goes to its search field and
// Esc closes only the panel.
TEST_F(SaleWindow, CustomerPanelKeys) {
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        scan(&d, "6900002");
        Drive::click(&d, "btnKh");
        EXPECT_TRUE(Drive::find(&d, "pnlKh")->isVisible());
        Drive::key(&d, Qt::Key_F2);
        EXPECT_EQ(d.focusWidget(), Drive::find(&d, "tKhKey"));
        auto* grid = Drive::get<QTableView>(&d, "gridKh");
        grid->setCurrentIndex(grid->model()->index(0, 1));
        const QString name = grid->model()->index(0, 1).data().toString();
        const QString sn = grid->model()->index(0, 0).data().toString();
        Drive::key(&d, Qt::Key_F5); // no save question: the panel takes the key
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tkhName")->text(), name);
        EXPECT_EQ(session().CurCustomerSn, sn);
        EXPECT_FALSE(Drive::find(&d, "pnlKh")->isVisible());
        EXPECT_EQ(value("select count(*) from jxc_lsxsd"), "0");

        Drive::click(&d, "btnKh");
        Drive::key(&d, Qt::Key_Escape);
        EXPECT_FALSE(Drive::find(&d, "pnlKh")->isVisible());
        EXPECT_TRUE(d.isVisible());
        return int(QDialog::Accepted);
    });
    Modal().run(w);
}

// "打印" of the pending page previews the list of the pending sales with its totals.
TEST_F(SaleWindow, PendingListPrint) {
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        scan(&d, "6900002");
        scan(&d, "6900002");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        scan(&d, "6900002");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        Drive::click(&d, "btnShPrint");
        EXPECT_EQ(printing.jobs.size(), 1);
        if (!printing.jobs.isEmpty()) {
            EXPECT_TRUE(printing.jobs[0].preview);
            const QString text = printing.jobs[0].document.plainText();
            for (const QString& t :
                 {QStringLiteral("销售审核单据清单"), QStringLiteral("打印时间："), QStringLiteral("单据号"),
                  QStringLiteral("仓库"), QStringLiteral("原始单号"), QStringLiteral("合计"),
                  QStringLiteral("￥60.00"), w.pendingList().text(1, "gl_djh")})
                EXPECT_TRUE(text.contains(t)) << t.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("欠款金额")));
        }
        return int(QDialog::Accepted);
    });
    Modal().run(w);
}
