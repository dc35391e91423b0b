#include "core/xsth.h"
#include "dataaccess.h"
#include "returnsfixture.h"
#include "session.h"
#include "unapprove.h"

using namespace sales;

class ReturnCore : public ReturnsTest {};

// A partial return of one phone (its serial) and two cases: approved through the approval dialog's
// rule with a smaller refund, it puts goods and serial back and books the refund and the rest.
TEST_F(ReturnCore, PartialReturnPutsGoodsBackAndBooksTheRefund) {
    sale("XS26121610001", {"IMEI0001", "IMEI0002", "6900002", "6900002", "6900002"});
    ASSERT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010001'"), "0");
    const qint64 id = pendingReturn(
        "XT26121610001", {{"10010001", 1, 1500, "IMEI0001"}, {"10010002", 2, 20, ""}}, Decimal(1540));
    EXPECT_EQ(rows("select th_yfje, th_sfje, th_status, th_jsfs, th_hkje from jxc_xsthd"),
              (QList<QStringList>{{"-1540", "-1540", "0", "1", "0"}}));
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='IMEI0001'"), "0"); // pending moves nothing

    ReturnCheckInput in{id, Decimal(1000), QStringLiteral(" 退回 "), QStringLiteral("银行")};
    const ApprovalOutcome a = ApproveReturnWithRefund(in);
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(rows("select th_status, th_sfje, th_note, th_kmmc, th_checker from jxc_xsthd"),
              (QList<QStringList>{{"1", "-1000", QStringLiteral("退回"), QStringLiteral("银行"), "admin"}}));
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010001'"), "1");
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010002'"), "9");
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by t_xlh"),
              (QList<QStringList>{{"IMEI0001", "1"}, {"IMEI0002", "0"}}));
    EXPECT_EQ(rows("select gl_flag, g_sn, gl_sl from jxc_goodslist where gl_djh='XT26121610001' order by id"),
              (QList<QStringList>{{"xt", "10010001", "-1"}, {"xt", "10010002", "-2"}}));
    EXPECT_EQ(rows("select xj_kmmc, xj_je from jxc_xjyh where gl_djh='XT26121610001'"),
              (QList<QStringList>{{QStringLiteral("银行"), "-1000"}}));
    EXPECT_EQ(rows("select k_yfje, k_sfje from jxc_ysyfk where gl_djh='XT26121610001'"),
              (QList<QStringList>{{"-1540", "-1000"}}));
}

// Whole returns take back what is still out: the serial returned before and the part never issued
// stay; a second whole return is refused while the first stands, and allowed again once the pending
// one is deleted.
TEST_F(ReturnCore, WholeReturnTakesBackWhatIsStillOut) {
    sale("XS26121610001", {"IMEI0001", "IMEI0002", "6900002"});
    RunSql("update jxc_lsxssp set ls_sl=3, ls_cksl=2, ls_zje=60, ls_je=60 where g_sn='10010002'");
    const qint64 first = pendingReturn("XT26121610001", {{"10010001", 1, 1500, "IMEI0001"}}, Decimal(1500));
    ASSERT_TRUE(ApproveReturnWithRefund({first, Decimal(1500), "", QStringLiteral("现金")}).ok);

    WholeReturnFill fill;
    ASSERT_TRUE(PrepareWholeReturn("XS26121610001", "XT26121610002", fill).ok);
    EXPECT_TRUE(fill.reduced);
    EXPECT_EQ(fill.customerSn, "100001");
    EXPECT_EQ(
        rows("select g_sn, th_sl, th_zje, g_xlh, id2 from jxc_xsthsp where gl_djh='XT26121610002' order by "
             "id"),
        (QList<QStringList>{{"10010001", "1", "1500", "IMEI0002", "0"}, {"10010002", "2", "40", "", "0"}}));
    EXPECT_EQ(fill.due, Decimal(1540));

    const qint64 whole = pendingReturn("XT26121610002", {}, fill.refund, "XS26121610001");
    EXPECT_EQ(rows("select ls_th, ls_fdmc from jxc_lsxsd"), (QList<QStringList>{{"1", "XT26121610002"}}));
    WholeReturnFill again;
    EXPECT_EQ(PrepareWholeReturn("XS26121610001", "XT26121610003", again).text,
              QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    EXPECT_EQ(PrepareWholeReturn("XT26121610001", "XT26121610003", again).text,
              QStringLiteral("单据XT26121610001不能退货，只有“XS”开头的单据才能退货！"));
    ASSERT_TRUE(DeletePendingReturn(whole).ok);
    EXPECT_EQ(value("select count(*) from jxc_xsthsp where gl_djh='XT26121610002'"), "0");
    EXPECT_EQ(rows("select ls_th, ls_fdmc from jxc_lsxsd"), (QList<QStringList>{{"0", ""}}));
    EXPECT_TRUE(PrepareWholeReturn("XS26121610001", "XT26121610003", again).ok);
}

// Saving refuses in the order of the checks, and with cs_shdj on approves at once.
TEST_F(ReturnCore, SaveChecksThenApprovesAtOnce) {
    ReturnHeader h;
    h.docNo = "XT26121610001";
    EXPECT_EQ(SaveReturn(h).outcome.text, QStringLiteral("单据中没有业务发生，不能保存！"));
    RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_sl, th_dj, th_zje, a_name) values "
           "('XT26121610001', '10010002', 1, 20, 20, 'admin')");
    RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_sl, th_dj, th_zje, a_name) values "
           "('XT26121610001', '00000000', 1, 5, 5, 'admin')");
    EXPECT_EQ(ReturnEntryDue("XT26121610001"), Decimal(20)); // the pseudo goods is no goods due
    EXPECT_EQ(SaveReturn(h).outcome.text, QStringLiteral("请选择客户！"));
    h.customerSn = "100001";
    h.customerText = "x";
    EXPECT_EQ(SaveReturn(h).outcome.text, QStringLiteral("请选择经办人！"));
    h.userSn = "100001";
    EXPECT_EQ(SaveReturn(h).outcome.text, QStringLiteral("请选择仓库！"));
    h.warehouseSn = "100001";
    h.date = "2026-12-16";
    h.refund = Decimal(20);
    h.account = QStringLiteral("现金");
    params("cs_shdj=1");
    messages.expectAsk(QStringLiteral("单据保存后将直接审核"), true, true);
    const ReturnSaveResult r = SaveReturn(h);
    ASSERT_TRUE(r.approved) << r.outcome.text.toStdString();
    EXPECT_EQ(value("select th_status || ':' || th_yfje || ':' || th_sfje from jxc_xsthd"), "1:-20:-20");
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010002'"), "11");
}

// The pending page's lines: amounts count every line, the last line takes the header with it.
TEST_F(ReturnCore, PendingLinesKeepTheHeaderInStep) {
    const qint64 id =
        pendingReturn("XT26121610001", {{"10010002", 2, 20, ""}, {"10010002", 1, 20, ""}}, Decimal(60));
    QSqlQuery q = PendingReturnLines(id);
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_FALSE(DeletePendingReturnLine(id, ids[0]));
    EXPECT_EQ(value("select th_yfje || ':' || th_sfje from jxc_xsthd"), "-20:-20");
    EXPECT_TRUE(DeletePendingReturnLine(id, ids[1]));
    EXPECT_EQ(value("select count(*) from jxc_xsthd"), "0");
}

// A serial not recorded as gone out is taken back only after the question; the quantity follows the
// serial list.
TEST_F(ReturnCore, SerialsNotOutAskBeforeTheyComeBack) {
    LineTarget t{LineMode::StageNew, "10010001", "100001", "100001", 0};
    LineValues v = OpenReturnLine(t);
    EXPECT_EQ(v.price, Decimal(1500));
    v.qty = Decimal(5);
    v.serials = "IMEI0001\n\n  \nNEW0009\n";
    messages.expectAsk(QStringLiteral("在仓库中不存在。"), false, true);
    EXPECT_FALSE(WriteReturnLine(t, v).ok);
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
    messages.expectAsk(QStringLiteral("在仓库中不存在。"), true, true);
    EXPECT_TRUE(WriteReturnLine(t, v).ok);
    EXPECT_EQ(value("select ts_sl from jxc_tempspxf"), "2");
    v.qty = Decimal();
    v.serials.clear();
    EXPECT_EQ(WriteReturnLine(t, v).text, QStringLiteral("数量不能为0或负数！"));
}

// Un-approval of a return through the engine gives stock and money back.
TEST_F(ReturnCore, UnapprovedReturnTakesItsPostingsBack) {
    sale("XS26121610001", {"IMEI0001"});
    const qint64 id = pendingReturn("XT26121610001", {{"10010001", 1, 1500, "IMEI0001"}}, Decimal(1500));
    ASSERT_TRUE(ApproveReturnWithRefund({id, Decimal(1500), "", QStringLiteral("现金")}).ok);
    messages.expectAsk(QStringLiteral("您的操作将取消当前选中的已审核单据：XT26121610001"), true, true);
    session().UnapproveResult.clear();
    EXPECT_TRUE(UnapproveSalesReturnDoc("XT26121610001"));
    EXPECT_EQ(value("select th_status from jxc_xsthd"), "0");
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='IMEI0001'"), "0");
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh='XT26121610001'"), "0");
}

// The line editor's quotations are this customer's for this goods item, at most ten, oldest first.
TEST_F(ReturnCore, QuotationsOfTheCustomerOnly) {
    for (int i = 0; i < 12; ++i)
        RunSql("insert into jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn) values ('10010001', ?, ?, "
               "'2026-12-01', "
               "'100001')",
               {1400 + i, i == 0 ? QStringLiteral("999999") : QStringLiteral("100001")});
    QSqlQuery q = Quotations("10010001", "100001");
    QStringList prices;
    while (q.next())
        prices << Decimal::fromVariant(q.value("kb_bj")).toString();
    EXPECT_EQ(prices.size(), 10);
    EXPECT_EQ(prices.value(0), "1401");
}
