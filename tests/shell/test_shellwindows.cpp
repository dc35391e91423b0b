/*
 * Tests the skin files and the small windows of the shell: skin choice, tip of the day, toast,
 * sticky note and about box. The skin file tests read the sheets from the source folder and judge
 * them by Qt's parse warnings and by the pixels of grabbed widgets, without a database. The window
 * tests build on ShellTest, drive the controls by object name through Drive and then compare the
 * window's state with the rows it left in the tables. Application style sheet, message handler and
 * clock are shared by the whole process, so a test that sets a skin clears the sheet at its end.
 */
#include "about.h"
#include "bqjl.h"
#include "clock.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "mryt.h"
#include "productinfo.h"
#include "session.h"
#include "shellfixture.h"
#include "skin.h"
#include "skinstore.h"
#include "stickynote.h"
#include "tips.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

namespace {
// Qt reports a style sheet it cannot parse as a warning; collect them while a sheet is applied.
QStringList g_warnings;
// qInstallMessageHandler takes a plain function pointer, so the handler cannot capture anything
// and hands its messages over through g_warnings. Debug and info messages are dropped.
void collect(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtWarningMsg || type == QtCriticalMsg) g_warnings << msg;
}
} // namespace

TEST(SkinFiles, EverySkinOfTheDialogHasAFileThatParsesAsAStyleSheet) {
    const QDir dir(QStringLiteral(VD_SKIN_SOURCE_DIR));
    ASSERT_EQ(SkinNames().size(), 50);
    EXPECT_TRUE(SkinNames().contains(kDefaultSkin));
    QSet<QString> sheets;
    for (const QString& name : SkinNames()) {
        QFile f(dir.filePath(name + ".skinres"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString sheet = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(sheet.contains("QPushButton")) << name.toStdString();
        // No two skins look the same.
        QString body = sheet.section('\n', 1);
        // The body starts at the second line because the first carries the skin's own name in a
        // comment; with that line included, two otherwise equal sheets would still count as
        // different.
        EXPECT_FALSE(sheets.contains(body)) << name.toStdString();
        sheets.insert(body);

        g_warnings.clear();
        // The handler stays in place until the inner block has destroyed the probe, and the
        // previous one is back before the result is checked, so other output goes its usual way
        // again.
        QtMessageHandler previous = qInstallMessageHandler(collect);
        {
            QDialog probe;
            auto* edit = new QLineEdit(&probe);
            auto* button = new QPushButton("OK", &probe);
            probe.setStyleSheet(sheet);
            // Nothing is shown here, and Qt would put off working out the style until the first
            // show; polishing the dialog and both children makes it read the sheet now, while the
            // warnings are being collected.
            probe.ensurePolished();
            edit->ensurePolished();
            button->ensurePolished();
        }
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_warnings.filter("parse").isEmpty())
            << name.toStdString() << ": " << g_warnings.join("; ").toStdString();
    }
    // A sheet that is not one is caught by the same check.
    g_warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        QDialog probe;
        // The closing brace is missing on purpose. If Qt changed the wording of its warning, the
        // filter on "parse" would find nothing in the loop above and pass any sheet; this
        // counter-check would then fail.
        probe.setStyleSheet("QPushButton { color: red; ");
        probe.ensurePolished();
    }
    qInstallMessageHandler(previous);
    EXPECT_FALSE(g_warnings.filter("parse").isEmpty());
}

namespace {
// How far the most distinct pixel of the area lies from the area's first pixel (its background).
int contrast(const QImage& img, const QRect& area) {
    // The top left pixel must belong to the background, since all distances are measured from it.
    // A distance is the sum of the three channel differences, 0 to 765: a frame of (200,200,200)
    // on (240,240,240) gives 3 * 40 = 120, and an area of one colour gives 0.
    const QColor bg = img.pixelColor(area.topLeft());
    int best = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            best = std::max(best, std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
                                      std::abs(c.blue() - bg.blue()));
        }
    return best;
}
// The colour of the pixel of the area most distinct from its background: the text's colour.
QColor inkOf(const QImage& img, const QRect& area) {
    const QColor bg = img.pixelColor(area.topLeft());
    QColor ink = bg;
    // Starting below zero lets the first pixel count with its distance of 0, so an area of one
    // colour returns its background. The strict comparison further down keeps the first of several
    // equally distant pixels.
    int best = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int d = std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
                          std::abs(c.blue() - bg.blue());
            if (d > best) best = d, ink = c;
        }
    return ink;
}
} // namespace

TEST(SkinFiles, EverySkinDrawsCheckBoxesAndGreysDisabledMenuItems) {
    const QDir dir(QStringLiteral(VD_SKIN_SOURCE_DIR));
    for (const QString& name : SkinNames()) {
        QFile f(dir.filePath(name + ".skinres"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        // The sheet goes on the application, not on one widget, because the menu below is a window
        // of its own and has to get it as well.
        qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
        {
            QDialog dlg;
            auto* off = new QCheckBox(QString(), &dlg);
            auto* on = new QCheckBox(QString(), &dlg);
            on->setChecked(true);
            off->setGeometry(0, 0, 24, 24);
            on->setGeometry(30, 0, 24, 24);
            dlg.resize(60, 24);
            const QImage img = dlg.grab().toImage();
            // An unticked box is a visible frame, a ticked one differs from it.
            EXPECT_GT(contrast(img, QRect(0, 0, 24, 24)), 60) << name.toStdString() << " unticked";
            // Both cuts have the size of one box, 24 by 24, and leave out the gap between x = 24
            // and 29, so the images can differ only in how the two boxes are drawn.
            QImage offImg = img.copy(0, 0, 24, 24), onImg = img.copy(30, 0, 24, 24);
            EXPECT_NE(offImg, onImg) << name.toStdString() << " ticked";
        }
        {
            QMenu menu;
            QAction* enabled = menu.addAction(QStringLiteral("重命名"));
            QAction* disabled = menu.addAction(QStringLiteral("删除"));
            disabled->setEnabled(false);
            menu.ensurePolished();
            menu.adjustSize();
            const QImage img = menu.grab().toImage();
            // Two pixels are taken off each side so that the corner inkOf uses as background lies
            // inside the item and not on its edge.
            const QColor a = inkOf(img, menu.actionGeometry(enabled).adjusted(2, 2, -2, -2));
            const QColor b = inkOf(img, menu.actionGeometry(disabled).adjusted(2, 2, -2, -2));
            const int diff =
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            // Black text against a disabled grey of (128,128,128) differs by 384 and passes;
            // against (20,20,20) it differs by exactly 60 and fails.
            EXPECT_GT(diff, 60) << name.toStdString()
                                << " disabled item looks enabled: " << a.name().toStdString() << " "
                                << b.name().toStdString();
        }
    }
    // Without this the tests that follow in the same process would run in the last skin of the
    // list.
    qApp->setStyleSheet(QString());
}

class Skins : public ShellTest {};

TEST_F(Skins, OperatorsGetTheDefaultSkinAndKeepOnlyAConfirmedChoice) {
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'clerk', '100001', '')");
    loginAs("clerk");
    TF_Skin& dlg = WindowRegistry::get<TF_Skin>();
    dlg.setAdminSkin();
    EXPECT_EQ(TF_Skin::currentSkin(), kDefaultSkin);
    // No skin row was inserted for clerk, so setAdminSkin has to store the default as well as
    // apply it.
    EXPECT_EQ(rows("select skin_name from jxc_skin where a_name = 'clerk'"),
              (QList<QStringList>{{"iMaginary"}}));

    dlg.show();
    auto* combo = Drive::get<QComboBox>(&dlg, "comSkin");
    EXPECT_EQ(combo->currentText(), "iMaginary");
    combo->setCurrentText("Valentine"); // previews at once
    EXPECT_EQ(TF_Skin::currentSkin(), "Valentine");
    combo->setCurrentText("Coffee");
    EXPECT_EQ(TF_Skin::currentSkin(), "Coffee");
    EXPECT_TRUE(qApp->styleSheet().startsWith(QStringLiteral("/* Vendrel skin \"Coffee\"")));
    dlg.reject(); // closed without confirming: stored choice unchanged
    EXPECT_EQ(value("select skin_name from jxc_skin where a_name = 'clerk'"), "iMaginary");

    dlg.show();
    // The registry hands out one dialog, so this is the same combo box that was left on Coffee;
    // showing the dialog has to load the stored name again.
    EXPECT_EQ(combo->currentText(), "iMaginary");
    combo->setCurrentText("Summer2008");
    Drive::click(&dlg, "btnOK");
    EXPECT_EQ(value("select skin_name from jxc_skin where a_name = 'clerk'"), "Summer2008");
    // Confirming changes the operator's row; a second row would make the stored choice ambiguous.
    EXPECT_EQ(value("select count(*) from jxc_skin where a_name = 'clerk'"), "1");

    // A skin without its file fails through the error handler and the previous skin stays; a stored
    // name can never reach outside the skin folder.
    messages.expectError("skinres", true);
    Guard([&] { dlg.ChangeSkin("Winter"); });
    messages.expectError("../data/jxc", true);
    Guard([&] { dlg.ChangeSkin("../data/jxc"); });
    messages.verify();
    EXPECT_EQ(TF_Skin::currentSkin(), "Summer2008");
    qApp->setStyleSheet(QString());
}

class TipOfTheDay : public ShellTest {
protected:
    QString shownTip(TF_Mryt& dlg) { return Drive::get<QLabel>(&dlg, "lMsg")->text(); }
    QString tipText(const QString& id) {
        return value("select mr_ts from jxc_mryt where id = ?", {id.toInt()});
    }
};

TEST_F(TipOfTheDay, ShowingTwiceADayGivesAnotherTipAndPagingWraps) {
    const QStringList ids = [this] {
        QStringList l;
        for (const QStringList& r : rows("select id from jxc_mryt order by id"))
            l << r[0];
        return l;
    }();
    ASSERT_EQ(ids.size(), 16);
    TF_Mryt dlg;
    dlg.show();
    EXPECT_TRUE(Drive::get<QCheckBox>(&dlg, "chkDisp")->isChecked());
    EXPECT_EQ(dlg.currentTipId(), ids.first());
    EXPECT_EQ(shownTip(dlg), tipText(ids.first()));
    // A tip is marked and dated when it is shown, with the day of the test clock.
    EXPECT_EQ(rows("select mr_state, mr_rq from jxc_mryt where id = ?", {ids.first().toInt()}),
              (QList<QStringList>{{"1", "2026-12-16"}}));
    EXPECT_EQ(value("select count(*) from jxc_mryt where mr_state = '1'"), "1");
    dlg.hide();

    dlg.show(); // the same day again
    EXPECT_NE(dlg.currentTipId(), ids.first());
    const QString second = dlg.currentTipId();
    EXPECT_EQ(shownTip(dlg), tipText(second));

    Drive::click(&dlg, "btnPrev");
    Drive::click(&dlg, "btnPrev");
    // With 16 tips the second showing stands at index 1, so two steps back go to 0 and then wrap
    // to 15; one step forward returns to 0.
    EXPECT_EQ(dlg.currentTipId(), ids.last()); // before the first comes the last
    Drive::click(&dlg, "btnNext");
    EXPECT_EQ(dlg.currentTipId(), ids.first()); // after the last comes the first
    // However the tips were paged, a single one carries the mark.
    EXPECT_EQ(value("select count(*) from jxc_mryt where mr_state = '1'"), "1");

    Drive::get<QCheckBox>(&dlg, "chkDisp")->setChecked(false);
    Drive::click(&dlg, "btnExit");
    EXPECT_FALSE(dlg.isVisible());
    // This is the switch the main window's start-up timer goes by: at '0' it does not open the
    // tip.
    EXPECT_EQ(value("select t_mryt from jxc_txdisp"), "0");
}

TEST_F(TipOfTheDay, EscLeavesLikeExitAndKeepsTheSwitch) {
    TF_Mryt dlg;
    dlg.show();
    Drive::get<QCheckBox>(&dlg, "chkDisp")->setChecked(false);
    Drive::key(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(value("select t_mryt from jxc_txdisp"), "0");
    dlg.show();
    EXPECT_FALSE(Drive::get<QCheckBox>(&dlg, "chkDisp")->isChecked());
}

class Toast : public ShellTest {};

TEST_F(Toast, RisesStaysAtLeastThreeSecondsAndSinksAway) {
    TF_Tips& t = WindowRegistry::get<TF_Tips>();
    // A fixed work area makes the positions below independent of the real screen.
    t.setWorkArea(QRect(0, 0, 800, 600));
    TF_Tips::Popup(QStringLiteral("商品条码添加操作执行完毕！"));
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(Drive::get<QLabel>(&t, "Label1")->text(), QStringLiteral("商品条码添加操作执行完毕！"));
    // The toast starts just under the bottom edge, out of sight, with its right side one pixel
    // short of the area's width.
    EXPECT_EQ(t.y(), 600);
    EXPECT_EQ(t.x() + t.width(), 799);
    EXPECT_TRUE(t.Timer1.isActive());
    t.Timer1.stop(); // the test steps the timers itself

    int ticks = 0;
    while (t.Step == 1 && ticks < 1000) {
        t.Timer1Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 50); // 2 pixels a tick up to 100 pixels above the bottom
    EXPECT_EQ(t.y(), 500);
    const QDateTime begin = Clock::now();
    // The stay is measured by Clock and not by counting ticks, so moving the clock is enough: at
    // 2999 ms the toast is still in step 2, at 3000 ms it goes on to step 3.
    Clock::setFixed(begin.addMSecs(2999));
    t.Timer1Timer();
    EXPECT_EQ(t.Step, 2);
    Clock::setFixed(begin.addSecs(3));
    t.Timer1Timer();
    EXPECT_EQ(t.Step, 3);
    // Reaching step 3 does not yet move the toast; the next tick hands over from Timer1 to Timer2,
    // which does the sinking.
    t.Timer1Timer();
    EXPECT_FALSE(t.Timer1.isActive());
    EXPECT_TRUE(t.Timer2.isActive());
    t.Timer2.stop();
    ticks = 0;
    while (t.isVisible() && ticks < 1000) {
        t.Timer2Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 52); // 50 steps down, then two more to close
    EXPECT_EQ(t.y(), 600);
}

class StickyNote : public ShellTest {};

TEST_F(StickyNote, AnEmptiedNoteIsStoredAsNoContent) {
    ASSERT_EQ(value("select count(*) from jxc_bqjl"), "0");
    TF_Bqjl dlg;
    dlg.show();
    Drive::key(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    // Leaving with Esc saves even though nothing was typed, and what is stored is the fixed text
    // for an empty note, not an empty string.
    EXPECT_EQ(rows("select bq_txt from jxc_bqjl"), (QList<QStringList>{{kEmptyNoteText}}));
}

TEST_F(StickyNote, FormattingTimeStampSearchAndSaving) {
    TF_Bqjl dlg;
    dlg.show();
    auto* note = Drive::get<QTextEdit>(&dlg, "bqNote");
    Drive::type(&dlg, "bqNote", QStringLiteral("明天给张三回电话"));
    QTextCursor c = note->textCursor();
    // Positions count from 0 between characters, so 2 to 4 covers the third and fourth. The bold
    // range thus ends in the middle of the name 张三, which the search below must still find.
    c.setPosition(2);
    c.setPosition(4, QTextCursor::KeepAnchor); // "给张"
    note->setTextCursor(c);
    Drive::click(&dlg, "btnJc");
    EXPECT_EQ(note->textCursor().charFormat().fontWeight(), QFont::Bold);
    // characterCount includes the closing paragraph mark: 8 characters typed give 9, and 8 is the
    // last valid position. Setting it without an anchor also drops the selection, which the time
    // stamp could otherwise replace.
    c.setPosition(note->document()->characterCount() - 1);
    note->setTextCursor(c);
    Drive::click(&dlg, "btnClock");
    EXPECT_TRUE(note->toPlainText().endsWith("2026-12-16 10:00"));

    Drive::type(&dlg, "tword", QStringLiteral(" 张三 "));
    Drive::key(Drive::find(&dlg, "tword"), Qt::Key_F5);
    // The blanks around the word are ignored. The name begins at position 3, and the selection
    // covers its first character alone.
    EXPECT_EQ(note->textCursor().selectionStart(), 3);
    EXPECT_EQ(note->textCursor().selectedText(), QStringLiteral("张"));
    dlg.reject();

    // The note was left with reject, which saves here, unlike in the skin dialog where it discards
    // the choice.
    const QString stored = LoadStickyNote();
    EXPECT_TRUE(stored.contains(QStringLiteral("回电话")));
    EXPECT_TRUE(stored.contains("font-weight"));
    // Opening it again shows what was stored, formatting included.
    dlg.show();
    EXPECT_TRUE(note->toPlainText().startsWith(QStringLiteral("明天给张三回电话2026-12-16 10:00")));
    EXPECT_EQ(value("select count(*) from jxc_bqjl"), "1");
    dlg.reject();
}

class AboutWindow : public ShellTest {};

TEST_F(AboutWindow, ClosesOnEscAndOnThePicture) {
    TF_About about;
    about.show();
    EXPECT_TRUE(Drive::get<QLabel>(&about, "homeUrl")->text().contains(Product().webAddress));
    Drive::key(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    about.show();
    QWidget* picture = Drive::find(&about, "Image1");
    // The release is sent straight to the picture with no press before it, so the release alone
    // has to close the window.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), picture->mapToGlobal(QPointF(10, 10)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &release);
    EXPECT_FALSE(about.isVisible());
}
