#include "cgth.h"
#include "jthcx.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "purchasefixture.h"
#include "returnfixture.h"
#include "session.h"
#include "windowcatalog.h"
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

class PurchaseReturnWindow : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    void TearDown() override {
        ClearMenuWindows();
        PurchaseTest::TearDown();
    }
    // Opens the return window through its main-window button and runs the script in it.
    void throughMenu(const std::function<void(QDialog&, TF_Cgth&)>& script) {
        TF_MainForm form;
        bool ran = false;
        modal.expect("TF_Cgth", [&](QDialog& d) {
            ran = true;
            script(d, static_cast<TF_Cgth&>(d));
            return int(QDialog::Rejected);
        });
        Drive::click(&form, "btn_Menu1_Btn2");
        ASSERT_TRUE(ran);
    }
};

// A return from the main window's button: the lines the picker wrote, the totals, a save refused
// for a typed supplier that was never picked, the pending save, approval from the pending page;
// then stock, serials, the supplier's balance and the cash journal.
TEST_F(PurchaseReturnWindow, ReturnFromTheMainWindowToTheBooks) {
    ApprovedReceiptForReturns(messages);
    throughMenu([&](QDialog& d, TF_Cgth& w) {
        EXPECT_EQ(session().SubModuleCode, "cgth");
        const QString no = Drive::get<QLabel>(&d, "jsn")->text();
        EXPECT_EQ(no, "CT26121610001");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tghs")->text(), QStringLiteral("普通供货商"));
        AddReturnLine(no, "10010001", 1, 1000, "IMEI-A");
        AddReturnLine(no, "10010002", 2, 5);
        w.openGridViewData();
        EXPECT_EQ(w.lines().rowCount(), 2);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "1010");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tsfje")->text(), "1010");
        EXPECT_FALSE(Drive::get<QLineEdit>(&d, "tghs")->isEnabled());

        // Picking is what names the supplier: a typed name alone is refused.
        const QString picked = session().CurSupplierSn;
        session().CurSupplierSn.clear();
        messages.expectInfo(QStringLiteral("请选择供货商！"));
        Drive::click(&d, "btnSave");
        EXPECT_EQ(value("select count(*) from jxc_thd"), "0");
        session().CurSupplierSn = picked;

        messages.expectAsk(QStringLiteral("处于“未审核”状态的退货单"), true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(value("select th_status || ':' || th_yfje || ':' || th_sfje from jxc_thd"), "0:-1010:-1010");
        // The next return starts at once.
        EXPECT_EQ(w.lines().rowCount(), 0);

        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingLines().rowCount(), 2);
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), true, true);
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
    });
    EXPECT_EQ(value("select th_status from jxc_thd"), "1");
    EXPECT_EQ(rows("select g_sn, kc_sl from jxc_kcsp where ck_sn='100001' and g_sn like '1001%' order by g_sn"),
              (QList<QStringList>{{"10010001", "1"}, {"10010002", "8"}}));
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"IMEI-A", "0"}, {"IMEI-B", "1"}}));
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "0");
    EXPECT_EQ(rows("select xj_dlx, xj_je from jxc_xjyh where gl_djh='CT26121610001'"),
              (QList<QStringList>{{QStringLiteral("采购退货"), "1010"}}));
    messages.verify();
}

// The in/return query from its main-window button: the receipt's refusal while one of its serials
// has left the warehouse, the return's approval cancelled, and the payment of the receipt opened with
// its number.
TEST_F(PurchaseReturnWindow, QueryCancelsTheReturnAndPaysTheReceipt) {
    ApprovedReceiptForReturns(messages);
    AddReturnLine("CT26121610001", "10010001", 1, 1000, "IMEI-B");
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name, "
           "th_status, th_jsfs, th_hkje, th_kmmc, th_qk) values ('CT26121610001', '100001', '100001', "
           "'2026-12-16', -1000, -1000, '100001', '', 'admin', 0, 1, 0, '现金', 0)");
    ASSERT_TRUE(purchasing::CheckReturnDj("CT26121610001").ok);
    RunSql("update jxc_tkc set t_sl=0 where t_xlh='IMEI-A'");
    params("cs_barunique=1"); // the single-document payment is offered with it on
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Jthcx", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Jthcx&>(d);
        EXPECT_EQ(w.documents().rowCount(), 2);
        if (w.documents().rowCount() != 2) return int(QDialog::Rejected);
        // Receipts first within the day.
        EXPECT_EQ(w.currentNumber(), "CJ26121610001");
        EXPECT_EQ(w.documentLines().rowCount(), 2);
        messages.expectInfo(QStringLiteral("该单据CJ26121610001中的串号“IMEI-A”已经出库，不能取消审核！"));
        Drive::click(&d, "btnUnapprove");
        EXPECT_EQ(value("select j_status from jxc_jhd"), "1");

        bool paid = false;
        modal.expect("TF_Yfkgl_Fk", [&](QDialog&) {
            paid = true;
            EXPECT_EQ(session().PickedKey, "CJ26121610001");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnPay");
        EXPECT_TRUE(paid);
        EXPECT_TRUE(session().PickedKey.isEmpty());

        Drive::get<QTableView>(&d, "gridDocs")->setCurrentIndex(w.documents().index(1, 0));
        EXPECT_EQ(w.currentNumber(), "CT26121610001");
        messages.expectAsk(QStringLiteral("您的操作将取消当前选中的已审核单据：CT26121610001"), true, true);
        Drive::click(&d, "btnUnapprove");
        EXPECT_EQ(w.documents().rowCount(), 1);
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu1_Btn4");
    ASSERT_TRUE(ran);
    EXPECT_EQ(value("select th_status from jxc_thd"), "0");
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='IMEI-B'"), "1");
    messages.verify();
}

// The pending page's approval dialog: it shows the return's amounts as the supplier owes them and
// approves with the amount received back and the note typed there.
TEST_F(PurchaseReturnWindow, ApprovalDialogTakesTheAmountReceived) {
    ApprovedReceiptForReturns(messages);
    AddReturnLine("CT26121610001", "10010002", 2, 5);
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name, "
           "th_status, th_jsfs, th_hkje, th_kmmc, th_qk) values ('CT26121610001', '100001', '100001', "
           "'2026-12-16', -10, -10, '100001', '', 'admin', 0, 1, 0, '现金', 0)");
    throughMenu([&](QDialog& d, TF_Cgth& w) {
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        bool shown = false;
        modal.expect("TF_Cgth_Check", [&](QDialog& c) {
            shown = true;
            EXPECT_EQ(Drive::get<QLabel>(&c, "lblYfje")->text(), "10.00");
            EXPECT_EQ(Drive::get<QLineEdit>(&c, "tsfje")->text(), "10.00");
            Drive::get<QLineEdit>(&c, "tsfje")->setText("4");
            Drive::get<QLineEdit>(&c, "tnote")->setText(QStringLiteral("部分退款"));
            Drive::click(&c, "btnOK");
            return c.result();
        });
        Drive::click(&d, "btnShCheck");
        EXPECT_TRUE(shown);
        EXPECT_EQ(w.pendingList().rowCount(), 0);
    });
    EXPECT_EQ(rows("select th_status, th_sfje, th_note from jxc_thd"),
              (QList<QStringList>{{"1", "-4", QStringLiteral("部分退款")}}));
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "-6");
    messages.verify();
}
