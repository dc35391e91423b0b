#include "clock.h"
#include "instalmentfixture.h"

namespace {
class RestCancellation : public Instalments {
protected:
    // An approved purchase of 3 phones with tax 13 % and a line discount of 0.9, nothing received.
    void buyTaxed() {
        RunSql("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_status, a_name, "
               "j_jsfs, "
               "j_kmmc) values (?,'100001',?,'100001',?,2440.8,0,0,'admin',1,'现金')",
               {kCj, kWh, kDate});
        RunSql(
            "insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_zje, "
            "jh_rksl, "
            "jh_qxsl, jh_dzl, a_name, color_name, g_xlh) values (?,?,800,3,2160,13,904,280.8,2440.8,0,0,0.9,"
            "'admin','黑','S1\r\nS2\r\nS3\r\n')",
            {kCj, kPhone});
        approve("CJ", kCj, "jxc_jhd", "j_sn");
    }
    QString lineId(const QString& table, const QString& col, const QString& no) {
        return value("select id from " + table + " where " + col + "=? order by id limit 1", {no});
    }
};
} // namespace

// A purchase of 3 (tax 13 %, discount 0.9) received 1 + 1 has its rest cancelled: the purchase line
// closes, the approved purchase return of 1 carries the serial never received and the line's own
// amounts (tax = total − amount, not the undiscounted tax), the payable and the ledger are credited,
// the cash row moves no money; only the book stock falls. The un-approvals that would leave the
// return booked against nothing are refused until the return's own approval is cancelled.
TEST_F(RestCancellation, PurchaseReceivedInPartThenCancelled) {
    params("cs_sprk=1");
    buyTaxed();
    ship(InstalmentSide::Warehousing, "RK26121610001", kCj, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610001").ok);
    ship(InstalmentSide::Warehousing, "RK26121610002", kCj, 1, "S2");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610002").ok);
    EXPECT_EQ(stock(), (QStringList{"2", "3", "2"}));

    const CancelRestResult r = CancelUnmovedRest(InstalmentSide::Warehousing, kCj, kYes);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    const QString ct = r.returnNo;
    const QString today = Today();
    const QString jh = lineId("jxc_jhsp", "j_sn", kCj);
    EXPECT_EQ(rows("select jh_sl, jh_rksl, jh_qxsl from jxc_jhsp where j_sn=?", {kCj}),
              (QList<QStringList>{{"3", "2", "1"}}));
    EXPECT_EQ(
        rows("select gl_djh, g_sn, th_dj, th_sl, th_dzl, th_je, th_tax, th_taxdj, th_taxje, th_zje, id2, "
             "a_name, color_name, g_xlh from jxc_thsp where gl_djh=?",
             {ct}),
        (QList<QStringList>{{ct, kPhone, "800", "1", "0.9", "720", "13", "904", "93.6", "813.6", jh, "admin",
                             QStringLiteral("黑"), "S3\r\n"}}));
    EXPECT_EQ(rows("select gl_djh, ghs_sn, ck_sn, u_sn, th_thrq, th_yfje, th_sfje, th_fpje, th_hkje, "
                   "th_note, a_name, "
                   "th_status, th_checker, th_chkrq, th_fpno, th_jsfs, th_kmmc, th_qk from jxc_thd",
                   {}),
              (QList<QStringList>{{ct, "100001", kWh, "100001", today, "-813.6", "0", "0", "0",
                                   QStringLiteral("单据") + kCj + QStringLiteral("取消入库"), "admin", "1",
                                   "admin", today, "", "1", QStringLiteral("现金"), "0"}}));
    EXPECT_EQ(rows("select k_ghskh, u_sn, k_fkfs, k_sfje, k_yhje, k_yfje, k_type, k_djlx, k_flag, k_rq from "
                   "jxc_ysyfk "
                   "where gl_djh=?",
                   {ct}),
              (QList<QStringList>{{"100001", "100001", QStringLiteral("现金"), "0", "0", "-813.6", "ghs",
                                   "CT", "1", today}}));
    EXPECT_EQ(
        rows("select xj_rq, xj_dlx, xj_je, ghs_sn, xj_kmmc from jxc_xjyh where gl_djh=?", {ct}),
        (QList<QStringList>{{today, QStringLiteral("采购退货"), "0", "100001", QStringLiteral("现金")}}));
    EXPECT_EQ(
        rows("select gl_flag, g_sn, gl_dj, gl_sl, gl_zje, gl_je, gl_taxje, ck_sn, ghs_sn, id2, g_xlh from "
             "jxc_goodslist where gl_djh=?",
             {ct}),
        (QList<QStringList>{
            {"ct", kPhone, "800", "-1", "-813.6", "-720", "-93.6", kWh, "100001", jh, "S3\r\n"}}));
    // Book stock only: the shelf, the goods' stock and the serials are those of the two receipts.
    EXPECT_EQ(stock(), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}, {"S2", "1"}}));
    // The purchase has nothing open any more.
    EXPECT_EQ(value("select count(*) from jxc_jhsp where j_sn=? and jh_sl > jh_rksl + jh_qxsl", {kCj}), "0");

    // Refused: the warehousing document (naming the return) and the purchase.
    const ApprovalOutcome rk = CancelApproval("RK", "RK26121610001", kYes);
    EXPECT_FALSE(rk.ok);
    EXPECT_EQ(
        rk.text,
        QStringLiteral("入库单：RK26121610001，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单：") +
            ct + QStringLiteral("，\r\n\r\n然后才能取消审核该入库单！"));
    EXPECT_FALSE(CancelApproval("CJ", kCj, kYes).ok);
    EXPECT_EQ(stock(), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(value("select rk_status from jxc_rkd where gl_djh='RK26121610001'"), "1");

    // The return goes first; then the rest is open again and the receipts may go back.
    ASSERT_TRUE(CancelApproval("CT", ct, kYes).ok);
    EXPECT_EQ(rows("select jh_rksl, jh_qxsl from jxc_jhsp where j_sn=?", {kCj}),
              (QList<QStringList>{{"2", "0"}}));
    EXPECT_EQ(stock(), (QStringList{"2", "3", "2"}));
    EXPECT_TRUE(CancelApproval("RK", "RK26121610001", kYes).ok);
    EXPECT_EQ(stock(), (QStringList{"1", "3", "1"}));
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S2", "1"}}));
}

// The mirror on the sales side, with invoices kept: a sale of 3 for 4500 (a document discount of 300)
// shipped 1 + 1 has its rest booked as an approved customer return "XT" at its share of the net
// amount, on the current account and the invoice register as a return; the book stock and the sold
// quantity come back, the shelf and the serials stay. The outbound document and the sale keep their
// approvals until the return's is cancelled.
TEST_F(RestCancellation, SaleShippedInPartThenCancelled) {
    buy(kCj, 3, 3, "S1\r\nS2\r\nS3\r\n");
    params("cs_spck=1, cs_kp=1");
    sell(kXs, 3, "S1\r\nS2\r\nS3\r\n", 4500);
    ship(InstalmentSide::Outbound, "CK26121610001", kXs, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610001").ok);
    ship(InstalmentSide::Outbound, "CK26121610002", kXs, 1, "S2");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610002").ok);
    EXPECT_EQ(stock(), (QStringList{"1", "0", "1"}));
    const int sold = value("select kc_xssl from jxc_kcsp where g_sn=? and ck_sn=?", {kPhone, kWh}).toInt();

    QString asked;
    const CancelRestResult r =
        CancelUnmovedRest(InstalmentSide::Outbound, kXs, [&](const QString& t, const QString&) {
            asked = t;
            return true;
        });
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_EQ(asked,
              QStringLiteral("您的操作将取消当前未出库的单据，\r\n\r\n未出库的商品数量将不再出库，\r\n\r\n"
                             "将会自动生成一个新的销售单据\r\n\r\n冲平未出库商品的数量，确认吗？"));
    const QString xt = r.returnNo;
    const QString today = Today();
    const QString ls = lineId("jxc_lsxssp", "gl_djh", kXs);
    EXPECT_EQ(rows("select ls_sl, ls_cksl, ls_qxsl from jxc_lsxssp where gl_djh=?", {kXs}),
              (QList<QStringList>{{"3", "2", "1"}}));
    EXPECT_EQ(
        rows("select gl_djh, g_sn, th_dj, th_sl, th_dzl, th_je, th_tax, th_taxdj, th_taxje, th_zje, th_zhje, "
             "th_cbj, th_zcb, id2, color_name, g_xlh from jxc_xsthsp",
             {}),
        (QList<QStringList>{{xt, kPhone, "1600", "1", "1", "1500", "0", "1600", "0", "1500", "1500", "900",
                             "900", ls, "", "S3\r\n"}}));
    EXPECT_EQ(rows("select gl_djh, kh_sn, ck_sn, u_sn, th_xsrq, th_yfje, th_sfje, th_fpje, th_hkje, th_note, "
                   "a_name, "
                   "th_status, th_checker, th_chkrq, th_jsfs, th_kmmc from jxc_xsthd",
                   {}),
              (QList<QStringList>{{xt, "100001", kWh, "100001", today, "-1500", "0", "0", "0",
                                   QStringLiteral("单据") + kXs + QStringLiteral("取消出库"), "admin", "1",
                                   "admin", today, "1", QStringLiteral("现金")}}));
    EXPECT_EQ(
        rows("select k_ghskh, k_yfje, k_sfje, k_type, k_djlx, k_rq from jxc_ysyfk where gl_djh=?", {xt}),
        (QList<QStringList>{{"100001", "-1500", "0", "kh", "XT", today}}));
    EXPECT_EQ(rows("select fp_ghskh, fp_yfje, fp_type, fp_djlx, fp_rq from jxc_fpdjb where gl_djh=?", {xt}),
              (QList<QStringList>{{"100001", "-1500", "kh", "XT", today}}));
    EXPECT_EQ(rows("select xj_dlx, xj_je from jxc_xjyh where gl_djh=?", {xt}),
              (QList<QStringList>{{QStringLiteral("顾客退货"), "0"}}));
    // The ordinary sign of a return: quantities, amounts and cost all negative.
    EXPECT_EQ(
        rows("select gl_flag, g_sn, gl_sl, gl_zje, gl_je, gl_zcb, ck_sn, ghs_sn, id2, g_xlh from "
             "jxc_goodslist "
             "where gl_djh=?",
             {xt}),
        (QList<QStringList>{{"xt", kPhone, "-1", "-1500", "-1500", "-900", kWh, "100001", ls, "S3\r\n"}}));
    EXPECT_EQ(stock(), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(value("select kc_xssl from jxc_kcsp where g_sn=? and ck_sn=?", {kPhone, kWh}).toInt(),
              sold - 1);
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "0"}, {"S2", "0"}, {"S3", "1"}}));
    // Logged as the cancellation it is.
    EXPECT_EQ(value("select count(*) from jxc_log where log_note like ?",
                    {QStringLiteral("%取消出库%") + xt + "%"}),
              "1");

    const ApprovalOutcome ck = CancelApproval("CK", "CK26121610001", kYes);
    EXPECT_FALSE(ck.ok);
    EXPECT_EQ(ck.text,
              QStringLiteral(
                  "出库单：CK26121610001，至少有一种商品做了取消出库，\r\n\r\n请先取消审核顾客退货单：") +
                  xt + QStringLiteral("，\r\n\r\n然后才能取消审核该出库单！"));
    EXPECT_FALSE(CancelApproval("XS", kXs, kYes).ok);
    EXPECT_EQ(stock(), (QStringList{"1", "1", "1"}));

    ASSERT_TRUE(CancelApproval("XT", xt, kYes).ok);
    EXPECT_EQ(rows("select ls_cksl, ls_qxsl from jxc_lsxssp where gl_djh=?", {kXs}),
              (QList<QStringList>{{"2", "0"}}));
    EXPECT_EQ(stock(), (QStringList{"1", "0", "1"}));
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "0"}, {"S2", "0"}, {"S3", "1"}}));
    EXPECT_TRUE(CancelApproval("CK", "CK26121610001", kYes).ok);
    EXPECT_EQ(stock(), (QStringList{"2", "0", "2"}));
}

// A sale whose whole quantity was cancelled before anything left keeps its approval while the
// generated customer return stands: un-approving it would count the book stock back twice.
TEST_F(RestCancellation, SaleCancelledWholeKeepsItsApproval) {
    buy(kCj, 2, 2, "");
    params("cs_spck=1");
    sell(kXs, 2, "");
    EXPECT_EQ(stock(), (QStringList{"2", "0", "2"}));
    const CancelRestResult r = CancelUnmovedRest(InstalmentSide::Outbound, kXs, kYes);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_EQ(stock(), (QStringList{"2", "2", "2"}));
    const ApprovalOutcome c = CancelApproval("XS", kXs, kYes);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.text, QStringLiteral("该单据") + kXs +
                          QStringLiteral("已取消出库，不能取消审核！\r\n\r\n请先取消审核顾客退货单：") +
                          r.returnNo + QStringLiteral("，然后再取消审核！"));
    EXPECT_EQ(stock(), (QStringList{"2", "2", "2"}));
    ASSERT_TRUE(CancelApproval("XT", r.returnNo, kYes).ok);
    ASSERT_TRUE(CancelApproval("XS", kXs, kYes).ok);
    EXPECT_EQ(stock(), (QStringList{"2", "2", "2"}));
}

// A whole-document return of a sale gives back what was shipped; while a line still waits for
// outbound it is refused, naming the goods, until the rest is shipped or cancelled.
TEST_F(RestCancellation, WholeReturnWaitsForTheOpenRest) {
    buy(kCj, 3, 3, "");
    params("cs_spck=1");
    sell(kXs, 3, "");
    ship(InstalmentSide::Outbound, "CK26121610001", kXs, 1, "");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610001").ok);
    EXPECT_EQ(OpenRestBlocksWholeReturn(InstalmentSide::Outbound, kXs),
              QStringLiteral("单据：") + kXs + QStringLiteral("，商品【") + kPhone +
                  QStringLiteral("】还有未出库的数量，不能整单退货！\r\n\r\n请先在商品出库中出库或取消出库，"
                                 "然后再整单退货！"));
    params("cs_spck=0");
    EXPECT_EQ(OpenRestBlocksWholeReturn(InstalmentSide::Outbound, kXs), QString());
    params("cs_spck=1");
    ASSERT_TRUE(CancelUnmovedRest(InstalmentSide::Outbound, kXs, kYes).outcome.ok);
    EXPECT_EQ(OpenRestBlocksWholeReturn(InstalmentSide::Outbound, kXs), QString());
}

// A warehousing approval is cancelled by its approver, by whoever when the approver's role allows
// others to ("允许他人取消审核", cggl 10), and always by the administrator's role.
TEST_F(RestCancellation, ApprovalCancelledByItsApproverOrWhoMay) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "");
    RunSql("insert into jxc_role (r_sn, r_name, cggl) values ('100008', 'clerk', '1111111110'), "
           "('100009', 'buyer', '1111111110')");
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn) values ('100008', 'wu', '100008'), ('100009', 'li', "
           "'100009')");
    const auto login = [](const QString& name, const QString& sn, const QString& role) {
        session().CurOperName = name;
        session().CurOperSn = sn;
        session().CurRoleSn = role;
    };
    login("li", "100009", "100009");
    ship(InstalmentSide::Warehousing, "RK26121610001", kCj, 1, "");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610001").ok);

    login("wu", "100008", "100008");
    ApprovalOutcome c = CancelApproval("RK", "RK26121610001", kYes);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.text, QStringLiteral("单据：RK26121610001，的审核人：li\r\n\r\n不允许其他人取消审核！"));
    EXPECT_EQ(stock()[0], "1");
    RunSql("update jxc_role set cggl='1111111111' where r_sn='100009'");
    c = CancelApproval("RK", "RK26121610001", kYes);
    ASSERT_TRUE(c.ok) << c.text.toStdString();
    EXPECT_EQ(stock()[0], "0");

    RunSql("update jxc_role set cggl='1111111110' where r_sn='100009'");
    login("li", "100009", "100009");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610001").ok);
    login("admin", "100001", "100001");
    EXPECT_TRUE(CancelApproval("RK", "RK26121610001", kYes).ok);
    EXPECT_EQ(stock()[0], "0");
}

// A received serial sold and returned by the customer is on the shelf again, but the receipt's
// approval stays: cancelling it would delete the serial's row and the history of its sale.
TEST_F(RestCancellation, ReceiptKeptWhileItsSerialWasSoldAndReturned) {
    params("cs_sprk=1");
    buy(kCj, 2, 0, "S1\r\nS2\r\n");
    ship(InstalmentSide::Warehousing, "RK26121610001", kCj, 2, "S1\r\nS2\r\n");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610001").ok);
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_status, a_name, "
           "ls_jsfs, ls_kmmc) values (?, '100001', ?, '100001', ?, 1600, 0, 0, 'admin', 1, '现金')",
           {kXs, kWh, kDate});
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, ls_tax, ls_taxdj, "
           "ls_taxje, ls_dzl, ls_cksl, ls_qxsl, a_name, g_xlh) values (?, ?, 1600, 1, 1600, 1600, 900, 900, 0, 1600, 0, "
           "1, 1, 0, 'admin', 'S1')",
           {kXs, kPhone});
    approve("XS", kXs, "jxc_lsxsd", "gl_djh");
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "0"}, {"S2", "1"}}));
    RunSql("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, u_sn, th_xsrq, th_yfje, th_sfje, th_fpje, th_hkje, a_name, "
           "th_status, th_checker, th_chkrq, th_fpno, th_jsfs, th_kmmc, th_qk) values ('XT26121610001', '100001', ?, "
           "'100001', ?, -1600, 0, 0, 0, 'admin', 0, '', '', '', 1, '现金', 0)",
           {kWh, kDate});
    RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_cbj, th_zcb, th_sl, id2, th_je, th_tax, th_taxdj, "
           "th_taxje, th_zje, th_lsj, a_name, th_dzl, th_zhje, g_xlh) values ('XT26121610001', ?, 1600, 900, 900, 1, 0, "
           "1600, 0, 1600, 0, 1600, 0, 'admin', 1, 1600, 'S1')",
           {kPhone});
    approve("XT", "XT26121610001", "jxc_xsthd", "gl_djh");
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}, {"S2", "1"}}));
    const QStringList before = stock();

    const ApprovalOutcome c = CancelApproval("RK", "RK26121610001", kYes);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.text, QStringLiteral("串号：S1，已经出库，不能取消审核该入库单！"));
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}, {"S2", "1"}}));
    EXPECT_EQ(stock(), before);
    EXPECT_EQ(value("select rk_status from jxc_rkd where gl_djh='RK26121610001'"), "1");
}

// An issued serial returned by the customer is on the shelf again: the issue keeps its approval, as
// cancelling it would put the serial on the shelf twice; once the return is cancelled, the issue may go.
// The purchase of the same day that brought the serial in is no later movement.
TEST_F(RestCancellation, IssueKeptWhileItsSerialWasReturned) {
    buy(kCj, 2, 2, "S1\r\nS2\r\n");
    params("cs_spck=1");
    sell(kXs, 2, "S1\r\nS2\r\n");
    ship(InstalmentSide::Outbound, "CK26121610001", kXs, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610001").ok);
    RunSql("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, u_sn, th_xsrq, th_yfje, th_sfje, th_fpje, th_hkje, a_name, "
           "th_status, th_checker, th_chkrq, th_fpno, th_jsfs, th_kmmc, th_qk) values ('XT26121610001', '100001', ?, "
           "'100001', ?, -1600, 0, 0, 0, 'admin', 0, '', '', '', 1, '现金', 0)",
           {kWh, kDate});
    RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_cbj, th_zcb, th_sl, id2, th_je, th_tax, th_taxdj, "
           "th_taxje, th_zje, th_lsj, a_name, th_dzl, th_zhje, g_xlh) values ('XT26121610001', ?, 1600, 900, 900, 1, 0, "
           "1600, 0, 1600, 0, 1600, 0, 'admin', 1, 1600, 'S1')",
           {kPhone});
    approve("XT", "XT26121610001", "jxc_xsthd", "gl_djh");
    const QStringList before = stock();
    const QList<QStringList> serials = serialStock();

    const ApprovalOutcome c = CancelApproval("CK", "CK26121610001", kYes);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.text, QStringLiteral("单据CK26121610001中的串号“S1”之后已被单据XT26121610001变动，不能取消审核！"));
    EXPECT_EQ(stock(), before);
    EXPECT_EQ(serialStock(), serials);
    EXPECT_EQ(value("select ck_status from jxc_ckd where gl_djh='CK26121610001'"), "1");

    ASSERT_TRUE(CancelApproval("XT", "XT26121610001", kYes).ok);
    const ApprovalOutcome again = CancelApproval("CK", "CK26121610001", kYes);
    EXPECT_TRUE(again.ok) << again.text.toStdString();
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}, {"S2", "1"}}));
}
