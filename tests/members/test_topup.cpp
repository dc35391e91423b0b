// Top-ups of one card and of many: the journal row, the cash rows on the account of each payment
// kind, balances and points, the message the gateway receives; withdrawals; each operator's batch
// selection.
#include "dataaccess.h"
#include "hygl.h"
#include "listwindow.h"
#include "hyxf.h"
#include "memberfixture.h"
#include "members.h"
#include "session.h"
#include "settingscache.h"
#include "smsstandin.h"
#include "topup.h"
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {
class TopUps : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        addMember("100003", "C002", 0, "13900000002");
        RunSql("delete from jxc_xjyh");
        SmsStandIn::instance().script({});
        UseSmsStandIn(folder->path());
    }
    // Gives the complete encoded form the gateway should receive. The tests compare it byte for
    // byte with the recorded request, so a missing field, an extra one or another encoding of the
    // Chinese text fails.
    static QByteArray body(const QString& mobile, const QString& text) {
        return EncodeSmsForm({{"username", "shop01"}, {"passwd", kTestSmsPassword}, {"phone", mobile},
                              {"msg", text}, {"needstatus", "true"}, {"port", ""}, {"sendtime", ""}});
    }
    static QString topUpText(const QString& name, const QString& paid, const QString& balance) {
        return QStringLiteral("尊敬的") + name + QStringLiteral(" 您好：您已成功充值") + paid +
               QStringLiteral("，您的储值卡当前余额为") + balance +
               QStringLiteral("。感谢您的支持，祝您生活愉快！【测试店】");
    }
};
} // namespace

TEST_F(TopUps, SingleAndBatchUnderABonusWithPointsInCashAndByCard) {
    // One row of the table: how the money is paid and what each table must hold afterwards. In the
    // first row 100 is paid and 10 is the bonus, so the balance goes from 200 to 310, and 110
    // credited at 10 per point adds 11 points to 150, giving 161. With points at purchase the 150
    // stays as it is.
    struct Case {
        const char* what;
        bool batch;
        bool card;     // paid by card, else cash
        int atTopUp;   // jf_jfgz
        QList<QStringList> journal;  // xf_je, xf_yhje, xf_xj, xf_xyk per member C001 (then C002)
        QList<QStringList> cash;     // xj_kmmc, xj_je, ghs_sn
        QStringList members;         // hy_zhje|hy_jf|hl_sn of C001 (then C002)
        QStringList sms;             // balance texts in the messages
    };
    const QString bank = QStringLiteral("工行帐号"), cashAccount = QStringLiteral("现金");
    const QList<Case> cases{
        {"one card, cash, points at top-up", false, false, 0, {{"100", "10", "100", "0"}},
         {{cashAccount, "100", "100002"}}, {"310|161|100003"}, {"310"}},
        {"one card, by card, points at purchase", false, true, 1, {{"100", "10", "0", "100"}},
         {{bank, "100", "100002"}}, {"310|150|100003"}, {"310"}},
        {"batch in cash, points at top-up", true, false, 0, {{"50", "10", "50", "0"}, {"50", "10", "50", "0"}},
         {{cashAccount, "50", "100002"}, {cashAccount, "50", "100003"}}, {"260|156|100003", "60|6|100001"},
         {"260", "60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so balances, points and the three journals go back to a
        // known state before each. Without this the second case would start from 310 and the
        // whole-table comparisons would also see the first case's rows.
        RunSql("update jxc_hyxx set hy_zhje = 200, hy_jf = 150 where hy_sn = '100002'");
        RunSql("update jxc_hyxx set hy_zhje = 0, hy_jf = 0 where hy_sn = '100003'");
        RunSql("delete from jxc_hyxf");
        RunSql("delete from jxc_xjyh");
        RunSql("delete from jxc_smshy");
        points(10, c.atTopUp);
        SmsStandIn::instance().script({});
        MoneyResult r;
        if (c.batch) {
            int n = 0;
            // The two amounts are what each member pays and what each is credited, so the journal
            // shows 50 and a bonus of 60 - 50 = 10. The walk-in member is passed on purpose: it is
            // skipped without failing the batch, hence the count of 2 for three keys.
            r = BatchTopUp({"100002", "100003", kWalkInMemberSn}, Decimal(50), Decimal(60), "b", &n);
            EXPECT_EQ(n, 2);
        } else {
            TopUpPayment p;
            p.note = "n";
            // A card payment names the account that receives it, and the cash row is then booked
            // on that bank account. A payment in cash names none and lands on the cash account.
            if (c.card) {
                p.kind = TopUpPayment::Kind::Card;
                p.card = Decimal(100);
                p.otherAccount = bank;
            } else {
                p.cash = Decimal(100);
            }
            r = TopUpMember("100002", Decimal(100), TopUpCreditFor(Decimal(100), "100002"), p);
        }
        ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
        EXPECT_TRUE(r.failedSms.isEmpty());
        EXPECT_EQ(rows("select xf_je, xf_yhje, xf_xj, xf_xyk from jxc_hyxf order by hy_sn"), c.journal);
        // For a top-up ghs_sn holds the member's key, which is why the rows can be sorted by it
        // and matched to the members.
        EXPECT_EQ(rows("select xj_kmmc, xj_je, ghs_sn from jxc_xjyh order by ghs_sn"), c.cash);
        EXPECT_EQ(value("select count(*) from jxc_hyxf where xf_zt = ? and a_name = 'admin'", {kTopUpKind}),
                  QString::number(c.journal.size()));
        // Joins balance, points and level into one string per member. The filter on a zero balance
        // drops 100003 in the single-card cases, where it was not topped up, so those expect one
        // entry and the batch two.
        QStringList got;
        for (const QStringList& m : rows("select hy_zhje || '|' || hy_jf || '|' || hl_sn from jxc_hyxx where hy_sn in "
                                         "('100002', '100003') and hy_zhje <> 0 order by hy_sn"))
            got << m[0];
        EXPECT_EQ(got, c.members);
        const QList<QJsonObject> req = SmsStandIn::instance().requests();
        // Must stop the test on a mismatch, because the next lines index into the requests and the
        // expected balances.
        ASSERT_EQ(req.size(), c.sms.size());
        EXPECT_EQ(req[0]["body"].toString().toUtf8(),
                  body("13800000001", topUpText("M", c.batch ? "50" : "100", c.sms[0])));
        if (c.batch) {
            EXPECT_EQ(req[1]["body"].toString().toUtf8(), body("13900000002", topUpText("NC002", "50", c.sms[1])));
        }
        // One SM number for a whole batch.
        EXPECT_EQ(value("select count(distinct gl_djh) from jxc_smshy"), "1");
    }
}

// The windows open inside each other: member window, top-up, payment. Each handler has to be
// registered before the click that opens its window, so the nesting of the lambdas follows the
// nesting of the dialogs.
TEST_F(TopUps, TheTopUpDialogFromTheMemberWindowWithChangeInCash) {
    points(10, 1);
    modal.expect("TF_Hygl", [&](QDialog& d) {
        auto& w = static_cast<TF_Hygl&>(d);
        Drive::get<QTableView>(&d, "gridMembers")->setCurrentIndex(w.members().index(w.members().find("hy_bh", "C001"), 0));
        modal.expect("TF_Hyxf", [&](QDialog& t) {
            EXPECT_EQ(Drive::get<QLabel>(&t, "lblBalance")->text(), "200.00");
            messages.expectInfo(QStringLiteral("储值金额不能为零！"));
            Drive::click(&t, "btnSave");
            Drive::type(&t, "edtAmount", "80");
            EXPECT_EQ(Drive::get<QLineEdit>(&t, "edtCredited")->text(), "88.00");
            modal.expect("TF_Hygl_Sf", [&](QDialog& p) {
                // The customer hands over 100 for a top-up of 80, so 20.00 is given back. The
                // journal keeps the 100 received in xf_xj, while the cash account below grows by
                // the 80 that stays in the till.
                Drive::get<QLineEdit>(&p, "edtPaid")->setText("100");
                EXPECT_EQ(Drive::get<QLabel>(&p, "lblChange")->text(), "20.00");
                Drive::click(&p, "btnOK");
                return p.result();
            });
            Drive::click(&t, "btnSave");
            return t.result();
        });
        Drive::click(&d, "btnTopUp");
        return int(QDialog::Rejected);
    });
    WindowRegistry::showModal<TF_Hygl>();
    EXPECT_EQ(rows("select xf_je, xf_yhje, xf_xj from jxc_hyxf"), (QList<QStringList>{{"80", "8", "100"}}));
    EXPECT_EQ(rows("select xj_kmmc, xj_je, xj_dlx from jxc_xjyh"),
              (QList<QStringList>{{QStringLiteral("现金"), "80", QStringLiteral("储值卡续费")}}));
    // 200 + 80 + the bonus of 8 gives 288. The points remain 150 because points(10, 1) grants them
    // at purchase.
    EXPECT_EQ(value("select hy_zhje || '|' || hy_jf from jxc_hyxx where hy_sn = '100002'"), "288|150");
    modal.verify();
    messages.verify();
}

TEST_F(TopUps, RefusalsAndWithdrawalsWithoutTheBonus) {
    EXPECT_EQ(TopUpMember("100002", Decimal(0), Decimal(0), {}).outcome.text, QStringLiteral("储值金额不能为零！"));
    // Taking money off a card is no top-up: the bonus factor would pay out more than the card holds.
    EXPECT_EQ(TopUpMember("100002", Decimal(-100), Decimal(-110), TopUpPayment::inCash(Decimal(-100))).outcome.text,
              QStringLiteral("储值金额不能为负数！"));
    EXPECT_EQ(TopUpMember(kWalkInMemberSn, Decimal(1), Decimal(1), TopUpPayment::inCash(Decimal(1))).outcome.text,
              QStringLiteral("默认会员不能续费！"));
    // The amount is covered by card but no receiving account is named, so the refusal is about the
    // account and not about the sum.
    TopUpPayment card;
    card.card = Decimal(5);
    EXPECT_EQ(TopUpMember("100002", Decimal(5), Decimal(5), card).outcome.text, QStringLiteral("请选择收款帐户！"));
    EXPECT_EQ(TopUpMember("100002", Decimal(5), Decimal(5), TopUpPayment::inCash(Decimal(4))).outcome.text,
              QStringLiteral("付款金额不足，不能保存！"));
    EXPECT_EQ(BatchTopUp({"100002"}, Decimal(-1), Decimal(0), "").outcome.text, QStringLiteral("储值金额不能为负数！"));
    EXPECT_EQ(BatchTopUp({"100002"}, Decimal(1), Decimal(-1), "").outcome.text, QStringLiteral("实际金额不能为负数！"));
    // The balance is 200, so 201 is the smallest whole amount over the limit. The withdrawal of
    // exactly 200 further down must succeed and leave 0.
    EXPECT_EQ(WithdrawFromMember("100002", Decimal(201), "").outcome.text, QStringLiteral("取款金额不能大于卡内余额！"));
    EXPECT_EQ(WithdrawFromMember("100002", Decimal(0), "").outcome.text, QStringLiteral("取款金额必须大于0！"));
    // None of the refused calls may leave a journal or cash row behind. This has to be checked
    // before the successful withdrawal, which writes one of each.
    EXPECT_EQ(value("select count(*) from jxc_hyxf"), "0");
    EXPECT_EQ(value("select count(*) from jxc_xjyh"), "0");
    ASSERT_TRUE(WithdrawFromMember("100002", Decimal(200), "out").outcome.ok);
    EXPECT_EQ(value("select hy_zhje from jxc_hyxx where hy_sn = '100002'"), "0");
    // A withdrawal is journalled as a negative amount under its own kind, with a bonus of 0:
    // taking out 200 lowers the balance by 200 and not by 220.
    EXPECT_EQ(rows("select xf_je, xf_yhje, xf_zt from jxc_hyxf"), (QList<QStringList>{{"-200", "0", kWithdrawKind}}));
    EXPECT_EQ(rows("select xj_kmmc, xj_je from jxc_xjyh"), (QList<QStringList>{{QStringLiteral("现金"), "-200"}}));
}

TEST_F(TopUps, TwoOperatorsBatchingAtOnceCreditOnlyTheirOwnSelection) {
    // Messages are switched off in the database, and the parameters are loaded again so that the
    // running program sees the change.
    RunSql("update jxc_xtcs set cs_sms = 0");
    LoadSystemParams();
    // Both windows are open before either saves, as with two operators at work. Each holds its own
    // ticks, so saving the first must not credit the member ticked in the second: 100002 ends at
    // 200 + 30 = 230.
    TF_Hyxf_pl first, second;
    first.activateAgain();
    second.activateAgain();
    EXPECT_EQ(first.members().rowCount(), 2); // the walk-in member is never listed
    first.setTicked("100002", true);
    second.setTicked("100003", true);
    for (TF_Hyxf_pl* w : {&first, &second}) {
        Drive::type(w, "edtAmount", "30");
        messages.expectInfo(QStringLiteral("共有1个会员卡续费成功！"));
        Drive::click(w, "btnOK");
    }
    EXPECT_EQ(rows("select hy_sn, xf_je from jxc_hyxf order by hy_sn"),
              (QList<QStringList>{{"100002", "30"}, {"100003", "30"}}));
    EXPECT_EQ(value("select hy_zhje from jxc_hyxx where hy_sn = '100002'"), "230");
    // A batch of 0 is accepted and writes its zero rows.
    TF_Hyxf_pl third;
    third.activateAgain();
    // No amount is typed in this window, so it saves with 0. A single top-up refuses that amount,
    // but the batch writes a row for both members, found below by xf_je = 0 next to the earlier
    // rows of 30.
    Drive::click(&third, "btnAll");
    EXPECT_EQ(third.ticked().size(), 2);
    messages.expectInfo(QStringLiteral("共有2个会员卡续费成功！"));
    Drive::click(&third, "btnOK");
    EXPECT_EQ(value("select count(*) from jxc_hyxf where xf_je = 0"), "2");
    messages.verify();
}

TEST_F(TopUps, AFailedMessageIsShownAndTheMoneyStays) {
    // The one scripted answer is an HTTP 500 from the gateway. The top-up still counts as done,
    // the failure is reported through failedSms, the balance stays at 210, and jxc_smshy gets no
    // row for the unsent message.
    SmsStandIn::instance().script({QJsonObject{{"action", "http500"}}});
    const MoneyResult r = TopUpMember("100002", Decimal(10), Decimal(10), TopUpPayment::inCash(Decimal(10)));
    ASSERT_TRUE(r.outcome.ok);
    EXPECT_TRUE(r.smsDue);
    ASSERT_EQ(r.failedSms.size(), 1);
    EXPECT_EQ(value("select hy_zhje from jxc_hyxx where hy_sn = '100002'"), "210");
    EXPECT_EQ(value("select count(*) from jxc_smshy"), "0");
}
