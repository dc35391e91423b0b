// The receivable, collection, payment and management windows, opened from their main-window buttons
// and worked by their controls.
#include "accounts_register.h"
#include "accountstest.h"
#include "mainform.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "report.h"
#include "sheets.h"
#include "uikit.h"
#include "yskdj.h"
#include "yskgl.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {
// A save dialog answering with a fixed path.
class ExportFiles : public FileChooser {
public:
    // Returns the path at once, so no dialog blocks the test, and keeps the filter to let the test
    // check which file type the window offered.
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    // The path must be set before the export is clicked; the filter is filled in by that click.
    QString path, seenFilter;
};

// Opens the windows through the main form's buttons, with printing replaced by a recorder.
// Handlers for dialogs and messages are set up before the click that needs them, because the
// dialogs are worked while that click is still running.
class AccountWindows : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // Window registrations are global, so they are emptied before this test registers its own
        // and again in TearDown.
        ClearMenuWindows();
        RegisterAccountsWindows();
        // The printing object is a member of the fixture; TearDown takes the pointer out again
        // before the fixture is destroyed.
        SetReportPrinting(&printing);
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
    }
    void TearDown() override {
        modal.verify();
        // The form goes while the printing and the registered windows are still in place, and
        // these are withdrawn afterwards.
        form.reset();
        SetReportPrinting(nullptr);
        WindowRegistry::clear();
        ClearMenuWindows();
        AccountsTest::TearDown();
    }
    static QString label(QWidget* w, const char* name) { return Drive::get<QLabel>(w, name)->text(); }
    // Selects by the exact text. A failed ASSERT leaves just this helper, not the calling test, so
    // the caller would go on with the old selection.
    static void choose(QWidget* w, const char* combo, const QString& text) {
        auto* c = Drive::get<QComboBox>(w, combo);
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }
    // Types the start of the party's name into the name box and takes the first match with F5.
    static void pickParty(QWidget* w, const QString& typed) {
        Drive::type(w, "edtName", typed);
        EXPECT_TRUE(Drive::get<QWidget>(w, "pnlPicker")->isVisible());
        Drive::key(w, Qt::Key_F5);
        EXPECT_FALSE(Drive::get<QWidget>(w, "pnlPicker")->isVisible());
    }
    // A pointer, so that TearDown decides when the form is destroyed. Left to the member
    // destructors, printing would go before it, as members are destroyed in reverse order.
    std::unique_ptr<TF_MainForm> form;
    RecordingReportPrinting printing;
};
} // namespace

// Collections and payments run through the same steps. The table holds what differs: button,
// window names, message texts and the sign of the cash booking.
TEST_F(AccountWindows, CollectionAndPaymentAreEnteredApprovedAndCancelledFromTheirButtons) {
    struct Case {
        const char* button;
        const char* window;
        const char* dialog;
        const char* partyKind;
        QString typed, party, askApprove, askCancel;
        // Expected amount in the cash journal: a collection brings 50 in, a payment takes 50 out.
        const char* cash;
    };
    const Case cases[] = {
        {"btn_Menu8_Btn2", "TF_Ysksk", "TF_Ysksk_Sele", "kh", QStringLiteral("普通"),
         QStringLiteral("普通客户"), QStringLiteral("您确定要审核该收款信息吗！"),
         QStringLiteral("您确定要取消审核该收款信息吗！"), "50"},
        {"btn_Menu8_Btn5", "TF_Yfkfk", "TF_Yfkfk_Sele", "ghs", QStringLiteral("普通"),
         QStringLiteral("普通供货商"), QStringLiteral("您确定要审核该付款信息吗！"),
         QStringLiteral("您确定要取消审核该付款信息吗！"), "-50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const QString balanceSql = QString::fromLatin1(c.partyKind) == "kh"
                                       ? "select kh_lwje from jxc_khxx where kh_sn='100001'"
                                       : "select ghs_lwje from jxc_ghsxx where ghs_sn='100001'";
        // Gives the party an open balance of 120 to settle. The row goes to the ledger, so the
        // window's list of registered entries is still empty below.
        ledger(c.partyKind, "100001", "2026-12-01", "DOC" + QString::fromLatin1(c.partyKind), 120, 0);
        modal.expect(c.window, [&](QDialog& w) -> int {
            auto& win = static_cast<TEntryWindow&>(w);
            EXPECT_EQ(win.list().rowCount(), 0);
            pickParty(&w, c.typed);
            EXPECT_EQ(Drive::get<QLineEdit>(&w, "edtName")->text(), c.party);
            modal.expect(c.dialog, [&](QDialog& d) -> int {
                EXPECT_EQ(label(&d, "lPartyName"), c.party);
                EXPECT_EQ(label(&d, "lBalance"), "120");
                // The number is made of the kind's prefix, the date as 261216 and 10001.
                const QString prefix = QString::fromLatin1(c.window) == "TF_Ysksk" ? "SK" : "FK";
                EXPECT_EQ(label(&d, "lNo"), prefix + "26121610001");
                // Without an account the money would go nowhere.
                Drive::get<QComboBox>(&d, "comAccount")->setCurrentIndex(-1);
                Drive::get<QDoubleSpinBox>(&d, "edtAmount")->setValue(50);
                messages.expectInfo(prefix == "SK" ? QStringLiteral("收款账户不能为空！")
                                                   : QStringLiteral("付款账户不能为空！"));
                Drive::click(&d, "btnOK");
                // After the refusal the dialog stays open, which lets the same dialog be completed
                // and confirmed with a second click.
                EXPECT_TRUE(d.isVisible());
                choose(&d, "comAccount", QStringLiteral("工行帐号"));
                Drive::click(&d, "btnOK");
                return d.result();
            });
            Drive::click(&w, "btnAdd");
            EXPECT_EQ(win.list().rowCount(), 1);
            EXPECT_EQ(win.footerText("gl_djh"), QStringLiteral("记录数：1"));
            // Saving alone changes nothing for the party; the balance moves with the approval.
            EXPECT_EQ(num(balanceSql), "120") << "pending";

            messages.expectAsk(c.askApprove, true);
            Drive::click(&w, "btnCheck");
            // 120 - 50 = 70, on the customer's and on the supplier's side alike.
            EXPECT_EQ(num(balanceSql), "70");
            // The running total equals the amount because this is the sole row of the journal. For
            // the second case that holds because the first one cancels its approval and so removes
            // its row.
            EXPECT_EQ(rows("select xj_je, xj_ljje, xj_kmmc from jxc_xjyh"),
                      (QList<QStringList>{{c.cash, c.cash, QStringLiteral("工行帐号")}}));
            EXPECT_EQ(win.currentText("k_check"), "1");

            // Brings the menu actions in line with the current row; no context menu is opened here
            // that could do it.
            win.updateMenu();
            QAction* check = w.findChild<QAction*>("actCheck");
            // One action serves both directions: on an approved entry its text changes to the
            // cancelling one, and changing the entry is disabled.
            EXPECT_EQ(check->text(), QStringLiteral("取消审核(&Z)"));
            EXPECT_FALSE(w.findChild<QAction*>("actModi")->isEnabled());
            messages.expectAsk(c.askCancel, true);
            check->trigger();
            // Cancelling restores the 120 and deletes the journal row instead of adding a
            // counter-booking; the entry itself stays in the list as pending.
            EXPECT_EQ(num(balanceSql), "120");
            EXPECT_EQ(value("select count(*) from jxc_xjyh"), "0");
            EXPECT_EQ(win.currentText("k_check"), "0");

            Drive::click(&w, "btnPrint");
            // The check for an empty list lets a missing print job fail the expectations below, as
            // last() must not be called on an empty list. The recorder collects the jobs of both
            // cases, so the newest one is taken.
            const QString printed =
                printing.jobs.isEmpty() ? QString() : printing.jobs.last().document.plainText();
            EXPECT_TRUE(printed.contains(QString::fromLatin1(c.partyKind) == "kh"
                                             ? QStringLiteral("收款登记表")
                                             : QStringLiteral("付款登记表")));
            EXPECT_TRUE(printed.contains(QStringLiteral("金额合计：")));
            EXPECT_TRUE(printed.contains(QStringLiteral("￥50.00")));
            // Ends the window with this result, after which the button click below returns.
            return int(QDialog::Rejected);
        });
        // The whole scenario above runs inside this call.
        form->MenuButtonClick(c.button);
    }
}

TEST_F(AccountWindows, ReceivableIsApprovedOnSavingWhenTheShopSaysSo) {
    // With this setting at "1" saving also approves, so no approval question is expected before
    // the ledger is checked.
    SysParams().cs_shdj = "1";
    modal.expect("TF_Yskdj", [&](QDialog& w) -> int {
        auto& win = static_cast<TEntryWindow&>(w);
        // Without a chosen customer the button gives just this message and the entry dialog does
        // not open.
        messages.expectInfo(QStringLiteral("请选择客户！"));
        Drive::click(&w, "btnAdd");
        pickParty(&w, QStringLiteral("普通"));
        modal.expect("TF_Yskdj_Sele", [&](QDialog& d) -> int {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("增加应收款"));
            // A receivable moves no money, so the account box is hidden and no account is asked
            // for.
            EXPECT_FALSE(Drive::get<QWidget>(&d, "comAccount")->isVisible());
            messages.expectInfo(QStringLiteral("应收款不能为0！"));
            Drive::click(&d, "btnOK");
            Drive::get<QDoubleSpinBox>(&d, "edtAmount")->setValue(88.8);
            // Dated before the window's period: it is approved by its number all the same.
            Drive::get<QDateEdit>(&d, "dateEntry")->setDate(QDate(2026, 11, 30));
            // The number follows the entry's date, not today's: 2026-11-30 gives 261130.
            EXPECT_EQ(label(&d, "lNo"), "YS26113010001");
            Drive::click(&d, "btnOK");
            return d.result();
        });
        Drive::click(&w, "btnAdd");
        // The entry is saved but lies before the period shown, so the list stays empty and the
        // result is read from the tables.
        EXPECT_EQ(win.list().rowCount(), 0);
        // The approved entry stands in the ledger with 88.8 due, and as the customer's first row
        // it also has 88.8 as balance.
        EXPECT_EQ(rows("select gl_djh, k_rq, k_yfje, k_ljje from jxc_ysyfk"),
                  (QList<QStringList>{{"YS26113010001", "2026-11-30", "88.8", "88.8"}}));
        EXPECT_EQ(value("select k_check from jxc_ysyfk_dj"), "1");
        EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), "88.8");

        // Listed over all time, the approved entry is neither changed nor deleted, and its approval is
        // cancelled from the context menu.
        w.findChild<QAction*>("actPreset7")->trigger();
        EXPECT_EQ(win.list().rowCount(), 1);
        messages.expectInfo(QStringLiteral("该单据已审核，不能修改！"));
        // Both buttons still react on an approved entry, but they answer with a message and leave
        // it as it is.
        Drive::click(&w, "btnModi");
        messages.expectInfo(QStringLiteral("该单据已审核，不能删除！"));
        Drive::click(&w, "btnDele");
        messages.expectAsk(QStringLiteral("您确定要取消审核该应收款信息吗！"), true);
        // trigger() does nothing on a disabled action, so the expected question also shows that
        // the action is available for the approved entry.
        w.findChild<QAction*>("actCheck")->trigger();
        // Cancelling deletes the ledger row and takes the balance back from 88.8 to 0, while the
        // registration remains as pending.
        EXPECT_EQ(value("select count(*) from jxc_ysyfk"), "0");
        EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), "0");
        EXPECT_EQ(win.currentText("k_check"), "0");
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu8_Btn1");
    // Read again after the window has closed: the registration still exists and is not approved.
    EXPECT_EQ(value("select k_check from jxc_ysyfk_dj"), "0");
}

TEST_F(AccountWindows, ApprovalNeedsTheRightOfItsKind) {
    // Everything of current accounts but the approval of collections (position 8).
    RunSql("insert into jxc_role (r_sn, r_name, wlzk) values ('100007', 'li', '1111111011111111')");
    // The login comes before the window is opened, so the window is built with the rights of this
    // role.
    loginAs("li", "100007", "100007");
    // A pending collection put straight into the table, registered by user 100001. The user logged
    // in here is another one and still sees and deletes it.
    RunSql("insert into jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_sfje, k_type, k_djlx, k_check, u_sn, k_ghskh) "
           "values "
           "('SK26121610001', '2026-12-16', ?, 5, 'kh', 'SK', 0, '100001', '100001')",
           {QStringLiteral("现金")});
    modal.expect("TF_Ysksk", [&](QDialog& w) -> int {
        auto& win = static_cast<TEntryWindow&>(w);
        EXPECT_EQ(win.list().rowCount(), 1);
        // The missing right disables the button and, after updateMenu(), the menu action. Deleting
        // is not covered by that right and still works below.
        EXPECT_FALSE(Drive::get<QWidget>(&w, "btnCheck")->isEnabled());
        win.updateMenu();
        EXPECT_FALSE(w.findChild<QAction*>("actCheck")->isEnabled());
        // Deleting a pending entry asks first.
        messages.expectAsk(QStringLiteral("您确定要删除该应收款信息吗！"), false);
        Drive::click(&w, "btnDele");
        EXPECT_EQ(win.list().rowCount(), 1);
        messages.expectAsk(QStringLiteral("您确定要删除该应收款信息吗！"), true);
        Drive::click(&w, "btnDele");
        EXPECT_EQ(win.list().rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu8_Btn2");
    EXPECT_EQ(value("select count(*) from jxc_ysyfk_dj"), "0");
}

TEST_F(AccountWindows, ManagementWindowListsSettlesAndRecalculates) {
    addCustomer("200001", QStringLiteral("甲"));
    // Balances after the three rows: 100, then 100 - 30 = 70, then 70 + 50 - 20 = 100. The first
    // row is before the month and becomes the opening row.
    ledger("kh", "200001", "2026-11-20", "XS26112010001", 100, 0);
    ledger("kh", "200001", "2026-12-02", "SK26120210001", 0, 30);
    ledger("kh", "200001", "2026-12-05", "XS26120510001", 50, 20);
    QString handedKey;
    // Stands in for the settlement window: it notes the key handed over and returns 30 as the
    // result. The function holds a reference to the local handedKey, so it must not be called
    // after this test; TearDown clears the registration.
    RegisterMenuWindow("TF_Yskgl_Sk", [&] {
        handedKey = session().PickedKey;
        session().HandOverResult = "30";
        return 1;
    });
    modal.expect("TF_Yskgl", [&](QDialog& w) -> int {
        auto& win = static_cast<TLedgerWindow&>(w);
        EXPECT_EQ(win.list().rowCount(), 3); // opening row and two rows of the period
        EXPECT_EQ(win.footerText("k_ghskh"), QStringLiteral("记录数：3"));
        // The opening amount is the 100 from November. The settled sum of the next line is 30 + 20
        // = 50 and covers the period's rows.
        EXPECT_EQ(win.footerText("k_qcje"), QStringLiteral("￥100.00"));
        EXPECT_EQ(win.footerText("k_sfje"), QStringLiteral("￥50.00"));
        // What is still open shows in red.
        auto* grid = Drive::get<QTableView>(&w, "cxGridView");
        const int balance = win.list().columnOf("k_ljje");
        // The cast gives null for any other delegate, hence the check before use. Row 0 is the
        // opening row with a balance of 100, so its text must be red.
        auto* red = dynamic_cast<NonZeroRedDelegate*>(grid->itemDelegateForColumn(balance));
        EXPECT_NE(red, nullptr);
        if (red) { EXPECT_EQ(red->textColour(win.list().index(0, balance)), QColor(Qt::red)); }

        // The picker panel hides with Esc; "所有时间" lists every row, with no opening row left.
        Drive::type(&w, "edtName", QStringLiteral("甲"));
        EXPECT_TRUE(Drive::get<QWidget>(&w, "pnlPicker")->isVisible());
        Drive::key(&w, Qt::Key_Escape);
        EXPECT_FALSE(Drive::get<QWidget>(&w, "pnlPicker")->isVisible());
        // Esc also closes a QDialog by default, so the window has to stay open when the key just
        // hides the picker.
        EXPECT_TRUE(w.isVisible());
        // The typed name is removed before the period is changed, so that the rows are listed for
        // all customers.
        Drive::get<QLineEdit>(&w, "edtName")->clear();
        w.findChild<QAction*>("actPreset7")->trigger();
        EXPECT_EQ(Drive::get<QDateEdit>(&w, "date1")->date(), QDate(2010, 1, 1));
        // Again three rows, but now the November sale itself in place of the opening row, which
        // the next line tells apart by its number.
        EXPECT_EQ(win.list().rowCount(), 3);
        EXPECT_EQ(win.list().text(0, "gl_djh"), "XS26112010001");
        w.findChild<QAction*>("actPreset5")->trigger(); // this month again
        // Sets the end date explicitly, since the printed heading is compared with the period up
        // to 2026-12-16.
        Drive::get<QDateEdit>(&w, "date2")->setDate(QDate(2026, 12, 16));

        // The detail list prints through the template file of the program folder.
        QDir().mkpath(ProgramPath("report"));
        QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/yskmxb.vrt"), ProgramPath("report/yskmxb.vrt"));
        Drive::click(&w, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), 1);
        if (!printing.jobs.isEmpty()) {
            // A reference into the recorder's list, kept within this block because a further print
            // job may move the elements.
            const auto& job = printing.jobs.last();
            EXPECT_TRUE(job.templateFile.endsWith("yskmxb.vrt")) << job.templateFile.toStdString();
            EXPECT_EQ(job.variables.value("date1"), "2026-12-01");
            // The printed data includes the opening row, as the grid does.
            EXPECT_EQ(job.dataSets.value("frxDBDataset1").rowCount(), 3);
            const QString text = job.document.plainText();
            EXPECT_TRUE(text.contains(QStringLiteral("应收款明细表")));
            EXPECT_TRUE(text.contains(QStringLiteral("统计日期：2026-12-01 至 2026-12-16")));
            EXPECT_TRUE(text.contains("XS26120510001"));
            EXPECT_TRUE(text.contains("100.00"));
            EXPECT_TRUE(job.document.warnings.isEmpty());
        }

        // Only a sale of the detail list is settled here.
        win.selectWhere("gl_djh", "SK26120210001");
        messages.expectInfo(QStringLiteral("只能对销售单进行收款！"));
        // On a collection the button explains the refusal, while the menu action is disabled from
        // the start; both follow the selected row.
        Drive::click(&w, "btnSettle");
        win.updateMenu();
        EXPECT_FALSE(w.findChild<QAction*>("actSettle")->isEnabled());
        win.selectWhere("gl_djh", "XS26120510001");
        win.updateMenu();
        EXPECT_TRUE(w.findChild<QAction*>("actSettle")->isEnabled());
        // Runs the registered function above instead of a real window, so no dialog handler is
        // needed. The key it receives is the document number of the selected sale.
        w.findChild<QAction*>("actSettle")->trigger();
        EXPECT_EQ(handedKey, "XS26120510001");

        Drive::get<QRadioButton>(&w, "rbSummary")->setChecked(true);
        EXPECT_TRUE(Drive::get<QWidget>(&w, "chkAll")->isVisible());
        EXPECT_EQ(win.list().rowCount(), 1);
        // One row for the customer, with 100 - 30 + 50 - 20 = 100 still open, the same as the last
        // balance of the detail list.
        EXPECT_EQ(win.list().text(0, "wfje"), "100");
        // The summary rows are customers, not documents, so there is no sale to settle in this
        // mode.
        messages.expectInfo(QStringLiteral("收款只能在“明细表”进行！"));
        Drive::click(&w, "btnSettle");

        Drive::click(&w, "btnPrint");
        // The recorder still holds the detail list, so the summary is the second job.
        EXPECT_EQ(printing.jobs.size(), 2);
        if (printing.jobs.size() == 2) {
            EXPECT_TRUE(printing.jobs.last().document.plainText().contains(QStringLiteral("应收款汇总表")));
        }
        {
            // The export writes the grid of the mode shown, through the save dialog.
            QTemporaryDir dir;
            ExportFiles files;
            files.path = dir.filePath("summary.xls");
            // The chooser is a local object, so another one has to take its place before this
            // block ends.
            SetUiSeams({nullptr, nullptr, &files});
            Drive::click(&w, "btnExport");
            EXPECT_EQ(files.seenFilter, "(*.xls)");
            SheetTable sheet;
            QString error;
            // Reads the written file back, which checks the content and not just that a file was
            // created.
            EXPECT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
            EXPECT_EQ(sheet.rows.size(), 1);
            EXPECT_TRUE(!sheet.rows.isEmpty() && sheet.rows.first().contains(QStringLiteral("甲")));
            // Static, so the pointer left in the seams stays valid after the block and after the
            // test.
            static FileChooser plain;
            SetUiSeams({nullptr, nullptr, &plain});
        }

        // The recalculation over every customer, from the window's start date.
        RunSql("update jxc_ysyfk set k_ljje=0 where gl_djh='XS26120510001'");
        RunSql("update jxc_khxx set kh_lwje=0");
        modal.expect("TF_Yskgl_Js", [&](QDialog& d) -> int {
            // The name box was cleared above, so the dialog offers all customers; the start date
            // is taken from the window.
            EXPECT_EQ(label(&d, "lParty"), QStringLiteral("所有客户"));
            EXPECT_EQ(label(&d, "lFrom"), "2026-12-01");
            messages.expectAsk(QStringLiteral("现在是否重新计算？"), true, true);
            messages.expectInfo(QStringLiteral("重新计算完成！"));
            Drive::click(&d, "btnOK");
            return d.result();
        });
        Drive::click(&w, "btnRecalc");
        // Starting from the untouched 100 of November, the period gives 100 - 30 = 70 and 70 + 50
        // - 20 = 100, for the row as well as for the customer.
        EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='200001'"), "100");
        EXPECT_EQ(num("select k_ljje from jxc_ysyfk where gl_djh='XS26120510001'"), "100");
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu8_Btn3");
}
