#pragma once
// Shared set-up of the tests of the common routines: a fresh database, an empty settings cache and
// the built-in administrator logged in.
#include "dataaccess.h"
#include "session.h"
#include "settingscache.h"
#include "testkit.h"

class CommonTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ResetSystemParams();
        loginAs("admin", "100001", "100001");
    }
    void TearDown() override {
        ResetSystemParams();
        SetSmsParamsLoader(nullptr);
        DbTest::TearDown();
    }
    static void loginAs(const QString& name, const QString& sn, const QString& role) {
        session().CurOperName = name;
        session().CurOperSn = sn;
        session().CurRoleSn = role;
    }
    // A role with the given right strings (columns left out stay NULL) and an operator holding it.
    static void addRole(const QString& roleSn, const QList<QPair<QString, QString>>& columns) {
        RunSql("insert into jxc_role (r_sn, r_name) values (?, ?)",
               {roleSn, QStringLiteral("角色") + roleSn});
        for (const auto& [column, rights] : columns)
            RunSql(QStringLiteral("update jxc_role set %1 = ? where r_sn = ?").arg(column), {rights, roleSn});
    }
    static void addOperator(const QString& name, const QString& sn, const QString& roleSn) {
        RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values (?, ?, ?, '')", {sn, name, roleSn});
    }
};
