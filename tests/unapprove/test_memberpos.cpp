/*
 * Exercises how posting a counter document changes a member's record, against a test database. The
 * fixture prepares levels, a bonus option, goods and point settings; a test then inserts a member
 * and a document, calls PostMemberPosEffect and compares the rows read back as text. The point
 * settings live in the shared SysParams(), so they are put back to known values before each test
 * and again before each table case. The main test applies a document and then reverses that same
 * document, in that order. The others cover calls that must change nothing and the level and
 * remainder helpers.
 */
#include "dataaccess.h"
#include "memberpos.h"
#include "settingscache.h"
#include "unapprovefixture.h"
#include <functional>

namespace {
using Row = QStringList;

class MemberEffects : public UnapproveTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: the next statement updates level 100001 instead of
        // inserting it, so that row must exist by then.
        UnapproveTest::SetUp();
        // Levels by points: 0-99, 100-499, 500 and more.
        RunSql("update jxc_hyfl set hl_jfxx=0, hl_jfsx=99 where hl_sn='100001'");
        // The ranges join without gap or overlap, so a whole number of points from 0 to 99999 has
        // exactly one level.
        RunSql(
            "insert into jxc_hyfl (hl_sn, hl_name, hl_jfxx, hl_jfsx) values ('100002', 'silver', 100, 499)");
        RunSql(
            "insert into jxc_hyfl (hl_sn, hl_name, hl_jfxx, hl_jfsx) values ('100003', 'gold', 500, 99999)");
        // A bonus option: 5 in cash for every 100 spent.
        RunSql("insert into jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh2, hh_yh3) values ('100009', 'bonus', 1, "
               "100, 5)");
        addGoods("N1", "normal", 1);
        addGoods("T1", "special", 1);
        // Marks T1 as special-price goods. The setting cs_tjcyjf decides whether its amount counts
        // towards points; N1 is the normal counterpart.
        RunSql("update jxc_goods set g_tjsp=1 where g_sn='T1'");
        defaults();
    }

    // The base line is one point per 10 spent, with the remainder carried and no birthday or
    // multiple-points day. The dates jf_dbrq1 and jf_dbrq2 are not reset here, so a case that
    // switches jf_dbjf on must set its own.
    static void defaults() {
        SysParams().jf_mfje = "10";
        SysParams().jf_jfgz = "1";
        SysParams().jf_yelj = "1";
        SysParams().jf_dbjf = "0";
        SysParams().jf_srjfbs = "0";
        SysParams().jf_srjflx = "0";
        SysParams().jf_srjfts = "0";
        SysParams().cs_tjcyjf = "1";
    }

    // The default member sits in the lowest level with 50 points, and 1005 spent leaves a
    // remainder of 5. Many expected values below depend on these numbers, so changing one means
    // working those rows out again.
    struct Member {
        double points = 50, spent = 1005, storedValue = 500;
        int visits = 3;
        QString level = "100001", option = "100001", birthday = "1990-06-05";
        int autoLevel = 1;
    };
    // The values are bound by position and must keep the column order. The remainder hy_ye is
    // derived as whole spent modulo 10, which fits jf_mfje = 10: 1005 gives 5. A test with another
    // step would need a different modulus.
    static void addMember(const Member& m) {
        RunSql("insert into jxc_hyxx (hy_sn, hy_name, hy_jf, hy_zje, hy_cs, hy_zhje, hy_ye, hl_sn, hh_sn, "
               "hy_sj, "
               "hy_sr) values ('M1', 'member', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {m.points, m.spent, m.visits, m.storedValue, double(qint64(m.spent) % 10), m.level, m.option,
                m.autoLevel, m.birthday});
    }
    // A counter document: amount (negative for a return), the stored-value part, dated at noon.
    static void addPosDoc(const QString& number, const QString& date, double amount, double storedValue,
                          const QList<QPair<QString, double>>& lines) {
        // The three result columns start at 0, so a non-zero value later read by header() was
        // written by the posting.
        RunSql("insert into jxc_posxsd (gl_djh, hy_sn, pos_xsrq, pos_yfje, pos_czk, pos_bcjf, pos_jfye, "
               "pos_zjf) "
               "values (?, 'M1', ?, ?, ?, 0, 0, 0)",
               {number, date + " 12:00:00", amount, storedValue});
        // Line amounts carry the same sign as the document, so a return has negative lines. They
        // tell how much of the total falls on special-price goods.
        for (const auto& [goods, lineAmount] : lines)
            RunSql("insert into jxc_posxssp (gl_djh, g_sn, pos_zje) values (?, ?, ?)",
                   {number, goods, lineAmount});
    }
    static QList<Row> member() {
        return rows("select hy_jf, hy_zje, hy_cs, hy_zhje, hy_ye, hl_sn from jxc_hyxx where hy_sn='M1'");
    }
    // The column order here matches Effect::header, not the insert above. If no document has this
    // number, value(0) yields an empty row, so a comparison fails instead of reading out of range.
    static Row header(const QString& number) {
        return rows("select pos_bcjf, pos_zjf, pos_jfye from jxc_posxsd where gl_djh=?", {number}).value(0);
    }
};
} // namespace

// Each case: the member before, the document, what the applying mode must leave on the member
// (points, spent, visits, stored value, remainder, level) and in the header (points, total, bonus);
// the reversing mode must then give back the member exactly as he was.
TEST_F(MemberEffects, ApplyAndReverseExactly) {
    struct Effect {
        const char* name;
        // Runs after defaults(), so a case sets only what differs from the base line.
        std::function<void()> settings;
        Member m;
        QString date;
        double amount, storedValue;
        QList<QPair<QString, double>> lines;
        // Chooses the mode pair, XS and unXS or XT and unXT; it has to agree with the sign of
        // amount.
        bool sale;
        Row after;  // hy_jf, hy_zje, hy_cs, hy_zhje, hy_ye, hl_sn
        Row header; // pos_bcjf, pos_zjf, pos_jfye
    };
    // 90 points plus the 20 earned by a sale of 200 make 110, which crosses the limit of 100 into
    // level 100002.
    Member rich;
    rich.points = 90;
    // Nothing spent also means no remainder: a sale of 1000 gives exactly 100 points, the lowest
    // value of level 100002.
    Member fresh;
    fresh.points = 0;
    fresh.spent = 0;
    // With hy_sj at 0 the level must stay as it is, although the resulting 110 points would fall
    // in 100002.
    Member fixedLevel;
    fixedLevel.points = 90;
    fixedLevel.autoLevel = 0;
    fixedLevel.level = "100003"; // given by hand, not by points
    // Option 100009 pays for full hundreds only: 250 contains two, so 2 * 5 = 10. A return of 250
    // takes the same 10 off the stored value.
    Member bonus;
    bonus.option = "100009";

    // A sale adds the carried remainder before dividing, a return does not. For -95 the result is
    // 9.5, rounded to 10 points taken back; using the 5 as well would leave 90 and only 9 points.
    const QList<Effect> cases = {
        // 97 + the remainder 5 carried = 102: 10 points; the new remainder is 1102 mod 10.
        {"remainder carried",
         [] {},
         Member(),
         "2026-12-10",
         97,
         0,
         {{"N1", 97}},
         true,
         {"60", "1102", "4", "500", "2", "100001"},
         {"10", "60", "0"}},
        {"remainder not carried",
         [] { SysParams().jf_yelj = "0"; },
         Member(),
         "2026-12-10",
         97,
         0,
         {{"N1", 97}},
         true,
         {"59", "1102", "4", "500", "5", "100001"},
         {"9", "59", "0"}},
        // Points at top-up: the stored-value part earns nothing, here all of it. Still a purchase.
        {"paid from stored value",
         [] {
             // The basis is 100 - 100 = 0. Carrying is off too, so hy_ye keeps its 5, while the
             // amount spent, the visits and the stored value still move.
             SysParams().jf_jfgz = "0";
             SysParams().jf_yelj = "0";
         },
         Member(),
         "2026-12-10",
         100,
         100,
         {{"N1", 100}},
         true,
         {"50", "1105", "4", "400", "5", "100001"},
         {"0", "50", "0"}},
        {"sale of 95 earns 9",
         [] { SysParams().jf_yelj = "0"; },
         Member(),
         "2026-12-10",
         95,
         0,
         {{"N1", 95}},
         true,
         {"59", "1100", "4", "500", "5", "100001"},
         {"9", "59", "0"}},
        // 9.5 rounded half away from zero.
        {"return of 95 takes back 10",
         [] {},
         Member(),
         "2026-12-10",
         -95,
         0,
         {{"N1", -95}},
         false,
         {"40", "910", "2", "500", "0", "100001"},
         {"-10", "40", "0"}},
        // Special-price goods earn nothing when the parameter says so.
        {"special goods only",
         [] { SysParams().cs_tjcyjf = "0"; },
         Member(),
         "2026-12-10",
         200,
         0,
         {{"T1", 200}},
         true,
         {"50", "1205", "4", "500", "5", "100001"},
         {"0", "50", "0"}},
        // Only the normal goods count: basis capped at 30 (+5 carried).
        {"special goods left out",
         [] { SysParams().cs_tjcyjf = "False"; },
         Member(),
         "2026-12-10",
         230,
         0,
         {{"T1", 200}, {"N1", 30}},
         true,
         {"53", "1235", "4", "500", "5", "100001"},
         {"3", "53", "0"}},
        {"birthday within 3 days",
         [] {
             // 2 June is exactly three days before the birthday on 5 June, so that day still
             // counts; the year of birth plays no part. 95 + 5 carried gives 10 points, doubled to
             // 20.
             SysParams().jf_srjflx = "1";
             SysParams().jf_srjfts = "3";
             SysParams().jf_srjfbs = "2";
         },
         Member(),
         "2026-06-02",
         95,
         0,
         {{"N1", 95}},
         true,
         {"70", "1100", "4", "500", "0", "100001"},
         {"20", "70", "0"}},
        {"birthday window ends",
         [] {
             // 9 June is four days after the birthday, one too many, so the same sale earns the
             // plain 10 points.
             SysParams().jf_srjflx = "1";
             SysParams().jf_srjfts = "3";
             SysParams().jf_srjfbs = "2";
         },
         Member(),
         "2026-06-09",
         95,
         0,
         {{"N1", 95}},
         true,
         {"60", "1100", "4", "500", "0", "100001"},
         {"10", "60", "0"}},
        // The birthday wins over a multiple-points day.
        {"birthday on a multiple-points day",
         [] {
             // jf_srjflx stays at 0 here and the sale falls on the birthday itself. The result is
             // 10 * 2 = 20, so the factors are neither multiplied together (60) nor is the larger
             // one taken (30).
             SysParams().jf_srjfbs = "2";
             SysParams().jf_dbjf = "3";
             SysParams().jf_dbrq1 = "2026-06-01";
             SysParams().jf_dbrq2 = "2026-06-30";
         },
         Member(),
         "2026-06-05",
         95,
         0,
         {{"N1", 95}},
         true,
         {"70", "1100", "4", "500", "0", "100001"},
         {"20", "70", "0"}},
        {"multiple-points day",
         [] {
             // The day after the birthday, inside the date range: 95 + 5 gives 10 points, times 3
             // is 30.
             SysParams().jf_dbjf = "3";
             SysParams().jf_dbrq1 = "2026-06-01";
             SysParams().jf_dbrq2 = "2026-06-30";
         },
         Member(),
         "2026-06-06",
         95,
         0,
         {{"N1", 95}},
         true,
         {"80", "1100", "4", "500", "0", "100001"},
         {"30", "80", "0"}},
        // 5 for every 100 of the basis 250 (+5 carried): 10 credited to the stored value.
        {"cash bonus",
         [] {},
         bonus,
         "2026-12-10",
         250,
         0,
         {{"N1", 250}},
         true,
         {"75", "1255", "4", "510", "5", "100001"},
         {"25", "75", "10"}},
        {"bonus taken back by a return",
         [] {},
         bonus,
         "2026-12-10",
         -250,
         0,
         {{"N1", -250}},
         false,
         {"25", "755", "2", "490", "5", "100001"},
         {"-25", "25", "-10"}},
        {"level follows the points",
         [] {},
         rich,
         "2026-12-10",
         200,
         0,
         {{"N1", 200}},
         true,
         {"110", "1205", "4", "500", "5", "100002"},
         {"20", "110", "0"}},
        {"level from nothing",
         [] {},
         fresh,
         "2026-12-10",
         1000,
         0,
         {{"N1", 1000}},
         true,
         {"100", "1000", "4", "500", "0", "100002"},
         {"100", "100", "0"}},
        {"level given by hand stays",
         [] {},
         fixedLevel,
         "2026-12-10",
         200,
         0,
         {{"N1", 200}},
         true,
         {"110", "1205", "4", "500", "5", "100003"},
         {"20", "110", "0"}},
        // No points computed at all: everything else still happens.
        {"no points configured",
         [] { SysParams().jf_mfje = "0"; },
         bonus,
         "2026-12-10",
         250,
         50,
         {{"N1", 250}},
         true,
         {"50", "1255", "4", "460", "5", "100001"},
         {"0", "50", "10"}},
    };

    // Documents of earlier cases stay in the table, so each case needs its own number; only the
    // member is deleted and added again.
    int n = 0;
    for (const Effect& c : cases) {
        SCOPED_TRACE(c.name);
        RunSql("delete from jxc_hyxx where hy_sn='M1'");
        // Settings of the previous case would otherwise leak into this one, since SysParams()
        // outlives the loop body.
        defaults();
        c.settings();
        addMember(c.m);
        const QString number = QString("K%1").arg(++n);
        addPosDoc(number, c.date, c.amount, c.storedValue, c.lines);
        // All columns are kept, not just the six that member() reads, so the reversal is also
        // checked for side effects elsewhere in the row.
        const QList<Row> before = rows("select * from jxc_hyxx where hy_sn='M1'");

        PostMemberPosEffect(number, "M1", c.sale ? "XS" : "XT");
        EXPECT_EQ(member(), QList<Row>{c.after});
        EXPECT_EQ(header(number), c.header);

        // Reverses the document just applied, under the same number. Level and remainder must come
        // back as well, for example from 100002 to 100001 in the case where the level rises.
        PostMemberPosEffect(number, "M1", c.sale ? "unXS" : "unXT");
        EXPECT_EQ(rows("select * from jxc_hyxx where hy_sn='M1'"), before);
    }
}

TEST_F(MemberEffects, UnknownModeNumberOrMemberChangesNothing) {
    addMember(Member());
    addPosDoc("K1", "2026-12-10", 100, 0, {{"N1", 100}});
    // Takes the whole table, so a row added for NOBODY would show up as well as a change to M1,
    // the member named in K1.
    const QList<Row> before = rows("select * from jxc_hyxx order by id");
    // Modes are case-sensitive: "xs" is not "XS" and must do nothing, even though document and
    // member both exist.
    PostMemberPosEffect("K1", "M1", "xs");
    PostMemberPosEffect("K9", "M1", "XS");
    PostMemberPosEffect("K9", "M1", "unXS");
    PostMemberPosEffect("K1", "NOBODY", "XS");
    EXPECT_EQ(rows("select * from jxc_hyxx order by id"), before);
}

TEST_F(MemberEffects, LevelAndRemainderHelpers) {
    // Both ends of a range belong to it: 99 is still the first level and 100 already the second.
    // Points below every range give an empty string.
    EXPECT_EQ(GetMemberLevel("0"), "100001");
    EXPECT_EQ(GetMemberLevel("99"), "100001");
    EXPECT_EQ(GetMemberLevel("100"), "100002");
    EXPECT_EQ(GetMemberLevel("-1"), "");

    addMember(Member());
    // hy_ye is cleared first, so the 4 can only come from the call. The fraction is dropped:
    // 1234.9 counts as 1234, and 1234 mod 10 is 4.
    RunSql("update jxc_hyxx set hy_zje=1234.9, hy_ye=0 where hy_sn='M1'");
    UpdateMemberBalance("M1");
    EXPECT_EQ(value("select hy_ye from jxc_hyxx where hy_sn='M1'"), "4");
    // With carrying off the stored remainder is left alone: it stays 4, where a recalculation from
    // 1237 would give 7.
    SysParams().jf_yelj = "0";
    RunSql("update jxc_hyxx set hy_zje=1237 where hy_sn='M1'");
    UpdateMemberBalance("M1");
    EXPECT_EQ(value("select hy_ye from jxc_hyxx where hy_sn='M1'"), "4");
}
