// The counter finds its database restored under it: the back office restores a backup taken before
// the counter's last sale while the counter's session stays open. The counter then writes nothing
// more: no line, no payment, no till cash, and the number of the lost sale is not handed out again.
#include "backupfiles.h"
#include "core/backup.h"
#include "core/posdatabase.h"
#include "core/posrk.h"
#include "core/posxs.h"
#include "dataaccess.h"
#include "dberror.h"
#include "dbmark.h"
#include "session.h"
#include "tillfixture.h"
#include "transaction.h"

namespace {
using CounterRestored = TillTest;
} // namespace

TEST_F(CounterRestored, StopsSellingWithAClearMessageAfterARestoreUnderIt) {
    login();
    session().CurAccountName = QStringLiteral("测试帐套");
    const QString first = payCash({"SJK"}, "100");
    // A sale the cashier has begun: its line is in the database the backup takes.
    OpenSale open;
    open.warehouseSn = "100001";
    open.start();
    ASSERT_TRUE(open.scan("SJK"));
    const QString backup = folder->path() + "/before.DAT";
    ASSERT_TRUE(BackupDatabaseTo(backup).ok);
    const QString lost = payCash({"SJK"}, "100");
    ASSERT_EQ(rows("select gl_djh from jxc_posxsd order by gl_djh"), (QList<QStringList>{{first}, {lost}}));

    const Outcome restored = RestoreNow(backup);
    ASSERT_TRUE(restored.ok) << restored.text.toStdString();
    ASSERT_EQ(rows("select gl_djh from jxc_posxsd"), (QList<QStringList>{{first}}));
    const QList<QStringList> lines = rows("select gl_djh, g_sn from jxc_lsxssp order by id");

    // Paying the sale begun before the backup is refused, and so is every later write.
    PosPayment p;
    p.kind = PosPayKind::Cash;
    p.due = Decimal(100);
    p.tendered = Decimal(100);
    EXPECT_EQ(PayPosSale({open.docNo, "100001", "100001", QString()}, p).outcome.text,
              kPosDatabaseRestoredText);
    EXPECT_EQ(open.scan("SJK").text, kPosDatabaseRestoredText);
    EXPECT_EQ(RecordTillCash(TillCash::In, Decimal(5), PosSupervisor{"admin", "100001"}).text,
              kPosDatabaseRestoredText);
    // The sale screen shows it at the next scan.
    messages.expectInfo(kPosDatabaseRestoredText);
    scan("SJK");
    messages.verify();

    EXPECT_EQ(rows("select gl_djh from jxc_posxsd"), (QList<QStringList>{{first}}));
    EXPECT_EQ(rows("select gl_djh, g_sn from jxc_lsxssp order by id"), lines);
    EXPECT_EQ(value("select count(*) from jxc_crk"), "0");

    // A new login on the restored database sells again.
    NotePosDatabase();
    EXPECT_TRUE(open.scan("SJK"));
}

// Without a restore, a counter that has noted its database sells on, and a second database (another
// account set, or a test's fresh copy) is noted afresh rather than taken for a restore.
TEST_F(CounterRestored, SellsOnWhileTheDatabaseIsTheOneItStartedOn) {
    login();
    EXPECT_TRUE(CheckPosDatabase());
    RunSql("update jxc_dbmark set dm_time = 'x'");
    EXPECT_TRUE(CheckPosDatabase());
    payCash({"SJK"}, "100");
    RunSql("update jxc_dbmark set dm_mark = 'another'");
    EXPECT_EQ(CheckPosDatabase().text, kPosDatabaseRestoredText);
    ForgetPosDatabase();
    EXPECT_TRUE(CheckPosDatabase());
}

// A database without the mark (restored from a file made before the marks) reads as holding none,
// on each engine and inside a unit of work, which goes on unharmed; the counter that noted a mark
// stops there, also when the mark's select was kept from before the table went.
TEST_F(CounterRestored, ADatabaseWithoutTheMarkStopsTheCounter) {
    login();
    ASSERT_TRUE(CheckPosDatabase());
    ASSERT_FALSE(CurrentDatabaseMark().isEmpty());
    {
        Transaction t;
        RunSql("drop table jxc_dbmark");
        EXPECT_EQ(CurrentDatabaseMark(), "");
        RunSql("update jxc_xtcs set cs_kc = 1");
        t.commit();
    }
    EXPECT_EQ(value("select cs_kc from jxc_xtcs"), "1");
    EXPECT_EQ(CurrentDatabaseMark(), "");
    EXPECT_EQ(CheckPosDatabase().text, kPosDatabaseRestoredText);
    // A damaged mark table is no missing one: its failure is shown, not taken for "no mark".
    RunSql("create table jxc_dbmark (id integer, other text)");
    EXPECT_THROW(CurrentDatabaseMark(), DbError);
}
