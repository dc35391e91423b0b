// Price protection and rebates of suppliers and customers: lines entered and staged, the save that
// posts cash, current account, month figure and preset prices at once, and the delete that takes
// every posting back but the prices.
#include "accountstest.h"
#include "core/rebates.h"
#include "defaults.h"
#include "monthrows.h"
#include <QSqlRecord>

namespace {
using Rows = QList<QStringList>;

// Fixture whose helpers follow a document's path: line() builds a line, enter() stages it and
// takes it under a number, input() supplies the header that SaveRebateDoc needs. postings()
// captures the booked state, so a test can compare it before and after a save, a refusal or a
// delete.
class Rebates : public AccountsTest {
protected:
    // The base set-up runs first because the goods and month rows go into the database it
    // prepares. Both goods start at purchase price 100 and sale price 150, the figures against
    // which the price checks tell a changed price from an untouched one.
    void SetUp() override {
        AccountsTest::SetUp();
        for (const char* sn : {"G1", "G2"})
            RunSql(
                "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_jj, g_sj, g_kc, g_jy, gc_sn) "
                "values (?, ?, ?, '个', 'std', 100, 150, 5, 0, '1001')",
                {sn, QStringLiteral("手机") + sn, sn});
        // postings() and monthFigure() read the rows of 2026-12, so that month must have its rows
        // before a document is saved.
        InitMonthStockRows("2026-12");
    }
    // Numbers pass through their decimal text, so 2.5 reaches Decimal as "2.5" and not as a binary
    // fraction. The defaults for the new prices, 90 and 140, differ from the stored 100 and 150,
    // so an applied price is visible.
    static RebateLine line(const QString& goods, double unit, double qty, double newBuy = 90,
                           double newSell = 140) {
        RebateLine l;
        l.goods = goods;
        l.unit = Decimal::fromString(QString::number(unit));
        l.quantity = Decimal::fromString(QString::number(qty));
        l.newBuy = Decimal::fromString(QString::number(newBuy));
        l.newSell = Decimal::fromString(QString::number(newSell));
        // Fixed figures unrelated to unit and quantity; a test that looks at the base sets its own
        // value.
        l.earlier = Decimal::fromString("100");
        l.base = Decimal::fromString("500");
        return l;
    }
    // Stages the lines and takes them under a new number of the date, as the window does.
    static QString enter(RebateKind kind, const QList<RebateLine>& lines,
                         const QString& date = "2026-12-10") {
        const QString number = NewRebateDocNo(kind, date);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in
        // functions that return void.
        for (const RebateLine& l : lines)
            EXPECT_TRUE(StageRebateLine(kind, l));
        // The number returned is the one the lines really got. It can differ from the one asked
        // for when another operator already holds that number, so callers go on with this result.
        return TakeStagedLines(kind, number, date);
    }
    // Builds a header that passes the save checks; the refusal test then blanks one field at a
    // time. Way 0 settles in cash, way 1 books to the party's account. Code 100001 serves as
    // customer and as supplier, so only the name depends on the side.
    static RebateDocInput input(RebateKind kind, const QString& number, int way) {
        const bool supplier = RebateKindOf(kind).side == PartySide::Supplier;
        RebateDocInput in;
        in.number = number;
        in.party = "100001";
        in.partyName = supplier ? QStringLiteral("普通供货商") : QStringLiteral("普通客户");
        in.date = "2026-12-10";
        in.handler = "100001";
        in.way = way;
        // The surrounding blanks are deliberate: the saved header and ledger rows are expected to
        // hold the trimmed text.
        in.note = QStringLiteral(" 说明 ");
        return in;
    }
    // Snapshot of what a save books: ledger rows, cash rows, the four month figures of each
    // warehouse and the balances of both parties. Row ids are left out, and goods prices too,
    // since a delete does not restore them. Both sides are read whatever the kind, so a posting on
    // the wrong side shows up as well.
    static Rows postings() {
        Rows all =
            rows("select gl_djh, k_ghskh, k_type, k_rq, k_yfje, k_sfje, k_ljje from jxc_ysyfk order by id");
        all += rows("select gl_djh, xj_rq, xj_je, xj_ljje, xj_kmmc from jxc_xjyh order by id");
        // coalesce makes a figure never booked equal to one booked and taken back to 0; without it
        // the two snapshots could differ by null against 0.
        all += rows("select ck_sn, coalesce(js_ghsjbje,0), coalesce(js_ghsflje,0), coalesce(js_khjbje,0), "
                    "coalesce(js_khflje,0) from jxc_kcjs where js_rq='2026-12' "
                    "order by ck_sn");
        all += rows("select kh_lwje from jxc_khxx where kh_sn='100001'");
        all += rows("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'");
        return all;
    }
    // Reads every column by position, so the expected rows also pin the number and order of the
    // columns a query returns.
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
    // A column name cannot be a bound value, so it is joined into the statement; the warehouse
    // code is bound.
    static QString monthFigure(const QString& col, const QString& ck) {
        return num("select " + col + " from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {ck});
    }
};
} // namespace

// The fixed clock stands at 2026-12-16.
TEST_F(Rebates, SavePostsCashLedgerMonthAndPricesAndDeleteReversesAllButThePrices) {
    struct Case {
        RebateKind kind;
        int way;
        const char* cash;    // xj_je
        const char* dlx;     // xj_dlx
        const char* balance; // the party's balance after saving (it was 200)
    };
    // Each kind runs once per way. Cash comes in from a supplier (35) and goes out to a customer
    // (-35), while the balance falls on both sides when the amount goes to account: 200 - 35 =
    // 165.
    const Case cases[] = {
        {RebateKind::SupplierProtection, 0, "35", "价保支付", "200"},
        {RebateKind::SupplierProtection, 1, "0", "价保存帐", "165"},
        {RebateKind::SupplierRebate, 0, "35", "返利支付", "200"},
        {RebateKind::SupplierRebate, 1, "0", "返利存帐", "165"},
        {RebateKind::CustomerProtection, 0, "-35", "价保支付", "200"},
        {RebateKind::CustomerProtection, 1, "0", "价保存帐", "165"},
        {RebateKind::CustomerRebate, 0, "-35", "返利支付", "200"},
        {RebateKind::CustomerRebate, 1, "0", "返利存帐", "165"},
    };
    const QString ck = GetDefaultWarehouseSn();
    // All cases share one database, so each round clears the ledger and cash rows and resets the
    // prices by hand; the delete at the end of the previous round leaves the preset prices in
    // place.
    for (const Case& c : cases) {
        const RebateKindDef& d = RebateKindOf(c.kind);
        SCOPED_TRACE((d.prefix + QString::number(c.way)).toStdString());
        RunSql("delete from jxc_ysyfk");
        RunSql("delete from jxc_xjyh");
        RunSql("update jxc_goods set g_jj=100, g_sj=150");
        // Dated before the document, so the document's running balance starts from 200.
        ledger(d.partyKind, "100001", "2026-12-01", "DOC1", 200, 0);
        // A later cash row follows the document's amount.
        RunSql("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje) values "
               "('2026-12-12', 'LATER', 'x', 10, ?, '1', 0)",
               {QStringLiteral("现金")});
        // The row above was inserted with a running balance of 0. Recalculating before the
        // snapshot gives it its proper balance, which is what the delete must bring back.
        RecalcCashBalances(QStringLiteral("现金"), "2000-01-01");
        const Rows before = postings();
        const QString figureBefore = monthFigure(d.monthCol, ck);

        // Two lines of one goods: the later one's prices remain; a fractional quantity stays as it is.
        const QString number =
            enter(c.kind, {line("G1", 10, 2, 91, 141), line("G1", 5, 2.5, 92, 142), line("G2", 2.5, 1)});
        // The number is the prefix, the date as 261210 and a counter that starts at 10001. The
        // second way of a kind gets the same number again, because the previous round deleted its
        // document.
        EXPECT_EQ(number, d.prefix + "26121010001");
        // 10 × 2 + 5 × 2.5 + 2.5 × 1 = 20 + 12.5 + 2.5 = 35.
        EXPECT_EQ(RebateDocAmount(c.kind, number).toString(), "35");
        ASSERT_TRUE(SaveRebateDoc(c.kind, input(c.kind, number, c.way)));

        // The header carries 35 as both due and paid whichever way is used; only the way column
        // tells cash from account. The ledger row is where the paid amount differs.
        EXPECT_EQ(rows("select gl_djh, " + d.partyCol + ", " + d.col + "_rq, " + d.col + "_yfje, " + d.col +
                       "_sfje, u_sn, " + d.col + "_note, a_name, " + d.col + "_fkfs, gl_djh2 from " +
                       d.header),
                  (Rows{{number, "100001", "2026-12-10", "35", "35", "100001", QStringLiteral("说明"),
                         "admin", QString::number(c.way), ""}}));
        const QString partyName =
            d.side == PartySide::Supplier ? QStringLiteral("普通供货商") : QStringLiteral("普通客户");
        // A cash row is written for way 1 too, with amount 0. The document's row is dated before
        // the other cash row, so its running balance equals its own amount.
        EXPECT_EQ(
            rows("select xj_rq, xj_dlx, xj_je, xj_kmmc, xj_note, ghs_sn, ghs_name, xj_chk, xj_ljje from "
                 "jxc_xjyh where gl_djh=?",
                 {number}),
            (Rows{{"2026-12-10", QString::fromUtf8(c.dlx), c.cash, QStringLiteral("现金"),
                   c.way == 0 ? d.noteCash : d.noteAccount, "100001", partyName, "1", c.cash}}));
        // The later row must move with the document: 35 + 10 = 45 for a supplier paid in cash, -35
        // + 10 = -25 for a customer, and 10 when the amount goes to account.
        EXPECT_EQ(num("select xj_ljje from jxc_xjyh where gl_djh='LATER'"),
                  (Decimal::fromString(c.cash) + Decimal::fromString("10")).toString());
        // The amount due is -35 on either side. Running balance is previous + due - paid: in cash
        // 200 - 35 + 35 = 200, to account 200 - 35 - 0 = 165.
        EXPECT_EQ(rows("select k_type, k_djlx, k_djtxt, k_fkfs, k_yfje, k_sfje, k_ljje, k_flag, k_note from "
                       "jxc_ysyfk "
                       "where gl_djh=?",
                       {number}),
                  (Rows{{d.partyKind, d.ledgerKind, d.ledgerText,
                         c.way == 0 ? QStringLiteral("现金") : QStringLiteral("支票"), "-35",
                         c.way == 0 ? "-35" : "0", c.balance, "1", QStringLiteral("说明")}}));
        // The balance kept on the party's own record must agree with the running balance of its
        // latest ledger row.
        const QString lw = d.side == PartySide::Supplier
                               ? "select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"
                               : "select kh_lwje from jxc_khxx where kh_sn='100001'";
        EXPECT_EQ(num(lw), c.balance);
        // The month figure grows by the full 35 in both ways and for both sides; it does not
        // follow the sign of the cash row.
        EXPECT_EQ(monthFigure(d.monthCol, ck),
                  (Decimal::fromString(figureBefore) + Decimal::fromString("35")).toString());
        const Rows prices =
            rows("select g_sn, g_jj, g_sj from jxc_goods where g_sn in ('G1','G2') order by g_sn");
        // Only price protection presets prices. G1 has two lines and ends at the second one's 92
        // and 142, G2 takes the defaults 90 and 140; after a rebate both goods still show 100 and
        // 150.
        EXPECT_EQ(prices, d.protection ? (Rows{{"G1", "92", "142"}, {"G2", "90", "140"}})
                                       : (Rows{{"G1", "100", "150"}, {"G2", "100", "150"}}));
        // The count in the log is of lines, not of different goods: three lines over two goods
        // give 3.
        EXPECT_EQ(lastLog(), d.logAdd + number + QStringLiteral("，共3种商品"));
        // The quantities stay as entered.
        EXPECT_EQ(rows("select " + d.col + "_sl from " + d.lines + " order by id"),
                  (Rows{{"2"}, {"2.5"}, {"1"}}));

        // The delete gets only the side and the number, so it has to find out by itself whether
        // the document is a protection or a rebate.
        ASSERT_TRUE(DeleteRebateDoc(d.side, number));
        EXPECT_EQ(postings(), before);
        EXPECT_EQ(value("select count(*) from " + d.header), "0");
        EXPECT_EQ(value("select count(*) from " + d.lines), "0");
        EXPECT_EQ(rows("select g_sn, g_jj, g_sj from jxc_goods where g_sn in ('G1','G2') order by g_sn"),
                  prices)
            << "the preset prices stay";
        EXPECT_EQ(lastLog(), d.logDelete + number + QStringLiteral("。"));
    }
}

// Each refusal is provoked by one flaw in an otherwise valid input, then the snapshot, header
// table and log count are compared once at the end, so a trace left by any of the attempts would
// show.
TEST_F(Rebates, SaveRefusesAndWritesNothing) {
    const QString number = NewRebateDocNo(RebateKind::SupplierProtection, "2026-12-10");
    RebateDocInput in = input(RebateKind::SupplierProtection, number, 0);
    const Rows before = postings();
    const int logs = logCount();
    // Nothing has been entered under the number yet, so the save stops for want of lines.
    Outcome o = SaveRebateDoc(RebateKind::SupplierProtection, in);
    EXPECT_FALSE(o);
    EXPECT_EQ(o.text, QStringLiteral("单据中没有业务发生，不能保存！"));

    // The returned number is not needed: no line or document holds the number drawn above, so the
    // same one is drawn again and the lines land under it.
    enter(RebateKind::SupplierProtection, {line("G1", 1, 1)});
    // The party code is still set here; a name of blanks alone is enough for the refusal.
    in.partyName = "  ";
    o = SaveRebateDoc(RebateKind::SupplierProtection, in);
    EXPECT_EQ(o.text, QStringLiteral("请选择供货商！"));
    in = input(RebateKind::SupplierProtection, number, 0);
    in.handler.clear();
    o = SaveRebateDoc(RebateKind::SupplierProtection, in);
    EXPECT_EQ(o.text, QStringLiteral("请选择经办人！"));
    RebateDocInput kh = input(RebateKind::CustomerRebate, "KL26121010001", 0);
    // The line is written straight into the table for the logged-in operator, so the save gets
    // past the check for lines and reaches the missing customer.
    RunSql("insert into jxc_khflsp (gl_djh, g_sn, fl_dj, fl_sl, fl_zje, a_name) values (?, 'G1', 1, 1, 1, "
           "'admin')",
           {kh.number});
    kh.partyName.clear();
    EXPECT_EQ(SaveRebateDoc(RebateKind::CustomerRebate, kh).text, QStringLiteral("请选择客户！"));

    EXPECT_EQ(postings(), before);
    EXPECT_EQ(value("select count(*) from jxc_ghsjbd"), "0");
    EXPECT_EQ(logCount(), logs);
}

// A price of 0 is allowed as long as there is a line, unlike a document without lines, which is
// refused. The amounts that change sign on posting must still read "0".
TEST_F(Rebates, AZeroDocumentIsSavedWithZeroRows) {
    const QString number = enter(RebateKind::CustomerProtection, {line("G1", 0, 1)});
    ASSERT_TRUE(
        SaveRebateDoc(RebateKind::CustomerProtection, input(RebateKind::CustomerProtection, number, 0)));
    EXPECT_EQ(rows("select jb_yfje from jxc_khjbd"), (Rows{{"0"}}));
    EXPECT_EQ(rows("select xj_je from jxc_xjyh"), (Rows{{"0"}}));
    EXPECT_EQ(rows("select k_yfje, k_sfje from jxc_ysyfk"), (Rows{{"0", "0"}}));
}

TEST_F(Rebates, LinesAreCheckedAsTheLineDialogsSay) {
    // S1 has stock and S2 has quantity 0. Both count as existing serials in the cases below; S9
    // has no row at all.
    RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('G1', '100001', 'S1', 1, "
           "'2026-01-01', 0), ('G1', '100001', 'S2', 0, '2026-01-01', 0)");
    struct Case {
        RebateKind kind;
        RebateLine l;
        const char* serials;
        QString refusal; // empty: accepted
    };
    RebateLine negBuy = line("G1", 1, 1, -1), negSell = line("G1", 1, 1, 1, -1);
    const Case cases[] = {
        {RebateKind::SupplierProtection, line("G1", 1, 0), "", QStringLiteral("价保数量不能为0或负数！")},
        {RebateKind::SupplierProtection, line("G1", -1, 1), "", QStringLiteral("价保单价不能为负数！")},
        {RebateKind::SupplierProtection, negBuy, "", QStringLiteral("调整进价不能为负数！")},
        {RebateKind::SupplierProtection, negSell, "", QStringLiteral("调整售价不能为负数！")},
        {RebateKind::CustomerProtection, line("G1", 0, 1), "", QString()},
        {RebateKind::CustomerProtection, line("G1", 1, 1), "S1\r\nS9\r\nS2",
         QStringLiteral("串号：S9\r\n\r\n不存在，请重新输入！")},
        // Serials set the quantity to their count, whatever was typed.
        {RebateKind::CustomerProtection, line("G1", 1, 0), "S1\r\n\r\nS2\r\n", QString()},
        {RebateKind::SupplierRebate, line("G1", 1, 0), "", QStringLiteral("返利数量不能为0或负数！")},
        {RebateKind::CustomerRebate, line("G1", -1, 1), "", QStringLiteral("返利单价不能为负数！")},
    };
    for (const Case& c : cases) {
        // The check takes a copy because it may rewrite the line it is given, as the serials case
        // at the end shows.
        RebateLine l = c.l;
        l.serials = QString::fromUtf8(c.serials);
        const Outcome o = CheckRebateLine(c.kind, l);
        EXPECT_EQ(o.ok, c.refusal.isEmpty()) << c.refusal.toStdString();
        EXPECT_EQ(o.text, c.refusal.isEmpty() ? QString() : c.refusal);
    }
    // Blank entries between serials are dropped: the three-part text leaves S1 and S2, so the
    // quantity becomes 2 although 0 was typed, and the text comes back with one line break after
    // each serial.
    RebateLine l = line("G1", 1, 0);
    l.serials = "S1\r\n\r\nS2\r\n";
    ASSERT_TRUE(CheckRebateLine(RebateKind::CustomerProtection, l));
    EXPECT_EQ(l.quantity.toString(), "2");
    EXPECT_EQ(l.serials, "S1\r\nS2\r\n");
}

TEST_F(Rebates, StagedLinesAreEditedAndTakenUnderAFreshNumberWhenAnotherOperatorHoldsIt) {
    RebateLine l = line("G1", 4, 1.5);
    // Differs from the 500 that line() fills in, so the value kept further down can only come from
    // this first staging.
    l.base = Decimal::fromString("600");
    ASSERT_TRUE(StageRebateLine(RebateKind::SupplierRebate, l));
    QSqlQuery q = ListStagedLines();
    ASSERT_TRUE(q.next());
    const qint64 id = q.value(0).toLongLong();
    // Ends the read, so that no cursor or lock it may hold stands in the way of the edit that
    // follows.
    q.finish();
    // A changed rebate line keeps its purchase value as first computed; the quantity keeps its fraction.
    RebateLine changed = line("G1", 2, 2.25);
    // A base of 1 is offered with the edit and must be ignored: the stored 600 stays.
    changed.base = Decimal::fromString("1");
    ASSERT_TRUE(EditStagedLine(RebateKind::SupplierRebate, id, changed));
    const StoredRebateLine back = LoadStagedLine(id);
    EXPECT_EQ(back.line.quantity.toString(), "2.25");
    EXPECT_EQ(back.line.base.toString(), "600");

    // Another operator's line now occupies the number that is asked for next, so the staged line
    // has to move on from 10001 to 10002 and not join a foreign document.
    RunSql("insert into jxc_ghsflsp (gl_djh, g_sn, fl_dj, fl_sl, fl_zje, a_name) values ('GL26121010001', "
           "'G2', 1, "
           "1, 1, 'other')");
    const QString number = TakeStagedLines(RebateKind::SupplierRebate, "GL26121010001", "2026-12-10");
    EXPECT_EQ(number, "GL26121010002");
    // The line total is worked out from the edited values: 2 × 2.25 = 4.5. Taking the lines also
    // empties the staging list.
    EXPECT_EQ(rows("select gl_djh, g_sn, fl_dj, fl_sl, fl_zje, fl_cgzje, a_name from jxc_ghsflsp where "
                   "a_name='admin'"),
              (Rows{{number, "G1", "2", "2.25", "4.5", "600", "admin"}}));
    EXPECT_EQ(StagedLineCount(), 0);

    // A document line reopened and confirmed keeps its fractional quantity.
    QSqlQuery lines = ListRebateLines(RebateKind::SupplierRebate, number);
    ASSERT_TRUE(lines.next());
    const qint64 lineId = lines.value(0).toLongLong();
    lines.finish();
    const StoredRebateLine stored = LoadRebateLine(RebateKind::SupplierRebate, lineId);
    // Saving the line exactly as loaded must change nothing; a quantity rounded on the way would
    // show here as another total.
    ASSERT_TRUE(EditRebateLine(RebateKind::SupplierRebate, lineId, stored.line));
    EXPECT_EQ(rows("select fl_sl, fl_zje from jxc_ghsflsp where id=?", {lineId}), (Rows{{"2.25", "4.5"}}));

    // A date change moves the operator's lines to a number of the new day.
    const QString moved = RenumberRebateLines(RebateKind::SupplierRebate, number, "2026-12-11");
    // No line is numbered for 2026-12-11 yet, so the counter starts again at 10001. The other
    // operator's line keeps its old number and day.
    EXPECT_EQ(moved, "GL26121110001");
    EXPECT_EQ(RebateLineCount(RebateKind::SupplierRebate, moved), 1);
    EXPECT_EQ(value("select count(*) from jxc_ghsflsp where a_name='other' and gl_djh='GL26121010001'"), "1");
}

TEST_F(Rebates, TheChoosersListOnlyApprovedPurchasesAndSalesGrouped) {
    // Writes a purchase header and one G1 line; status 1 is approved and 0 pending.
    auto purchase = [](const QString& sn, const QString& date, int status, double price, double qty) {
        RunSql("insert into jxc_jhd (j_sn, ghs_sn, j_jhrq, j_status) values (?, '100001', ?, ?)",
               {sn, date, status});
        RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje) values (?, 'G1', ?, ?, ?)",
               {sn, price, qty, price * qty});
    };
    purchase("CJ1", "2026-12-01", 1, 100, 2);
    purchase("CJ2", "2026-12-01", 1, 100, 3);
    purchase("CJ3", "2026-12-01", 1, 90, 1);
    purchase("CJ4", "2026-12-01", 0, 100, 7); // pending: not yet bought
    RebateSourceFilter f{"100001", "2026-11-01", "2026-12-16", "", ""};
    // Price protection depends on the price paid, so purchases are grouped by it: 2 + 3 = 5 pieces
    // at 100 make 500, and the single piece at 90 stands apart. The 7 pending pieces appear
    // nowhere.
    EXPECT_EQ(all(ListRebateSources(RebateKind::SupplierProtection, f)),
              (Rows{{"G1", QStringLiteral("手机G1"), "std", "1", "90", "2026-12-01", "90"},
                    {"G1", QStringLiteral("手机G1"), "std", "5", "100", "2026-12-01", "500"}}));
    // A rebate needs only the totals per goods: 2 + 3 + 1 = 6 pieces for 200 + 300 + 90 = 590.
    // With prices mixed, the price and date columns stay empty.
    EXPECT_EQ(all(ListRebateSources(RebateKind::SupplierRebate, f)),
              (Rows{{"G1", QStringLiteral("手机G1"), "std", "6", "", "", "590"}}));

    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ls_xsrq, ls_status) values ('XS1', '100001', '2026-12-02', "
           "1), "
           "('XS2', '100001', '2026-12-02', 0)");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje) values ('XS1', 'G2', 150, 2, 300), "
           "('XS2', 'G2', 150, 4, 600)");
    // The same filter serves the customer side, as code 100001 exists there too. Of the two sales
    // only the approved XS1 counts.
    EXPECT_EQ(all(ListRebateSources(RebateKind::CustomerRebate, f)),
              (Rows{{"G2", QStringLiteral("手机G2"), "std", "2", "", "", "300"}}));
    // The only approved sale is of G2, so searching for G1 leaves nothing.
    f.text = "G1";
    EXPECT_EQ(all(ListRebateSources(RebateKind::CustomerRebate, f)), Rows{});
}

TEST_F(Rebates, OnlyTheAdministratorDeletesAndTheMonthFigureGoesBackWhereItWasBooked) {
    const QString first = GetDefaultWarehouseSn();
    const QString number = enter(RebateKind::SupplierProtection, {line("G1", 10, 1)});
    ASSERT_TRUE(
        SaveRebateDoc(RebateKind::SupplierProtection, input(RebateKind::SupplierProtection, number, 1)));
    // One piece at 10, booked in the warehouse that is the default at the time of saving.
    EXPECT_EQ(monthFigure("js_ghsjbje", first), "10");

    // The refusal must leave the document in place, since the administrator deletes the same one
    // below.
    loginAs("clerk", "100002", "100002");
    Outcome o = DeleteRebateDoc(PartySide::Supplier, number);
    EXPECT_FALSE(o);
    EXPECT_EQ(o.text, QStringLiteral("只有系统管理员才能使用此功能！"));
    EXPECT_EQ(value("select count(*) from jxc_ghsjbd"), "1");
    loginAs("admin", "100001", "100001");

    // Another warehouse became the default after saving.
    RunSql("insert into jxc_ckxx (ck_sn, ck_name, ck_default) values ('100099', '新仓库', 0)");
    // Run again so that the new warehouse gets its month row as well, which the last check reads.
    InitMonthStockRows("2026-12");
    RunSql("update jxc_ckxx set ck_default=case when ck_sn='100099' then 1 else 0 end");
    ASSERT_EQ(GetDefaultWarehouseSn(), "100099");
    // The customer side does not find a supplier document.
    EXPECT_FALSE(DeleteRebateDoc(PartySide::Customer, number));
    ASSERT_TRUE(DeleteRebateDoc(PartySide::Supplier, number));
    // The 10 must leave the warehouse it was booked in. Taken from the current default instead, it
    // would leave 10 here and -10 in 100099.
    EXPECT_EQ(monthFigure("js_ghsjbje", first), "0");
    EXPECT_EQ(monthFigure("js_ghsjbje", "100099"), "0");
}

// Three documents with amounts 1, 2 and 3 on different days. The rebate has the oldest date, so
// its place at the top can only come from its kind and not from the date.
TEST_F(Rebates, TheQueryListsRebatesFirstEachNewestFirstAndFindsByPartyOrNumber) {
    const QString a = enter(RebateKind::CustomerProtection, {line("G1", 1, 1)}, "2026-12-03");
    RebateDocInput in = input(RebateKind::CustomerProtection, a, 0);
    in.date = "2026-12-03";
    ASSERT_TRUE(SaveRebateDoc(RebateKind::CustomerProtection, in));
    const QString b = enter(RebateKind::CustomerProtection, {line("G1", 2, 1)}, "2026-12-05");
    in = input(RebateKind::CustomerProtection, b, 1);
    in.date = "2026-12-05";
    ASSERT_TRUE(SaveRebateDoc(RebateKind::CustomerProtection, in));
    const QString c = enter(RebateKind::CustomerRebate, {line("G2", 3, 1)}, "2026-12-01");
    in = input(RebateKind::CustomerRebate, c, 0);
    in.date = "2026-12-01";
    ASSERT_TRUE(SaveRebateDoc(RebateKind::CustomerRebate, in));
    // A bundle document of the same number is no customer price protection.
    EXPECT_EQ(FindRebateDoc(PartySide::Customer, a)->kind, RebateKind::CustomerProtection);

    RebateQueryFilter f;
    f.side = PartySide::Customer;
    f.from = "2026-12-01";
    f.to = "2026-12-16";
    QSqlQuery q = ListRebateDocs(f);
    Rows got;
    while (q.next())
        got << QStringList{q.value(0).toString(), q.value(2).toString(), ValueText(q.value(3)),
                           q.value(4).toString()};
    // Rebate first, then the protections of 12-05 and 12-03. The list has its own word for way 1,
    // which is not the one written to the ledger row.
    EXPECT_EQ(got, (Rows{{c, QStringLiteral("返利单"), "3", QStringLiteral("现金")},
                         {b, QStringLiteral("价保单"), "2", QStringLiteral("预付款")},
                         {a, QStringLiteral("价保单"), "1", QStringLiteral("现金")}}));
    f.kind = QStringLiteral("返利单");
    EXPECT_EQ(all(ListRebateDocs(f)).size(), 1);
    f.kind.clear();
    // Part of the party's name is enough to match, and all three documents belong to that
    // customer.
    f.key = QStringLiteral("普通");
    EXPECT_EQ(all(ListRebateDocs(f)).size(), 3);
    f.key = b;
    EXPECT_EQ(all(ListRebateDocs(f)).size(), 1);
    EXPECT_EQ(
        all(ListRebateDocLines(PartySide::Customer, b)),
        (Rows{{"G1", QStringLiteral("手机G1"), QStringLiteral("个"), "std", "", "2", "1", "2", "", "G1"}}));
    // A document whose employee is gone is not listed.
    RunSql("update jxc_khjbd set u_sn='999999' where gl_djh=?", {a});
    // With the search key cleared all three would be listed again, so the drop to 2 comes from the
    // lost employee alone.
    f.key.clear();
    EXPECT_EQ(all(ListRebateDocs(f)).size(), 2);
}
