// Returns at the counter against one paid member sale: what each may take back, the refund it
// proposes and allows, the rows it writes, the points it takes back, and the back office's
// cancellation of the return documents restoring every table.
#include "core/posth.h"
#include "dataaccess.h"
#include "session.h"
#include "settingscache.h"
#include "tillfixture.h"
#include "ui/posth.h"
#include "unapprove.h"
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {
// Starts each test from one paid sale: a phone at 1999 and three cases at 25 make 2074, and the
// customer paid 2070. Each returned item is therefore worth its list amount times 2070/2074, and
// the refunds expected below follow from that. The paying operator is admin and the authorising
// supervisor is boss, two different names, so the tests can tell which of them a document or log
// line carries.
class CounterReturn : public TillTest {
protected:
    void SetUp() override {
        TillTest::SetUp();
        // A point for every 10 paid: the sale of 2070 earns 207, and a refund takes back whole
        // points at the same rate.
        RunSql("update jxc_jfsz set jf_mfje = 10");
        setParam("cs_posfkws", 2);
        // A supervisor who is not the system administrator.
        RunSql("insert into jxc_role (r_sn, r_name, qtcz) values ('100003', '柜长', '00000000000000000001')");
        RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100003', 'boss', '100003', '')");
        session().CurOperName = "admin";
        // The phone with its serial and three cases on one line, 2074, paid 2070 after a round-off of 4.
        OpenSale open;
        open.warehouseSn = "100001";
        open.start();
        EXPECT_TRUE(open.scan("860000000000011"));
        EXPECT_TRUE(open.scan("SJK"));
        EXPECT_TRUE(open.attachMember("HY100001", "66"));
        const PosSaleLine cases = open.lines().at(1);
        EXPECT_TRUE(open.saveLine(cases.id, cases.price, cases.discount, Decimal(3)));
        PosPayment p;
        p.kind = PosPayKind::Cash;
        p.due = Decimal(2074);
        p.roundOff = Decimal(4);
        // 2100 against the 2070 to pay leaves change, so the refunds must rest on what was paid
        // and not on what was handed over.
        p.tendered = Decimal(2100);
        EXPECT_TRUE(PayPosSale({open.docNo, "100001", "100001", "HY100001"}, p).outcome);
        sale = open.docNo;
        boss = {"boss", "100003"};
    }
    // Every table a return posts to, as it stands.
    QList<QList<QStringList>> books() {
        // The result keeps the order of the queries, so a position names a table: 0 is jxc_kcsp, 3
        // is jxc_goodslist. The return documents (jxc_xsthd, jxc_xsthsp) and the log are not among
        // them. Each query has a fixed order, so two snapshots can be compared row by row.
        QList<QList<QStringList>> b;
        for (const char* sql :
             {"select g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp order by g_sn",
              "select t_xlh, t_sl, ck_sn from jxc_tkc order by t_xlh",
              "select g_sn, g_kc from jxc_goods order by g_sn",
              "select gl_djh, gl_flag, g_sn, gl_sl, gl_je, gl_fdmc from jxc_goodslist order by id",
              "select gl_djh, xj_je, xj_ljje from jxc_xjyh order by id",
              "select gl_djh, k_type, k_ghskh, k_yfje, k_sfje, k_ljje from jxc_ysyfk order by id",
              "select hy_jf, hy_zje, hy_cs, hy_zhje, hl_sn from jxc_hyxx order by hy_sn",
              "select gl_djh, pos_yfje from jxc_posxsd order by id",
              "select gl_djh, g_sn, pos_sl from jxc_posxssp order by id",
              "select u_sn, u_xspl from jxc_user order by u_sn"})
            b << rows(sql);
        return b;
    }
    // The member is read by the number 100002, under which the tables keep the holder of card
    // HY100001.
    QString points() { return value("select hy_jf from jxc_hyxx where hy_sn='100002'"); }
    QString sale;
    PosSupervisor boss;
};

// One return tried against the shared sale. The cases run in order and build on each other: points
// and stock are running values, and a refused case repeats those of the case before it.
struct ReturnCase {
    const char* what;
    QStringList keep;     // goods codes of the proposed lines kept, the rest deleted
    const char* quantity; // new quantity of the kept line, "" to keep it
    const char* proposed; // refund proposed
    const char* refund;   // typed
    const char* refused;  // refusal, "" when it goes through
    const char* points;   // member's points afterwards
    const char* stock;    // cases in stock afterwards
};
} // namespace

// Five returns are tried in turn on the one sale, three of which go through. Then the rows they
// wrote are read, further returns are refused, and the returns are cancelled to see the tables as
// they were before.
TEST_F(CounterReturn, ReturnsTakeBackAtMostWhatWasSoldAndPaid) {
    EXPECT_EQ(points(), n("327")); // 120 + 207
    const auto before = books();
    const QList<ReturnCase> cases{
        {"part of a line", {"10010002"}, "1", "24.95", "24.95", "", "325", "38"},
        {"a refund of nothing", {"10010002"}, "1", "24.95", "0", "退货金额必须大于0！", "325", "38"},
        {"above what was paid",
         {"10010001"},
         "",
         "1995.14",
         "1995.15",
         "退货金额不能大于顾客为退货商品所付的1995.14元！",
         "325",
         "38"},
        {"a whole line", {"10010001"}, "", "1995.14", "1995.14", "", "126", "38"},
        {"the rest, less than proposed", {"10010002"}, "", "49.90", "49", "", "122", "40"},
    };
    QStringList returns;
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.what);
        PosReturn r;
        r.prepare();
        ASSERT_TRUE(r.loadSale(sale));
        EXPECT_EQ(r.cardNo, "HY100001");
        for (const PosReturnLine& l : r.lines()) {
            // The loaded return proposes everything still returnable, so a case gets its selection
            // by deleting the other lines.
            if (!c.keep.contains(l.goodsSn))
                r.deleteLine(l.id);
            else if (*c.quantity) {
                EXPECT_TRUE(r.setQuantity(l.id, Decimal::fromString(c.quantity)));
            }
        }
        // One case gives 25 × 2070/2074 = 24.95, the phone 1999 × 2070/2074 = 1995.14, the last
        // two cases 49.90.
        EXPECT_EQ(r.proposedRefund().toString(2), c.proposed);
        const Outcome o = r.confirm(Decimal::fromString(c.refund), boss);
        EXPECT_EQ(o.text, QString::fromUtf8(c.refused));
        if (o) returns << r.docNo;
        // Points go by the refund typed, cut to whole ones: 24.95 takes 2 (327 to 325), 1995.14
        // takes 199 (to 126), 49 takes 4 (to 122).
        EXPECT_EQ(points(), n(c.points));
        EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010002'"), n(c.stock));
        if (!o) r.discard();
    }
    // The indexes below rely on this: 0 is the single case, 1 the phone, 2 the last two cases.
    ASSERT_EQ(returns.size(), 3);
    // The whole line: the phone and its serial are back, the cash went out, the documents are the
    // counter's.
    const QString phone = returns[1];
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='860000000000011'"), "1");
    EXPECT_EQ(rows("select gl_djh, hy_sn, pos_yfje, pos_sfje, pos_xj, pos_mlje, pos_zffs, pos_bcjf, a_name "
                   "from jxc_posxsd "
                   "where gl_djh=?",
                   {phone}),
              (QList<QStringList>{{phone, "100002", n("-1995.14"), n("-1995.14"), n("-1995.14"), "0", "1",
                                   n("-199"), "admin"}}));
    // The counter's own line is negative and at list price. The 3.86 between 1999 and the refund
    // is the phone's share of the sale's round-off, not a round-off of this return, which is 0
    // above.
    EXPECT_EQ(rows("select g_sn, pos_dj, pos_sl, pos_zje, g_xlh from jxc_posxssp where gl_djh=?", {phone}),
              (QList<QStringList>{{"10010001", "1999", "-1", "-1999", "860000000000011"}}));
    EXPECT_EQ(rows("select th_status, th_yfje, th_sfje, th_kmmc, th_qk, th_note, th_checker from jxc_xsthd "
                   "where gl_djh=?",
                   {phone}),
              (QList<QStringList>{{"1", n("-1995.14"), n("-1995.14"), QStringLiteral("现金"), "1",
                                   PosReturnNote(sale), "admin"}}));
    // The back office's return line holds the same goods with positive quantity and amount, while
    // its header above holds the refund as negative.
    EXPECT_EQ(rows("select g_sn, th_sl, th_zhje, th_zje from jxc_xsthsp where gl_djh=?", {phone}),
              (QList<QStringList>{{"10010001", "1", "1", "1999"}}));
    EXPECT_EQ(value("select xj_je from jxc_xjyh where gl_djh=?", {phone}), n("-1995.14"));
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc='99'", {phone}), "1");
    // The rest was refunded as typed: the difference is the return's round-off.
    EXPECT_EQ(rows("select pos_yfje, pos_mlje, pos_yhzkje from jxc_posxsd where gl_djh=?", {returns[2]}),
              (QList<QStringList>{{n("-49"), n("-0.9"), n("-0.9")}}));
    // The documents name the operator; the supervisor who allowed the return is found at the end
    // of its log line.
    EXPECT_TRUE(value("select log_note from jxc_log where log_note like ? order by id desc limit 1",
                      {"POS顾客退货：" + returns[2] + "%"})
                    .endsWith(QStringLiteral("授权：boss")));

    // Everything is back: a further return is refused, held and unknown numbers are no sale.
    PosReturn again;
    again.prepare();
    EXPECT_EQ(again.loadSale(sale).text, kAllReturnedText);
    EXPECT_FALSE(again.hasLines());
    RunSql("insert into jxc_posxsd (gl_djh, pos_xsrq, pos_yfje, pos_sfje, pos_note, a_name) values "
           "('XS26121610077', "
           "'2026-12-16', 25, 0, 'gd', 'admin')");
    // A return is stored in jxc_posxsd beside the sales, so its own number must be turned away as
    // well.
    for (const QString& no : {QStringLiteral("XS26121610077"), returns[0], QStringLiteral("XS99")})
        EXPECT_EQ(again.loadSale(no).text, kNoSuchSaleText) << no.toStdString();
    // The held row has to go before the tables are compared, as jxc_posxsd is one of them.
    RunSql("delete from jxc_posxsd where gl_djh='XS26121610077'");

    // Cancelling the returns in the back office takes back exactly what they wrote.
    for (int i = returns.size() - 1; i >= 0; --i) {
        // The last return is cancelled first, and each cancellation asks for its own confirmation.
        messages.expectAsk(unapprove::ConfirmText(returns[i]), true);
        EXPECT_TRUE(UnapproveSalesReturnDoc(returns[i]));
    }
    messages.verify();
    const auto after = books();
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "table " << i;
    // With its returns cancelled the sale can be returned in full again.
    PosReturn full;
    full.prepare();
    ASSERT_TRUE(full.loadSale(sale));
    EXPECT_EQ(full.lines().size(), 2);
    // Returned at once, the three cases are worth 74.86, and with 1995.14 that is exactly the 2070
    // paid. Returned in the pieces above, the rounded shares came to 2069.99.
    EXPECT_EQ(full.proposedRefund().toString(2), "2070.00");
}

// The handlers are queued before the menu is triggered, because each dialog runs modally inside
// that call: first the authorisation, then the return window, which opens the refund dialog from
// within.
TEST_F(CounterReturn, WindowFromTheMenuTakesTheReceiptBack) {
    login("cashier");
    modal.expect("TF_Posgzsq", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("退货-柜长授权"));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    modal.expect("TF_Posth", [this](QDialog& d) {
        auto* grid = Drive::get<QTableWidget>(&d, "gridLines");
        const QString first = Drive::get<QLabel>(&d, "lblDjh")->text();
        // The number is XT, the test's day as 261216, and a counter starting at 10001.
        EXPECT_EQ(first, "XT26121610001");
        messages.expectInfo(kNoSuchSaleText);
        Drive::type(&d, "edtXsdh", "XS99");
        Drive::key(Drive::find(&d, "edtXsdh"), Qt::Key_Return);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtXsdh")->text(), "");
        // The apostrophe must not reach the search: the sale is found all the same.
        Drive::type(&d, "edtXsdh", sale + "'");
        Drive::key(Drive::find(&d, "edtXsdh"), Qt::Key_Return);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblHybh")->text(), "HY100001");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblXsrq")->text(), "2026-12-16 10:00:00");
        // A plain check, since ASSERT macros return nothing and cannot be used in a handler that
        // returns an int. Without it the grid items read below could be null.
        if (grid->rowCount() != 2) {
            ADD_FAILURE() << "rows " << grid->rowCount();
            return 0;
        }
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblFooter")->text(),
                  QStringLiteral("记录数：2    退货数量：4    销售数量：4    总金额：2074.00"));
        // Filtering hides the phone's row and does not remove it, so row numbers stay valid
        // afterwards.
        Drive::type(&d, "edtFilter", "sjk");
        EXPECT_TRUE(grid->isRowHidden(0));
        Drive::get<QLineEdit>(&d, "edtFilter")->clear();
        grid->setCurrentCell(1, 0);
        Drive::key(grid, Qt::Key_F4);
        EXPECT_TRUE(Drive::find(&d, "panelSl")->isVisible());
        // Three were sold, so 4 is too many. A refused quantity leaves the panel open for the next
        // try.
        Drive::get<QLineEdit>(&d, "edtSlNew")->setText("4");
        messages.expectInfo(QStringLiteral("退货数量不能大于销售数量！"));
        Drive::click(&d, "btnSlOK");
        Drive::get<QLineEdit>(&d, "edtSlNew")->setText("0");
        messages.expectInfo(QStringLiteral("数量必须大于0！"));
        Drive::click(&d, "btnSlOK");
        Drive::get<QLineEdit>(&d, "edtSlNew")->setText("2");
        Drive::click(&d, "btnSlOK");
        EXPECT_FALSE(Drive::find(&d, "panelSl")->isVisible());
        EXPECT_EQ(grid->item(1, 7)->text(), "2");
        EXPECT_EQ(grid->item(1, 8)->text(), "50.00");
        grid->setCurrentCell(0, 0);
        messages.expectAsk(QStringLiteral("确定要删除该退货商品吗？"), true);
        Drive::key(grid, Qt::Key_F3);
        if (grid->rowCount() != 1) {
            ADD_FAILURE() << "rows " << grid->rowCount();
            return 0;
        }
        // Two cases at 50.00 are worth 50 × 2070/2074 = 49.90, and the amount field starts out
        // with that proposal.
        modal.expect("TF_Posth_Je", [](QDialog& je) {
            EXPECT_EQ(Drive::get<QLineEdit>(&je, "edtSpze")->text(), "49.90");
            EXPECT_EQ(Drive::get<QLineEdit>(&je, "edtThje")->text(), "49.90");
            Drive::key(Drive::find(&je, "edtThje"), Qt::Key_F5);
            return je.result();
        });
        Drive::key(grid, Qt::Key_F5);
        // The window is ready for the next return.
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDjh")->text(), "XT26121610002");
        Drive::key(Drive::find(&d, "edtXsdh"), Qt::Key_Escape);
        return d.result();
    });
    menu("mnuReturn");
    // A single row shows that the second number, left with Esc, wrote nothing. It carries the
    // cashier's name, not the supervisor's.
    EXPECT_EQ(rows("select gl_djh, pos_yfje, a_name from jxc_posxsd where gl_djh like 'XT%'"),
              (QList<QStringList>{{"XT26121610001", n("-49.9"), "cashier"}}));
    EXPECT_EQ(rows("select g_sn, th_sl from jxc_xsthsp where gl_djh='XT26121610001'"),
              (QList<QStringList>{{"10010002", "2"}}));
    EXPECT_EQ(value("select count(*) from jxc_xsthsp where gl_djh<>'XT26121610001'"), "0");
}
