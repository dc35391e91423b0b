// The invoice registers, opened from their main-window buttons: an invoice entry added for the picked
// supplier, approved on the pending tab, excluded on the statistics tab and the balances recalculated.
#include "accounts_register.h"
#include "accountstest.h"
#include "invoicewin.h"
#include "mainform.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "report.h"
#include "uikit.h"
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace {
using Rows = QList<QStringList>;

// Drives the purchase and sales invoice registers as a user would and compares what the windows
// show with the rows of jxc_fpdjb. A test queues a handler for the window it expects and then
// presses a main-window button; the handler works the open window through Drive and returns the
// dialog result. A dialog opened from inside a window gets a nested handler, and each message box
// is queued before the click that raises it. A row with fp_check 0 stands on the pending tab and
// one with 1 on the statistics tab, so approving and excluding move it between the two.
class InvoiceWindows : public AccountsTest {
protected:
    // Registration comes before the main window is built, since the tests reach the registers
    // through its buttons. mkpath has to precede the copy because QFile::copy creates no
    // directories; if the target exists already, the copy returns false and leaves the old file in
    // place.
    void SetUp() override {
        AccountsTest::SetUp();
        ClearMenuWindows();
        RegisterAccountsWindows();
        SetReportPrinting(&printing);
        QDir().mkpath(ProgramPath("report"));
        QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/fpcgmxb.vrt"), ProgramPath("report/fpcgmxb.vrt"));
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
    }
    // The queued windows are verified first, then the main window goes while the print recorder is
    // still installed. The recorder has to be taken out here because it is a member of this
    // fixture and is destroyed with it after the test.
    void TearDown() override {
        modal.verify();
        form.reset();
        SetReportPrinting(nullptr);
        WindowRegistry::clear();
        ClearMenuWindows();
        AccountsTest::TearDown();
    }
    std::unique_ptr<TF_MainForm> form;
    RecordingReportPrinting printing;
};
} // namespace

// The fixed clock stands at 2026-12-16.
TEST_F(InvoiceWindows, AnInvoiceEntryIsApprovedExcludedAndRecalculated) {
    // One approved purchase of 1000 with nothing invoiced and a stored balance of 0. The
    // recalculation below turns fp_ljje into 1000, which the entry dialog is then expected to
    // show.
    RunSql("insert into jxc_fpdjb (gl_djh, fp_rq, fp_yfje, fp_kpje, fp_qcje, fp_ljje, fp_flag, fp_type, "
           "fp_djlx, "
           "fp_djtxt, fp_ghskh, fp_check, u_sn, a_name) values ('CJ1', '2026-12-02', 1000, 0, 0, 0, 1, "
           "'ghs', 'CJ', "
           "'采购进货单', '100001', 1, '100001', 'admin')");
    RecalcInvoiceBalances("100001", "ghs", "2000-01-01");
    modal.expect("TF_Fpcg", [&](QDialog& w) -> int {
        auto& win = static_cast<TInvoiceRegister&>(w);
        messages.expectInfo(QStringLiteral("请选择供货商！"));
        Drive::click(&w, "btn_Add");
        // Part of the name is enough to open the party panel; its OK button then replaces the
        // typed text with the full name.
        Drive::type(&w, "edtParty2", QStringLiteral("普通"));
        EXPECT_TRUE(Drive::get<QWidget>(&w, "pnlParty")->isVisible());
        Drive::click(&w, "btnPartyOK");
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "edtParty2")->text(), QStringLiteral("普通供货商"));

        // Queued ahead of the second click on btn_Add, which now has a supplier and opens the
        // entry dialog. The number is made of CP, the clock's day as 261216 and the running number
        // 10001.
        modal.expect("TF_Fpcg_Sele", [&](QDialog& d) -> int {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("增加进货发票"));
            EXPECT_EQ(Drive::get<QLabel>(&d, "lBalance")->text(), "1000");
            EXPECT_EQ(Drive::get<QLabel>(&d, "lNo")->text(), "CP26121610001");
            // Both refusals leave the dialog open, so the handler can go on filling it: at first
            // the amount is still 0, then, with 400 entered, the person is missing. The third OK
            // has both.
            messages.expectInfo(QStringLiteral("开票金额不能为0！"));
            Drive::click(&d, "btnOK");
            Drive::get<QDoubleSpinBox>(&d, "edtAmount")->setValue(400);
            messages.expectInfo(QStringLiteral("经办人不能为空！"));
            Drive::click(&d, "btnOK");
            Drive::get<QComboBox>(&d, "comUser")->setCurrentIndex(0);
            Drive::get<QLineEdit>(&d, "edtInvoiceNo")->setText("F001");
            Drive::click(&d, "btnOK");
            // Hands on the result set by the dialog's own OK, so the register sees the entry as
            // accepted.
            return d.result();
        });
        Drive::click(&w, "btn_Add");
        // CJ1 was seeded as approved and stays off this tab; the one row is the new entry.
        EXPECT_EQ(win.pending().rowCount(), 1);
        EXPECT_EQ(win.pending().text(0, "gl_djh"), "CP26121610001");

        messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
        Drive::click(&w, "btnRChk");
        EXPECT_EQ(win.pending().rowCount(), 0);
        // Approval brings the entry into the running balance: 1000 from CJ1 less the 400 invoiced
        // leaves 600. Sorting by date puts CJ1 of 2026-12-02 ahead of the entry.
        EXPECT_EQ(rows("select gl_djh, fp_check, fp_ljje from jxc_fpdjb order by fp_rq, id"),
                  (Rows{{"CJ1", "1", "1000"}, {"CP26121610001", "1", "600"}}));

        Drive::get<QTabWidget>(&w, "tabs")->setCurrentIndex(1);
        EXPECT_EQ(win.register_().rowCount(), 2);
        auto* grid = Drive::get<QTableView>(&w, "gridDetail1");
        // Row 1 is the later of the two documents, the entry of 400; the query after the click
        // confirms that this one went back to fp_check 0.
        grid->setCurrentIndex(win.register_().index(1, 1));
        messages.expectAsk(
            QStringLiteral(
                "该单据不开发票或发票不正确，从列表中排除，\r\n\r\n转到发票管理中等待处理，继续吗？"),
            true);
        Drive::click(&w, "btn_UnChk");
        EXPECT_EQ(win.register_().rowCount(), 1);
        EXPECT_EQ(rows("select fp_check from jxc_fpdjb where gl_djh='CP26121610001'"), (Rows{{"0"}}));

        // A wrong balance is planted so that the recalculation has something to put right;
        // otherwise the 1000 could simply have been left from before.
        RunSql("update jxc_fpdjb set fp_ljje=7 where gl_djh='CJ1'");
        modal.expect("TF_Fpcg_Js", [&](QDialog& d) -> int {
            EXPECT_EQ(Drive::get<QLabel>(&d, "lParty")->text(), QStringLiteral("供货商名称：所有供货商"))
                << "the statistics tab has no party";
            // One click on btnOK raises the question and then the completion notice, so both are
            // queued before it.
            messages.expectAsk(
                QStringLiteral(
                    "重新计算可能会修改期末应开发票金额，\r\n\r\n并且不可恢复。现在是否重新计算？"),
                true);
            messages.expectInfo(QStringLiteral("重新计算完成！"));
            Drive::click(&d, "btnOK");
            return d.result();
        });
        Drive::click(&w, "btn_Cxjs");
        EXPECT_EQ(value("select fp_ljje from jxc_fpdjb where gl_djh='CJ1'"), "1000");

        // The statistics detail prints through its template, the summary through the window's layout.
        Drive::click(&w, "btn_Prin");
        EXPECT_EQ(printing.jobs.size(), 1);
        // EXPECT lets the handler run on after a failure, and last() needs a list that is not
        // empty. ASSERT cannot be used instead: it returns without a value, and this lambda has to
        // return an int.
        if (printing.jobs.isEmpty()) return int(QDialog::Rejected);
        EXPECT_TRUE(printing.jobs.last().templateFile.endsWith("fpcgmxb.vrt"));
        EXPECT_TRUE(printing.jobs.last().document.plainText().contains(QStringLiteral("进货发票明细表")));
        Drive::click(&w, "rbSummary1");
        // With the entry excluded, CJ1 of one supplier is left, hence one summary line. Counting a
        // second job afterwards makes sure last() is the summary and not the detail printed
        // before.
        EXPECT_EQ(win.registerSummary().rowCount(), 1);
        Drive::click(&w, "btn_Prin");
        EXPECT_EQ(printing.jobs.size(), 2);
        EXPECT_TRUE(printing.jobs.last().document.plainText().contains(QStringLiteral("应开发票汇总表")));
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu8_Btn7");
}

// No entry dialog is queued here: without a party the click on btn_Add has to end at the message.
TEST_F(InvoiceWindows, TheSalesRegisterOpensFromItsButtonAndAsksForACustomer) {
    modal.expect("TF_Fpxs", [&](QDialog& w) -> int {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("销售发票管理"));
        messages.expectInfo(QStringLiteral("请选择客户！"));
        Drive::click(&w, "btn_Add");
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu8_Btn8");
}

// The right-click menus of the registers: on the pending detail grid approving follows the approval
// button, and changing or deleting is offered only on invoice entries; the statistics detail grid
// excludes a row. The sales register words them its own way.
TEST_F(InvoiceWindows, TheDetailGridsRightClickMenusActOnTheFocusedRow) {
    // Inserts an unapproved row of 100, so it starts on the pending tab. The kind goes into
    // fp_djlx and separates an invoice entry, CP, from a posted document such as CJ.
    const auto pendingRow = [](const QString& number, const QString& kind, const QString& text) {
        RunSql(
            "insert into jxc_fpdjb (gl_djh, fp_rq, fp_yfje, fp_kpje, fp_qcje, fp_ljje, fp_flag, fp_type, "
            "fp_djlx, fp_djtxt, fp_ghskh, fp_check, u_sn, a_name) values (?, '2026-12-02', 100, 0, 0, 0, 1, "
            "'ghs', ?, ?, '100001', 0, '100001', 'admin')",
            {number, kind, text});
    };
    pendingRow("CJ7", "CJ", QStringLiteral("采购进货单"));
    pendingRow("CP26121610001", "CP", QStringLiteral("增加发票"));
    modal.expect("TF_Fpcg", [&](QDialog& w) -> int {
        auto& win = static_cast<TInvoiceRegister&>(w);
        EXPECT_EQ(win.pending().rowCount(), 2);
        auto* grid = Drive::get<QTableView>(&w, "gridDetail2");
        // Looking the rows up by number keeps the test independent of the grid's sort order. A
        // negative result means the row is absent and would give an invalid index, hence the early
        // return.
        const int posted = win.pending().find("gl_djh", "CJ7");
        const int entry = win.pending().find("gl_djh", "CP26121610001");
        if (posted < 0 || entry < 0) return int(QDialog::Rejected);
        grid->setCurrentIndex(win.pending().index(posted, 1));
        QMenu* menu = win.pendingMenu();
        QAction* modi = Drive::menuItem(menu, QStringLiteral("修改(&Y)"));
        QAction* dele = Drive::menuItem(menu, QStringLiteral("删除(&Z)"));
        QAction* check = Drive::menuItem(menu, QStringLiteral("单据审核(&W)"));
        if (!modi || !dele || !check) return int(QDialog::Rejected);
        EXPECT_FALSE(modi->isEnabled()) << "a posted document is no invoice entry";
        EXPECT_FALSE(dele->isEnabled());
        EXPECT_EQ(check->isEnabled(), Drive::get<QWidget>(&w, "btnRChk")->isEnabled());
        // The comparison above would also hold with button and menu item both disabled, so the
        // enabled state is demanded separately.
        EXPECT_TRUE(check->isEnabled());

        grid->setCurrentIndex(win.pending().index(entry, 1));
        // The lookup is repeated after the row change and its result dropped; the state is read
        // from the action pointer fetched earlier.
        Drive::menuItem(menu, QStringLiteral("删除(&Z)"));
        EXPECT_TRUE(dele->isEnabled());
        messages.expectAsk(QStringLiteral("您确定要删除该发票信息吗！"), true);
        dele->trigger();
        EXPECT_EQ(value("select count(*) from jxc_fpdjb where gl_djh='CP26121610001'"), "0");

        EXPECT_EQ(win.pending().rowCount(), 1);
        // The row numbers found at the start no longer hold after the deletion; the one remaining
        // row, CJ7, is now row 0.
        grid->setCurrentIndex(win.pending().index(0, 1));
        messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
        check->trigger();
        EXPECT_EQ(value("select fp_check from jxc_fpdjb where gl_djh='CJ7'"), "1");

        Drive::get<QTabWidget>(&w, "tabs")->setCurrentIndex(1);
        EXPECT_EQ(win.register_().rowCount(), 1);
        Drive::get<QTableView>(&w, "gridDetail1")->setCurrentIndex(win.register_().index(0, 1));
        messages.expectAsk(
            QStringLiteral(
                "该单据不开发票或发票不正确，从列表中排除，\r\n\r\n转到发票管理中等待处理，继续吗？"),
            true);
        QAction* exclude = Drive::menuItem(win.registerMenu(), QStringLiteral("排除单据(&Z)"));
        // If the item is missing nothing is triggered, and the next check fails because CJ7 still
        // has fp_check 1.
        if (exclude) exclude->trigger();
        EXPECT_EQ(value("select fp_check from jxc_fpdjb where gl_djh='CJ7'"), "0");
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu8_Btn7");

    modal.expect("TF_Fpxs", [&](QDialog& w) -> int {
        auto& win = static_cast<TInvoiceRegister&>(w);
        // The words are swapped against the purchase side: 审核单据 here and 单据审核 there, 单据排除 here and
        // 排除单据 there. A lookup with the purchase wording would not match.
        EXPECT_NE(Drive::menuItem(win.pendingMenu(), QStringLiteral("审核单据(&W)")), nullptr);
        EXPECT_NE(Drive::menuItem(win.registerMenu(), QStringLiteral("单据排除(&Z)")), nullptr);
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu8_Btn8");
}
