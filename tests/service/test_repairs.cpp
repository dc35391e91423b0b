// Repairs: registration and numbering, the order states and their refusals, the charges booked like a
// cash sale of the parts warehouse on the repair date, the order delete that takes every booking
// back, the parts line checks, the after-sales serial search with its warranty, and the statistics.
#include "balances.h"
#include "clock.h"
#include "core/sjwx.h"
#include "core/wxlists.h"
#include "dataaccess.h"
#include "monthrows.h"
#include "repairfixture.h"
#include "session.h"
#include "textutil.h"

using namespace repair;

namespace {
SourceParams december() {
    SourceParams p = SourceParams::ofSession();
    p.from = QStringLiteral("2026-12-01");
    p.to = QStringLiteral("2026-12-16");
    return p;
}
DocAsker answering(bool yes, QStringList* asked) {
    return [yes, asked](const QString& text, const QString&) {
        asked->append(text);
        return yes;
    };
}
} // namespace

class Repairs : public RepairTest {};

// Walk-in road: register, two parts by barcode, labour, the parts fee typed lower than the lines,
// save (dated the day before), notify, pick up, statistics; every row written is checked.
TEST_F(Repairs, WalkInRoadBooksLikeACashSaleOnTheRepairDate) {
    const Registered r = registerWalkIn();
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_EQ(r.registrationNo, "WD100001");
    EXPECT_EQ(r.orderNo, "WX26121610001");
    EXPECT_EQ(
        rows("select wx_bh, wx_name, wx_ggxh, dw_name, color_name, wx_xsrq, g_xlh, wx_rq, wx_bxsj, a_name "
             "from jxc_wxdj"),
        (QList<QStringList>{{"WD100001", QStringLiteral("华星 A8"), "A8 64G", QStringLiteral("台"),
                             QStringLiteral("黑色"), "", "860000000000001", "2026-12-16", "30", "admin"}}));
    EXPECT_EQ(
        rows("select wx_bh, wx_flag, wx_status, kh_sn, ck_sn, ck_sn2, u_sn, g_xlh, wx_bxsj, wx_isbx, wx_rq "
             "from jxc_wxdjlist"),
        (QList<QStringList>{{"WD100001", "1", "0", "200001", "100002", "100001", "200009", "860000000000001",
                             "30", QStringLiteral("非保修"), "2026-12-16"}}));
    // The phrases typed are learned once per kind; the configuration was known already.
    EXPECT_EQ(value("select count(*) from jxc_wxcs where cs_flag='1'"), "3");
    EXPECT_EQ(value("select cs_sn from jxc_wxcs where cs_name=? and cs_flag='3'",
                    {QStringLiteral("摔过，屏幕不显示")}),
              "100008");

    EXPECT_TRUE(AddPartByBarcode(r.orderNo, " 6901 ").ok);
    EXPECT_TRUE(AddPartByBarcode(r.orderNo, "10000002").ok);
    const Outcome unknown = AddPartByBarcode(r.orderNo, "999");
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.text, kBarcodeNotFoundText);
    EXPECT_EQ(PartsSum(r.orderNo).toString(), "50");

    ASSERT_TRUE(SaveCharges(charges(r.orderNo, "45", "50", "95")).ok);
    EXPECT_EQ(rows("select wx_status, wx_rq2, wx_pjfy, wx_wxfy, wx_zje, wx_sn2, wx_bcxx, u_sn, a_name from "
                   "jxc_wxdjlist")[0],
              (QStringList{"1", "2026-12-15", "45", "50", "95", "SN8888", QStringLiteral("换屏"), "200009",
                           "admin"}));
    // The difference line takes the typed fee's remainder.
    EXPECT_EQ(rows("select g_sn, wx_dj, wx_sl, wx_dzl, wx_zje, wx_zhje from jxc_wxsp order by id").last(),
              (QStringList{"00000000", "0", "0", "1", "-5", "0"}));
    // Ledger rows of every line, dated with the repair date, profit at the moving-average cost.
    EXPECT_EQ(
        rows("select gl_flag, g_sn, gl_kdrq, gl_sl, gl_zje, gl_lr, gl_pjjj, ck_sn, ghs_sn, u_name, gl_note, "
             "gl_chkrq, color_name from jxc_goodslist where gl_flag='xs' order by id"),
        (QList<QStringList>{
            {"xs", "10000001", "2026-12-15", "1", "30", "18", "12", "100002", "200001",
             QStringLiteral("小李"), QStringLiteral("维修单"), "2026-12-15", QStringLiteral("黑色")},
            {"xs", "10000002", "2026-12-15", "1", "20", "12", "8", "100002", "200001", QStringLiteral("小李"),
             QStringLiteral("维修单"), "2026-12-15", QStringLiteral("黑色")},
            {"xs", "00000000", "2026-12-15", "0", "-5", "-5", "0", "100002", "200001", QStringLiteral("小李"),
             QStringLiteral("维修单"), "2026-12-15", ""}}));
    EXPECT_EQ(rows("select g_sn, kc_sl, kc_zsl, kc_xssl from jxc_kcsp where ck_sn='100002' and g_sn in "
                   "('10000001','10000002') order by g_sn"),
              (QList<QStringList>{{"10000001", "4", "4", "1"}, {"10000002", "2", "2", "1"}}));
    EXPECT_EQ(rows("select g_kc, g_xspl from jxc_goods where g_sn in ('10000001','10000002') order by g_sn"),
              (QList<QStringList>{{"4", "1"}, {"2", "1"}}));
    EXPECT_EQ(
        rows("select xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, u_name, ghs_sn, ck_name, xj_chk from jxc_xjyh"),
        (QList<QStringList>{{"2026-12-15", r.orderNo, QStringLiteral("商品维修销售"), "95",
                             QStringLiteral("现金"), QStringLiteral("小李"), "200001",
                             QStringLiteral("配件仓库"), "1"}}));
    EXPECT_EQ(rows("select k_ghskh, k_type, k_djlx, k_djtxt, k_rq, k_yfje, k_sfje, k_fkfs, k_ljje, u_sn from "
                   "jxc_ysyfk"),
              (QList<QStringList>{{"200001", "kh", "XS", QStringLiteral("客户维修单"), "2026-12-15", "95",
                                   "95", QStringLiteral("现金"), "0", "200009"}}));
    EXPECT_EQ(value("select u_xspl from jxc_user where u_sn='200009'"), "1");
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加销售单") + r.orderNo + QStringLiteral("，共2种商品"));

    // Charged once only.
    EXPECT_EQ(SaveCharges(charges(r.orderNo, "45", "50", "95")).text, kChargeOnlyOpenText);
    EXPECT_EQ(value("select count(*) from jxc_xjyh"), "1");

    ASSERT_TRUE(NotifyCustomer(r.orderNo).ok);
    EXPECT_EQ(NotifyCustomer(r.orderNo).text, kNotifyTwiceText);
    ASSERT_TRUE(PickUp(r.orderNo, false).ok);
    EXPECT_EQ(rows("select wx_status, wx_tzrq, wx_qjrq from jxc_wxdjlist")[0],
              (QStringList{"2", "2026-12-16", "2026-12-16"}));

    // Gone from the open list, found in the done list and the statistics.
    EXPECT_TRUE(OpenRegistrationsSource().fetch(december()).rows.isEmpty());
    EXPECT_EQ(DoneOrdersSource(kRoadWalkIn).fetch(december()).rows.size(), 1);
    const SourceRows stat = StatOrdersSource(QString()).fetch(december());
    ASSERT_EQ(stat.rows.size(), 1);
    EXPECT_EQ(Decimal::fromVariant(stat.value(0, "wx_zje")).toString(), "95");
    EXPECT_TRUE(StatOrdersSource(kRoadAfterSales).fetch(december()).rows.isEmpty());
    const SourceRows summary = StatSummarySource().fetch(december());
    ASSERT_EQ(summary.rows.size(), 1);
    EXPECT_EQ(StatSummaryDetailSource("100001", QStringLiteral("非保修")).fetch(december()).rows.size(), 1);
    const SourcePage parts = StatPartsSource(QString()).page(december(), 0, 100);
    EXPECT_EQ(parts.count, 3);
    EXPECT_EQ(parts.sums.value("lr").toString(), "25");
}

// The order delete takes back every row the charges wrote: a serial part, a part without a stock
// row's history, the cash, the account, the salesman's count.
TEST_F(Repairs, DeleteBringsEveryTableBack) {
    const Registered r = registerWalkIn();
    ASSERT_TRUE(r.outcome.ok);
    ASSERT_TRUE(AddPartByBarcode(r.orderNo, "6901").ok);
    QStringList asked;
    LineEntry e;
    e.goods = "10000003";
    e.price = Decimal(200);
    e.discount = Decimal(1);
    e.qty = Decimal(1);
    e.serials = "MB-0002";
    e.stock = PartStock("10000003");
    ASSERT_TRUE(SaveLineEntry(e, answering(true, &asked)).ok);
    CopyScratchToOrder(r.orderNo);
    EXPECT_TRUE(ScratchRows().isEmpty());
    // An earlier booking of the customer, so the balance has something to come back to.
    RunSql("insert into jxc_ysyfk (k_ghskh, k_type, k_djlx, k_rq, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, "
           "k_flag, "
           "gl_djh) values ('200001', 'kh', 'XS', '2026-12-01', 100, 0, 0, 0, 100, 1, 'XS26120110001')");
    RecalcAccountBalances("200001", "kh", "2026-12-01");
    // The month rows the shop has already.
    InitMonthStockRows("2026-12");
    for (const char* w : {"100001", "100002"})
        UpdateMonthStockTotal(QString::fromLatin1(w), "2026-12");
    const QStringList repairTables = {"jxc_wxdj", "jxc_wxdjlist", "jxc_wxsp"};
    const Snapshot before = snapshot(repairTables);

    ASSERT_TRUE(SaveCharges(charges(r.orderNo, "230", "20", "250")).ok);
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='MB-0002'"), "0");
    EXPECT_EQ(value("select k_ljje from jxc_ysyfk where gl_djh=?", {r.orderNo}), "100");
    EXPECT_NE(snapshot(repairTables), before);

    ASSERT_TRUE(DeleteRepair(r.orderNo).ok);
    expectSame(before, snapshot(repairTables));
    for (const QString& t : repairTables)
        EXPECT_EQ(value("select count(*) from " + t), "0") << t.toStdString();
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("删除维修单") + r.orderNo);
}

// From each state, each action: what is refused and with which text.
TEST_F(Repairs, StateChangesRefusedAsATable) {
    struct Case {
        const char* label;
        OrderState state;
        QString charge, notify, pickUp, deleteByClerk;
    };
    const OrderState open{true, kStateOpen, false}, ready{true, kStateReady, true},
        notifiedUncharged{true, kStateNotified, false}, notifiedCharged{true, kStateNotified, true},
        done{true, kStatePickedUp, true};
    const Case cases[] = {
        {"open", open, "", "", "", ""},
        {"charged", ready, kChargeOnlyOpenText, "", "", ""},
        {"notified before charging", notifiedUncharged, "", kNotifyTwiceText, "", ""},
        {"notified after charging", notifiedCharged, kChargeOnlyOpenText, kNotifyTwiceText, "", ""},
        {"picked up", done, kChargeOnlyOpenText, kPickedUpText, kPickedUpText, kDeleteDoneText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActionRefusal(Action::Charge, c.state, false), c.charge) << c.label;
        EXPECT_EQ(ActionRefusal(Action::Notify, c.state, false), c.notify) << c.label;
        EXPECT_EQ(ActionRefusal(Action::PickUp, c.state, false), c.pickUp) << c.label;
        EXPECT_EQ(ActionRefusal(Action::Delete, c.state, false), c.deleteByClerk) << c.label;
        EXPECT_EQ(ActionRefusal(Action::Delete, c.state, true), "") << c.label;
    }

    // On stored orders: a phone notified before it was charged is still charged once; a phone
    // never charged goes back only on the operator's word that nothing is charged.
    const Registered a = registerWalkIn();
    ASSERT_TRUE(NotifyCustomer(a.orderNo).ok);
    ASSERT_TRUE(SaveCharges(charges(a.orderNo, "0", "50", "50")).ok);
    EXPECT_EQ(ReadOrderState(a.orderNo).state, kStateReady);
    const Registered b = registerWalkIn();
    EXPECT_EQ(PickUp(b.orderNo, false).text, kNoChargePickUpText);
    EXPECT_EQ(ReadOrderState(b.orderNo).state, kStateOpen);
    ASSERT_TRUE(PickUp(b.orderNo, true).ok);
    EXPECT_EQ(ReadOrderState(b.orderNo).state, kStatePickedUp);
    // A finished repair is deleted by the administrator only; a registration with one goes whole
    // or not at all.
    const QString bReg = value("select wx_bh from jxc_wxdjlist where gl_djh=?", {b.orderNo});
    RunSql("insert into jxc_wxdjlist (gl_djh, wx_bh, wx_status, ck_sn) values ('WX26121619999', ?, '0', "
           "'100002')",
           {bReg});
    session().CurRoleSn = "100002";
    EXPECT_EQ(DeleteRepair(b.orderNo).text, kDeleteDoneText);
    EXPECT_EQ(DeleteRegistration(bReg).text, kDeleteDoneText);
    EXPECT_EQ(value("select count(*) from jxc_wxdjlist where wx_bh=?", {bReg}), "2");
    // The administrator deletes the registration with the charges of each order taken back.
    session().CurRoleSn = "100001";
    const QString aReg = value("select wx_bh from jxc_wxdjlist where gl_djh=?", {a.orderNo});
    ASSERT_TRUE(DeleteRegistration(aReg).ok);
    EXPECT_EQ(value("select count(*) from jxc_wxdj where wx_bh=?", {aReg}), "0");
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh=?", {a.orderNo}), "0");
    ASSERT_TRUE(DeleteRegistration(bReg).ok);
    EXPECT_EQ(value("select count(*) from jxc_wxdjlist"), "0");
}

// Registration numbers follow the largest, have a defined end, and are never shared by two saves;
// texts wider than their columns are refused with the column's message and nothing is written.
TEST_F(Repairs, NumbersAndOverlongInput) {
    RunSql("insert into jxc_wxdj (wx_bh) values ('WD100009')");
    EXPECT_EQ(NextRegistrationNo(), "WD100010");
    const Registered first = registerWalkIn(), second = registerWalkIn();
    EXPECT_EQ(first.registrationNo, "WD100010");
    EXPECT_EQ(second.registrationNo, "WD100011");
    EXPECT_EQ(second.orderNo, "WX26121610002");

    RunSql("insert into jxc_wxdj (wx_bh) values ('WD999999')");
    const int before = value("select count(*) from jxc_wxdjlist").toInt();
    const Registered full = registerWalkIn();
    EXPECT_FALSE(full.outcome.ok);
    EXPECT_TRUE(full.outcome.text.contains("WD999999")) << full.outcome.text.toStdString();
    EXPECT_EQ(value("select count(*) from jxc_wxdjlist").toInt(), before);
    RunSql("delete from jxc_wxdj where wx_bh='WD999999'");

    const Registered wide = registerWalkIn(QString(33, QChar(u'机')));
    EXPECT_FALSE(wide.outcome.ok);
    EXPECT_FALSE(wide.outcome.text.isEmpty());
    EXPECT_EQ(value("select count(*) from jxc_wxdjlist").toInt(), before);
    EXPECT_EQ(value("select count(*) from jxc_wxdj where wx_bh='WD100012'"), "0");

    // A combo left without a choice is refused by name, nothing written.
    struct Missing {
        const char* customer;
        const char* handler;
        const char* shop;
        const char* text;
    };
    const Missing missing[] = {{"", "200009", "100001", "请选择客户名称！"},
                               {"200001", "", "100001", "请添加经办人信息！"},
                               {"200001", "200009", "", "请选择所在店铺！"}};
    for (const Missing& m : missing) {
        repair::OrderInput o;
        o.customerSn = QString::fromLatin1(m.customer);
        o.handlerSn = QString::fromLatin1(m.handler);
        o.shopSn = QString::fromLatin1(m.shop);
        EXPECT_EQ(RegisterRepair({}, o).outcome.text, QString::fromUtf8(m.text));
    }
    EXPECT_EQ(value("select count(*) from jxc_wxdjlist").toInt(), before);
    Charges noHandler = charges(first.orderNo, "0", "10", "10");
    noHandler.handlerSn.clear();
    EXPECT_EQ(SaveCharges(noHandler).text, QStringLiteral("请选择经办人！"));
    EXPECT_EQ(ReadOrderState(first.orderNo).state, kStateOpen);
}

// The parts line checks: a serial not in the parts warehouse, a short stock answered No, a bad
// discount: each refused with nothing staged; two serials make the quantity 2.
TEST_F(Repairs, PartLineChecksStageNothingWhenRefused) {
    QStringList asked;
    LineEntry e;
    e.goods = "10000003";
    e.price = Decimal(200);
    e.discount = Decimal(1);
    e.qty = Decimal(1);
    e.stock = PartStock("10000003");
    // MB-0009 is unknown; MB-0001 sold already.
    RunSql("update jxc_tkc set t_sl=0 where t_xlh='MB-0001'");
    for (const char* serials : {"MB-0009", "MB-0001\r\nMB-0002"}) {
        e.serials = QString::fromLatin1(serials);
        const Outcome o = SaveLineEntry(e, answering(true, &asked));
        EXPECT_FALSE(o.ok) << serials;
        EXPECT_TRUE(o.text.startsWith(QStringLiteral("串号："))) << o.text.toStdString();
        EXPECT_TRUE(o.text.endsWith(QStringLiteral("不存在，请重新输入！")));
    }
    e.serials.clear();
    e.qty = Decimal(3);
    EXPECT_FALSE(SaveLineEntry(e, answering(false, &asked)).ok);
    EXPECT_EQ(asked.last(), QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"));
    e.qty = Decimal(1);
    e.discount = Decimal();
    EXPECT_EQ(SaveLineEntry(e, answering(true, &asked)).text, QStringLiteral("打折率错误，重新输入！"));
    // Selling below cost asks first.
    asked.clear();
    e.discount = Decimal::fromString("0.745"); // 149: above the purchase price 148, below cost 150
    EXPECT_FALSE(SaveLineEntry(e, answering(false, &asked)).ok);
    EXPECT_EQ(asked, QStringList{QStringLiteral("该商品销售价格低于其成本价格，是否继续操作?")});
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");

    RunSql("update jxc_tkc set t_sl=1 where t_xlh='MB-0001'");
    e.discount = Decimal(1);
    e.serials = "MB-0001\nMB-0002";
    ASSERT_TRUE(SaveLineEntry(e, answering(true, &asked)).ok);
    EXPECT_EQ(rows("select ts_sl, ts_zje from jxc_tempspxf"), (QList<QStringList>{{"2", "400"}}));
}

// The after-sales road: the newest approved sale of the serial, a serial in stock or on a pending
// sale not found, the warranty to its last day, then the registration of the phone.
TEST_F(Repairs, AfterSalesSearchAndWarranty) {
    soldPhone("XS15061510001", "2015-06-15", "IMEI-77");
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_forbid) values ('200002', ?, 0)",
           {QStringLiteral("李女士")});
    soldPhone("XS15070110001", "2015-07-01", "IMEI-77");
    RunSql("update jxc_lsxsd set kh_sn='200002' where gl_djh='XS15070110001'");
    const SoldPhone p = FindSoldPhone(" IMEI-77 ", QDate(2016, 7, 1));
    ASSERT_TRUE(p.found);
    EXPECT_EQ(p.saleNo, "XS15070110001");
    EXPECT_EQ(p.customerSn, "200002");
    EXPECT_EQ(p.price, QStringLiteral("1350.00 元"));
    EXPECT_EQ(p.months, 12);
    EXPECT_EQ(p.warranty.text, QStringLiteral("未过保修期"));

    soldPhone("XS15080110001", "2015-08-01", "IMEI-88", 0); // not approved
    soldPhone("XS15080110002", "2015-08-01", "IMEI-99");
    RunSql("update jxc_tkc set t_sl=1 where t_xlh='IMEI-99'"); // back in stock
    for (const char* s : {"IMEI-88", "IMEI-99", "IMEI-7", ""})
        EXPECT_FALSE(FindSoldPhone(QString::fromLatin1(s), QDate(2016, 1, 1)).found) << s;

    struct Day {
        QDate sale;
        int months;
        QDate today;
        const char* text;
        QDate end;
    };
    const Day days[] = {{QDate(2015, 6, 15), 12, QDate(2016, 6, 15), "未过保修期", QDate(2016, 6, 15)},
                        {QDate(2015, 6, 15), 12, QDate(2016, 6, 16), "已过保修期", QDate(2016, 6, 15)},
                        {QDate(2016, 1, 31), 1, QDate(2016, 2, 29), "未过保修期", QDate(2016, 2, 29)},
                        {QDate(2016, 1, 31), 1, QDate(2016, 3, 1), "已过保修期", QDate(2016, 2, 29)}};
    for (const Day& d : days) {
        const Warranty w = AfterSalesWarranty(d.sale, d.months, d.today);
        EXPECT_EQ(w.text, QString::fromUtf8(d.text)) << d.today.toString().toStdString();
        EXPECT_EQ(w.end, d.end);
    }
    EXPECT_EQ(WalkInWarranty(QDate(2016, 5, 1), 30, QDate(2016, 5, 31)).text, QStringLiteral("保修中"));
    EXPECT_EQ(WalkInWarranty(QDate(2016, 5, 1), 30, QDate(2016, 6, 1)).text, QStringLiteral("已过保修期"));

    Registration reg;
    reg.name = p.goodsName;
    reg.model = p.model;
    reg.color = p.color;
    reg.serial = p.serial.trimmed();
    reg.saleDate = p.saleDate;
    reg.warranty = p.months;
    OrderInput o;
    o.road = kRoadAfterSales;
    o.shopSn = "100001";
    o.customerSn = p.customerSn;
    o.handlerSn = "200009";
    o.warrantyChoice = QStringLiteral("保修");
    const Registered r = RegisterRepair(reg, o);
    ASSERT_TRUE(r.outcome.ok);
    EXPECT_EQ(rows("select wx_xsrq, wx_bxsj, dw_name from jxc_wxdj")[0],
              (QStringList{"2015-07-01", "12", ""}));
    EXPECT_EQ(value("select wx_flag from jxc_wxdjlist"), "0");
    EXPECT_EQ(OpenAfterSalesSource("IMEI-77").fetch(SourceParams::ofSession()).rows.size(), 1);
    EXPECT_TRUE(OpenAfterSalesSource("IMEI-78").fetch(SourceParams::ofSession()).rows.isEmpty());
    EXPECT_EQ(OpenAfterSalesSource().fetch(SourceParams::ofSession()).rows.size(), 1);
}

// The print's fees in figures and capitals, and the template by state.
TEST_F(Repairs, PrintVariablesAndTemplateByState) {
    const Registered r = registerWalkIn();
    EXPECT_EQ(PrintTemplateOf(r.orderNo), "wxd2");
    ASSERT_TRUE(SaveCharges(charges(r.orderNo, "0", "95.5", "95.5")).ok);
    EXPECT_EQ(PrintTemplateOf(r.orderNo), "wxd2");
    ASSERT_TRUE(NotifyCustomer(r.orderNo).ok);
    EXPECT_EQ(PrintTemplateOf(r.orderNo), "wxd");
    QHash<QString, QString> v;
    for (const auto& [name, text] : PrintVariables(r.orderNo, QStringLiteral("(天)")))
        v.insert(name, text);
    EXPECT_EQ(v.value("wx_bxsj"), QStringLiteral("30(天)"));
    EXPECT_EQ(v.value("zjfy"), "95.50");
    EXPECT_EQ(v.value("zjfyDx"), MoneyToChinese("95.50"));
    EXPECT_EQ(v.value("pjfyDx"), MoneyToChinese("0.00"));
    EXPECT_EQ(v.value("khName"), QStringLiteral("王先生"));
    EXPECT_EQ(v.value("uName"), QStringLiteral("小李"));
}
