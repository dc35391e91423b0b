/*
 * Exercises the handling of serial numbers, from splitting typed text into items to checking,
 * marking, adding and deleting their rows in jxc_tkc. The list functions are tested without a
 * database; the others run against three seeded serials of G1 that differ in warehouse and stock.
 * The checks return the offending serials as text, one per line, so an empty result means that
 * nothing was found to report. CheckDocumentSerials applies such checks to a whole document and
 * words the refusal.
 */
#include "dataaccess.h"
#include "postingfixture.h"
#include "serials.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");

class SerialsTest : public PostingTest {
protected:
    // The seed covers three situations: S1 is in stock in W1, S2 is in stock but in W2, and S3 is
    // known to W1 with stock 0. Serials such as S4 or S9 in the tests are unknown.
    void SetUp() override {
        PostingTest::SetUp();
        addSerial("G1", "W1", "S1", 1);
        addSerial("G1", "W2", "S2", 1);
        addSerial("G1", "W1", "S3", 0);
    }
    // Sorted by goods, warehouse and serial instead of id, so the expected rows do not depend on
    // the order of insertion.
    static QList<QStringList> tkc() {
        return rows(
            "select g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele from jxc_tkc order by g_sn, ck_sn, t_xlh");
    }
};
} // namespace

// Runs of separators give no empty items, and a quoted empty item is dropped as well. Inside
// quotes a blank does not split and a doubled quote stands for one, so "say ""hi""" comes out as
// say "hi".
TEST(SerialListTest, SplitsAtCommasBlanksAndLineBreaksAndKeepsQuotedItemsWhole) {
    struct Case {
        QString text;
        QStringList items;
    } cases[] = {
        {"A1\r\nA2", {"A1", "A2"}},
        {"A1,A2", {"A1", "A2"}},
        {"A1  A2", {"A1", "A2"}},
        {"\tA1,,\r\n A2\r\n", {"A1", "A2"}},
        {"A 1", {"A", "1"}},
        {"\"A 1\",A2", {"A 1", "A2"}},
        {"\"say \"\"hi\"\"\" x", {"say \"hi\"", "x"}},
        {"\"\" , ", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitSerialList(c.text), c.items) << c.text.toStdString();
}

// Both arguments are split as lists, so their separators may differ. The result has a line break
// after each item, the last included: x,y,z without q and z gives x and y, and q, which is not in
// the list, is ignored.
TEST(SerialListTest, RemoveListItemsKeepsOrderAndDropsEveryEqualItem) {
    EXPECT_EQ(RemoveListItems("x\r\ny\r\nx\r\n", "x"), "y" + CRLF);
    EXPECT_EQ(RemoveListItems("x,y,z", "q\r\nz"), "x" + CRLF + "y" + CRLF);
    EXPECT_EQ(RemoveListItems("X,x", "x"), "X" + CRLF); // case-sensitive
    EXPECT_EQ(RemoveListItems("x", "x"), "");
    EXPECT_EQ(RemoveListItems("", "x"), "");
}

TEST_F(SerialsTest, ChecksAndFindersReportTheFailingSerialsInListOrder) {
    // Three reasons to fail in one list: S2 is in another warehouse, S3 has stock 0 and S4 is
    // unknown.
    EXPECT_EQ(CheckSerialsInStock("S1 S2 S3 S4", "G1", "W1"), "S2" + CRLF + "S3" + CRLF + "S4" + CRLF);
    EXPECT_EQ(CheckSerialsInStock("S1", "G1", "W1"), "");
    // Not the plain opposite of the check above: S3 alone passes, because it has a row in W1 with
    // stock 0. S2 and S4 fail both checks, having no row in W1.
    EXPECT_EQ(CheckSerialsOutOfStock("S1,S2,S3,S4", "G1", "W1"), "S1" + CRLF + "S2" + CRLF + "S4" + CRLF);
    // In stock in another warehouse: not in stock here, but known to the goods.
    EXPECT_EQ(FindKnownSerials("S2\r\nS9", "G1"), "S2" + CRLF);
    EXPECT_EQ(FindUnknownSerials("S2\r\nS9", "G1"), "S9" + CRLF);
    // Serials are looked up per goods, so S1 of G1 is unknown to G2.
    EXPECT_EQ(FindUnknownSerials("S1", "G2"), "S1" + CRLF);
    // A null string and one of nothing but separators both count as an empty list, which passes.
    for (const QString& empty : {QString(), QStringLiteral(" \r\n")}) {
        EXPECT_EQ(CheckSerialsInStock(empty, "G1", "W1"), "");
        EXPECT_EQ(CheckSerialsOutOfStock(empty, "G1", "W1"), "");
        EXPECT_EQ(FindKnownSerials(empty, "G1"), "");
    }
}

// The date applies to inserted rows alone: S7 is new and gets 2026-12-16, while S1 changes its
// stock and keeps 2026-01-01.
TEST_F(SerialsTest, SetSerialsStockMarksExistingRowsAndInsertsUnknownOnes) {
    SetSerialsStock("G1", "W1", "S1\r\nS7", "2026-12-16", "0");
    EXPECT_EQ(tkc(), (QList<QStringList>{{"G1", "W1", "S1", "0", "2026-01-01", "0"},
                                         {"G1", "W1", "S3", "0", "2026-01-01", "0"},
                                         {"G1", "W1", "S7", "0", "2026-12-16", "0"},
                                         {"G1", "W2", "S2", "1", "2026-01-01", "0"}}));
    SetSerialsStock("G1", "W1", "S3", "2026-12-17", "1");
    EXPECT_EQ(rows("select t_sl, t_jhrq from jxc_tkc where t_xlh='S3'"),
              (QList<QStringList>{{"1", "2026-01-01"}}));
}

// Serials of the goods in this warehouse that are not listed go to 0, here S1. S2 keeps its stock
// because it lies in W2.
TEST_F(SerialsTest, ResetSerialsStockLeavesExactlyTheListedSerialsInStock) {
    ResetSerialsStock("G1", "W1", "", "2026-12-16", "1");
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='S1'"), "1"); // empty list: nothing reset
    ResetSerialsStock("G1", "W1", "S3,S8", "2026-12-16", "1");
    EXPECT_EQ(tkc(), (QList<QStringList>{{"G1", "W1", "S1", "0", "2026-01-01", "0"},
                                         {"G1", "W1", "S3", "1", "2026-01-01", "0"},
                                         {"G1", "W1", "S8", "1", "2026-12-16", "0"},
                                         {"G1", "W2", "S2", "1", "2026-01-01", "0"}}));
}

TEST_F(SerialsTest, AddAndDeleteSerials) {
    AddSerials("G2", "W1", "N1 N2", "2026-12-16");
    EXPECT_EQ(
        rows("select t_xlh, t_sl, t_jhrq, ck_sn, t_sele from jxc_tkc where g_sn='G2' order by id"),
        (QList<QStringList>{{"N1", "1", "2026-12-16", "W1", "0"}, {"N2", "1", "2026-12-16", "W1", "0"}}));
    // S1 is listed but lies in W1, so the call for W2 deletes S2 and leaves S1 alone.
    DeleteWarehouseSerial("G1", "W2", "S1 S2");
    EXPECT_EQ(
        value(
            "select group_concat(ck_sn || t_xlh) from (select * from jxc_tkc where g_sn='G1' order by id) t"),
        "W1S1,W1S3");
    // S1 now has a row in both warehouses. DeleteSerial takes no warehouse and removes both, which
    // leaves S3 as the last row of G1.
    AddSerials("G1", "W2", "S1", "2026-12-16");
    DeleteSerial("G1", "S1");
    EXPECT_EQ(value("select count(*) from jxc_tkc where g_sn='G1' and t_xlh='S1'"), "0");
    EXPECT_EQ(value("select count(*) from jxc_tkc where g_sn='G1'"), "1");
}

TEST_F(SerialsTest, InListBindsEachSerialSoAQuoteCannotChangeTheStatement) {
    addSerial("G1", "W1", "O'Brien", 1);
    // The third item is quoted so that its blanks do not split it, and it has to arrive as a
    // single value.
    const SqlInList in = ToSqlInList("S1\r\nO'Brien\r\n\"' or '1'='1\"");
    EXPECT_EQ(in.placeholders, "?,?,?");
    EXPECT_EQ(in.values, (QVariantList{"S1", "O'Brien", "' or '1'='1"}));
    QVariantList params{"G1"};
    params += in.values;
    // The goods parameter comes first because its question mark does. Two of the four G1 rows
    // match; had the third item been read as SQL, its condition would have matched more.
    EXPECT_EQ(
        value("select count(*) from jxc_tkc where g_sn=? and t_xlh in (" + in.placeholders + ")", params),
        "2");
    // An empty list yields no placeholders, and isEmpty lets a caller notice that before building
    // the statement.
    EXPECT_TRUE(ToSqlInList(" ").isEmpty());
    EXPECT_EQ(ToSqlInList("").placeholders, "");
}

TEST_F(SerialsTest, DocumentCheckRefusesDuplicatesAndSerialsThatCannotMove) {
    // The duplicate is found across lines of the same goods, even though S1 is in stock and would
    // pass on its own. The flag in each line says whether its serials move with this approval.
    const QString dup =
        CheckDocumentSerials({{"G1", "S1", true}, {"G1", "S5\r\nS1", true}}, "W1", SerialMove::Out);
    EXPECT_EQ(dup, QStringLiteral("串号“S1”在本单据中重复出现，请修改后再审核！"));
    // The same serial on two goods items is two serials.
    EXPECT_EQ(CheckDocumentSerials({{"G1", "S1", true}, {"G2", "S1", false}}, "W1", SerialMove::Out), "");

    EXPECT_EQ(CheckDocumentSerials({{"G1", "S1 S2 S3", true}}, "W1", SerialMove::Out),
              QStringLiteral("商品“G1”的以下串号不在该仓库的库存中，不能审核：\r\nS2\r\nS3\r\n"));
    // Serials that do not move with this approval are not checked.
    EXPECT_EQ(CheckDocumentSerials({{"G1", "S9", false}}, "W1", SerialMove::Out), "");
    // A receipt refuses S3 although its stock is 0, since being known to the goods is enough. S9
    // is new and is not reported.
    EXPECT_EQ(CheckDocumentSerials({{"G1", "S3 S9", true}}, "W1", SerialMove::In),
              QStringLiteral("G1: 串号：S3\r\n\r\n\r\n已存在，请重新输入！"));
    // For goods coming back the stock decides: S3 is out and may return, while S2 is refused
    // although it is in stock in W2 and the document is for W1.
    EXPECT_EQ(CheckDocumentSerials({{"G1", "S2 S3", true}}, "W1", SerialMove::Back),
              QStringLiteral("商品“G1”的以下串号仍在库存中，不能退货入库：\r\nS2\r\n"));
}
