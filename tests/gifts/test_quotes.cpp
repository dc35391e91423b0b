#include "clock.h"
#include "core/bjgl.h"
#include "dataaccess.h"
#include "salesfixture.h"
#include "session.h"

using namespace sales;

class Quotes : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn) values ('100002', '东方商贸', 'DFSM', "
               "(select kt_sn from jxc_khxx where kh_sn='100001'))");
        RunSql("insert into jxc_user (u_sn, u_name) values ('100002', '张三')");
    }
    static QStringList listed(QuoteParty p, const QuoteSearch& s) {
        QSqlQuery q = SearchQuotes(p, s);
        QStringList out;
        while (q.next())
            out << q.value("party_sn").toString() + ":" + q.value("g_sn").toString() + ":" +
                       q.value("bj").toString() + ":" + q.value("bjrq").toString();
        return out;
    }
};

// A batch for a customer becomes one quotation per staged goods item in staging order, dated today,
// with the batch's note and employee; the party must have been picked. Supplier quotations always
// carry the built-in employee.
TEST_F(Quotes, BatchEntryWritesOneRowPerStagedGoods) {
    StageQuote("10010002", Decimal::fromString("12.35"));
    StageQuote("10010001", Decimal(1450));
    StageQuote("10010002", Decimal(11));
    // The sales pickers never take quotation rows for lines.
    EXPECT_EQ(value("select count(*) from jxc_tempspxf where ts_dzl>0"), "0");
    QuoteBatch b;
    b.userSn = "100002";
    b.note = QStringLiteral("  春节'价 ");
    EXPECT_EQ(SaveQuoteBatch(b).text, QStringLiteral("客户名称必须填写！"));
    b.partyText = QStringLiteral("东方商贸");
    EXPECT_EQ(SaveQuoteBatch(b).text, QStringLiteral("客户名称不正确，重新填写！"));
    b.partySn = "100002";
    int written = 0;
    ASSERT_TRUE(SaveQuoteBatch(b, &written).ok);
    EXPECT_EQ(written, 3);
    const QString today = Today();
    EXPECT_EQ(rows("select g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note from jxc_khbj order by id"),
              (QList<QStringList>{
                  {"10010002", "12.35", "100002", today, "100002", "admin", QStringLiteral("春节‘价")},
                  {"10010001", "1450", "100002", today, "100002", "admin", QStringLiteral("春节‘价")},
                  {"10010002", "11", "100002", today, "100002", "admin", QStringLiteral("春节‘价")}}));
    EXPECT_EQ(StagedQuoteCount(), 0);

    StageQuote("10010001", Decimal(900));
    QuoteBatch s{QuoteParty::Supplier, QStringLiteral("x"), "100001", "100002", ""};
    ASSERT_TRUE(SaveQuoteBatch(s).ok);
    EXPECT_EQ(value("select ghs_sn || ':' || u_sn || ':' || gb_bj from jxc_ghsbj"), "100001:100001:900");

    // The line editors' page: the customer's quotations of the goods, oldest first.
    QSqlQuery q = PartyQuotes(QuoteParty::Customer, "10010002", "100002");
    QStringList seen;
    while (q.next())
        seen << q.value("bj").toString() + ":" + q.value("u_name").toString() + ":" +
                    q.value("g_sj").toString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("12.35:张三:20"), QStringLiteral("11:张三:20")}));
    QSqlQuery none = PartyQuotes(QuoteParty::Customer, "10010002", "100001");
    EXPECT_FALSE(none.next());
}

// The register's search: dates as text (both ends in), goods and party text anywhere in code, short
// code or name, the employee filter, and only quotations whose goods, party and employee exist.
TEST_F(Quotes, SearchAndChange) {
    const auto add = [](const QString& g, const QString& kh, const QString& date, const QString& u,
                        int price) {
        RunSql("insert into jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name) values (?, ?, ?, ?, ?, "
               "'admin')",
               {g, price, kh, date, u});
    };
    add("10010001", "100002", "2009-12-31", "100002", 1);
    add("10010001", "100002", "2010-01-01", "100002", 2);
    add("10010002", "100001", "2026-12-16", "100001", 3);
    add("10010002", "100002", "2026-12-16", "999999", 4); // no such employee
    add("NOGOODS", "100002", "2026-12-16", "100002", 5);  // no such goods
    QuoteSearch s{"2010-01-01", "2026-12-16", {}, {}, {}};
    EXPECT_EQ(listed(QuoteParty::Customer, s),
              (QStringList{"100002:10010001:2:2010-01-01", "100001:10010002:3:2026-12-16"}));
    s.partyText = "dfsm";
    EXPECT_EQ(listed(QuoteParty::Customer, s), (QStringList{"100002:10010001:2:2010-01-01"}));
    s.partyText.clear();
    s.goodsText = "sjk";
    EXPECT_EQ(listed(QuoteParty::Customer, s), (QStringList{"100001:10010002:3:2026-12-16"}));
    s.goodsText = "%";
    EXPECT_TRUE(listed(QuoteParty::Customer, s).isEmpty());
    s.goodsText.clear();
    s.userSn = "100002";
    EXPECT_EQ(listed(QuoteParty::Customer, s), (QStringList{"100002:10010001:2:2010-01-01"}));

    const qint64 id = value("select id from jxc_khbj where kb_bj=3").toLongLong();
    ChangeQuotePrice(QuoteParty::Customer, id, Decimal::fromString("12.35"));
    EXPECT_EQ(StoredQuotePrice(QuoteParty::Customer, id), Decimal::fromString("12.35"));
    DeleteQuote(QuoteParty::Customer, id);
    EXPECT_EQ(value("select count(*) from jxc_khbj"), "4");
}
