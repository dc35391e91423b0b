/*
 * Checks operators, roles, the operation log and the handling of wrong passwords by calling the
 * core functions directly and reading the tables back with SQL. The database fixtures build on
 * DbTest, and each adds the rows its tests need; only the quick date ranges are tested without a
 * database. Who is acting comes from the shared session, and the time comes from a fixed clock
 * that tests move forward to let a wait run out. Runs of wrong passwords can also be held in the
 * program's memory, so the tests about them reset that memory first.
 */
#include "attempts.h"
#include "clock.h"
#include "core/admin.h"
#include "core/pwdmodi.h"
#include "core/role.h"
#include "core/viewlog.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "password.h"
#include "rights.h"
#include "session.h"
#include "testkit.h"
#include <QSqlQuery>

class Operators : public DbTest {
protected:
    // The session acts as the built-in administrator. The second role gives added operators a role
    // without the administrator's special treatment.
    void SetUp() override {
        DbTest::SetUp();
        session().CurOperName = "admin";
        session().CurRoleSn = "100001";
        RunSql("insert into jxc_role (r_sn, r_name) values ('100002', '收银员')");
    }
    QString record(const QString& name) {
        return value("select a_pwd from jxc_admin where a_name = ?", {name});
    }
    // With the defaults an operator has no password. Every operator added here gets 1.5 as
    // a_zreoje, which later row comparisons rely on.
    Outcome add(const QString& name, const QString& pwd = "", const QString& confirm = "",
                const QString& role = "100002") {
        return AddOperator({name, role, pwd, confirm, Decimal::fromString("1.5")});
    }
    // ModifyOperator goes by the row id, whereas deleting and copying go by the a_sn code. An
    // unknown name gives 0.
    int idOf(const QString& name) {
        return value("select id from jxc_admin where a_name = ?", {name}).toInt();
    }
};

TEST_F(Operators, AddChecksInOrderAndStoresTheSaltedRecord) {
    struct Case {
        const char* name;
        const char* pwd;
        const char* confirm;
        const char* refusal;
    };
    // The cases follow the order of the checks: empty name, then differing passwords, then a taken
    // name.
    const Case cases[] = {
        {"  ", "", "", "用户名称必须填写！"},
        {"ADMIN", "a", "b", "两次密码输入不一致！"}, // a taken name with two passwords: the passwords first
        {"ADMIN", "", "", "用户名称不能重复！"},     // letter case does not make a new name
    };
    for (const Case& c : cases) {
        const Outcome o = add(c.name, c.pwd, c.confirm);
        EXPECT_FALSE(o.ok) << c.name;
        EXPECT_EQ(o.text, QString::fromUtf8(c.refusal));
    }
    // None of the refusals may leave a row behind; only the built-in operator is there.
    EXPECT_EQ(value("select count(*) from jxc_admin"), "1");

    // Name and password are trimmed before they are compared and stored: " pw " agrees with "pw",
    // and the name is saved as clerk.
    ASSERT_TRUE(add(" clerk ", " pw ", "pw").ok);
    ASSERT_TRUE(add("nopass").ok);
    EXPECT_EQ(rows("select a_sn, a_name, r_sn, a_zreoje from jxc_admin order by id"),
              (QList<QStringList>{{"100001", "admin", "100001", "0"},
                                  {"100002", "clerk", "100002", "1.5"},
                                  {"100003", "nopass", "100002", "1.5"}}));
    // 32 hex digits, a dollar sign and 64 hex digits make 97 characters.
    EXPECT_EQ(record("clerk").size(), 97);
    EXPECT_TRUE(PasswordMatches(record("clerk"), "pw"));
    // Without a password only an empty entry matches.
    EXPECT_EQ(record("nopass"), "");
    EXPECT_TRUE(PasswordMatches(record("nopass"), ""));
    EXPECT_FALSE(PasswordMatches(record("nopass"), "x"));
}

TEST_F(Operators, EditKeepsAnEmptiedPasswordAndTheBuiltInRole) {
    ASSERT_TRUE(add("clerk", "pw", "pw").ok);
    const QString before = record("clerk");
    // A password without its confirmation is a mismatch, not an empty entry that keeps the old
    // one.
    EXPECT_EQ(ModifyOperator(idOf("clerk"), {"clerk", "100002", "only", "", Decimal()}).text,
              QStringLiteral("两次密码输入不一致！"));
    EXPECT_EQ(ModifyOperator(idOf("clerk"), {"Admin", "100002", "", "", Decimal()}).text,
              QStringLiteral("用户名称不能重复！"));
    // With both password fields empty the stored record stays as it is, even under a new name and
    // role.
    ASSERT_TRUE(ModifyOperator(idOf("clerk"), {"clerk2", "100001", "", "", Decimal::fromString("2.345")}).ok);
    EXPECT_EQ(record("clerk2"), before);
    // The amount is kept to two decimals, and 2.345 is rounded up to 2.35.
    EXPECT_EQ(value("select a_zreoje from jxc_admin where a_name = 'clerk2'"), "2.35");

    // The code marks the edited operator as the one logged in, which is why the session's name has
    // to follow the rename.
    session().CurOperSn = "100001";
    // The requested role 100002 is ignored for the built-in operator, while his name and password
    // may change.
    ASSERT_TRUE(ModifyOperator(idOf("admin"), {"boss", "100002", "new", "new", Decimal()}).ok);
    EXPECT_EQ(session().CurOperName, "boss"); // renamed himself: the lock still knows him
    EXPECT_EQ(rows("select a_sn, r_sn from jxc_admin where a_name = 'boss'"),
              (QList<QStringList>{{"100001", "100001"}}));
    EXPECT_TRUE(PasswordMatches(record("boss"), "new"));
}

TEST_F(Operators, RenameRewritesOnlyTheOperatorsOwnAccessListEntries) {
    ASSERT_TRUE(add("ann").ok);
    RunSql("delete from jxc_ckxx");
    // Names and codes are two parallel lists, each entry ending in a comma. joann and anna contain
    // the name ann and must stay; ANN is the same operator in other letters. A plain text
    // replacement would damage the neighbours.
    RunSql("insert into jxc_ckxx (ck_sn, ck_aname, ck_asn) values ('100001', 'joann,ANN,anna,', "
           "'100003,100002,100004,')");
    RunSql("insert into jxc_ckxx (ck_sn, ck_aname, ck_asn) values ('100002', 'anna,', '100004,')");
    ASSERT_TRUE(ModifyOperator(idOf("ann"), {"bea", "100002", "", "", Decimal()}).ok);
    // Only the name list changes, since the code stays the same on a rename. The second row,
    // without ann, is untouched.
    EXPECT_EQ(rows("select ck_aname, ck_asn from jxc_ckxx order by ck_sn"),
              (QList<QStringList>{{"joann,bea,anna,", "100003,100002,100004,"}, {"anna,", "100004,"}}));
    EXPECT_EQ(RenameInAccessList("a,b", "B", "c"), "a,c"); // a last entry that lost its comma
}

TEST_F(Operators, DeleteRefusesBusinessFirstThenTheBuiltInOperator) {
    ASSERT_TRUE(add("clerk").ok);
    // Business is recorded by operator name, so one document under admin is enough to make the
    // first refusal win over the built-in one.
    RunSql("insert into jxc_lsxsd (gl_djh, a_name) values ('XS26121610001', 'admin')");
    EXPECT_EQ(CheckDeleteOperator("100001").text, QStringLiteral("该操作员已发生过业务，不能删除！"));
    RunSql("delete from jxc_lsxsd");
    EXPECT_EQ(CheckDeleteOperator("100001").text, QStringLiteral("内置系统管理员不能删除！"));
    RunSql("insert into jxc_jhd (j_sn, a_name) values ('JH26121610001', 'clerk')");
    EXPECT_EQ(CheckDeleteOperator("100002").text, QStringLiteral("该操作员已发生过业务，不能删除！"));
    RunSql("delete from jxc_jhd");
    // Any kind of document counts, a purchase return as much as a receipt.
    EXPECT_TRUE(OperatorBusinessTables().contains("jxc_thd"));
    RunSql("insert into jxc_thd (gl_djh, a_name) values ('CT26121610001', 'clerk')");
    EXPECT_EQ(CheckDeleteOperator("100002").text, QStringLiteral("该操作员已发生过业务，不能删除！"));
    RunSql("delete from jxc_thd");
    // The check only answers; the row goes with the separate DeleteOperator call, so callers have
    // to ask first.
    EXPECT_TRUE(CheckDeleteOperator("100002").ok);
    DeleteOperator("100002");
    EXPECT_EQ(value("select count(*) from jxc_admin"), "1");
}

TEST_F(Operators, PastingTwiceMakesTwoOperatorsWithTheirOwnCodes) {
    ASSERT_TRUE(add("clerk", "pw", "pw").ok);
    // The copy is a value taken once. Each paste draws the next free code and builds the name from
    // it, so clerk becomes 复制 clerk100003 and then 复制 clerk100004, and names stay unique.
    const OperatorCopy c = CopyOperator("100002");
    EXPECT_EQ(PasteOperator(c), "100003");
    EXPECT_EQ(PasteOperator(c), "100004");
    EXPECT_EQ(rows("select a_sn, a_name, r_sn, a_zreoje from jxc_admin where id > 2 order by id"),
              (QList<QStringList>{{"100003", "复制 clerk100003", "100002", "1.5"},
                                  {"100004", "复制 clerk100004", "100002", "1.5"}}));
    // The stored record is copied along, so the copy opens with the original's password.
    EXPECT_TRUE(PasswordMatches(record("复制 clerk100004"), "pw"));
}

TEST_F(Operators, OwnPasswordChecksTheCurrentOneAndStoresASaltedRecord) {
    ASSERT_TRUE(add("clerk", "old", "old").ok);
    const QString before = record("clerk");
    EXPECT_EQ(ChangeOwnPassword("clerk", "old", "a", "b").text,
              QStringLiteral("新密码和验证密码不一致，不能修改密码！"));
    EXPECT_EQ(ChangeOwnPassword("clerk", "wrong", "new", "new").text,
              QStringLiteral("当前密码错误，不能修改密码！"));
    // An unknown operator gets the same answer as a wrong password, even though an empty entry
    // would match an operator without one.
    EXPECT_EQ(ChangeOwnPassword("gone", "", "new", "new").text,
              QStringLiteral("当前密码错误，不能修改密码！"));
    EXPECT_EQ(record("clerk"), before);

    // Outer spaces are dropped from the current and the new password, while a comma inside it is
    // kept.
    const Outcome o = ChangeOwnPassword("clerk", " old ", "n,ew", "n,ew ");
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.text, QStringLiteral("密码修改成功！"));
    const QString rec = record("clerk");
    EXPECT_TRUE(rec.contains(QRegularExpression("^[0-9a-f]{32}\\$[0-9a-f]{64}$"))) << rec.toStdString();
    EXPECT_TRUE(PasswordMatches(rec, "n,ew"));
    // An empty new password means no password.
    EXPECT_TRUE(ChangeOwnPassword("clerk", "n,ew", "", "").ok);
    EXPECT_EQ(record("clerk"), "");
}

TEST_F(Operators, FirstPasswordOfAnAdministratorMayNotBeEmpty) {
    EXPECT_TRUE(AdminWithoutPassword("admin"));
    ASSERT_TRUE(add("clerk").ok);
    EXPECT_FALSE(AdminWithoutPassword("clerk")); // not of the administrator's role
    // Spaces alone count as empty, so they cannot serve as the first password.
    EXPECT_FALSE(SetFirstPassword("admin", " ", " ").ok);
    EXPECT_FALSE(SetFirstPassword("admin", "a", "b").ok);
    ASSERT_TRUE(SetFirstPassword("admin", "boss", "boss").ok);
    EXPECT_TRUE(PasswordMatches(record("admin"), "boss"));
    EXPECT_FALSE(AdminWithoutPassword("admin"));
    // Once he has one, this way no longer changes it.
    EXPECT_FALSE(SetFirstPassword("admin", "x", "x").ok);
}

// ---- roles ----

class Roles : public DbTest {
protected:
    // The column order has to match the groups of RoleRightGroups, because the tests use the same
    // index for both: 1 is xsgl, 5 is tjgl, 7 is qtcz. An unknown role gives an empty list.
    QStringList strings(const QString& sn) {
        return rows("select cggl, xsgl, kcgl, jbfl, wlzk, tjgl, rcgl, qtcz from jxc_role where r_sn = ?",
                    {sn})
            .value(0);
    }
    int idOf(const QString& sn) { return value("select id from jxc_role where r_sn = ?", {sn}).toInt(); }
};

TEST_F(Roles, TreeTicksRoundTripAsExactLengthStrings) {
    int total = 0;
    for (const RightGroup& g : RoleRightGroups())
        total += int(g.rights.size());
    // 10 + 11 + 12 + 7 + 15 + 19 + 16 + 20 = 110, the lengths of the eight strings compared below.
    EXPECT_EQ(total, 110);

    ASSERT_TRUE(AddRole("空角色", AllTicks(false)).ok);
    EXPECT_EQ(strings("100002"),
              (QStringList{QString(10, '0'), QString(11, '0'), QString(12, '0'), QString(7, '0'),
                           QString(15, '0'), QString(19, '0'), QString(16, '0'), QString(20, '0')}));

    // Everything ticked, then "操作员设置" (qtcz 6) and "商品销售" (xsgl 1) cleared.
    RightTicks t = AllTicks(true);
    // Ticks count from 0 and rights from 1, so t[7][5] is qtcz 6 and t[1][0] is xsgl 1.
    t[7][5] = false;
    t[1][0] = false;
    ASSERT_TRUE(AddRole("店长", t).ok);
    // The two literals at the end join before the plus applies: five ones, the cleared sixth
    // position and fourteen ones make the 20 of qtcz.
    QStringList expected{QString(10, '1'),
                         "0" + QString(10, '1'),
                         QString(12, '1'),
                         QString(7, '1'),
                         QString(15, '1'),
                         QString(19, '1'),
                         QString(16, '1'),
                         "11111"
                         "0" +
                             QString(14, '1')};
    EXPECT_EQ(strings("100003"), expected);
    EXPECT_EQ(TicksFromRights(LoadRole(idOf("100003")).rights), t);

    // The permission check reads the positions the editor wrote.
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'mgr', '100003', '')");
    // The right is looked up for the session's operator, so the session has to become the one
    // holding the new role.
    session().CurOperName = "mgr";
    session().CurOperSn = "100002";
    session().CurRoleSn = "100003";
    EXPECT_FALSE(HasRight("qtcz", 6));
    EXPECT_TRUE(HasRight("qtcz", 5));
    EXPECT_TRUE(HasRight("qtcz", 19));
    EXPECT_FALSE(HasRight("xsgl", 1));
    // 11 is the last position of xsgl and 7 the last of jbfl, so a string one character short or
    // shifted would show here.
    EXPECT_TRUE(HasRight("xsgl", 11));
    EXPECT_TRUE(HasRight("jbfl", 7));
}

TEST_F(Roles, AShortStoredStringShowsItsMissingPositionsClearAndIsSavedWhole) {
    // tjgl has 18 of its 19 positions and qtcz only 1 of its 20.
    RunSql("insert into jxc_role (r_sn, r_name, tjgl, qtcz) values ('100002', '旧角色', ?, '1')",
           {QString(18, '1')});
    const int id = idOf("100002");
    RightTicks t = TicksFromRights(LoadRole(id).rights);
    EXPECT_FALSE(t[5][18]);
    EXPECT_TRUE(t[5][17]);
    EXPECT_TRUE(t[7][0]);
    EXPECT_FALSE(t[7][1]);
    ASSERT_TRUE(ModifyRole(id, " 新名 ", t).ok);
    const QStringList s = strings("100002");
    // Saving writes full-length strings: 18 ones and a zero, then a one and 19 zeros.
    EXPECT_EQ(s[5], QString(18, '1') + "0");
    EXPECT_EQ(s[7], "1" + QString(19, '0'));
    EXPECT_EQ(value("select r_name from jxc_role where id = ?", {id}), QStringLiteral("新名"));
}

TEST_F(Roles, EditAndDeleteRefusals) {
    EXPECT_EQ(AddRole("  ", AllTicks(false)).text, QStringLiteral("角色名称必须填写！"));
    ASSERT_TRUE(AddRole("收银", AllTicks(false)).ok);
    ASSERT_TRUE(AddRole("收银", AllTicks(false)).ok); // names need not be unique
    EXPECT_EQ(CheckEditRole("100001").text, QStringLiteral("系统管理员不能修改！"));
    // ModifyRole refuses the built-in role by itself too, not only through the check made before
    // editing.
    EXPECT_FALSE(ModifyRole(idOf("100001"), "x", AllTicks(false)).ok);
    // The built-in role is in use by admin: that message comes first.
    EXPECT_EQ(CheckDeleteRole("100001").text, QStringLiteral("该角色已在使用，不能删除！"));
    // Moving the only operator to 100002 frees the built-in role, so now its own refusal shows,
    // and 100002 becomes the one in use.
    RunSql("update jxc_admin set r_sn = '100002'");
    EXPECT_EQ(CheckDeleteRole("100002").text, QStringLiteral("该角色已在使用，不能删除！"));
    EXPECT_EQ(CheckDeleteRole("100001").text, QStringLiteral("系统管理员不能删除！"));
    EXPECT_TRUE(CheckDeleteRole("100003").ok);
    DeleteRole("100003");
    EXPECT_EQ(value("select count(*) from jxc_role"), "2");
}

// ---- the operation log ----

TEST(LogRanges, QuickRangesCountFromToday) {
    // A fixed day in mid-March makes every range come out differently and lets the previous month
    // end on February 28.
    const QDate today(2026, 3, 15);
    struct Case {
        LogRange range;
        QDate from, to;
    };
    const Case cases[] = {
        {LogRange::Today, today, today},
        {LogRange::Yesterday, QDate(2026, 3, 14), QDate(2026, 3, 14)},
        {LogRange::DayBefore, QDate(2026, 3, 13), QDate(2026, 3, 13)},
        {LogRange::LastSevenDays, QDate(2026, 3, 8), today},
        {LogRange::LastMonth, QDate(2026, 2, 1), today},
        {LogRange::ThisMonth, QDate(2026, 3, 1), today},
        {LogRange::PreviousMonth, QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {LogRange::AllTime, QDate(2010, 1, 1), today},
    };
    for (const Case& c : cases) {
        // LastSevenDays goes back seven days from today, so the 8th to the 15th covers eight
        // dates. LastMonth begins on the first of the previous month but runs up to today, which
        // sets it apart from PreviousMonth.
        const auto [from, to] = LogRangeDates(c.range, today);
        EXPECT_EQ(from, c.from) << int(c.range);
        EXPECT_EQ(to, c.to) << int(c.range);
    }
    // In January the previous month lies in the year before.
    EXPECT_EQ(LogRangeDates(LogRange::PreviousMonth, QDate(2026, 1, 10)).first, QDate(2025, 12, 1));
    EXPECT_EQ(LogRanges().size(), 8);
}

class OperationLog : public DbTest {
protected:
    // The rows sit on the edges of 1 to 16 December: one a second before the range, one on its
    // first second, one on its last and one just after. A range that is off by a second or leaves
    // out its last day gives other rows.
    void SetUp() override {
        DbTest::SetUp();
        for (const auto& [time, name, note] :
             std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"2026-11-30 23:59:59", "admin", "登录系统"},
                 {"2026-12-01 00:00:00", "Clerk", "审核销售单"},
                 {"2026-12-16 23:59:59", "admin", "50%折扣"},
                 {"2026-12-17 00:00:00", "admin", "明天"}})
            RunSql("insert into jxc_log (log_time, a_name, log_note) values (?, ?, ?)",
                   {QString(time), QString::fromUtf8(name), QString::fromUtf8(note)});
    }
    // Runs the statement that LogSearch builds, with its parameters, and keeps the fourth column,
    // the note, in the order returned.
    QStringList notes(const QDate& from, const QDate& to, const QString& text) {
        const LogQuery q = LogSearch(from, to, text);
        QStringList out;
        for (const QStringList& r : rows(q.sql, q.params))
            out << r[3];
        return out;
    }
};

TEST_F(OperationLog, SearchByRangeAndTextNewestFirst) {
    const QDate from(2026, 12, 1), to(2026, 12, 16);
    EXPECT_EQ(notes(from, to, ""), (QStringList{QStringLiteral("50%折扣"), QStringLiteral("审核销售单")}));
    // An operator's name finds his rows, letter case ignored.
    EXPECT_EQ(notes(from, to, " clerk "), QStringList{QStringLiteral("审核销售单")});
    EXPECT_EQ(notes(from, to, QStringLiteral("折扣")), QStringList{QStringLiteral("50%折扣")});
    // A typed % is a character, not a wildcard.
    EXPECT_EQ(notes(QDate(2010, 1, 1), QDate(2026, 12, 31), "%").size(), 0);
    EXPECT_EQ(notes(QDate(2026, 11, 30), QDate(2026, 11, 30), "").size(), 1);
}

TEST_F(OperationLog, EmptyingLeavesOneRowNamingWhoEmptiedIt) {
    // The remaining row is written under the session's name, so the name is set first. Its time is
    // that of the fixed clock.
    session().CurOperName = "admin";
    ClearOperationLog();
    EXPECT_EQ(rows("select log_time, a_name, log_note from jxc_log"),
              (QList<QStringList>{{"2026-12-16 10:00:00", "admin", kLogClearedNote}}));
}

// ---- wrong passwords ----

TEST_F(OperationLog, WrongPasswordsAreLoggedAndSlowedAfterAFew) {
    ResetPasswordAttempts();
    // The fixture's rows are removed so that the counts at the end see only this test's entries.
    RunSql("delete from jxc_log");
    EXPECT_EQ(PasswordFailed("clerk", "登录失败"), 0);
    EXPECT_EQ(PasswordFailed("clerk", "登录失败"), 0);
    EXPECT_EQ(PasswordWaitSeconds("clerk"), 0);
    // Two wrong tries are free, and from the third on there is a wait: 5 seconds, then 10,
    // doubling up to the longest wait.
    EXPECT_EQ(PasswordFailed("clerk", "登录失败"), 5);
    EXPECT_EQ(PasswordWaitSeconds("clerk"), 5);
    EXPECT_EQ(PasswordWaitSeconds("admin"), 0); // another operator is not held up
    // Only the wait runs out with the clock; the count of failures stays, so the next wrong try
    // costs 10 seconds and not 5.
    Clock::setFixed(Clock::now().addSecs(5));
    EXPECT_EQ(PasswordWaitSeconds("clerk"), 0);
    EXPECT_EQ(PasswordFailed("clerk", "解锁失败"), 10);
    for (int i = 0; i < 5; ++i)
        PasswordFailed("clerk", "登录失败");
    EXPECT_EQ(PasswordWaitSeconds("clerk"), kLongestPasswordWait);
    PasswordSucceeded("clerk");
    EXPECT_EQ(PasswordWaitSeconds("clerk"), 0);
    // Three tries at the start and five in the loop. The failed unlocking has its own note, and
    // success clears the wait but not the log.
    EXPECT_EQ(value("select count(*) from jxc_log where a_name = 'clerk' and log_note = '登录失败'"), "8");
    EXPECT_EQ(value("select count(*) from jxc_log where log_note = '解锁失败'"), "1");
    ResetPasswordAttempts();
}

// The run of wrong passwords is the operator's in the shop database: the other program, another PC
// or the program started again (a connection of its own, nothing in memory) sees it and adds to it,
// and it is his alone.
TEST_F(OperationLog, WrongPasswordsAreKeptInTheShopDatabaseForEveryProgram) {
    ResetPasswordAttempts();
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'clerk', '100001', '')");
    for (int i = 0; i < 3; ++i)
        PasswordFailed("clerk", "登录失败");
    // Three failures at 10:00:00 give a 5 second wait, stored as the time of the next allowed try.
    EXPECT_EQ(value("select a_pwdfail || '/' || a_pwdnext from jxc_admin where a_name = 'clerk'"),
              "3/2026-12-16 10:00:05");
    {
        // The counter's program on another PC: its own connection and nothing in memory.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(dm->database(), "counter");
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec("select a_pwdfail, a_pwdnext from jxc_admin where a_name = 'clerk'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        // The finished select is released before the same query object writes.
        q.finish();
        // A fourth wrong try there doubles the wait here.
        ASSERT_TRUE(q.exec("update jxc_admin set a_pwdfail = 4, a_pwdnext = '2026-12-16 10:00:10' "
                           "where a_name = 'clerk'"));
        other.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection left when it is removed, hence the
    // inner block that ends their lives first.
    QSqlDatabase::removeDatabase("counter");
    // From 10:00:00 to the 10:00:10 written by the other connection.
    EXPECT_EQ(PasswordWaitSeconds("clerk"), 10);
    EXPECT_EQ(PasswordWaitSeconds("admin"), 0);
    Clock::setFixed(Clock::now().addSecs(10));
    // The fifth failure continues from the stored 4: 5, 10, then 20 seconds.
    EXPECT_EQ(PasswordFailed("clerk", "登录失败"), 20);
    // A wait written by a PC whose clock runs far ahead holds no one up for longer than the longest.
    RunSql("update jxc_admin set a_pwdnext = '2027-01-01 00:00:00' where a_name = 'clerk'");
    EXPECT_EQ(PasswordWaitSeconds("clerk"), kLongestPasswordWait);
    PasswordSucceeded("clerk");
    // coalesce is needed because in SQL a null joined with || makes the whole text null.
    EXPECT_EQ(value("select a_pwdfail || '/' || coalesce(a_pwdnext, '-') from jxc_admin where a_name = 'clerk'"),
              "0/-");
    EXPECT_EQ(PasswordWaitSeconds("clerk"), 0);
}

// A successful login clears the operator's run; one without a run to clear leaves his row as it
// is (a login writes no more than it must: each write is a commit of its own).
TEST_F(OperationLog, ASuccessfulLoginClearsARunAndLeavesARowWithoutOne) {
    ResetPasswordAttempts();
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'clerk', '100001', '')");
    // Invalid variants stand for null fields. The first case keeps both nulls, which shows that
    // nothing was written; clearing would have left a 0.
    struct Case {
        QVariant failures, next;
        const char* after; // a_pwdfail/a_pwdnext, "null" for an empty field
    };
    const Case cases[] = {
        {QVariant(), QVariant(), "null/null"},          // never failed: nothing written
        {0, QVariant(), "0/null"},                       // cleared before
        {3, "2026-12-16 10:00:05", "0/null"},            // a run and its wait
        {0, "2026-12-16 10:00:05", "0/null"},            // a wait left alone
        {QVariant(), "2026-12-16 10:00:05", "0/null"},
    };
    for (const Case& c : cases) {
        // A null is bound with the type of its column, as a plain QVariant() carries none.
        RunSql("update jxc_admin set a_pwdfail = ?, a_pwdnext = ? where a_name = 'clerk'",
               {c.failures.isValid() ? c.failures : QVariant(QMetaType::fromType<int>()),
                c.next.isValid() ? c.next : QVariant(QMetaType::fromType<QString>())});
        PasswordSucceeded("clerk");
        EXPECT_EQ(value("select coalesce(cast(a_pwdfail as varchar(10)), 'null') || '/' || "
                        "coalesce(a_pwdnext, 'null') from jxc_admin where a_name = 'clerk'"),
                  QString::fromLatin1(c.after))
            << c.failures.toString().toStdString() << " " << c.next.toString().toStdString();
        EXPECT_EQ(PasswordWaitSeconds("clerk"), 0);
    }
}

// A database not yet upgraded has no place for the run (the login comes before the upgrade): the
// program slows the tries itself.
TEST_F(OperationLog, WrongPasswordsAreSlowedBeforeTheUpgradeToo) {
    ResetPasswordAttempts();
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'clerk', '100001', '')");
    // Without these two columns the row cannot hold a run, which is the state of a database before
    // the upgrade.
    RunSql("alter table jxc_admin drop column a_pwdnext");
    RunSql("alter table jxc_admin drop column a_pwdfail");
    EXPECT_EQ(PasswordFailed("clerk", "登录失败"), 0);
    EXPECT_EQ(PasswordFailed("clerk", "登录失败"), 0);
    // The same steps as with the columns in place: 0, 0, then 5 seconds.
    EXPECT_EQ(PasswordFailed("clerk", "登录失败"), 5);
    EXPECT_EQ(PasswordWaitSeconds("clerk"), 5);
    PasswordSucceeded("clerk");
    EXPECT_EQ(PasswordWaitSeconds("clerk"), 0);
    // This run lived in memory and would otherwise carry over into the next test.
    ResetPasswordAttempts();
}
