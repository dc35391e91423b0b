// Card replacement, member passwords and transfers, each reached from the member window once.
#include "dataaccess.h"
#include "hygl.h"
#include "listwindow.h"
#include "hygl_card.h"
#include "membercard.h"
#include "memberfixture.h"
#include "members.h"
#include "session.h"
#include "settingscache.h"
#include "smsstandin.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

namespace {
class Cards : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        addMember("100003", "C002", 10, "13900000002");
        SmsStandIn::instance().script({});
        UseSmsStandIn(folder->path());
    }
    // Runs body in the member window with the card focused.
    void onMember(const QString& card, const std::function<void(TF_Hygl&)>& body) {
        // The expectation is only registered here; body runs inside the showModal call below.
        // Since that call returns before onMember does, capturing by reference is enough.
        modal.expect("TF_Hygl", [&](QDialog& d) {
            auto& w = static_cast<TF_Hygl&>(d);
            // The row is looked up by card number, so the tests do not depend on the order of the
            // list.
            const int row = w.members().find("hy_bh", card);
            EXPECT_GE(row, 0);
            Drive::get<QTableView>(&d, "gridMembers")->setCurrentIndex(w.members().index(row, 0));
            body(w);
            return int(QDialog::Rejected);
        });
        WindowRegistry::showModal<TF_Hygl>();
    }
    // The text must match the whole entry, including the ampersand that marks its shortcut key.
    static void menu(TF_Hygl& w, const QString& text) {
        for (QAction* a : w.memberMenu()->actions())
            if (a->text() == text) {
                a->trigger();
                // Stops at the first match; the failure below is reached only when no entry has
                // that text.
                return;
            }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
    }
};
} // namespace

// One menu entry opens two dialogs in turn: the password dialog has to be accepted before the
// transfer dialog appears. The ledger rows, both balances and both text messages are checked once
// the windows have closed.
TEST_F(Cards, TransfersFromTheMenuAfterThePassword) {
    onMember("C001", [&](TF_Hygl& w) {
        modal.expect("TF_Hygl_Zz", [&](QDialog& p) {
            EXPECT_EQ(Drive::get<QLabel>(&p, "lblCard")->text(), "C001");
            Drive::type(&p, "edtPwd", "999");
            messages.expectInfo(QStringLiteral("密码不正确，请重新输入！"));
            Drive::click(&p, "btnOK");
            // A wrong password must leave the dialog unaccepted, otherwise the transfer would go
            // ahead without it.
            EXPECT_NE(p.result(), int(QDialog::Accepted));
            Drive::get<QLineEdit>(&p, "edtPwd")->setText("1234");
            Drive::click(&p, "btnOK");
            return p.result();
        });
        modal.expect("TF_Hygl_Zz2", [&](QDialog& t) {
            auto& z = static_cast<TF_Hygl_Zz2&>(t);
            // The dialog starts on the whole balance with the amount locked; choosing rbPart
            // further down is what lets a smaller sum be entered.
            EXPECT_EQ(Drive::get<QLineEdit>(&t, "edtAmount")->text(), "200.00");
            EXPECT_TRUE(Drive::get<QLineEdit>(&t, "edtAmount")->isReadOnly());
            // The pick list leaves out the walk-in member and the giver.
            EXPECT_EQ(z.pickList().rowCount(), 1);
            // No receiver has been chosen yet, so the first OK is refused and the dialog stays
            // open.
            messages.expectInfo(QStringLiteral("请选择转入会员！"));
            Drive::click(&t, "btnOK");
            Drive::click(&t, "btnFind");
            // C002 is the only row on offer, so it is picked without selecting a row first.
            Drive::click(&t, "btnPick");
            EXPECT_EQ(Drive::get<QLineEdit>(&t, "edtToCard")->text(), "C002");
            EXPECT_EQ(Drive::get<QLabel>(&t, "lblToBalance")->text(), "10.00");
            // A part above the balance is refused and writes nothing.
            Drive::get<QRadioButton>(&t, "rbPart")->setChecked(true);
            // 250 is more than the 200 on the card.
            Drive::get<QLineEdit>(&t, "edtAmount")->setText("250");
            messages.expectInfo(QStringLiteral("转账金额不能大于卡内余额！"));
            Drive::click(&t, "btnOK");
            EXPECT_EQ(value("select count(*) from jxc_hyxf"), "0");
            // Leaves 200 - 80 = 120 with the giver and gives the receiver 10 + 80 = 90, the
            // balances checked below.
            Drive::get<QLineEdit>(&t, "edtAmount")->setText("80");
            messages.expectInfo(QStringLiteral("转账成功"));
            Drive::click(&t, "btnOK");
            return t.result();
        });
        menu(w, QStringLiteral("会员转账(&T)"));
    });
    // A transfer writes two rows of opposite sign, the giver's first, and each note names the
    // other party's card.
    EXPECT_EQ(rows("select hy_sn, xf_rq, xf_je, xf_xj, xf_yhje, xf_zt, xf_note from jxc_hyxf order by id"),
              (QList<QStringList>{{"100002", "2026-12-16", "-80", "-80", "0", QStringLiteral("会员转帐"),
                                   QStringLiteral("2026-12-16:向会员C002转出80元")},
                                  {"100003", "2026-12-16", "80", "80", "0", QStringLiteral("会员转帐"),
                                   QStringLiteral("2026-12-16:由会员C001转入80元")}}));
    EXPECT_EQ(rows("select hy_zhje from jxc_hyxx where hy_sn in ('100002', '100003') order by hy_sn"),
              (QList<QStringList>{{"120"}, {"90"}}));
    // Neither party gets a row in jxc_xjyh, so a transfer between cards is not recorded there.
    EXPECT_EQ(value("select count(*) from jxc_xjyh where ghs_sn in ('100002', '100003')"), "0");
    // Both messages, under one SM number.
    const QList<QJsonObject> req = SmsStandIn::instance().requests();
    // Fatal, because req[0] and req[1] are read below.
    ASSERT_EQ(req.size(), 2);
    // The whole encoded form is compared, so the order of the fields and the empty ones count too.
    // The giver's message is sent first, to C001's mobile, and the receiver's follows.
    EXPECT_EQ(req[0]["body"].toString().toUtf8(),
              EncodeSmsForm({{"username", "shop01"}, {"passwd", kTestSmsPassword}, {"phone", "13800000001"},
                             {"msg", QStringLiteral("M 您好：您的会员卡：C001 转出金额：80元到其他会员卡。特此提醒！【测试店】")},
                             {"needstatus", "true"}, {"port", ""}, {"sendtime", ""}}));
    EXPECT_EQ(req[1]["body"].toString().toUtf8(),
              EncodeSmsForm({{"username", "shop01"}, {"passwd", kTestSmsPassword}, {"phone", "13900000002"},
                             {"msg", QStringLiteral("NC002 您好：您的会员卡：C002 收到从其他会员卡转入的金额：80元。特此提醒！【测试店】")},
                             {"needstatus", "true"}, {"port", ""}, {"sendtime", ""}}));
    EXPECT_EQ(rows("select count(*), count(distinct gl_djh) from jxc_smshy"), (QList<QStringList>{{"2", "1"}}));
    modal.verify();
    messages.verify();
}

// Calls TransferBalance without a window to go through its refusals, then moves the whole balance
// and tries once more on the empty card.
TEST_F(Cards, TransferChecksAndTheWholeBalance) {
    // The change is made in the table, so the parameters have to be reloaded before the first
    // transfer.
    RunSql("update jxc_xtcs set cs_sms = 0");
    LoadSystemParams();
    struct Case {
        QString to;
        int amount;
        QString refusal;
    };
    // Each row breaks one rule while the rest of its input is acceptable. The amounts sit on the
    // borders: 0 is the largest that is too small, and 201 is one above the balance of 200. C001
    // is the giver's own card, the member numbered 100002.
    const QList<Case> refused{{"", 5, QStringLiteral("请选择转入会员！")},
                              {"C001", 5, QStringLiteral("转入会员不能与转出会员相同，请重新输入！")},
                              {"NOPE", 5, QStringLiteral("转入会员不存在，请重新输入！")},
                              {"C002", 0, QStringLiteral("转账金额必须大于0！")},
                              {"C002", 201, QStringLiteral("转账金额不能大于卡内余额！")}};
    for (const Case& c : refused)
        EXPECT_EQ(TransferBalance("100002", c.to, Decimal(c.amount)).outcome.text, c.refusal) << c.to.toStdString();
    // None of the refused transfers left a row behind.
    EXPECT_EQ(value("select count(*) from jxc_hyxf"), "0");
    // The whole balance: the giver ends at 0, the two rows add up to 0; the walk-in member's card can be
    // typed although the list does not offer it.
    ASSERT_TRUE(TransferBalance("100002", "0000", Decimal(200)).outcome.ok);
    EXPECT_EQ(value("select hy_zhje from jxc_hyxx where hy_sn = '100002'"), "0");
    // The rows are -200 and +200, so a transfer neither creates nor destroys money.
    EXPECT_EQ(value("select sum(xf_je) from jxc_hyxf"), "0");
    // With the giver at 0 even an amount of 1 is too much, which shows that the check uses the
    // balance after the earlier transfer.
    EXPECT_EQ(TransferBalance("100002", "C002", Decimal(1)).outcome.text, QStringLiteral("转账金额不能大于卡内余额！"));
}

// Follows one member through a new card and several passwords. The steps build on each other: the
// card becomes C009, and each password set is the old password that the next step needs.
TEST_F(Cards, CardReplacementAndPasswordChange) {
    onMember("C001", [&](TF_Hygl& w) {
        modal.expect("TF_Hygl_Hk", [&](QDialog& d) {
            // C002 belongs to the other member, so the number is refused although the old password
            // is right.
            Drive::type(&d, "edtNewCard", "C002");
            Drive::type(&d, "edtOldPwd", "1234");
            messages.expectInfo(QStringLiteral("会员编号不能重复！"));
            Drive::click(&d, "btnOK");
            Drive::get<QLineEdit>(&d, "edtNewCard")->setText("C009");
            Drive::get<QLineEdit>(&d, "edtOldPwd")->setText("12");
            messages.expectInfo(QStringLiteral("旧卡密码不正确！"));
            Drive::click(&d, "btnOK");
            Drive::get<QLineEdit>(&d, "edtOldPwd")->setText("1234");
            // The quote mark checks that the password is stored and compared as typed; put
            // straight into an SQL text it would end the string early.
            Drive::type(&d, "edtPwd", "new!'pw");
            Drive::type(&d, "edtPwd2", "new!'pw");
            messages.expectInfo(QStringLiteral("换卡成功！"));
            Drive::click(&d, "btnOK");
            return d.result();
        });
        menu(w, QStringLiteral("会员换卡(&S)"));
    });
    // The card number changes on the same member row, so the stored value of 200 and the 150
    // points stay with it.
    EXPECT_EQ(rows("select hy_bh, hy_zhje, hy_jf from jxc_hyxx where hy_sn = '100002'"),
              (QList<QStringList>{{"C009", "200", "150"}}));
    EXPECT_TRUE(MemberPasswordIs("100002", "new!'pw"));
    // The member's own number is no clash.
    EXPECT_TRUE(ReplaceCard("100002", "C009", "new!'pw", "x", "x").ok);

    // An operator without the administrator's role must give the old password; each change is logged.
    session().CurRoleSn = "100009";
    // The password is "x" by now, set by the replacement just above, so "wrong" fails on the old
    // password before the new ones matter.
    EXPECT_EQ(ChangeMemberPassword("100002", "wrong", "a", "a").text, QStringLiteral("原密码不正确！"));
    // Here the old password is right, and it is the two differing new ones that are refused.
    EXPECT_EQ(ChangeMemberPassword("100002", "x", "a", "b").text, QStringLiteral("两次密码输入不一致！"));
    // The member has to be looked up by the new card, as C001 no longer exists.
    onMember("C009", [&](TF_Hygl& w) {
        modal.expect("TF_Hygl_Pwd", [&](QDialog& d) {
            Drive::type(&d, "edtOldPwd", "x");
            Drive::type(&d, "edtPwd", "5678");
            Drive::type(&d, "edtPwd2", "5678");
            messages.expectInfo(QStringLiteral("密码修改成功"));
            Drive::click(&d, "btnOK");
            return d.result();
        });
        menu(w, QStringLiteral("修改会员密码(&V)"));
    });
    EXPECT_TRUE(MemberPasswordIs("100002", "5678"));
    // The administrator may reset a forgotten one, and that is logged as a reset.
    session().CurRoleSn = value("select r_sn from jxc_admin where a_name = 'admin'");
    // The old password is left empty and the change still goes through, because the
    // administrator's role is active again.
    EXPECT_TRUE(ChangeMemberPassword("100002", "", "9", "9").ok);
    // Exactly two rows: one for the change made in the window and one for the reset. The two
    // refused attempts logged nothing.
    EXPECT_EQ(rows("select log_note from jxc_log where log_note like '%会员密码%' order by id"),
              (QList<QStringList>{{QStringLiteral("修改会员密码：C009")}, {QStringLiteral("重置会员密码：C009")}}));
    messages.verify();
}
