// The orders in which a shop corrects its mistakes, driven through the real approvals and
// cancellations of every kind that moves serials: each order ends with the serials, the warehouse
// stock, the ledger's running balance and the goods' stock agreeing.
#include "core/bsby.h"
#include "core/cfkb.h"
#include "core/kcdb.h"
#include "dataaccess.h"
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
    static qint64 write(const QString& kind, const QString& no, const QString& serial, const QString& wh) {
        const Line phone("P1", 1, 900, -1, serial, 500);
        Doc d;
        d.number = no;
        d.date = kDate;
        d.warehouse = wh;
        d.lines = {phone};
        if (kind == "XS") {
            d.due = d.paid = 900;
            return addSale(d);
        }
        if (kind == "XT") {
            d.due = d.paid = -900;
            return addSalesReturn(d);
        }
        if (kind == "CT") {
            d.lines = {Line("P1", 1, 500, -1, serial)};
            d.due = d.paid = -500;
            return addPurchaseReturn(d);
        }
        if (kind == "DB") {
            RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq, u_sn, "
                   "a_name) values (?, ?, ?, ?, 0, '', '', '100001', 'admin')",
                   {no, wh, wh == A ? B : A, kDate});
            RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name, g_xlh) values (?, 'P1', "
                   "1, 500, 900, 500, 'admin', ?)",
                   {no, serial});
            return value("select max(id) from jxc_kcdbd").toLongLong();
        }
        if (kind == "BS" || kind == "BY") {
            const QString p = kind.toLower();
            RunSql("insert into jxc_" + p + "d (gl_djh, ck_sn, " + p + "_" + p + "rq, u_sn, " + p +
                       "_note, a_name, " + p + "_status) values (?, ?, ?, '100001', '', 'admin', 0)",
                   {no, wh, kDate});
            RunSql("insert into jxc_" + p + "sp (gl_djh, g_sn, " + p + "_sl, " + p + "_dj, " + p + "_zje, g_xlh, "
                       "a_name) values (?, 'P1', 1, 500, 500, ?, 'admin')",
                   {no, serial});
            return value("select max(id) from jxc_" + p + "d").toLongLong();
        }
        // A split of the kit K1 (its serial) into the phone P1 with the serial given.
        RunSql("insert into jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, u_sn, a_name, cf_note, t_ph, "
               "cf_status) values (?, ?, ?, 'K1', 800, 1, '100001', 'admin', '', 'K-1', 0)",
               {no, wh, kDate});
        RunSql("insert into jxc_cfsp (gl_djh, g_sn, ck_sn, cf_sl, cf_dj, cf_zje, g_xlh, a_name) values (?, 'P1', ?, "
               "1, 800, 800, ?, 'admin')",
               {no, wh, serial});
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
