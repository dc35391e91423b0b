// Expense and income entries through the window the main window opens: entered, approved into the
// cash journal, cancelled, modified and deleted, with the running balances of the accounts after each
// step; approval on saving; rows other documents wrote; the statistics page; prints and vouchers.
#include "balances.h"
#include "cashjournal.h"
#include "core/fyjsr.h"
#include "core/fylx.h"
#include "core/voucher.h"
#include "core/yhzh.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "fyjsr.h"
#include "listwindow.h"
#include "mainform.h"
#include "menuregistry.h"
#include "pendingpage.h"
#include "printreadback.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "sheets.h"
#include "shellfixture.h"
#include "uikit.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <map>

namespace {
using Rows = QList<QStringList>;
// The accounts are told apart by name: this text is what an entry keeps in fy_kmmc and a journal
// row in xj_kmmc, so the same constants serve for input, for expected rows and for balance
// queries.
const QString kCash = QStringLiteral("现金");
const QString kIcbc = QStringLiteral("工行帐号");
const QString kCcb = QStringLiteral("建行帐号");
// A number is made of the prefix, the entry's date as yymmdd and a counter that starts at 10001.
// FY26121610001 is thus the first expense dated 2026-12-16, and SR26121010001 the first income
// dated 2026-12-10.
const QString kFy = QStringLiteral("FY26121610001");
const QString kSr = QStringLiteral("SR26121010001");

// Builds an expected row from narrow literals. They are decoded as UTF-8 because many cells hold
// Chinese text, and the result compares directly with a row read by rows().
QStringList row(std::initializer_list<const char*> cells) {
    QStringList out;
    for (const char* c : cells)
        out << QString::fromUtf8(c);
    return out;
}

// Focuses the row of the list whose field holds the text.
void focusRow(QTableView* grid, ListModel& list, const QString& field, const QString& text) {
    // The buttons of the window act on the focused row, so a test calls this before clicking one.
    // The helper returns nothing because ASSERT_GE can only be used in a void function.
    const int r = list.find(field, text);
    ASSERT_GE(r, 0) << text.toStdString();
    grid->setCurrentIndex(list.index(r, 1));
}

// A save dialog that answers with a fixed path.
class ExportTo : public FileChooser {
public:
    // Answers at once without showing a dialog. The filter is kept so that the test can check
    // which file type the window asked for.
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    QString path, seenFilter;
};

// Reads back the last recorded job, so it has to be called before the next print. With no job
// recorded it gives an empty text, which makes a following check for content fail. The temporary
// folder lives until the text has been returned.
QString pdfText(const RecordingReportPrinting& printing) {
    if (printing.jobs.isEmpty()) return QString();
    QTemporaryDir dir;
    return PdfText(printing.jobs.last().document, dir.path());
}

// The totals line of a printed list, its spaces taken out.
QString totalsLine(const QString& text) {
    // The line is taken by value because remove() changes it in place. Taking out the spaces makes
    // the comparison independent of the gaps between label and amount in the text read from the
    // PDF. Without a totals line the result is empty.
    for (QString line : text.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("金额合计："))) return line.remove(QLatin1Char(' '));
    return QString();
}
} // namespace

// Fixture for the tests that go through the window. It starts the journal on a known day, adds a
// second department and a second handler, and records prints instead of sending them out. Dialogs
// and messages are answered by scripts that a test registers before the click that brings them up.
class EntryWindow : public ShellTest {
protected:
    // The base fixture is set up first, since the statements below need its database. The windows
    // are registered here so that the main window's button can open the one under test.
    void SetUp() override {
        ShellTest::SetUp();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
        ShipTemplates({kVoucherTemplate});
        // Puts the rows present at the start, the opening amounts, on the first day of the month.
        // The movements of the tests are dated later, so the running balances start from these
        // rows.
        RunSql("update jxc_xjyh set xj_rq='2026-12-01'");
        // The number 100002 is used for both the added department and the added user. An entry row
        // showing 100002 in u_sn and de_sn therefore proves that the dialog's choices were stored
        // and not its defaults.
        RunSql("insert into jxc_dept (de_sn, de_name) values ('100002', ?)", {QStringLiteral("销售部")});
        RunSql("insert into jxc_user (u_sn, u_name) values ('100002', ?)", {QStringLiteral("李四")});
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so the global pointer to it is
        // cleared before that.
        SetReportPrinting(nullptr);
        ShellTest::TearDown();
    }
    // A movement some document's approval wrote.
    static void booked(const QString& account, const QString& date, const QString& no, const QString& kind,
                       const char* amount) {
        // Writes through AppendCashRow and not by plain SQL, so the running balance is filled in
        // as well: the first 500 on the cash account reads back with 500 in xj_ljje. The amount
        // carries its sign, a payment being negative.
        CashRow r;
        r.date = date;
        r.docNo = no;
        r.kind = kind;
        r.account = account;
        r.amount = Decimal::fromString(amount);
        AppendCashRow(r);
    }
    // The journal without the opening rows, by date and id.
    static Rows journal() {
        // The order is by date first and id second, the order in which the running balances build
        // up. An income approved late but dated 2026-12-10 is therefore listed before a receipt of
        // 2026-12-14 that was written earlier.
        return rows("select xj_kmmc, xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje from jxc_xjyh where xj_dlx<>? "
                    "order by xj_rq, id",
                    {QStringLiteral("期初金额")});
    }
    static QStringList balances() {
        // The order of the accounts is fixed: cash, then the two banks. The expected lists in the
        // tests rely on it.
        return {GetCashBalance(kCash), GetCashBalance(kIcbc), GetCashBalance(kCcb)};
    }
    static Rows entries() {
        // Sorted by id, so the rows come in the order in which they were entered, whatever their
        // dates are.
        return rows(
            "select gl_djh, fy_rq, fy_lx, fy_je, fy_kmmc, fy_chk, u_sn, de_sn, fy_flag, fy_sc, fy_note "
            "from jxc_yyfy order by id");
    }
    // Opens the window from the main window's 费用及收入 button and runs the script in it.
    void inWindow(const std::function<void(TF_Fyjsr&)>& script) {
        // The script has to be registered before the click, because the click returns only after
        // the modal window has closed. The flag catches the case where the button opened nothing
        // and the checks inside the script never ran.
        TF_MainForm form;
        bool ran = false;
        modal.expect("TF_Fyjsr", [&](QDialog& d) -> int {
            ran = true;
            // The cast relies on the class name given to expect() above; a script is meant for
            // that window type alone.
            script(static_cast<TF_Fyjsr&>(d));
            return int(QDialog::Rejected);
        });
        Drive::click(&form, "btn_Menu5_Right1");
        EXPECT_TRUE(ran);
        // Verified after the window has closed, when the whole script has run, so that an
        // expectation left over shows up here and not in a later window.
        modal.verify();
        messages.verify();
    }
    // The entry dialog's script: the values typed, then "确定(F5)".
    struct Typed {
        // The amount is typed in each case. An empty text or an invalid date means that the field
        // is left as the dialog shows it, which is how a modification changes some values and
        // keeps the others.
        double amount = 0;
        QString account, dept, handler, note;
        QDate date;
    };
    void expectEntry(const QString& dialog, const Typed& t) {
        // The values are captured by copy, because the script runs later, when the click opens the
        // dialog, and the caller's temporary is gone by then.
        modal.expect(dialog, [t](QDialog& a) -> int {
            Drive::get<QDoubleSpinBox>(&a, "edtAmount")->setValue(t.amount);
            if (!t.account.isEmpty()) Drive::get<QComboBox>(&a, "comAccount")->setCurrentText(t.account);
            if (!t.dept.isEmpty()) Drive::get<QComboBox>(&a, "comDept")->setCurrentText(t.dept);
            if (!t.handler.isEmpty()) Drive::get<QComboBox>(&a, "comUser")->setCurrentText(t.handler);
            if (t.date.isValid()) Drive::get<QDateEdit>(&a, "dtpDate")->setDate(t.date);
            if (!t.note.isEmpty()) {
                // Typing adds to what the field already holds, and a dialog opened to modify an
                // entry can hold the old note, so the field is emptied first.
                Drive::get<QLineEdit>(&a, "edtNote")->clear();
                Drive::type(&a, "edtNote", t.note);
            }
            // The key saves and closes the dialog, so its own result is handed back. A refused
            // save would leave it open.
            Drive::key(&a, Qt::Key_F5);
            return a.result();
        });
    }
    // Holds the printed jobs in order. Tests look at the last one, either as PDF text or through
    // its variables.
    RecordingReportPrinting printing;
};

// An expense paid in cash and an income received on a bank account, each entered, approved,
// cancelled, modified, approved again, cancelled and deleted through the window: the entry rows, the
// journal rows and the running balances of the accounts after every step.
TEST_F(EntryWindow, ExpenseOnCashAndIncomeOnBankThroughEveryStep) {
    // Two movements give the entries something to stack on: 500 in cash and 1000 on the bank
    // account. The receipt is dated after the income entered below, so approving that income has
    // to change the balance of a row already there.
    booked(kCash, "2026-12-12", "XS26121210001", QStringLiteral("商品销售"), "500");
    booked(kIcbc, "2026-12-14", "SK26121410001", QStringLiteral("收款单"), "1000");
    // Taken before anything is entered, to show later that saving an entry alone leaves the
    // journal as it was.
    const Rows before = journal();
    const QString check = QStringLiteral("您确定要审核当前信息吗！");
    const QString cancel = QStringLiteral("您确定要取消审核当前信息吗！");

    inWindow([&](TF_Fyjsr& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("费用及收入"));
        auto* tabs = Drive::get<QTabWidget>(&w, "cxPage");
        EXPECT_EQ(tabs->currentIndex(), 1); // the statistics page first, in detail mode
        EXPECT_FALSE(w.summaryShown());
        EXPECT_EQ(Drive::get<QDateEdit>(&w, "date1")->date(), QDate(2026, 12, 1));
        // Entries waiting for approval are handled on the first page, so the test turns to it
        // before using its buttons.
        tabs->setCurrentIndex(0);
        QTableView* pending = w.pendingPage().grid();
        QTableView* detail = Drive::get<QTableView>(&w, "gridDetail");

        // An expense saved without touching the account list goes through no account.
        modal.expect("TF_Fyjsr_Add", [&](QDialog& a) -> int {
            EXPECT_EQ(a.windowTitle(), QStringLiteral("费用信息"));
            EXPECT_EQ(Drive::get<QComboBox>(&a, "comAccount")->currentText(), kNoAccount);
            EXPECT_EQ(Drive::get<QComboBox>(&a, "comLx")->currentText(), QStringLiteral("费用"));
            // The two departments take positions 0 and 1, and the item for adding a new one
            // follows them at position 2.
            EXPECT_EQ(Drive::get<QComboBox>(&a, "comDept")->itemText(2), kNewDept);
            Drive::get<QComboBox>(&a, "comAccount")->setCurrentText(kCash);
            // The amount is typed without a sign. The kind of entry decides it: 100 typed here is
            // stored as -100, while the 250.5 of the income below stays positive.
            Drive::get<QDoubleSpinBox>(&a, "edtAmount")->setValue(100);
            Drive::type(&a, "edtNote", QStringLiteral("水电费"));
            // Saved with the button here and with the key F5 in the income below, so both ways of
            // saving are used.
            Drive::click(&a, "btnOK");
            return a.result();
        });
        Drive::click(&w, "btnAddFy");
        // The date chosen here goes into the number as well: an income dated 2026-12-10 becomes
        // SR26121010001 although the expense entered just before it is numbered for 2026-12-16.
        expectEntry("TF_Fyjsr_Add1", {250.5, kIcbc, QStringLiteral("销售部"), QStringLiteral("李四"),
                                      QStringLiteral("维修收入"), QDate(2026, 12, 10)});
        Drive::click(&w, "btnAddSr");
        EXPECT_EQ(w.pendingList().rowCount(), 2);
        // Both rows are unapproved, with fy_chk 0. The flag in fy_flag is 1 for the expense and 2
        // for the income, and the expense has kept the default handler and department.
        EXPECT_EQ(entries(), (Rows{row({"FY26121610001", "2026-12-16", "费用", "-100", "现金", "0", "100001",
                                        "100001", "1", "费用", "水电费"}),
                                   row({"SR26121010001", "2026-12-10", "收入", "250.5", "工行帐号", "0",
                                        "100002", "100002", "2", "收入", "维修收入"})}));
        // Money moves on approval and not on saving, so the journal must still equal the copy
        // taken at the start.
        EXPECT_EQ(journal(), before);

        // Turns to the pending page, focuses the entry and answers yes. The answer has to be
        // registered before the click, since the question comes up while the click is being
        // handled.
        const auto approve = [&](const QString& no) {
            tabs->setCurrentIndex(0);
            focusRow(pending, w.pendingList(), "gl_djh", no);
            messages.expectAsk(check, true);
            Drive::click(&w, "btnCheck");
        };
        // Works on the other page, because an approved entry leaves the pending list and is found
        // in the detail list.
        const auto unapprove = [&](const QString& no) {
            tabs->setCurrentIndex(1);
            focusRow(detail, w.detailList(), "gl_djh", no);
            messages.expectAsk(cancel, true);
            Drive::click(&w, "btnUnCheck");
        };
        // Registers the entry dialog before clicking. The name of the dialog differs between the
        // kinds: TF_Fyjsr_Add for an expense, TF_Fyjsr_Add1 for an income.
        const auto modify = [&](const QString& no, const QString& dialog, const Typed& t) {
            tabs->setCurrentIndex(0);
            focusRow(pending, w.pendingList(), "gl_djh", no);
            expectEntry(dialog, t);
            Drive::click(&w, "btnModi");
        };
        // Looks for the entry in the pending list, so an approved one has to be cancelled before
        // it can be removed this way.
        const auto remove = [&](const QString& no) {
            tabs->setCurrentIndex(0);
            focusRow(pending, w.pendingList(), "gl_djh", no);
            messages.expectAsk(QStringLiteral("您确定要删除该信息吗！"), true);
            Drive::click(&w, "btnDele");
        };

        // One action with the complete state expected after it. The steps build on each other, so
        // their order matters and a new step changes what the following ones must expect.
        struct Step {
            const char* what;
            std::function<void()> act;
            Rows entryStates; // gl_djh, fy_je, fy_kmmc, fy_chk
            Rows journal;
            QStringList balances; // 现金, 工行帐号, 建行帐号
        };
        // Serves in every step, as no cash movement is ever dated before it and its balance stays
        // 500. The receipt below is reused only while no income stands before it; otherwise its
        // balance is written out anew.
        const QStringList sale = row({"现金", "2026-12-12", "XS26121210001", "商品销售", "500", "500"});
        const QStringList receipt =
            row({"工行帐号", "2026-12-14", "SK26121410001", "收款单", "1000", "1000"});
        // Approving the expense takes cash from 500 to 400. Approving the income puts 250.5 on the
        // bank account before the receipt, whose balance goes from 1000 to 1250.5. Each
        // cancellation removes the row again and brings the balances back to 500 and 1000.
        const Step steps[] = {
            {"approve the expense",
             [&] { approve(kFy); },
             {row({"FY26121610001", "-100", "现金", "1"}), row({"SR26121010001", "250.5", "工行帐号", "0"})},
             {sale, receipt, row({"现金", "2026-12-16", "FY26121610001", "费用付款", "-100", "400"})},
             {"400", "1000", "0"}},
            // Back-dated: the later receipt of the account is rebalanced.
            {"approve the income",
             [&] { approve(kSr); },
             {row({"FY26121610001", "-100", "现金", "1"}), row({"SR26121010001", "250.5", "工行帐号", "1"})},
             {row({"工行帐号", "2026-12-10", "SR26121010001", "收入收款", "250.5", "250.5"}), sale,
              row({"工行帐号", "2026-12-14", "SK26121410001", "收款单", "1000", "1250.5"}),
              row({"现金", "2026-12-16", "FY26121610001", "费用付款", "-100", "400"})},
             {"400", "1250.5", "0"}},
            {"cancel the expense",
             [&] { unapprove(kFy); },
             {row({"FY26121610001", "-100", "现金", "0"}), row({"SR26121010001", "250.5", "工行帐号", "1"})},
             {row({"工行帐号", "2026-12-10", "SR26121010001", "收入收款", "250.5", "250.5"}), sale,
              row({"工行帐号", "2026-12-14", "SK26121410001", "收款单", "1000", "1250.5"})},
             {"500", "1250.5", "0"}},
            {"cancel the income",
             [&] { unapprove(kSr); },
             {row({"FY26121610001", "-100", "现金", "0"}), row({"SR26121010001", "250.5", "工行帐号", "0"})},
             {sale, receipt},
             {"500", "1000", "0"}},
            {"modify the expense onto another account",
             [&] {
                 // Changes the amount and the account and leaves the rest. The entry is
                 // unapproved, so the journal and the balances stay as they are although the
                 // account is now another one.
                 modify(kFy, "TF_Fyjsr_Add", {80, kCcb, {}, {}, {}, {}});
             },
             {row({"FY26121610001", "-80", "建行帐号", "0"}),
              row({"SR26121010001", "250.5", "工行帐号", "0"})},
             {sale, receipt},
             {"500", "1000", "0"}},
            {"modify the income to a later day",
             [&] {
                 // The account is left empty and so stays the same. The number also stays: the
                 // entry keeps SR26121010001 although its date is now 2026-12-15.
                 modify(kSr, "TF_Fyjsr_Add1", {300, {}, {}, {}, {}, QDate(2026, 12, 15)});
             },
             {row({"FY26121610001", "-80", "建行帐号", "0"}), row({"SR26121010001", "300", "工行帐号", "0"})},
             {sale, receipt},
             {"500", "1000", "0"}},
            {"approve both again",
             [&] {
                 // The amounts and accounts of the modification are the ones booked. The bank
                 // account receives 300 after the receipt and shows 1300, and the third account
                 // goes from 0 to -80, so an expense may take an account below zero.
                 approve(kFy);
                 approve(kSr);
             },
             {row({"FY26121610001", "-80", "建行帐号", "1"}), row({"SR26121010001", "300", "工行帐号", "1"})},
             {sale, receipt, row({"工行帐号", "2026-12-15", "SR26121010001", "收入收款", "300", "1300"}),
              row({"建行帐号", "2026-12-16", "FY26121610001", "费用付款", "-80", "-80"})},
             {"500", "1300", "-80"}},
            {"cancel and delete both",
             [&] {
                 // Both are cancelled first, which returns them to the pending list where the
                 // deletion looks for them. At the end there are no entry rows and the journal
                 // equals its state before the test.
                 unapprove(kFy);
                 unapprove(kSr);
                 remove(kFy);
                 remove(kSr);
             },
             {},
             {sale, receipt},
             {"500", "1000", "0"}},
        };
        for (const Step& s : steps) {
            s.act();
            // Checked after each step, so a question that did not come up is reported with the
            // step that should have raised it.
            messages.verify();
            EXPECT_EQ(rows("select gl_djh, fy_je, fy_kmmc, fy_chk from jxc_yyfy order by id"), s.entryStates)
                << s.what;
            EXPECT_EQ(journal(), s.journal) << s.what;
            EXPECT_EQ(balances(), s.balances) << s.what;
        }
        EXPECT_EQ(w.pendingList().rowCount(), 0);
    });
}

// Approval on saving, off and on: the same expense saved by an operator without the approval right.
TEST_F(EntryWindow, ApproveOnSavingOffAndOn) {
    // The one zero is the fifteenth digit, the right to approve. Everything else is granted, so a
    // disabled approval button can only come from that right.
    addOperator("200001", "clerk", "", "11111111111111011111");
    loginAs("clerk");
    // With the setting at 0 the saved entry stays pending and books nothing. With 1 the same entry
    // is approved at once, leaves the pending list empty and takes 50 from cash, which gives a
    // balance of -50.
    struct Case {
        const char* shdj;
        const char* state;
        int pending;
        Rows journal;
    };
    const Case cases[] = {
        {"0", "0", 1, {}},
        {"1", "1", 0, {row({"现金", "2026-12-16", "FY26121610001", "费用付款", "-50", "-50"})}},
    };
    for (const Case& c : cases) {
        // Clears the entry of the previous round so that the new one is numbered FY26121610001
        // again, the number both rounds look up.
        RunSql("delete from jxc_yyfy");
        // Set before the window opens, so the window works with the setting from the start.
        SysParams().cs_shdj = QString::fromLatin1(c.shdj);
        inWindow([&](TF_Fyjsr& w) {
            Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(0);
            // The operator holds rcgl 7 but not 15: no approval from the list.
            EXPECT_FALSE(Drive::get<QPushButton>(&w, "btnCheck")->isEnabled()) << c.shdj;
            EXPECT_FALSE(Drive::get<QPushButton>(&w, "btnUnCheck")->isEnabled()) << c.shdj;
            // The same entry in both rounds. In the second it is approved through saving, although
            // the operator cannot use the approval button.
            expectEntry("TF_Fyjsr_Add", {50, kCash, {}, {}, {}, {}});
            Drive::click(&w, "btnAddFy");
            EXPECT_EQ(w.pendingList().rowCount(), c.pending) << c.shdj;
        });
        EXPECT_EQ(value("select fy_chk from jxc_yyfy where gl_djh=?", {kFy}), c.state) << c.shdj;
        EXPECT_EQ(journal(), c.journal) << c.shdj;
        if (!c.journal.isEmpty()) {
            // The journal row carries the names of the handler and the department, not their
            // numbers, and in a_name the operator who was logged in.
            EXPECT_EQ(
                rows("select u_name, ghs_name, xj_note, a_name, xj_chk from jxc_xjyh where gl_djh=?", {kFy}),
                (Rows{row({"默认员工", "默认部门", "", "clerk", "1"})}));
        }
        // Deleting by SQL does not touch the stored balances, so they are recalculated from the
        // first day on. Otherwise the -50 could remain in the cash balance.
        RunSql("delete from jxc_xjyh where gl_djh=?", {kFy});
        RecalcCashBalances(kCash, "2026-12-01");
    }
}

// Rows that other documents' approvals wrote are listed among the approved entries, but the
// cancellation button and menu item do nothing and write nothing for them.
TEST_F(EntryWindow, RowsOfOtherDocumentsAreListedButNeverCancelled) {
    // The cost of a gift exchange, and the freight a purchase paid with its cash row.
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, de_sn, fy_kmmc, "
           "fy_chk, fy_flag) values ('DH26121510001', '2026-12-15', ?, -30, '100001', ?, 'admin', ?, "
           "'100001', ?, "
           "'1', '1')",
           {QStringLiteral("费用"), QStringLiteral("赠品兑换成本"), QStringLiteral("费用"), kCash});
    // Like the row above it this one is approved and dated within the period. Unlike that one it
    // has a matching journal row, written below, so a cancellation that took effect would be seen
    // in both tables.
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, de_sn, fy_kmmc, "
           "fy_chk, fy_flag) values ('CJ26121510001', '2026-12-15', ?, -20, '100001', ?, 'admin', ?, "
           "'100001', ?, "
           "'1', '1')",
           {QStringLiteral("运费"), QStringLiteral("采购进货单产生的运费"), QStringLiteral("费用"), kCash});
    booked(kCash, "2026-12-15", "CJ26121510001", QStringLiteral("费用付款"), "-20");
    // All columns are read, so a change to any field of these rows makes the later comparison
    // fail, and not just a change of state.
    const Rows entryRows = rows("select * from jxc_yyfy order by id");
    const Rows cashRows = rows("select * from jxc_xjyh order by id");
    inWindow([&](TF_Fyjsr& w) {
        EXPECT_EQ(w.detailList().rowCount(), 2);
        QTableView* detail = Drive::get<QTableView>(&w, "gridDetail");
        for (const QString& no : {QStringLiteral("DH26121510001"), QStringLiteral("CJ26121510001")}) {
            focusRow(detail, w.detailList(), "gl_djh", no);
            // No question is registered for this click, since the window should do nothing at all
            // for such a row.
            Drive::click(&w, "btnUnCheck");
            QMenu* menu = w.findChild<QMenu*>("popupStat");
            ASSERT_TRUE(menu);
            // The item is triggered if the menu offers it. Either way the two comparisons below
            // must find both tables unchanged.
            if (QAction* a = Drive::menuItem(menu, QStringLiteral("取消审核(&Z)"))) a->trigger();
            EXPECT_EQ(rows("select * from jxc_yyfy order by id"), entryRows) << no.toStdString();
            EXPECT_EQ(rows("select * from jxc_xjyh order by id"), cashRows) << no.toStdString();
        }
    });
    // The routine itself refuses them without a word.
    EXPECT_EQ(UnapproveEntry("DH26121510001").text, QString());
    // A refusal shows in ok alone; the text is empty, so a caller has nothing to display. The
    // journal row of the freight must survive the direct call too.
    EXPECT_FALSE(UnapproveEntry("CJ26121510001").ok);
    EXPECT_EQ(rows("select * from jxc_xjyh order by id"), cashRows);
}

namespace {
// Builds the input for AddEntry without the dialog. The amount is given without a sign, the
// handler is fixed to 100001, and without an account the entry goes through none, so its approval
// writes no journal row.
EntryInput entry(EntryKind kind, const char* type, const char* dept, const char* amount, const char* date,
                 const QString& account = kNoAccount, const QString& note = QString()) {
    EntryInput in;
    in.kind = kind;
    in.type = QString::fromUtf8(type);
    in.userSn = QStringLiteral("100001");
    in.deptSn = QString::fromLatin1(dept);
    in.amount = Decimal::fromString(amount);
    in.date = QString::fromLatin1(date);
    in.account = account;
    in.note = note;
    return in;
}

// Adds and approves in one go and hands back the number drawn. EXPECT is used because ASSERT
// cannot be used in a function that returns a value.
QString approvedEntry(const EntryInput& in) {
    const EntryResult r = AddEntry(in);
    EXPECT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_TRUE(ApproveEntry(r.docNo).ok) << r.docNo.toStdString();
    return r.docNo;
}

// Sums of a list per type and department name.
std::map<std::pair<QString, QString>, QString> sumsOf(ListModel& list, const QString& amount) {
    // Added up as Decimal so that no rounding creeps in, and turned into text with two places only
    // at the end. The column name is a parameter because the detail list calls its amount fy_je
    // and the summary zje.
    std::map<std::pair<QString, QString>, Decimal> sums;
    for (int r = 0; r < list.rowCount(); ++r)
        sums[{list.text(r, "fy_lx"), list.text(r, "de_name")}] += Decimal::fromString(list.text(r, amount));
    std::map<std::pair<QString, QString>, QString> out;
    for (const auto& [key, sum] : sums)
        out[key] = sum.toString(2);
    return out;
}
} // namespace

// One fixture of approved entries of both kinds, a posting's freight row, a pending entry and one
// outside the period: the detail list and the summary add up to the same totals per type and
// department, also after a department filter and after a type was renamed.
TEST_F(EntryWindow, StatisticsDetailAndSummaryAgreePerTypeAndDepartment) {
    // These five entries fall within the window's period, which starts on 2026-12-01. Two of them
    // share a type and a department, 300 and 20, so the summary has something to add up.
    approvedEntry(entry(EntryKind::Expense, "费用", "100001", "100", "2026-12-02"));
    approvedEntry(entry(EntryKind::Expense, "费用", "100002", "40", "2026-12-03"));
    approvedEntry(entry(EntryKind::Expense, "运费", "100001", "15.5", "2026-12-05"));
    approvedEntry(entry(EntryKind::Income, "收入", "100002", "300", "2026-12-06"));
    approvedEntry(entry(EntryKind::Income, "收入", "100002", "20", "2026-12-07"));
    // Dated one day before the period begins. If it were counted, the first sum would be -105.00
    // instead of -100.00.
    approvedEntry(entry(EntryKind::Expense, "费用", "100001", "5", "2026-11-30"));
    // Left unapproved. If it were counted, the first sum would be -107.00, so this entry and the
    // one before it can be told apart in a failure.
    ASSERT_TRUE(AddEntry(entry(EntryKind::Expense, "费用", "100001", "7", "2026-12-08")).outcome.ok);
    // A row as a purchase leaves it: approved and already negative. It joins the 15.5 of the same
    // type and department, which gives -35.50.
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, u_sn, a_name, fy_sc, de_sn, fy_kmmc, fy_chk, "
           "fy_flag) values ('CJ26120810001', '2026-12-08', ?, -20, '100001', 'admin', ?, '100001', ?, '1', "
           "'1')",
           {QStringLiteral("运费"), QStringLiteral("费用"), kCash});
    // Through no account: approved without a journal row.
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh like 'FY%' or gl_djh like 'SR%'"), "0");
    using Sums = std::map<std::pair<QString, QString>, QString>;
    const QString dflt = QStringLiteral("默认部门"), sales = QStringLiteral("销售部");

    inWindow([&](TF_Fyjsr& w) {
        auto* summary = Drive::get<QRadioButton>(&w, "rbSummary");
        auto* detail = Drive::get<QRadioButton>(&w, "rbDetail");
        // Compares both views with the same expected sums and the same total. The search is
        // clicked again on each call, because the filter or the type names have changed in
        // between.
        const auto both = [&](const Sums& expected, const char* total, const char* what) {
            detail->setChecked(true);
            Drive::click(&w, "btnSearch2");
            EXPECT_EQ(sumsOf(w.detailList(), "fy_je"), expected) << what;
            summary->setChecked(true);
            // This sum would merge two lines of the same pair and hide a split, which is why the
            // number of rows is checked as well.
            EXPECT_EQ(sumsOf(w.summaryList(), "zje"), expected) << what;
            // One line per pair.
            EXPECT_EQ(w.summaryList().rowCount(), int(expected.size())) << what;
            EXPECT_EQ(w.summaryList().sum("zje").toString(2), total) << what;
            EXPECT_EQ(w.detailList().sum("fy_je").toString(2), total) << what;
        };
        // The total follows from the four sums: -100 - 40 - 35.5 + 320 = 144.50.
        both({{{QStringLiteral("费用"), dflt}, "-100.00"},
              {{QStringLiteral("费用"), sales}, "-40.00"},
              {{QStringLiteral("运费"), dflt}, "-35.50"},
              {{QStringLiteral("收入"), sales}, "320.00"}},
             "144.50", "all");
        // In the types' order, with each type's note.
        EXPECT_EQ(w.summaryList().text(0, "fy_lx"), QStringLiteral("费用"));
        // Row 2 is the freight type: the two lines of the first type, one per department, come
        // before it.
        EXPECT_EQ(w.summaryList().text(2, "fy_note"), QStringLiteral("运费支出"));
        EXPECT_EQ(w.summaryList().text(3, "fy_lx"), QStringLiteral("收入"));

        // Freight was booked on the default department only, so its line disappears and 320 - 40 =
        // 280.00 remains.
        Drive::get<QComboBox>(&w, "comDept2")->setCurrentText(sales);
        both({{{QStringLiteral("费用"), sales}, "-40.00"}, {{QStringLiteral("收入"), sales}, "320.00"}},
             "280.00", "one department");
        // The first item lifts the filter, so the rename below is checked against all departments
        // again.
        Drive::get<QComboBox>(&w, "comDept2")->setCurrentIndex(0);

        // A renamed type takes its entries along: the summary keeps them under the new name.
        const QString id = value("select id from jxc_fylx where fy_lx=?", {QStringLiteral("运费")});
        ASSERT_TRUE(
            ModifyEntryType(id.toLongLong(), QStringLiteral("物流费"), QStringLiteral("运费支出")).ok);
        // Same amounts as in the first comparison. The freight line appears once, under the new
        // name, so neither its own entry nor the purchase's row was left behind under the old one.
        both({{{QStringLiteral("费用"), dflt}, "-100.00"},
              {{QStringLiteral("费用"), sales}, "-40.00"},
              {{QStringLiteral("物流费"), dflt}, "-35.50"},
              {{QStringLiteral("收入"), sales}, "320.00"}},
             "144.50", "renamed type");
    });
}

// The type list and its editor, and the department list, reached from the entry dialog; the
// dialog's refusals in their order.
TEST_F(EntryWindow, TypesAndDepartmentsFromTheEntryDialog) {
    // One entry of this type is enough to make it a type in use, which the list must later refuse
    // to delete.
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, fy_chk, fy_flag) values ('CJ26120810001', "
           "'2026-12-08', ?, -20, '1', '1')",
           {QStringLiteral("运费")});
    inWindow([&](TF_Fyjsr& w) {
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(0);
        modal.expect("TF_Fyjsr_Add", [&](QDialog& a) -> int {
            // The scripts are nested as the windows are: each inner dialog is registered inside
            // the script of the one that opens it, just before the click.
            modal.expect("TF_Fylx", [&](QDialog& l) -> int {
                auto& list = static_cast<TListWindow&>(l);
                EXPECT_EQ(l.windowTitle(), QStringLiteral("类型"));
                EXPECT_EQ(list.list().rowCount(), 3); // the expense types only
                modal.expect("TF_Fylx_Sele", [&](QDialog& s) -> int {
                    EXPECT_EQ(s.windowTitle(), QStringLiteral("类型设置"));
                    Drive::type(&s, "edtName", QStringLiteral("房租"));
                    Drive::type(&s, "edtNote", QStringLiteral("门店房租"));
                    Drive::key(&s, Qt::Key_F5);
                    return s.result();
                });
                Drive::click(&l, "btnAdd");
                // The name of an income type cannot become an expense type.
                modal.expect("TF_Fylx_Sele", [&](QDialog& s) -> int {
                    // The editor starts empty again and does not keep the name added before.
                    EXPECT_EQ(Drive::get<QLineEdit>(&s, "edtName")->text(), QString());
                    Drive::type(&s, "edtName", QStringLiteral("收入"));
                    messages.expectInfo(QStringLiteral("类型已经存在，不能加入！"));
                    Drive::click(&s, "btnOK");
                    // The refusal leaves the editor open for another try, so the script has to
                    // close it itself.
                    EXPECT_TRUE(s.isVisible());
                    Drive::click(&s, "btnExit");
                    return s.result();
                });
                Drive::click(&l, "btnAdd");
                struct Refusal {
                    const char* type;
                    const char* text;
                };
                // Two different reasons to refuse: the first type is built in, the second has an
                // entry, the row inserted at the start of the test.
                for (const Refusal& r : {Refusal{"费用", "系统内置类型，不能删除！"},
                                         Refusal{"运费", "该项目类型已发生业务，不能删除！"}}) {
                    EXPECT_TRUE(list.selectWhere("fy_lx", QString::fromUtf8(r.type)));
                    messages.expectInfo(QString::fromUtf8(r.text));
                    Drive::click(&l, "btnDele");
                }
                // This type is neither built in nor in use, so it can go. With one type added and
                // one deleted the list is back at 3.
                EXPECT_TRUE(list.selectWhere("fy_lx", QStringLiteral("包装费")));
                messages.expectAsk(QStringLiteral("您确定要删除该类型信息吗！"), true);
                Drive::click(&l, "btnDele");
                EXPECT_EQ(list.list().rowCount(), 3);
                Drive::click(&l, "btnExit");
                return l.result();
            });
            Drive::click(&a, "btnLx");
            // Read after the type list has closed: the dialog has taken over the changes. The new
            // type stands last, the deleted one is gone and the first is selected.
            auto* types = Drive::get<QComboBox>(&a, "comLx");
            EXPECT_EQ(types->count(), 3);
            EXPECT_EQ(types->itemText(2), QStringLiteral("房租"));
            EXPECT_EQ(types->currentIndex(), 0);

            // "添加新部门..." opens the department list; its "确定" hands the focused department back.
            auto* dept = Drive::get<QComboBox>(&a, "comDept");
            modal.expect("TF_Dept", [&](QDialog& d) -> int {
                // Checked while the department list is open: it sees which dialog opened it, and
                // the selection in that dialog has already been cleared, so the item for adding is
                // not kept as if it were a department.
                EXPECT_EQ(session().OpenerCode, QStringLiteral("fyjsr_add"));
                EXPECT_EQ(dept->currentIndex(), -1);
                EXPECT_TRUE(static_cast<TListWindow&>(d).selectWhere("de_name", QStringLiteral("销售部")));
                Drive::click(&d, "btnOK");
                return d.result();
            });
            dept->setCurrentIndex(dept->findText(kNewDept));
            // Setting the index from code does not emit activated(), which Qt sends only when the
            // user picks an item. The test emits it to start the same handling.
            emit dept->activated(dept->currentIndex());
            EXPECT_EQ(dept->currentText(), QStringLiteral("销售部"));
            // The module code belongs to the entry dialog again once the department list has
            // closed.
            EXPECT_EQ(session().ModuleCode, QStringLiteral("fy_add"));

            // The checks in their order; a refused save keeps the dialog open.
            dept->setCurrentIndex(dept->findText(kNewDept));
            // Amount and department are both missing here, but only the amount is reported. The
            // department's message comes once 10 has been entered.
            messages.expectInfo(QStringLiteral("金额必须填写！"));
            Drive::click(&a, "btnOK");
            Drive::get<QDoubleSpinBox>(&a, "edtAmount")->setValue(10);
            messages.expectInfo(QStringLiteral("请选择部门！"));
            Drive::click(&a, "btnOK");
            EXPECT_TRUE(a.isVisible());
            Drive::click(&a, "btnExit");
            return a.result();
        });
        Drive::click(&w, "btnAddFy");
    });
    // No expense was stored, as both saves were refused. The new type did stay: it was saved by
    // its own editor and does not depend on the entry dialog.
    EXPECT_EQ(value("select count(*) from jxc_yyfy where gl_djh like 'FY%'"), "0");
    EXPECT_EQ(value("select fy_note from jxc_fylx where fy_lx=?", {QStringLiteral("房租")}),
              QStringLiteral("门店房租"));
}

// The three list prints, the voucher of a stored entry and the voucher of the dialog's values,
// rendered to PDF and read back.
TEST_F(EntryWindow, ListPrintsAndVouchersReadBackFromPdf) {
    // The name set here is printed in front of the voucher's title.
    SysParams().c_jc = QStringLiteral("星河通讯");
    // Stays pending, so it shows in the prints of the first page and must be missing from the
    // totals of the second, which are checked as -120 alone.
    ASSERT_TRUE(AddEntry(entry(EntryKind::Income, "收入", "100002", "300", "2026-12-09", kIcbc,
                               QStringLiteral("押金退回")))
                    .outcome.ok);
    // Approved and dated 2026-12-11, so its number is FY26121110001, the one looked up in the
    // detail list below.
    approvedEntry(
        entry(EntryKind::Expense, "运费", "100001", "120", "2026-12-11", kCash, QStringLiteral("快递")));
    // Checks the print made last and shows its whole text on failure, so each call has to follow
    // directly on the print it is about.
    const auto contains = [&](const QStringList& parts, const char* what) {
        const QString text = pdfText(printing);
        for (const QString& p : parts)
            EXPECT_TRUE(text.contains(p)) << what << ": " << p.toStdString() << "\n" << text.toStdString();
    };
    inWindow([&](TF_Fyjsr& w) {
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(0);
        Drive::click(&w, "btnPrint");
        contains({QStringLiteral("待审核费用及收入明细表"),
                  QStringLiteral("统计日期：2026-12-01 至 2026-12-16"), QStringLiteral("打印日期："),
                  QStringLiteral("摘要"), QStringLiteral("收入"), QStringLiteral("押金退回")},
                 "pending list");
        EXPECT_EQ(totalsLine(pdfText(printing)), QStringLiteral("金额合计：￥300.00"));
        Drive::click(&w, "btnView");
        // An income gives the receipt form of the voucher, with 300.00 written out in formal
        // Chinese numerals. The date on it is the current day, 2026-12-16, and not the entry's own
        // 2026-12-09.
        contains({QStringLiteral("星河通讯收款单"), QStringLiteral("叁佰元"),
                  QStringLiteral("经办人：默认员工"), QStringLiteral("操作员：admin"),
                  QStringLiteral("开票日期：2026-12-16")},
                 "pending voucher");

        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(1);
        Drive::click(&w, "btnPrint2");
        contains({QStringLiteral("费用及收入明细表"), QStringLiteral("快递")}, "detail list");
        // The minus sign stands in front of the currency sign. The voucher of the same entry below
        // writes the amount out without a sign, since its title already says payment.
        EXPECT_EQ(totalsLine(pdfText(printing)), QStringLiteral("金额合计：-￥120.00"));
        focusRow(Drive::get<QTableView>(&w, "gridDetail"), w.detailList(), "gl_djh",
                 QStringLiteral("FY26121110001"));
        Drive::click(&w, "btnView2");
        contains({QStringLiteral("星河通讯付款单"), QStringLiteral("壹佰贰拾元"), QStringLiteral("运费")},
                 "stored voucher");
        // Viewed from the list the voucher names no account.
        EXPECT_EQ(printing.jobs.last().variables.value("fkfs"), QString());
        Drive::get<QRadioButton>(&w, "rbSummary")->setChecked(true);
        Drive::click(&w, "btnPrint2");
        contains({QStringLiteral("费用及收入统计表"), QStringLiteral("类别名称"), QStringLiteral("附加说明"),
                  QStringLiteral("运费支出")},
                 "summary list");
        // Same total as in the detail print: both views cover the one approved entry.
        EXPECT_EQ(totalsLine(pdfText(printing)), QStringLiteral("金额合计：-￥120.00"));

        // The summary shown goes to the workbook as the grid shows it.
        QTemporaryDir dir;
        // Both this object and the folder end with the script, so the chooser is put in place just
        // before the export and replaced right after it.
        ExportTo files;
        files.path = dir.filePath("summary.xls");
        SetUiSeams({nullptr, nullptr, &files});
        Drive::click(&w, "btnExport2");
        // Static because the pointer set below stays in use after this script has ended.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        EXPECT_EQ(files.seenFilter, "(*.xls)");
        SheetTable sheet;
        QString error;
        // Read back from the file itself, so that the header and the row are checked as they were
        // written.
        ASSERT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
        EXPECT_EQ(sheet.header, (QStringList{QStringLiteral("部门名称"), QStringLiteral("项目名称"),
                                             QStringLiteral("总金额"), QStringLiteral("附加说明")}));
        // One line, for the approved freight. The pending income is not part of the statistics.
        ASSERT_EQ(sheet.rows.size(), 1);
        EXPECT_EQ(sheet.rows[0].value(0), QStringLiteral("默认部门"));
        EXPECT_EQ(sheet.rows[0].value(1), QStringLiteral("运费"));
        EXPECT_TRUE(sheet.rows[0].value(2).contains(QStringLiteral("120")))
            << sheet.rows[0].value(2).toStdString();

        // From the dialog, unsaved: the chosen account and the chosen date.
        modal.expect("TF_Fyjsr_Add", [&](QDialog& a) -> int {
            // An amount with a fraction: 1234.5 must be written out down to the tenth, ending in
            // five jiao.
            Drive::get<QDoubleSpinBox>(&a, "edtAmount")->setValue(1234.5);
            Drive::get<QComboBox>(&a, "comAccount")->setCurrentText(kIcbc);
            Drive::get<QDateEdit>(&a, "dtpDate")->setDate(QDate(2026, 12, 10));
            // F4 prints from the fields as they stand. Unlike the vouchers viewed from the lists,
            // this one names the account and carries the date chosen in the dialog.
            Drive::key(&a, Qt::Key_F4);
            contains({QStringLiteral("星河通讯付款单"), QStringLiteral("开票日期：2026-12-10"), kIcbc,
                      QStringLiteral("壹仟贰佰叁拾肆元伍角")},
                     "dialog voucher");
            // Leaves without saving, so at the end there are still just the two entries made at
            // the start.
            Drive::key(&a, Qt::Key_Escape);
            return a.result();
        });
        Drive::click(&w, "btnAddFy");
    });
    EXPECT_EQ(value("select count(*) from jxc_yyfy"), "2");
}

// An entry saved before its account was renamed is approved onto the account as named now; one whose
// account was deleted meanwhile is refused rather than booked outside every balance.
TEST_F(EntryWindow, ApprovalAfterTheAccountWasRenamedOrDeleted) {
    // Both entries stay unapproved while their accounts change. One account is then renamed and
    // the other deleted, so each entry shows one of the two outcomes.
    const EntryResult onIcbc =
        AddEntry(entry(EntryKind::Expense, "费用", "100001", "60", "2026-12-05", kIcbc));
    const EntryResult onCcb = AddEntry(entry(EntryKind::Income, "收入", "100001", "70", "2026-12-05", kCcb));
    ASSERT_TRUE(onIcbc.outcome.ok && onCcb.outcome.ok);
    CashAccountInput renamed;
    const CashAccount icbc = ReadCashAccount("100002");
    // Type and note are carried over, because the input replaces the account's data as a whole and
    // only the name is meant to change.
    renamed.type = icbc.type;
    renamed.name = QStringLiteral("工行基本户");
    renamed.note = icbc.note;
    ASSERT_TRUE(ModifyCashAccount("100002", renamed).ok);
    // Renaming has already rewritten the name in the waiting entry. The approval below books onto
    // the name it finds there, so without this step it would look for an account that no longer
    // exists.
    EXPECT_EQ(value("select fy_kmmc from jxc_yyfy where gl_djh=?", {onIcbc.docNo}),
              QStringLiteral("工行基本户"));
    ASSERT_TRUE(ApproveEntry(onIcbc.docNo).ok);
    EXPECT_EQ(value("select xj_kmmc from jxc_xjyh where gl_djh=?", {onIcbc.docNo}),
              QStringLiteral("工行基本户"));
    // The account had no other movement, so its balance is the expense alone: 0 - 60.
    EXPECT_EQ(GetCashBalance(QStringLiteral("工行基本户")), "-60");

    messages.expectAsk(QStringLiteral("您确定要删除该银行账户吗！"), true);
    // An unapproved entry does not keep its account from being deleted, which is how the case
    // tested next comes about.
    ASSERT_TRUE(DeleteCashAccountAsked("100003").ok);
    const Outcome refused = ApproveEntry(onCcb.docNo);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text, QStringLiteral("账户“建行帐号”已不存在，不能审核！"));
    // The refusal must leave nothing half done: the entry is still pending and no journal row was
    // written.
    EXPECT_EQ(value("select fy_chk from jxc_yyfy where gl_djh=?", {onCcb.docNo}), "0");
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh=?", {onCcb.docNo}), "0");
    // Through no account it goes, once the entry is moved off the deleted one.
    EXPECT_TRUE(ModifyEntry(value("select id from jxc_yyfy where gl_djh=?", {onCcb.docNo}).toLongLong(),
                            entry(EntryKind::Income, "收入", "100001", "70", "2026-12-05"))
                    .ok);
    // Without an account there is nothing to look up, so the approval succeeds, and again no
    // journal row is written.
    EXPECT_TRUE(ApproveEntry(onCcb.docNo).ok);
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh=?", {onCcb.docNo}), "0");
    // The second argument answers the question that the window would otherwise show; here it says
    // yes. The cancellation works although there is no journal row to remove.
    EXPECT_TRUE(UnapproveEntry(onCcb.docNo, [](const QString&, const QString&) { return true; }).ok);
    EXPECT_EQ(value("select fy_chk from jxc_yyfy where gl_djh=?", {onCcb.docNo}), "0");
}

// The pending list's key, pasted with '%', '_' or a quote: bound, and the wildcards match themselves.
// Numbers are drawn per prefix and day.
TEST_F(EntryWindow, PendingKeyIsBoundAndItsWildcardsMatchThemselves) {
    // The third note differs from the second only in the middle character. It would be found too
    // if the underscore in a key stood for any character.
    for (const char* note : {"五折%优惠", "a_b", "axb"})
        ASSERT_TRUE(AddEntry(entry(EntryKind::Expense, "费用", "100001", "1", "2026-12-16", kNoAccount,
                                   QString::fromUtf8(note)))
                        .outcome.ok);
    ASSERT_TRUE(AddEntry(entry(EntryKind::Income, "收入", "100001", "1", "2026-12-16")).outcome.ok);
    // The percent sign is stored in its full-width form. The counter runs from 10001 to 10003 for
    // the expenses, and the income of the same day starts at 10001 again.
    EXPECT_EQ(rows("select gl_djh, fy_note from jxc_yyfy order by id"),
              (Rows{row({"FY26121610001", "五折％优惠"}), row({"FY26121610002", "a_b"}),
                    row({"FY26121610003", "axb"}), row({"SR26121610001", ""})}));
    inWindow([&](TF_Fyjsr& w) {
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(0);
        struct Case {
            const char* key;
            QStringList numbers;
        };
        // As a wildcard, "%" would list all four entries and "a_b" would list "axb" as well. The
        // key with quotes is searched for as plain text and finds nothing, and an empty key sets
        // no condition.
        const Case cases[] = {
            {"%", {"FY26121610001"}},
            {"_", {"FY26121610002"}},
            {"a_b", {"FY26121610002"}},
            {"x' or '1'='1", {}},
            {"", {"FY26121610001", "FY26121610002", "FY26121610003", "SR26121610001"}},
        };
        for (const Case& c : cases) {
            // Typing alone does not search in this test: the key is set first and the button then
            // loads the list that is compared.
            w.pendingPage().keyEdit()->setText(QString::fromUtf8(c.key));
            Drive::click(&w, "btnSearch1");
            QStringList got;
            for (int r = 0; r < w.pendingList().rowCount(); ++r)
                got << w.pendingList().text(r, "gl_djh");
            EXPECT_EQ(got, c.numbers) << c.key;
        }
    });
}

// FY and SR are complete kinds of the registry with a text state and no lines, each found by its
// numbers in the table they share.
TEST_F(EntryWindow, ExpenseAndIncomeAreKindsOfTheRegistry) {
    // One entry of each kind gives the numbers FY26121610001 and SR26121610001, which the lookup
    // below needs.
    ASSERT_TRUE(AddEntry(entry(EntryKind::Expense, "费用", "100001", "1", "2026-12-16")).outcome.ok);
    ASSERT_TRUE(AddEntry(entry(EntryKind::Income, "收入", "100001", "1", "2026-12-16")).outcome.ok);
    for (const char* code : {"FY", "SR"}) {
        const DocKindDef* k = FindKind(code);
        ASSERT_TRUE(k) << code;
        // An empty list means that the kind has all the hooks the registry asks for; otherwise the
        // failure names the missing ones.
        EXPECT_EQ(MissingKindHooks(*k), QStringList()) << code;
        EXPECT_TRUE(k->textState && !k->hasLines() && k->approvable() && k->cancellable()) << code;
        EXPECT_EQ(k->headerTable, "jxc_yyfy");
        // Both kinds name the same header table, so the table cannot tell them apart. The number
        // has to, and the code found must be the one the number begins with.
        const DocKindDef* found = KindOfDocNo(QString::fromLatin1(code) + "26121610001");
        ASSERT_TRUE(found) << code;
        EXPECT_EQ(found->code, code);
    }
}
