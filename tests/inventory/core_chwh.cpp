// Serial replacement: every table that records the serial of its goods is rewritten in one go and
// noted; other goods, other documents and longer serials keep theirs; refusals write nothing.
#include "core/chwh.h"
#include "dataaccess.h"
#include "decimal.h"
#include "invfixture.h"

using namespace inventory;

namespace {
class SerialReplacement : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // The old serial S2 under P1, and the same text under C1 (another device record).
        addSerial("C1", A, "S2", 1);
        const QString list = "S1\r\ns2\r\nS22\r\n";
        RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, g_xlh) values ('CJ1', 'P1', 3, ?)", {list});
        RunSql("insert into jxc_thsp (gl_djh, g_sn, th_sl, g_xlh) values ('CT1', 'P1', 1, 'S2')");
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, g_xlh) values ('XS1', 'P1', 1, ?)",
               {"S3\r\nS2\r\n"});
        RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_sl, g_xlh) values ('XT1', 'P1', 1, 'S2')");
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, g_xlh) values ('XS2', 'C1', 1, 'S2')");
        RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, g_xlh) values ('DB1', 'P1', 1, 'S2')");
        RunSql("update jxc_goodslist set g_xlh='S2' where g_sn='P1' and ck_sn=?", {A});
    }
    static QString list(const QString& table, const QString& where) {
        return value("select g_xlh from " + table + " where " + where);
    }
};
} // namespace

TEST_F(SerialReplacement, EveryRecordOfTheGoodsTakesTheNewSerial) {
    QString no;
    ASSERT_EQ(ReplaceSerial(" S2 ", "N-2/A", QStringLiteral("换机"), &no), "");
    // Serial stock of P1 only; C1's S2 is another goods item's.
    EXPECT_EQ(value("select count(*) from jxc_tkc where g_sn='P1' and t_xlh='N-2/A'"), "1");
    EXPECT_EQ(value("select count(*) from jxc_tkc where g_sn='C1' and t_xlh='S2'"), "1");
    // Entries equal in any letter case are replaced; S22 stays.
    EXPECT_EQ(list("jxc_jhsp", "j_sn='CJ1'"), "S1\r\nN-2/A\r\nS22\r\n");
    EXPECT_EQ(list("jxc_thsp", "gl_djh='CT1'"), "N-2/A\r\n");
    EXPECT_EQ(list("jxc_lsxssp", "gl_djh='XS1'"), "S3\r\nN-2/A\r\n");
    EXPECT_EQ(list("jxc_xsthsp", "gl_djh='XT1'"), "N-2/A\r\n");
    EXPECT_EQ(
        value("select count(*) from jxc_goodslist where g_sn='P1' and ck_sn=? and g_xlh=?", {A, "N-2/A\r\n"}),
        "1");
    // Other goods and other kinds of documents keep the old serial.
    EXPECT_EQ(list("jxc_lsxssp", "gl_djh='XS2'"), "S2");
    EXPECT_EQ(list("jxc_dbsp", "gl_djh='DB1'"), "S2");
    // The record and the log line.
    EXPECT_TRUE(no.startsWith("WH"));
    EXPECT_EQ(rows("select ch_jch, ch_xch, ch_note, a_name, ch_xgdj from jxc_chwh where gl_djh=?", {no}),
              (QList<QStringList>{{"S2", "N-2/A", QStringLiteral("换机"), "admin", ""}}));
    EXPECT_EQ(value("select count(*) from jxc_log where log_note like ?", {"%" + no + "%"}), "1");
    // The list finds it by the new serial; deleting the record leaves the serials replaced.
    QSqlQuery q = SerialReplacements("N-2", "2000-01-01", "2099-12-31 23:59:59");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(6).toString(), "P1");
    EXPECT_FALSE(q.next());
    DeleteSerialReplacement(no);
    EXPECT_EQ(value("select count(*) from jxc_chwh"), "0");
    EXPECT_EQ(value("select count(*) from jxc_tkc where t_xlh='N-2/A'"), "1");
}

TEST_F(SerialReplacement, RefusalsWriteNothing) {
    const struct {
        QString oldSerial, newSerial, message;
    } cases[] = {
        {"", "N1", QStringLiteral("被更新串号必须填写！")},
        {"S2", " ", QStringLiteral("新手机串号必须填写！")},
        {"X9", "N1", QStringLiteral("被更新串号不存在，请重新输入！")},
        {"S2", "S9", QStringLiteral("新手机串号已存在，请重新输入！")},
        {"S2", "S2", QStringLiteral("新手机串号已存在，请重新输入！")},
    };
    const InventoryTest::Snapshot before = snapshot();
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceSerial(c.oldSerial, c.newSerial, ""), c.message) << c.oldSerial.toStdString();
    loginWithRight("kcgl", 6);
    EXPECT_NE(ReplaceSerial("S2", "N1", ""), "");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(value("select count(*) from jxc_chwh"), "0");
}
