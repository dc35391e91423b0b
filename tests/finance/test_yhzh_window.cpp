// The account window reached through the window catalogue, with its add, modify and opening-amount
// dialogs and the refusals of the cash account.
#include "dataaccess.h"
#include "listwindow.h"
#include "menuregistry.h"
#include "shellfixture.h"
#include "windowcatalog.h"
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {
using Rows = QList<QStringList>;
}

// Each test starts with freshly registered back-office windows and leaves the menu registry empty,
// so registrations don't carry over from one test to the next.
class AccountWindow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        // There is no where clause, so every existing cash and bank row moves to 1 December. The
        // movement inserted later for 5 December then sorts after the opening row, which the
        // running-total check at the end relies on.
        RunSql("update jxc_xjyh set xj_rq='2026-12-01'");
    }
    void TearDown() override {
        ClearMenuWindows();
        ShellTest::TearDown();
    }
    // A failed ASSERT_TRUE leaves only this helper, not the calling test, so the steps after it
    // still run. The cast is unchecked: d has to be a TListWindow.
    static void select(QDialog& d, const QString& name) {
        ASSERT_TRUE(static_cast<TListWindow&>(d).selectWhere("yh_name", name)) << name.toStdString();
    }
};

TEST_F(AccountWindow, AddModifyOpeningAmountAndDeleteThroughTheCatalogue) {
    // This handler runs inside OpenMenuWindow further down. Expectations for nested dialogs and
    // messages are queued before the click that raises them, because the click does not return
    // until the dialog has been dealt with.
    modal.expect("TF_Yhzh", [&](QDialog& d) -> int {
        auto& list = static_cast<TListWindow&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("现金银行期初建账"));
        EXPECT_EQ(list.list().rowCount(), 3);
        EXPECT_EQ(list.footerText("yh_sn"), QStringLiteral("合计："));
        EXPECT_EQ(list.footerText("yh_type"), "3");

        select(d, QStringLiteral("现金"));
        messages.expectInfo(QStringLiteral("“现金”不能修改！"));
        Drive::click(&d, "btnModi");
        messages.expectInfo(QStringLiteral("“现金”不能删除！"));
        Drive::click(&d, "btnDele");

        modal.expect("TF_Yhzh_Add", [&](QDialog& a) -> int {
            EXPECT_EQ(Drive::get<QLineEdit>(&a, "edtName")->text(), "");
            EXPECT_EQ(Drive::get<QDateEdit>(&a, "dtpDate")->date(), QDate(2026, 12, 16));
            Drive::type(&a, "edtType", QStringLiteral("农行合计"));
            // A name already used is refused and the dialog keeps what was typed.
            Drive::type(&a, "edtName", QStringLiteral("工行帐号"));
            messages.expectInfo(QStringLiteral("账户名称或账户类型不能重复！"));
            Drive::click(&a, "btnSave");
            EXPECT_TRUE(a.isVisible());
            // Emptying the field first leaves the new name standing alone, whatever typing does
            // with text already there.
            Drive::get<QLineEdit>(&a, "edtName")->clear();
            Drive::type(&a, "edtName", QStringLiteral("农行帐号"));
            Drive::get<QDoubleSpinBox>(&a, "edtAmount")->setValue(250.5);
            Drive::get<QDateEdit>(&a, "dtpDate")->setDate(QDate(2026, 12, 2));
            Drive::click(&a, "btnSave");
            return a.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(list.list().rowCount(), 4);

        // No business yet: the opening amount is asked for without a question.
        select(d, QStringLiteral("农行帐号"));
        // The 250.5 entered in the add dialog has to come back here as the opening amount. F5 is
        // pressed in this run and btnOK is clicked in the cash run, so both ways of confirming are
        // driven.
        modal.expect("TF_Yhzh_Qcjz", [&](QDialog& q) -> int {
            EXPECT_EQ(Drive::get<QLabel>(&q, "lblAccount")->text(), QStringLiteral("农行帐号"));
            EXPECT_DOUBLE_EQ(Drive::get<QDoubleSpinBox>(&q, "edtAmount")->value(), 250.5);
            Drive::get<QDoubleSpinBox>(&q, "edtAmount")->setValue(300);
            Drive::key(&q, Qt::Key_F5);
            return q.result();
        });
        Drive::click(&d, "btnQcje");

        // The cash account with a movement: its opening amount is asked about first.
        RunSql("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk, xj_kmmc) values "
               "('2026-12-05', 'XS26120510001', ?, 40, 0, '1', ?)",
               {QStringLiteral("商品销售"), QStringLiteral("现金")});
        select(d, QStringLiteral("现金"));
        // The first answer is no, and no TF_Yhzh_Qcjz dialog is queued for that click, so the
        // question has to be the end of it. The second answer is yes, and the dialog then takes
        // 60.
        messages.expectAsk(QStringLiteral("该银行账户已有业务发生，"), false, true);
        Drive::click(&d, "btnQcje");
        messages.expectAsk(QStringLiteral("该银行账户已有业务发生，"), true, true);
        modal.expect("TF_Yhzh_Qcjz", [&](QDialog& q) -> int {
            Drive::get<QDoubleSpinBox>(&q, "edtAmount")->setValue(60);
            Drive::click(&q, "btnOK");
            return q.result();
        });
        Drive::click(&d, "btnQcje");

        // Double-clicking is "修改"; the amount is there while the account has no business.
        select(d, QStringLiteral("农行帐号"));
        modal.expect("TF_Yhzh_Modi", [&](QDialog& m) -> int {
            EXPECT_FALSE(Drive::get<QDoubleSpinBox>(&m, "edtAmount")->isHidden());
            EXPECT_EQ(Drive::get<QLineEdit>(&m, "edtType")->text(), QStringLiteral("农行合计"));
            Drive::get<QLineEdit>(&m, "edtNote")->setText(QStringLiteral("基本户"));
            Drive::click(&m, "btnSave");
            return m.result();
        });
        // The signal carries the grid's current index, so the row selected just before is the one
        // edited. The check on edtType confirms that it is the added account.
        auto* grid = Drive::get<QTableView>(&d, "cxGridView");
        emit grid->doubleClicked(grid->currentIndex());

        messages.expectAsk(QStringLiteral("您确定要删除该银行账户吗！"), true);
        Drive::click(&d, "btnDele");
        EXPECT_EQ(list.list().rowCount(), 3);
        return QDialog::Rejected;
    });
    EXPECT_TRUE(OpenMenuWindow("TF_Yhzh"));
    modal.verify();
    messages.verify();
    EXPECT_EQ(value("select count(*) from jxc_yhzh where yh_name=?", {QStringLiteral("农行帐号")}), "0");
    // The opening row becomes 60 with a running total of 60. The movement of 40 was inserted with
    // a total of 0 and must now read 60 + 40 = 100, so changing an opening amount also
    // recalculates the later rows.
    EXPECT_EQ(rows("select xj_je, xj_ljje from jxc_xjyh where xj_kmmc=? order by xj_rq, id",
                   {QStringLiteral("现金")}),
              (Rows{{"60", "60"}, {"40", "100"}}));
    // The account itself stores the opening amount of 60, not the balance of 100.
    EXPECT_EQ(value("select yh_zje from jxc_yhzh where yh_name=?", {QStringLiteral("现金")}), "60");
}
