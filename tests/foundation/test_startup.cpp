#include "instancelock.h"
#include "loading.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

TEST(Startup, SplashStepsItsThreeTextsAndClosesOnTheThirdTick) {
    TF_Loading splash;
    splash.show(); // activation: first text, timer at one second
    auto* msg = splash.findChild<QLabel*>("lMsg");
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->text(), QStringLiteral("正在装载系统......"));
    EXPECT_TRUE(splash.Timer1.isActive());
    EXPECT_EQ(splash.Timer1.interval(), 1000);
    splash.Timer1Timer();
    EXPECT_EQ(msg->text(), QStringLiteral("正在设置环境参数......"));
    splash.Timer1Timer();
    EXPECT_EQ(msg->text(), QStringLiteral("系统即将启动......"));
    EXPECT_TRUE(splash.isVisible());
    splash.Timer1Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1.isActive());
}

namespace {
// Counts the splash's own paints.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QApplication::processEvents();
}
} // namespace

// The work a program hands its splash runs once, on the splash's turn of the event loop after its
// first paint (the splash is on the screen while it runs), or at the first tick when no paint came;
// the splash closes only after it.
TEST(Startup, SplashRunsTheStartUpWorkOnceAfterItsFirstPaintOrAtItsFirstTick) {
    {
        TF_Loading splash;
        PaintCount count;
        splash.installEventFilter(&count);
        int runs = 0, paintsBefore = -1;
        splash.setStartUpWork([&] {
            ++runs;
            paintsBefore = count.paints;
        });
        splash.show();
        waitFor([&] { return splash.startUpWorkDone(); });
        ASSERT_TRUE(splash.startUpWorkDone());
        EXPECT_EQ(runs, 1);
        EXPECT_GE(paintsBefore, 1);
        splash.repaint();
        QApplication::processEvents();
        splash.Timer1Timer();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(splash.findChild<QLabel*>("lMsg")->text(), QStringLiteral("正在设置环境参数......"));
        splash.removeEventFilter(&count);
    }
    {
        // Never painted (no screen to show it on): the first tick runs it before it steps on.
        TF_Loading splash;
        QString textWhileWorking;
        splash.setStartUpWork([&] { textWhileWorking = splash.findChild<QLabel*>("lMsg")->text(); });
        splash.FormActivate();
        splash.Timer1.stop();
        EXPECT_FALSE(splash.startUpWorkDone());
        splash.Timer1Timer();
        EXPECT_TRUE(splash.startUpWorkDone());
        EXPECT_EQ(textWhileWorking, QStringLiteral("正在装载系统......"));
        EXPECT_EQ(splash.step(), 2);
    }
    {
        // Closed at once (Esc before its first paint): the work runs as it closes.
        TF_Loading splash;
        int runs = 0;
        splash.setStartUpWork([&] { ++runs; });
        splash.FormActivate();
        splash.Timer1.stop();
        splash.reject();
        splash.Timer1Timer();
        EXPECT_EQ(runs, 1);
    }
}

// The start puts the skin on while the splash is up: the splash keeps the look it came up with,
// whichever skin that is.
TEST(Startup, SplashLooksTheSameBeforeAndAfterASkinIsPutOn) {
    qApp->setStyleSheet(QString()); // the program's look before any skin
    TF_Loading splash;
    splash.FormActivate();
    splash.Timer1.stop();
    auto drawn = [&] {
        QImage image(splash.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        splash.render(&image);
        return image;
    };
    const QImage before = drawn();
    for (const char* sheet :
         {"QDialog, QMessageBox { background-color: #2b2b2b; color: #e6e6e6; }"
          "QDialog QLabel, QMessageBox QLabel { color: #e6e6e6; background: transparent; }",
          "QDialog { background-color: #fde2f0; color: #7a1f4d; } QDialog QLabel { color: #7a1f4d; "
          "background: #ffffff; border: 2px solid #c0397b; }"}) {
        qApp->setStyleSheet(QString::fromLatin1(sheet));
        EXPECT_EQ(drawn(), before) << sheet;
        qApp->setStyleSheet(QString());
    }
}

TEST(Startup, OneCopyPerProgramAndStaleLocksAreTakenOver) {
    QTemporaryDir dir;
    qputenv("VENDREL_LOCK_DIR", dir.path().toLocal8Bit());
    {
        InstanceLock first("mqVendrel");
        ASSERT_TRUE(first.acquire());
        InstanceLock second("mqVendrel");
        EXPECT_FALSE(second.acquire());
        InstanceLock counter("mqKasselt"); // the counter program has its own lock
        EXPECT_TRUE(counter.acquire());
    }
    InstanceLock again("mqVendrel");
    EXPECT_TRUE(again.acquire());
    // A copy that crashed leaves its lock file behind, naming a process that no longer runs.
    QFile stale(dir.filePath("mqKasselt.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("2147480000\nkasselt\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    InstanceLock afterCrash("mqKasselt");
    EXPECT_TRUE(afterCrash.acquire());
    qunsetenv("VENDREL_LOCK_DIR");
}
