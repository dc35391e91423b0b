// The cash-and-bank window as the main window's "现金银行" button opens it: receipts, payments and a
// transfer entered in its dialogs, modified, approved, un-approved and deleted through its pages, with
// both accounts' journals checked row by row; the refusals, the voucher and the list prints read back
// from PDF, and the export read back.
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "pendingpage.h"
#include "printreadback.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "sheets.h"
#include "shellfixture.h"
#include "windowcatalog.h"
#include "xjyh.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {
using Rows = QList<QStringList>;
// The names also serve as keys: the SQL below, the combos and the expected journals match accounts
// by these exact texts.
const QString kCash = QStringLiteral("现金");
const QString kBank = QStringLiteral("工行帐号");
const QString kHandler = QStringLiteral("张三");

// Every preview kept as what pdftotext reads from its PDF.
class PdfPrinting : public ReportPrinting {
public:
    // Each preview adds one text, so a test finds a print by its position: the first preview is
    // texts[0], the next texts[1], and so on.
    void preview(Report& report, QWidget*) override { texts << PdfText(report.render(), dir.path()); }
    QTemporaryDir dir;
    QStringList texts;
};

// Answers the save prompt with path and keeps the filter it was offered, so a test can check
// afterwards which file type the window asked for.
class ExportFiles : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    QString path, seenFilter;
};

// Selects an entry that must already exist; findText gives -1 for a missing one. The assertion
// leaves this helper only, so the caller's script goes on after the failure has been recorded.
void choose(QWidget* w, const char* combo, const QString& text) {
    auto* c = Drive::get<QComboBox>(w, combo);
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
}
} // namespace

// Drives the cash window from inside its own modal run. w points at the open dialog while
// openAndRun's script is running and is null otherwise, so the helpers that use w, such as enter,
// window and showPage, may be called only from such a script.
class CashWindow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Drops the menu windows registered so far, so that the set begins with the back-office
        // ones.
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
        // The dialogs are filled by picking the handler from a list, so he has to exist as a user
        // before one of them opens.
        RunSql("insert into jxc_user (u_sn, u_name) values ('100002', ?)", {kHandler});
        // Both accounts open on the first of the month: the cash with 1000, the bank with 500.
        RunSql("update jxc_xjyh set xj_rq='2026-12-01'");
        for (const auto& [account, amount] : {std::pair{kCash, 1000}, std::pair{kBank, 500}}) {
            // An opening amount is kept in two places, on the account and on its opening journal
            // row. As the first row of the chain, that journal row has the same figure as amount
            // and as running balance. The third account is left alone and stays at 0.
            RunSql("update jxc_yhzh set yh_zje=? where yh_name=?", {amount, account});
            RunSql("update jxc_xjyh set xj_je=?, xj_ljje=? where xj_kmmc=?", {amount, amount, account});
        }
    }
    void TearDown() override {
        // Expectations that were never met are reported first, while the fixture is still whole.
        modal.verify();
        messages.verify();
        // The seam points at a member of this fixture, so it is released before the member is
        // destroyed.
        SetReportPrinting(nullptr);
        WindowRegistry::clear();
        ClearMenuWindows();
        ShellTest::TearDown();
    }
    // An account's journal in its running order: date, number, kind, amount, balance, state.
    static Rows journal(const QString& account) {
        // Balances run by date, not by order of entry; id only settles rows of the same day. A
        // receipt entered last but dated earlier therefore appears, and counts, before the later
        // rows.
        return rows("select xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk from jxc_xjyh where xj_kmmc=? "
                    "order by xj_rq, id",
                    {account});
    }
    // Fills a receipt or payment dialog and saves it.
    void enter(const char* button, const char* dialog, const QString& account, double amount,
               const QDate& date, const QString& note) {
        // The callback copies its arguments and runs during the click below, which opens the
        // dialog.
        modal.expect(dialog, [=](QDialog& d) -> int {
            // A new entry must start from zero and from the test's working day, which shows that
            // nothing is carried over from the entry before it.
            EXPECT_DOUBLE_EQ(Drive::get<QDoubleSpinBox>(&d, "edtAmount")->value(), 0);
            EXPECT_EQ(Drive::get<QDateEdit>(&d, "dtpDate")->date(), QDate(2026, 12, 16));
            choose(&d, "cbAccount", account);
            choose(&d, "cbHandler", kHandler);
            Drive::get<QDoubleSpinBox>(&d, "edtAmount")->setValue(amount);
            Drive::get<QDateEdit>(&d, "dtpDate")->setDate(date);
            Drive::get<QLineEdit>(&d, "edtNote")->setText(note);
            // F5 saves as the OK button does. After a successful save the dialog has closed, and
            // its own result is passed on.
            Drive::key(&d, Qt::Key_F5);
            return d.result();
        });
        Drive::click(w, button);
    }
    void transfer(const QString& from, const QString& to, double amount, const QDate& date) {
        // A transfer names two accounts but takes one positive amount; the signs of its two
        // journal rows come from the window, minus for the account it leaves and plus for the one
        // it reaches.
        modal.expect("TF_Xjyh_Zz", [=](QDialog& d) -> int {
            choose(&d, "cbAccount", from);
            choose(&d, "cbToAccount", to);
            choose(&d, "cbHandler", kHandler);
            Drive::get<QDoubleSpinBox>(&d, "edtAmount")->setValue(amount);
            Drive::get<QDateEdit>(&d, "dtpDate")->setDate(date);
            Drive::click(&d, "btnOK");
            return d.result();
        });
        Drive::click(w, "btnZz");
    }
    TF_Xjyh& window() { return *static_cast<TF_Xjyh*>(w); }
    TPendingPage& pending() { return window().pendingPage(); }
    // Gives one number per row, not per document, so a waiting transfer shows up twice.
    QStringList pendingNumbers() {
        QStringList n;
        for (int r = 0; r < pending().list().rowCount(); ++r)
            n << pending().list().text(r, "gl_djh");
        return n;
    }
    void focusPending(const QString& docNo) {
        // find stops at the first match, so for a transfer the first of its two rows becomes
        // current. Approving and deleting from that row must still deal with both.
        const int r = pending().list().find("gl_djh", docNo);
        ASSERT_GE(r, 0) << docNo.toStdString();
        pending().grid()->setCurrentIndex(pending().list().index(r, 1));
    }
    // The field is a parameter because opening rows have no document number and have to be found
    // by their kind. The first match is taken.
    void focusDetail(const QString& field, const QString& value) {
        const int r = window().details().find(field, value);
        ASSERT_GE(r, 0) << value.toStdString();
        Drive::get<QTableView>(w, "gridDetail")->setCurrentIndex(window().details().index(r, 1));
    }
    // Page 0 holds the documents waiting for approval, page 1 the approved detail and the summary.
    void showPage(int page) { Drive::get<QTabWidget>(w, "cxPage")->setCurrentIndex(page); }
    // Opens the window from the main window's button and runs the script in it.
    void openAndRun(const std::function<void()>& script) {
        // Each call builds a fresh main window, so a test can change settings or the operator
        // between two calls and have the cash window open under the new state.
        TF_MainForm form;
        form.FormActivate();
        bool ran = false;
        modal.expect("TF_Xjyh", [&](QDialog& d) -> int {
            ran = true;
            w = &d;
            script();
            // Cleared as soon as the script ends, because the dialog does not outlive the click
            // that opened it.
            w = nullptr;
            return int(QDialog::Rejected);
        });
        Drive::click(&form, "btn_Menu5_Right2");
        EXPECT_TRUE(ran);
    }

    PdfPrinting printing;
    QDialog* w = nullptr;
};

TEST_F(CashWindow, DocumentsThroughTheirLifecycleKeepBothRunningBalances) {
    openAndRun([&] {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("现金银行"));
        // Activation shows the approved detail of the month.
        EXPECT_EQ(Drive::get<QTabWidget>(w, "cxPage")->currentIndex(), 1);
        EXPECT_TRUE(Drive::get<QRadioButton>(w, "rbDetail")->isChecked());
        EXPECT_EQ(Drive::get<QDateEdit>(w, "dtpDate1")->date(), QDate(2026, 12, 1));
        EXPECT_EQ(Drive::get<QComboBox>(w, "cbAccount")->currentText(), QStringLiteral("全部账户"));
        EXPECT_EQ(window().details().rowCount(), 3); // the opening rows

        showPage(0);
        // The three entries are 300 into the cash, 200 out of the bank and 400 from the cash to
        // the bank. They stay out of both running balances until they are approved.
        enter("btnJk", "TF_Xjyh_Jk", kCash, 300, QDate(2026, 12, 10), QStringLiteral("收回借款"));
        enter("btnCk", "TF_Xjyh_Ck", kBank, 200, QDate(2026, 12, 12), QStringLiteral("预付房租"));
        transfer(kCash, kBank, 400, QDate(2026, 12, 14));
        EXPECT_TRUE(session().ModuleCode.isEmpty());
        // Newest first; the transfer is two rows under one number.
        EXPECT_EQ(pendingNumbers(),
                  (QStringList{"XZ26121410001", "XZ26121410001", "XC26121210001", "XJ26121010001"}));
        // Rows 0 and 1 are the transfer, so row 2 is the payment. It was typed as 200 and is
        // stored as -200: the kind of document sets the sign.
        EXPECT_EQ(pending().list().text(2, "xj_je"), "-200");

        // "修改" of the payment: the dialog shows the entered amount; a new date keeps the number.
        focusPending("XC26121210001");
        modal.expect("TF_Xjyh_Ck", [&](QDialog& d) -> int {
            // The stored -200 is shown as the positive figure that was typed, so saving the dialog
            // again does not turn the payment round.
            EXPECT_DOUBLE_EQ(Drive::get<QDoubleSpinBox>(&d, "edtAmount")->value(), 200);
            EXPECT_EQ(Drive::get<QComboBox>(&d, "cbAccount")->currentText(), kBank);
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtNote")->text(), QStringLiteral("预付房租"));
            Drive::get<QDoubleSpinBox>(&d, "edtAmount")->setValue(250);
            Drive::get<QDateEdit>(&d, "dtpDate")->setDate(QDate(2026, 12, 13));
            Drive::click(&d, "btnOK");
            return d.result();
        });
        // The signal is sent directly for the row made current above, standing in for a double
        // click with the mouse.
        emit pending().grid()->doubleClicked(pending().grid()->currentIndex());
        EXPECT_TRUE(session().ModuleCode.isEmpty());

        // Each approved after the question; the right-click menu offers the same.
        for (const char* no : {"XJ26121010001", "XC26121210001", "XZ26121410001"}) {
            focusPending(no);
            // The second argument is the answer given to the question: true confirms, false
            // declines.
            messages.expectAsk(QStringLiteral("您确定要审核当前信息吗！"), true);
            Drive::click(w, "btnShCheck");
        }
        // Three approvals clear four rows, because approving one row of the transfer approves
        // both.
        EXPECT_TRUE(pendingNumbers().isEmpty());
    });
    // The cash runs 1000 + 300 = 1300, then 1300 - 400 = 900.
    EXPECT_EQ(journal(kCash),
              (Rows{{"2026-12-01", "", QStringLiteral("期初金额"), "1000", "1000", "1"},
                    {"2026-12-10", "XJ26121010001", QStringLiteral("现金银行收款"), "300", "1300", "1"},
                    {"2026-12-14", "XZ26121410001", QStringLiteral("现金银行转账"), "-400", "900", "1"}}));
    // The bank runs 500 - 250 = 250, then 250 + 400 = 650. The payment sits on its new date,
    // 2026-12-13, but keeps the number it was given for the 12th.
    EXPECT_EQ(journal(kBank),
              (Rows{{"2026-12-01", "", QStringLiteral("期初金额"), "500", "500", "1"},
                    {"2026-12-13", "XC26121210001", QStringLiteral("现金银行付款"), "-250", "250", "1"},
                    {"2026-12-14", "XZ26121410001", QStringLiteral("现金银行转账"), "400", "650", "1"}}));
    EXPECT_EQ(value("select xj_note from jxc_xjyh where gl_djh='XC26121210001'"), QStringLiteral("预付房租"));

    // A back-dated receipt saved with approve-on-save rebalances the later rows; un-approving the
    // transfer from the detail list takes both its rows out of both chains; deleting it removes both.
    SysParams().cs_shdj = "1";
    RunSql("update jxc_xtcs set cs_shdj='1'");
    openAndRun([&] {
        showPage(0);
        enter("btnJk", "TF_Xjyh_Jk", kBank, 50, QDate(2026, 12, 5), QString());
        // The receipt was approved by the save itself and so does not pass through the waiting
        // list.
        EXPECT_TRUE(pendingNumbers().isEmpty());

        showPage(1);
        focusDetail("gl_djh", "XZ26121410001");
        messages.expectAsk(QStringLiteral("您确定要取消审核当前信息吗！"), true);
        Drive::click(w, "btnUnCheck");
        // -1 means that neither row of the transfer is left in the approved detail, although only
        // one of them was selected.
        EXPECT_EQ(window().details().find("gl_djh", "XZ26121410001"), -1);

        showPage(0);
        EXPECT_EQ(pendingNumbers(), (QStringList{"XZ26121410001", "XZ26121410001"}));
        // Nothing is deleted on No.
        messages.expectAsk(QStringLiteral("您确定要删除该信息吗！"), false);
        // No row is selected by the script: the button acts on the list's own current row, and the
        // transfer is the only document there.
        Drive::click(w, "btnShDelDoc");
        EXPECT_EQ(pendingNumbers().size(), 2);
        messages.expectAsk(QStringLiteral("您确定要删除该信息吗！"), true);
        Drive::click(w, "btnShDelDoc");
        EXPECT_TRUE(pendingNumbers().isEmpty());

        // The summary of the month per account: the period's sum and the balance at its end.
        showPage(1);
        Drive::get<QRadioButton>(w, "rbSummary")->setChecked(true);
        const ListModel& s = window().summary();
        Rows summary;
        for (int r = 0; r < s.rowCount(); ++r)
            summary << QStringList{s.text(r, "xj_kmmc"), s.text(r, "xj_je"), s.text(r, "xj_ljje")};
        // The opening rows are dated inside the period, so each account's sum equals its closing
        // balance. For the bank this is 500 + 50 - 250 = 300, for the cash 1000 + 300 = 1300; the
        // third account has had no movement.
        EXPECT_EQ(
            summary,
            (Rows{{kBank, "300", "300"}, {QStringLiteral("建行帐号"), "0", "0"}, {kCash, "1300", "1300"}}))
            << "ordered by account name";
    });
    EXPECT_EQ(journal(kCash),
              (Rows{{"2026-12-01", "", QStringLiteral("期初金额"), "1000", "1000", "1"},
                    {"2026-12-10", "XJ26121010001", QStringLiteral("现金银行收款"), "300", "1300", "1"}}));
    // The receipt dated the 5th moves the payment after it from a balance of 250 to one of 300:
    // 500 + 50 = 550, then 550 - 250 = 300.
    EXPECT_EQ(journal(kBank),
              (Rows{{"2026-12-01", "", QStringLiteral("期初金额"), "500", "500", "1"},
                    {"2026-12-05", "XJ26120510001", QStringLiteral("现金银行收款"), "50", "550", "1"},
                    {"2026-12-13", "XC26121210001", QStringLiteral("现金银行付款"), "-250", "300", "1"}}));
}

TEST_F(CashWindow, RefusalsLeaveTheJournalAsItWas) {
    // Writes a journal row past the dialogs, with a running balance of 0. The recalculation after
    // the inserts has to fill in the real balances before the snapshot is taken.
    const auto insertRow = [](const char* date, const char* no, const QString& kind, int amount,
                              const char* state, const QString& account) {
        RunSql(
            "insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk, xj_kmmc, u_name, a_name) "
            "values (?, ?, ?, ?, 0, ?, ?, ?, 'admin')",
            {date, no, kind, amount, state, account, kHandler});
    };
    insertRow("2026-12-03", "XS26120310001", QStringLiteral("商品销售"), 80, "1", kCash);
    insertRow("2026-12-04", "XZ26120410001", QStringLiteral("现金银行转账"), -30, "0", kCash);
    insertRow("2026-12-04", "XZ26120410001", QStringLiteral("现金银行转账"), 30, "0", kBank);
    insertRow("2026-12-05", "XJ26120510001", QStringLiteral("现金银行收款"), 20, "0", kCash);
    insertRow("2026-12-06", "XC26120610001", QStringLiteral("现金银行付款"), -10, "0", kCash);
    RecalcCashAccounts(kAllAccounts, "2026-12-01");
    addOperator("100009", "clerk", "pw", "1111111111111110"); // all of rcgl but position 16
    // Every column of every row, in a fixed order, so that any change a refused action makes shows
    // up in the comparisons below.
    const Rows before = rows("select * from jxc_xjyh order by id");

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The actions are built before the window exists. They reach w through the fixture when they
    // are called, so they work as long as they run inside openAndRun.
    const QList<Case> cases{
        {"modify a transfer",
         [&] {
             showPage(0);
             focusPending("XZ26120410001");
             messages.expectInfo(QStringLiteral("只能修改出款和入款信息！"));
             Drive::click(w, "btnModi");
         }},
        {"modify an entry approved meanwhile",
         [&] {
             showPage(0);
             focusPending("XJ26120510001");
             // Approved in the database only, so the waiting list still offers the row and the
             // dialog opens on it. The refusal has to come from a fresh look at the row when
             // saving.
             RunSql("update jxc_xjyh set xj_chk='1' where gl_djh='XJ26120510001'");
             modal.expect("TF_Xjyh_Jk", [&](QDialog& d) -> int {
                 Drive::get<QDoubleSpinBox>(&d, "edtAmount")->setValue(99);
                 messages.expectInfo(QStringLiteral("该单据已经审核，不能修改！"));
                 Drive::click(&d, "btnOK");
                 EXPECT_TRUE(d.isVisible()) << "a refused save keeps the dialog open";
                 return d.result();
             });
             Drive::click(w, "btnModi");
             // Put back so that the later steps find the row waiting again and the final
             // comparison sees the original state.
             RunSql("update jxc_xjyh set xj_chk='0' where gl_djh='XJ26120510001'");
         }},
        {"delete an entry approved meanwhile",
         [&] {
             showPage(0);
             focusPending("XC26120610001");
             RunSql("update jxc_xjyh set xj_chk='1' where gl_djh='XC26120610001'");
             // Two messages are expected for one click: the question comes first, and the refusal
             // follows the confirmed answer.
             messages.expectAsk(QStringLiteral("您确定要删除该信息吗！"), true);
             messages.expectInfo(QStringLiteral("只能删除未审核的出款、入款和转账信息！"));
             Drive::click(w, "btnShDelDoc");
             RunSql("update jxc_xjyh set xj_chk='0' where gl_djh='XC26120610001'");
         }},
        {"un-approve an opening row",
         [&] {
             showPage(1);
             // Opening rows have no document number, so the row is found by its kind.
             focusDetail("xj_dlx", QStringLiteral("期初金额"));
             messages.expectInfo(QStringLiteral("只能取消审核出款、入款和转账信息！"));
             Drive::click(w, "btnUnCheck");
         }},
        {"un-approve a sale's row",
         [&] {
             showPage(1);
             focusDetail("gl_djh", "XS26120310001");
             messages.expectInfo(QStringLiteral("只能取消审核出款、入款和转账信息！"));
             // Reaches the same refusal through the right-click menu's first action, without
             // opening the menu on screen.
             window().detailMenu()->actions().first()->trigger();
         }},
        {"a payment of nothing",
         [&] {
             showPage(0);
             modal.expect("TF_Xjyh_Ck", [&](QDialog& d) -> int {
                 // The handler is chosen so that the amount, still at its initial 0, is what the
                 // save has to complain about.
                 choose(&d, "cbHandler", kHandler);
                 messages.expectInfo(QStringLiteral("金额必须填写！"));
                 Drive::key(&d, Qt::Key_F5);
                 EXPECT_TRUE(d.isVisible());
                 return d.result();
             });
             Drive::click(w, "btnCk");
         }},
        {"a transfer above the from-account's balance",
         [&] {
             showPage(0);
             modal.expect("TF_Xjyh_Zz", [&](QDialog& d) -> int {
                 choose(&d, "cbAccount", kBank);
                 choose(&d, "cbToAccount", kCash);
                 // One fen above the bank's approved balance of 500. The waiting transfer of 30
                 // into the bank must not count, since with it 530 would cover this amount.
                 Drive::get<QDoubleSpinBox>(&d, "edtAmount")->setValue(500.01);
                 messages.expectInfo(QStringLiteral("转出的金额不能大于出款账户中的金额！"));
                 Drive::click(&d, "btnOK");
                 return d.result();
             });
             Drive::click(w, "btnZz");
         }},
    };
    openAndRun([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.act();
            // Checked after each case, so an expected message that did not appear is reported
            // under that case's name and does not spill into the next.
            messages.verify();
            modal.verify();
        }
    });
    EXPECT_EQ(rows("select * from jxc_xjyh order by id"), before);

    // Without rcgl 16 the approve and un-approve controls are disabled and approve nothing.
    loginAs("clerk");
    openAndRun([&] {
        EXPECT_FALSE(Drive::get<QPushButton>(w, "btnUnCheck")->isEnabled());
        EXPECT_FALSE(window().detailMenu()->actions().first()->isEnabled());
        showPage(0);
        EXPECT_FALSE(Drive::get<QPushButton>(w, "btnShCheck")->isEnabled());
        focusPending("XJ26120510001");
        Drive::click(w, "btnShCheck");
        // Calls the approval directly, past the disabled button. No question is expected and the
        // journal must stay unchanged, so the method has to check the right itself.
        pending().approveOne();
    });
    EXPECT_EQ(rows("select * from jxc_xjyh order by id"), before);
}

TEST_F(CashWindow, VoucherListPrintsAndExportReadBack) {
    // The main window loads the company's short name into the settings when it opens.
    RunSql("update jxc_company set c_jc=?", {QStringLiteral("星河通讯")});
    ShipTemplates({QStringLiteral("xjyhpz")});
    QTemporaryDir dir;
    // Local to this test, so the seam is pointed at it only around the export click and is moved
    // on before it goes out of scope.
    ExportFiles files;
    files.path = dir.filePath("detail.xls");
    openAndRun([&] {
        showPage(0);
        // The voucher prints what the dialog holds, saved or not.
        modal.expect("TF_Xjyh_Ck", [&](QDialog& d) -> int {
            choose(&d, "cbAccount", kBank);
            choose(&d, "cbHandler", kHandler);
            Drive::get<QDoubleSpinBox>(&d, "edtAmount")->setValue(1234.5);
            Drive::get<QLineEdit>(&d, "edtNote")->setText(QStringLiteral("预付房租"));
            // F4 prints while the entry is still unsaved; the OK after it stores the same payment.
            // At 1234.5 it exceeds the bank's 500 and is still accepted, unlike a transfer above
            // the balance.
            Drive::key(&d, Qt::Key_F4);
            Drive::click(&d, "btnOK");
            return d.result();
        });
        Drive::click(w, "btnCk");
        // Guards the index below. A failure here leaves the script, so the remaining steps are
        // skipped.
        ASSERT_EQ(printing.texts.size(), 1);
        const QString voucher = printing.texts[0];
        for (const QString& s : {QStringLiteral("星河通讯付款单"), QStringLiteral("工行帐号(出款)"),
                                 QStringLiteral("壹仟贰佰叁拾肆元伍角"), QStringLiteral("预付房租"),
                                 QStringLiteral("经办人：张三"), QStringLiteral("操作员：admin"),
                                 QStringLiteral("开票日期：2026-12-16")})
            EXPECT_TRUE(voucher.contains(s)) << s.toStdString() << "\n" << voucher.toStdString();
        // The PDF text may put spaces between the digit boxes, so they are removed before
        // comparing. 1234.5 fills the boxes as 1 2 3 4 5 0 behind the currency sign.
        bool boxes = false;
        for (const QString& l : voucher.split(QLatin1Char('\n')))
            if (QString(l).remove(QLatin1Char(' ')).endsWith(QStringLiteral("￥123450"))) boxes = true;
        EXPECT_TRUE(boxes) << voucher.toStdString();

        Drive::click(w, "btnShPrint");
        ASSERT_EQ(printing.texts.size(), 2);
        for (const QString& s :
             {QStringLiteral("待审核现金银行明细表"), QStringLiteral("统计日期：2026-12-01至2026-12-16"),
              QStringLiteral("XC26121610001"), QStringLiteral("金额合计："), QStringLiteral("-￥1,234.50")})
            EXPECT_TRUE(printing.texts[1].contains(s)) << s.toStdString() << "\n"
                                                       << printing.texts[1].toStdString();

        focusPending("XC26121610001");
        messages.expectAsk(QStringLiteral("您确定要审核当前信息吗！"), true);
        // The menu's first action must approve the current row after the same question as the
        // button.
        pending().menu()->actions().first()->trigger();

        showPage(1);
        Drive::click(w, "btnPrint");
        ASSERT_EQ(printing.texts.size(), 3);
        // The running balance on this print comes from 500 - 1234.50 = -734.50, so a payment may
        // take an account below zero.
        for (const QString& s : {QStringLiteral("现金银行明细表"), QStringLiteral("累计余额"),
                                 QStringLiteral("期初金额"), QStringLiteral("-￥734.50")})
            EXPECT_TRUE(printing.texts[2].contains(s)) << s.toStdString() << "\n"
                                                       << printing.texts[2].toStdString();

        SetUiSeams({nullptr, nullptr, &files});
        Drive::click(w, "btnExport");
        // Static for the same reason as any chooser left in the seam: it has to outlive this test.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        EXPECT_EQ(files.seenFilter, "(*.xls)");
        SheetTable sheet;
        QString error;
        EXPECT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
        bool exported = false;
        // Number and account must stand in the same exported row; their columns are left open.
        for (const QStringList& row : sheet.rows)
            if (row.contains("XC26121610001") && row.contains(kBank)) exported = true;
        EXPECT_TRUE(exported);

        Drive::get<QRadioButton>(w, "rbSummary")->setChecked(true);
        // The same button prints another report here, because the summary is now the chosen view.
        Drive::click(w, "btnPrint");
        ASSERT_EQ(printing.texts.size(), 4);
        for (const QString& s : {QStringLiteral("现金及银行存款"), QStringLiteral("打印日期：2026-12-16"),
                                 QStringLiteral("-￥734.50"), QStringLiteral("金额合计：")})
            EXPECT_TRUE(printing.texts[3].contains(s)) << s.toStdString() << "\n"
                                                       << printing.texts[3].toStdString();

        // The recalculation of every account from the first date, after its question.
        RunSql("update jxc_xjyh set xj_ljje=0");
        // The whole question is compared, including the account and the starting date it names,
        // because the recalculation cannot be undone.
        messages.expectAsk(
            QStringLiteral("当前账户：全部账户，开始计算日期：2026-12-01\n\n重新计算可能会修改期末金额，\n\n"
                           "并且不可恢复。现在是否重新计算？"),
            true);
        messages.expectInfo(QStringLiteral("重新计算完成！"));
        Drive::click(w, "btnRecalc");

        // "期初建账" opens the account window.
        modal.expect("TF_Yhzh", [](QDialog& d) -> int {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("现金银行期初建账"));
            return int(QDialog::Rejected);
        });
        showPage(0);
        Drive::click(w, "btnQcjz");
    });
    // Rebuilt from the amounts alone: 500 for the opening row, then 500 - 1234.5 = -734.5.
    EXPECT_EQ(journal(kBank), (Rows{{"2026-12-01", "", QStringLiteral("期初金额"), "500", "500", "1"},
                                    {"2026-12-16", "XC26121610001", QStringLiteral("现金银行付款"), "-1234.5",
                                     "-734.5", "1"}}));
    // The cash is checked too, which shows that the recalculation covered all accounts and not
    // just the one with the new payment.
    EXPECT_EQ(value("select xj_ljje from jxc_xjyh where xj_kmmc=?", {kCash}), "1000");
}
