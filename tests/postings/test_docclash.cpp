/*
 * Plants several document headers under one number, runs ResolveDocNoClash on it and compares what
 * the header and line tables hold afterwards. The copies differ in operator, state or date, which
 * decides who keeps the number, who is renumbered and which duplicates go. The helpers return the
 * new ids, and the expected rows are listed in id order, so the order of the copy() calls matters.
 */
#include "dataaccess.h"
#include "docclash.h"
#include "postingfixture.h"

namespace {
// The prefix, the date as yymmdd, then a tail that starts at 10001 for each date, so the next free
// number of this day ends in 10002.
const QString N = QStringLiteral("XS26121610001");

class DocClashTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        addGoods("G1", "a");
    }
    static qint64 copy(const QString& op, int state = 0, const QString& date = "2026-12-16") {
        const qint64 id = addSale(N, date, 1, 1, {{"G1", 1, 1}}, 1, op);
        // The state is patched in afterwards, so an approved header exists here without its
        // approval having been run.
        RunSql("update jxc_lsxsd set ls_status=? where id=?", {state, id});
        return id;
    }
    // id, number, operator, state of every header; number and operator of every line.
    static QList<QStringList> headers() {
        return rows("select id, gl_djh, a_name, ls_status from jxc_lsxsd order by id");
    }
    static QList<QStringList> lines() { return rows("select gl_djh, a_name from jxc_lsxssp order by id"); }
    static QStringList h(qint64 id, const QString& no, const QString& op, int state) {
        return {QString::number(id), no, op, QString::number(state)};
    }
};
} // namespace

TEST_F(DocClashTest, NothingToDoForOneOrNoHeader) {
    ResolveDocNoClash(N, "XS");
    const qint64 a = copy("amy");
    ResolveDocNoClash(N, "XS");
    ResolveDocNoClash(N, "QQ");
    EXPECT_EQ(headers(), (QList<QStringList>{h(a, N, "amy", 0)}));
}

TEST_F(DocClashTest, ApprovedOwnersPendingCopyGoes) {
    const qint64 a = copy("amy", 1);
    copy("amy");
    ResolveDocNoClash(N, "XS");
    EXPECT_EQ(headers(), (QList<QStringList>{h(a, N, "amy", 1)}));
}

TEST_F(DocClashTest, OtherOperatorsCopiesOfAnApprovedNumberAreRenumberedWithTheirLines) {
    const qint64 a = copy("amy", 1);
    // cat is inserted before bob, so id order and name order disagree: bob gets 10002 and cat
    // 10003, which shows that numbers are handed out by operator name.
    const qint64 c = copy("cat");
    const qint64 b = copy("bob");
    ResolveDocNoClash(N, "XS");
    EXPECT_EQ(headers(), (QList<QStringList>{h(a, N, "amy", 1), h(c, "XS26121610003", "cat", 0),
                                             h(b, "XS26121610002", "bob", 0)}));
    EXPECT_EQ(lines(), (QList<QStringList>{{N, "amy"}, {"XS26121610003", "cat"}, {"XS26121610002", "bob"}}));
}

TEST_F(DocClashTest, AmongPendingCopiesTheFirstOperatorByNameKeepsTheNumber) {
    const qint64 c = copy("cat", 0, "2026-12-15 18:00:00");
    const qint64 b = copy("bob");
    ResolveDocNoClash(N, "XS");
    // The renumbered copy draws from its own date.
    EXPECT_EQ(headers(), (QList<QStringList>{h(c, "XS26121510001", "cat", 0), h(b, N, "bob", 0)}));
}

TEST_F(DocClashTest, AnOperatorsDuplicateCopiesCollapseIntoTheOneBeingApproved) {
    copy("amy", 1);
    const qint64 c1 = copy("cat");
    const qint64 c2 = copy("cat");
    ResolveDocNoClash(N, "XS");
    // With no id passed, the copy with the lowest id survives.
    EXPECT_EQ(headers().value(1), h(c1, "XS26121610002", "cat", 0));
    EXPECT_EQ(headers().size(), 2);

    // Header and lines both go, which frees 10002 for the second half.
    RunSql("delete from jxc_lsxsd where a_name='cat'");
    RunSql("delete from jxc_lsxssp where a_name='cat'");
    const qint64 d1 = copy("cat");
    const qint64 d2 = copy("cat");
    // The third argument names the copy to keep, so d2 survives although d1 is older.
    ResolveDocNoClash(N, "XS", d2);
    EXPECT_EQ(headers().value(1), h(d2, "XS26121610002", "cat", 0));
    EXPECT_EQ(headers().size(), 2);
    EXPECT_NE(d1, d2);
    (void)c2;
}

TEST_F(DocClashTest, AnOperatorKeepingTheNumberKeepsBothCopies) {
    const qint64 c1 = copy("cat");
    const qint64 c2 = copy("cat");
    // Duplicates collapse only when their operator has to give up the number; here nobody else
    // claims it.
    ResolveDocNoClash(N, "XS");
    EXPECT_EQ(headers(), (QList<QStringList>{h(c1, N, "cat", 0), h(c2, N, "cat", 0)}));
}

TEST_F(DocClashTest, PurchaseCopiesUseTheirOwnTables) {
    addPurchase("CJ26121610001", "2026-12-16", 1, 1, {{"G1", 1, 1}}, 1, "amy");
    addPurchase("CJ26121610001", "2026-12-16", 1, 1, {{"G1", 1, 1}}, 1, "bob");
    ResolveDocNoClash("CJ26121610001", "CJ");
    EXPECT_EQ(rows("select j_sn, a_name from jxc_jhd order by id"),
              (QList<QStringList>{{"CJ26121610001", "amy"}, {"CJ26121610002", "bob"}}));
    EXPECT_EQ(rows("select j_sn, a_name from jxc_jhsp order by id"),
              (QList<QStringList>{{"CJ26121610001", "amy"}, {"CJ26121610002", "bob"}}));
}
