/*
 * Checks the member rules directly against a test database, without windows: passwords, card
 * lookup, levels, top-ups, counter sales and deletion. The fixture writes one member with a level
 * and an option, and the tests change that row by SQL and read it back after the call. Point
 * settings are cached, so a test that changes them must reload the system parameters before
 * calling a rule.
 */
#include "dataaccess.h"
#include "members.h"
#include "numbering.h"
#include "session.h"
#include "settingscache.h"
#include "testkit.h"

namespace {
// The starting figures for the tests: level B covers 500 to 999 points and C covers 100 to 499,
// option D credits 1.1 times the payment, and card C001 has 150 points and a balance of 200.
class Members : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        session().CurOperName = "admin";
        RunSql("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx) values "
               "('100002', 'B', 0.95, 500, 999), ('100003', 'C', 0.9, 100, 499)");
        RunSql("insert into jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) values "
               "('100002', 'D', 0, 1.1, 0, 0)");
        RunSql("insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hy_status, hl_sn, hh_sn, hy_mm, hy_jf, hy_zhje, "
               "hy_ye, "
               "hy_zje, hy_cs, hy_sj) values ('100002', 'C001', 'M', 1, '100003', '100002', ?, 150, 200, 0, "
               "0, 0, 1)",
               {MemberPasswordRecord("1234")});
    }
    // Sets the money needed for one point and the switch for when points are earned. The table has
    // a single row, so the update needs no condition; without the reload the rules would still see
    // the old values.
    void points(int perPoint, int atTopUp) {
        RunSql("update jxc_jfsz set jf_mfje = ?, jf_jfgz = ?", {perPoint, atTopUp});
        LoadSystemParams();
    }
};
} // namespace

TEST_F(Members, BuiltInRowsOfTheFourTables) {
    EXPECT_EQ(rows("select hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jf, hy_zhje, hy_jrrq from jxc_hyxx where "
                   "hy_sn = ?",
                   {kWalkInMemberSn}),
              (QList<QStringList>{{"100001", "0000", QStringLiteral("无卡客户"), "100001", "100001", "0", "0",
                                   "2010-01-01"}}));
    EXPECT_EQ(rows("select hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp from jxc_hyfl where hl_sn = ?",
                   {kBuiltInLevelSn}),
              (QList<QStringList>{{QStringLiteral("普通会员"), "1", "0", "0", "1"}}));
    EXPECT_EQ(rows("select hh_name, hh_zl, hh_yh1, hh_zlname, hh_note from jxc_hyyh where hh_sn = ?",
                   {kBuiltInOptionSn}),
              (QList<QStringList>{{QStringLiteral("不优惠"), "0", "1", QStringLiteral("存款优惠"),
                                   QStringLiteral("实际款=所付存款*1")}}));
    EXPECT_EQ(value("select count(*) from jxc_jfsz"), "1");
}

TEST_F(Members, PasswordsAreSaltedRecordsCheckedAsTyped) {
    const QString typed = QStringLiteral("a'b?c.d%-/(x)");
    const QString record = MemberPasswordRecord(typed);
    EXPECT_EQ(record.size(), 97);
    EXPECT_FALSE(record.contains(typed));
    // Two records of the same password differ, so a password can only be checked with
    // MemberPasswordMatches and not by comparing records.
    EXPECT_NE(record, MemberPasswordRecord(typed)); // a fresh salt each time
    EXPECT_TRUE(MemberPasswordMatches(record, typed));
    EXPECT_FALSE(MemberPasswordMatches(record, "a'b?c.d%-/(y)"));
    // No password gives an empty record instead of a salted one, and that record accepts empty
    // input.
    EXPECT_EQ(MemberPasswordRecord(""), "");
    EXPECT_TRUE(MemberPasswordMatches("", ""));
    // The record fits the member row whole.
    RunSql("update jxc_hyxx set hy_mm = ? where hy_sn = '100002'", {record});
    EXPECT_TRUE(MemberPasswordMatches(value("select hy_mm from jxc_hyxx where hy_sn = '100002'"), typed));
}

TEST_F(Members, CardLookupAtTheTill) {
    TillMember m;
    ASSERT_TRUE(FindTillMember("C001", "1234", m));
    EXPECT_EQ(m.sn, "100002");
    EXPECT_EQ(m.levelName, "C");
    EXPECT_EQ(m.levelDiscount, Decimal::fromString("0.9"));
    EXPECT_EQ(m.points, Decimal(150));
    EXPECT_EQ(m.balance, Decimal(200));
    // The same variable held C001 a moment ago: a failed lookup empties it, so no data of the
    // previous card stays behind.
    EXPECT_FALSE(FindTillMember("C001", "123", m));
    EXPECT_TRUE(m.isEmpty());
    // A card number with signs is found as typed and as stored with full-width signs.
    RunSql("update jxc_hyxx set hy_bh = ? where hy_sn = '100002'", {QStringLiteral("C－001")});
    EXPECT_TRUE(FindTillMember("C-001", "1234", m));
    RunSql("update jxc_hyxx set hy_bh = 'C-001' where hy_sn = '100002'");
    EXPECT_TRUE(FindTillMember("C-001", "1234", m));
    // The walk-in row is no card of anybody's.
    EXPECT_FALSE(FindTillMember("0000", "", m));
}

TEST_F(Members, CardNumbersAndDialogLevels) {
    EXPECT_TRUE(CardNumberTaken("C001"));
    // The second argument leaves out the member being edited, who may keep the number already
    // held.
    EXPECT_FALSE(CardNumberTaken("C001", "100002"));
    EXPECT_FALSE(CardNumberTaken("C002"));
    EXPECT_EQ(GetNextMemberNo("jxc_hyxx", "hy_bh"), "HY100001");

    EXPECT_EQ(DialogLevelForPoints(Decimal(0)), "100001");
    // Both ends of a range belong to it: 499 is still C and 500 is already B.
    EXPECT_EQ(DialogLevelForPoints(Decimal(499)), "100003");
    EXPECT_EQ(DialogLevelForPoints(Decimal(500)), "100002");
    // No range holds 5000: the lowest level; with no levels at all "0".
    EXPECT_EQ(DialogLevelForPoints(Decimal(5000)), "100001");
    RunSql("delete from jxc_hyfl");
    EXPECT_EQ(DialogLevelForPoints(Decimal(5)), "0");
}

TEST_F(Members, TopUpCreditAndPoints) {
    // 100 times 1.1 gives 110. An option that does not exist credits just the amount paid.
    EXPECT_EQ(TopUpCreditFor(Decimal(100), "100002"), Decimal(110));
    EXPECT_EQ(TopUpCreditFor(Decimal(100), "NONE"), Decimal(100));
    points(10, 0);
    // 99 divided by 10 is 9.9, and the fraction is dropped.
    EXPECT_EQ(TopUpPoints(Decimal(99)), Decimal(9));
    points(10, 1); // points are earned on purchases: none at top-up
    EXPECT_EQ(TopUpPoints(Decimal(99)), Decimal(0));
    // Zero money per point means no points and must not end in a division by zero.
    points(0, 0);
    EXPECT_EQ(TopUpPoints(Decimal(99)), Decimal(0));
}

// What cancelling a counter sale takes back is exactly what the sale applied, also for a sale that
// earned nothing (paid wholly from stored value with points earned at top-up).
TEST_F(Members, CancellationMirrorsTheSale) {
    points(10, 0);
    const auto member = [this] {
        return rows("select hy_jf, hy_zje, hy_cs, hy_zhje, hl_sn from jxc_hyxx where hy_sn = '100002'");
    };
    const QList<QStringList> before = member();
    // Paid without stored value, wholly from it, and partly: 20 of the 120.
    struct Case {
        const char *due, *storedValue;
    } cases[] = {{"99.5", "0"}, {"30", "30"}, {"120", "20"}};
    int n = 0;
    for (const Case& c : cases) {
        const QString no = QStringLiteral("XS2612161000%1").arg(++n);
        RunSql("insert into jxc_posxsd (gl_djh, hy_sn, pos_xsrq, pos_yfje, pos_sfje, pos_czk, pos_bcjf, "
               "pos_jfye) "
               "values (?, '100002', '2026-12-16 10:00:00', ?, ?, ?, 0, 0)",
               {no, c.due, c.due, c.storedValue});
        // Gets the receipt number but no amounts, so the receipt must be in the table first.
        PostMemberPosEffect(no, "100002", "XS");
        // Without this check a sale that changed nothing would pass the cancellation test as well.
        EXPECT_NE(member(), before) << c.due;
        PostMemberPosEffect(no, "100002", "unXS");
        EXPECT_EQ(member(), before) << c.due;
    }
}

TEST_F(Members, DeletingAMember) {
    // Both new members name 100002 in hy_fsn, which makes that member the one who loses points
    // below.
    RunSql("insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hy_status, hy_fsn, hy_jf, hy_zhje) values "
           "('100003', 'C002', 'N', 1, '100002', 0, 0), ('100004', 'C003', 'O', 1, '100002', 0, 0)");
    RunSql("update jxc_jfsz set jf_jsrjl = 20");
    LoadSystemParams();
    EXPECT_EQ(CanDeleteMember(kWalkInMemberSn).text, QStringLiteral("该会员已发生过业务，不能删除！"));
    EXPECT_EQ(CanDeleteMember("100002").text, QStringLiteral("该会员卡内还有余额，不能删除！"));
    RunSql("insert into jxc_lsxsd (gl_djh, hy_sn) values ('XS26121610001', '100004')");
    EXPECT_EQ(CanDeleteMember("100004").text, QStringLiteral("该会员已发生过业务，不能删除！"));
    ASSERT_TRUE(CanDeleteMember("100003"));
    // Deleting takes the 20 points of jf_jsrjl back from the member in hy_fsn: 150 becomes 130.
    DeleteMember("100003");
    EXPECT_EQ(rows("select hy_sn, hy_jf from jxc_hyxx where hy_sn in ('100002', '100003') order by hy_sn"),
              (QList<QStringList>{{"100002", "130"}}));
}
