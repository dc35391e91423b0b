// The one due rule of the reminders, as the main window's ticker and the reminder windows read it.
#include "dataaccess.h"
#include "listwindow.h"
#include "mainform.h"
#include "memberfixture.h"
#include "reminders.h"
#include "sjtx.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

namespace {
class Reminders : public MemberTest {
protected:
    void add(const QString& target, int mode, const QString& when, const QString& goods, const QString& note,
             const QString& added = "2026-12-01") {
        RunSql("insert into jxc_tx (tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb, g_sn) values (?, "
               "?, ?, ?, "
               "?, 'admin', 0, ?)",
               {target, mode, when, note, added, goods});
    }
};
} // namespace

TEST(ReminderDue, ByModeAndDay) {
    struct Case {
        int mode;
        const char* when;
        QDate day;
        bool due;
    } cases[] = {
        {1, "2026-12-16", QDate(2026, 12, 16), true},
        {1, "2026-12-15", QDate(2026, 12, 16), false},
        {2, "程序启动时", QDate(2026, 12, 16), true},
        {3, "每周7", QDate(2026, 12, 20), true}, // a Sunday
        {3, "每周1,3,5", QDate(2026, 12, 20), false},
        {3, "每周1,3,5", QDate(2026, 12, 16), true}, // a Wednesday
        {3, "", QDate(2026, 12, 16), false},         // saved with no weekday
        {4, "每月05日", QDate(2026, 12, 5), true},
        {4, "每月10日", QDate(2026, 12, 1), false},  // the 1st is not the 10th
        {4, "每月01日", QDate(2026, 12, 10), false}, // nor the 10th the 1st
        {4, "每月01日", QDate(2026, 12, 1), true},
        {4, "每月31日", QDate(2026, 11, 30), true}, // month end of a shorter month
        {4, "每月31日", QDate(2026, 12, 30), false},
        {4, "每月30日", QDate(2027, 2, 28), true},
        {4, "每月28日", QDate(2027, 2, 27), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReminderDueOn(c.mode, QString::fromUtf8(c.when), c.day), c.due)
            << c.mode << " " << c.when << " " << c.day.toString().toStdString();
}

TEST(ReminderDue, StoredTextsByMode) {
    EXPECT_EQ(ReminderWhenText(1, QDate(2026, 12, 5), {}, 0), "2026-12-05");
    EXPECT_EQ(ReminderWhenText(2, QDate(), {}, 0), QStringLiteral("程序启动时"));
    EXPECT_EQ(ReminderWhenText(3, QDate(), {5, 1, 3}, 0), QStringLiteral("每周1,3,5"));
    EXPECT_EQ(ReminderWhenText(3, QDate(), {}, 0), "");
    EXPECT_EQ(ReminderWhenText(4, QDate(), {}, 5), QStringLiteral("每月05日"));
}

// Who sees what: all-staff reminders and the operator's own, never another operator's, never one
// whose goods record is gone; the first due by the day it was added.
TEST_F(Reminders, TargetsAndRemovedGoods) {
    RunSql("insert into jxc_goods (g_sn, g_name) values ('30000001', 'A'), ('30000002', 'B')");
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100009', 'other', '100001', '')");
    const QString adminSn = value("select a_sn from jxc_admin where a_name='admin'");
    add("100009", 2, QStringLiteral("程序启动时"), "30000001", "other's", "2026-11-01");
    add("-1", 2, QStringLiteral("程序启动时"), "39999999", "goods gone", "2026-11-02");
    add(adminSn, 3, QStringLiteral("每周1"), "30000002", "monday", "2026-11-03");
    add("-1", 4, QStringLiteral("每月16日"), "30000001", "sixteenth", "2026-11-04");
    QStringList seen;
    for (const Reminder& r : RemindersFor("admin"))
        seen << r.note;
    EXPECT_EQ(seen, (QStringList{"monday", "sixteenth"}));
    EXPECT_EQ(FirstDueReminder("admin", QDate(2026, 12, 16)).note, "sixteenth");
    EXPECT_EQ(FirstDueReminder("admin", QDate(2026, 12, 14)).note, "monday");
    EXPECT_TRUE(FirstDueReminder("admin", QDate(2026, 12, 15)).id.isEmpty());
    EXPECT_EQ(FirstDueReminder("other", QDate(2026, 12, 15)).note, "other's");
}

// The reminder window as the main window opens it at start-up: today's reminders (the stock page when
// only that has rows), the add and edit dialogs, the stock alarm by warehouse, the start-up box
// stored on closing; and the viewer from the ticker stepping through the reminders.
TEST_F(Reminders, WindowAtStartUpAndTheViewerFromTheTicker) {
    RunSql("insert into jxc_goods (g_sn, g_name, g_jm, g_kc, g_zdkc, g_jy) values ('30000001', 'Alpha', 'A', "
           "1, 5, 0), "
           "('30000002', 'Beta', 'B', 9, 5, 0)");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl) values ('30000001', '100001', 1, 1), "
           "('30000002', '100001', 0, 0)");
    RunSql("update jxc_txdisp set t_mryt='0', t_sjtx='0'");
    add("-1", 4, QStringLiteral("每月16日"), "30000001", "count the stock");
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Sjtx", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Sjtx&>(d);
        EXPECT_EQ(Drive::get<QTabWidget>(&d, "tabs")->currentIndex(), 0);
        EXPECT_EQ(w.reminders().rowCount(), 1);
        EXPECT_EQ(w.reminders().text(0, "target"), QStringLiteral("全体人员"));
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblReminderCount")->text(), QStringLiteral("1 条"));
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblStockCount")->text(), QStringLiteral("1 条"));

        // A weekly reminder for today (a Wednesday) from the add dialog; an empty text is refused.
        modal.expect("TF_Sjtxgl_Add", [&](QDialog& a) {
            auto& add = static_cast<TF_Sjtxgl_Add&>(a);
            Drive::type(&a, "edtGoods", "beta");
            EXPECT_EQ(add.goods().rowCount(), 1);
            Drive::key(&a, Qt::Key_F5); // takes the goods
            messages.expectInfo(QStringLiteral("提醒内容必须填写！"));
            Drive::key(&a, Qt::Key_F5);
            Drive::get<QPlainTextEdit>(&a, "memNote")->setPlainText("order more");
            Drive::get<QComboBox>(&a, "cbMode")->setCurrentIndex(2);
            EXPECT_TRUE(Drive::get<QWidget>(&a, "pnlWeek")->isVisibleTo(&a));
            Drive::get<QCheckBox>(&a, "chkW5")->setChecked(true);
            Drive::get<QCheckBox>(&a, "chkW3")->setChecked(true);
            Drive::key(&a, Qt::Key_F5);
            return a.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(rows("select g_sn, tx_fs, tx_sj, tx_dx, tx_tjsj from jxc_tx where tx_note='order more'"),
                  (QList<QStringList>{{"30000002", "3", QStringLiteral("每周3,5"), "-1", "2026-12-16"}}));
        EXPECT_EQ(w.reminders().rowCount(), 2);

        // Its edit moves it to Fridays only: no longer due, so no longer listed for today.
        Drive::get<QTableView>(&d, "gridReminders")
            ->setCurrentIndex(w.reminders().index(w.reminders().find("tx_note", "order more"), 0));
        modal.expect("TF_Sjtxgl_Modi", [&](QDialog& m) {
            EXPECT_TRUE(Drive::get<QCheckBox>(&m, "chkW3")->isChecked());
            EXPECT_FALSE(Drive::get<QCheckBox>(&m, "chkW1")->isChecked());
            Drive::get<QCheckBox>(&m, "chkW3")->setChecked(false);
            Drive::key(&m, Qt::Key_F5);
            return m.result();
        });
        Drive::click(&d, "btnModi");
        EXPECT_EQ(value("select tx_sj from jxc_tx where tx_note='order more'"), QStringLiteral("每周5"));
        EXPECT_EQ(w.reminders().rowCount(), 1);

        // Stock: all warehouses lists goods under their minimum; one warehouse all its goods, lowest first.
        Drive::get<QTabWidget>(&d, "tabs")->setCurrentIndex(1);
        EXPECT_EQ(w.stock().rowCount(), 1);
        EXPECT_EQ(w.stock().text(0, "g_sn"), "30000001");
        Drive::get<QComboBox>(&d, "cbWarehouse")->setCurrentIndex(1);
        EXPECT_EQ(w.stock().rowCount(), 2);
        EXPECT_EQ(w.stock().text(0, "g_sn"), "30000002");

        Drive::get<QCheckBox>(&d, "chkNoStart")->setChecked(true);
        d.close();
        return int(QDialog::Rejected);
    });
    form.Timer1Timer();
    EXPECT_TRUE(ran);
    EXPECT_EQ(value("select t_sjtx from jxc_txdisp"), "1");
    form.Timer1Timer(); // suppressed now: nothing opens

    const QString first = value("select min(id) from jxc_tx"), last = value("select max(id) from jxc_tx");
    Drive::get<QLabel>(&form, "labelTX")->setProperty("reminderId", first);
    modal.expect("TF_Sjtx_Tx", [&](QDialog& v) {
        auto* note = Drive::get<QPlainTextEdit>(&v, "memNote");
        EXPECT_EQ(note->toPlainText(), "count the stock");
        Drive::click(&v, "btnNext");
        EXPECT_EQ(note->toPlainText(), "order more");
        Drive::click(&v, "btnNext"); // wraps to the first
        EXPECT_EQ(note->toPlainText(), "count the stock");
        Drive::click(&v, "btnPrev");
        EXPECT_EQ(note->toPlainText(), "order more");
        return int(QDialog::Rejected);
    });
    form.labelTXClick();
    EXPECT_NE(first, last);
    modal.verify();
    messages.verify();
}
