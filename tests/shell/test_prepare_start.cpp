#include "dataaccess.h"
#include "loading.h"
#include "login.h"
#include "mainform.h"
#include "schemaversion.h"
#include "shellfixture.h"
#include "skin.h"
#include "skinstore.h"
#include "startup.h"
#include "uikit.h"
#include "upgrade.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

namespace {
const char* kMonthRows = "select js_rq, ck_sn, js_sl, js_zje from jxc_kcjs where js_rq = '2026-12' order by ck_sn";

// The shop as a new month finds it: stock in two warehouses, no stock rows of the month yet.
void newMonth() {
    RunSql("insert into jxc_ckxx (ck_sn, ck_name) values ('100009', 'second')");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_xssl, kc_zsl) values "
           "('10000001', '100009', 3, 12.5, 0, 3)");
    RunSql("delete from jxc_kcjs where js_rq = '2026-12'");
}
} // namespace

class PrepareStart : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RunSql("update jxc_skin set skin_name = 'Whiteprint'");
        newMonth();
    }
};

// The program's entry hands the start to its splash: once the splash is on the screen the look
// before the login is on, the login dialog made in it and the month's stock rows written, before
// any main window exists. The main window's own steps then find them done: its activation leaves
// the month's rows as the start wrote them.
TEST_F(PrepareStart, TheSplashPreparesTheStartBeforeTheMainWindowNeedsIt) {
    {
        TF_Loading splash;
        splash.setStartUpWork([] { PrepareBackOfficeStart(); });
        splash.show();
        QElapsedTimer t;
        t.start();
        while (!splash.startUpWorkDone() && t.elapsed() < 5000)
            QApplication::processEvents();
        ASSERT_TRUE(splash.startUpWorkDone());
        EXPECT_TRUE(splash.isVisible());
    }
    EXPECT_EQ(TF_Skin::currentSkin(), "Whiteprint");
    EXPECT_EQ(qApp->styleSheet(), ReadSkinSheet("Whiteprint"));
    EXPECT_TRUE(WindowRegistry::get<TF_Login>().testAttribute(Qt::WA_WState_Polished));
    const QList<QStringList> written = rows(kMonthRows);
    ASSERT_EQ(written.size(), value("select count(*) from jxc_ckxx").toInt());
    EXPECT_EQ(written.back(), (QStringList{"2026-12", "100009", "3", "37.5"}));

    TF_MainForm form;
    form.FormActivate();
    EXPECT_EQ(rows(kMonthRows), written);
    // The month's rows are those the activation writes itself on the same shop.
    RunSql("delete from jxc_kcjs where js_rq = '2026-12'");
    form.FormActivate();
    EXPECT_EQ(rows(kMonthRows), written);
}

// Each step of the start is taken again later in its own place, so one that cannot be done now is
// left to it and the others are still done; nothing is written over a database the login's
// upgrade has still to bring to this layout.
TEST_F(PrepareStart, AStepThatCannotBeDoneIsLeftToItsOwnPlace) {
    struct Case {
        const char* what;
        const char* setUp;
        bool upgradePending;
        const char* skinAfter; // "" when the look stays as it was
        bool monthRows; // every warehouse's row of the month written
    };
    const Case cases[] = {
        {"a current shop", "", false, "Whiteprint", true},
        {"an upgrade to come", "update jxc_xtcs set cs_employdate = '2014-01-01'", true, "Whiteprint", false},
        {"a skin without its file", "update jxc_skin set skin_name = 'NoSuchSkin'", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunSql("delete from jxc_ckxx where ck_sn = '100009'");
        RunSql("delete from jxc_kcsp where ck_sn = '100009'");
        newMonth();
        if (*c.setUp) RunSql(QString::fromLatin1(c.setUp));
        qApp->setStyleSheet(QString());
        EXPECT_EQ(UpgradePending(), c.upgradePending);
        EXPECT_NO_THROW(PrepareBackOfficeStart());
        EXPECT_EQ(qApp->styleSheet(), *c.skinAfter ? ReadSkinSheet(QString::fromLatin1(c.skinAfter)) : QString());
        EXPECT_EQ(rows(kMonthRows).size(), c.monthRows ? value("select count(*) from jxc_ckxx").toInt() : 0);
        RunSql(QStringLiteral("update jxc_xtcs set cs_employdate = ?"), {kCurrentSchemaVersion});
        RunSql("update jxc_skin set skin_name = 'Whiteprint'");
    }
}
