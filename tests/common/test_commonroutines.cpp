/*
 * Checks the shared helper routines: text search and gateway strings, zones, cost prices, contract
 * attachments, party lists, temp files and SMS settings. The database tests seed their own rows by
 * SQL, call a routine, then read back tables, files, the settings cache or a named query slot.
 * List routines return nothing here; their rows wait in a DataModule slot, which has to be read
 * and closed after the call. Settings live in a cache shared by the whole process, so the fixture
 * resets it around each database test.
 */
#include "commonroutines.h"
#include "commontest.h"
#include "datamodule.h"
#include "programfolder.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <set>

namespace {

class CommonRoutines : public CommonTest {
protected:
    // Drains the slot from its current position, so the list routine under test must have opened
    // it just before.
    static QStringList listOf(const QString& slotName, const QString& column) {
        QuerySlot& s = DataModule().slot(slotName);
        QStringList out;
        while (s.next())
            out << s.value(column).toString();
        s.close();
        return out;
    }
};

// Positions count from 1, and 0 means no match. The second "aa" in "aaa" starts at 2 because
// matches may share characters. Asking for a third "ab" in "xab" gives 2, the last match found,
// not 0. Case matters: "ABab" gives 3.
TEST(PosN, CountsOverlappingOccurrences) {
    struct Case {
        const char *word, *text;
        int n, expected;
    } cases[] = {
        {"ab", "xabyab", 2, 5}, {"aa", "aaa", 2, 2},  {"ab", "xab", 3, 2}, {"ab", "xyz", 1, 0},
        {"ab", "xab", 0, 0},    {"ab", "ABab", 1, 3}, {"", "abc", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosN(c.word, c.text, c.n), c.expected) << c.word << " in " << c.text << " n=" << c.n;
}

TEST(GatewayTexts, QueryStringNonceAndXml) {
    EXPECT_EQ(BuildQueryString({"a=1", "b=2"}), "a=1&b=2");
    EXPECT_EQ(BuildQueryString({"a=1"}), "a=1");
    EXPECT_EQ(BuildQueryString({}), "");
    EXPECT_EQ(BuildXmlParams({"a=1"}), "<xml> <a><![CDATA[1]]></a></xml>");
    // Only the first "=" parts name from value, so a value may itself contain "=", as "x=y" does
    // here.
    EXPECT_EQ(BuildXmlParams({"a=1", "sign=x=y"}),
              "<xml> <a><![CDATA[1]]></a><sign><![CDATA[x=y]]></sign></xml>");
    const QRegularExpression shape("^[0-9a-zA-Z]{32}$");
    std::set<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString n = RandomNonce();
        EXPECT_TRUE(shape.match(n).hasMatch()) << n.toStdString();
        seen.insert(n);
    }
    // The set drops repeats, so a size of 50 means no two draws were equal.
    EXPECT_EQ(seen.size(), 50u);
}

TEST_F(CommonRoutines, ZonesAreAddedOnceWithCodeAndShortCode) {
    RunSql("delete from jxc_zone");
    AddZoneIfMissing(QStringLiteral("华东"));
    AddZoneIfMissing(QStringLiteral("华东"));
    // An empty name adds no row and uses no code: the next zone still gets 100002.
    AddZoneIfMissing(QString());
    AddZoneIfMissing(QStringLiteral("北京"));
    EXPECT_EQ(rows("select z_sn, z_name, z_jm, z_default from jxc_zone order by id"),
              (QList<QStringList>{{"100001", QStringLiteral("华东"), "HD", "0"},
                                  {"100002", QStringLiteral("北京"), "BJ", "0"}}));
}

TEST_F(CommonRoutines, CostPriceFromTheWarehouseThenTheCatalogue) {
    RunSql("insert into jxc_goods (g_sn, g_name, g_jj) values ('G1', 'a', 12.5), ('G2', 'b', 7), ('G3', 'c', "
           "null)");
    // G2 has a catalogue price of 7 beside its stored cost of 0, which tells a zero cost apart
    // from a missing one.
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_cbj) values ('G1', '100001', 10.125), ('G2', '100001', 0), "
           "('G3', '100001', null)");
    EXPECT_EQ(GetCostPrice("G1", "100001").toString(), "10.125");
    EXPECT_EQ(GetCostPrice("G1", "100002").toString(), "12.5"); // no stock row there
    EXPECT_EQ(GetCostPrice("G2", "100001").toString(), "0");    // a stored 0 is a value
    EXPECT_EQ(GetCostPrice("G3", "100001").toString(), "0");    // nothing anywhere
    EXPECT_EQ(GetCostPrice("NOPE", "100001").toString(), "0");
}

TEST_F(CommonRoutines, ContractsDeleteOnlyTheirOwnAttachment) {
    // QFile does not create folders, so opening the attachment for writing would fail without
    // this.
    QDir(ProgramFolder()).mkpath("ghsht");
    const QString kept = ProgramPath("outside.txt");
    const QString local = ProgramPath("ghsht/20261216.pdf");
    for (const QString& f : {kept, local}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Only 100001 pairs the attachment folder with a plain name. The other three would each lead
    // to outside.txt if marker, folder or name went unchecked: "../outside.txt" climbs out of
    // ghsht, and 100004 names the program folder itself.
    RunSql("insert into jxc_htgl (ht_sn, ht_path, ht_fujian, ht_fjname) values "
           "('100001', ?, '20261216.pdf', 'a.pdf'), ('100002', ?, 'outside.txt', 'b.pdf'), "
           "('100003', ?, '../outside.txt', 'c.pdf'), ('100004', ?, 'outside.txt', 'd.pdf')",
           {ProgramPath("ghsht/"), kRemoteAttachment, ProgramPath("ghsht/"), ProgramFolder()});
    LinkContract("100001", "100009", "CJ2612160001");
    EXPECT_EQ(rows("select ghs_sn, gl_djh from jxc_htgl where ht_sn='100001'"),
              (QList<QStringList>{{"100009", "CJ2612160001"}}));

    for (const char* sn : {"100002", "100003", "100004"})
        DeleteContract(sn);
    EXPECT_TRUE(QFile::exists(kept)); // remote marker, a name climbing out, a folder outside
    DeleteContract("100001");
    EXPECT_FALSE(QFile::exists(local));
    // The contract rows go even where the file was kept.
    EXPECT_EQ(value("select count(*) from jxc_htgl"), "0");
    DeleteContract("100001"); // nothing left: nothing happens
}

TEST_F(CommonRoutines, PartyListsNarrowToTheOperatorsWarehouses) {
    RunSql("delete from jxc_ghsxx");
    // Each warehouse lists its operators, every number closed by a comma. "1000021," begins with
    // 100002, so a bare substring search would wrongly admit the clerk to the second warehouse.
    RunSql("update jxc_ckxx set ck_asn=? where ck_sn='100001'", {"100002,100005,"});
    RunSql("update jxc_ckxx set ck_asn=? where ck_sn='100002'", {"1000021,"});
    RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_forbid, ck_sn) values "
           "('S1', 'free', 0, '-1'), ('S2', 'main', 0, '100001'), ('S3', 'other', 0, '100002'), "
           "('S4', 'forbidden', 1, '-1')");
    // With "1" an operator sees parties of the warehouses listing him, plus those with warehouse
    // "-1". With "0" the narrowing is off, yet the forbidden S4 stays out in both cases.
    SysParams().cs_shtc = "1";
    OpenSupplierListForOperator();
    EXPECT_EQ(listOf("Ghsxx", "ghs_sn"), (QStringList{"S1", "S2", "S3"})); // the administrator sees all
    loginAs("clerk", "100002", "100002");
    OpenSupplierListForOperator();
    EXPECT_EQ(listOf("Ghsxx", "ghs_sn"), (QStringList{"S1", "S2"})); // "1000021" is another operator
    SysParams().cs_shtc = "0";
    OpenSupplierListForOperator();
    EXPECT_EQ(listOf("Ghsxx", "ghs_sn"), (QStringList{"S1", "S2", "S3"}));

    RunSql("delete from jxc_khxx");
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_forbid, kt_sn, ck_sn) values "
           "('K1', 'a', 0, (select kt_sn from jxc_khtype order by id limit 1), '-1'), "
           "('K2', 'untyped', 0, 'none', '-1')");
    OpenCustomerListForOperator();
    QuerySlot& s = DataModule().slot("Khxx");
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value("kh_sn").toString(), "K1");
    EXPECT_FALSE(s.value("ktname").toString().isEmpty());
    EXPECT_FALSE(s.next()); // a customer whose type is missing is not listed
    s.close();
}

TEST_F(CommonRoutines, Utf8TempFilesStayInTheTmpFolder) {
    WriteUtf8TempFile("req.xml", QStringLiteral("中"));
    QFile f(ProgramPath("tmp/req.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark EF BB BF, followed by the three bytes of the
    // one character.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD"));
    WriteUtf8TempFile("../escape.xml", "x"); // swallowed, nothing written
    EXPECT_FALSE(QFile::exists(ProgramPath("escape.xml")));
}

TEST_F(CommonRoutines, SmsSettingsLoadWithoutThePassword) {
    RunSql("delete from jxc_smscs");
    RunSql("insert into jxc_smscs (sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote) values "
           "(?, 'acct', 'secret', ?, ?)",
           {QStringLiteral("【小店】"), QStringLiteral("充值{je}"), QStringLiteral("消费{je}")});
    LoadSystemParams();
    EXPECT_EQ(SysParams().sms_sign, QStringLiteral("【小店】"));
    EXPECT_EQ(SysParams().sms_user, "acct");
    EXPECT_EQ(SysParams().sms_xfnote, QStringLiteral("消费{je}"));
    // The password is left out of the cache, so asking for it by name yields an empty text.
    EXPECT_EQ(SysParam("sms_pwd"), "");
    RunSql("delete from jxc_smscs");
    // Loading from an empty table clears the earlier values instead of leaving them in the cache.
    LoadSmsParams();
    EXPECT_EQ(SysParams().sms_sign, "");
    EXPECT_EQ(SysParams().sms_cznote, "");
}

} // namespace
