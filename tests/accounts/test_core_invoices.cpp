// The invoice registers: invoice entries added pending (or approved on saving), approved into the
// register, excluded back into the pending list, deleted and recalculated; the lists with their
// opening rows and summaries; the approval right guarding every change of the register.
#include "accountstest.h"
#include "core/invoices.h"
#include <QSqlRecord>

namespace {
using Rows = QList<QStringList>;

// Writes document rows straight into jxc_fpdjb, makes entries through the module's own functions,
// and reads the register back for the tests below. The running balance fp_ljje adds what is due
// and subtracts what is invoiced, over approved rows in date order. Most checks go through
// chain(), which shows approved and pending rows together.
class Invoices : public AccountsTest {
protected:
    // A document row as the approval postings write it.
    static qint64 docRow(const QString& kind, const QString& number, const QString& date, double due,
                         double invoiced, int approved = 1, const QString& party = "100001") {
        RunSql("insert into jxc_fpdjb (gl_djh, fp_rq, fp_no, fp_yfje, fp_sfje, fp_kpje, fp_qcje, fp_ljje, "
               "fp_flag, "
               "fp_type, fp_djlx, fp_djtxt, fp_ghskh, fp_check, fp_checker, fp_chkrq, u_sn, a_name) values "
               "(?, ?, "
               "'', ?, 0, ?, 0, 0, 1, ?, ?, ?, ?, ?, '', '', '100001', 'admin')",
               {number, date, due, invoiced, kind, number.left(2), QStringLiteral("单据"), party, approved});
        // The row goes in with a balance of 0, and the recalculation gives it its place in the
        // chain: 1000 due with 100 invoiced becomes 900.
        RecalcInvoiceBalances(party, kind, "2000-01-01");
        return GetSqlValue("select max(id) from jxc_fpdjb").toLongLong();
    }
    static InvoiceEntryInput entry(double amount, const QString& date = "2026-12-06") {
        InvoiceEntryInput in;
        in.party = "100001";
        in.date = date;
        in.amount = Decimal::fromString(QString::number(amount));
        in.handler = "100001";
        in.note = QStringLiteral(" 票 ");
        in.invoiceNo = " NO1 ";
        return in;
    }
    static Rows all(QSqlQuery q) {
        Rows out;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << ValueText(q.value(i));
            out << r;
        }
        return out;
    }
    // A pending row appears with the balance it last had, which no longer follows the rows around
    // it. Read the balance together with fp_check.
    static Rows chain() { return rows("select gl_djh, fp_check, fp_ljje from jxc_fpdjb order by fp_rq, id"); }
    static qint64 idOf(const QString& number) {
        return GetSqlValue("select id from jxc_fpdjb where gl_djh=?", {number}).toLongLong();
    }
};
} // namespace

// The fixed clock stands at 2026-12-16.
TEST_F(Invoices, AnEntryIsApprovedExcludedAndRecalculated) {
    docRow("ghs", "CJ1", "2026-12-01", 1000, 100);
    docRow("ghs", "CJ2", "2026-12-10", 500, 0);
    QString number;
    ASSERT_TRUE(AddInvoiceEntry(PartySide::Supplier, entry(300), &number));
    EXPECT_EQ(number, "CP26120610001");
    // fp_ljje is already 600 (900 - 300) although the row is pending. It does not count yet: the
    // supplier's balance below stays at 900 + 500 = 1400.
    EXPECT_EQ(
        rows("select fp_ghskh, fp_rq, fp_no, fp_yfje, fp_kpje, fp_ljje, fp_type, fp_djlx, fp_djtxt, fp_note, "
             "fp_flag, fp_check, fp_checker, fp_chkrq, u_sn, a_name from jxc_fpdjb where gl_djh=?",
             {number}),
        (Rows{{"100001", "2026-12-06", "NO1", "0", "300", "600", "ghs", "CP", QStringLiteral("增加发票"),
               QStringLiteral("票"), "1", "0", "", "", "100001", "admin"}}));
    EXPECT_EQ(lastLog(), QStringLiteral("增加开票，供货商：普通供货商，金额：300"));
    // Pending: outside the chain.
    EXPECT_EQ(InvoiceBalance(PartySide::Supplier, "100001"), "1400");

    ASSERT_TRUE(ApproveInvoiceRow(PartySide::Supplier, idOf(number)));
    // Approved, the entry takes its place by date: 1000 - 100 = 900, 900 - 300 = 600, 600 + 500 =
    // 1100.
    EXPECT_EQ(chain(), (Rows{{"CJ1", "1", "900"}, {number, "1", "600"}, {"CJ2", "1", "1100"}}));
    EXPECT_EQ(rows("select fp_checker, fp_chkrq from jxc_fpdjb where gl_djh=?", {number}),
              (Rows{{"admin", "2026-12-16"}}));

    // Excluding a document row takes it out of the chain into the pending list.
    ASSERT_TRUE(ExcludeInvoiceRow(PartySide::Supplier, idOf("CJ1")));
    // Without CJ1 the chain starts at the entry: 0 - 300 = -300, then -300 + 500 = 200. CJ1 keeps
    // its old 900, which no longer feeds the rows after it.
    EXPECT_EQ(chain(), (Rows{{"CJ1", "0", "900"}, {number, "1", "-300"}, {"CJ2", "1", "200"}}));
    InvoiceFilter f;
    f.from = "2026-12-01";
    f.to = "2026-12-16";
    // The pending summary gives CJ1's due amount of 1000, not the 900 left after what was
    // invoiced.
    EXPECT_EQ(all(ListPendingInvoiceSummary(f)), (Rows{{"100001", QStringLiteral("普通供货商"), "1000"}}));
    const Rows pending = all(ListPendingInvoices(f));
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0][1], "CJ1");
    // Approved rows can neither be changed nor deleted; document rows never are.
    EXPECT_FALSE(DeleteInvoiceEntry(PartySide::Supplier, idOf(number)));
    EXPECT_FALSE(DeleteInvoiceEntry(PartySide::Supplier, idOf("CJ1")));
    EXPECT_FALSE(EditInvoiceEntry(PartySide::Supplier, idOf(number), entry(1)));

    // A balance spoilt by hand is repaired by the recalculation.
    RunSql("update jxc_fpdjb set fp_ljje=12345 where gl_djh='CJ2'");
    // No party is named, and the recalculation still reaches this supplier's rows. It skips the
    // pending CJ1, so CJ2 returns to 200 and not to 1100.
    const Outcome o = RecalcInvoiceRegister(PartySide::Supplier, QString(), "2026-12-01");
    EXPECT_TRUE(o);
    EXPECT_EQ(o.text, QStringLiteral("重新计算完成！"));
    EXPECT_EQ(chain(), (Rows{{"CJ1", "0", "900"}, {number, "1", "-300"}, {"CJ2", "1", "200"}}));

    ASSERT_TRUE(ApproveInvoiceRow(PartySide::Supplier, idOf("CJ1")));
    EXPECT_EQ(chain(), (Rows{{"CJ1", "1", "900"}, {number, "1", "600"}, {"CJ2", "1", "1100"}}));
}

TEST_F(Invoices, EntriesAreRefusedChangedAndDeletedWhilePending) {
    struct Case {
        InvoiceEntryInput in;
        QString refusal;
    };
    InvoiceEntryInput noParty = entry(5), noHandler = entry(5);
    noParty.party.clear();
    noHandler.handler.clear();
    for (const Case& c :
         {Case{noParty, QStringLiteral("请选择客户！")}, Case{entry(0), QStringLiteral("开票金额不能为0！")},
          Case{noHandler, QStringLiteral("经办人不能为空！")}}) {
        const Outcome o = AddInvoiceEntry(PartySide::Customer, c.in);
        EXPECT_FALSE(o);
        EXPECT_EQ(o.text, c.refusal);
    }
    // chain() and this count include pending rows, so a refused entry that had been stored all the
    // same would show.
    EXPECT_EQ(value("select count(*) from jxc_fpdjb"), "0");

    docRow("kh", "XS1", "2026-12-01", 800, 0);
    QString number;
    // A negative entry raises what is to be invoiced.
    ASSERT_TRUE(AddInvoiceEntry(PartySide::Customer, entry(-50), &number));
    EXPECT_EQ(number, "XP26120610001");
    InvoiceEntryInput changed = entry(70, "2026-12-08");
    changed.invoiceNo = "NO2";
    // The entry is still pending, so it may be changed. Its number keeps the date of the first
    // save, 261206, although the entry moves to 12-08.
    ASSERT_TRUE(EditInvoiceEntry(PartySide::Customer, idOf(number), changed));
    const InvoiceEntryView v = LoadInvoiceEntry(idOf(number));
    EXPECT_EQ(QStringList({v.number, v.date, v.invoiceNo, v.amount.toString(), v.partyName, v.handlerSn}),
              QStringList({number, "2026-12-08", "NO2", "70", QStringLiteral("普通客户"), "100001"}));
    EXPECT_EQ(lastLog(), QStringLiteral("修改开票，客户：普通客户，金额：70"));
    ASSERT_TRUE(DeleteInvoiceEntry(PartySide::Customer, idOf(number)));
    EXPECT_EQ(chain(), (Rows{{"XS1", "1", "800"}}));

    // Approved on saving when documents are.
    SysParams().cs_shdj = "1";
    ASSERT_TRUE(AddInvoiceEntry(PartySide::Customer, entry(300, "2026-12-02"), &number));
    EXPECT_EQ(chain(), (Rows{{"XS1", "1", "800"}, {number, "1", "500"}}));
    // Approved on saving, the row carries its own date, 2026-12-02, as approval date. A separate
    // approval uses the clock's day instead.
    EXPECT_EQ(rows("select fp_checker, fp_chkrq from jxc_fpdjb where gl_djh=?", {number}),
              (Rows{{"admin", "2026-12-02"}}));
}

TEST_F(Invoices, TheRegisterShowsOpeningRowsAndTheSummary) {
    docRow("ghs", "CJ1", "2026-11-20", 1000, 0);
    docRow("ghs", "CJ2", "2026-11-20", 200, 50); // same day, later id: the opening row's source
    docRow("ghs", "CJ3", "2026-12-05", 300, 100);
    docRow("ghs", "CJ4", "2026-12-06", 999, 0, 0); // pending
    InvoiceFilter f;
    f.from = "2026-12-01";
    f.to = "2026-12-16";
    const Rows reg = all(ListInvoiceRegister(f));
    ASSERT_EQ(reg.size(), 2);
    // The first column is left out of the comparison. The opening balance is 1000 + (200 - 50) =
    // 1150, and the row is dated on the first day of the period, not on CJ2's day.
    EXPECT_EQ(reg[0].mid(1),
              (QStringList{"100001", QStringLiteral("普通供货商"), "2026-12-01", "", "", "1150", "0", "0",
                           "1150", QStringLiteral("期初应开"),
                           value("select u_name from jxc_user where u_sn='100001'"), "", "1"}));
    // The balance goes on from the opening row: 1150 + 300 - 100 = 1350. CJ4 is pending, so its
    // 999 appears neither here nor in the summary.
    EXPECT_EQ(reg[1].mid(4, 6), (QStringList{"CJ3", "", "0", "300", "100", "1350"}));
    EXPECT_EQ(all(ListInvoiceRegisterSummary(f)),
              (Rows{{"100001", QStringLiteral("普通供货商"), "1150", "300", "100", "1350"}}));
    f.text = "CJ9";
    // When the text matches no row, the party drops out altogether; its opening balance alone does
    // not keep it in the summary.
    EXPECT_EQ(all(ListInvoiceRegisterSummary(f)), Rows{});
}

TEST_F(Invoices, ExcludingAndRecalculatingNeedTheApprovalRight) {
    const qint64 id = docRow("ghs", "CJ1", "2026-12-01", 1000, 0);
    // The role's wlzk has thirteen ones. The fourteenth place is what these three operations ask
    // for, as the longer string further down shows.
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) values "
           "('100009', "
           "'clerk', '', '', '', '1111111111111', '', '', '', '')");
    loginAs("clerk", "100009", "100009");
    const Rows before = chain();
    // The braces run all three calls before the first check, so the comparison of the chain
    // afterwards covers them together.
    for (const Outcome& o :
         {ApproveInvoiceRow(PartySide::Supplier, id), ExcludeInvoiceRow(PartySide::Supplier, id),
          RecalcInvoiceRegister(PartySide::Supplier, "100001", "2026-12-01")}) {
        EXPECT_FALSE(o);
        EXPECT_TRUE(o.text.startsWith(QStringLiteral("您没有权限进行"))) << o.text.toStdString();
    }
    EXPECT_EQ(chain(), before);
    // One more place in the string is enough, and it takes effect without a new login.
    RunSql("update jxc_role set wlzk='11111111111111' where r_sn='100009'");
    EXPECT_TRUE(ExcludeInvoiceRow(PartySide::Supplier, id));
    EXPECT_EQ(chain(), (Rows{{"CJ1", "0", "1000"}}));
}
