/*
 * Tests the reminder that scrolls through the main window, from choosing the day's entry to
 * clicking the label. The fixture writes rows into jxc_tx and moves the fixed clock, so the choice
 * runs through TodayReminder() on a real database. Text, geometry and step are tested as plain
 * functions; the last test joins them in a TF_MainForm whose timer slot is called by hand.
 */
#include "clock.h"
#include "dataaccess.h"
#include "mainform.h"
#include "mainroutines.h"
#include "session.h"
#include "shellfixture.h"
#include <QLabel>

class Ticker : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RunSql("insert into jxc_goods (g_sn, g_name) values ('10000001', '手机')");
        RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'clerk', '100001', '')");
    }
    void remind(const QString& to, int kind, const QString& when, const QString& note,
                const QString& goods = "10000001", const QString& entered = "2026-12-01") {
        RunSql("insert into jxc_tx (tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb, g_sn) "
               "values (?, ?, ?, ?, ?, 'admin', 0, ?)",
               {to, kind, when, note, entered, goods});
    }
    // Asks at 9:00 on the given day and leaves the clock there. No reminder gives a null string,
    // which Qt compares equal to "".
    QString shownOn(const QDate& day) {
        Clock::setFixed(QDateTime(day, QTime(9, 0)));
        const auto r = TodayReminder();
        return r ? r->note : QString();
    }
};

// The fixed day of the tests, 2026-12-16, is a Wednesday.
TEST_F(Ticker, RemindersFallDueByTheirKind) {
    struct Case {
        int kind;
        const char* when;
        QDate day;
        bool due;
    };
    // Kind 1 holds a date and time, kind 2 needs none, kind 3 lists weekdays with Monday as 1,
    // kind 4 is a two-digit day of the month: "05" is due on 5 January.
    const Case cases[] = {
        {1, "2026-12-16 08:30:00", QDate(2026, 12, 16), true},
        {1, "2026-12-17 08:30:00", QDate(2026, 12, 16), false},
        {2, "", QDate(2026, 12, 19), true},
        {3, "1,3,5", QDate(2026, 12, 14), true},  // Monday
        {3, "1,3,5", QDate(2026, 12, 16), true},  // Wednesday
        {3, "1,3,5", QDate(2026, 12, 17), false}, // Thursday
        {3, "6,7", QDate(2026, 12, 20), true},    // a Sunday is day 7
        {4, "16", QDate(2026, 12, 16), true},
        {4, "15", QDate(2026, 12, 16), false},
        {4, "05", QDate(2027, 1, 5), true},
    };
    for (const Case& c : cases) {
        RunSql("delete from jxc_tx");
        remind("-1", c.kind, c.when, "note");
        EXPECT_EQ(shownOn(c.day), c.due ? "note" : "")
            << "kind " << c.kind << " " << c.when << " on " << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(Ticker, OnlyTheOperatorsOwnAndCommonRemindersOfExistingGoodsTheEarliestFirst) {
    remind("100002", 2, "", "for the clerk", "10000001", "2026-11-01");
    remind("-1", 2, "", "goods gone", "99999999", "2026-11-02");
    remind("-1", 2, "", "later", "10000001", "2026-12-10");
    remind("100001", 2, "", "for admin", "10000001", "2026-12-05");
    // The row of 2 November is older, but its goods do not exist, so 5 December wins over 10
    // December.
    EXPECT_EQ(shownOn(QDate(2026, 12, 16)), "for admin");
    session().CurOperName = "clerk";
    EXPECT_EQ(shownOn(QDate(2026, 12, 16)), "for the clerk");
}

TEST_F(Ticker, TextIsTheFirstTwentyCharactersWithoutLineBreaks) {
    // The lines have 7 and 3 characters; the break is not counted, so 10 of the 300 fill up the
    // 20.
    QString note = QStringLiteral("第一行提醒内容\r\n第二行") + QString(300, QChar(u'字'));
    EXPECT_EQ(TickerText(note), QStringLiteral("第一行提醒内容第二行") + QString(10, QChar(u'字')));
    EXPECT_EQ(TickerText("short"), "short");
}

TEST_F(Ticker, PlaceAndStepFollowTheWindowWidth) {
    EXPECT_EQ(TickerGeometry(1280).width, 350);
    EXPECT_EQ(TickerGeometry(1280).x, 678);
    EXPECT_EQ(TickerGeometry(1100).width, 244);
    EXPECT_EQ(TickerGeometry(1100).x, -1);
    EXPECT_EQ(TickerGeometry(1000).width, 140);
    EXPECT_EQ(TickerGeometry(1000).x, 628);
    // A step goes 2 to the left. From -98 that makes -100, the full width of 100 hidden, so the
    // next place is 300 - 2 = 298.
    EXPECT_EQ(TickerStep(50, 100, 300), 48);
    EXPECT_EQ(TickerStep(-98, 100, 300), 298); // gone past the left edge: back in on the right
}

TEST_F(Ticker, MainWindowRunsTheTickerAndOpensTheReminder) {
    remind("-1", 2, "", "盘点前请先审核所有调拨单，并通知各门店停止开单");
    TF_MainForm form;
    // Stubbed after the form is built, since its constructor registers windows itself.
    StubRegistry stubs;
    stubs.add("TF_Sjtx_Tx");
    form.setTXMarQueen();
    auto* label = Drive::get<QLabel>(&form, "labelTX");
    EXPECT_EQ(label->text(), QStringLiteral("盘点前请先审核所有调拨单，并通知各门店停"));
    EXPECT_TRUE(form.TimerMarquee.isActive());
    EXPECT_EQ(form.TimerMarquee.interval(), 100);
    const int x = label->x();
    form.TimerMarqueeTimer();
    EXPECT_EQ(label->x(), x - 2);

    const QString id = value("select id from jxc_tx");
    modal.expect("TF_Sjtx_Tx", [&id](QDialog&) {
        EXPECT_EQ(session().PickedKey, id);
        return int(QDialog::Accepted);
    });
    form.labelTXClick();
    modal.verify();
    EXPECT_EQ(session().PickedKey, "");

    RunSql("delete from jxc_tx");
    form.setTXMarQueen();
    EXPECT_EQ(label->text(), "");
    EXPECT_FALSE(form.TimerMarquee.isActive());
    // verify() left the modal script empty, so a window opening here would fail the test.
    form.labelTXClick(); // no reminder: nothing opens
}
