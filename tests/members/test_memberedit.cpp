// The add and edit dialogs as the member window opens them: the checks of a save, levels that
// follow points, the first stored value through the payment window with its journal, cash rows and
// message.
#include "dataaccess.h"
#include "hygl.h"
#include "listwindow.h"
#include "hygl_add.h"
#include "memberedit.h"
#include "memberfixture.h"
#include "members.h"
#include "settingscache.h"
#include "smsstandin.h"
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

namespace {
// Runs the dialogs nested as in use: the member window opens the add or edit dialog, which may
// open the payment window. Each handler is registered before the click that opens its dialog.
class MemberDialogs : public MemberTest {
protected:
    static void fill(QDialog& d, const QString& card, const QString& name) {
        Drive::type(&d, "edtCard", card);
        Drive::type(&d, "edtName", name);
    }
    // Opens the member window and runs body inside it.
    void inMemberWindow(const std::function<void(TF_Hygl&)>& body) {
        // Holding body by reference is fine here, since showModal returns after the handler has
        // run. Closing with Rejected ends the window without touching what body saved.
        modal.expect("TF_Hygl", [&](QDialog& d) {
            body(static_cast<TF_Hygl&>(d));
            return int(QDialog::Rejected);
        });
        WindowRegistry::showModal<TF_Hygl>();
    }
};
} // namespace

// The first call breaks four rules at once and each later one mends the rule just reported, so the
// message shows which check comes first.
TEST_F(MemberDialogs, SaveChecksInTheirOrder) {
    MemberInput in;
    // Writes into the shared input, which keeps the values of the last call. The two edit checks
    // at the end rely on that: they still hold card C001.
    const auto check = [&](const QString& card, const QString& pw, const QString& pw2, const QString& name,
                           int stored) {
        in.cardNo = card;
        in.password = pw;
        in.confirm = pw2;
        in.name = name;
        in.stored = Decimal(stored);
        return CheckMemberInput(in, QString(), true).text;
    };
    // A card number of blanks counts as empty.
    EXPECT_EQ(check(" ", "1", "2", "", -1), QStringLiteral("会员编号必须填写！"));
    EXPECT_EQ(check("N1", "1", "2", "", -1), QStringLiteral("两次密码输入不一致！"));
    EXPECT_EQ(check("N1", "1", "1", " ", -1), QStringLiteral("会员名称必须填写！"));
    EXPECT_EQ(check("N1", "1", "1", "A", -1), QStringLiteral("储值金额不能为负数！"));
    // C001 already belongs to member 100002.
    EXPECT_EQ(check("C001", "1", "1", "A", 0), QStringLiteral("会员卡号不能重复！"));
    // In an edit the number given is the member being changed. C001 is a duplicate for 100003,
    // with a wording of its own, but not for its owner 100002.
    EXPECT_EQ(CheckMemberInput(in, "100003", false).text, QStringLiteral("会员编号不能重复！"));
    EXPECT_TRUE(CheckMemberInput(in, "100002", false).ok); // his own number
}

TEST_F(MemberDialogs, AddWithStoredValuePaidByCardThroughThePaymentWindow) {
    // No reply is scripted, and the message then counts as sent: it leaves a row in jxc_smshy,
    // unlike the rejected one in the next test.
    SmsStandIn::instance().script({});
    UseSmsStandIn(folder->path());
    inMemberWindow([&](TF_Hygl& w) {
        modal.expect("TF_Hygl_Add", [&](QDialog& d) {
            // A new member starts at the lower bound of the first level.
            EXPECT_EQ(Drive::get<QSpinBox>(&d, "spnPoints")->value(), 0);
            fill(d, "N100", QStringLiteral("张三"));
            Drive::type(&d, "edtMobile", "13700000009");
            Drive::get<QLineEdit>(&d, "edtStored")->setText("100");
            Drive::type(&d, "edtPwd", "pw");
            Drive::type(&d, "edtPwd2", "pw");
            // Cancelled payment: nothing saved, the dialog stays.
            modal.expect("TF_Hygl_Sf", [](QDialog&) { return int(QDialog::Rejected); });
            // The payment comes before any writing, so cancelling it leaves neither a member nor a
            // journal row. The dialog keeps its entries, and the second click saves without
            // filling them in again.
            Drive::click(&d, "btnSave");
            EXPECT_EQ(value("select count(*) from jxc_hyxx where hy_bh = 'N100'"), "0");
            EXPECT_EQ(value("select count(*) from jxc_hyxf"), "0");
            modal.expect("TF_Hygl_Sf", [&](QDialog& p) {
                EXPECT_EQ(Drive::get<QLabel>(&p, "lblDue")->text(), "100.00");
                // The first stored value cannot be paid from stored value, so that button is off.
                EXPECT_FALSE(Drive::find(&p, "btnStored")->isEnabled());
                Drive::key(Drive::find(&p, "edtPaid"), Qt::Key_F8);
                EXPECT_EQ(Drive::get<QLabel>(&p, "lblKind")->text(), QStringLiteral("信用卡"));
                // F8 chose the credit card; F5 completes the payment.
                Drive::key(Drive::find(&p, "edtPaid"), Qt::Key_F5);
                // Hands back the window's own result instead of a fixed one. If F5 had not
                // completed the payment, this would still be Rejected and the save would fail
                // below.
                return p.result();
            });
            Drive::click(&d, "btnSave");
            return d.result();
        });
        Drive::click(&w, "btnAdd");
        // The list shows the new member without a new search.
        EXPECT_GE(w.members().find("hy_bh", "N100"), 0);
    });
    const QString sn = value("select hy_sn from jxc_hyxx where hy_bh = 'N100'");
    EXPECT_EQ(sn, "100003");
    // The name gives the initials ZS, and 0 points give the first level, 100001.
    EXPECT_EQ(rows("select hy_name, hy_jm, hy_zhje, hy_jf, hl_sn, hy_status, hy_sj from jxc_hyxx where hy_sn = ?", {sn}),
              (QList<QStringList>{{QStringLiteral("张三"), "ZS", "100", "0", "100001", "1", "1"}}));
    // Checked through the matching function, so the test does not depend on how the password is
    // stored.
    EXPECT_TRUE(MemberPasswordMatches(value("select hy_mm from jxc_hyxx where hy_sn = ?", {sn}), "pw"));
    // Read without a condition, so this also shows that the cancelled attempt left no row. The
    // whole 100 stands in xf_xyk, the credit card column, and the other means of payment are 0.
    EXPECT_EQ(rows("select xf_rq, xf_je, xf_yhje, xf_xj, xf_xyk, xf_djq, xf_czk, xf_note, xf_zt, a_name from jxc_hyxf"),
              (QList<QStringList>{{"2026-12-16", "100", "0", "0", "100", "0", "0", QStringLiteral("会员开户时充值"),
                                   QStringLiteral("储值卡续费"), "admin"}}));
    // Paid by card: received on the bank account, nothing in the till's cash.
    EXPECT_EQ(rows("select xj_kmmc, xj_dlx, xj_je, ghs_sn, ghs_name, xj_chk from jxc_xjyh where ghs_sn = ?", {sn}),
              (QList<QStringList>{{QStringLiteral("工行帐号"), QStringLiteral("会员开户时充值"), "100", sn,
                                   QStringLiteral("张三"), "1"}}));
    const QList<QJsonObject> req = SmsStandIn::instance().requests();
    ASSERT_EQ(req.size(), 1);
    const QString text =
        QStringLiteral("尊敬的张三 您好：您已成功充值100，您的储值卡当前余额为100。感谢您的支持，祝您生活愉快！【测试店】");
    // Compared byte for byte after encoding, so the order of the fields counts too. Amount and
    // balance are both 100 because the card started empty.
    EXPECT_EQ(req[0]["body"].toString().toUtf8(),
              EncodeSmsForm({{"username", "shop01"}, {"passwd", kTestSmsPassword}, {"phone", "13700000009"},
                             {"msg", text}, {"needstatus", "true"}, {"port", ""}, {"sendtime", ""}}));
    EXPECT_EQ(value("select count(*) from jxc_smshy where hy_sn = ?", {sn}), "1");
    EXPECT_EQ(value("select count(*) from jxc_log where log_note = ?", {QStringLiteral("新添加会员：N100")}), "1");
    modal.verify();
    messages.verify();
}

TEST_F(MemberDialogs, ARejectedMessageIsShownAndTheMemberStays) {
    // One scripted reply that turns the message down.
    SmsStandIn::instance().script({QJsonObject{{"action", "reject"}, {"body", "-2 balance used up"}}});
    UseSmsStandIn(folder->path());
    MemberInput in;
    in.cardNo = "N7";
    in.name = "A";
    in.mobile = "13700000001";
    in.stored = Decimal(50);
    in.optionSn = kBuiltInOptionSn;
    // Called without the dialogs, so the input is filled by hand and the payment has to name the
    // same 50 as the stored value.
    const AddedMember a = AddMember(in, TopUpPayment::inCash(Decimal(50)));
    ASSERT_TRUE(a.outcome.ok);
    // smsDue tells that a message was owed, and the state tells what became of it. Neither affects
    // outcome.ok, so the member and the money stay saved.
    EXPECT_TRUE(a.smsDue);
    EXPECT_EQ(a.sms.state, SmsOutcome::State::Rejected);
    EXPECT_EQ(value("select hy_zhje from jxc_hyxx where hy_sn = ?", {a.memberSn}), "50");
    // A rejected message is not entered among those sent.
    EXPECT_EQ(value("select count(*) from jxc_smshy"), "0");
    EXPECT_EQ(rows("select xj_kmmc, xj_je from jxc_xjyh where ghs_sn = ?", {a.memberSn}),
              (QList<QStringList>{{QStringLiteral("现金"), "50"}}));
}

TEST_F(MemberDialogs, EditAcrossALevelBoundaryWithAutomaticLevelsOnAndOff) {
    struct Case {
        bool autoLevel;
        int points;
        QString level; // the level saved
        bool refused;  // no level range holds the points: the dialog falls back to the lowest level
    };
    // The member starts with 150 points in level 100003. With automatic levels, 600 moves him to
    // 100002 and 120 keeps him in 100003; without them 600 changes the points alone. No range
    // holds 5000, so the message appears and level 100001 is taken.
    const QList<Case> cases{{true, 600, "100002", false},
                            {true, 120, "100003", false},
                            {false, 600, "100003", false},
                            {true, 5000, "100001", true}};
    for (const Case& c : cases) {
        // Each case saves new points and perhaps a new level, so the starting row is restored
        // first.
        RunSql("update jxc_hyxx set hy_jf = 150, hl_sn = '100003' where hy_sn = '100002'");
        inMemberWindow([&](TF_Hygl& w) {
            const int row = w.members().find("hy_bh", "C001");
            Drive::get<QTableView>(&w, "gridMembers")->setCurrentIndex(w.members().index(row, 0));
            modal.expect("TF_Hygl_Modi", [&](QDialog& d) {
                // The card number is fixed once the member exists.
                EXPECT_FALSE(Drive::find(&d, "edtCard")->isEnabled());
                EXPECT_EQ(Drive::get<QComboBox>(&d, "cbLevel")->currentText(), "C");
                // Set before the points, because the level is chosen when their editing ends.
                Drive::get<QCheckBox>(&d, "chkAuto")->setChecked(c.autoLevel);
                auto* points = Drive::get<QSpinBox>(&d, "spnPoints");
                points->setValue(c.points);
                // Announced before the signal below, which raises it.
                if (c.refused) messages.expectInfo(QStringLiteral("会员卡级别设置有误，会员卡升级没有成功！"));
                // setValue does not send editingFinished, so the test sends it to run the choice
                // of level that leaving the box would start.
                emit points->editingFinished();
                Drive::click(&d, "btnSave");
                return d.result();
            });
            Drive::click(&w, "btnModi");
        });
        // The points are saved as entered even when no level fits: the last case stores 5000
        // together with 100001.
        EXPECT_EQ(rows("select hy_jf, hl_sn from jxc_hyxx where hy_sn = '100002'"),
                  (QList<QStringList>{{QString::number(c.points), c.level}}))
            << c.autoLevel << " " << c.points;
        // Checked within the loop, so a message that did not appear is reported for its own case.
        messages.verify();
    }
    // Both password boxes empty keep the password; the stored value is never written by an edit.
    EXPECT_TRUE(MemberPasswordMatches(value("select hy_mm from jxc_hyxx where hy_sn = '100002'"), "1234"));
    EXPECT_EQ(value("select hy_zhje from jxc_hyxx where hy_sn = '100002'"), "200");
}

TEST_F(MemberDialogs, AMemberWithSalesKeepsHisPointsAndTheWalkInMemberIsNotEdited) {
    RunSql("insert into jxc_lsxsd (gl_djh, hy_sn) values ('XS26121610001', '100002')");
    // Starts from the saved values, so the save differs just in the fields set below.
    MemberInput in = ReadMemberInput("100002");
    in.points = Decimal(999);
    in.autoLevel = false;
    in.name = QStringLiteral("新名");
    // The save succeeds although the points are not taken over: the new name is stored, while 999
    // is dropped without a message and 150 stays.
    ASSERT_TRUE(SaveMemberEdit("100002", in).ok);
    EXPECT_EQ(rows("select hy_name, hy_jf from jxc_hyxx where hy_sn = '100002'"),
              (QList<QStringList>{{QStringLiteral("新名"), "150"}}));
    inMemberWindow([&](TF_Hygl& w) {
        // The list never offers the walk-in member for editing.
        EXPECT_LT(w.members().find("hy_sn", kWalkInMemberSn), 0);
    });
}
