#include "dataaccess.h"
#include "dberror.h"
#include "dialect.h"
#include "keptstatement.h"
#include "testkit.h"
#include "transaction.h"
#include "writtentexts.h"
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
using KeptStatements = DbTest;

const QString kCount = QStringLiteral("select count(*) from jxc_djbz where dj_name = ?");

QString keptCount(const QString& name) {
    KeptStatement q(kCount);
    q->bind(1, name);
    return q->next() ? q->text(0) : QString();
}
} // namespace

// A statement kept on the connection is prepared once and found again; a reconnect (the data module
// opening the database again, as a restore does) lets go of it, and it is prepared afresh on the new
// connection. On SQLite the old connection really closes: a statement left on it would keep it open,
// with its write-ahead log beside the file.
TEST_F(KeptStatements, SurviveAReconnectBetweenTwoUses) {
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('100001', 'a')");
    EXPECT_EQ(keptCount("a"), "1");
    const int kept = KeptStatementCount();
    EXPECT_GE(kept, 1);
    EXPECT_EQ(keptCount("a"), "1");
    EXPECT_EQ(KeptStatementCount(), kept); // the same one again

    ConnectAccountDb("jxc.mdb");
    EXPECT_EQ(KeptStatementCount(), 0);
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('100002', 'a')");
    EXPECT_EQ(keptCount("a"), "2");

    if (!OnServer()) {
        // Another file on the connection (an empty shop): the shop's own file is let go of whole.
        keptCount("a");
        const QString shop = folder->path() + "/data/jxc.mdb";
        ASSERT_TRUE(QFile::exists(shop + "-wal"));
        ASSERT_TRUE(QFile::copy(TemplateDatabase(), folder->path() + "/data/other.mdb"));
        ConnectAccountDb("other.mdb");
        EXPECT_FALSE(QFile::exists(shop + "-wal"));
        EXPECT_EQ(keptCount("a"), "0");
    }
}

// A select read only in part is ended when its use ends: the connection holds no read snapshot and
// sees what another connection committed since.
TEST_F(KeptStatements, AHalfReadSelectHoldsNoSnapshot) {
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('100001', 'c'), ('100002', 'c')");
    {
        KeptStatement q(QStringLiteral("select dj_sn from jxc_djbz where dj_name = ? order by dj_sn"));
        q->bind(1, QStringLiteral("c"));
        ASSERT_TRUE(q->next());
        EXPECT_EQ(q->text(0), "100001");
    }
    {
        QSqlDatabase other = QSqlDatabase::cloneDatabase(kMainConn, QStringLiteral("kept_other"));
        ASSERT_TRUE(other.open());
        QSqlQuery w(other);
        ASSERT_TRUE(w.exec("insert into jxc_djbz (dj_sn, dj_name) values ('100003', 'c')"));
        w.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kept_other"));
    EXPECT_EQ(keptCount("c"), "3");
}

// The same text used again while a use of it is still being read (a routine calling itself) gets a
// statement of its own: neither reading disturbs the other.
TEST_F(KeptStatements, ANestedUseOfTheSameTextReadsOnItsOwn) {
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('100001', 'x'), ('100002', 'y'), ('100003', 'y')");
    const QString sql = QStringLiteral("select dj_sn from jxc_djbz where dj_name = ? order by dj_sn");
    KeptStatement outer(sql);
    outer->bind(1, QStringLiteral("y"));
    QStringList seen;
    while (outer->next()) {
        seen << outer->text(0);
        KeptStatement inner(sql);
        inner->bind(1, QStringLiteral("x"));
        ASSERT_TRUE(inner->next());
        seen << inner->text(0);
    }
    EXPECT_EQ(seen, (QStringList{"100002", "100001", "100003", "100001"}));
}

// A text the engine refuses throws and keeps nothing; the next use of a good text works, inside a
// unit of work as well.
TEST_F(KeptStatements, ARefusedTextKeepsNothing) {
    const int before = KeptStatementCount();
    EXPECT_THROW(KeptStatement(QStringLiteral("select nosuch from jxc_djbz")), DbError);
    EXPECT_EQ(KeptStatementCount(), before);
    Transaction t;
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('100001', 'd')");
    EXPECT_EQ(keptCount("d"), "1");
    t.commit();
    EXPECT_EQ(value("select count(*) from jxc_djbz"), "1");
}

// bindAll writes every value as the SQL layer does (a null text as NULL, an empty one as '', numbers
// of the engine's kinds) and checks the texts on their way in as every write path does.
TEST_F(KeptStatements, BindAllWritesAsTheSqlLayer) {
    const QString insert = "insert into jxc_lsxssp (gl_djh, g_sn, g_xlh, color_name, ls_dj, ls_sl, id2) "
                           "values (?, ?, ?, ?, ?, ?, ?)";
    struct Case {
        const char* what;
        QVariantList values; // g_sn, g_xlh, color_name, ls_dj, ls_sl, id2
    } cases[] = {
        {"null and empty texts", {QString("1"), QString(), QString(""), 12.5, qlonglong(3), 7}},
        {"a whole double, an int", {QString("2"), QString("A1"), QString("黑"), 1999.0, 1, qlonglong(0)}},
        {"six places, an invalid value", {QString("3"), QVariant(), QString(" "), 0.333333, -1.25, QVariant()}},
    };
    for (const Case& c : cases) {
        QVariantList layer{QString("L")};
        layer += c.values;
        RunSql(insert, layer);
        QVariantList kept{QString("K")};
        kept += c.values;
        {
            KeptStatement q(insert);
            q->bindAll(kept);
            q->exec();
        }
    }
    const QString columns = OnServer()
                                ? QStringLiteral("g_sn, coalesce(g_xlh, '<null>'), coalesce(color_name, '<null>'), "
                                                 "ls_dj, ls_sl, coalesce(cast(id2 as text), '<null>')")
                                : QStringLiteral("g_sn, typeof(g_xlh) || ':' || coalesce(g_xlh, ''), "
                                                 "typeof(color_name) || ':' || coalesce(color_name, ''), "
                                                 "typeof(ls_dj) || ':' || ls_dj, typeof(ls_sl) || ':' || ls_sl, "
                                                 "typeof(id2) || ':' || coalesce(id2, '')");
    const QList<QStringList> viaLayer = rows("select " + columns + " from jxc_lsxssp where gl_djh = 'L' order by g_sn");
    EXPECT_EQ(viaLayer.size(), 3);
    EXPECT_EQ(rows("select " + columns + " from jxc_lsxssp where gl_djh = 'K' order by g_sn"), viaLayer);

    KeptStatement q(insert);
    EXPECT_THROW(
        {
            q->bindAll({QString("K"), QString("4"), QString("A") + QChar(0), QString(), 1.0, 1, 1});
            q->exec();
        },
        TextRefused);
    EXPECT_EQ(value("select count(*) from jxc_lsxssp where g_sn = '4'"), "0");
}

// A table changed under a kept select (an upgrade run from another PC changes a column's type): the
// server refuses the kept plan once, and the next use prepares the statement afresh and reads.
TEST_F(KeptStatements, AStatementRefusedAfterAChangeIsPreparedAgain) {
    RunSql("create table vd_kept_probe (a integer)");
    RunSql("insert into vd_kept_probe (a) values (1)");
    auto read = [] {
        KeptStatement q(QStringLiteral("select a from vd_kept_probe"));
        return q->next() ? q->text(0) : QString();
    };
    EXPECT_EQ(read(), "1");
    if (OnServer()) {
        RunSql("alter table vd_kept_probe alter column a type text using a::text");
    } else {
        RunSql("drop table vd_kept_probe");
        RunSql("create table vd_kept_probe (a text)");
        RunSql("insert into vd_kept_probe (a) values ('1')");
    }
    try {
        read();
    } catch (const DbError&) {
    }
    EXPECT_EQ(read(), "1");
}

// While a test holds the SQL layer's path against the engine's, a kept statement runs through the SQL
// layer too: it reads the same, and none of the kept ones is used.
TEST_F(KeptStatements, TheSqlLayerOnlyPathKeepsNothing) {
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values ('100001', 'e')");
    EXPECT_EQ(keptCount("e"), "1");
    const int before = KeptStatementCount();
    {
        HotStatement::SqlLayerOnly only;
        EXPECT_EQ(keptCount("e"), "1");
        EXPECT_EQ(KeptStatementCount(), before);
        EXPECT_EQ(keptCount("none"), "0");
        EXPECT_EQ(KeptStatementCount(), before);
    }
}
