#include "instalmentfixture.h"

// A purchase of 3 received 1 + 1: each approval puts its quantity and serials on the shelf and on the
// purchase line, never the book stock or the ledger; a third document for more than is open is
// refused and stays pending; cancelling an approval takes back exactly what it moved, and is refused
// while a serial it brought in has left.
TEST_F(Instalments, PurchaseReceivedInInstalments) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "S1\r\nS2\r\nS3\r\n");
    EXPECT_EQ(stock(), (QStringList{"0", "3", "0"}));
    const int ledgerRows = value("select count(*) from jxc_goodslist").toInt();

    ship(InstalmentSide::Warehousing, "RK26121610001", kCj, 1, "S1");
    EXPECT_EQ(rows("select rk_zsl, rk_note, rk_status from jxc_rkd"), (QList<QStringList>{{"1", "分批", "0"}}));
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610001").ok);
    EXPECT_EQ(stock(), (QStringList{"1", "3", "1"}));

    // The whole rest of the line is offered without the serial already received.
    ASSERT_TRUE(StageWholeSource(InstalmentSide::Warehousing, "RK26121610002", kCj, kWh).ok);
    EXPECT_EQ(rows("select rk_sl, j_sn, coalesce(g_xlh,''), color_name from jxc_rksp where gl_djh='RK26121610002'"),
              (QList<QStringList>{{"2", kCj, "S2\r\nS3\r\n", "黑"}}));
    ship(InstalmentSide::Warehousing, "RK26121610002", kCj, 1, "S2");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610002").ok);
    EXPECT_EQ(stock(), (QStringList{"2", "3", "2"}));
    EXPECT_EQ(value("select jh_rksl from jxc_jhsp where j_sn=?", {kCj}), "2");
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}, {"S2", "1"}}));
    EXPECT_EQ(value("select count(*) from jxc_goodslist").toInt(), ledgerRows);

    // Two more than the one still open.
    ship(InstalmentSide::Warehousing, "RK26121610003", kCj, 2, "S3");
    const ApprovalOutcome over = approveNo(InstalmentSide::Warehousing, "RK26121610003");
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.text, QStringLiteral("采购进货单【") + kCj + QStringLiteral("】的商品【10010001】\r\n\r\n"
                                                                         "已经完成入库或入库数量大于采购数量或已经取消入库，"
                                                                         "\r\n\r\n不能重复入库，请检查！"));
    EXPECT_EQ(value("select rk_status from jxc_rkd where gl_djh='RK26121610003'"), "0");
    EXPECT_EQ(stock(), (QStringList{"2", "3", "2"}));

    // A serial of the first document has left the shelf: its approval stays.
    RunSql("update jxc_tkc set t_sl=0 where t_xlh='S1'");
    ApprovalOutcome c = CancelApproval("RK", "RK26121610001", kYes);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.text, QStringLiteral("串号：S1，已经出库，不能取消审核该入库单！"));
    RunSql("update jxc_tkc set t_sl=1 where t_xlh='S1'");
    c = CancelApproval("RK", "RK26121610001", kYes);
    ASSERT_TRUE(c.ok) << c.text.toStdString();
    EXPECT_EQ(stock(), (QStringList{"1", "3", "1"}));
    EXPECT_EQ(value("select jh_rksl from jxc_jhsp where j_sn=?", {kCj}), "1");
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S2", "1"}}));
    EXPECT_EQ(value("select rk_status from jxc_rkd where gl_djh='RK26121610001'"), "0");
    // The purchase cannot be un-approved while its goods were received.
    EXPECT_FALSE(CancelApproval("CJ", kCj, kYes).ok);
}

// A line that names no purchase line, or a purchase line of other goods, refuses the approval naming
// the goods; nothing moves.
TEST_F(Instalments, LineWithoutPurchaseLineRefusesTheApproval) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "");
    ship(InstalmentSide::Warehousing, "RK26121610001", kCj, 1, "");
    RunSql("update jxc_rksp set id2=999999");
    const ApprovalOutcome a = approveNo(InstalmentSide::Warehousing, "RK26121610001");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, QStringLiteral("入库单的商品【10010001】没有对应的采购进货单商品，不能审核！"));
    EXPECT_EQ(stock(), (QStringList{"0", "3", "0"}));
    // Empty documents and missing header fields are refused before anything is written.
    InstalmentHeader h{"RK26121610009", kDate, kWh, "100001", "100001", ""};
    EXPECT_EQ(SaveInstalmentDoc(InstalmentSide::Warehousing, h).outcome.text,
              QStringLiteral("单据中没有业务发生，不能保存！"));
    h.docNo = "RK26121610001";
    h.userSn.clear();
    EXPECT_EQ(SaveInstalmentDoc(InstalmentSide::Warehousing, h).outcome.text, QStringLiteral("请选择经办人！"));
}

// A sale of 3 shipped 1 + 1: the shelf and the serials follow the outbound documents, the book stock
// left with the sale; a serial not in stock refuses; the un-approval puts goods and serials back.
TEST_F(Instalments, SaleShippedInInstalments) {
    buy(kCj, 3, 3, "S1\r\nS2\r\nS3\r\n");
    params("cs_spck=1");
    sell(kXs, 3, "S1\r\nS2\r\nS3\r\n");
    EXPECT_EQ(stock(), (QStringList{"3", "0", "3"}));

    ship(InstalmentSide::Outbound, "CK26121610001", kXs, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610001").ok);
    ASSERT_TRUE(StageWholeSource(InstalmentSide::Outbound, "CK26121610002", kXs, kWh).ok);
    EXPECT_EQ(rows("select ck_sl, gl_djh2, coalesce(g_xlh,'') from jxc_cksp where gl_djh='CK26121610002'"),
              (QList<QStringList>{{"2", kXs, "S2\r\nS3\r\n"}}));
    ship(InstalmentSide::Outbound, "CK26121610002", kXs, 1, "S2");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610002").ok);
    EXPECT_EQ(stock(), (QStringList{"1", "0", "1"}));
    EXPECT_EQ(value("select ls_cksl from jxc_lsxssp where gl_djh=?", {kXs}), "2");
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "0"}, {"S2", "0"}, {"S3", "1"}}));

    // A serial that is not on the shelf.
    ship(InstalmentSide::Outbound, "CK26121610003", kXs, 1, "S1");
    EXPECT_FALSE(approveNo(InstalmentSide::Outbound, "CK26121610003").ok);
    EXPECT_EQ(stock(), (QStringList{"1", "0", "1"}));

    ASSERT_TRUE(CancelApproval("CK", "CK26121610001", kYes).ok);
    EXPECT_EQ(stock(), (QStringList{"2", "0", "2"}));
    EXPECT_EQ(value("select ls_cksl from jxc_lsxssp where gl_djh=?", {kXs}), "1");
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}, {"S2", "0"}, {"S3", "1"}}));
    // The sale cannot be un-approved while goods of it were shipped.
    EXPECT_FALSE(CancelApproval("XS", kXs, kYes).ok);
}

// The rest of a purchase of 3 received 1 + 1 is cancelled into an approved purchase return of 1
// carrying the serial never received: only the book stock falls, the payable is credited; the
// warehousing and purchase un-approvals are refused until that return is cancelled, which opens the
// rest again.
TEST_F(Instalments, PurchaseRestCancelledIntoAReturn) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "S1\r\nS2\r\nS3\r\n");
    ship(InstalmentSide::Warehousing, "RK26121610001", kCj, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610001").ok);
    ship(InstalmentSide::Warehousing, "RK26121610002", kCj, 1, "S2");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610002").ok);

    bool declined = false;
    const CancelRestResult no = CancelUnmovedRest(InstalmentSide::Warehousing, kCj, [&](const QString&, const QString&) {
        declined = true;
        return false;
    });
    EXPECT_TRUE(declined);
    EXPECT_TRUE(no.returnNo.isEmpty());
    EXPECT_EQ(value("select jh_qxsl from jxc_jhsp where j_sn=?", {kCj}), "0");

    const CancelRestResult r = CancelUnmovedRest(InstalmentSide::Warehousing, kCj, kYes);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    const QString ct = r.returnNo;
    EXPECT_TRUE(ct.startsWith("CT"));
    EXPECT_EQ(value("select jh_qxsl from jxc_jhsp where j_sn=?", {kCj}), "1");
    EXPECT_EQ(rows("select th_sl, th_je, th_taxje, th_zje, coalesce(g_xlh,''), id2 from jxc_thsp where gl_djh=?", {ct}),
              (QList<QStringList>{{"1", "900", "0", "900", "S3\r\n", value("select id from jxc_jhsp")}}));
    EXPECT_EQ(rows("select th_yfje, th_sfje, th_status, th_note from jxc_thd where gl_djh=?", {ct}),
              (QList<QStringList>{{"-900", "0", "1", QStringLiteral("单据") + kCj + QStringLiteral("取消入库")}}));
    EXPECT_EQ(rows("select k_yfje, k_djlx from jxc_ysyfk where gl_djh=?", {ct}), (QList<QStringList>{{"-900", "CT"}}));
    EXPECT_EQ(rows("select xj_je from jxc_xjyh where gl_djh=?", {ct}), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(rows("select gl_flag, gl_sl, gl_je from jxc_goodslist where gl_djh=?", {ct}),
              (QList<QStringList>{{"ct", "-1", "-900"}}));
    EXPECT_EQ(stock(), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}, {"S2", "1"}}));
    // Nothing open is left to cancel.
    EXPECT_FALSE(CancelUnmovedRest(InstalmentSide::Warehousing, kCj, kYes).outcome.ok);

    ApprovalOutcome c = CancelApproval("RK", "RK26121610002", kYes);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.text, QStringLiteral("入库单：RK26121610002，至少有一种商品做了取消入库，\r\n\r\n请先取消审核退货单：") + ct +
                          QStringLiteral("，\r\n\r\n然后才能取消审核该入库单！"));
    EXPECT_FALSE(CancelApproval("CJ", kCj, kYes).ok);

    ASSERT_TRUE(CancelApproval("CT", ct, kYes).ok);
    EXPECT_EQ(value("select jh_qxsl from jxc_jhsp where j_sn=?", {kCj}), "0");
    EXPECT_EQ(stock(), (QStringList{"2", "3", "2"}));
    EXPECT_TRUE(CancelApproval("RK", "RK26121610002", kYes).ok);
    EXPECT_EQ(stock(), (QStringList{"1", "3", "1"}));
}

// A purchase whose whole quantity was cancelled before anything arrived keeps its approval until
// the return goes.
TEST_F(Instalments, PurchaseCancelledWholeKeepsItsApproval) {
    params("cs_sprk=1");
    buy(kCj, 2, 0, "");
    const CancelRestResult r = CancelUnmovedRest(InstalmentSide::Warehousing, kCj, kYes);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_EQ(stock(), (QStringList{"0", "0", "0"}));
    const ApprovalOutcome c = CancelApproval("CJ", kCj, kYes);
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.text.contains(r.returnNo)) << c.text.toStdString();
    EXPECT_EQ(stock(), (QStringList{"0", "0", "0"}));
}

// The mirror on the sales side: a sale of 3 for 4500 (a document discount of 300) shipped 1 + 1 has
// its rest booked as an approved customer return "XT" at its share of the net amount; the book stock
// comes back, the shelf and serials stay; the outbound un-approval waits for the return.
TEST_F(Instalments, SaleRestCancelledIntoACustomerReturn) {
    buy(kCj, 3, 3, "S1\r\nS2\r\nS3\r\n");
    params("cs_spck=1");
    sell(kXs, 3, "S1\r\nS2\r\nS3\r\n", 4500);
    ship(InstalmentSide::Outbound, "CK26121610001", kXs, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610001").ok);
    ship(InstalmentSide::Outbound, "CK26121610002", kXs, 1, "S2");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610002").ok);
    const QString sold = value("select kc_xssl from jxc_kcsp where g_sn=? and ck_sn=?", {kPhone, kWh});

    const CancelRestResult r = CancelUnmovedRest(InstalmentSide::Outbound, kXs, kYes);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    const QString xt = r.returnNo;
    EXPECT_TRUE(xt.startsWith("XT"));
    EXPECT_EQ(value("select ls_qxsl from jxc_lsxssp where gl_djh=?", {kXs}), "1");
    EXPECT_EQ(rows("select th_sl, th_je, th_taxje, th_zje, th_zcb, coalesce(g_xlh,'') from jxc_xsthsp where gl_djh=?",
                   {xt}),
              (QList<QStringList>{{"1", "1500", "0", "1500", "900", "S3\r\n"}}));
    EXPECT_EQ(rows("select th_yfje, th_status from jxc_xsthd where gl_djh=?", {xt}), (QList<QStringList>{{"-1500", "1"}}));
    EXPECT_EQ(rows("select k_yfje, k_djlx from jxc_ysyfk where gl_djh=?", {xt}), (QList<QStringList>{{"-1500", "XT"}}));
    EXPECT_EQ(rows("select gl_flag, gl_sl, gl_zcb from jxc_goodslist where gl_djh=?", {xt}),
              (QList<QStringList>{{"xt", "-1", "-900"}}));
    EXPECT_EQ(stock(), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(value("select kc_xssl from jxc_kcsp where g_sn=? and ck_sn=?", {kPhone, kWh}).toInt(), sold.toInt() - 1);
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "0"}, {"S2", "0"}, {"S3", "1"}}));

    const ApprovalOutcome c = CancelApproval("CK", "CK26121610002", kYes);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.text, QStringLiteral("出库单：CK26121610002，至少有一种商品做了取消出库，\r\n\r\n请先取消审核顾客退货单：") +
                          xt + QStringLiteral("，\r\n\r\n然后才能取消审核该出库单！"));
    ASSERT_TRUE(CancelApproval("XT", xt, kYes).ok);
    EXPECT_EQ(value("select ls_qxsl from jxc_lsxssp where gl_djh=?", {kXs}), "0");
    EXPECT_EQ(stock(), (QStringList{"1", "0", "1"}));
    EXPECT_TRUE(CancelApproval("CK", "CK26121610002", kYes).ok);
    EXPECT_EQ(stock(), (QStringList{"2", "0", "2"}));
}

// Cancelling a rest writes an approved return: it needs the return-approval right and is refused
// while a stocktake dated later stands; nothing is written either way.
TEST_F(Instalments, CancellingARestNeedsTheReturnRightAndPassesTheStocktake) {
    params("cs_sprk=1");
    buy(kCj, 2, 0, "");
    const QString rights = value("select cggl from jxc_role where r_sn=?", {session().CurRoleSn});
    QString without = rights.leftJustified(12, '1');
    without[6] = '0';
    RunSql("update jxc_role set cggl=? where r_sn=?", {without, session().CurRoleSn});
    CancelRestResult r = CancelUnmovedRest(InstalmentSide::Warehousing, kCj, kYes);
    EXPECT_EQ(r.outcome.text, QStringLiteral("您没有审核采购退货单的权限！"));
    RunSql("update jxc_role set cggl=? where r_sn=?", {rights, session().CurRoleSn});

    RunSql("insert into jxc_kcpd (gl_djh, pd_rq, pd_status) values ('PD29010110001', '2999-01-01', 1)");
    r = CancelUnmovedRest(InstalmentSide::Warehousing, kCj, kYes);
    EXPECT_FALSE(r.outcome.ok);
    EXPECT_TRUE(r.outcome.text.contains(QStringLiteral("之后已做过盘点"))) << r.outcome.text.toStdString();
    EXPECT_EQ(value("select jh_qxsl from jxc_jhsp where j_sn=?", {kCj}), "0");
    EXPECT_EQ(value("select count(*) from jxc_thd"), "0");
}
