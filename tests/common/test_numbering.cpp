/*
 * Checks how the next free document number, master code, repair or member number, class code and
 * goods code follow from the rows already stored, and when a number is refused. Tests insert rows
 * with plain SQL, ask for a number and compare it with the expected one. Asking stores nothing, so
 * a number counts as taken only after the test has inserted it. Rows add up within a test, so the
 * order of inserts, deletes and checks matters. A document number here is a two-letter prefix, the
 * day as yyMMdd and a five-digit serial starting at 10001.
 */
#include "commontest.h"
#include "createtable.h"
#include "numbering.h"

namespace {
class Numbering : public CommonTest {
protected:
    // Table and column are put into the SQL text because identifiers cannot be bound; the number
    // and operator are bound. The operator matters to IsDocNoUsed, which tells his own lines from
    // those of others.
    static void addNumber(const char* table, const char* column, const QString& number,
                          const QString& oper = QStringLiteral("admin")) {
        RunSql(QStringLiteral("insert into %1 (%2, a_name) values (?, ?)").arg(table, column),
               {number, oper});
    }
    static void addSaleHeader(const QString& number) { addNumber("jxc_lsxsd", "gl_djh", number); }
    static QString nextSale() { return GetNewDocNo("jxc_lsxsd", "gl_djh", "XS"); }
};
} // namespace

// The fixed clock stands at 2026-12-16.
TEST_F(Numbering, FirstAndNextNumberOfTheDay) {
    EXPECT_EQ(nextSale(), "XS26121610001");
    addSaleHeader("XS26121610001");
    EXPECT_EQ(nextSale(), "XS26121610002");
    // The serials between 10002 and 10010 stay unused: the next number is the highest plus one,
    // and gaps are not filled.
    addSaleHeader("XS26121610010");
    EXPECT_EQ(nextSale(), "XS26121610011");
    // Other days and other kinds do not count.
    addSaleHeader("XS26121720000");
    // If the day before counted, its serial 99999 would make the day look used up instead of
    // giving 10011.
    addSaleHeader("XS26121599999");
    addNumber("jxc_lsxsd", "gl_djh", "XT26121630000");
    EXPECT_EQ(nextSale(), "XS26121610011");
}

TEST_F(Numbering, NumbersSharedWithOtherTablesCount) {
    struct Case {
        const char* prefix;
        const char* otherTable;
        const char* otherNumber;
        const char* expected;
    };
    // The table and column asked for stay the same in all cases, so it is the prefix that decides
    // which other tables are looked at.
    const Case cases[] = {
        {"XS", "jxc_posxssp", "XS26121610007", "XS26121610008"},    // sold at the counter
        {"XS", "jxc_lsxssptemp", "XS26121610009", "XS26121610010"}, // unsaved sales lines
        {"XT", "jxc_posthsp", "XT26121610004", "XT26121610005"},    // returned at the counter
        {"YS", "jxc_ysyfk_dj", "YS26121610003", "YS26121610004"},
        {"SK", "jxc_ysyfk_dj", "SK26121610003", "SK26121610004"},
        {"FK", "jxc_ysyfk_dj", "FK26121610003", "FK26121610004"},
        {"YF", "jxc_ysyfk_dj", "YF26121610003", "YF26121610004"},
        {"CJ", "jxc_posxssp", "CJ26121610005", "CJ26121610001"}, // not a table of purchases
    };
    for (const Case& c : cases) {
        // Only this case's table is emptied. The counter's XS number 10007 is still there in the
        // second case, which works because its own 10009 is higher.
        RunSql(QStringLiteral("delete from %1").arg(c.otherTable));
        RunSql(QStringLiteral("insert into %1 (gl_djh) values (?)").arg(c.otherTable), {c.otherNumber});
        EXPECT_EQ(GetNewDocNo("jxc_lsxsd", "gl_djh", c.prefix), c.expected)
            << c.prefix << " " << c.otherTable;
    }
    // The largest of all wins, wherever it is.
    RunSql("delete from jxc_posxssp");
    RunSql("delete from jxc_lsxssptemp");
    addSaleHeader("XS26121610020");
    RunSql("insert into jxc_posxssp (gl_djh) values ('XS26121610015')");
    EXPECT_EQ(nextSale(), "XS26121610021");
}

TEST_F(Numbering, LowSerialsRestartAtTheFirst) {
    // One more than 00005 would be 00006, below the first serial, so numbering starts at 10001.
    addSaleHeader("XS26121600005");
    EXPECT_EQ(nextSale(), "XS26121610001");
    // The edge of that rule: 09999 plus one is 10000, still one short of the first serial.
    addSaleHeader("XS26121609999");
    EXPECT_EQ(nextSale(), "XS26121610001");
    // A number too short to carry a serial is ignored as well.
    RunSql("delete from jxc_lsxsd");
    addSaleHeader("XS2612161");
    EXPECT_EQ(nextSale(), "XS26121610001");
}

TEST_F(Numbering, UsedUpDayIsRefusedInsteadOfRepeating) {
    addSaleHeader("XS26121699998");
    EXPECT_EQ(nextSale(), "XS26121699999");
    addSaleHeader("XS26121699999");
    // Caught by hand because the message is checked too: it must name the day in full and say that
    // the numbers are used up.
    try {
        nextSale();
        FAIL() << "a number was handed out after serial 99999";
    } catch (const DocNoExhausted& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("2026-12-16"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("已经用完"))) << e.text().toStdString();
    }
    // The same from another table sharing the numbers, and for another date of the same kind.
    RunSql("delete from jxc_lsxsd");
    RunSql("insert into jxc_posxssp (gl_djh) values ('XS26121699999')");
    EXPECT_THROW(nextSale(), DocNoExhausted);
    // Running out concerns one day only, so the 17th starts at 10001 while the 16th is still full.
    EXPECT_EQ(GetNewDocNoByDate("jxc_lsxsd", "gl_djh", "XS", "2026-12-17"), "XS26121710001");
}

TEST_F(Numbering, NonNumericSerialFails) {
    // This has the full length and the right day, so unlike a number that is too short it is not
    // skipped: the letter in its serial raises an error.
    addSaleHeader("XS2612161000A");
    EXPECT_THROW(nextSale(), DbError);
}

TEST_F(Numbering, NumberForAGivenDate) {
    EXPECT_EQ(GetNewDocNoByDate("jxc_jhd", "j_sn", "CJ", "2028-02-29"), "CJ28022910001");
    addNumber("jxc_jhd", "j_sn", "CJ28022910003");
    addNumber("jxc_jhd", "j_sn", "CJ28030110007"); // the next day
    EXPECT_EQ(GetNewDocNoByDate("jxc_jhd", "j_sn", "CJ", "2028-02-29"), "CJ28022910004");
    EXPECT_EQ(GetNewDocNoByDate("jxc_jhd", "j_sn", "CJ", "2028-02-29 13:45:00"), "CJ28022910004");
    // Month and day without leading zeros are read as 2028-03-01, so the stored 10007 of that day
    // leads to 10008.
    EXPECT_EQ(GetNewDocNoByDate("jxc_jhd", "j_sn", "CJ", "2028-3-1"), "CJ28030110008");
    // 2027 has no 29 February; the date is refused rather than moved on to 1 March.
    EXPECT_THROW(GetNewDocNoByDate("jxc_jhd", "j_sn", "CJ", "2027-02-29"), DbError);
    EXPECT_THROW(GetNewDocNo("jxc_jhd; drop table jxc_jhd", "j_sn", "CJ"), DbError);
}

TEST_F(Numbering, DocNoUsedByOwnOtherAndCounterLines) {
    addNumber("jxc_lsxssp", "gl_djh", "XS26121610001", "admin");
    addNumber("jxc_lsxssp", "gl_djh", "XS26121610002", "li");
    addNumber("jxc_jhsp", "j_sn", "CJ26121610001", "li");
    RunSql("insert into jxc_posxssp (gl_djh) values ('XS26121610003')");
    RunSql("insert into jxc_lsxssptemp (gl_djh) values ('XS26121610004')");
    RunSql("insert into jxc_posthsp (gl_djh) values ('XT26121610001')");
    struct Case {
        const char* table;
        const char* column;
        const char* number;
        bool used;
    };
    const Case cases[] = {
        {"jxc_lsxssp", "gl_djh", "XS26121610001", false}, // the operator's own unsaved lines
        {"jxc_lsxssp", "gl_djh", "XS26121610002", true},  // another operator's
        {"jxc_lsxssp", "gl_djh", "XS26121610003", true},  // the counter's
        {"jxc_lsxssp", "gl_djh", "XS26121610004", true},  // unsaved sales lines
        {"jxc_lsxssp", "gl_djh", "XS26121610005", false}, {"jxc_xsthsp", "gl_djh", "XT26121610001", true},
        {"jxc_xsthsp", "gl_djh", "XT26121610002", false}, {"jxc_jhsp", "j_sn", "CJ26121610001", true},
        {"jxc_jhsp", "j_sn", "CJ26121610002", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDocNoUsed(c.table, c.column, c.number), c.used) << c.number;

    // Lines of both operators: his own among them make the number his.
    addNumber("jxc_lsxssp", "gl_djh", "XS26121610002", "admin");
    EXPECT_FALSE(IsDocNoUsed("jxc_lsxssp", "gl_djh", "XS26121610002"));
    // The answer depends on who is logged in: 10001 has only admin's lines, so it was free for
    // admin and is used for li.
    loginAs("li", "100002", "100001");
    EXPECT_TRUE(IsDocNoUsed("jxc_lsxssp", "gl_djh", "XS26121610001"));
}

TEST_F(Numbering, MasterCodes) {
    EXPECT_EQ(GetNextSn("jxc_djbz", "dj_sn"), "100001");
    RunSql("insert into jxc_djbz (dj_sn) values ('100009'), ('100002')");
    EXPECT_EQ(GetNextSn("jxc_djbz", "dj_sn"), "100010");
    EXPECT_EQ(GetNextSn("jxc_ckxx", "ck_sn"), "100003");
    // One code that is not a number makes the whole table fail, even though 100009 is still there
    // to count from.
    RunSql("insert into jxc_djbz (dj_sn) values ('A10001')");
    EXPECT_THROW(GetNextSn("jxc_djbz", "dj_sn"), DbError);
    EXPECT_THROW(GetNextSn("jxc_djbz", "dj_sn) from jxc_admin --"), DbError);
}

TEST_F(Numbering, RepairAndMemberNumbers) {
    EXPECT_EQ(GetNextRepairNo("jxc_wxdj", "wx_bh"), "WD100001");
    // Here malformed numbers are passed over instead: WDX has no digits and XX999999 has another
    // prefix, which leaves WD100005 as the highest.
    RunSql("insert into jxc_wxdj (wx_bh) values ('WD100005'), ('WD100002'), ('WDX'), ('XX999999')");
    EXPECT_EQ(GetNextRepairNo("jxc_wxdj", "wx_bh"), "WD100006");
    // The anonymous member "0000" is no counter number.
    EXPECT_EQ(GetNextMemberNo("jxc_hyxx", "hy_bh"), "HY100001");
    RunSql("insert into jxc_hyxx (hy_bh) values ('HY100041'), ('HY1000x9')");
    EXPECT_EQ(GetNextMemberNo("jxc_hyxx", "hy_bh"), "HY100042");
}

TEST_F(Numbering, ClassCodes) {
    // Built in: the root (tree id 1) and "默认类别" (tree id 2, code 1000) under it.
    RunSql("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('手机', 2, 3)");
    // The argument is the new class's own tree id, so its row must exist first to lead to the
    // parent. The code is the parent's 1000 followed by a three-digit serial from 100.
    EXPECT_EQ(GetNewClassCode(3), "1000100");
    RunSql("update jxc_goodsclass set gc_sn = '1000100' where gc_cid = 3");
    RunSql("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('配件', 2, 4)");
    EXPECT_EQ(GetNewClassCode(4), "1000101");
    RunSql("update jxc_goodsclass set gc_sn = '1000101' where gc_cid = 4");
    // A grandchild takes its parent's code.
    RunSql("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('充电器', 4, 5)");
    EXPECT_EQ(GetNewClassCode(5), "1000101100");
    // Top level.
    RunSql("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('电脑', 1, 6)");
    EXPECT_EQ(GetNewClassCode(6), "1001");
    RunSql("delete from jxc_goodsclass where gc_cid = 2");
    // With 1000 gone no top-level code is left, so numbering restarts there; the longer codes of
    // its former children do not count.
    EXPECT_EQ(GetNewClassCode(6), "1000");
}

TEST_F(Numbering, ClassCodesRefuseWhenUsedUp) {
    // Serial 999 is the last under a parent: counting on from 1000999 would give 1001000, which
    // begins with another class's code.
    RunSql("insert into jxc_goodsclass (gc_name, gc_sn, gc_pid, gc_cid) values ('满', '1000999', 2, 3)");
    RunSql("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('新', 2, 4)");
    EXPECT_THROW(GetNewClassCode(4), DbError);
    RunSql("insert into jxc_goodsclass (gc_name, gc_sn, gc_pid, gc_cid) values ('顶', '9999', 1, 5)");
    RunSql("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('新顶', 1, 6)");
    EXPECT_THROW(GetNewClassCode(6), DbError);
}

TEST_F(Numbering, GoodsCodesFromTheClassTreeId) {
    struct Case {
        const char* cid;
        const char* expected;
    };
    // Goods codes have eight digits: the tree id, zeros, and a final 1. An id that is too long is
    // cut to seven digits, so 123456789 gives 1234567 and then 1.
    const Case first[] = {
        {"2", "20000001"}, {"21", "21000001"}, {"123", "12300001"}, {"123456789", "12345671"}};
    for (const Case& c : first)
        EXPECT_EQ(GetNewGoodsSn(c.cid), c.expected) << c.cid;

    // 2000001X is not a number and 200000081 has nine digits, so both are ignored and 20000007
    // leads to 20000008.
    RunSql("insert into jxc_goods (g_sn, gc_cid) values ('20000001', 2), ('20000007', 2), ('2000001X', 2), "
           "('200000081', 2)");
    EXPECT_EQ(GetNewGoodsSn("2"), "20000008");
    // Only the beginning is compared: the goods of class 21 continue under class 2.
    RunSql("insert into jxc_goods (g_sn, gc_cid) values ('21000005', 21)");
    EXPECT_EQ(GetNewGoodsSn("2"), "21000006");
    EXPECT_EQ(GetNewGoodsSn("21"), "21000006");
    EXPECT_EQ(GetNewGoodsSn("3"), "30000001");
}

TEST_F(Numbering, MasterCodesOfTheAccountSetCatalogue) {
    ASSERT_TRUE(CreateEmptyDatabaseFile(folder->path() + "/data/codeinfo.dll"));
    ConnectCatalogDb();
    CreateCatalogTables();
    // A newly created catalogue answers 100002, where an empty master table of the shop answers
    // 100001.
    EXPECT_EQ(GetNextSnZT("jxc_xtzt", "zt_sn"), "100002");
    // The shop database's own tables are not looked at.
    RunSql("insert into jxc_djbz (dj_sn) values ('100050')");
    EXPECT_EQ(GetNextSnZT("jxc_xtzt", "zt_sn"), "100002");
    CloseCatalogDb();
}
