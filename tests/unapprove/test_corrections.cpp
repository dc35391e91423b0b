// The orders in which a shop corrects its mistakes, driven through the real approvals and
// cancellations of every kind that moves serials: each order ends with the serials, the warehouse
// stock, the ledger's running balance and the goods' stock agreeing.
#include "core/bsby.h"
#include "core/cfkb.h"
#include "core/kcdb.h"
#include "dataaccess.h"
#include "monthrows.h"
#include "docregistry.h"
#include "transaction.h"
#include "unapprovefixture.h"

namespace {
using Row = QStringList;
const QString A = "100001", B = "100002";
const QString kDate = "2026-12-10";

DocAsker yes() {
    return [](const QString&, const QString&) { return true; };
}

class Corrections : public UnapproveTest {
protected:
    void SetUp() override {
        UnapproveTest::SetUp();
        InstallDocSteps();
        inventory::InstallTransferSteps();
        inventory::InstallAdjustSteps();
        inventory::InstallAssemblySteps();
        // The phone P1 with S-1 and S-2 in A; the split goods K1 (a kit with serial K-1) in A.
        addGoods("P1", "phone", 500);
        openingRow("P1", A, "2026-12-01", 2, 500);
        setStock("P1", A, 2, 500);
        addSerial("P1", A, "S-1", 1);
        addSerial("P1", A, "S-2", 1);
        addGoods("K1", "kit", 800);
        openingRow("K1", A, "2026-12-01", 1, 800);
        setStock("K1", A, 1, 800);
        addSerial("K1", A, "K-1", 1);
        settleMonths();
    }
    void TearDown() override {
        // The other tests of the binary know these kinds without the inventory's approvals.
        for (const char* code : {"DB", "BS", "BY", "CF", "KB"})
            UnregisterDocKind(code);
        UnapproveTest::TearDown();
    }

    // One pending document of the kind moving the serial of P1 (K1 for the split's source), written as
    // the windows save it; returns its header id.
    static qint64 write(const QString& kind, const QString& no, const QString& serial, const QString& wh,
                        const QString& date = kDate, const QString& goods = "P1") {
        const Line phone(goods, 1, 900, -1, serial, 500);
        Doc d;
        d.number = no;
        d.date = date;
        d.warehouse = wh;
        d.lines = {phone};
        if (kind == "CJ") {
            d.lines = {Line(goods, 2, 60, -1, serial)};
            d.due = d.paid = 120;
            return addPurchase(d);
        }
        if (kind == "XS") {
            d.due = d.paid = 900;
            return addSale(d);
        }
        if (kind == "XT") {
            d.due = d.paid = -900;
            return addSalesReturn(d);
        }
        if (kind == "CT") {
            d.lines = {Line(goods, 1, 55, -1, serial)};
            d.due = d.paid = -55;
            return addPurchaseReturn(d);
        }
        if (kind == "DB") {
            RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq, u_sn, "
                   "a_name) values (?, ?, ?, ?, 0, '', '', '100001', 'admin')",
                   {no, wh, wh == A ? B : A, date});
            RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name, g_xlh) values (?, ?, "
                   "1, 500, 900, 500, 'admin', ?)",
                   {no, goods, serial});
            return value("select max(id) from jxc_kcdbd").toLongLong();
        }
        if (kind == "BS" || kind == "BY") {
            const QString p = kind.toLower();
            RunSql("insert into jxc_" + p + "d (gl_djh, ck_sn, " + p + "_" + p + "rq, u_sn, " + p +
                       "_note, a_name, " + p + "_status) values (?, ?, ?, '100001', '', 'admin', 0)",
                   {no, wh, date});
            RunSql("insert into jxc_" + p + "sp (gl_djh, g_sn, " + p + "_sl, " + p + "_dj, " + p + "_zje, g_xlh, "
                       "a_name) values (?, ?, 1, 500, 500, ?, 'admin')",
                   {no, goods, serial});
            return value("select max(id) from jxc_" + p + "d").toLongLong();
        }
        // A split of the kit K1 (its serial) into the goods given, with the serial given.
        RunSql("insert into jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, u_sn, a_name, cf_note, t_ph, "
               "cf_status) values (?, ?, ?, 'K1', 800, 1, '100001', 'admin', '', 'K-1', 0)",
               {no, wh, date});
        RunSql("insert into jxc_cfsp (gl_djh, g_sn, ck_sn, cf_sl, cf_dj, cf_zje, g_xlh, a_name) values (?, ?, ?, "
               "1, 800, 800, ?, 'admin')",
               {no, goods, wh, serial});
        return value("select max(id) from jxc_cfd").toLongLong();
    }

    // Stock per warehouse = serials in stock there = the ledger's running balance, and the goods'
    // stock their sum.
    static void expectAgreement(const QString& goods, const std::string& where) {
        double total = 0;
        for (const QString& wh : {A, B}) {
            const QString shelf = num("select coalesce(sum(kc_sl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {goods, wh});
            const QString book = num("select coalesce(sum(kc_zsl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {goods, wh});
            const QString serials =
                value("select count(*) from jxc_tkc where g_sn=? and ck_sn=? and t_sl=1", {goods, wh});
            QString ledger = num("select gl_kc from jxc_goodslist where g_sn=? and ck_sn=? order by gl_kdrq desc, id "
                                 "desc limit 1",
                                 {goods, wh});
            if (ledger.isEmpty()) ledger = "0";
            EXPECT_EQ(shelf, serials) << where << " " << goods.toStdString() << " in " << wh.toStdString();
            EXPECT_EQ(book, serials) << where << " " << goods.toStdString() << " in " << wh.toStdString();
            EXPECT_EQ(ledger, serials) << where << " " << goods.toStdString() << " in " << wh.toStdString();
            total += shelf.toDouble();
        }
        EXPECT_EQ(value("select g_kc from jxc_goods where g_sn=?", {goods}).toDouble(), total) << where;
        // No serial stands in stock twice.
        EXPECT_EQ(value("select count(*) from (select t_xlh from jxc_tkc where g_sn=? and t_sl=1 group by t_xlh "
                        "having count(*)>1) d",
                        {goods}),
                  "0")
            << where;
    }
};
} // namespace

// Each order: documents approved (kind, number, serial, warehouse), then cancellations in turn, each
// either done or refused naming the serial and the later document; at the end every serial of P1
// stands where the approved documents put it.
TEST_F(Corrections, SerialsStayWhereTheApprovedDocumentsPutThem) {
    struct Doc1 {
        QString kind, no, serial, warehouse;
    };
    struct Cancel {
        QString no;
        QString laterDoc; // empty: the cancellation goes through; else the document named in the refusal
        QString serial;
    };
    struct Case {
        const char* name;
        QList<Doc1> docs;
        QList<Cancel> cancels;
        QList<Row> serialsAfter; // ck_sn, t_xlh, t_sl of P1
    };
    const QList<Case> cases = {
        {"sale, return, resale, cancel the return",
         {{"XS", "XS1", "S-1", A}, {"XT", "XT1", "S-1", A}, {"XS", "XS2", "S-1", A}},
         {{"XT1", "XS2", "S-1"}},
         {{A, "S-1", "0"}, {A, "S-2", "1"}}},
        {"sale, return, cancel the sale",
         {{"XS", "XS1", "S-1", A}, {"XT", "XT1", "S-1", A}},
         {{"XS1", "XT1", "S-1"}},
         {{A, "S-1", "1"}, {A, "S-2", "1"}}},
        {"sale, return, cancel the return, cancel the sale",
         {{"XS", "XS1", "S-1", A}, {"XT", "XT1", "S-1", A}},
         {{"XT1", "", ""}, {"XS1", "", ""}},
         {{A, "S-1", "1"}, {A, "S-2", "1"}}},
        {"transfer, sale in the receiving warehouse, cancel the transfer",
         {{"DB", "DB1", "S-1", A}, {"XS", "XS1", "S-1", B}},
         {{"DB1", "XS1", "S-1"}},
         {{A, "S-2", "1"}, {B, "S-1", "0"}}},
        {"transfer, transfer back, cancel the first",
         {{"DB", "DB1", "S-1", A}, {"DB", "DB2", "S-1", B}},
         {{"DB1", "DB2", "S-1"}, {"DB2", "", ""}, {"DB1", "", ""}},
         {{A, "S-1", "1"}, {A, "S-2", "1"}}},
        {"loss, overflow of the same serial, cancel the loss",
         {{"BS", "BS1", "S-2", A}, {"BY", "BY1", "S-2", A}},
         {{"BS1", "BY1", "S-2"}},
         {{A, "S-1", "1"}, {A, "S-2", "1"}}},
        {"purchase return, overflow of the serial, cancel the return",
         {{"CT", "CT1", "S-2", A}, {"BY", "BY1", "S-2", A}},
         {{"CT1", "BY1", "S-2"}},
         {{A, "S-1", "1"}, {A, "S-2", "1"}}},
        {"split into a phone, sale of it, cancel the split",
         {{"CF", "CF1", "S-9", A}, {"XS", "XS1", "S-9", A}},
         {{"CF1", "XS1", "S-9"}},
         {{A, "S-1", "1"}, {A, "S-2", "1"}, {A, "S-9", "0"}}},
        {"sale, return, resale, cancel the resale and the return",
         {{"XS", "XS1", "S-1", A}, {"XT", "XT1", "S-1", A}, {"XS", "XS2", "S-1", A}},
         {{"XS2", "", ""}, {"XT1", "", ""}},
         {{A, "S-1", "0"}, {A, "S-2", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each order starts from the same shop: its work is rolled back at the end.
        Transaction order;
        for (const Doc1& d : c.docs) {
            const ApprovalOutcome a = ApproveDoc(d.kind, write(d.kind, d.no, d.serial, d.warehouse), yes());
            ASSERT_TRUE(a.ok) << d.no.toStdString() << ": " << a.text.toStdString();
        }
        for (const Cancel& x : c.cancels) {
            const QString kind = x.no.left(2);
            const ApprovalOutcome o = CancelApproval(kind, x.no, yes());
            if (x.laterDoc.isEmpty()) {
                EXPECT_TRUE(o.ok) << x.no.toStdString() << ": " << o.text.toStdString();
            } else {
                EXPECT_FALSE(o.ok) << x.no.toStdString();
                if (kind != "CT") // the purchase return's own refusal: the serial is back in stock
                    EXPECT_EQ(o.text, SerialMovedSinceText(x.no, x.serial, x.laterDoc));
                else
                    EXPECT_TRUE(o.text.contains(x.serial)) << o.text.toStdString();
            }
        }
        EXPECT_EQ(rows("select ck_sn, t_xlh, t_sl from jxc_tkc where g_sn='P1' order by ck_sn, t_xlh"), c.serialsAfter);
        expectAgreement("P1", c.name);
        expectAgreement("K1", c.name);
        order.rollback();
    }
}

namespace {
// The same kinds dated back two months and into goods without stock: month rows of October to
// December on both warehouses, a goods item E1 whose empty stock row in A keeps its cost (77) and
// average (88), and E2 whose only unit (in A at 40) a purchase return can take.
class RoundTrips : public Corrections {
protected:
    void SetUp() override {
        UnapproveTest::SetUp();
        InstallDocSteps();
        inventory::InstallTransferSteps();
        inventory::InstallAdjustSteps();
        inventory::InstallAssemblySteps();
        addGoods("P1", "phone", 500);
        openingRow("P1", A, "2026-09-01", 2, 500);
        setStock("P1", A, 2, 500);
        addSerial("P1", A, "S-1", 1);
        addSerial("P1", A, "S-2", 1);
        addSerial("P1", A, "S-3", 0); // sold long ago: a return or an overflow may bring it back
        addGoods("K1", "kit", 800);
        openingRow("K1", A, "2026-09-01", 1, 800);
        setStock("K1", A, 1, 800);
        addSerial("K1", A, "K-1", 1);
        addGoods("E1", "empty", 88);
        setStock("E1", A, 0, 77);
        addGoods("E2", "last", 40);
        openingRow("E2", A, "2026-09-01", 1, 40);
        setStock("E2", A, 1, 40);
        InitMonthStockRows("2026-10");
        InitMonthStockRows("2026-11");
        settleMonths();
    }
    // Every month row is what a recomputation would write: the ledger at the month's end, the stock now
    // for the current month.
    static void expectMonthsMatch(const std::string& where) {
        for (const QString& wh : {A, B})
            for (const QString& m : {QString("2026-10"), QString("2026-11"), QString("2026-12")}) {
                const MonthStockTotal t = MonthStockTotalOf(wh, m);
                EXPECT_EQ((QStringList{num("select js_sl from jxc_kcjs where js_rq=? and ck_sn=?", {m, wh}),
                                       num("select js_zje from jxc_kcjs where js_rq=? and ck_sn=?", {m, wh})}),
                          (QStringList{t.quantity.toString(), t.value.toString()}))
                    << where << " " << m.toStdString() << " " << wh.toStdString();
            }
    }
    static Snapshot tables() {
        Snapshot s = snapshot();
        // A serial row taken out and put back is a new row: compared by its content.
        s["serials"] = rows("select g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele from jxc_tkc order by g_sn, ck_sn, t_xlh");
        return s;
    }
};
} // namespace

// Each kind approved and cancelled, dated two months back and into goods with no stock: the month rows
// of every later month follow the ledger after the approval, and the cancellation leaves every table
// as it was, costs, averages, empty stock rows and serial arrival days included.
TEST_F(RoundTrips, ApproveThenCancelRestoresEveryTable) {
    struct Case {
        QString kind, serial, warehouse, goods;
    };
    const QList<Case> cases = {
        {"CJ", "", A, "E1"},   {"CT", "", A, "E2"},   {"CT", "S-2", A, "P1"}, {"XS", "S-1", A, "P1"},
        {"XT", "S-3", A, "P1"}, {"DB", "S-1", A, "P1"}, {"BS", "S-2", A, "P1"}, {"BY", "S-3", A, "P1"},
        {"CF", "", A, "E1"},   {"CF", "S-9", A, "P1"},
    };
    for (const QString& date : {QString("2026-10-15"), QString("2026-12-10")})
        for (const Case& c : cases) {
            SCOPED_TRACE((c.kind + " " + c.goods + " " + date).toStdString());
            Transaction order;
            const QString no = c.kind + "9";
            const qint64 id = write(c.kind, no, c.serial, c.warehouse, date, c.goods);
            const Snapshot before = tables();
            const ApprovalOutcome a = ApproveDoc(c.kind, id, yes());
            ASSERT_TRUE(a.ok) << a.text.toStdString();
            expectMonthsMatch("approved");
            const ApprovalOutcome x = CancelApproval(c.kind, no, yes());
            ASSERT_TRUE(x.ok) << x.text.toStdString();
            expectMonthsMatch("cancelled");
            expectSame(before, tables());
            order.rollback();
        }
}

// After the year-end closing of 2026 a document dated in that year is neither approved nor cancelled:
// the closing's carry-over rows stand for everything up to its last day. A later date still posts.
TEST_F(Corrections, NoPostingInsideAClosedYear) {
    const qint64 sold = write("XS", "XS1", "S-1", A);
    ASSERT_TRUE(ApproveDoc("XS", sold, yes()).ok);
    const qint64 pending = write("XS", "XS2", "S-2", A);
    RunSql("insert into jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je) values ('2027-01-02', '2026', "
           "'x', 0, 0, 0)");
    const Snapshot before = snapshot();
    const ApprovalOutcome a = ApproveDoc("XS", pending, yes());
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, QStringLiteral("单据日期在已经年终结转的2026年内，不能审核！"));
    const ApprovalOutcome c = CancelApproval("XS", "XS1", yes());
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.text, QStringLiteral("单据日期在已经年终结转的2026年内，不能取消审核！"));
    expectSame(before, snapshot());

    RunSql("update jxc_lsxsd set ls_xsrq='2027-01-05' where gl_djh='XS2'");
    EXPECT_TRUE(ApproveDoc("XS", pending, yes()).ok);
}
