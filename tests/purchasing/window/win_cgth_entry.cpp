/*
 * Drives the purchase return window from its main-window button through the goods picker, the line
 * editor, the pending page and approval, then compares the database with the amounts entered. The
 * fixture supplies an approved receipt to return from, and throughMenu runs a test's script while
 * the window is open. Dialogs and messages are answered by expectations, which must be registered
 * before the click or key that raises them; a dialog opened from another dialog is therefore
 * expected inside the outer one's callback. Documents start as pending with status 0 and move
 * stock, serials, balance and cash on approval, so those tables are read at the end.
 */
#include "cgth.h"
#include "cgth_add.h"
#include "dataaccess.h"
#include "docreport.h"
#include "mainform.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "purchasefixture.h"
#include "report.h"
#include "returnfixture.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "windowcatalog.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {
// QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for user input. The
// signal is emitted by hand so that whatever the editor recalculates on typing runs here too.
void setText(QWidget* w, const QString& name, const QString& text) {
    auto* e = Drive::get<QLineEdit>(w, name);
    e->setText(text);
    emit e->textEdited(text);
}
// Matches column 0 with Qt's default flags, which means from the start of the text and at most one
// hit, so the full goods number should be passed. ASSERT leaves this helper but not the caller,
// whose script goes on with the old selection.
void pickGoods(QDialog& picker, const QString& goods) {
    auto* grid = Drive::get<QTableView>(&picker, "gridGoods");
    const QModelIndexList found = grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, goods);
    ASSERT_FALSE(found.isEmpty()) << goods.toStdString();
    grid->setCurrentIndex(found[0]);
}
// Sorted, so that a comparison depends on which goods are offered and not on the order of the
// grid.
QStringList listed(QDialog& picker) {
    auto* m = Drive::get<QTableView>(&picker, "gridGoods")->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString();
    out.sort();
    return out;
}
// Delivers the event directly and synchronously. The real keyboard focus does not move, so the
// window need not be the active one on the desktop.
void focusIn(QWidget* w) {
    QFocusEvent e(QEvent::FocusIn);
    QApplication::sendEvent(w, &e);
}
// The text must match in full, including the mnemonic, as in "审核单据(&W)". A missing item is
// recorded as a failure and gives null.
QAction* action(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}
const QString kPendingSave = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？");

// Answers the save dialog without showing one. The test sets path before it starts the export.
class SavingFiles : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    QString path, seenFilter;
};
} // namespace

// Each test starts with one approved receipt from supplier 100001: two phones 10010001 at 1000,
// with serials IMEI-A and IMEI-B, and ten cases 10010002 at 5. That makes 2050, the figure behind
// the totals, stock counts and balances below.
class PurchaseReturnEntry : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
        ApprovedReceiptForReturns(messages);
        // A second supplier without a receipt, used where the supplier of a pending return, a
        // picked supplier or a warehouse binding must differ from that of the receipt.
        RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) values ('100002', '二号供货商', "
               "'EH', 0)");
    }
    void TearDown() override {
        // The recorder is a member of this fixture, so the global pointer to it is withdrawn
        // before the fixture is destroyed.
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        PurchaseTest::TearDown();
    }
    // Opens the return window through its main-window button and runs the script in it.
    void throughMenu(const std::function<void(QDialog&, TF_Cgth&)>& script) {
        // A main form is built for each call, so one test can open the return window several times
        // and see it load its data afresh.
        TF_MainForm form;
        bool ran = false;
        modal.expect("TF_Cgth", [&](QDialog& d) {
            ran = true;
            // Both arguments are the same object: the QDialog is for finding widgets by name, the
            // TF_Cgth for the window's own models. The static cast relies on the expectation
            // having matched that window's name.
            script(d, static_cast<TF_Cgth&>(d));
            return int(QDialog::Rejected);
        });
        Drive::click(&form, "btn_Menu1_Btn2");
        // A callback that was not called reports nothing by itself. Without the flag, a button
        // that opens no window would skip every check in the script.
        ASSERT_TRUE(ran);
        // Expectations are verified once the window has closed, before the caller's database
        // checks, so a message or dialog that failed to appear is reported for the call that
        // should have raised it.
        messages.verify();
        modal.verify();
    }
    RecordingReportPrinting printing;
};

// A partial return entered through the picker and the line editor (a serial ticked in the stock
// list, a refused quantity), a line changed on the entry page, printed and previewed, saved pending,
// a pending line changed, and approved through the dialog with less received than due: stock,
// serials, ledger, supplier balance and cash follow.
TEST_F(PurchaseReturnEntry, PartialReturnThroughPickerAndEditor) {
    params("cs_ct=1, cs_kc=0, cs_tax=0");
    throughMenu([&](QDialog& d, TF_Cgth& w) {
        const QString no = Drive::get<QLabel>(&d, "jsn")->text();
        modal.expect("TF_Cgth_Add", [&](QDialog& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("增加商品(采购退货)"));
            EXPECT_EQ(listed(p), (QStringList{"10010001", "10010002"}));
            pickGoods(p, "10010001");
            modal.expect("TF_Cgth_Sele", [&](QDialog& e) {
                // The editor serves three callers, told apart by ModuleCode: "cgth_add" from the
                // picker, "cgth" from the entry page and "cgth_modish" from the pending page.
                EXPECT_EQ(session().ModuleCode, "cgth_add");
                EXPECT_EQ(Drive::get<QLabel>(&e, "lblStock")->text(), "2");
                auto* serials = Drive::get<QListWidget>(&e, "listSerials");
                EXPECT_EQ(serials->count(), 2);
                // The key "B" narrows IMEI-A and IMEI-B to the second, so item 0 is then IMEI-B.
                Drive::get<QLineEdit>(&e, "tSerialKey")->setText("B");
                EXPECT_EQ(serials->count(), 1);
                // EXPECT does not stop the callback, and item(0) is null in an empty list, hence
                // the guard.
                if (serials->count() > 0) serials->item(0)->setCheckState(Qt::Checked);
                // The button copies the ticked serials into the text field, and the quantity
                // follows their number: one serial gives 1.
                Drive::click(&e, "btnSerials");
                EXPECT_EQ(Drive::get<QPlainTextEdit>(&e, "mSerials")->toPlainText(), "IMEI-B");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "1");
                setText(&e, "tgpjjj", "1000");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "ttaxdj")->text(), "1000");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnPick");
            pickGoods(p, "10010002");
            modal.expect("TF_Cgth_Sele", [&](QDialog& e) {
                setText(&e, "tgpjjj", "5");
                // With ten cases in stock, 0 and 11 are the values just outside the permitted
                // range. A refused OK leaves the editor open, so the same dialog is corrected
                // until 4 is accepted.
                setText(&e, "tsl", "0");
                messages.expectInfo(QStringLiteral("退货数量不能为0或负数！"));
                Drive::click(&e, "btnOK");
                setText(&e, "tsl", "11");
                messages.expectInfo(QStringLiteral("库存数量小于退货数量，不能退货！"));
                Drive::click(&e, "btnOK");
                setText(&e, "tsl", "4");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnPick");
            // Both goods are only staged at this point; OK in the picker is what moves them to the
            // return.
            EXPECT_EQ(static_cast<TF_Cgth_Add&>(p).chosen().rowCount(), 2);
            Drive::click(&p, "btnOK");
            return p.result();
        });
        Drive::click(&d, "btnAdd");
        // The staging table jxc_tempspxf must be empty after the picker's OK, or the lines could
        // turn up again. The return then holds one phone at 1000 and four cases at 5, due 1020.
        EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
        ASSERT_EQ(w.lines().rowCount(), 2);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "1020");
        EXPECT_TRUE(Drive::get<QPushButton>(&d, "btnModi")->isVisibleTo(&d));

        // The phone's price is changed on the entry page.
        Drive::get<QTableView>(&d, "cxGrid1View")->setCurrentIndex(w.lines().index(0, 1));
        modal.expect("TF_Cgth_Sele", [&](QDialog& e) {
            EXPECT_EQ(session().ModuleCode, "cgth");
            EXPECT_EQ(Drive::get<QPlainTextEdit>(&e, "mSerials")->toPlainText(), "IMEI-B");
            // Ten less on a single phone takes the amount due from 1020 to 1010. The serial chosen
            // in the picker has to survive this change.
            setText(&e, "tgpjjj", "990");
            Drive::click(&e, "btnOK");
            return e.result();
        });
        Drive::click(&d, "btnModi");
        // The caller's code must be withdrawn once the editor closes, since other windows read the
        // same session field.
        EXPECT_TRUE(session().ModuleCode.isEmpty());
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "1010");

        // Printed and previewed from the screen; the page stays as it is.
        QMenu* print = Drive::get<QPushButton>(&d, "btnPrint")->menu();
        ASSERT_TRUE(print);
        action(print, QStringLiteral("打印单据(&W)"))->trigger();
        action(print, QStringLiteral("预览单据(&X)"))->trigger();
        ASSERT_EQ(printing.jobs.size(), 2);
        EXPECT_FALSE(printing.jobs[0].preview);
        EXPECT_TRUE(printing.jobs[1].preview);
        // "cgth" is the template with prices; a role without the right to see cost prices gets
        // "cgth2" instead.
        EXPECT_EQ(QFileInfo(printing.jobs[0].templateFile).baseName(), "cgth")
            << printing.jobs[0].templateFile.toStdString();
        EXPECT_EQ(printing.jobs[0].variables.value("ghsName"), QStringLiteral("普通供货商"));
        // The amount in words is made from the two-decimal form "1010.00", although the field on
        // the screen shows 1010.
        EXPECT_EQ(printing.jobs[0].variables.value("yf"), MoneyToChinese("1010.00"));
        EXPECT_EQ(printing.jobs[0].variables.value("ckName"),
                  Drive::get<QComboBox>(&d, "comCk")->currentText());
        EXPECT_EQ(Drive::get<QLabel>(&d, "jsn")->text(), no);
        EXPECT_EQ(w.lines().rowCount(), 2);

        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(w.lines().rowCount(), 0);

        // Three cases go back instead of four.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        // The row is looked up by goods number, so the test does not depend on the order of the
        // pending lines. A negative result means that the goods are absent.
        const int cases = w.pendingLines().find("g_sn", "10010002");
        ASSERT_GE(cases, 0);
        Drive::get<QTableView>(&d, "cxGrid3View")->setCurrentIndex(w.pendingLines().index(cases, 2));
        modal.expect("TF_Cgth_Sele", [&](QDialog& e) {
            // Both session codes change while a pending line is edited. SubModuleCode has to
            // return to "cgth" afterwards, because the entry page is still open behind the editor.
            EXPECT_EQ(session().ModuleCode, "cgth_modish");
            EXPECT_EQ(session().SubModuleCode, "cgthsh");
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "4");
            setText(&e, "tsl", "3");
            Drive::click(&e, "btnOK");
            return e.result();
        });
        Drive::click(&d, "btnShModi");
        EXPECT_EQ(session().SubModuleCode, "cgth");
        // The header stores a return as negative amounts. One phone at 990 and three cases at 5
        // make 1005, and the amount received follows the amount due until the approval dialog
        // changes it.
        EXPECT_EQ(value("select th_yfje || ':' || th_sfje from jxc_thd"), "-1005:-1005");

        modal.expect("TF_Cgth_Check", [&](QDialog& c) {
            // Receiving 1000 of the 1005 due leaves 5 open, which has to appear in the supplier's
            // balance and not in the cash journal.
            Drive::get<QLineEdit>(&c, "tsfje")->setText("1000");
            Drive::click(&c, "btnOK");
            return c.result();
        });
        action(w.pendingMenu(), QStringLiteral("审核单据(&W)"))->trigger();
        EXPECT_EQ(w.pendingList().rowCount(), 0);
    });
    // Document numbers are "CT", the date as yymmdd and a counter that starts at 10001 for the
    // day, so the first return of 2026-12-16 is known in advance.
    const QString no = QStringLiteral("CT26121610001");
    EXPECT_EQ(rows("select th_status, th_yfje, th_sfje, th_checker from jxc_thd"),
              (QList<QStringList>{{"1", "-1005", "-1000", "admin"}}));
    // The lines keep positive quantities and amounts; it is the header and the ledger that carry
    // the minus sign.
    EXPECT_EQ(
        rows("select g_sn, th_dj, th_sl, th_zje, g_xlh from jxc_thsp order by id"),
        (QList<QStringList>{{"10010001", "990", "1", "990", "IMEI-B"}, {"10010002", "5", "3", "15", ""}}));
    EXPECT_EQ(rows("select gl_flag, g_sn, gl_sl from jxc_goodslist where gl_djh=? order by g_sn", {no}),
              (QList<QStringList>{{"ct", "10010001", "-1"}, {"ct", "10010002", "-3"}}));
    // Two phones less one leave 1, and ten cases less three leave 7.
    EXPECT_EQ(
        rows("select g_sn, kc_sl from jxc_kcsp where ck_sn='100001' and g_sn like '1001%' order by g_sn"),
        (QList<QStringList>{{"10010001", "1"}, {"10010002", "7"}}));
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"IMEI-A", "1"}, {"IMEI-B", "0"}}));
    // The balance moves by due minus received: -1005 + 1000 = -5. The cash journal shows the same
    // 1000 as a positive amount, because the money comes in.
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "-5");
    EXPECT_EQ(rows("select xj_dlx, xj_je from jxc_xjyh where gl_djh=?", {no}),
              (QList<QStringList>{{QStringLiteral("采购退货"), "1000"}}));
}

// The whole receipt taken back from the entry page: "整单退货" opens the in/return query with the
// window's code, the lines it copies are saved with the receipt marked as returned, and the
// approval empties the warehouse of both goods and pays the supplier's money back.
TEST_F(PurchaseReturnEntry, WholeReturnStartedOnTheEntryPage) {
    throughMenu([&](QDialog& d, TF_Cgth& w) {
        // Refused without a supplier, and while the query is already showing.
        Drive::get<QLineEdit>(&d, "tghs")->setText(" ");
        // The field holds a single space here, which counts as no supplier.
        messages.expectInfo(QStringLiteral("请选择供货商！"));
        Drive::click(&d, "btnWhole");
        Drive::get<QLineEdit>(&d, "tghs")->setText(QStringLiteral("普通供货商"));
        {
            // A plain dialog with the query's object name is enough to be taken for the open
            // query. It is destroyed at the closing brace, so that the next click can open the
            // expected one.
            QDialog query;
            query.setObjectName("TF_Jthcx");
            query.show();
            messages.expectInfo(
                QStringLiteral("“进退货查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！"));
            Drive::click(&d, "btnWhole");
        }
        bool opened = false;
        // The query is replaced by this callback, which hands over the receipt while ModuleCode is
        // still "cgth", the code that tells the query who opened it.
        modal.expect("TF_Jthcx", [&](QDialog&) {
            opened = true;
            EXPECT_EQ(session().ModuleCode, "cgth");
            // What the query does with the chosen receipt.
            EXPECT_TRUE(w.takeWholeReturn(kReturnTestReceipt).ok);
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnWhole");
        ASSERT_TRUE(opened);
        EXPECT_TRUE(session().ModuleCode.isEmpty());
        ASSERT_EQ(w.lines().rowCount(), 2);
        // Two phones at 1000 and ten cases at 5, the full 2050 of the receipt.
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "2050");
        // Lines not yet saved block another whole return, so two receipts cannot be mixed in one
        // document.
        messages.expectInfo(QStringLiteral("请先保存本次的退货单据！"));
        Drive::click(&d, "btnWhole");

        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");
        // The receipt is marked on saving, before any approval: j_th becomes 1 and j_dhdid takes
        // the number of the return.
        EXPECT_EQ(value("select j_th || ':' || j_dhdid from jxc_jhd"), "1:CT26121610001");

        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), true, true);
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
    });
    // Goods that are used up keep their stock rows with quantity 0, and the serials likewise stay
    // listed with t_sl 0.
    EXPECT_EQ(
        rows("select g_sn, kc_sl from jxc_kcsp where ck_sn='100001' and g_sn like '1001%' order by g_sn"),
        (QList<QStringList>{{"10010001", "0"}, {"10010002", "0"}}));
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"IMEI-A", "0"}, {"IMEI-B", "0"}}));
    // Approval of the whole list takes the received amount as saved, equal to the 2050 due, so
    // nothing is left on the balance and the full sum goes to cash.
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "0");
    EXPECT_EQ(rows("select xj_dlx, xj_je from jxc_xjyh where gl_djh='CT26121610001'"),
              (QList<QStringList>{{QStringLiteral("采购退货"), "2050"}}));
}

// Lines added to a pending return of another supplier: the picker and the editor work for that
// return's supplier and warehouse while the entry page keeps its own supplier. Then the return is
// moved to another day, viewed, its list printed and exported.
TEST_F(PurchaseReturnEntry, PendingReturnKeepsItsOwnSupplierInThePicker) {
    params("cs_ct=0, cs_kc=0, cs_tax=0");
    // The pending return is written straight to the tables: one case at 5 and a header with the
    // same number, with -5 due and received. It belongs to supplier 100002, while the entry page
    // starts with 100001.
    AddReturnLine("CT26121610001", "10010002", 1, 5);
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name, "
           "th_status, th_jsfs, th_hkje, th_kmmc, th_qk) values ('CT26121610001', '100002', '100001', "
           "'2026-12-16', -5, -5, '100001', '', 'admin', 0, 1, 0, '现金', 0)");
    // The stored return prints through the installed template.
    QDir().mkpath(ProgramPath("report"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VD_SOURCE_ROOT "/report/cgth.vrt"), ProgramPath("report/cgth.vrt")));
    throughMenu([&](QDialog& d, TF_Cgth& w) {
        // The stored return has used 10001, so the entry page moves on to the next number of the
        // day.
        EXPECT_EQ(Drive::get<QLabel>(&d, "jsn")->text(), "CT26121610002");
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblShGhs")->text(), QStringLiteral("二号供货商"));
        modal.expect("TF_Cgth_Add", [&](QDialog& p) {
            // The picker's context carries the supplier and number of the pending return, while
            // the session keeps the entry page's supplier. Code in the picker that read the
            // session instead would work for 100001.
            const purchasing::ReturnContext& c = static_cast<TF_Cgth_Add&>(p).context();
            EXPECT_TRUE(c.pending);
            EXPECT_EQ(c.docNo, "CT26121610001");
            EXPECT_EQ(c.supplierSn, "100002");
            EXPECT_EQ(session().CurSupplierSn, "100001");
            pickGoods(p, "10010002");
            modal.expect("TF_Cgth_Sele", [&](QDialog& e) {
                setText(&e, "tgpjjj", "5");
                setText(&e, "tsl", "2");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnPick");
            Drive::click(&p, "btnOK");
            return p.result();
        });
        Drive::click(&d, "btnShAdd");
        EXPECT_EQ(session().CurSupplierSn, "100001");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tghs")->text(), QStringLiteral("普通供货商"));
        EXPECT_EQ(w.pendingLines().rowCount(), 2);
        // Two more cases at 5 raise the total from 5 to 15, stored as negative, and the header
        // stays with supplier 100002.
        EXPECT_EQ(rows("select ghs_sn, th_yfje, th_sfje from jxc_thd"),
                  (QList<QStringList>{{"100002", "-15", "-15"}}));

        modal.expect("TF_ModiDate", [&](QDialog& m) {
            Drive::get<QDateEdit>(&m, "dateCg")->setDate(QDate(2026, 12, 18));
            Drive::click(&m, "btnSave");
            return m.result();
        });
        Drive::click(&d, "btnShModiDate");
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        // The number contains the date, so re-dating to the 18th gives the document a new one,
        // counted from 10001 for that day. Its two lines must move to the new number as well, or
        // they would lose their header.
        EXPECT_EQ(w.pendingList().text(0, "gl_djh"), "CT26121810001");
        EXPECT_EQ(w.pendingList().text(0, "th_thrq"), "2026-12-18");
        EXPECT_EQ(value("select count(*) from jxc_thsp where gl_djh='CT26121810001'"), "2");

        // The serials of the selected line go to the serial viewer.
        bool viewer = false;
        modal.expect("TF_Ckxlh", [&](QDialog&) {
            viewer = true;
            // The viewer receives the goods number through PickedKey, which has to be empty again
            // after it closes.
            EXPECT_EQ(session().PickedKey, "10010002");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnShSerials");
        EXPECT_TRUE(viewer);
        EXPECT_TRUE(session().PickedKey.isEmpty());

        // The supplier filter: picked in the panel, another supplier's name, all suppliers.
        Drive::click(&d, "btnShGhs");
        auto* suppliers = Drive::get<QTableView>(&d, "gridShGhs");
        // Column 1 of the panel holds the supplier's name. Selecting the row is not yet a choice;
        // F5 takes it, closes the panel and fills the filter.
        const QModelIndexList second = suppliers->model()->match(
            suppliers->model()->index(0, 1), Qt::DisplayRole, QStringLiteral("二号供货商"));
        ASSERT_FALSE(second.isEmpty());
        suppliers->setCurrentIndex(second[0]);
        Drive::key(&d, Qt::Key_F5);
        EXPECT_FALSE(Drive::find(&d, "pnlShGhs")->isVisibleTo(&d));
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tShGhs")->text(), QStringLiteral("二号供货商"));
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        // The one pending return belongs to 二号供货商, so filtering by the other supplier finds 0 and
        // "全部供货商" finds 1.
        for (const auto& [filter, count] : QList<QPair<QString, int>>{{QStringLiteral("普通供货商"), 0},
                                                                      {QStringLiteral("全部供货商"), 1}}) {
            Drive::get<QLineEdit>(&d, "tShGhs")->setText(filter);
            Drive::click(&d, "btnSearch");
            EXPECT_EQ(w.pendingList().rowCount(), count) << filter.toStdString();
        }

        Drive::click(&d, "btnShView");
        Drive::click(&d, "btnShPrint");
        // Jobs are kept in the order of the clicks: first the viewed return on its template, then
        // the printed list, which arrives as a preview.
        ASSERT_EQ(printing.jobs.size(), 2);
        EXPECT_EQ(QFileInfo(printing.jobs[0].templateFile).baseName(), "cgth");
        EXPECT_EQ(printing.jobs[0].variables.value("ghsName"), QStringLiteral("二号供货商"));
        EXPECT_TRUE(printing.jobs[1].preview);

        SavingFiles files;
        files.path = folder->filePath("pending.xls");
        SetUiSeams({nullptr, nullptr, &files});
        Drive::click(&d, "btnShExport");
        EXPECT_TRUE(QFile::exists(files.path));
        // The local chooser ends with this script while the seam keeps a pointer to it. The
        // replacement is static so that it is still there for later tests.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
    });
}

// The supplier field names a supplier only when one is picked: a typed name is refused for the
// picker, F5 in the panel picks, F9 opens the supplier editor. The account panel follows the focus.
// In the editor a serial that is not in stock is asked about and one already on the return refused;
// the picker closed with staged lines asks and drops them on No.
TEST_F(PurchaseReturnEntry, SupplierPanelAndLineRefusals) {
    throughMenu([&](QDialog& d, TF_Cgth& w) {
        Drive::get<QLineEdit>(&d, "tghs")->clear();
        Drive::type(&d, "tghs", QStringLiteral("二号"));
        EXPECT_TRUE(Drive::find(&d, "pnlGhs")->isVisibleTo(&d));
        // Typing drops the supplier code chosen before, so a partial name cannot pass for the old
        // supplier. The open panel offers a match, but until it is picked the code stays empty.
        EXPECT_TRUE(session().CurSupplierSn.isEmpty());
        messages.expectInfo(QStringLiteral("请选择供货商！"));
        Drive::click(&d, "btnAdd");
        Drive::key(&d, Qt::Key_F5);
        EXPECT_FALSE(Drive::find(&d, "pnlGhs")->isVisibleTo(&d));
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tghs")->text(), QStringLiteral("二号供货商"));
        EXPECT_EQ(session().CurSupplierSn, "100002");

        Drive::click(&d, "btnGhs");
        bool edited = false;
        modal.expect("TF_Ghsgl_Modi", [&](QDialog&) {
            edited = true;
            // Leaving the supplier editor without saving, and then the panel with Escape, must
            // keep the supplier picked earlier.
            return int(QDialog::Rejected);
        });
        Drive::key(&d, Qt::Key_F9);
        EXPECT_TRUE(edited);
        Drive::key(&d, Qt::Key_Escape);
        EXPECT_FALSE(Drive::find(&d, "pnlGhs")->isVisibleTo(&d));
        EXPECT_EQ(session().CurSupplierSn, "100002");

        // The account panel opens when the received amount gets the focus and closes when the note
        // does; the note's own button shows instead.
        focusIn(Drive::find(&d, "tsfje"));
        EXPECT_TRUE(Drive::find(&d, "pnlYhzh")->isVisibleTo(&d));
        focusIn(Drive::find(&d, "tnote"));
        EXPECT_FALSE(Drive::find(&d, "pnlYhzh")->isVisibleTo(&d));
        EXPECT_TRUE(Drive::find(&d, "btnDjbz")->isVisibleTo(&d));

        // Back to the supplier of the receipt, everything offered.
        params("cs_ct=0, cs_kc=1, cs_tax=0");
        Drive::get<QLineEdit>(&d, "tghs")->clear();
        Drive::type(&d, "tghs", QStringLiteral("普通"));
        Drive::key(&d, Qt::Key_F5);
        EXPECT_EQ(session().CurSupplierSn, "100001");
        modal.expect("TF_Cgth_Add", [&](QDialog& p) {
            pickGoods(p, "10010001");
            modal.expect("TF_Cgth_Sele", [&](QDialog& e) {
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("IMEI-Z");
                // The question is answered No, so nothing is staged and the editor stays open for
                // another serial.
                messages.expectAsk(QStringLiteral("在仓库中不存在。"), false, true);
                Drive::click(&e, "btnOK");
                EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
                // A serial entered twice counts once, so the quantity is 1 and not 2.
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("IMEI-A\nIMEI-A");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "1");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnPick");
            modal.expect("TF_Cgth_Sele", [&](QDialog& e) {
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("IMEI-A");
                messages.expectInfo(QStringLiteral("串号：IMEI-A\r\n\r\n已在本单其他商品中，不能重复添加！"));
                Drive::click(&e, "btnOK");
                // After the refusal the dialog has not been accepted, so result() is still the
                // initial 0, which equals Rejected, and the editor closes without adding a line.
                return e.result();
            });
            Drive::click(&p, "btnPick");
            EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "1");
            QMenu* staged = static_cast<TF_Cgth_Add&>(p).chosenMenu();
            // Both deletions are answered No; the staged row has to outlive them so that the
            // closing question still has something to ask about.
            messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), false);
            action(staged, QStringLiteral("删除(&Y)"))->trigger();
            messages.expectAsk(QStringLiteral("您确定要删除当前全部商品吗！"), false);
            action(staged, QStringLiteral("删除全部(&Z)"))->trigger();
            EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "1");
            // Of the three answers, No closes the picker and discards the staged row, so the entry
            // page receives no line.
            messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
            Drive::click(&p, "btnCancel");
            return p.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
        EXPECT_EQ(w.lines().rowCount(), 0);
    });
}

// With "采购进货实付金额默认为" not "应付金额" (cs_cgje 1) the amount received stays as typed while lines
// come, so the whole return goes to the payable; F5 on the pending page saves the entry page.
TEST_F(PurchaseReturnEntry, ReceivedAmountStaysAsTypedUnderTheSetting) {
    params("cs_cgje=1");
    throughMenu([&](QDialog& d, TF_Cgth& w) {
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        messages.expectInfo(QStringLiteral("单据中没有业务发生，不能保存！"));
        // F5 acts on the entry page even while the pending page is in front. With no lines there,
        // the save is refused.
        Drive::key(&d, Qt::Key_F5);
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(0);
        // The line goes directly to the database, so the window has to read its lines again before
        // the totals can change.
        AddReturnLine(w.docNo(), "10010001", 1, 1000, "IMEI-A");
        w.openGridViewData();
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "1000");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tsfje")->text(), "0");
        messages.expectAsk(kPendingSave, true, true);
        Drive::key(&d, Qt::Key_F5);
    });
    // The header keeps 1000 due and 0 received, both as a return, with status 0 because it is
    // still pending.
    EXPECT_EQ(rows("select th_yfje, th_sfje, th_status from jxc_thd"),
              (QList<QStringList>{{"-1000", "0", "0"}}));
}

// Without "采购退货审核" the pending page approves nothing, without "允许更改单据日期" it re-dates
// nothing, and without "显示商品成本价" the amounts are hidden and the return prints on the template
// without prices.
TEST_F(PurchaseReturnEntry, RightsGateApprovalDatesAndPrices) {
    // Rights are a string of flags per column, and positions are counted from 1: position 7 is
    // r[6]. A position beyond the end of the string is skipped.
    const auto revoke = [](const QString& column, const QList<int>& positions) {
        QString r = value("select " + column + " from jxc_role where r_sn=?", {session().CurRoleSn});
        for (int p : positions)
            if (p <= r.size()) r[p - 1] = QLatin1Char('0');
        RunSql("update jxc_role set " + column + "=? where r_sn=?", {r, session().CurRoleSn});
    };
    revoke("cggl", {7});
    // These two positions hold the right to change document dates and the right to see cost
    // prices.
    revoke("qtcz", {7, 8});
    LoadSystemParams();
    throughMenu([&](QDialog& d, TF_Cgth& w) {
        for (const char* b : {"btnShAll", "btnShCheck", "btnShModiDate"})
            EXPECT_FALSE(Drive::get<QPushButton>(&d, b)->isEnabled()) << b;
        EXPECT_FALSE(Drive::find(&d, "tyfje")->isVisibleTo(&d));
        // Emitting aboutToShow does what opening the menu would do, so the items are checked in
        // the state in which a user would find them.
        emit w.pendingMenu()->aboutToShow();
        EXPECT_FALSE(action(w.pendingMenu(), QStringLiteral("审核单据(&W)"))->isEnabled());
        EXPECT_FALSE(action(w.pendingMenu(), QStringLiteral("更改日期(&Z)"))->isEnabled());
        AddReturnLine(w.docNo(), "10010002", 1, 5);
        w.openGridViewData();
        action(Drive::get<QPushButton>(&d, "btnPrint")->menu(), QStringLiteral("预览单据(&X)"))->trigger();
        ASSERT_EQ(printing.jobs.size(), 1);
        EXPECT_EQ(QFileInfo(printing.jobs[0].templateFile).baseName(), "cgth2");
        // Leaving with an unsaved line raises the three-way question; No has to delete the line
        // from the database, not merely close the window.
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        Drive::click(&d, "btnExit");
    });
    // Closing with lines, "No" drops them.
    EXPECT_EQ(value("select count(*) from jxc_thsp"), "0");
}

// With the suppliers bound to warehouses (cs_shtc), an operator of another role finds in the entry
// page's supplier list only the suppliers bound to no warehouse or to one of his.
TEST_F(PurchaseReturnEntry, SupplierListHoldsTheOperatorsSuppliersOnly) {
    // The new role copies both rights columns, so a difference in the supplier list comes from the
    // operator's warehouses and not from missing rights.
    RunSql("insert into jxc_role (r_sn, r_name, cggl, qtcz) select '100009', 'clerk', cggl, qtcz from jxc_role "
           "where r_sn=?",
           {session().CurRoleSn});
    // -1 stands for a supplier bound to no warehouse. This update covers all suppliers, so the
    // binding of 100002 has to come after it.
    RunSql("update jxc_ghsxx set ck_sn='-1'");
    RunSql("update jxc_ghsxx set ck_sn='100001' where ghs_sn='100002'");
    // ck_asn is a comma-terminated list. Each warehouse is given to 100008 first, which leaves
    // 100009 with none.
    RunSql("update jxc_ckxx set ck_asn='100008,'");
    params("cs_shtc=1");
    session().CurRoleSn = "100009";
    session().CurOperSn = "100009";
    const auto listed = [](TF_Cgth& w) {
        QStringList sns;
        for (int r = 0; r < w.suppliers().rowCount(); ++r) sns << w.suppliers().text(r, "ghs_sn");
        return sns;
    };
    throughMenu([&](QDialog&, TF_Cgth& w) {
        EXPECT_TRUE(listed(w).contains("100001"));
        EXPECT_FALSE(listed(w).contains("100002"));
    });
    // Once warehouse 100001 belongs to 100009, its supplier 100002 must appear. The window is
    // opened anew because the list is checked as loaded at opening.
    RunSql("update jxc_ckxx set ck_asn='100009,' where ck_sn='100001'");
    throughMenu([&](QDialog&, TF_Cgth& w) { EXPECT_TRUE(listed(w).contains("100002")); });
}
