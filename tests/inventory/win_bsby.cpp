// The loss and overflow window reached from its main-window button: a loss entered through the
// picker and the line editor, saved pending, approved on the pending page and cancelled on the query
// page; an operator without the right is refused.
#include "bsby.h"
#include "bsby_add.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "invfixture.h"
#include "mainform.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {
class LossWindow : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // The registered windows outlive a single test, so the list is emptied before it is filled
        // here and again in TearDown.
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    void TearDown() override {
        ClearMenuWindows();
        InventoryTest::TearDown();
    }
};
} // namespace

TEST_F(LossWindow, LossFromTheMainWindowToTheLedgerAndBack) {
    TF_MainForm form;
    bool ran = false;
    // Modal handlers are queued before the click that opens their dialog, and run inside that
    // click. This whole script therefore runs during MenuButtonClick below, and ran proves that
    // the window did open.
    modal.expect("TF_Bsby", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Bsby&>(d);
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "BS26121610001");
        auto* kind = Drive::get<QComboBox>(&d, "comDjlx");
        kind->setCurrentIndex(1);
        // The number follows the kind: the prefix changes from BS to BY while the date part 261216
        // and the counter 10001 stay. The kind is then set back, as the rest of the test enters a
        // loss.
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "BY26121610001");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDate")->text(), QStringLiteral("报溢日期："));
        kind->setCurrentIndex(0);

        modal.expect("TF_Bsby_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Bsby_Add&>(p);
            EXPECT_EQ(p.windowTitle(), QStringLiteral("增加商品(商品报损)"));
            const int r = picker.list().find("g_sn", "C1");
            EXPECT_GE(r, 0);
            Drive::get<QTableView>(&p, "gridGoods")->setCurrentIndex(picker.list().index(r, 0));
            modal.expect("TF_Bsby_Sele", [&](QDialog& e) {
                EXPECT_EQ(Drive::get<QLabel>(&e, "lblStock")->text(), "10");
                // A quantity of 0 is refused with a message and leaves the editor open, so the
                // same dialog can take 3 next.
                messages.expectInfo(QStringLiteral("数量不能为0，重新输入！"));
                Drive::get<QLineEdit>(&e, "tsl")->setText("0");
                Drive::click(&e, "btnOK");
                Drive::get<QLineEdit>(&e, "tsl")->setText("3");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            EXPECT_EQ(picker.picked().rowCount(), 1);
            Drive::click(&p, "btnOK");
            return p.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(w.lines().rowCount(), 1);
        // Once a line is entered the kind is locked, because the line already belongs to a
        // document number of that kind.
        EXPECT_FALSE(kind->isEnabled());

        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        Drive::click(&d, "btnSave");
        // Saving empties the entry page and draws the next number of the day, ready for another
        // document.
        EXPECT_EQ(w.lines().rowCount(), 0);
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "BS26121610002");

        auto* pages = Drive::get<QTabWidget>(&d, "cxPage");
        pages->setCurrentIndex(1);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingLines().rowCount(), 1);
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？"), true, true);
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        // Saving alone moves no stock; the approval takes the three cases off, 10 - 3 = 7.
        EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn='100001'"), "7");

        pages->setCurrentIndex(2);
        EXPECT_EQ(w.queryList(0).rowCount(), 1);
        EXPECT_EQ(w.queryLines().rowCount(), 1);
        messages.expectAsk(CancelConfirmText("BS26121610001"), true);
        Drive::click(&d, "btnCxUncheck");
        EXPECT_EQ(w.queryList(0).rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn3");
    ASSERT_TRUE(ran);
    // Cancelling returns the document to pending instead of deleting it, puts the three cases
    // back, and removes the expense row of 3 * 5 = 15 that the approval had written.
    EXPECT_EQ(value("select bs_status from jxc_bsd where gl_djh='BS26121610001'"), "0");
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn='100001'"), "10");
    EXPECT_EQ(value("select count(*) from jxc_yyfy"), "0");
}

// Reached from elsewhere (OpenMenuWindow) the window checks its right itself.
TEST_F(LossWindow, RefusedWithoutItsRight) {
    // The operator is logged in and holds one right, just not the one this window asks for, so the
    // refusal comes from that check alone.
    loginWithRight("kcgl", 1);
    messages.expectInfo(MenuNoRightText(QStringLiteral("报损报溢！")));
    // No modal handler is queued, since the window must not open; the message is the only expected
    // result.
    OpenMenuWindow("TF_Bsby");
    messages.verify();
}
