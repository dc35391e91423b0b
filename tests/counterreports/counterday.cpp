/*
 * Builds one day of counter trade on a fixed clock for the report tests to read back. SetUp first
 * extends the base fixture with a member, goods classes and two more operators, then rings up two
 * sales, holds a third and takes goods back. The clock and the session are shared state: pay()
 * sets both, and they stay as it left them until at() or as() changes them. The order matters,
 * because the sales need the member and operators, and the return needs the member sale's number
 * and the supervisor.
 */
#include "counterday.h"
#include "clock.h"
#include "core/heldsales.h"
#include "core/posfk.h"
#include "core/posth.h"
#include "core/posxs.h"
#include "dataaccess.h"
#include "session.h"

void CounterDay::at(const QString& time) {
    // A text in another form gives an invalid QDateTime, which would be handed on to the clock as
    // it is.
    Clock::setFixed(QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void CounterDay::as(const QString& cashier) {
    // Code and role are looked up by name, so the operator's jxc_admin row has to exist before
    // this call. The clock is left alone.
    session().CurOperName = cashier;
    session().CurOperSn = value("select a_sn from jxc_admin where a_name=?", {cashier});
    session().CurRoleSn = value("select r_sn from jxc_admin where a_name=?", {cashier});
}

QString CounterDay::pay(const QString& cashier, const QString& time, const QStringList& keys,
                        const char* roundOff, const QString& card) {
    at(time);
    as(cashier);
    OpenSale sale;
    sale.warehouseSn = "100001";
    sale.start();
    // A key given twice is scanned twice: {"SJK", "SJK"} makes two cases of 25, a total of 50.
    for (const QString& k : keys)
        EXPECT_TRUE(sale.scan(k)) << k.toStdString();
    if (!card.isEmpty()) {
        // The password is fixed, so a card passed to pay() must belong to a member added with
        // "66", as SetUp does.
        EXPECT_TRUE(sale.attachMember(card, "66"));
    }
    PosPayment p;
    p.kind = PosPayKind::Cash;
    p.due = Decimal::fromString(PosDueText(sale.total()));
    p.roundOff = Decimal::fromString(roundOff);
    // The cash handed over is the due less the round-off, so no change arises: 50 - 1 = 49.
    p.tendered = p.due - p.roundOff;
    const PosPaidSale r = PayPosSale({sale.docNo, sale.warehouseSn, "100001", sale.member.cardNo}, p);
    EXPECT_TRUE(r.outcome) << r.outcome.text.toStdString();
    return sale.docNo;
}

void CounterDay::SetUp() {
    PosTest::SetUp();
    addPhoneAndCase();
    RunSql("update jxc_kcsp set kc_zsl = kc_sl");
    addLevel("100002", QStringLiteral("金卡"), "1");
    addMember("100002", "HY100001", "66", "100002");
    // A phone class with a class under it, and an accessories class.
    RunSql(
        "insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values ('2000', ?, 'SJ', 1, 20)",
        {QStringLiteral("手机")});
    // gc_pid 20 is the gc_cid of class 2000, which places this class beneath it. The reports on
    // the parent class depend on that link.
    RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values ('2000100', ?, 'ZNSJ', "
           "20, "
           "21)",
           {QStringLiteral("智能手机")});
    RunSql(
        "insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values ('2001', ?, 'PJ', 1, 22)",
        {QStringLiteral("配件")});
    RunSql("update jxc_goods set gc_sn='2000100' where g_sn='10010001'");
    RunSql("update jxc_goods set gc_sn='2001' where g_sn='10010002'");
    // The second cashier, without any right of the supervisor, and a supervisor for the return.
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) values "
           "('100002', '收银员', '', '', '', '', '', '', '0000000000000000000', '')");
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'cashier', '100002', '')");
    RunSql("insert into jxc_role (r_sn, r_name, qtcz) values ('100003', '柜长', '00000000000000000001')");
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100003', 'boss', '100003', '')");
    boss = {"boss", "100003"};

    // 1999 + 25, paid in full by the member.
    memberSale = pay("admin", "2026-12-15 23:59:59", {"860000000000011", "SJK"}, "0", "HY100001");
    // Two cases, 50, of which 1 is rounded off.
    walkInSale = pay("cashier", "2026-12-16 00:00:00", {"SJK", "SJK"}, "1");
    // A held sale is no receipt.
    at("2026-12-16 09:00:00");
    OpenSale held;
    held.warehouseSn = "100001";
    held.start();
    // The operator is still the cashier set by the walk-in sale, as at() changes the clock alone.
    EXPECT_TRUE(held.scan("SJK"));
    EXPECT_TRUE(HoldPosSale(held, "100001"));
    heldSale = held.docNo;
    // The member brings the case back.
    at("2026-12-16 10:00:00");
    as("admin");
    PosReturn r;
    r.prepare();
    EXPECT_TRUE(r.loadSale(memberSale));
    for (const PosReturnLine& l : r.lines())
        if (l.goodsSn != "10010002") r.deleteLine(l.id);
    // With the phone's line gone, just the case is left of the 2024 paid, so 25 is due back.
    EXPECT_EQ(r.proposedRefund().toString(2), "25.00");
    EXPECT_TRUE(r.confirm(Decimal(25), boss));
    returnNo = r.docNo;
    // A back-office sale of the phone, which no counter report counts.
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_zje, gl_lr, a_name, "
           "ck_sn, "
           "gl_fdmc) values ('xs', 'XS26121600001', '2026-12-16 08:00:00', '10010001', ?, 1, 1800, 300, "
           "'admin', "
           "'100001', '')",
           {QStringLiteral("华为手机")});
}
