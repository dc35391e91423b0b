/*
 * Checks how LoadSystemParams copies the settings tables into the record behind SysParams() and
 * derives the price rights and the print template names from them. Tests change rows or log in
 * first, load afterwards, and then read the record directly or by column name through SysParam.
 * The order matters because rights and templates are worked out during the load, from the operator
 * logged in at that moment. StrIsTrue, which turns stored switch texts into booleans, is tested
 * without a database.
 */
#include "commontest.h"
#include "dberror.h"
#include "productinfo.h"
#include "rights.h"

namespace {
class SettingsCache : public CommonTest {
protected:
    // An operator whose qtcz string grants exactly the given text.
    void loginWithQtcz(const QString& qtcz) {
        // The role is created before the operator that refers to it. Each character of the text
        // decides one position, and a position past the end of a short text is not granted.
        addRole("100002", {{"qtcz", qtcz}});
        addOperator("li", "100002", "100002");
        loginAs("li", "100002", "100002");
    }
};
} // namespace

// Empty, "0" and both spellings of false are off. Any other text tried here is on, even "-1" or
// "x", so a switch must not be compared with "1" alone.
TEST(StrIsTrue, SwitchTexts) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},    {"0", false}, {"False", false}, {"false", false}, {"1", true},
        {"True", true}, {"-1", true}, {"2", true},      {"x", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrIsTrue(text), expected) << text;
}

TEST_F(SettingsCache, LoadsTheDefaultDatabase) {
    // Cleared first, so that the account name checked below can only come from the load.
    session().CurAccountName.clear();
    LoadSystemParams();
    const TSystemParams& p = SysParams();
    EXPECT_EQ(p.c_name, Product().makerFullName);
    EXPECT_EQ(p.c_jc, Product().companyShortName);
    EXPECT_EQ(p.c_address, "");
    EXPECT_EQ(session().CurAccountName, Product().productTitle);
    EXPECT_EQ(p.cs_xsjgts, "1");
    EXPECT_EQ(p.cs_activatets, "1");
    EXPECT_EQ(p.cs_posfkws, "2");
    EXPECT_TRUE(StrIsTrue(p.cs_kc));
    EXPECT_TRUE(StrIsTrue(p.cs_xgdj));
    EXPECT_FALSE(StrIsTrue(p.cs_ysdh));
    EXPECT_FALSE(StrIsTrue(p.cs_kp));
    EXPECT_EQ(p.cs_cgyh, "0");
    EXPECT_EQ(p.cs_zdzk, "0");
    EXPECT_EQ(SysParam("cs_xsjgts"), "1");
    EXPECT_EQ(SysParam("c_name"), p.c_name);
    // An unknown name yields an empty text, not an error, so a misspelt column goes unnoticed by
    // the caller.
    EXPECT_EQ(SysParam("no_such"), "");
    EXPECT_EQ(CachedParamColumns().size(), 44); // the merchant key stays out of the cache
    EXPECT_FALSE(CachedParamColumns().contains("cs_key"));
    EXPECT_TRUE(p.CanSeeCostPrice && p.CanChangeDocDate && p.CanSeeSalesPrice);
    EXPECT_EQ(QStringList({p.SalesTemplate, p.SalesReturnTemplate, p.TransferTemplate, p.PurchaseTemplate,
                           p.PurchaseReturnTemplate}),
              QStringList({"spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"}));
}

TEST_F(SettingsCache, ReloadSeesSavedParameters) {
    LoadSystemParams();
    EXPECT_FALSE(StrIsTrue(SysParams().cs_kp));
    // The two columns set to NULL must come back as "0", not as empty text, while the fraction in
    // cs_tax is kept.
    RunSql("update jxc_xtcs set cs_kp = 1, cs_tax = 13.5, cs_zdzk = null, cs_djrq = null");
    RunSql("update jxc_company set c_name = ?", {QStringLiteral("新公司")});
    LoadSystemParams();
    EXPECT_TRUE(StrIsTrue(SysParams().cs_kp));
    EXPECT_EQ(SysParams().cs_tax, "13.5");
    EXPECT_EQ(SysParams().cs_zdzk, "0");
    EXPECT_EQ(SysParams().cs_djrq, "0");
    EXPECT_EQ(SysParams().c_name, QStringLiteral("新公司"));
}

TEST_F(SettingsCache, TemplatesFollowSettingsAndPriceRights) {
    struct Case {
        const char* qtcz; // rights 7 (cost price) and 9 (selling price)
        int lsj;
        int dbdj;
        const char* sales;
        const char* salesReturn;
        const char* transfer;
        const char* purchase;
        const char* purchaseReturn;
    };
    // With right 9, cs_lsj 1 picks the "2" sales templates; without it the "4" ones are used
    // although cs_lsj is 1. The transfer template changes for cs_dbdj 1 but not for 2. Without
    // right 7 the purchase templates switch to their "2" form.
    const Case cases[] = {
        {"000000101", 0, 0, "spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"},
        {"000000101", 1, 1, "spxs2.fr3", "xsth2.fr3", "kcdbd2.fr3", "cgjh.fr3", "cgth.fr3"},
        {"000000101", 0, 2, "spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"},
        {"000000100", 1, 0, "spxs4.fr3", "xsth4.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"},
        {"000000001", 0, 0, "spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh2.fr3", "cgth2.fr3"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Roles of earlier cases stay in the table, so each case takes a new code: 200001, 200002
        // and so on.
        const QString role = QString::number(200001 + n++);
        addRole(role, {{"qtcz", c.qtcz}});
        // Login and settings both have to be in place before the load, which chooses the
        // templates.
        loginAs("li", "100001", role);
        RunSql("update jxc_xtcs set cs_lsj = ?, cs_dbdj = ?", {c.lsj, c.dbdj});
        LoadSystemParams();
        const TSystemParams& p = SysParams();
        EXPECT_EQ(QStringList({p.SalesTemplate, p.SalesReturnTemplate, p.TransferTemplate, p.PurchaseTemplate,
                               p.PurchaseReturnTemplate}),
                  QStringList({c.sales, c.salesReturn, c.transfer, c.purchase, c.purchaseReturn}))
            << c.qtcz << " lsj " << c.lsj << " dbdj " << c.dbdj;
    }
}

TEST_F(SettingsCache, WarehouseRestrictionTakesThePriceRights) {
    // All 19 positions are granted, yet once cs_cgyh is on the operator loses them, because no
    // warehouse lists code 100002. The templates are then the same as for a role without rights 7
    // and 9.
    loginWithQtcz(QString(19, '1'));
    RunSql("update jxc_xtcs set cs_cgyh = 1");
    LoadSystemParams();
    EXPECT_FALSE(SysParams().CanSeeCostPrice);
    EXPECT_FALSE(SysParams().CanChangeDocDate);
    EXPECT_FALSE(SysParams().CanSeeSalesPrice);
    EXPECT_EQ(SysParams().SalesTemplate, "spxs4.fr3");
    EXPECT_EQ(SysParams().PurchaseTemplate, "cgjh2.fr3");
}

TEST_F(SettingsCache, BackupSettings) {
    LoadSystemParams();
    // back_sj is a number and reads 0 without a row, whereas the switches are texts and stay
    // empty.
    EXPECT_EQ(SysParams().back_sj, 0); // no backup row yet
    EXPECT_EQ(SysParams().back_auto, "");
    // A row whose back_sj is NULL must read as 0 as well.
    RunSql("insert into jxc_backup (back_auto, back_sj, back_days, back_exit) values (1, null, 7, 0)");
    LoadSystemParams();
    EXPECT_EQ(SysParams().back_sj, 0);
    EXPECT_EQ(SysParams().back_auto, "1");
    EXPECT_EQ(SysParams().back_exit, "0");
    // Files of the old engine hold switches as True; a server column holds only numbers.
    RunSql(OnServer() ? "update jxc_backup set back_sj = 3, back_exit = 1"
                      : "update jxc_backup set back_sj = 3, back_exit = 'True'");
    LoadSystemParams();
    EXPECT_EQ(SysParams().back_sj, 3);
    // Whether stored as 1 or as True, the switch reaches the cache as "1".
    EXPECT_EQ(SysParams().back_exit, "1");
    EXPECT_EQ(SysParam("back_sj"), "3");
}

TEST_F(SettingsCache, CanSeePriceCombinesSettingAndRights) {
    struct Case {
        const char* qtcz;
        const char* setting;
        const char* kind;
        bool visible;
    };
    // Kind "cj" needs right 7, "xs" needs right 9 and "all" needs both; other kinds need none. An
    // empty setting hides nothing by itself, but "0" or "False" hides the price whatever the
    // rights are.
    const Case cases[] = {
        {"000000101", "", "all", true},      {"000000101", "0", "all", false},
        {"000000101", "False", "cj", false}, {"000000100", "", "cj", true},
        {"000000100", "1", "xs", false},     {"000000100", "1", "all", false},
        {"000000001", "", "cj", false},      {"000000001", "True", "xs", true},
        {"000000000", "1", "other", true},   {"000000000", "0", "other", false},
        {"000000000", "", "", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString role = QString::number(300001 + n++);
        addRole(role, {{"qtcz", c.qtcz}});
        loginAs("li", "100001", role);
        LoadSystemParams();
        EXPECT_EQ(CanSeePrice(c.setting, c.kind), c.visible)
            << c.qtcz << " setting '" << c.setting << "' kind " << c.kind;
    }
}

TEST_F(SettingsCache, FailingStepKeepsWhatWasLoaded) {
    LoadSystemParams();
    // A marker written straight into the cache, which would disappear if the failing step or a
    // reset overwrote it.
    SysParams().jf_mfje = "earlier";
    RunSql("update jxc_xtcs set cs_kp = 1");
    // Without this table the load breaks off part way. cs_kp has already taken its new value by
    // then, while jf_mfje keeps the marker: a failed load is not rolled back, and the cache may
    // hold a mix of new and old values.
    RunSql("drop table jxc_jfsz");
    EXPECT_THROW(LoadSystemParams(), DbError);
    EXPECT_EQ(SysParams().cs_kp, "1");
    EXPECT_EQ(SysParams().jf_mfje, "earlier");
}

TEST_F(SettingsCache, EmptyTablesLeaveTheirValuesEmpty) {
    // A table without rows empties its own values only; the parameters from jxc_xtcs load as
    // usual.
    RunSql("delete from jxc_company");
    LoadSystemParams();
    EXPECT_EQ(SysParams().c_name, "");
    EXPECT_EQ(SysParams().cs_xsjgts, "1");
}

TEST_F(SettingsCache, SmsLoaderRunsLast) {
    int calls = 0;
    // The callback runs inside LoadSystemParams, once per load, and writes its values into the
    // cache itself.
    SetSmsParamsLoader([&] {
        ++calls;
        EXPECT_EQ(SysParams().SalesTemplate, "spxs.fr3"); // everything else is loaded by then
        SysParams().sms_sign = QStringLiteral("【小店】");
    });
    LoadSystemParams();
    LoadSystemParams();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(SysParam("sms_sign"), QStringLiteral("【小店】"));
}
