/*
 * Checks how the system settings are loaded, saved and restored, with the database itself as
 * witness. LoadParamValues returns a map keyed by column name; a test changes some entries and
 * hands SaveParamValues both the new map and the loaded one. What was stored is then read back by
 * loading again, through the settings cache or by plain SQL on jxc_xtcs and jxc_poscs. The tests
 * also depend on the role in session() and on the key file at SecretKeyPath(). Answers to
 * questions are scripted in messages before the call that asks them.
 */
#include "core/xtcs.h"
#include "onlinepay.h"
#include "dataaccess.h"
#include "programfolder.h"
#include "schemaversion.h"
#include "secrets.h"
#include "session.h"
#include "settingscache.h"
#include "testkit.h"
#include <QFile>

// Each test begins with reset settings and a session in role 100001. A test that needs another
// role changes session() itself and passes admin = false along with it.
class Params : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ResetSystemParams();
        session().CurOperName = "admin";
        session().CurRoleSn = "100001";
    }
    void TearDown() override {
        // The settings cache is global, so values loaded by one test would otherwise be seen by
        // the next.
        ResetSystemParams();
        DbTest::TearDown();
    }
    // Lays the changes over a copy of the current values and passes both maps, so columns not
    // named in changes reach the save equal to their loaded values. The admin flag goes to the
    // load and the save alike: with false, the payment columns are absent from both maps unless
    // changes adds them.
    ParamSave save(const ParamValues& changes, bool admin = true) {
        const ParamValues loaded = LoadParamValues(admin);
        ParamValues v = loaded;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            v.insert(it.key(), it.value());
        return SaveParamValues(v, loaded, admin);
    }
};

// Every control of each tab is saved and read back the way the settings cache and the counter read
// them; columns the window does not edit keep their values.
TEST_F(Params, EachGroupIsSavedInPlaceAndReadBack) {
    // Set by SQL to values that the later check looks for, so a save that rewrote the whole row
    // with defaults would be noticed.
    RunSql("update jxc_xtcs set cs_cbjs = 4, cs_ts = 'kept'");
    const ParamValues loaded = LoadParamValues(true);
    ParamValues v = loaded;
    // Flip every box and move every combo to its last item.
    for (const ParamField& f : ParamFields()) {
        if (!f.shown) continue;
        // Anything but "1" counts as off, so an empty value flips to "1". A combo holds the index
        // of its item: with three items the last one is "2".
        if (f.kind == ParamKind::Check || f.kind == ParamKind::IntCheck)
            v[f.column] = loaded.value(f.column) == "1" ? "0" : "1";
        else if (f.kind == ParamKind::Combo)
            v[f.column] = QString::number(f.items.size() - 1);
    }
    // Both warehousing switches go back to off after the flip. Turning one on asks a question, and
    // this test has scripted no answer.
    v["cs_sprk"] = "0";
    v["cs_spck"] = "0";
    // Longer than the name may be: 40 characters go in and the first 32 are expected back.
    v["c_name"] = QString(40, QChar(u'店'));
    v["c_jc"] = " 小店 ";
    v["c_tele"] = "0571-888";
    v["c_address"] = "A(1)";
    // Rounded when saved, to two decimals here and to four for the tax: 0.855 becomes 0.86 and
    // 13.00005 becomes 13.0001. cs_hs has to be "1" for the tax to be kept at all, since with "0"
    // it is stored as 0.
    v["cs_zdzk"] = "0.855";
    v["cs_hs"] = "1";
    v["cs_tax"] = "13.00005";
    v["cs_posfkws"] = "1";
    v["pos_djws"] = "3";
    v["cs_mchid"] = " 12345 ";
    v["cs_key"] = " merchant-secret ";
    const ParamSave r = SaveParamValues(v, loaded, true);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();

    const ParamValues back = LoadParamValues(true);
    // Only boxes and combos come back exactly as sent. Company data, numbers, texts and secrets
    // may be trimmed, cut or rounded by the save, so they are compared one by one below.
    for (const ParamField& f : ParamFields()) {
        if (!f.shown || f.table == "jxc_company" || f.kind == ParamKind::Number ||
            f.kind == ParamKind::Text || f.kind == ParamKind::Secret)
            continue;
        EXPECT_EQ(back.value(f.column), v.value(f.column)) << f.column.toStdString();
    }
    EXPECT_EQ(back.value("c_name"), QString(32, QChar(u'店')));
    EXPECT_EQ(back.value("c_jc"), QStringLiteral("小店"));
    EXPECT_EQ(back.value("c_tele"), "0571-888");
    EXPECT_EQ(back.value("c_address"), "A(1)");
    EXPECT_EQ(back.value("cs_zdzk"), "0.86");
    EXPECT_EQ(back.value("cs_tax"), "13.0001");
    EXPECT_EQ(back.value("cs_mchid"), "12345");
    EXPECT_EQ(back.value("cs_key"), "merchant-secret");
    // cs_employdate holds the schema version, not a setting, so a save must leave it as it was.
    EXPECT_EQ(rows("select cs_cbjs, cs_ts, cs_employdate from jxc_xtcs"),
              (QList<QStringList>{{"4", "kept", kCurrentSchemaVersion}}));
    // The save updates the one existing row; a second row would leave readers of the table with
    // two sets of settings.
    EXPECT_EQ(value("select count(*) from jxc_xtcs"), "1");

    // The cache reads what was stored; the merchant key is not in it.
    LoadSystemParams();
    EXPECT_EQ(SysParams().c_name, QString(32, QChar(u'店')));
    EXPECT_EQ(SysParams().cs_xsjgts, "1");
    EXPECT_EQ(SysParams().cs_cgdj, "2");
    EXPECT_EQ(SysParams().cs_posfkws, "1");
    EXPECT_EQ(SysParams().cs_mchid, "12345");
    EXPECT_EQ(SysParam("cs_key"), "");
    for (const ParamField& f : ParamFields()) {
        // Columns outside the cache are passed over, because SysParam has no stored value to give
        // for them.
        if (f.table != "jxc_xtcs" || !CachedParamColumns().contains(f.column)) continue;
        EXPECT_EQ(SysParam(f.column), value(QString("select %1 from jxc_xtcs").arg(f.column)))
            << f.column.toStdString();
    }
    // The scale settings are not on screen: they keep what they were loaded with.
    EXPECT_EQ(value("select pos_kxjk || '/' || pos_djws from jxc_poscs"), "8/2");
}

TEST_F(Params, NumbersFollowTheirRules) {
    // Out-of-range input is corrected, not refused: the save succeeds, -0.5 is stored as 0, and
    // the tax of 17 is stored as 0 because cs_hs is off.
    ASSERT_TRUE(save({{"cs_zdzk", "-0.5"}, {"cs_hs", "0"}, {"cs_tax", "17"}}).outcome.ok);
    EXPECT_EQ(value("select cs_zdzk || '/' || cs_tax from jxc_xtcs"), "0/0");
}

TEST_F(Params, RefusalsInTheirOrderWriteNothing) {
    // The whole row joined into one string, so a change in any column shows up in the comparison
    // at the end.
    const QString before = rows("select * from jxc_xtcs").value(0).join('|');
    struct Case {
        ParamValues changes;
        const char* text;
    };
    // The order of the checks is proved by overlap. The first case has a blank short name and 4
    // decimals and gets the company text; the second has 4 decimals and equal prefixes and gets
    // the decimals text; the third has only the equal prefixes left.
    const Case cases[] = {
        {{{"c_jc", "  "}, {"pos_zlws", "4"}}, "公司信息必须填写！"},
        {{{"pos_zlws", "4"}, {"pos_jsqz", "24"}},
         "POS金额小数位数、POS单价小数位数、\r\n\r\nPOS重量小数位数，不能超过3位"},
        {{{"pos_jsqz", "24"}}, "计重前缀和计数前缀不能相同！"},
    };
    for (const Case& c : cases) {
        // The scale values are not on screen: they come from the stored row.
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            if (it.key().startsWith("pos_"))
                RunSql(QString("update jxc_poscs set %1 = ?").arg(it.key()), {it.value()});
        EXPECT_EQ(save(c.changes).outcome.text, QString::fromUtf8(c.text));
        // Puts the two scale columns back, so that one case's bad values do not trigger the
        // refusal of the next.
        RunSql("update jxc_poscs set pos_zlws = 2, pos_jsqz = '25'");
    }
    EXPECT_EQ(rows("select * from jxc_xtcs").value(0).join('|'), before);
}

TEST_F(Params, WarehousingSwitchesAskWhenTurnedOnAndRefuseOffWithOpenLines) {
    messages.expectAsk(QStringLiteral("确认启用商品入库功能吗？"), false, true);
    ParamSave r = save({{"cs_sprk", "1"}});
    // When the question is declined, the save fails and untick carries the column name of the
    // switch that was not accepted.
    EXPECT_EQ(r.untick, "cs_sprk");
    EXPECT_FALSE(r.outcome.ok);
    EXPECT_EQ(value("select cs_sprk from jxc_xtcs"), "0");

    messages.expectAsk(QStringLiteral("确认启用商品出库功能吗？"), true, true);
    ASSERT_TRUE(save({{"cs_spck", "1"}}).outcome.ok);
    EXPECT_EQ(value("select cs_spck from jxc_xtcs"), "1");

    // A line is open while jh_sl exceeds jh_rksl plus jh_qxsl. JH1 has 5 - 2 - 3 = 0 and JH3 has 5
    // - 5 = 0, so both are finished; JH2 has 5 - 2 = 3 left and is the one the refusal names.
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_rksl, jh_qxsl) values ('JH1', '10000001', 5, 2, 3)");
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_rksl) values ('JH2', '10000002', 5, 2)");
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_rksl) values ('JH3', '10000003', 5, 5)");
    // Nothing has been delivered for this sale line, so it keeps the outgoing switch from being
    // turned off.
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl) values ('XS1', '10000009', 1)");
    // Turned on directly in the table, which asks no question, so that the next save has a switch
    // to turn off.
    RunSql("update jxc_xtcs set cs_sprk = 1");
    r = save({{"cs_sprk", "0"}});
    EXPECT_EQ(r.outcome.text, QStringLiteral("至少有一种商品没有完成入库，\r\n\r\n单据号：JH2，商品编号：1000"
                                             "0002\r\n\r\n不能取消商品入库功能！"));
    // cs_sprk is still on after the refusal, so passing "1" changes nothing and only the outgoing
    // switch is tested.
    r = save({{"cs_sprk", "1"}, {"cs_spck", "0"}});
    EXPECT_EQ(r.outcome.text, QStringLiteral("至少有一种商品没有完成出库，\r\n\r\n单据号：XS1，商品编号：1000"
                                             "0009\r\n\r\n不能取消商品出库功能！"));
    EXPECT_EQ(value("select cs_spck from jxc_xtcs"), "1");
}

TEST_F(Params, OtherRolesNeitherSeeNorChangeThePaymentFields) {
    ASSERT_TRUE(save({{"cs_mchid", "m1"}, {"cs_key", "k1"}, {"cs_wxzf", "1"}}).outcome.ok);
    session().CurRoleSn = "100002";
    const ParamValues seen = LoadParamValues(false);
    // The payment columns are missing from the map, not present with an empty value, so the window
    // has nothing to show or send back.
    EXPECT_FALSE(seen.contains("cs_key"));
    EXPECT_FALSE(seen.contains("cs_mchid"));
    // This save passes no payment columns, and the values stored by the administrator must survive
    // it.
    ASSERT_TRUE(save({{"cs_kp", "1"}}, false).outcome.ok);
    EXPECT_EQ(value("select cs_mchid || '/' || cs_wxzf || '/' || cs_kp from jxc_xtcs"), "m1/1/1");
    EXPECT_EQ(MerchantKey(), "k1");
}

TEST_F(Params, MerchantKeyIsKeptProtectedWithTheInstallationKey) {
    ASSERT_TRUE(save({{"cs_key", "k-12345"}}).outcome.ok);
    const QString stored = value("select cs_key from jxc_xtcs");
    EXPECT_FALSE(stored.contains("k-12345"));
    EXPECT_TRUE(IsProtectedSecret(stored));
    EXPECT_LE(stored.size(), 128);
    EXPECT_EQ(MerchantKey(), "k-12345");
    EXPECT_EQ(QFile::permissions(SecretKeyPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // A value written before protection still reads; an altered one does not.
    EXPECT_EQ(UnprotectSecret("plain"), "plain");
    // Exactly one character is changed. The choice between 'A' and 'B' makes sure that the new
    // character differs from the old one.
    QString altered = stored;
    altered[10] = altered[10] == 'A' ? 'B' : 'A';
    // The text alone cannot tell a failed read from an empty secret, as both are empty; ok makes
    // the difference. It starts as true so that the call has to clear it.
    bool ok = true;
    EXPECT_EQ(UnprotectSecret(altered, &ok), "");
    EXPECT_FALSE(ok);
    // Two protections of one secret differ (fresh nonce), both read back.
    EXPECT_NE(ProtectSecret("k-12345"), stored);
    // Without this installation's key the value is unreadable.
    QFile::remove(SecretKeyPath());
    EXPECT_EQ(UnprotectSecret(stored, &ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(Params, RestoringDefaultsKeepsTheSchemaVersion) {
    // cs_employdate gets a value of the test's own, so the check below can tell a kept version
    // from a freshly written one.
    RunSql("update jxc_xtcs set cs_kp = 1, cs_employdate = '2015-03-16'");
    RunSql("update jxc_poscs set pos_kxjk = 3");
    // Declined first: the outcome is a failure and cs_kp stays at 1. Accepted further down, cs_kp
    // goes from 1 to 0 and pos_kxjk from 3 to 0.
    messages.expectAsk(QStringLiteral("您的操作要恢复系统默认设置，确认吗？"), false);
    EXPECT_FALSE(RestoreDefaultParams().ok);
    EXPECT_EQ(value("select cs_kp from jxc_xtcs"), "1");

    messages.expectAsk(QStringLiteral("您的操作要恢复系统默认设置，确认吗？"), true);
    const Outcome o = RestoreDefaultParams();
    EXPECT_EQ(o.text, QStringLiteral("默认系统设置已恢复！"));
    EXPECT_EQ(rows("select cs_kp, cs_employdate from jxc_xtcs"), (QList<QStringList>{{"0", "2015-03-16"}}));
    EXPECT_EQ(value("select pos_kxjk from jxc_poscs"), "0");

    // A line waiting for warehousing stops it before the question.
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl) values ('JH9', '1', 1)");
    EXPECT_FALSE(RestoreDefaultParams().ok);
}

// A PC whose folder lacks the installation key shows the stored merchant key as unreadable, never as
// empty, and its save leaves the key as the other PCs read it; only a newly typed key replaces it.
TEST_F(Params, APcWithoutTheInstallationKeyKeepsTheStoredMerchantKey) {
    ASSERT_TRUE(save({{"cs_mchid", "m1"}, {"cs_key", "k-shop"}, {"cs_wxzf", "1"}}).outcome.ok);
    const QString stored = value("select cs_key from jxc_xtcs");
    QFile keyFile(SecretKeyPath());
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    // The key's bytes stay in memory so that the same file can be put back later. The handle is
    // closed before the removal, as Windows does not delete a file that is still open.
    const QByteArray key = keyFile.readAll();
    keyFile.close();
    ASSERT_TRUE(QFile::remove(SecretKeyPath()));

    EXPECT_TRUE(ParamSecretUnreadable("cs_key"));
    // The merchant number is stored as plain text and does not depend on the key file.
    EXPECT_FALSE(ParamSecretUnreadable("cs_mchid"));
    ASSERT_TRUE(save({{"cs_kp", "1"}}).outcome.ok);
    // Comparing the protected text proves that it was not rewritten: protecting the same key again
    // would give a different text.
    EXPECT_EQ(value("select cs_key from jxc_xtcs"), stored);
    // The save must not create a key file either, since a new key could not read what the other
    // PCs have stored.
    EXPECT_FALSE(QFile::exists(SecretKeyPath()));

    // The key file copied back: the other PCs' key reads again.
    {
        // The inner block closes the file and so writes out its bytes before the next line reads
        // the key.
        QFile back(SecretKeyPath());
        ASSERT_TRUE(back.open(QIODevice::WriteOnly));
        back.write(key);
    }
    EXPECT_FALSE(ParamSecretUnreadable("cs_key"));
    EXPECT_EQ(MerchantKey(), "k-shop");
    // Without a key file, saving a typed key has to create a new one, or the key could not be read
    // back.
    ASSERT_TRUE(QFile::remove(SecretKeyPath()));
    ASSERT_TRUE(save({{"cs_key", "k-new"}}).outcome.ok);
    EXPECT_EQ(MerchantKey(), "k-new");
}
