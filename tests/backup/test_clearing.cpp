/*
 * Covers emptying a shop, the backup offered before it and the company fields of the guide. The
 * fixture posts a real purchase, so stock, ledger and serials are filled before ClearShopData
 * runs. Each kind of clearing is judged twice: by what is left in the tables, and by whether a new
 * purchase can be approved on top with figures that start from zero.
 */
#include "../postings/postingfixture.h"
#include "approval.h"
#include "backupfixture.h"
#include "core/sjql.h"
#include "dataaccess.h"
#include "schemaversion.h"
#include "session.h"
#include <QFileInfo>

namespace {
class Clearing : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        session().CurOperName = "admin";
        session().CurRoleSn = "100001";
        session().CurAccountName = QStringLiteral("测试帐套");
        addGoods("G1", "phone", 100);
        const ApprovalOutcome o = ApprovePurchaseDoc(
            addPurchase("CJ26121610001", "2026-12-16", 1000, 0, {{"G1", 10, 100, -1, "IM1\nIM2"}}));
        ASSERT_TRUE(o.ok) << o.text.toStdString();
        RunSql("insert into jxc_log (log_time, a_name, log_note) values ('2026-12-01 09:00:00', 'admin', "
               "'audit')");
        // Guards the zero checks in the tests: without stock on hand to begin with, they would
        // pass even if clearing did nothing.
        ASSERT_EQ(value("select count(*) from jxc_kcsp where kc_sl<>0"), "1");
    }
    // Stock rows, ledger, serials and the goods' book stock of the goods.
    QStringList stockPicture() {
        // The order matters to callers that pick by index: stock quantity, ledger rows, serials,
        // then the goods' own g_kc.
        return {value("select coalesce(sum(kc_sl),0) from jxc_kcsp where g_sn='G1'"),
                value("select count(*) from jxc_goodslist where g_sn='G1'"),
                value("select count(*) from jxc_tkc where g_sn='G1'"),
                value("select g_kc from jxc_goods where g_sn='G1'")};
    }
};
} // namespace

TEST_F(Clearing, EachKindLeavesAConsistentEmptyShopAndKeepsTheLog) {
    struct Case {
        ClearingKind kind;
        bool goodsKept, supplierKept;
    };
    int clearings = 0;
    // Each round clears what the round before left. The first finds the 10 units from SetUp, the
    // next two find the 5 units bought at the end of the previous round.
    for (const Case c : {Case{ClearingKind::KeepParties, true, true},
                         Case{ClearingKind::KeepGoods, true, false}, Case{ClearingKind::All, false, false}}) {
        // Added anew each round and deleted further down, so a supplier kept by KeepParties does
        // not meet a second insert of the same number.
        RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name) values ('200001', 'own supplier')");
        ClearShopData(c.kind);
        EXPECT_EQ(value("select count(*) from jxc_goods where g_sn='G1'"), c.goodsKept ? "1" : "0");
        EXPECT_EQ(value("select count(*) from jxc_ghsxx where ghs_sn='200001'"), c.supplierKept ? "1" : "0");
        if (c.goodsKept) { EXPECT_EQ(stockPicture(), (QStringList{"0", "0", "0", "0"})); }
        EXPECT_EQ(value("select count(*) from jxc_jhd"), "0");
        EXPECT_EQ(value("select count(*) from jxc_kcsp"), "0");
        // The audit row must outlive each kind, including All, while every clearing adds a log row
        // of its own: the count goes 1, 2, 3.
        EXPECT_EQ(value("select count(*) from jxc_log where log_note='audit'"), "1") << int(c.kind);
        EXPECT_EQ(value("select count(*) from jxc_log where log_note like '软件数据清理：%'"),
                  QString::number(++clearings));
        RunSql("delete from jxc_ghsxx where ghs_sn='200001'");
        // The purchase below needs G1, which only the All round has deleted. Its document number
        // can be used again each round because clearing emptied jxc_jhd.
        if (!c.goodsKept) addGoods("G1", "phone", 100);
        // Business starts again on the cleared shop.
        const qint64 id = addPurchase("CJ26121610002", "2026-12-16", 500, 0, {{"G1", 5, 100, -1, "IM3"}});
        const ApprovalOutcome o = ApprovePurchaseDoc(id);
        ASSERT_TRUE(o.ok) << o.text.toStdString();
        const QStringList after = stockPicture();
        // Index 2, the serial count, is left out. One ledger row with 5 units shows that the
        // balance starts from nothing and not from the earlier stock.
        EXPECT_EQ((QStringList{after[0], after[1], after[3]}), (QStringList{"5", "1", "5"}));
        EXPECT_EQ(value("select gl_kc from jxc_goodslist where g_sn='G1'"), "5");
    }
    // Deleting everything leaves a fresh parameters row that the dated upgrade will not touch.
    EXPECT_EQ(value("select cs_employdate from jxc_xtcs"), kCurrentSchemaVersion);
    EXPECT_EQ(value("select count(*) from jxc_admin"), "1");
}

TEST_F(Clearing, BackupBeforeClearingGoesIntoTheProgramFolder) {
    const Outcome o = BackupIntoProgramFolder();
    ASSERT_TRUE(o.ok) << o.text.toStdString();
    ASSERT_TRUE(o.text.startsWith(QStringLiteral("备份成功！备份文件保存在")));
    // The outcome carries the path only inside its text, so the fixed opening words are cut off to
    // get at the file.
    const QString file = o.text.mid(QStringLiteral("备份成功！备份文件保存在").size());
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder->path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("测试帐套")));
}

TEST_F(Clearing, CompanyRowTakesTheGuideFieldsOnlyWithAFullName) {
    // A name of blanks counts as empty: the call returns false and the row keeps the name it had.
    // The accepted call below stores its four values trimmed.
    EXPECT_FALSE(SaveCompanyFields({"  ", "x", "y", "z"}));
    const CompanyFields before = LoadCompanyFields();
    EXPECT_FALSE(before.name.trimmed().isEmpty());
    ASSERT_TRUE(SaveCompanyFields({" 华强手机店 ", " 华强 ", " 0755-1 ", " 深南路1号 "}));
    EXPECT_EQ(rows("select c_name, c_jc, c_tele, c_address from jxc_company"),
              (QList<QStringList>{{QStringLiteral("华强手机店"), QStringLiteral("华强"), "0755-1",
                                   QStringLiteral("深南路1号")}}));
}
