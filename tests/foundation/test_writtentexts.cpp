/*
 * Texts bound to SQL statements are checked against the declared column widths before they reach
 * the engine, and these tests drive that check through the ordinary ways of running a statement. A
 * refusal arrives as TextRefused; each test then reads the table back to prove that nothing of the
 * refused statement was stored. The last test needs no database and covers the width lookup and
 * the cutting of a text to its column.
 */
#include "dataaccess.h"
#include "tabledef.h"
#include "testkit.h"
#include "transaction.h"
#include "writtentexts.h"

using WrittenTexts = DbTest;

namespace {
// One character but two UTF-16 units, so QString::size() counts it as 2; it tells a limit in
// characters from one in units.
const QString kEmoji = QString::fromUtf16(u"\U0001F4F1");
// This character takes one UTF-16 unit but three bytes in UTF-8, so a limit counted in bytes would
// already refuse 64 of them.
QString chars(int n) {
    return QString(n, QChar(0x624B));
} // 手

int goodsNamed(const QString& name) {
    return GetSqlValue("select count(*) from jxc_goods where g_name = ?", {name}).toInt();
}
} // namespace

// Every text written into a declared column meets the same limit on both engines: the column's width
// in characters (a surrogate pair is one), no NUL, no half of a pair. What is refused is refused
// before the engine sees it, with a text naming the value, and nothing of it is stored.
TEST_F(WrittenTexts, InsertsAndUpdatesMeetTheDeclaredWidthsOnBothEngines) {
    const QString insert = "insert into jxc_goods (g_sn, g_name, g_jy, g_bz) values (?, ?, 0, ?)";
    struct Case {
        const char* name;
        QString goodsName, note;
        bool stored;
        const char* says;
    };
    // A low surrogate with no high one before it. The text has only 5 units, so its length cannot
    // be what gets it refused.
    const QString lone = chars(3) + QChar(0xDC00) + chars(1);
    for (const Case& c : {Case{"at the width", chars(64), "", true, ""},
                          Case{"a pair counts once", chars(63) + kEmoji, "", true, ""},
                          Case{"one over", chars(65), "", false, "此项最多 64 个字符，输入了 65 个字符"},
                          Case{"very long", QString(60000, 'x'), "", false, "输入了 60000 个字符"},
                          Case{"long note", chars(1), QString(201, 'n'), false, "最多 200 个字符"},
                          Case{"nul", QStringLiteral("红米") + QChar(0) + "9", "", false, "空字符"},
                          Case{"lone surrogate", lone, "", false, "无效的字符"}}) {
        SCOPED_TRACE(c.name);
        // The code is derived from the case's name, which lets the count at the end look for this
        // row even when its goods name was refused.
        const QString sn = QStringLiteral("T%1").arg(qHash(QString::fromLatin1(c.name)) % 100000);
        try {
            RunSql(insert, {sn, c.goodsName, c.note});
            EXPECT_TRUE(c.stored);
            // Finding the row by its full name shows that the text was stored uncut.
            EXPECT_EQ(goodsNamed(c.goodsName), 1);
        } catch (const TextRefused& e) {
            EXPECT_FALSE(c.stored);
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says))) << e.text().toStdString();
            // Tells a refusal by the check from an error reported by the engine.
            EXPECT_FALSE(e.isFromStatement());
        }
        EXPECT_EQ(GetSqlValue("select count(*) from jxc_goods where g_sn = ?", {sn}).toInt(),
                  c.stored ? 1 : 0);
    }
}

// Statements of every shape the code writes: an update's set list, values mixed with constants and
// expressions, several rows, an upsert's own values, and the prepared and one-off paths.
TEST_F(WrittenTexts, EveryStatementShapeIsChecked) {
    RunSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"900001", "box"});
    struct Case {
        const char* name;
        std::function<void()> write;
        bool refused;
    };
    // One character over the width of dw_name, which is 64.
    const QString wide = chars(65);
    for (const Case& c : {
             Case{"update set",
                  [&] {
                      RunSql("update jxc_dw set dw_name = ? where dw_sn = ?", {wide, "900001"});
                  },
                  true},
             Case{"update, where value not a column",
                  [&] { RunSql("update jxc_dw set dw_sn = dw_sn where dw_name = ?", {wide}); }, false},
             Case{"update, qualified and spaced",
                  [&] {
                      // The first assignment is a constant and takes no value, so the wide text
                      // belongs to the second. No row has the code x: the refusal does not depend
                      // on a row being hit.
                      RunSql("UPDATE jxc_dw SET dw_sn = '9', jxc_dw.dw_name=? WHERE dw_sn = ?", {wide, "x"});
                  },
                  true},
             Case{"second row of a multi-row insert",
                  [&] {
                      // Four values over two columns: the fourth falls on dw_name again. The valid
                      // first row is not stored either, being part of the same statement.
                      RunSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?), (?, ?)",
                             {"900002", "a", "900003", wide});
                  },
                  true},
             Case{"value inside an expression is not held to the column",
                  [&] {
                      // The column receives what the expression yields, here 64 characters, so the
                      // length of the bound value says nothing about the fit.
                      RunSql("insert into jxc_dw (dw_sn, dw_name) values (?, substr(?, 1, 64))",
                             {"900004", wide});
                  },
                  false},
             Case{"nul inside an expression",
                  [&] {
                      // Unlike the width, the ban on NUL holds wherever the value stands in the
                      // statement.
                      RunSql("insert into jxc_dw (dw_sn, dw_name) values (?, coalesce(?, ''))",
                             {"900005", QString("a") + QChar(0)});
                  },
                  true},
             Case{"quoted question mark does not shift the values",
                  [&] { RunSql("insert into jxc_dw (dw_sn, dw_name) values ('?', ?)", {wide}); }, true},
             Case{"one-off statement",
                  [&] {
                      ExecSql("update jxc_dw set dw_name = ? where dw_sn = ?", {wide, "900001"});
                  },
                  true},
             Case{"prepared statement",
                  [&] {
                      QSqlQuery q = PrepareSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)");
                      // The check belongs to each execution, not to the preparation: the same
                      // query stores 64 characters and then refuses 65.
                      ExecPrepared(q, {"900006", chars(64)});
                      ExecPrepared(q, {"900007", wide});
                  },
                  true},
             Case{"a text column takes any length",
                  [&] {
                      RunSql("insert into jxc_bqjl (bq_txt, bq_flag) values (?, ?)",
                             {QString(100000, 'b'), "1"});
                  },
                  false},
         }) {
        SCOPED_TRACE(c.name);
        bool refused = false;
        try {
            // Only TextRefused counts as a refusal; another exception leaves the loop and fails
            // the test.
            c.write();
        } catch (const TextRefused&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
    }
    EXPECT_EQ(GetSqlValue("select dw_name from jxc_dw where dw_sn = ?", {"900001"}), "box");
    EXPECT_EQ(GetSqlValue("select count(*) from jxc_dw where dw_sn in ('900002', '900003', '900007')"), "0");
    EXPECT_EQ(GetSqlValue("select count(*) from jxc_dw where dw_sn = '900006'"), "1");
}

// A refusal in the middle of a unit of work undoes the whole of it, as any failed statement does.
TEST_F(WrittenTexts, ARefusalRollsTheUnitOfWorkBack) {
    try {
        Transaction t;
        RunSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"900010", "ok"});
        RunSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"900011", chars(70)});
        t.commit();
        FAIL() << "the second row went in";
    } catch (const TextRefused&) {
    }
    // The pattern covers both codes of the transaction. It has to run before 900012 is inserted
    // below, which it would match as well.
    EXPECT_EQ(GetSqlValue("select count(*) from jxc_dw where dw_sn like '90001%'"), "0");
    // The connection goes on working (on the server the transaction was not left aborted).
    RunSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"900012", "ok"});
    EXPECT_EQ(GetSqlValue("select count(*) from jxc_dw where dw_sn = '900012'"), "1");
}

TEST(WrittenTextsCut, CutsAtTheWidthNeverInsideAPair) {
    // Without the database fixture the test puts the declared widths in place itself, before the
    // lookups below.
    UseDeclaredTextWidths();
    // Table and column names are found whatever their case; a width of 0, as for bq_txt below,
    // means no limit.
    EXPECT_EQ(DeclaredTextWidth("JXC_GOODS", "G_NAME"), 64);
    EXPECT_EQ(DeclaredTextWidth("jxc_bqjl", "bq_txt"), 0);
    // 63 characters, the pair and an x make 65 characters in 66 units. The cut keeps 64
    // characters, which are 65 units; cutting at 64 units would leave half of the pair.
    EXPECT_EQ(CutToColumn("jxc_dw", "dw_name", chars(63) + kEmoji + "x"), chars(63) + kEmoji);
    EXPECT_EQ(CutToColumn("jxc_dw", "dw_name", chars(10)), chars(10));
}
