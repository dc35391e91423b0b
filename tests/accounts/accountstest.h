#pragma once
// A small shop for the current-account tests: the built-in customer, supplier and employee (all
// 100001), the administrator logged in, an empty cash journal, and writers for parties, ledger rows
// and entries.
#include "balances.h"
#include "dataaccess.h"
#include "decimal.h"
#include "session.h"
#include "settingscache.h"
#include "testkit.h"

class AccountsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ResetSystemParams();
        loginAs("admin", "100001", "100001");
        // The journal's opening rows are dated the day the template was made; the tests start clean.
        RunSql("delete from jxc_xjyh");
    }
    void TearDown() override {
        messages.verify();
        ResetSystemParams();
        DbTest::TearDown();
    }
    static void loginAs(const QString& name, const QString& sn, const QString& role) {
        session().CurOperName = name;
        session().CurOperSn = sn;
        session().CurRoleSn = role;
    }
    static void addCustomer(const QString& sn, const QString& name, int forbid = 0,
                            const QString& ck = "-1") {
        RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kh_forbid, ck_sn, kh_tele, kh_address) "
               "values "
               "(?, ?, ?, '1000', ?, ?, '', '')",
               {sn, name, sn, forbid, ck});
    }
    static void addSupplier(const QString& sn, const QString& name) {
        RunSql(
            "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ck_sn) values (?, ?, ?, 0, '-1')",
            {sn, name, sn});
    }
    // A ledger row of another document; the party's balances are rebuilt afterwards.
    static void ledger(const QString& kind, const QString& party, const QString& date, const QString& number,
                       double due, double paid, const QString& handler = "100001", double opening = 0,
                       const QString& note = QString()) {
        RunSql(
            "insert into jxc_ysyfk (k_ghskh, k_type, k_djlx, k_djtxt, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, "
            "k_ljje, gl_djh, u_sn, k_note, k_fkfs) values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, '')",
            {party, kind, number.left(2), number.left(2), date, opening, due, paid, number, handler, note});
        RecalcAccountBalances(party, kind, "2000-01-01");
    }
    static QString num(const QString& sql, const QVariantList& params = {}) {
        return Decimal::fromString(value(sql, params)).toString();
    }
    static int logCount() { return value("select count(*) from jxc_log").toInt(); }
    static QString lastLog() { return value("select log_note from jxc_log order by id desc limit 1"); }
};
