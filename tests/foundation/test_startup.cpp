#include "instancelock.h"
#include "loading.h"
#include <QLabel>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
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
