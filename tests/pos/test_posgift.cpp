// The counter's gift exchange from the sale screen's menu: refused to a cashier without the gift
// right, and for a member only with the card's password; what it writes is the back office's
// exchange under the cashier's name.
#include "dataaccess.h"
#include "dhzp.h"
#include "listwindow.h"
#include "rights.h"
#include "tillfixture.h"
#include <QLabel>
#include <QLineEdit>

namespace {
// Exchanges one gift for a member's points at the counter and checks what that writes. SetUp
// prepares a gift worth 50 points, and the tests open the exchange through the sale screen's menu.
// One is stopped by the missing right, the other goes through a wrong and then a correct card
// password.
class TillGiftTest : public TillTest {
protected:
    // The base SetUp comes first because the updates need its database. Stock is set to 40 in both
    // jxc_goods and jxc_kcsp so the two agree.
    void SetUp() override {
        TillTest::SetUp();
        InstallCounterGiftExchange(); // as the counter program does at start
        RunSql("update jxc_goods set g_iszp=1, g_sy=1, g_zpjf=50, g_pjjj=8, g_kc=40 where g_sn='10010002'");
        RunSql("update jxc_kcsp set kc_sl=40, kc_zsl=40 where g_sn='10010002'");
    }
};
} // namespace

TEST_F(TillGiftTest, CashierWithoutTheRightIsRefused) {
    login("cashier");
    // No dialog is registered here: the refusal has to come before the exchange window opens.
    messages.expectInfo(RightRefusalText("qtcz", 18, false));
    menu("mnuGift");
    messages.verify();
    modal.verify();
}

TEST_F(TillGiftTest, ExchangeNeedsTheMembersPassword) {
    login("admin");
    // The checks inside the handler count only if it runs, so this flag proves that it did.
    bool ran = false;
    modal.expect("TF_Dhzp", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Dhzp&>(d);
        EXPECT_TRUE(Drive::get<QLineEdit>(&d, "edtPassword")->isVisible());
        Drive::type(&d, "edtMember", "HY100001");
        Drive::key(Drive::find(&d, "edtMember"), Qt::Key_Return);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblPoints")->text(), "120");
        Drive::click(&d, "btnPick");
        EXPECT_EQ(w.gifts().rowCount(), 1);
        // The first F5 takes the picked gift into the lines; the later ones submit the exchange.
        Drive::key(&d, Qt::Key_F5);
        EXPECT_EQ(w.lines().rowCount(), 1);
        Drive::type(&d, "edtPassword", "65");
        messages.expectInfo(QStringLiteral("会员不存在或密码错误，请重新输入！"));
        Drive::key(&d, Qt::Key_F5);
        // A wrong password must leave both the exchange and the 120 points as they were.
        EXPECT_EQ(value("select count(*) from jxc_dhd"), "0");
        EXPECT_EQ(value("select hy_jf from jxc_hyxx where hy_sn='100002'").left(3), "120");
        Drive::type(&d, "edtPassword", "66");
        messages.expectInfo(QStringLiteral("赠品兑换成功！"));
        Drive::key(&d, Qt::Key_F5);
        return int(QDialog::Rejected);
    });
    menu("mnuGift");
    EXPECT_TRUE(ran);
    messages.verify();
    modal.verify();
    EXPECT_EQ(rows("select hy_sn, a_name, ck_sn from jxc_dhd"),
              (QList<QStringList>{{"100002", "admin", "100001"}}));
    // One gift costs 50 points and one piece: 120 - 50 = 70 points, 40 - 1 = 39 in stock. Its cost
    // price of 8 is booked as -8 in jxc_yyfy.
    EXPECT_EQ(Decimal::fromString(value("select hy_jf from jxc_hyxx where hy_sn='100002'")), Decimal(70));
    EXPECT_EQ(Decimal::fromString(value("select kc_sl from jxc_kcsp where g_sn='10010002'")), Decimal(39));
    EXPECT_EQ(Decimal::fromString(value("select fy_je from jxc_yyfy")), Decimal(-8));
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_flag='dh' and ghs_sn='100002'"), "1");
}
