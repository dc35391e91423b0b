// The SMS window as the member window's "发送短信" opens it: a batch to picked members sent through the
// gateway's stand-in, each member's outcome in the log, a resend of the rejected one, and the batch
// and log rules of the core.
#include "dataaccess.h"
#include "hygl.h"
#include "listmodel.h"
#include "memberfixture.h"
#include "session.h"
#include "sms.h"
#include "smsbatch.h"
#include "smsstandin.h"
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>

namespace {
// Puts three members with a mobile within reach of every test: 100002 from the base fixture,
// 100003 and 100004 from here. Tests either drive the window through its widgets or call the core
// functions directly, then compare the rows left in jxc_smshy (one per message) and jxc_sms (one
// per sent batch).
class SmsWindow : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        SmsStandIn::instance().script({});
        UseSmsStandIn(folder->path());
        addMember("100003", "C002", 0, "13900000002");
        addMember("100004", "C003", 0, "13700000003");
        addMember("100005", "C004"); // no mobile: never offered
    }
    // One scripted answer each. A script is used up in sending order, so the second entry answers
    // the second message.
    static QJsonObject accept() { return {{"action", "accept"}}; }
    // The body comes back word for word at the end of the member's stored status and in the result
    // message.
    static QJsonObject reject() { return {{"action", "reject"}, {"body", "-2 balance used up"}}; }
    static QJsonObject delay(int seconds) { return {{"action", "delay"}, {"delay", seconds}}; }
    // A pending batch of the operator with the members.
    static QString batch(const QStringList& members) {
        // Not const: AddSmsRecipients takes the number by reference and may replace it when
        // another operator already holds it, so the number to use is the one after the call.
        QString no = NewSmsBatchNo(QDate(2026, 12, 16));
        EXPECT_TRUE(AddSmsRecipients(no, QDate(2026, 12, 16), members));
        return no;
    }
};
} // namespace

TEST_F(SmsWindow, ABatchWithOneRejectionFromTheMemberWindowAndItsResend) {
    bool ran = false;
    modal.expect("TF_Hygl", [&](QDialog& hygl) {
        modal.expect("TF_Sms", [&](QDialog& d) {
            ran = true;
            auto& w = static_cast<TF_Sms&>(d);
            // Copied now because the window moves to a new number once the batch is sent, while
            // the queries below still need this one.
            const QString no = w.batchNo();
            // The number is SM, the date as yyMMdd and a counter starting at 10001, so 16 December
            // 2026 gives SM, 261216, 10001.
            EXPECT_EQ(no, "SM26121610001");
            EXPECT_EQ(Drive::get<QPlainTextEdit>(&d, "memoText")->toPlainText(), kSmsGreeting);
            // Only the greeting: refused before anything is written.
            messages.expectInfo(QStringLiteral("单据中会员信息，不能保存！"));
            // Recipients are checked before the text: with neither in place, the complaint is
            // about the members. Messages and dialogs must be announced before the click, since
            // they appear while it runs.
            Drive::click(&d, "btnSend");

            Drive::click(&d, "btnAdd");
            EXPECT_EQ(w.picker().rowCount(), 3); // enabled, with a mobile, the walk-in member left out
            Drive::get<QTableView>(&d, "gridPicker")->selectAll();
            Drive::click(&d, "btnPickOK");
            EXPECT_EQ(w.recipients().rowCount(), 3);
            messages.expectInfo(QStringLiteral("请输入短信内容！"));
            // The recipients are there now, but the box still holds the untouched greeting, and
            // that counts as no text.
            Drive::click(&d, "btnSend");

            // Covers three cases at once: {HYNAME} is filled in although written in capitals,
            // {zjf} becomes the member's points, and {bcjf} has no value here and stays as typed.
            // For the first member this gives M and 150, with the shop's signature added at the
            // end.
            Drive::get<QPlainTextEdit>(&d, "memoText")
                ->setPlainText(QStringLiteral("{HYNAME}您好，积分{zjf}{bcjf}"));
            // Recipients go out in member-code order, so the rejection falls on 100003.
            SmsStandIn::instance().script({accept(), reject(), accept()});
            messages.expectInfo(
                QStringLiteral("短信发送完毕，共3个会员，成功2个，未成功1个：\r\n\r\nNC002（13900000002）："
                               "短信网关拒绝了短信：-2 balance used up"));
            Drive::click(&d, "btnSend");
            EXPECT_EQ(SmsStandIn::instance().requests().size(), 3);
            EXPECT_EQ(SmsStandIn::instance().requests().value(0)["fields"].toObject()["msg"].toString(),
                      QStringLiteral("M您好，积分150{bcjf}【测试店】"));
            // Every recipient's row holds its time, text and outcome; a new batch is under way.
            EXPECT_EQ(
                rows("select hy_sn, hy_mobile, sms_rq, sms_zt from jxc_smshy where gl_djh = ? order by id",
                     {no}),
                (QList<QStringList>{
                    {"100002", "13800000001", "2026-12-16 10:00:00", QStringLiteral("发送成功")},
                    {"100003", "13900000002", "2026-12-16 10:00:00",
                     QStringLiteral("短信网关拒绝了短信：-2 balance used up")},
                    {"100004", "13700000003", "2026-12-16 10:00:00", QStringLiteral("发送成功")}}));
            // The batch row keeps the text as typed, placeholders included; the filled-in text is
            // stored with each member's message.
            EXPECT_EQ(rows("select gl_djh, sms_rq, sms_note, a_name from jxc_sms"),
                      (QList<QStringList>{
                          {no, "2026-12-16", QStringLiteral("{HYNAME}您好，积分{zjf}{bcjf}"), "admin"}}));
            EXPECT_EQ(value("select count(*) from jxc_log where log_note = ?",
                            {QStringLiteral("增加短信单") + no + QStringLiteral("，共3个会员")}),
                      "1");
            EXPECT_EQ(w.recipients().rowCount(), 0);
            EXPECT_NE(w.batchNo(), no);

            // The log shows each outcome; the rejected message goes out again under a new number.
            Drive::get<QTabWidget>(&d, "pcMain")->setCurrentIndex(1);
            EXPECT_EQ(w.log().rowCount(), 3);
            const int rejected = w.log().find("hy_sn", "100003");
            EXPECT_GE(rejected, 0);
            // A plain return instead of ASSERT, whose bare return does not compile in a lambda
            // returning int. Without it a row of -1 would reach the calls below.
            if (rejected < 0) return int(QDialog::Rejected);
            EXPECT_EQ(w.log().text(rejected, "sms_zt"),
                      QStringLiteral("短信网关拒绝了短信：-2 balance used up"));
            Drive::get<QTableView>(&d, "gridLog")->setCurrentIndex(w.log().index(rejected, 0));
            // Setting a script also clears the recorded requests, so request 0 below is the resend
            // and not the first message of the batch.
            SmsStandIn::instance().script({accept()});
            messages.expectAsk(QStringLiteral("您的操作将重新发送会员：‘NC002’短信信息，确认吗？"), true);
            messages.expectInfo(QStringLiteral("短信发送成功！"));
            Drive::click(&d, "btnResend");
            EXPECT_EQ(SmsStandIn::instance().requests().value(0)["fields"].toObject()["phone"].toString(),
                      "13900000002");
            // A resend adds a row under its own number and leaves the failed one as it was. The
            // stored text is sent again unchanged, so the signature appears once, not twice.
            EXPECT_EQ(
                rows("select gl_djh, sms_note, sms_zt from jxc_smshy where hy_sn = '100003' order by id"),
                (QList<QStringList>{{no, QStringLiteral("NC002您好，积分0{bcjf}【测试店】"),
                                     QStringLiteral("短信网关拒绝了短信：-2 balance used up")},
                                    {"SM26121610002", QStringLiteral("NC002您好，积分0{bcjf}【测试店】"),
                                     QStringLiteral("发送成功")}}));
            EXPECT_EQ(w.log().rowCount(), 4);
            return int(QDialog::Rejected);
        });
        Drive::click(&hygl, "btnSms");
        return int(QDialog::Rejected);
    });
    WindowRegistry::showModal<TF_Hygl>();
    // The checks sit in a handler inside another handler; without this flag the test could pass
    // with none of them run.
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
}

TEST_F(SmsWindow, EveryMessageAcceptedIsTheOnlySuccess) {
    const QString no = batch({"100002", "100003"});
    // StartSmsBatch turns the stored recipients into jobs, and the campaign sends them. The
    // results may be read only after runAndWait returns.
    SmsCampaign c(StartSmsBatch(no, QDate(2026, 12, 16), QStringLiteral("hi {hybh}")));
    c.runAndWait();
    EXPECT_EQ(SmsBatchResultText(c.jobs()), QStringLiteral("短信发送成功，共2个会员"));
    EXPECT_EQ(value("select count(*) from jxc_smshy where sms_zt = ?", {kSmsSentStatus}), "2");

    // A gateway that does not answer in time is a failure, not a success.
    QSettings conf(folder->path() + "/vendrel.conf", QSettings::IniFormat);
    // 500 ms against an answer held back for 2 seconds, so the wait runs out first. The sync
    // writes the value to disk before the next campaign is set up.
    conf.setValue("sms/read_timeout_ms", 500);
    conf.sync();
    const QString second = batch({"100004"});
    SmsStandIn::instance().script({delay(2)});
    SmsCampaign slow(StartSmsBatch(second, QDate(2026, 12, 16), QStringLiteral("hi")));
    slow.runAndWait();
    ASSERT_EQ(slow.jobs().size(), 1);
    EXPECT_EQ(slow.jobs()[0].outcome.state, SmsOutcome::State::Failed);
    EXPECT_TRUE(SmsBatchResultText(slow.jobs())
                    .startsWith(QStringLiteral("短信发送完毕，共1个会员，成功0个，未成功1个")));
    // Only the beginning is compared, as the detail after it depends on the kind of failure.
    EXPECT_TRUE(value("select sms_zt from jxc_smshy where gl_djh = ?", {second})
                    .startsWith(QStringLiteral("短信发送失败")));
}

TEST_F(SmsWindow, ACancelKeepsBackTheMessagesNotBegun) {
    const QString no = batch({"100002", "100003", "100004"});
    // The second answer takes long enough for the cancel after the first to be seen before the third.
    SmsStandIn::instance().script({accept(), delay(1), accept()});
    SmsCampaign c(StartSmsBatch(no, QDate(2026, 12, 16), QStringLiteral("hi")));
    // The cancel comes from inside the run, on the report of the first finished message. A message
    // already under way is not called back.
    QObject::connect(&c, &SmsCampaign::progressed, &c, [&c](int done, int) {
        if (done == 1) c.cancel();
    });
    c.runAndWait();
    EXPECT_TRUE(c.jobs()[0].attempted && c.jobs()[0].outcome.sent());
    EXPECT_FALSE(c.jobs()[2].attempted);
    // At most 2, not exactly 2: the cancel may be seen before or after the second message begins.
    // For the same reason nothing is claimed about the second job.
    EXPECT_LE(SmsStandIn::instance().requests().size(), 2);
    EXPECT_EQ(value("select sms_zt from jxc_smshy where gl_djh = ? and hy_sn = '100004'", {no}),
              kSmsCancelledStatus);
    EXPECT_TRUE(
        SmsBatchResultText(c.jobs()).contains(QStringLiteral("NC003（13700000003）：未发送（已取消）")));
    // Every row of the batch has left the compose grid, each with a time.
    EXPECT_EQ(SmsRecipientCount(no), 0);
}

TEST_F(SmsWindow, BatchesBelongToTheirOperatorAndFollowTheirDate) {
    const QString mine = batch({"100003", "100002", "100003"});
    EXPECT_EQ(rows("select hy_sn from jxc_smshy order by id"),
              (QList<QStringList>{{"100002"}, {"100003"}, {"100003"}})); // member-code order, twice allowed
    // Another operator who drew the same number gets one of his own once he adds.
    session().CurOperName = "other";
    // Starts from the number admin already uses; the call writes the replacement back into this
    // variable.
    QString theirs = mine;
    ASSERT_TRUE(AddSmsRecipients(theirs, QDate(2026, 12, 16), {"100004"}));
    EXPECT_NE(theirs, mine);
    QVariantList params;
    // Even when asked for admin's number, the list shows the other operator nothing.
    EXPECT_EQ(rows(SmsRecipientsSql(mine, params), params).size(), 0);
    session().CurOperName = "admin";
    // Counts rows, not members: 100003 was picked twice, so two members make 3.
    EXPECT_EQ(SmsRecipientCount(mine), 3);
    EXPECT_EQ(AddSmsRecipients(theirs, QDate(2026, 12, 16), {}).text, QStringLiteral("请选择会员！"));

    // The date changed twice: every recipient under the last number.
    const QString next = NewSmsBatchNo(QDate(2026, 12, 20));
    // The number contains the date, so a new date needs a new number and the rows have to follow
    // it. Moving twice shows that none stay behind under the number in between.
    MoveSmsBatch(mine, next);
    const QString last = NewSmsBatchNo(QDate(2026, 12, 21));
    MoveSmsBatch(next, last);
    EXPECT_EQ(last, "SM26122110001");
    EXPECT_EQ(SmsRecipientCount(last), 3);
    EXPECT_EQ(value("select count(*) from jxc_smshy where a_name = 'other'"), "1");

    // Removes admin's three rows of the four; the other operator's single row stays.
    DropSmsBatch(last);
    EXPECT_EQ(value("select count(*) from jxc_smshy"), "1");
}

TEST_F(SmsWindow, LogDeleteKeepsBatchRowsWhileTheyHaveMessages) {
    const QString a = batch({"100002", "100003"});
    SmsCampaign(StartSmsBatch(a, QDate(2026, 12, 16), QStringLiteral("x"))).runAndWait();
    const QString pending = NewSmsBatchNo(QDate(2026, 12, 16));
    QString p = pending;
    // These recipients are stored but never sent, so they have no row in jxc_sms. They are here to
    // outlive the deletions below.
    ASSERT_TRUE(AddSmsRecipients(p, QDate(2026, 12, 16), {"100004"}));

    QVariantList params;
    const QList<QStringList> log =
        rows(SmsLogSql("2026-12-01", "2026-12-16", QStringLiteral("NC002"), params), params);
    ASSERT_EQ(log.size(), 1);
    // The first column of the log query is the row id. Of the two messages of the batch this
    // removes the one to NC002, and the batch row stays for the other.
    DeleteSmsLogRow(log[0][0].toInt());
    EXPECT_EQ(value("select count(*) from jxc_sms where gl_djh = ?", {a}), "1");
    DeleteSmsLogRow(value("select id from jxc_smshy where gl_djh = ?", {a}).toInt());
    EXPECT_EQ(value("select count(*) from jxc_sms where gl_djh = ?", {a}),
              "0"); // the last one takes the batch

    const QString b = batch({"100002"});
    SmsCampaign(StartSmsBatch(b, QDate(2026, 12, 16), QStringLiteral("y"))).runAndWait();
    DeleteAllSmsLog();
    EXPECT_EQ(value("select count(*) from jxc_sms"), "0");
    // A batch still being put together is nobody's log yet.
    EXPECT_EQ(rows("select gl_djh, hy_sn from jxc_smshy"), (QList<QStringList>{{p, "100004"}}));
}

TEST_F(SmsWindow, ClosingAnUnsentBatchAsksAndTheSettingsOpenWhenNoAccountIsSet) {
    // With no account row, opening the window leads to the notice and then the settings dialog.
    RunSql("delete from jxc_smscs");
    modal.expect("TF_Sms", [&](QDialog& d) {
        auto& w = static_cast<TF_Sms&>(d);
        Drive::click(&d, "btnAdd");
        Drive::get<QTableView>(&d, "gridPicker")->selectAll();
        Drive::click(&d, "btnPickOK");
        EXPECT_EQ(w.recipients().rowCount(), 3);
        // Cancel keeps the window and its recipients. No discards them, and that means deleting
        // rows, because picked members are written to jxc_smshy at once and not on saving.
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::Cancel);
        d.reject();
        EXPECT_EQ(SmsRecipientCount(w.batchNo()), 3); // still open, nothing lost
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        d.reject();
        EXPECT_EQ(value("select count(*) from jxc_smshy"), "0");
        return int(QDialog::Rejected);
    });
    messages.expectInfo(QStringLiteral("您还没有定义短信参数，\r\n\r\n要在发送短信之前定义短信参数！"));
    modal.expect("TF_Sms_Cs", [](QDialog&) { return int(QDialog::Rejected); });
    // The settings open from the window's activation, while it is being shown.
    WindowRegistry::showModal<TF_Sms>();
    modal.verify();
    messages.verify();
}
