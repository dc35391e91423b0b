// Customer borrowing through its core routines and the posting engine: phones lent with their
// IMEIs, one returned, the other sold; what each step leaves in stock, serials, the ledger and the
// accounts; and every refusal that keeps lent goods, serials and money straight.
#include "dataaccess.h"
#include "docentry.h"
#include "khjh.h"
#include "spxs_add.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "testkit.h"

using namespace sales;

namespace {
const QString kToday = QStringLiteral("2026-12-16");
const QString kWh = QStringLiteral("100001");
const QString kConfirmPending = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？");
} // namespace

class Borrowing : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ResetSystemParams();
        login("admin", "100001", "100001");
        RunSql("delete from jxc_xjyh");
        RunSql("update jxc_user set u_xs=1, u_kc=1");
        goods("10010001", QStringLiteral("手机"), 2, 1000);
        goods("10010002", QStringLiteral("耳机"), 1, 50);
        for (const char* imei : {"IMEI0001", "IMEI0002"})
            RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('10010001', ?, ?, 1, "
                   "'2026-01-01', 0)",
                   {kWh, QString::fromLatin1(imei)});
        params("cs_kc=0, cs_shdj=0, cs_xsjgts=1, cs_cgyh=0, cs_xsje=0");
        customer = GetSqlValue("select kh_sn from jxc_khxx order by id limit 1");
        account = GetSqlValue("select yh_name from jxc_yhzh order by id limit 1");
    }
    static void login(const QString& name, const QString& sn, const QString& role) {
        session().CurOperName = name;
        session().CurOperSn = sn;
        session().CurRoleSn = role;
    }
    static void goods(const QString& sn, const QString& name, int stock, int cost) {
        RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_sj, g_lsj, g_jj, g_pjjj, g_jy, g_kc, g_cgpl, "
               "g_xspl) values (?, ?, 'X', ?, 1500, 1600, ?, ?, 0, ?, 0, 0)",
               {sn, name, QStringLiteral("台"), cost, cost, stock});
        RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, ?, ?, ?, ?, 0)",
               {sn, kWh, stock, stock, cost});
    }
    static void params(const QString& assignments) {
        RunSql("update jxc_xtcs set " + assignments);
        LoadSystemParams();
    }
    // A borrowing entered as the window does it: staged, copied, saved pending. Its header id.
    qint64 lend(const QList<QPair<QString, QString>>& lines, Decimal qty = Decimal(1)) {
        const QString no = DrawEntryDocNo(BorrowTables(), kToday);
        ClearTempLines();
        for (const auto& l : lines) {
            BorrowLineInput in;
            in.goodsSn = l.first;
            in.warehouseSn = kWh;
            in.serials = l.second;
            in.qty = qty;
            const Outcome o = SaveBorrowLine(in);
            EXPECT_TRUE(o.ok) << o.text.toStdString();
        }
        CopyBorrowStaged(no);
        messages.expectAsk(kConfirmPending, true, true);
        BorrowHeader h{no, customer, kWh, "100001", kToday, QStringLiteral("试用")};
        const BorrowSaveResult r = SaveBorrowing(h);
        EXPECT_TRUE(r.saved) << r.outcome.text.toStdString();
        return value("select max(id) from jxc_khjh where gl_djh=?", {no}).toLongLong();
    }
    static QString docOf(qint64 headerId) { return value("select gl_djh from jxc_khjh where id=?", {headerId}); }
    static qint64 lineOf(const QString& docNo, const QString& goods) {
        return value("select id from jxc_khjhsp where gl_djh=? and g_sn=? order by id", {docNo, goods}).toLongLong();
    }
    static QList<QStringList> stock() {
        return rows("select g.g_sn, g.g_kc, k.kc_sl, k.kc_zsl from jxc_goods g inner join jxc_kcsp k on "
                    "k.g_sn=g.g_sn where g.g_sn in ('10010001','10010002') order by g.g_sn");
    }
    static QList<QStringList> serials() { return rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"); }
    QString customer, account;
};

// Two phones lent with their IMEIs, one brought back, the other kept and sold on account.
TEST_F(Borrowing, LendReturnOneSellTheRest) {
    const qint64 id = lend({{"10010001", "IMEI0001\r\nIMEI0002"}});
    const QString jh = docOf(id);
    EXPECT_EQ(rows("select jh_sl, jh_flag, a_name, g_xlh from jxc_khjhsp where gl_djh=?", {jh}),
              (QList<QStringList>{{"2", QStringLiteral("借货"), "admin", "IMEI0001\r\nIMEI0002\r\n"}}));
    ASSERT_TRUE(ApproveBorrowing(id).ok);
    // Off the shelf, still in the book stock; the serials out; no ledger, money or log row of its own.
    EXPECT_EQ(stock(), (QList<QStringList>{{"10010001", "0", "0", "2"}, {"10010002", "1", "1", "1"}}));
    EXPECT_EQ(serials(), (QList<QStringList>{{"IMEI0001", "0"}, {"IMEI0002", "0"}}));
    EXPECT_EQ(value("select jh_status || ':' || jh_checker || ':' || jh_chkrq from jxc_khjh where id=?", {id}),
              "1:admin:" + kToday);
    EXPECT_EQ(value("select count(*) from jxc_goodslist"), "0");
    EXPECT_EQ(value("select count(*) from jxc_ysyfk"), "0");
    EXPECT_EQ(value("select count(*) from jxc_xjyh"), "0");

    const qint64 line = lineOf(jh, "10010001");
    const BorrowedLine l = ReadBorrowedLine(line);
    ASSERT_TRUE(l.found());
    EXPECT_EQ(LentSerialsStillOut(l), (QStringList{"IMEI0001", "IMEI0002"}));

    // The return of one phone: back in stock with its IMEI; the line stays open for the other.
    messages.expectAsk(kBorrowConfirmText, true);
    const BorrowResult back = ReturnBorrowed({line, Decimal(2), Decimal(1), "IMEI0002", kToday, "100001", ""});
    ASSERT_TRUE(back.outcome.ok) << back.outcome.text.toStdString();
    EXPECT_TRUE(back.docNo.startsWith("HH261216"));
    EXPECT_EQ(rows("select jh_hhsl, jh_xssl from jxc_khjhsp where id=?", {line}), (QList<QStringList>{{"1", "0"}}));
    EXPECT_EQ(rows("select jh_flag, jh_hhsl, gl_djh2, g_xlh from jxc_khjhsp where gl_djh=?", {back.docNo}),
              (QList<QStringList>{{QStringLiteral("还货"), "1", jh, "IMEI0002\r\n"}}));
    EXPECT_EQ(value("select jh_status || ':' || jh_chkrq from jxc_khjh where gl_djh=?", {back.docNo}),
              "1:" + kToday);
    EXPECT_EQ(stock()[0], (QStringList{"10010001", "1", "1", "2"}));
    EXPECT_EQ(serials(), (QList<QStringList>{{"IMEI0001", "0"}, {"IMEI0002", "1"}}));
    EXPECT_EQ(value("select count(*) from jxc_goodslist"), "0");

    // With a return on it the borrowing keeps its approval.
    const ApprovalOutcome cancel = CancelBorrowing(jh);
    EXPECT_FALSE(cancel.ok);
    EXPECT_EQ(cancel.text, QStringLiteral("该借货单已有还货信息，不能取消审核。"));

    // The rest sold: 1500, 1400 paid, the difference on the customer's account.
    messages.expectAsk(kBorrowConfirmText, true);
    const BorrowResult sold =
        ConvertBorrowedToSale({line, Decimal(1500), Decimal(1400), 1, account, "2026-12-15", "100001", "N"});
    ASSERT_TRUE(sold.outcome.ok) << sold.outcome.text.toStdString();
    EXPECT_TRUE(sold.docNo.startsWith("HH261216")) << "the HH number carries today's date";
    EXPECT_TRUE(sold.saleNo.startsWith("XS261215"));
    EXPECT_EQ(rows("select jh_hhsl, jh_xssl from jxc_khjhsp where id=?", {line}), (QList<QStringList>{{"1", "1"}}));
    EXPECT_EQ(rows("select jh_flag, jh_xssl, g_xlh from jxc_khjhsp where gl_djh=?", {sold.docNo}),
              (QList<QStringList>{{QStringLiteral("销售"), "1", "IMEI0001\r\n"}}));
    EXPECT_EQ(rows("select ls_status, ls_xsrq, ls_chkrq, ls_yfje, ls_sfje, ls_yhje, gl_djh2, ls_note, ls_jsfs from "
                   "jxc_lsxsd where gl_djh=?",
                   {sold.saleNo}),
              (QList<QStringList>{{"1", "2026-12-15", "2026-12-15", "1500", "1400", "0", jh,
                                   QStringLiteral("N销售：借货转销售"), "1"}}));
    EXPECT_EQ(rows("select g_sn, ls_sl, ls_cksl, ls_dj, ls_zje, ls_cbj, ls_zcb, g_xlh from jxc_lsxssp where gl_djh=?",
                   {sold.saleNo}),
              (QList<QStringList>{{"10010001", "1", "1", "1500", "1500", "1000", "1000", "IMEI0001\r\n"}}));
    EXPECT_EQ(rows("select gl_flag, g_sn, gl_sl, gl_kdrq from jxc_goodslist order by id"),
              (QList<QStringList>{{"xs", "10010001", "1", "2026-12-15"}}));
    EXPECT_EQ(rows("select gl_djh, k_yfje, k_sfje, k_ljje from jxc_ysyfk where k_type='kh' order by id"),
              (QList<QStringList>{{sold.saleNo, "1500", "1400", "100"}}));
    EXPECT_EQ(rows("select gl_djh, xj_je, xj_kmmc from jxc_xjyh order by id"),
              (QList<QStringList>{{sold.saleNo, "1400", account}}));
    // The returned phone on the shelf, the sold one gone from shelf and book.
    EXPECT_EQ(stock()[0], (QStringList{"10010001", "1", "1", "1"}));
    EXPECT_EQ(serials(), (QList<QStringList>{{"IMEI0001", "0"}, {"IMEI0002", "1"}}));

    // Nothing is left to return or sell.
    EXPECT_FALSE(ConvertBorrowedToSale({line, Decimal(1500), Decimal(1500), 0, account, kToday, "100001", ""})
                     .outcome.ok);
    EXPECT_EQ(OpenBorrowingsOf(customer).next(), false);
}

// A conversion settled by the amount paid balances the difference into the sale (pseudo line).
TEST_F(Borrowing, ConversionSettledByThePaidAmountBalancesTheLines) {
    const qint64 id = lend({{"10010002", ""}});
    ASSERT_TRUE(ApproveBorrowing(id).ok);
    EXPECT_EQ(stock()[1], (QStringList{"10010002", "0", "0", "1"}));
    messages.expectAsk(kBorrowConfirmText, true);
    const BorrowResult sold = ConvertBorrowedToSale(
        {lineOf(docOf(id), "10010002"), Decimal(60), Decimal(55), 0, account, kToday, "100001", ""});
    ASSERT_TRUE(sold.outcome.ok) << sold.outcome.text.toStdString();
    EXPECT_EQ(rows("select ls_yfje, ls_sfje, ls_yhje from jxc_lsxsd where gl_djh=?", {sold.saleNo}),
              (QList<QStringList>{{"55", "55", "0"}}));
    EXPECT_EQ(rows("select g_sn, ls_zje from jxc_lsxssp where gl_djh=? order by id", {sold.saleNo}),
              (QList<QStringList>{{"10010002", "60"}, {"00000000", "-5"}}));
    EXPECT_EQ(rows("select k_yfje, k_sfje, k_ljje from jxc_ysyfk where k_type='kh'"),
              (QList<QStringList>{{"55", "55", "0"}}));
    EXPECT_EQ(stock()[1], (QStringList{"10010002", "0", "0", "0"}));
}

// What the return dialog refuses, each leaving line, stock and serials as they were.
TEST_F(Borrowing, ReturnRefusals) {
    const qint64 id = lend({{"10010001", "IMEI0001\r\nIMEI0002"}});
    ASSERT_TRUE(ApproveBorrowing(id).ok);
    const qint64 line = lineOf(docOf(id), "10010001");
    messages.expectAsk(kBorrowConfirmText, true);
    ASSERT_TRUE(ReturnBorrowed({line, Decimal(2), Decimal(1), "IMEI0002", kToday, "100001", ""}).outcome.ok);
    const auto before = std::make_tuple(stock(), serials(), rows("select * from jxc_khjhsp order by id"));

    struct Case {
        const char* what;
        double shown, qty;
        QString serials;
        QString refusal;
    } cases[] = {
        {"zero", 2, 0, "", QStringLiteral("数量不能为0并且不能大于借货数量，重新输入！")},
        {"negative", 2, -1, "", QStringLiteral("数量不能为0并且不能大于借货数量，重新输入！")},
        {"above the lent quantity", 2, 3, "", QStringLiteral("数量不能为0并且不能大于借货数量，重新输入！")},
        {"above what is still out", 2, 2, "IMEI0001\r\nIMEI0002", QStringLiteral("还货数量不能大于剩余数量！")},
        {"a serial back already", 2, 1, "IMEI0002",
         QStringLiteral("串号：IMEI0002\r\n\r\n不是该借货商品尚未归还的串号，请重新输入！")},
        {"a serial never lent", 2, 1, "IMEI9999",
         QStringLiteral("串号：IMEI9999\r\n\r\n不是该借货商品尚未归还的串号，请重新输入！")},
        {"serials short of the quantity", 2, 1, "", QStringLiteral("还货数量与串号数量不一致，请重新输入！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BorrowResult r = ReturnBorrowed({line, Decimal::fromString(QString::number(c.shown)),
                                               Decimal::fromString(QString::number(c.qty)), c.serials, kToday,
                                               "100001", ""});
        EXPECT_FALSE(r.outcome.ok);
        EXPECT_EQ(r.outcome.text, c.refusal);
    }
    EXPECT_EQ(before, std::make_tuple(stock(), serials(), rows("select * from jxc_khjhsp order by id")));

    // Answering No writes nothing either.
    messages.expectAsk(kBorrowConfirmText, false);
    EXPECT_FALSE(ReturnBorrowed({line, Decimal(2), Decimal(1), "IMEI0001", kToday, "100001", ""}).outcome.ok);
    EXPECT_EQ(before, std::make_tuple(stock(), serials(), rows("select * from jxc_khjhsp order by id")));
}

// Approval re-checks what the lines promise: serials in stock and given once, the shelf quantity.
TEST_F(Borrowing, ApprovalKeepsLentGoodsAndSerialsSingle) {
    // The line dialog refuses a serial given twice, one not in this warehouse, and a quantity of 0.
    BorrowLineInput in;
    in.goodsSn = "10010001";
    in.warehouseSn = kWh;
    in.qty = Decimal(1);
    in.serials = "IMEI0001\r\nIMEI0001";
    EXPECT_EQ(SaveBorrowLine(in).text, QStringLiteral("串号：IMEI0001\r\n\r\n重复输入，请重新输入！"));
    in.serials = "IMEI0003";
    EXPECT_EQ(SaveBorrowLine(in).text, QStringLiteral("串号：IMEI0003\r\n\r\n不存在，请重新输入！"));
    in.serials.clear();
    in.qty = Decimal();
    EXPECT_EQ(SaveBorrowLine(in).text, QStringLiteral("数量不能为0或负数，重新输入！"));
    EXPECT_EQ(BorrowStagedCount(), 0);

    // Two pending borrowings of one IMEI: the second approval finds it lent already.
    const qint64 a = lend({{"10010001", "IMEI0001"}});
    const qint64 b = lend({{"10010001", "IMEI0001"}});
    ASSERT_TRUE(ApproveBorrowing(a).ok);
    const ApprovalOutcome second = ApproveBorrowing(b);
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.text.contains("IMEI0001")) << second.text.toStdString();
    EXPECT_EQ(value("select jh_status from jxc_khjh where id=?", {b}), "0");

    // The last earphone lent twice without serials: the book stock still holds the first loan, the
    // shelf does not, so the second is refused.
    const qint64 c = lend({{"10010002", ""}});
    const qint64 d = lend({{"10010002", ""}});
    ASSERT_TRUE(ApproveBorrowing(c).ok);
    const ApprovalOutcome last = ApproveBorrowing(d);
    EXPECT_FALSE(last.ok);
    EXPECT_EQ(last.text, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“10010002”：不能出库！"));
    EXPECT_EQ(stock()[1], (QStringList{"10010002", "0", "0", "1"}));
}

// The approval and its cancellation check the right, the approver and the stocktake; the conversion
// the right to approve sales. A cancellation puts goods and serials back, re-creating a stock row
// that went meanwhile at the goods' average cost.
TEST_F(Borrowing, RightsApproverStocktakeAndCancellation) {
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) values ('100009', "
           "'clerk', '', '1', '', '', '', '0001', '', '')");
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) values ('100008', "
           "'none', '', '', '', '', '', '', '', '')");
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100009', 'li', '100009', '')");
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100008', 'wu', '100008', '')");
    const auto before = std::make_tuple(stock(), serials());
    const qint64 id = lend({{"10010001", "IMEI0001"}});
    const QString jh = docOf(id);

    login("wu", "100008", "100008");
    EXPECT_FALSE(ApproveBorrowing(id).ok);
    EXPECT_EQ(value("select jh_status from jxc_khjh where id=?", {id}), "0");

    // A stocktake after the borrowing's date stops its approval.
    login("li", "100009", "100009");
    RunSql("insert into jxc_kcpd (gl_djh, pd_rq, pd_status) values ('PD2612170001', '2026-12-17', 0)");
    const ApprovalOutcome guarded = ApproveBorrowing(id);
    EXPECT_FALSE(guarded.ok);
    EXPECT_TRUE(guarded.text.contains(QStringLiteral("库存盘点单"))) << guarded.text.toStdString();
    RunSql("delete from jxc_kcpd");
    ASSERT_TRUE(ApproveBorrowing(id).ok);

    // Only the approver (or who may cancel others' approvals) cancels.
    login("admin", "100001", "100002");
    RunSql("insert into jxc_role (r_sn, r_name, rcgl, xsgl) values ('100002', 'rc', '0001', '1')");
    const ApprovalOutcome other = CancelBorrowing(jh);
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.text, QStringLiteral("单据：") + jh + QStringLiteral("，的审核人：li\r\n\r\n不允许其他人取消审核！"));

    // The clerk may not approve sales: no conversion.
    login("li", "100009", "100009");
    const BorrowResult sale =
        ConvertBorrowedToSale({lineOf(jh, "10010001"), Decimal(1500), Decimal(1500), 0, account, kToday, "100001", ""});
    EXPECT_FALSE(sale.outcome.ok);
    EXPECT_EQ(value("select count(*) from jxc_lsxsd"), "0");

    // The approver cancels: goods and serial back; the stock row deleted meanwhile comes back at cost.
    RunSql("delete from jxc_kcsp where g_sn='10010001'");
    messages.expectAsk(QStringLiteral("您的操作将取消当前选中的已审核单据：") + jh + QStringLiteral("，确认吗？"), true);
    ASSERT_TRUE(CancelBorrowing(jh).ok);
    EXPECT_EQ(value("select jh_status || ':' || jh_checker || ':' || jh_chkrq from jxc_khjh where id=?", {id}), "0::");
    EXPECT_EQ(rows("select kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn='10010001'"),
              (QList<QStringList>{{"1", "0", "1000"}}));
    EXPECT_EQ(serials(), std::get<1>(before));
    EXPECT_EQ(value("select g_kc from jxc_goods where g_sn='10010001'"), "2");
    EXPECT_EQ(value("select count(*) from jxc_log where log_note=?",
                    {QStringLiteral("取消审核客户借货单") + jh}),
              "1");
    // An HH number is never cancelled here.
    EXPECT_EQ(CancelBorrowing("HH2612160001").text,
              QStringLiteral("只能取消审核借货单，即单据号是以“JH”开头的单据。"));
}

// The pending page's commands and the query's lists.
TEST_F(Borrowing, PendingCommandsAndQueryLists) {
    const qint64 a = lend({{"10010001", "IMEI0001"}, {"10010002", ""}});
    const QString jh = docOf(a);
    // Lines: deleting one keeps the borrowing; deleting the last takes the header with it.
    QSqlQuery lines = PendingBorrowLines(a);
    QList<qint64> ids;
    while (lines.next())
        ids << lines.value(0).toLongLong();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_FALSE(DeletePendingBorrowLine(a, ids[1]));
    EXPECT_EQ(value("select count(*) from jxc_khjh where id=?", {a}), "1");
    EXPECT_TRUE(DeletePendingBorrowLine(a, ids[0]));
    EXPECT_EQ(value("select count(*) from jxc_khjh where id=?", {a}), "0");

    // A pending copy of an approved number goes without the approved borrowing's lines.
    const qint64 b = lend({{"10010002", ""}});
    const QString no = docOf(b);
    ASSERT_TRUE(ApproveBorrowing(b).ok);
    RunSql("insert into jxc_khjh (gl_djh, kh_sn, ck_sn, jh_rq, u_sn, a_name, jh_status) values (?, ?, ?, ?, "
           "'100001', 'li', 0)",
           {no, customer, kWh, kToday});
    const qint64 copy = value("select max(id) from jxc_khjh").toLongLong();
    EXPECT_EQ(PendingBorrowings("").next(), true);
    EXPECT_TRUE(DeletePendingBorrowing(copy).ok);
    EXPECT_EQ(rows("select jh_status from jxc_khjh where gl_djh=?", {no}), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(value("select count(*) from jxc_khjhsp where gl_djh=?", {no}), "1");

    // The query: the borrowing with the return settling it, by document and by line.
    messages.expectAsk(kBorrowConfirmText, true);
    ASSERT_TRUE(
        ReturnBorrowed({lineOf(no, "10010002"), Decimal(1), Decimal(1), "", kToday, "100001", ""}).outcome.ok);
    BorrowQuery q{kToday, kToday, customer, ""};
    QSqlQuery docs = BorrowDocuments(q);
    QStringList numbers;
    while (docs.next())
        numbers << docs.value(1).toString();
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_TRUE(numbers[0].startsWith("JH") && numbers[1].startsWith("HH")) << numbers.join(',').toStdString();
    EXPECT_EQ(rows("select count(*) from jxc_khjhsp where gl_djh=? or gl_djh2=?", {no, no}), (QList<QStringList>{{"2"}}));
    QSqlQuery settling = BorrowDocumentLines(no);
    QStringList flags;
    while (settling.next())
        flags << settling.value(9).toString();
    EXPECT_EQ(flags, (QStringList{QStringLiteral("借货"), QStringLiteral("还货")}));
    q.key = QStringLiteral("耳机");
    QSqlQuery details = BorrowDetails(q);
    int n = 0;
    while (details.next())
        ++n;
    EXPECT_EQ(n, 2);
    q.customerSn = "nobody";
    EXPECT_FALSE(BorrowDocuments(q).next());
    // Nothing left open for the customer.
    EXPECT_FALSE(OpenBorrowingsOf(customer).next());
}
