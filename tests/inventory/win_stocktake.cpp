// The stocktaking window reached from its main-window button: a count through the picker and the
// count editor, saved pending, approved from the pending page and cancelled on the query page.
#include "dataaccess.h"
#include "hotstatement.h"
#include "transaction.h"
#include "invfixture.h"
#include "kcpd.h"
#include "kcpd_add.h"
#include "mainform.h"
#include "menuregistry.h"
#include "session.h"
#include "windowcatalog.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <sqlite3.h>

namespace {
// Registers the back-office windows on top of the inventory fixture, so that a click on a
// main-window button finds its window. The registry is emptied before and after each test.
class StocktakeWindow : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    void TearDown() override {
        ClearMenuWindows();
        InventoryTest::TearDown();
    }
};
} // namespace

TEST_F(StocktakeWindow, CountSavedApprovedAndCancelledFromTheMainWindow) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Kcpd", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kcpd&>(d);
        // The number is made of PD, the date 26-12-16 and 10001. It is already shown when the
        // window opens, and after saving the window moves on to 10002 with an empty list, ready
        // for the next count.
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "PD26121610001");
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCk")->currentText(), QStringLiteral("主仓库"));

        modal.expect("TF_Kcpd_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Kcpd_Add&>(p);
            const int r = picker.list().find("g_sn", "C1");
            // EXPECT is used inside these handlers because they return int, and a failed ASSERT
            // can only return from a void function.
            EXPECT_GE(r, 0);
            Drive::get<QTableView>(&p, "gridGoods")->setCurrentIndex(picker.list().index(r, 0));
            modal.expect("TF_Kcpd_Sele", [&](QDialog& e) {
                EXPECT_EQ(Drive::get<QLabel>(&e, "lblStock")->text(), "10");
                // The counted quantity starts at the quantity in stock, so an untouched editor
                // means no difference.
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "10");
                // Typed serials: the refused characters never reach the box, blank lines go.
                auto* memo = Drive::get<QPlainTextEdit>(&e, "mSerials");
                Drive::type(&e, "mSerials", "S7!\"%&',=?@[\\]^");
                Drive::key(memo, Qt::Key_Return);
                // Pending events are handled after each Return so that work queued by the text box
                // is done before the next key. The second Return would leave a blank line, and the
                // text checked below shows that it is gone.
                QApplication::processEvents();
                Drive::key(memo, Qt::Key_Return);
                QApplication::processEvents();
                Drive::type(&e, "mSerials", "S8");
                EXPECT_EQ(memo->toPlainText(), "S7\nS8");
                // The quantity follows the serials: two lines make 2. The serials are therefore
                // cleared before a quantity is typed by hand.
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "2");
                memo->clear();
                Drive::get<QLineEdit>(&e, "tsl")->setText("10");
                messages.expectInfo(QStringLiteral("数量不能为负数！"));
                // A refused quantity leaves the editor open, so -1 can be replaced by 12 and
                // confirmed in the same window.
                Drive::get<QLineEdit>(&e, "tsl")->setText("-1");
                Drive::click(&e, "btnOK");
                Drive::get<QLineEdit>(&e, "tsl")->setText("12");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            EXPECT_EQ(picker.staged().rowCount(), 1);
            // The second click on the same goods must stop at this message. The handler for the
            // editor has been used by then and no other is queued.
            messages.expectInfo(QStringLiteral("该商品已加入，不能重复加入！"));
            Drive::click(&p, "btnAddSel");
            Drive::click(&p, "btnOK");
            return p.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(w.lines().rowCount(), 1);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblPdsl")->text(), "12");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblKcsl")->text(), "10");
        // Once the count has a line the warehouse is locked, because the stock figure of 10 beside
        // the count belongs to that warehouse.
        EXPECT_FALSE(Drive::get<QComboBox>(&d, "comCk")->isEnabled());

        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "PD26121610002");
        EXPECT_EQ(w.lines().rowCount(), 0);

        auto* pages = Drive::get<QTabWidget>(&d, "cxPage");
        pages->setCurrentIndex(1);
        // Opening the page loads the saved count and shows its lines without a row being selected
        // by the test.
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingLines().rowCount(), 1);
        messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
        // Triggers the action directly, so no context menu has to be opened. Approval takes the
        // document off the pending list and sets the stock to the counted quantity, from 10 to 12.
        d.findChild<QAction*>("actCheck")->trigger();
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn='100001'"), "12");

        pages->setCurrentIndex(2);
        EXPECT_EQ(w.queryList(false).rowCount(), 1);
        EXPECT_EQ(w.queryLines().rowCount(), 1);
        messages.expectAsk(QStringLiteral("您的操作将取消当前的单据，确认吗？"), true);
        // Cancelling takes the document off the query list. The checks after the window has closed
        // show the rest: status back to 0, stock back from 12 to 10, and no pd rows left in
        // jxc_goodslist.
        Drive::click(&d, "btnCxUncheck");
        EXPECT_EQ(w.queryList(false).rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn4");
    ASSERT_TRUE(ran);
    messages.verify();
    EXPECT_EQ(value("select pd_status from jxc_kcpd where gl_djh='PD26121610001'"), "0");
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn='100001'"), "10");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_flag='pd'"), "0");
}

// "审核全部" of the pending counts asks its own question once; answered No, nothing is approved.
TEST_F(StocktakeWindow, ApproveAllAsksItsOwnQuestion) {
    // Written straight into the table as a header without lines: status 0 is enough for the count
    // to appear on the pending page.
    RunSql("insert into jxc_kcpd (gl_djh, pd_rq, pd_status, ck_sn, a_name) values ('PD26121510001', "
           "'2026-12-15', 0, '100001', 'admin')");
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Kcpd", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kcpd&>(d);
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        messages.expectAsk(
            QStringLiteral(
                "您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"),
            false);
        // The question is queued once with the answer No, so the document must still be pending
        // afterwards, in the list and in the table.
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn4");
    ASSERT_TRUE(ran);
    messages.verify();
    EXPECT_EQ(value("select pd_status from jxc_kcpd"), "0");
}

namespace {
// Kept at namespace level because SQLite calls a plain function, which cannot capture a test's
// variables.
int g_updates = 0;
// Trace callback for SQLite. For a statement event the third argument is the prepared statement,
// and sqlite3_sql gives its text with the placeholders unfilled. Leading blanks and letter case
// are ignored, so each traced statement starting with UPDATE adds one.
int countUpdates(unsigned, void*, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql && QByteArray(sql).trimmed().toLower().startsWith("update")) ++g_updates;
    return 0;
}
} // namespace

// Opening the count editor of a phone with thousands of serials in stock clears their ticks with one
// statement, whatever the number of serials, and lists every one of them unticked.
TEST_F(StocktakeWindow, CountEditorOpensWithOneUpdateForThousandsOfSerials) {
    {
        // One transaction around all the inserts avoids 3000 separate commits. It is committed and
        // its block left before a window opens.
        Transaction t;
        // The rows start with t_sele set to 1, so the editor really has ticks to clear.
        QSqlQuery q = PrepareSql("insert into jxc_tkc (g_sn, t_jhrq, t_xlh, t_sl, ck_sn, t_sele) values "
                                 "('P1', '2026-12-01', ?, 1, ?, 1)");
        // The counter is padded to five digits, so 7 becomes SN00007 and each serial is different.
        for (int i = 0; i < 3000; ++i)
            ExecPrepared(q, {QStringLiteral("SN%1").arg(i, 5, 10, QChar('0')), A});
        t.commit();
    }
    TF_MainForm form;
    bool opened = false;
    modal.expect("TF_Kcpd", [&](QDialog& d) {
        modal.expect("TF_Kcpd_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Kcpd_Add&>(p);
            Drive::get<QTableView>(&p, "gridGoods")->setCurrentIndex(picker.list().index(picker.list().find("g_sn", "P1"), 0));
            // The counter is reset and the trace switched on only now, after the picker has
            // loaded, so it covers just the click that opens the editor.
            g_updates = 0;
            sqlite3_trace_v2(SqliteHandleOf(QSqlDatabase::database(kMainConn)), SQLITE_TRACE_STMT, countUpdates, nullptr);
            modal.expect("TF_Kcpd_Sele", [&](QDialog& e) {
                // Tracing is switched off before anything else in the handler, so the count covers
                // the opening alone. One update per serial would give thousands here instead of 1.
                sqlite3_trace_v2(SqliteHandleOf(QSqlDatabase::database(kMainConn)), 0, nullptr, nullptr);
                opened = true;
                EXPECT_EQ(g_updates, 1);
                auto* list = e.findChild<QListWidget*>();
                EXPECT_TRUE(list);
                if (list) {
                    // The 3000 serials inserted above and three more that P1 already had.
                    EXPECT_EQ(list->count(), 3003);
                    int ticked = 0;
                    for (int i = 0; i < list->count(); ++i)
                        ticked += list->item(i)->checkState() == Qt::Checked;
                    EXPECT_EQ(ticked, 0);
                }
                return int(QDialog::Rejected);
            });
            Drive::click(&p, "btnAddSel");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnAdd");
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn4");
    EXPECT_TRUE(opened);
    // The list shows no ticks, and this confirms that the stored marks were cleared as well,
    // although all the windows were left by cancelling.
    EXPECT_EQ(value("select count(*) from jxc_tkc where t_sele<>0"), "0");
}
