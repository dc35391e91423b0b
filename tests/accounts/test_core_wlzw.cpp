// The current accounts by documents and what customers bought: one customer with a sale, a return, a
// collection against the sale and a registered receivable, whose figures must agree with the
// current-account ledger; the consumption sums by goods, month, type and region; lost customers.
#include "accountstest.h"
#include "core/wlzw.h"
#include "core/yskdj.h"
#include "gridcolumns.h"

namespace {
using Rows = QList<QStringList>;

// Turns query rows into plain text lists, one per row with the cells in the order of the given
// fields, so a whole result compares in one EXPECT_EQ. Numeric values pass through Decimal and the
// rest through ValueText, which lets expected figures stand as short texts such as "40" or
// "22.22".
Rows table(const SourceRows& rows, const QStringList& fields) {
    Rows out;
    for (int i = 0; i < rows.rows.size(); ++i) {
        QStringList r;
        for (const QString& f : fields) {
            const QVariant v = rows.value(i, f);
            r << (IsNumericValue(v) ? Decimal::fromVariant(v).toString() : ValueText(v));
        }
        out << r;
    }
    return out;
}

// Documents and ledger rows are written separately: sale() and saleReturn() fill the document
// tables, ledger() the current account. An amount changed in one place must be changed in the
// other too, or the balances no longer match the documents.
class CurrentAccounts : public AccountsTest {
protected:
    // GoogleTest runs just the most derived SetUp, so the base one is called by hand, before the
    // first rows are added.
    void SetUp() override {
        AccountsTest::SetUp();
        addCustomer("200001", QStringLiteral("甲"));
        addCustomer("200002", QStringLiteral("乙"));
        addSupplier("300001", QStringLiteral("供甲"));
        // The stock of 5 and 2 comes back as g_kc in the goods summary, SJA and SJB serve as
        // search keywords, and ghs_sn ties both goods to supplier 300001 for the supplier tests.
        RunSql(
            "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc, ghs_sn, g_jy) values "
            "('10000001', ?, 'SJA', ?, 5, '300001', 0), ('10000002', ?, 'SJB', ?, 2, '300001', 0)",
            {QStringLiteral("手机A"), QStringLiteral("台"), QStringLiteral("手机B"), QStringLiteral("台")});
        // 甲: a sale of 100 (30 paid at once, 10 off, 20 collected later), a return of 15 settled at once.
        sale("XS2612050001", "200001", "2026-12-05 10:00:00", 100, 30, 10, 20, 1);
        saleReturn("XT2612060001", "200001", "2026-12-06 09:00:00", 15, 15, 0, 1);
        // A pending sale and one of another customer, a sale before the period.
        sale("XS2612070001", "200001", "2026-12-07 10:00:00", 50, 0, 0, 0, 0);
        // Freight 8, packing 2 and a freight way make this the one customer document that the fee
        // summary shows.
        sale("XS2612080001", "200002", "2026-12-08 10:00:00", 60, 60, 0, 0, 1, 8, 2, QStringLiteral("到付"));
        sale("XS2611200001", "200001", "2026-11-20 10:00:00", 9, 9, 0, 0, 1);
        // The ledger as the approvals wrote it.
        ledger("kh", "200001", "2026-11-20 10:00:00", "XS2611200001", 9, 9);
        // The discount counts as settled: 30 paid + 10 off = 40, which leaves 60 open. The 20
        // collected later is not included here, because it has its own row on 2026-12-09.
        ledger("kh", "200001", "2026-12-05 10:00:00", "XS2612050001", 100, 40);
        // Both amounts of the return are negative and equal, so it moves the balance by -15 -
        // (-15) = 0.
        ledger("kh", "200001", "2026-12-06 09:00:00", "XT2612060001", -15, -15);
        // The collection brings nothing due and 20 settled, taking the balance from 60 to 40.
        ledger("kh", "200001", "2026-12-09", "SK2612090001", 0, 20);
        ledger("kh", "200002", "2026-12-08 10:00:00", "XS2612080001", 60, 60);
        // A registered receivable of 30.5 approved into the ledger.
        EntryInput in;
        in.party = "200001";
        in.date = "2026-12-10";
        in.amount = Decimal::fromString("30.5");
        in.handler = "100001";
        QString number;
        // AddEntry hands back the number that ApproveEntry needs, so the order is fixed. With the
        // approval the balance becomes 40 + 30.5 = 70.5.
        EXPECT_TRUE(AddEntry(EntryKind::Receivable, in, &number));
        EXPECT_TRUE(ApproveEntry(EntryKind::Receivable, number));
    }
    // Writes a sale's head and one goods line. Status 1 is an approved sale and 0 a pending one;
    // the checker and check date are filled in for both, so the status alone tells them apart. No
    // ledger row is written.
    static void sale(const QString& no, const QString& kh, const QString& date, double due, double paid,
                     double off, double later, int status, double freight = 0, double packing = 0,
                     const QString& way = QString()) {
        RunSql(
            "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, a_name, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, "
            "ls_hkje, ls_yf, ls_bzf, ls_yffs, ls_note, ls_status, ls_checker, ls_chkrq) values (?, ?, "
            "'100001', '100001', 'admin', ?, ?, ?, ?, ?, ?, ?, ?, '', ?, 'admin', ?)",
            {no, kh, date, due, paid, off, later, freight, packing, way, status, date.left(10)});
        // The quantity is 2 for each sale whatever its amount; the fee summary returns it as sl.
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl) values (?, '10000001', 2)", {no});
    }
    // Writes the head of a return without goods lines. A test that looks at the lines adds them to
    // jxc_goodslist itself.
    static void saleReturn(const QString& no, const QString& kh, const QString& date, double due, double paid,
                           double later, int status) {
        RunSql(
            "insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, u_sn, a_name, th_xsrq, th_yfje, th_sfje, th_hkje, "
            "th_note, th_status, th_checker, th_chkrq) values (?, ?, '100001', '100001', 'admin', ?, ?, ?, "
            "?, "
            "'', ?, 'admin', ?)",
            {no, kh, date, due, paid, later, status, date.left(10)});
    }
    // The common query from 2026-12-01 to 2026-12-16. An empty party means everyone, and the side
    // is left at its default, which gives customer documents; supplier tests set it afterwards.
    static PartyDocQuery period(const QString& party = QString()) {
        PartyDocQuery q;
        q.from = "2026-12-01";
        q.to = "2026-12-16";
        q.party = party;
        return q;
    }
};

// Field order of the expected rows. The open amount wfje is yfje - sfje - yhje - hkje, for the
// sale 100 - 30 - 10 - 20 = 40.
const QStringList kDocFields{"djh", "fktype", "yfje", "sfje", "yhje", "hkje", "wfje", "dsort", "kh_name"};
} // namespace

TEST_F(CurrentAccounts, DocumentsShowArrearsThatAgreeWithTheLedger) {
    // Newest first, so the return of 2026-12-06 precedes the sale of 2026-12-05. The return shows
    // its 15 as a positive amount, although its ledger row is negative.
    const Rows docs = table(PartyDocuments(period("200001")), kDocFields);
    EXPECT_EQ(docs, (Rows{{"XT2612060001", QStringLiteral("销售退货支出"), "15", "15", "0", "0", "0", "2",
                           QStringLiteral("甲")},
                          {"XS2612050001", QStringLiteral("商品销售付款"), "100", "30", "10", "20", "40", "1",
                           QStringLiteral("甲")}}));
    // What the documents still owe plus the registered receivable is the ledger's balance.
    EXPECT_EQ(ClosingBalance(PartySide::Customer, "200001", "2026-12-16"), "70.5");
    EXPECT_EQ(Decimal::fromString("40") + Decimal::fromString("30.5"), Decimal::fromString("70.5"));
    // Before the registration and the collection the balance was the sale's arrears plus the collection.
    EXPECT_EQ(ClosingBalance(PartySide::Customer, "200001", "2026-12-08"), "60");
    // A row at a time of the end day belongs to that day; every customer's last row adds up.
    EXPECT_EQ(ClosingBalance(PartySide::Customer, "200001", "2026-12-05"), "60");
    // An empty party adds up the last balances of the customers: 70.5 for 200001 and 60 - 60 = 0
    // for 200002.
    EXPECT_EQ(ClosingBalance(PartySide::Customer, QString(), "2026-12-16"), "70.5");
    // With no ledger row up to that day the balance is "0", not an empty text.
    EXPECT_EQ(ClosingBalance(PartySide::Customer, "200002", "2026-12-01"), "0");

    // All customers, newest first; the pending sale and the one before the period stay out.
    EXPECT_EQ(table(PartyDocuments(period()), {"djh"}),
              (Rows{{"XS2612080001"}, {"XT2612060001"}, {"XS2612050001"}}));
}

// The sample documents differ so that each filter picks its own set: one sale has a discount and
// an open amount, the other is fully paid, and the return is settled.
TEST_F(CurrentAccounts, EachFilterIsPartOfTheStatementQuery) {
    // The number is matched anywhere in the document number: "1206" is found inside XT2612060001.
    // Read as a wildcard, "XS%08" would have found XS2612080001, so the empty result shows that
    // the percent sign is taken literally.
    const struct {
        DocFilter filter;
        QString number;
        Rows expected;
    } cases[] = {
        {DocFilter::All, "", {{"XS2612080001"}, {"XT2612060001"}, {"XS2612050001"}}},
        {DocFilter::Sales, "", {{"XS2612080001"}, {"XS2612050001"}}},
        {DocFilter::Returns, "", {{"XT2612060001"}}},
        {DocFilter::Arrears, "", {{"XS2612050001"}}},
        {DocFilter::Discount, "", {{"XS2612050001"}}},
        {DocFilter::All, "1206", {{"XT2612060001"}}},
        // Typed wildcards are plain characters.
        {DocFilter::All, "XS%08", {}},
    };
    for (const auto& c : cases) {
        PartyDocQuery q = period();
        q.filter = c.filter;
        q.number = c.number;
        // The filter and the number are printed on failure, since the cases share this one line.
        EXPECT_EQ(table(PartyDocuments(q), {"djh"}), c.expected) << int(c.filter) << c.number.toStdString();
    }
    // Fully settled, the sale leaves the arrears.
    RunSql("update jxc_lsxsd set ls_hkje=60 where gl_djh='XS2612050001'");
    PartyDocQuery q = period();
    q.filter = DocFilter::Arrears;
    EXPECT_EQ(table(PartyDocuments(q), {"djh"}), Rows{});
    // Blanks around the name are trimmed, and an empty name gives the title for all parties.
    EXPECT_EQ(StatementTitle(PartySide::Customer, QStringLiteral(" 甲 ")), QStringLiteral("甲客户对账单"));
    EXPECT_EQ(StatementTitle(PartySide::Supplier, QString()), QStringLiteral("所有供货商对账单"));
}

TEST_F(CurrentAccounts, WarehouseRestrictionHidesDocumentsOfOtherWarehouses) {
    // Puts the documents' warehouse under user 100009. The two logins below differ just in the
    // user number, so it decides whether the documents are seen.
    RunSql("update jxc_ckxx set ck_asn='100009' where ck_sn='100001'");
    SysParams().cs_cgyh = "1";
    loginAs("clerk", "100002", "100002");
    EXPECT_EQ(table(PartyDocuments(period()), {"djh"}), Rows{});
    EXPECT_EQ(table(PartyFeeSummary(period()), {"kh_sn"}), Rows{});
    loginAs("clerk", "100009", "100002");
    // The assigned user sees the same three documents as the unrestricted query; the fee summary
    // is bound by the restriction as well.
    EXPECT_EQ(table(PartyDocuments(period()), {"djh"}).size(), 3);
}

TEST_F(CurrentAccounts, FeeSummaryAndDocumentLinesAndLabels) {
    // The documents of 200001 have no freight, packing or freight way and stay out. The quantity 2
    // comes from the goods line that sale() wrote.
    EXPECT_EQ(table(PartyFeeSummary(period()), {"kh_sn", "kh_name", "yffs", "yfje", "yf", "bzf", "sl"}),
              (Rows{{"200002", QStringLiteral("乙"), QStringLiteral("到付"), "60", "8", "2", "2"}}));
    PartyDocQuery byName = period();
    // The text leaves out the row of 200002, while 200001 has no fees to show, so nothing remains.
    byName.number = QStringLiteral("甲");
    EXPECT_EQ(table(PartyFeeSummary(byName), {"kh_sn"}), Rows{});

    // Lines of a return are stored with negative figures. The second line has a goods number that
    // jxc_goods does not know, and neither query below returns it.
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_zje) values "
           "('xt', 'XT2612060001', '2026-12-06 09:00:00', '10000001', 'A', -1, -15), "
           "('xt', 'XT2612060001', '2026-12-06 09:00:00', '99999999', 'gone', -1, -1)");
    // On the customer side the return's signs are turned, -1 and -15 becoming 1 and 15. The
    // supplier side gives the same row as stored.
    EXPECT_EQ(table(PartyDocumentLines(PartySide::Customer, "XT2612060001"), {"g_sn", "sl", "zje"}),
              (Rows{{"10000001", "1", "15"}}));
    EXPECT_EQ(table(PartyDocumentLines(PartySide::Supplier, "XT2612060001"), {"g_sn", "sl", "zje"}),
              (Rows{{"10000001", "-1", "-15"}}));
    EXPECT_EQ(DocumentLabel(PartySide::Customer, "XT1", QStringLiteral("甲"), QStringLiteral("总仓")),
              QStringLiteral("XT1 甲  入货仓库：总仓"));
    EXPECT_EQ(DocumentLabel(PartySide::Supplier, "CJ1", QStringLiteral("供"), QStringLiteral("总仓")),
              QStringLiteral("CJ1 供  出货仓库：总仓"));
}

TEST_F(CurrentAccounts, SupplierDocumentsAndBalance) {
    // Open amount of the purchase: 500 - 200 - 50 - 100 = 150. The supplier return below leaves 20
    // - 0 - 5 = 15.
    RunSql(
        "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_hkje, j_yf, "
        "j_bzf, "
        "j_yffs, j_status) values ('CJ2612020001', '300001', '100001', '100001', '2026-12-02', 500, 200, 50, "
        "100, 5, 0, ?, 1)",
        {QStringLiteral("寄付")});
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl) values ('CJ2612020001', '10000001', 3)");
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, u_sn, th_thrq, th_yfje, th_sfje, th_hkje, th_status) "
           "values ('CT2612030001', '300001', '100001', '100001', '2026-12-03', 20, 0, 5, 1)");
    // As for customers, the discount is part of the settled amount: 200 + 50 = 250.
    ledger("ghs", "300001", "2026-12-02", "CJ2612020001", 500, 250);
    ledger("ghs", "300001", "2026-12-03", "CT2612030001", -20, 0);
    PartyDocQuery q = period("300001");
    // Must be set before the queries run: the supplier side reads other tables and gives fields
    // such as ghs_name and j_yf.
    q.side = PartySide::Supplier;
    EXPECT_EQ(table(PartyDocuments(q), {"djh", "zflx", "yhje", "hkje", "wfje", "j_yf", "ghs_name"}),
              (Rows{{"CT2612030001", QStringLiteral("退货还款"), "0", "5", "15", "0", QStringLiteral("供甲")},
                    {"CJ2612020001", QStringLiteral("进货支付"), "50", "100", "150", "5",
                     QStringLiteral("供甲")}}));
    // Just the purchase has freight and a freight way, so the return is missing; the quantity 3 is
    // that of its goods line.
    EXPECT_EQ(table(PartyFeeSummary(q), {"ghs_sn", "yffs", "yfje", "yf", "sl"}),
              (Rows{{"300001", QStringLiteral("寄付"), "500", "5", "3"}}));
    // The balance comes from the ledger alone: 500 - 250 - 20 = 230. The later payments of 100 and
    // 5 stand just in the documents, so this figure is not 150 - 15 = 135.
    EXPECT_EQ(ClosingBalance(PartySide::Supplier, "300001", "2026-12-16"), "230");
}

namespace {
// Adds goods movements in jxc_goodslist, from which the expected consumption figures are worked
// out. The amounts are independent of the sales documents of the base fixture.
class Consumption : public CurrentAccounts {
protected:
    void SetUp() override {
        CurrentAccounts::SetUp();
        // The type of 200002 is contained in that of 200001 and its region is empty, which
        // prepares the group test for near matches and for customers without a region.
        RunSql("update jxc_khxx set kt_name=?, z_name=? where kh_sn='200001'",
               {QStringLiteral("一级批发"), QStringLiteral("省会地区")});
        RunSql("update jxc_khxx set kt_name=?, z_name='' where kh_sn='200002'", {QStringLiteral("一级")});
        // 甲 buys A twice in two months and returns one; 乙 buys B.
        row("xs", "XS1", "2026-11-03 10:00:00", "10000001", "200001", 2, 200, 180, 20, 40);
        row("xs", "XS2", "2026-12-05 10:00:00", "10000001", "200001", 1, 100, 90, 10, 20);
        row("xt", "XT1", "2026-12-06 09:00:00", "10000001", "200001", -1, -100, -90, -10, -20);
        row("xs", "XS3", "2026-12-08 10:00:00", "10000002", "200002", 3, 300, 300, 0, 0);
        // A purchase from the supplier, which must not count as consumption and is what the supply
        // summary looks for.
        row("cj", "CJ1", "2026-12-01 10:00:00", "10000001", "300001", 5, 400, 400, 0, 0);
    }
    // Customers and suppliers share the column ghs_sn, so the name is looked up in both tables.
    // The subquery must give one value, hence a number may not exist in both with different names.
    // The party is bound three times: once as the number, twice for the lookup.
    static void row(const QString& flag, const QString& no, const QString& date, const QString& goods,
                    const QString& party, double sl, double zje, double je, double tax, double lr) {
        RunSql(
            "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, gl_sl, gl_zje, gl_je, "
            "gl_taxje, gl_lr, ck_sn, ghs_sn, ghs_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '100001', ?, "
            "(select kh_name from jxc_khxx where kh_sn=? union select ghs_name from jxc_ghsxx where "
            "ghs_sn=?))",
            {flag, no, date, goods, goods == "10000001" ? QStringLiteral("手机A") : QStringLiteral("手机B"),
             goods == "10000001" ? "SJA" : "SJB", sl, zje, je, tax, lr, party, party, party});
    }
    static ConsumptionQuery range(const QString& from, const QString& customer = QString(),
                                  const QString& goods = QString()) {
        return {from, "2026-12-16", customer, goods};
    }
};
} // namespace

TEST_F(Consumption, GoodsSummaryFlowAndMonthlyChart) {
    // Returns are netted: 2 + 1 - 1 = 2 pieces and 200 + 100 - 100 = 200. The purchase CJ1 is left
    // out, and g_kc is the stock from the goods table.
    EXPECT_EQ(table(GoodsConsumption(range("2026-11-01")), {"g_sn", "sl", "zje", "je", "taxje", "g_kc"}),
              (Rows{{"10000001", "2", "200", "180", "20", "5"}, {"10000002", "3", "300", "300", "0", "2"}}));
    // The customer text and the goods keyword narrow it; "全部客户" is everyone.
    EXPECT_EQ(table(GoodsConsumption(range("2026-12-01", QStringLiteral("甲"))), {"g_sn", "sl", "zje"}),
              (Rows{{"10000001", "0", "0"}}));
    EXPECT_EQ(table(GoodsConsumption(range("2026-11-01", QStringLiteral("全部客户"), "sjb")), {"g_sn"}),
              (Rows{{"10000002"}}));
    // In the row list the customer text also finds document numbers: "XT" leaves just the return.
    EXPECT_EQ(table(GoodsConsumptionRows(range("2026-11-01", "XT"), "10000001"), {"gl_djh"}),
              (Rows{{"XT1"}}));
    // Oldest first. The rate lrl is profit over je, not over zje: 40 / 180 = 22.22 %, and for the
    // return -20 / -90 gives the same.
    EXPECT_EQ(table(ConsumptionFlow(range("2026-11-01", "200001")), {"gl_djh", "lr", "lrl"}),
              (Rows{{"XS1", "40", "22.22"}, {"XS2", "20", "22.22"}, {"XT1", "-20", "22.22"}}));
    // The monthly chart counts sales only.
    EXPECT_EQ(table(MonthlyConsumption(range("2026-11-01")), {"kdrq", "xssl", "xsje", "xslr"}),
              (Rows{{"2026-12", "4", "400", "20"}, {"2026-11", "2", "200", "40"}}));
}

TEST_F(Consumption, GroupsByTypeAndRegionWithTheirCustomers) {
    const QStringList f{"khtype", "xssl", "je", "taxje", "xsje", "xslr"};
    // "一级" is contained in "一级批发": both groups come, the drill-down takes exactly one.
    EXPECT_EQ(
        table(ConsumptionByGroup(CustomerGroup::Type, "2026-12-01", "2026-12-16", QStringLiteral("一级")), f),
        (Rows{{QStringLiteral("一级"), "3", "300", "0", "300", "0"},
              {QStringLiteral("一级批发"), "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(table(GroupCustomers(CustomerGroup::Type, QStringLiteral("一级"), "2026-12-01", "2026-12-16"),
                    {"kh_name", "xsje"}),
              (Rows{{QStringLiteral("乙"), "300"}}));
    // An empty search text takes all groups. The empty region appears under the label 无地区, and the
    // drill-down below accepts that label to find its customers.
    EXPECT_EQ(table(ConsumptionByGroup(CustomerGroup::Region, "2026-11-01", "2026-12-16", QString()), f),
              (Rows{{QStringLiteral("无地区"), "3", "300", "0", "300", "0"},
                    {QStringLiteral("省会地区"), "2", "180", "20", "200", "40"}}));
    EXPECT_EQ(
        table(GroupCustomers(CustomerGroup::Region, QStringLiteral("无地区"), "2026-11-01", "2026-12-16"),
              {"kh_name"}),
        (Rows{{QStringLiteral("乙")}}));
}

TEST_F(Consumption, LostCustomersHaveNoRecentBusiness) {
    const QDate today(2026, 12, 16);
    // Nobody is lost for 60 days; for 10 days 甲 (last row 10 days ago is still recent: 9 days).
    EXPECT_EQ(table(LostCustomers(60, today), {"kh_sn"}), Rows{});
    // Ten days back is 2026-12-06, the day of the return XT1, so 200001 is not lost yet. The
    // return counts as business: its last sale is of 2026-12-05, which would be too old.
    EXPECT_EQ(table(LostCustomers(10, today), {"kh_sn"}), Rows{});
    // Nine days back is 2026-12-07, after that last row. The figures cover all its rows, not a
    // period: 2 + 1 - 1 = 2 pieces.
    EXPECT_EQ(table(LostCustomers(9, today), {"kh_sn", "xssl", "xsje", "xslr"}),
              (Rows{{"200001", "2", "200", "40"}}));
    EXPECT_EQ(table(LostCustomerRows("200001", 9, today), {"gl_djh"}), (Rows{{"XT1"}, {"XS2"}, {"XS1"}}));
    // Seven days back is 2026-12-09, one day after the last sale to 200002. The supplier's older
    // purchase row does not make it a lost customer.
    EXPECT_EQ(table(LostCustomers(7, today), {"kh_sn"}), (Rows{{"200001"}, {"200002"}}));
}

TEST_F(Consumption, SupplierSupplyAndSalesOfItsGoods) {
    // The supplier is found by part of its name, and just the purchase CJ1 counts as supply.
    EXPECT_EQ(table(SupplySummary({"2026-12-01", "2026-12-16", QStringLiteral("供"), QString()}),
                    {"g_sn", "sl", "zje"}),
              (Rows{{"10000001", "5", "400"}}));
    // With g_jy set to 1 the goods vanish from the supply summary, while the sales queries below
    // still list them.
    RunSql("update jxc_goods set g_jy=1 where g_sn='10000001'");
    EXPECT_EQ(table(SupplySummary({"2026-12-01", "2026-12-16", QString(), QString()}), {"g_sn"}), Rows{});
    // The supplier is that of the goods record, since the sales rows themselves hold the customer.
    // Goods without profit give a rate of 0.
    EXPECT_EQ(table(SupplierGoodsSales({"2026-11-01", "2026-12-16", "300001", QString()}),
                    {"g_sn", "xssl", "xsje", "xslr", "lrl"}),
              (Rows{{"10000001", "2", "200", "40", "22.22"}, {"10000002", "3", "300", "0", "0"}}));
    // Newest first, the reverse of the customer flow; XS1 of November is before the range.
    EXPECT_EQ(table(SupplierGoodsSalesFlow({"2026-12-01", "2026-12-16", QStringLiteral("供甲"), "sja"}),
                    {"gl_djh", "lrl"}),
              (Rows{{"XT1", "22.22"}, {"XS2", "22.22"}}));
}
