/*
 * Reaches the goods-in and goods-out windows as a user would, by clicking a panel button on the
 * main window. A dialog expectation is queued before the click, and its script works the window
 * while it is open, then closes it as rejected. The first test takes one purchase of three through
 * staging, saving, approval and cancellation, checking stock along the way. The second only looks
 * at a freshly opened outbound window.
 */
#include "dataaccess.h"
#include "docregistry.h"
#include "instalmentwindow.h"
#include "listwindow.h"
#include "mainform.h"
#include "menuregistry.h"
#include "purchasefixture.h"
#include "windowcatalog.h"
#include <QLabel>
#include <QTabWidget>

namespace {
class InstalmentWindow : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        params("cs_shdj=0, cs_sprk=1, cs_spck=1");
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    void TearDown() override {
        ClearMenuWindows();
        PurchaseTest::TearDown();
    }
    // A failed ASSERT inside the script leaves only the script, so the caller's remaining lines
    // still run.
    void through(const QString& window, const QString& button, const std::function<void(QDialog&)>& script) {
        TF_MainForm form;
        bool ran = false;
        modal.expect(window, [&](QDialog& d) {
            ran = true;
            script(d);
            return int(QDialog::Rejected);
        });
        Drive::click(&form, button);
        // Catches a button that opens no window, since the script's own checks would then never
        // have run.
        ASSERT_TRUE(ran);
    }
};
} // namespace

// From the main window's button: a whole open purchase staged, saved pending, approved from the
// pending page, its approval cancelled and given again, then the rest cancelled from the open page.
TEST_F(InstalmentWindow, WarehousingFromTheMainWindow) {
    RunSql("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_status, a_name, j_jsfs, j_kmmc) "
           "values ('CJ26121610001','100001','100001','100001','2026-12-16',2700,0,0,'admin',1,'现金')");
    // Ordered 3 at 4 makes 12; with 0 received and 0 cancelled, all 3 are still open.
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_zje, jh_rksl, "
           "jh_qxsl, jh_dzl, a_name) values ('CJ26121610001','10010002',4,3,12,0,4,0,12,0,0,1,'admin')");
    // The callback answers yes to every question the approval puts.
    ASSERT_TRUE(ApproveDoc("CJ", value("select id from jxc_jhd").toLongLong(), [](const QString&, const QString&) {
                    return true;
                }).ok);
    through("TF_Cgrk", "btn_Menu1_Btn6", [&](QDialog& d) {
        auto& w = static_cast<TF_Cgrk&>(d);
        ASSERT_EQ(w.openSources().rowCount(), 1);
        Drive::click(&d, "btnWhole");
        ASSERT_EQ(w.lines().rowCount(), 1);
        EXPECT_EQ(w.lines().text(0, "qty"), "3");
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态"), true, true);
        Drive::click(&d, "btnSave");
        ASSERT_EQ(w.pending().rowCount(), 1);
        messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
        Drive::click(&d, "btnCheck");
        EXPECT_EQ(w.pending().rowCount(), 0);
        ASSERT_EQ(w.approved().rowCount(), 1);
        EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010002'"), "3");
        // All 3 ordered were received, so the purchase has nothing left open.
        EXPECT_EQ(w.openSources().rowCount(), 0);

        messages.expectAsk(QStringLiteral("您的操作将取消当前已审核的单据，确认吗？"), true);
        Drive::click(&d, "btnUnCheck");
        // Cancelling takes the 3 back off the shelf, and the purchase is listed as open again.
        EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010002'"), "0");
        ASSERT_EQ(w.openSources().rowCount(), 1);
        messages.expectAsk(QStringLiteral("您的操作将取消当前单据所有未入库的商品"), true, true);
        Drive::click(&d, "btnCancelRest");
        EXPECT_EQ(w.openSources().rowCount(), 0);
        // Reads kc_zsl, not the kc_sl column checked above.
        EXPECT_EQ(value("select kc_zsl from jxc_kcsp where g_sn='10010002'"), "0");
    });
    messages.verify();
}

// The outbound window opens from the sales panel's button.
TEST_F(InstalmentWindow, OutboundFromTheMainWindow) {
    through("TF_Spck", "btn_Menu2_Btn3", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("商品出库"));
        // Only the prefix is compared, which keeps the test independent of the rest of the number.
        EXPECT_TRUE(Drive::get<QLabel>(&d, "jsn")->text().startsWith("CK"));
        EXPECT_EQ(static_cast<TF_Spck&>(d).openSources().rowCount(), 0);
    });
}
