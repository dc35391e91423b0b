// Held sales: parked with every line column, taken up again after a restart by the same or another
// cashier and paid exactly as a sale that was never parked; the start-up purge of earlier days.
#include "clock.h"
#include "core/heldsales.h"
#include "core/posfk.h"
#include "core/posxs.h"
#include "dataaccess.h"
#include "posfixture.h"
#include "session.h"
#include "transaction.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Adds a discounted member level and a second operator to the phone and the case. fill() builds
// the same sale each time, pay() settles it in cash and dump() turns the touched tables into text,
// so that two ways of selling can be compared row by row.
class HeldSales : public PosTest {
protected:
    void SetUp() override {
        PosTest::SetUp();
        addPhoneAndCase();
        RunSql("update jxc_kcsp set kc_zsl = kc_sl");
        // Unlike the counter shop's level, this one gives a real discount, so a discount lost in
        // parking would show in the amounts.
        addLevel("100002", QStringLiteral("金卡"), "0.9");
        addMember("100002", "HY100001", "66", "100002");
        RunSql("update jxc_user set u_xspl = 0");
        // The cashier has role 100001, the same role number that the fixture puts into the
        // session.
        RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'cashier', '100001', '')");
    }
    // A phone with its serial and two cases at a typed amount, for a member, in warehouse 100001.
    void fill(OpenSale& s) {
        s.warehouseSn = "100001";
        s.start();
        ASSERT_TRUE(s.attachMember("HY100001", "66"));
        ASSERT_TRUE(s.scan("860000000000011"));
        ASSERT_TRUE(s.scan("SJK"));
        const QList<PosSaleLine> l = s.lines();
        ASSERT_EQ(l.size(), 2);
        // 25 × 0.9 × 2 would be 45.00, but 44.99 is saved as if typed. Any step that recalculates
        // the line instead of carrying its amount is off by a cent and gets noticed.
        ASSERT_TRUE(s.saveLine(l[1].id, Decimal(25), Decimal::fromString("0.9"), Decimal(2), Decimal::fromString("44.99")));
        // The goods row says 黑. A different colour on the line shows whether holding and resuming
        // keep the line's own value or fetch it from the goods again.
        RunSql("update jxc_lsxssp set color_name = ? where g_sn = '10010001'", {QStringLiteral("金色")});
    }
    static PosPaidSale pay(const OpenSale& s) {
        PosPayment p;
        p.kind = PosPayKind::Cash;
        p.due = Decimal::fromString(s.total());
        // More than the 1844.09 that fill() comes to, so the cash covers the sale.
        p.tendered = Decimal(3000);
        return PayPosSale({s.docNo, s.warehouseSn, "100001", s.member.cardNo}, p);
    }
    // Every row the sale touched, without the autonumbers (id2 is the line's id carried into the ledger).
    static QStringList dump() {
        // Each row becomes its table name followed by column=value pairs, so a mismatch names the
        // column at fault. Ordering by id keeps the rows in a stable order although the ids
        // themselves are left out.
        QStringList out;
        for (const char* table : {"jxc_lsxssp", "jxc_posxssp", "jxc_posxsd", "jxc_lsxsd", "jxc_goodslist", "jxc_kcsp",
                                  "jxc_tkc", "jxc_hyxx", "jxc_xjyh", "jxc_ysyfk", "jxc_goods"}) {
            QSqlQuery q = SelectSql(QStringLiteral("select * from %1 order by id").arg(QLatin1String(table)));
            while (q.next()) {
                QStringList row{QLatin1String(table)};
                const QSqlRecord r = q.record();
                for (int c = 0; c < r.count(); ++c)
                    if (r.fieldName(c).compare(QLatin1String("id"), Qt::CaseInsensitive) != 0 &&
                        r.fieldName(c).compare(QLatin1String("id2"), Qt::CaseInsensitive) != 0)
                        row << r.fieldName(c) + "=" + ValueText(q.value(c));
                out << row.join('|');
            }
        }
        return out;
    }
};
} // namespace

TEST_F(HeldSales, HeldRestartedResumedAndPaidEqualsTheSalePaidAtOnce) {
    QStringList straight;
    {
        Transaction t; // rolled back: the second run starts from the same shop
        OpenSale s;
        fill(s);
        ASSERT_TRUE(pay(s).outcome);
        // The dump has to be taken inside this block, because leaving it rolls the paid sale back.
        straight = dump();
    }
    ASSERT_TRUE(value("select count(*) from jxc_posxsd") == "0");

    OpenSale before;
    fill(before);
    // Number and lines are copied first, since a successful hold empties the sale object.
    const QString number = before.docNo;
    const QList<PosSaleLine> open = before.lines();
    const Outcome held = HoldPosSale(before, "100001");
    ASSERT_TRUE(held);
    EXPECT_EQ(held.text, QStringLiteral("挂单成功！"));
    EXPECT_FALSE(before.hasLines());
    // The phone at 1999 × 0.9 = 1799.10 plus the case at 44.99 gives 1844.09, with nothing paid
    // yet.
    EXPECT_EQ(rows("select hy_sn, pos_xsrq, pos_yfje, pos_sfje, pos_note, a_name, u_sn, ck_sn from jxc_posxsd"),
              (QList<QStringList>{{"100002", "2026-12-16", "1844.09", "0", "gd", "admin", "100001", "100001"}}));
    // The number stays taken: the next sale draws another one.
    OpenSale next;
    next.start();
    EXPECT_NE(next.docNo, number);

    // A restart: nothing of the parked sale is left in memory; the same day's hold survives the purge.
    setParam("cs_poshooktoday", 1);
    EXPECT_EQ(PurgeHeldPosSales(), 0);
    OpenSale after;
    // Deliberately another warehouse than the held one: resuming must bring 100001 back.
    after.warehouseSn = "100002";
    after.start();
    const QList<HeldSale> list = FindHeldSales("2026-12-16", "2026-12-16", "");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].cardNo, "HY100001");
    EXPECT_EQ(list[0].memberName, QStringLiteral("会员100002"));
    QString salesman;
    ASSERT_TRUE(ResumeHeldSale(number, after, &salesman));
    EXPECT_EQ(after.docNo, number);
    EXPECT_EQ(after.warehouseSn, "100001");
    EXPECT_EQ(salesman, "100001");
    EXPECT_EQ(after.member.cardNo, "HY100001");
    // Level discount and balance must return with the member, not just the card number, because
    // payment follows in this same sale.
    EXPECT_EQ(after.member.levelDiscount, Decimal::fromString("0.9"));
    EXPECT_EQ(after.member.balance, Decimal::fromString("88.5"));
    const QList<PosSaleLine> back = after.lines();
    // Stops the test on a size mismatch, as the loop below indexes both lists by the first one's
    // length.
    ASSERT_EQ(back.size(), open.size());
    for (int i = 0; i < open.size(); ++i) {
        const PosSaleLine &a = open[i], &b = back[i];
        EXPECT_EQ(QStringList({a.goodsSn, a.color, a.serial, a.price.toString(), a.discount.toString(),
                               a.quantity.toString(), a.amount.toString()}),
                  QStringList({b.goodsSn, b.color, b.serial, b.price.toString(), b.discount.toString(),
                               b.quantity.toString(), b.amount.toString()}));
    }
    // Resuming moves the sale: header and lines leave the held tables, so it cannot be taken up
    // twice.
    EXPECT_EQ(value("select count(*) from jxc_posxsd"), "0");
    EXPECT_EQ(value("select count(*) from jxc_posxssp"), "0");
    ASSERT_TRUE(pay(after).outcome);
    // The dump covers the held tables as well as stock, serials, member and ledgers, so leftovers
    // of the parking would show up here too.
    EXPECT_EQ(dump().join('\n').toStdString(), straight.join('\n').toStdString());
}

TEST_F(HeldSales, AnotherCashierTakesItUpUnderHisName) {
    OpenSale s;
    fill(s);
    ASSERT_TRUE(HoldPosSale(s, "-1"));
    // A hold given "-1" as salesman reads back with an empty u_sn.
    EXPECT_EQ(value("select u_sn from jxc_posxsd"), "");
    session().CurOperName = "cashier";
    OpenSale mine;
    mine.warehouseSn = "100001";
    mine.start();
    ASSERT_TRUE(mine.scan("SJK"));
    // Not while his own sale has lines.
    EXPECT_EQ(ResumeHeldSale(s.docNo, mine).text, kResumeWhileSellingText);
    mine.deleteAll();
    // The same hold succeeds once his own line is deleted, so the refusal above left it untouched.
    ASSERT_TRUE(ResumeHeldSale(s.docNo, mine));
    EXPECT_EQ(mine.lines().size(), 2);
    // The sale was entered and held while admin was in the session; its lines must now carry the
    // name of the cashier who resumed it.
    EXPECT_EQ(value("select count(*) from jxc_lsxssp where a_name <> 'cashier'"), "0");
    // A second till that still lists it finds it gone.
    OpenSale other;
    other.start();
    session().CurOperName = "admin";
    EXPECT_EQ(ResumeHeldSale(s.docNo, other).text, QStringLiteral("该挂单已被解挂或删除！"));
    // An empty sale holds nothing.
    EXPECT_FALSE(HoldPosSale(other, "100001"));
    EXPECT_EQ(value("select count(*) from jxc_posxsd"), "0");
}

TEST_F(HeldSales, SearchByMemberAndPeriodAndTheStartUpPurge) {
    OpenSale a;
    fill(a);
    ASSERT_TRUE(HoldPosSale(a, "100001"));
    // This second sale has no member, which lets the member filter tell the two apart.
    OpenSale b;
    b.warehouseSn = "100001";
    b.start();
    ASSERT_TRUE(b.scan("SJK"));
    ASSERT_TRUE(HoldPosSale(b, "100001"));
    // One held yesterday, by hand.
    RunSql("update jxc_posxsd set pos_xsrq = '2026-12-15' where gl_djh = ?", {b.docNo});

    // Sale a lies on the 16th with a member, b on the 15th without one. "hy1" finds card HY100001
    // regardless of case and "会员" matches the member's name. "%" and "_" find nothing, so they
    // must be taken as plain characters and not as SQL wildcards.
    struct Case {
        const char *from, *to, *member;
        int found;
    } cases[] = {{"2026-12-16", "2026-12-16", "", 1},   {"2026-12-15", "2026-12-16", "", 2},
                 {"2026-12-15", "2026-12-16", "hy1", 1}, {"2026-12-15", "2026-12-16", "会员", 1},
                 {"2026-12-15", "2026-12-16", "%", 0},   {"2026-12-15", "2026-12-16", "_", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FindHeldSales(c.from, c.to, QString::fromUtf8(c.member)).size(), c.found) << c.member;
    const QList<HeldSaleLine> lines = HeldSaleLines(a.docNo);
    ASSERT_EQ(lines.size(), 2);
    // The net price is 25 × 0.9 = 22.5, while the amount stays at the typed 44.99 and not 2 × 22.5
    // = 45.
    EXPECT_EQ(lines[1].netPrice, Decimal::fromString("22.5"));
    EXPECT_EQ(lines[1].amount, Decimal::fromString("44.99"));

    // With the parameter at 0 even yesterday's hold survives; at 1 the purge removes b and leaves
    // today's a.
    setParam("cs_poshooktoday", 0);
    EXPECT_EQ(PurgeHeldPosSales(), 0);
    EXPECT_EQ(value("select count(*) from jxc_posxsd"), "2");
    setParam("cs_poshooktoday", 1);
    EXPECT_EQ(PurgeHeldPosSales(), 1);
    EXPECT_EQ(rows("select gl_djh from jxc_posxsd"), (QList<QStringList>{{a.docNo}}));
    // The purge has to take the lines along with the header, or they would stay behind without a
    // sale.
    EXPECT_EQ(value("select count(*) from jxc_posxssp where gl_djh = ?", {b.docNo}), "0");
    DeleteHeldSale(a.docNo);
    EXPECT_EQ(value("select count(*) from jxc_posxssp"), "0");
    EXPECT_EQ(value("select count(*) from jxc_posxsd"), "0");
}
