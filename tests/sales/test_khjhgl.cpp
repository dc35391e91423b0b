// The borrowing window reached from its main-window button: phones lent through the picker and the
// line dialog, the borrowing saved and approved on the pending page, one phone returned and the
// other sold from the query page's dialogs.
#include "dataaccess.h"
#include "khjhgl.h"
#include "mainform.h"
#include "menuregistry.h"
#include "report.h"
#include "salesfixture.h"
#include "session.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace sales;

namespace {
// Searches the given column with Qt's default flags, so a cell that begins with the text is
// enough. The first hit becomes the current row, on which the buttons then act.
void selectRow(QWidget* d, const QString& grid, const QString& text, int column = 0) {
    auto* g = Drive::get<QTableView>(d, grid);
    const QModelIndexList hit = g->model()->match(g->model()->index(0, column), Qt::DisplayRole, text);
    ASSERT_FALSE(hit.isEmpty()) << text.toStdString();
    g->setCurrentIndex(hit.first());
}
} // namespace

// The sales shop with the back-office windows registered and printing caught in a recorder, so
// print and preview steps can be checked without a printer.
class BorrowWindow : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
        // Has to follow the base set-up, which sets cs_kc to 1 for the other sales tests.
        params("cs_kc=0");
    }
    void TearDown() override {
        // Unhooks the recorder while it still exists, since it is a member and goes away with the
        // fixture.
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        SalesTest::TearDown();
    }
    RecordingReportPrinting printing;
};

// Follows one borrowing of two phones to its end: IMEI0002 comes back and IMEI0001 is sold. The
// steps build on each other, so their order matters. The final database state is checked after the
// window has closed.
TEST_F(BorrowWindow, LendReturnAndSellThroughTheWindow) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Khjhgl", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Khjhgl&>(d);
        // Kept in a variable because the label moves on to the next number once the borrowing is
        // saved.
        const QString no = Drive::get<QLabel>(&d, "gldjh")->text();
        EXPECT_EQ(no, "JH26121610001");

        // The picker and the line dialog: both IMEIs taken from the in-stock list; a serial typed
        // that is not in stock is refused first.
        modal.expect("TF_Khjhgl_Add", [&](QDialog& p) {
            selectRow(&p, "gridGoods", "10010001");
            modal.expect("TF_Khjhgl_Sele", [&](QDialog& e) {
                // No stock row has this serial, so OK must show the message and leave the dialog
                // open for a correction.
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("IMEI0009");
                messages.expectInfo(QStringLiteral("串号：IMEI0009\r\n\r\n不存在，请重新输入！"));
                Drive::click(&e, "btnOK");
                EXPECT_TRUE(e.isVisible());
                // The refused serial has to go first, or it would still stand in the memo beside
                // the two taken from the list.
                Drive::get<QPlainTextEdit>(&e, "mSerials")->clear();
                auto* serials = Drive::get<QTableView>(&e, "gridSerials");
                EXPECT_EQ(serials->model()->rowCount(), 2);
                serials->selectAll();
                Drive::click(&e, "btnTake");
                // The quantity was not typed: it follows from the two serials taken.
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "2");
                Drive::click(&e, "btnOK");
                return int(e.result());
            });
            Drive::click(&p, "btnPick");
            // Two phones of the same goods make one chosen row with quantity 2, not one row per
            // serial.
            EXPECT_EQ(Drive::get<QTableView>(&p, "gridChosen")->model()->rowCount(), 1);
            Drive::click(&p, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnAdd");
        // The line is stored as soon as the picker closes, before the borrowing itself is saved.
        // Its serials are kept in one field, each ended by a line break, the last one included.
        EXPECT_EQ(rows("select gl_djh, g_sn, jh_sl, g_xlh from jxc_khjhsp"),
                  (QList<QStringList>{{no, "10010001", "2", "IMEI0001\r\nIMEI0002\r\n"}}));

        // Print of the borrowing on screen, then the save, pending.
        Drive::click(&d, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), 1);
        if (!printing.jobs.isEmpty()) {
            EXPECT_EQ(printing.jobs[0].variables.value("ckName"),
                      Drive::get<QComboBox>(&d, "comCk")->currentText());
        }
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态"), true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(value("select jh_status from jxc_khjh where gl_djh=?", {no}), "0");
        // The entry page is ready for the next borrowing, while the saved one waits with status 0.
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "JH26121610002");

        // The pending page approves it ("审核全部").
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingLines().rowCount(), 1);
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), true, true);
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        // Both serials are out of stock now, which the return and the sale below start from.
        EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
                  (QList<QStringList>{{"IMEI0001", "0"}, {"IMEI0002", "0"}}));

        // The query page: cancel needs the document view; returns need the detail view.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(2);
        EXPECT_EQ(w.documents().rowCount(), 1);
        EXPECT_EQ(w.documentLines().rowCount(), 1);
        // The query page opens in the document view, where a return is refused; the same button
        // works after the switch to the detail view.
        messages.expectInfo(QStringLiteral("商品还货操作只能在“明细表”进行。"));
        Drive::click(&d, "btnCxHh");
        Drive::get<QRadioButton>(&d, "rbDetail")->setChecked(true);
        EXPECT_EQ(w.details().rowCount(), 1);
        // The opposite case: cancelling an approval concerns a whole document, so the detail view
        // refuses it.
        messages.expectInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        Drive::click(&d, "btnCxUnCheck");

        // Ticks left over from an earlier picker go when the dialog opens; a pick ticks the serial's
        // row, and taking it into the memo takes the tick back.
        RunSql("update jxc_tkc set t_sele=1");
        modal.expect("TF_Khjhgl_Hh", [&](QDialog& h) {
            EXPECT_EQ(Drive::get<QLabel>(&h, "lblJhdj")->text(), no);
            // Proposes everything still out, which is both phones as nothing has come back yet.
            EXPECT_EQ(Drive::get<QLineEdit>(&h, "tsl")->text(), "2");
            auto* serials = Drive::get<QTableView>(&h, "gridSerials");
            EXPECT_EQ(serials->model()->rowCount(), 2);
            // A sum of 0 shows that opening the dialog cleared the ticks set just before, on all
            // rows.
            EXPECT_EQ(value("select sum(t_sele) from jxc_tkc"), "0");
            // Rows count from 0, so this is IMEI0002. Selecting it is enough to write the tick to
            // the database.
            serials->selectRow(1);
            EXPECT_EQ(rows("select t_xlh from jxc_tkc where t_sele=1"), (QList<QStringList>{{"IMEI0002"}}));
            Drive::click(&h, "btnTake");
            EXPECT_EQ(Drive::get<QPlainTextEdit>(&h, "mSerials")->toPlainText(), "IMEI0002");
            EXPECT_EQ(value("select sum(t_sele) from jxc_tkc"), "0");
            // Replacing the memo's text stands for typing. The quantity follows the serials in it
            // and drops from 2 to 1.
            Drive::get<QPlainTextEdit>(&h, "mSerials")->setPlainText("IMEI0002");
            EXPECT_EQ(Drive::get<QLineEdit>(&h, "tsl")->text(), "1");
            messages.expectAsk(kBorrowConfirmText, true);
            Drive::click(&h, "btnOK");
            return int(h.result());
        });
        Drive::click(&d, "btnCxHh");
        // Only the returned phone is back in stock; the other is still with the customer.
        EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
                  (QList<QStringList>{{"IMEI0001", "0"}, {"IMEI0002", "1"}}));

        // The rest sold: the detail row of the borrowing line again.
        selectRow(&d, "cxGrid4View", no, 1);
        modal.expect("TF_Khjhgl_Xs", [&](QDialog& x) {
            // 2 lent less 1 returned leaves 1, and the dialog fills in the remaining serial and 1
            // × 1500 by itself.
            EXPECT_EQ(Drive::get<QLineEdit>(&x, "tsl")->text(), "1");
            EXPECT_EQ(Drive::get<QPlainTextEdit>(&x, "mSerials")->toPlainText(), "IMEI0001");
            EXPECT_EQ(Drive::get<QLineEdit>(&x, "tyfje")->text(), "1500.00");
            Drive::get<QComboBox>(&x, "comJsfs")->setCurrentIndex(1);
            // Pays less than the amount due, so that the sale leaves a debt to check at the end.
            Drive::get<QLineEdit>(&x, "tsfje")->setText("1000");
            messages.expectAsk(kBorrowConfirmText, true);
            Drive::click(&x, "btnOK");
            return int(x.result());
        });
        Drive::click(&d, "btnCxXs");
        selectRow(&d, "cxGrid4View", no, 1);
        // One returned and one sold make up the two lent. Nothing is left, so the button answers
        // with a message and no sale dialog is expected.
        messages.expectInfo(QStringLiteral("该商品已经还货结束，不能销售！"));
        Drive::click(&d, "btnCxXs");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu5_Btn6");
    ASSERT_TRUE(ran);
    // The sale made from the borrowing has status 1 at once, although the parameters hold
    // cs_shdj=0, and it carries the borrowing's number in gl_djh2.
    EXPECT_EQ(rows("select ls_status, ls_yfje, ls_sfje, gl_djh2 from jxc_lsxsd"),
              (QList<QStringList>{{"1", "1500", "1000", "JH26121610001"}}));
    // Rows of goods 00000000 are left out of the comparison; what remains is one phone sold.
    EXPECT_EQ(rows("select gl_flag, g_sn, gl_sl from jxc_goodslist where g_sn<>'00000000'"),
              (QList<QStringList>{{"xs", "10010001", "1"}}));
    // 1500 due less 1000 paid leaves 500 owed by the customer.
    EXPECT_EQ(rows("select k_yfje, k_sfje, k_ljje from jxc_ysyfk where k_type='kh'"),
              (QList<QStringList>{{"1500", "1000", "500"}}));
    // Of the two phones at the start one is sold and one is back, so both stock quantities end at
    // 1.
    EXPECT_EQ(rows("select kc_sl, kc_zsl from jxc_kcsp where g_sn='10010001'"),
              (QList<QStringList>{{"1", "1"}}));
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"IMEI0001", "0"}, {"IMEI0002", "1"}}));
}

// The pending page: the focused borrowing's customer and number over its lines; the right-click
// approval asks first and does nothing on No; the borrowing previews on its own template and is
// deleted from the same menu.
TEST_F(BorrowWindow, PendingPageMenu) {
    RunSql("insert into jxc_khxx (kh_sn, kh_name) values ('K9', ?)", {QStringLiteral("王五")});
    // Written straight into the tables with status 0, so the pending page has a borrowing without
    // going through the entry page.
    RunSql("insert into jxc_khjh (gl_djh, jh_rq, jh_status, kh_sn, ck_sn, a_name) values ('JH26121610001', "
           "'2026-12-16', 0, 'K9', '100001', 'admin')");
    RunSql("insert into jxc_khjhsp (gl_djh, g_sn, jh_sl, a_name) values ('JH26121610001', '10010002', 1, "
           "'admin')");
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Khjhgl", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Khjhgl&>(d);
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        // The steps below act on the focused borrowing, so without exactly one row they would only
        // add misleading failures.
        if (w.pendingList().rowCount() != 1) return int(QDialog::Rejected);
        EXPECT_EQ(w.pendingLines().rowCount(), 1);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblShKh")->text(),
                  QStringLiteral("客户借货明细：王五 JH26121610001"));
        // The menu is not popped up here, so its aboutToShow signal is sent by hand, as Qt would
        // do before showing it. This happens on each lookup, so an entry is taken from the menu in
        // its current state.
        const auto item = [&](const QString& text) -> QAction* {
            emit w.pendingMenu()->aboutToShow();
            for (QAction* a : w.pendingMenu()->actions())
                if (a->text() == text) return a;
            ADD_FAILURE() << "no menu item " << text.toStdString();
            return nullptr;
        };
        // Answers No, so the status read afterwards must still be 0 and the borrowing stays there
        // for the steps below.
        messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), false);
        item(QStringLiteral("审核单据(&X)"))->trigger();
        EXPECT_EQ(value("select jh_status from jxc_khjh"), "0");
        item(QStringLiteral("查看单据(&Y)"))->trigger();
        EXPECT_EQ(printing.jobs.size(), 1);
        if (!printing.jobs.isEmpty()) {
            // Only the end of the path is compared, which keeps the check independent of the
            // folder the templates lie in.
            EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("khjh.vrt"))
                << printing.jobs[0].templateFile.toStdString();
        }
        messages.expectAsk(QStringLiteral("您确定要删除“待审核”单据吗！"), true);
        item(QStringLiteral("删除单据(&Z)"))->trigger();
        // The borrowing must be gone from the table as well as from the list on screen.
        EXPECT_EQ(value("select count(*) from jxc_khjh"), "0");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu5_Btn6");
    // The checks above sit in the handler, so this makes sure the button really opened the window.
    ASSERT_TRUE(ran);
}
