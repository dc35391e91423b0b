/*
 * Runs the data layer against a real database and checks what comes back: single values, search
 * patterns, table creation, connecting, transactions, the log and the query slots. Tests mostly
 * write with RunSql and read back with GetSqlValue, value or rows. Many expected results build on
 * the default rows, such as the single operator admin, and on tables that start empty, so a change
 * to the defaults shows up here. Work inside a Transaction lasts only if commit is reached before
 * the guard leaves its scope. Steps that depend on the engine are set apart by SQLITE_ONLY or
 * OnServer.
 */
#include "createroutines.h"
#include "dataaccess.h"
#include "dberror.h"
#include "oplog.h"
#include "programfolder.h"
#include "session.h"
#include "testkit.h"
#include "transaction.h"
#include <QFile>

using DataAccess = DbTest;

// A missing row and a NULL both read as empty text, so a caller cannot tell them apart; a stored
// zero still reads as "0".
TEST_F(DataAccess, GetSqlValueEmptyForNoRowAndNull) {
    EXPECT_EQ(GetSqlValue("select a_name from jxc_admin where a_name = ?", {"nobody"}), "");
    EXPECT_EQ(GetSqlValue("select c_address from jxc_company"), "");
    EXPECT_EQ(GetSqlValue("select a_name from jxc_admin where a_sn = ?", {"100001"}), "admin");
    EXPECT_EQ(GetSqlValue("select a_zreoje from jxc_admin"), "0");
}

TEST_F(DataAccess, ValuesAreBoundNotPasted) {
    // Pasted into the statement, this text would close the literal and the bracket and then empty
    // jxc_admin. Bound, it is stored as it stands and the operator row remains.
    const QString evil = QStringLiteral("x'); delete from jxc_admin; --");
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values (?, ?)", {"100001", evil});
    EXPECT_EQ(GetSqlValue("select dj_name from jxc_djbz"), evil);
    EXPECT_EQ(GetSqlValue("select count(*) from jxc_admin"), "1");
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values (?, ?)", {"100002", "50%_off"});
    // Only the second row holds a literal "%_". Left unescaped, the key would be all wildcards and
    // match both rows, giving 2.
    EXPECT_EQ(
        GetSqlValue("select count(*) from jxc_djbz where dj_name like ? escape '\\'", {LikeContains("%_")}),
        "1");
}

// Typed keys that the engines would refuse as patterns: very long (too complex for one engine), with
// a NUL (which ends the other's quoted text) or half a surrogate pair. Each reaches both engines as a
// usable pattern, cut and cleaned, and still finds what its readable part names.
TEST_F(DataAccess, LikeKeysAreCutAndCleanedForBothEngines) {
    // Needs no table: the engine itself judges text against pattern. The cast gives the first
    // parameter a type, which the server cannot infer from a bare placeholder.
    const QString match = QStringLiteral("select case when cast(? as text) like ? escape '\\' then 'y' else 'n' end");
    const QChar nul(0);
    // The first half of the pair that encodes the emoji below, here without its second half.
    const QChar lone(0xD83D);
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    const QString longText = QString(kSearchKeyLimit, 'a');
    struct Case {
        const char* name;
        QString key, text;
        const char* found;
    };
    // The long text is exactly kSearchKeyLimit characters, so a key cut any later would not be
    // found in it. In the second case the emoji's first half falls on the last place allowed, so a
    // plain cut would split the pair. In the last case, "50%_" read as wildcards would wrongly
    // match "5000".
    for (const Case& c : {Case{"long", QString(60000, 'a'), longText, "y"},
                          Case{"long with a pair at the cut", QString(kSearchKeyLimit - 1, 'a') + emoji, longText, "y"},
                          Case{"nul", QStringLiteral("手机") + nul + QStringLiteral("壳"), QStringLiteral("红色手机壳"), "y"},
                          Case{"nul only", QString(nul), QStringLiteral("x"), "y"},
                          Case{"lone surrogate", QStringLiteral("色手") + lone, QStringLiteral("红色手机壳"), "y"},
                          Case{"pair kept", emoji, QStringLiteral("红色手机壳"), "n"},
                          Case{"escaped", QStringLiteral("50%_"), QStringLiteral("5000"), "n"}}) {
        SCOPED_TRACE(c.name);
        const QString like = LikeContains(c.key);
        // The two extra characters are the % at either end.
        EXPECT_LE(like.size(), kSearchKeyLimit + 2);
        EXPECT_FALSE(like.contains(nul));
        for (qsizetype i = 0; i < like.size(); ++i) {
            if (like[i].isHighSurrogate()) { EXPECT_TRUE(i + 1 < like.size() && like[i + 1].isLowSurrogate()); }
            if (like[i].isLowSurrogate()) { EXPECT_TRUE(i > 0 && like[i - 1].isHighSurrogate()); }
        }
        EXPECT_EQ(GetSqlValue(match, {c.text, like}), c.found);
        // Only acceptance by the engine is checked, because a key such as "手机壳" stands inside its
        // text and not at the start.
        EXPECT_NO_THROW(GetSqlValue(match, {c.text, LikePrefix(c.key)}));
    }
    EXPECT_TRUE(LikeContains(emoji).contains(emoji));
}

TEST_F(DataAccess, DropTableIfExistsAndRecreate) {
    DropTableIfExists("jxc_no_such_table");
    RunSql("insert into jxc_skin (skin_name, a_name) values ('Blue', 'x')");
    // Creating replaces the table: the Blue row is gone, and the second call leaves one default
    // row, not two.
    CreateTable_jxc_skin();
    CreateTable_jxc_skin();
    EXPECT_EQ(rows("select skin_name, a_name from jxc_skin"), (QList<QStringList>{{"iMaginary", "admin"}}));
    DropTableIfExists("jxc_skin");
    EXPECT_FALSE(TableExists("jxc_skin"));
}

TEST_F(DataAccess, DefaultRowsLeaveOtherColumnsNull) {
    EXPECT_EQ(value("select count(*) from jxc_company where c_address is null"), "1");
    EXPECT_EQ(value("select c_sn from jxc_company"), "100001");
    EXPECT_EQ(value("select count(*) from jxc_mryt where mr_state = '0'"), "16");
    EXPECT_EQ(value("select fd_name from jxc_fd"), "Lunvik旗舰店");
    EXPECT_EQ(value("select xsgl from jxc_role where r_sn = '100001'"), QString(32, '1'));
    // Other tests count rows in jxc_djbz and jxc_log from zero and rely on this.
    for (const char* t : {"jxc_backup", "jxc_log", "jxc_tx", "jxc_bqjl", "jxc_djbz", "jxc_lsfdxx", "jxc_nj"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(t)), "0") << t;
}

TEST_F(DataAccess, ExcelReaderChosenByLowerCasedExtension) {
    const std::pair<const char*, TF_DataModule::ExcelKind> cases[] = {
        {"/tmp/a.XLS", TF_DataModule::ExcelKind::Xls},
        {"/tmp/a.xls", TF_DataModule::ExcelKind::Xls},
        {"/tmp/a.xlsx", TF_DataModule::ExcelKind::Xlsx},
        {"/tmp/a.xlsm", TF_DataModule::ExcelKind::Xlsx},
    };
    // The extension alone sets the kind, and excelOpen stays false, so these paths need no real
    // workbook.
    for (const auto& [file, kind] : cases) {
        OpenExcelConn(file);
        EXPECT_EQ(dm->excelKind, kind) << file;
        EXPECT_FALSE(dm->excelOpen);
    }
}

TEST_F(DataAccess, ReconnectClosesOpenQueries) {
    // The reference is used again after the reconnect, so the slot itself must outlive it; only
    // its query is closed.
    QuerySlot& q = OpenSelect("select * from jxc_admin");
    ASSERT_TRUE(q.isOpen());
    ConnectAccountDb("jxc.mdb");
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(GetSqlValue("select a_name from jxc_admin"), "admin");
}

TEST_F(DataAccess, MissingOrBrokenDatabaseNamesTheFile) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    // SQLite by default creates an empty database when the file is missing, so the connect has to
    // detect this case itself.
    QFile::remove(ProgramPath("data/jxc.mdb"));
    try {
        ConnectAccountDb("jxc.mdb");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().toLower().contains("jxc.mdb")) << e.text().toStdString();
    }
    QFile junk(ProgramPath("data/jxc.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // SQLite does not look at the file's content until the first access, so the connect must read
    // something to notice that this is no database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    try {
        ConnectAccountDb("jxc.mdb");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().toLower().contains("jxc.mdb")) << e.text().toStdString();
    }
}

TEST_F(DataAccess, TransactionsRollBackWholeAndNestAsSavepoints) {
    {
        // Never committed, so leaving the scope undoes the insert.
        Transaction tx;
        RunSql("insert into jxc_djbz (dj_sn) values ('1')");
    }
    EXPECT_EQ(value("select count(*) from jxc_djbz"), "0");
    {
        Transaction outer;
        RunSql("insert into jxc_djbz (dj_sn) values ('1')");
        {
            // Dropping the inner unit undoes only '2'. The next inner unit commits '3', which
            // still depends on the outer commit, so '1' and '3' remain.
            Transaction inner;
            RunSql("insert into jxc_djbz (dj_sn) values ('2')");
        }
        {
            Transaction inner;
            RunSql("insert into jxc_djbz (dj_sn) values ('3')");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(rows("select dj_sn from jxc_djbz order by id"), (QList<QStringList>{{"1"}, {"3"}}));
    EXPECT_EQ(Transaction::depth(), 0);
    // The row '4' goes in, then the missing table throws before commit; unwinding destroys the
    // guard, and the count stays at 2.
    EXPECT_THROW(
        {
            Transaction tx;
            RunSql("insert into jxc_djbz (dj_sn) values ('4')");
            RunSql("insert into no_such_table values (1)");
            tx.commit();
        },
        DbError);
    EXPECT_EQ(value("select count(*) from jxc_djbz"), "2");
}

// A COMMIT the engine refuses (here a deferred foreign key broken inside the transaction) must not
// leave the transaction open: the guard rolls it back, and the connection is free for the next unit.
TEST_F(DataAccess, ARefusedCommitIsRolledBack) {
    // A deferred foreign key is checked only at COMMIT, on both engines.
    RunSql("create table t_parent (id integer primary key)");
    // An integer primary key numbers itself in SQLite, while the server needs serial for that.
    RunSql(QString("create table t_child (id %1 primary key, parent int references t_parent(id) ")
               .arg(OnServer() ? "serial" : "integer") +
           "deferrable initially deferred)");
    if (!OnServer()) RunSql("pragma foreign_keys=on");
    EXPECT_THROW(
        {
            Transaction tx;
            RunSql("insert into jxc_djbz (dj_sn) values ('9')");
            RunSql("insert into t_child (parent) values (42)");
            tx.commit();
        },
        DbError);
    if (!OnServer()) RunSql("pragma foreign_keys=off");
    EXPECT_EQ(Transaction::depth(), 0);
    EXPECT_EQ(value("select count(*) from jxc_djbz where dj_sn='9'"), "0");
    EXPECT_EQ(value("select count(*) from t_child"), "0");
    // Would fail or nest if the refused unit were still open.
    Transaction next;
    RunSql("insert into jxc_djbz (dj_sn) values ('10')");
    next.commit();
    EXPECT_EQ(value("select count(*) from jxc_djbz where dj_sn='10'"), "1");
}

TEST_F(DataAccess, WriteLogCutsLongNotes) {
    session().CurOperName = "admin";
    // The limit is 200 characters, not bytes: this character takes three bytes in UTF-8, so the
    // note kept is 600 bytes long.
    WriteLog(QString(250, QChar(0x5355)));
    WriteLog(QStringLiteral("登录系统"));
    const auto r = rows("select log_time, a_name, length(log_note) from jxc_log order by id");
    ASSERT_EQ(r.size(), 2);
    // The time is a constant, so this holds only while the program's clock is fixed at that
    // moment.
    EXPECT_EQ(r[0], (QStringList{"2026-12-16 10:00:00", "admin", "200"}));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc"), QStringLiteral("登录系统"));
}

TEST_F(DataAccess, QuerySlotRegistry) {
    QuerySlot& a = dm->slot("Jhsp");
    EXPECT_EQ(a.name(), "Q_Jhsp");
    // The short and the prefixed name must lead to the same object, not to two slots with equal
    // content.
    EXPECT_EQ(&a, &dm->slot("Q_Jhsp"));
    EXPECT_EQ(dm->slot("Khxx").sql(), "select * from jxc_khxx where kh_forbid=0 order by id");
    EXPECT_EQ(dm->slot("QueryXtzt").connection(), kCatalogConn);
}
