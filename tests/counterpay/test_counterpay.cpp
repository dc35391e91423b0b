// A counter sale paid in each kind and in a combination becomes, in one transaction, the counter
// record, the member's figures and an approved sales document posted like a back-office sale; the
// purchase message goes to the SMS gateway's stand-in afterwards, whatever the gateway does.
#include "core/posfk.h"
#include "core/posxs.h"
#include "dataaccess.h"
#include "defaults.h"
#include "posfixture.h"
#include "session.h"
#include "settingscache.h"
#include "smsstandin.h"
#include <QJsonArray>

namespace {
// Gives each test an open sale in warehouse 100001, stocked goods and member 100002 with card
// HY100001. A test scans goods with take(), attaches the member if it needs one, and calls pay();
// header() and salesDoc() then read back the counter record and the sales document stored under
// the sale's number.
class CounterPay : public PosTest {
protected:
    void SetUp() override {
        PosTest::SetUp();
        addPhoneAndCase();
        RunSql("update jxc_kcsp set kc_zsl = kc_sl");
        addLevel("100002", QStringLiteral("普通卡"), "1");
        addMember("100002", "HY100001", "66", "100002", "13800000001");
        // Starts the salesman's counter at zero, so that it later equals the number of sales paid
        // in the test.
        RunSql("update jxc_user set u_xspl = 0");
        sale.warehouseSn = "100001";
        sale.start();
    }
    // ASSERT_TRUE needs a function returning void. It leaves just this helper, so the test itself
    // goes on after a failed scan.
    void take(const QString& key) { ASSERT_TRUE(sale.scan(key)); }
    void withMember() { ASSERT_TRUE(sale.attachMember("HY100001", "66")); }
    // Number, warehouse and card are read from the sale at this moment, so scanning and attaching
    // the member have to come first.
    PosPaidSale pay(const PosPayment& p) {
        return PayPosSale({sale.docNo, sale.warehouseSn, "100001", sale.member.cardNo}, p);
    }
    // The balance matters for stored value; the other kinds leave it at 0.
    static PosPayment single(PosPayKind kind, const char* due, const char* tendered,
                             const char* balance = "0") {
        PosPayment p;
        p.kind = kind;
        p.due = Decimal::fromString(due);
        p.tendered = Decimal::fromString(tendered);
        p.balance = Decimal::fromString(balance);
        return p;
    }
    // Tests pick columns by position: 0 is the kind, 1 to 5 the amounts per kind, 6 to 10 the
    // totals ending with the change, 11 the note, and 12 onwards the parties. Keep that order when
    // adding a column. A missing record gives an empty list, so a comparison fails instead of the
    // test crashing.
    QStringList header() {
        return rows("select pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, pos_wxje, pos_yfje, pos_sfje, "
                    "pos_mlje, "
                    "pos_yhzkje, pos_zlje, pos_note, hy_sn, u_sn, a_name, kh_sn, ck_sn from jxc_posxsd where "
                    "gl_djh=?",
                    {sale.docNo})
            .value(0);
    }
    // Also read by position: index 10 is the member's code.
    QStringList salesDoc() {
        return rows("select ls_status, ls_checker, ls_chkrq, ls_zt, ls_yfje, ls_sfje, ls_yhje, ls_jsfs, "
                    "ls_kmmc, "
                    "pos_zffs, hy_sn, ls_dhbz from jxc_lsxsd where gl_djh=?",
                    {sale.docNo})
            .value(0);
    }
    // Holds the sale started last. Another start() moves header() and salesDoc() on to the new
    // document.
    OpenSale sale;
};

// Puts an expected amount into the form Decimal prints, so that it can be compared as text with a
// stored one.
QString n(const char* v) {
    return Decimal::fromString(v).toString();
}
} // namespace

TEST_F(CounterPay, AmountDueIsCutAfterTheConfiguredPlaces) {
    struct Case {
        const char* places;
        const char* total;
        const char* due;
    } cases[] = {{"0", "99.99", "99"}, {"1", "99.99", "99.9"}, {"2", "99.99", "99.99"}, {"0", "100", "100"}};
    // The surplus places are dropped, not rounded: 99.99 with no places gives 99, where rounding
    // would give 100.
    for (const Case& c : cases) {
        setParam("cs_posfkws", c.places);
        EXPECT_EQ(PosDueText(c.total), c.due) << c.places << " " << c.total;
    }
}

TEST_F(CounterPay, ChangeAndTheRefusalsBeforeAnythingIsWritten) {
    // 99.99 is 0.01 short of 100. The round-off of 0.5 lowers the amount needed to 99.50, so the
    // same money then suffices and leaves 0.49 change.
    PosPayment p = single(PosPayKind::Cash, "100", "99.99");
    EXPECT_EQ(CheckPosPayment(p).text, QStringLiteral("付款金额不足，不能保存！"));
    p.roundOff = Decimal::fromString("0.5");
    EXPECT_TRUE(CheckPosPayment(p));
    EXPECT_EQ(PosChange(p).toString(2), "0.49");
    EXPECT_EQ(CheckPosPayment(single(PosPayKind::Cash, "100", "100000")).text,
              QStringLiteral("付款金额太高，不能保存！"));
    // Stored value above the balance counts only up to it.
    EXPECT_EQ(PosChange(single(PosPayKind::StoredValue, "25", "100", "30")).toString(2), "5.00");
    // Online money only as far as the gateway confirmed it, on the single and the combined panel.
    PosPayment online = single(PosPayKind::Online, "25", "25");
    EXPECT_EQ(CheckPosPayment(online).text, kOnlineNotConfirmedText);
    online.onlineConfirmed = Decimal::fromString("20");
    EXPECT_EQ(CheckPosPayment(online).text, kOnlineNotConfirmedText);
    online.onlineConfirmed = Decimal::fromString("25");
    EXPECT_TRUE(CheckPosPayment(online));
    // Cash 15 and online 10 cover the 25 due, so the refusal comes from the missing confirmation
    // alone. Confirming the online part of 10 is enough; the cash part needs none.
    PosPayment combined = single(PosPayKind::Combined, "25", "0");
    combined.cash = Decimal::fromString("15");
    combined.online = Decimal::fromString("10");
    EXPECT_EQ(CheckPosPayment(combined).text, kOnlineNotConfirmedText);
    combined.onlineConfirmed = Decimal::fromString("10");
    EXPECT_TRUE(CheckPosPayment(combined));

    // Sets the operator's limit to 1. Exactly 1 is still accepted, 1.5 is above it, and a negative
    // amount is refused whatever the limit.
    RunSql("update jxc_admin set a_zreoje = 1 where a_sn = '100001'");
    EXPECT_EQ(CheckRoundOff(Decimal::fromString("-0.1")).text,
              QStringLiteral("抹零金额不能为负数，请重新输入！"));
    EXPECT_EQ(CheckRoundOff(Decimal::fromString("1.5")).text,
              QStringLiteral("您的最大抹零金额为1.00元，不能超过这一数值！"));
    EXPECT_TRUE(CheckRoundOff(Decimal(1)));
}

TEST_F(CounterPay, EachSingleKindLandsInItsColumnAndPostsTheSale) {
    struct Case {
        PosPayKind kind;
        const char* tendered;
        QStringList amounts; // pos_xj, pos_czk, pos_yhk, pos_djq, pos_wxje
        const char* change;
        const char* label;
    } cases[] = {
        {PosPayKind::Cash, "30", {n("30"), "0", "0", "0", "0"}, "5", "现金结账:"},
        {PosPayKind::BankCard, "25", {"0", "0", n("25"), "0", "0"}, "0", "银行卡结账:"},
        {PosPayKind::Voucher, "25", {"0", "0", "0", n("25"), "0"}, "0", "代金券结账:"},
        {PosPayKind::Online, "25", {"0", "0", "0", "0", n("25")}, "0", "微信支付宝结账:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A document can be paid once, so each kind needs a sale of its own.
        sale.start();
        take("SJK");
        const PosPaidSale r = pay(single(c.kind, "25", c.tendered));
        ASSERT_TRUE(r.outcome) << r.outcome.text.toStdString();
        const QStringList h = header();
        EXPECT_EQ(h.mid(1, 5), c.amounts);
        // The number of the enum value is what gets stored, so renumbering PosPayKind would change
        // the meaning of existing records.
        EXPECT_EQ(h.value(0), QString::number(int(c.kind)));
        // Due and received are both 25 even where 30 was tendered; the surplus appears in the last
        // column only.
        EXPECT_EQ(h.mid(6, 5), (QStringList{n("25"), n("25"), "0", "0", n(c.change)}));
        EXPECT_EQ(h.value(11), QStringLiteral("%1%2 ").arg(QString::fromUtf8(c.label), "25"));
        EXPECT_EQ(h.mid(12), (QStringList{"", "100001", "admin", GetDefaultCustomerSn(), "100001"}));
        EXPECT_EQ(salesDoc(), (QStringList{"1", "admin", "2026-12-16", "pos", n("25"), n("25"), "0", "0",
                                           QStringLiteral("现金"), QString::number(int(c.kind)), "", "1"}));
        EXPECT_EQ(rows("select g_sn, pos_dj, pos_sl, pos_zje from jxc_posxssp where gl_djh=?", {sale.docNo}),
                  (QList<QStringList>{{"10010002", n("25"), "1", n("25")}}));
        // Posted as a back-office sale: one ledger row marked as the counter's, cash, stock.
        EXPECT_EQ(rows("select g_sn, gl_sl, gl_fdmc from jxc_goodslist where gl_djh=?", {sale.docNo}),
                  (QList<QStringList>{{"10010002", "1", "99"}}));
        // The amount booked is what the sale cost, not what was handed over, and it is booked for
        // each of the four kinds.
        EXPECT_EQ(value("select xj_je from jxc_xjyh where gl_djh=?", {sale.docNo}), n("25"));
        // Payable less paid is zero: the sale leaves no open debt.
        EXPECT_EQ(value("select k_yfje - k_sfje from jxc_ysyfk where gl_djh=?", {sale.docNo}), "0");
    }
    // Four sales of one piece each have reduced the stock to 36.
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='10010002' and ck_sn='100001'"), "36");
    // The salesman's count rises once a sale.
    EXPECT_EQ(value("select u_xspl from jxc_user where u_sn='100001'"), "4");
}

TEST_F(CounterPay, StoredValueOfAMemberIsCappedAtWhatIsDue) {
    SmsStandIn::instance().script({});
    UseSmsStandIn(folder->path());
    take("SJK");
    withMember();
    // Offers the whole balance of 88.5 for 25 due. The stored value column takes 25, and the
    // member keeps 88.5 - 25 = 63.5. The change column shows 63.5 too, but because it is worked
    // out from the typed amount.
    const PosPaidSale r = pay(single(PosPayKind::StoredValue, "25", "88.5", "88.5"));
    ASSERT_TRUE(r.outcome) << r.outcome.text.toStdString();
    EXPECT_EQ(header().mid(0, 6), (QStringList{"2", "0", n("25"), "0", "0", "0"}));
    EXPECT_EQ(header().value(10), n("63.5")); // change still from the typed amount
    EXPECT_EQ(rows("select hy_zhje, hy_zje, hy_cs from jxc_hyxx where hy_sn='100002'"),
              (QList<QStringList>{{n("63.5"), n("25"), "1"}}));
    EXPECT_EQ(salesDoc().value(10), "100002");
}

TEST_F(CounterPay, CombinationWithRoundOffBalancesTheLinesAndTellsTheMember) {
    SmsStandIn::instance().script({QJsonObject{{"action", "accept"}}});
    UseSmsStandIn(folder->path());
    take("860000000000011");
    take("SJK");
    withMember();
    PosPayment p;
    p.kind = PosPayKind::Combined;
    p.due = Decimal(2024);
    // The parts add up to 1000 + 500 + 100 + 88.5 + 335 = 2023.5, which is the 2024 due less this
    // 0.5, so no change is left.
    p.roundOff = Decimal::fromString("0.5");
    p.cash = Decimal(1000);
    p.bankCard = Decimal(500);
    p.voucher = Decimal(100);
    p.storedValue = Decimal::fromString("88.5");
    p.online = Decimal(335);
    p.balance = Decimal::fromString("88.5");
    p.note = QStringLiteral(" 抹零金额0.5元 ");
    const PosPaidSale r = pay(p);
    ASSERT_TRUE(r.outcome) << r.outcome.text.toStdString();

    EXPECT_EQ(header().mid(0, 11), (QStringList{"5", n("1000"), n("88.5"), n("500"), n("100"), n("335"),
                                                n("2023.5"), n("2023.5"), n("0.5"), n("0.5"), "0"}));
    // The note names the amount before the round-off, followed by the payment's own note without
    // its trailing blank.
    EXPECT_EQ(header().value(11), QStringLiteral("联合结账:2024 抹零金额0.5元"));
    // One pseudo line carries the round-off (cs_xsjgts 1); the ledger follows what was paid.
    EXPECT_EQ(value("select ls_zje from jxc_lsxssp where gl_djh=? and g_sn='00000000'", {sale.docNo}),
              n("-0.5"));
    // The goods come to 2024, and the line of -0.5 brings the ledger down to the 2023.5 received.
    EXPECT_EQ(value("select sum(gl_je) from jxc_goodslist where gl_djh=?", {sale.docNo}), n("2023.5"));
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh=? and gl_fdmc<>'99'", {sale.docNo}),
              "0");
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='860000000000011'"), "0");
    EXPECT_EQ(value("select xj_je from jxc_xjyh where gl_djh=?", {sale.docNo}), n("2023.5"));
    // The stored 88.5 is used up, while the member's purchase total grows by the whole 2023.5, not
    // just by the stored value part.
    EXPECT_EQ(rows("select hy_zhje, hy_zje, hy_cs from jxc_hyxx where hy_sn='100002'"),
              (QList<QStringList>{{"0", n("2023.5"), "1"}}));

    // The purchase message, with the member's figures after the sale, went out once and is logged.
    ASSERT_TRUE(r.smsDue);
    EXPECT_TRUE(r.sms.sent()) << r.sms.error.toStdString();
    // The points are taken from the stored records, so the check is that the message agrees with
    // them, whatever the point rules give.
    const QString points = value("select pos_bcjf from jxc_posxsd where gl_djh=?", {sale.docNo});
    const QString total = value("select hy_jf from jxc_hyxx where hy_sn='100002'");
    // Follows the template that UseSmsStandIn stores, with the placeholders filled in and the
    // signature put in brackets at the end.
    const QString text =
        QStringLiteral("尊敬的会员100002：卡HY100001消费2023.5元，积分%1，总积分%2，余额0【测试店】")
            .arg(Decimal::fromString(points).toString(), Decimal::fromString(total).toString());
    const QList<QJsonObject> req = SmsStandIn::instance().requests();
    ASSERT_EQ(req.size(), 1);
    EXPECT_EQ(req[0]["fields"].toObject()["msg"].toString(), text);
    EXPECT_EQ(req[0]["fields"].toObject()["phone"].toString(), "13800000001");
    // Just the first two characters of the log row's document number are compared; the rest is
    // left open.
    EXPECT_EQ(rows("select substr(gl_djh,1,2), hy_sn, hy_mobile, sms_rq, sms_note, a_name from jxc_smshy"),
              (QList<QStringList>{{"SM", "100002", "13800000001", "2026-12-16 10:00:00", text, "admin"}}));
}

TEST_F(CounterPay, TheCutOfTheAmountDueCountsAsRoundOff) {
    setParam("cs_posfkws", "0");
    // Without decimal places 99.99 becomes 99 due. The cut 0.99 must appear as round-off although
    // the payment itself names none; otherwise the goods total and the money received would differ
    // by 0.99.
    RunSql("update jxc_goods set g_sj = 99.99 where g_sn = '10010002'");
    take("SJK");
    const QString due = PosDueText(sale.total());
    ASSERT_EQ(due, "99");
    const PosPaidSale r = pay(single(PosPayKind::Cash, "99", "99"));
    ASSERT_TRUE(r.outcome) << r.outcome.text.toStdString();
    EXPECT_EQ(header().mid(6, 4), (QStringList{n("99"), n("99"), n("0.99"), n("0.99")}));
    EXPECT_EQ(value("select sum(gl_je) from jxc_goodslist where gl_djh=?", {sale.docNo}), n("99"));
    // No debt of 0.99 may remain for the customer.
    EXPECT_EQ(value("select k_yfje - k_sfje from jxc_ysyfk where gl_djh=?", {sale.docNo}), "0");
}

TEST_F(CounterPay, ASaleIsPaidOnceAndARefusalWritesNothing) {
    take("SJK");
    ASSERT_TRUE(pay(single(PosPayKind::Cash, "25", "25")).outcome);
    // Same document number as before: the second attempt is refused, and record, ledger row and
    // counter all stay at one.
    const PosPaidSale again = pay(single(PosPayKind::Cash, "25", "25"));
    EXPECT_FALSE(again.outcome);
    EXPECT_EQ(again.outcome.text, kAlreadyPaidText);
    EXPECT_EQ(value("select count(*) from jxc_posxsd where gl_djh=?", {sale.docNo}), "1");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh=?", {sale.docNo}), "1");
    EXPECT_EQ(value("select u_xspl from jxc_user where u_sn='100001'"), "1");

    // The engine refuses a serial that left stock meanwhile: the sale stays open, nothing written.
    sale.start();
    take("860000000000029");
    // The serial was in stock when scanned, so the refusal can only come at payment.
    RunSql("update jxc_tkc set t_sl = 0 where t_xlh = '860000000000029'");
    const PosPaidSale refused = pay(single(PosPayKind::Cash, "1999", "1999"));
    EXPECT_FALSE(refused.outcome);
    EXPECT_FALSE(refused.outcome.text.isEmpty());
    EXPECT_EQ(value("select count(*) from jxc_posxsd where gl_djh=?", {sale.docNo}), "0");
    EXPECT_EQ(value("select count(*) from jxc_posxssp where gl_djh=?", {sale.docNo}), "0");
    EXPECT_EQ(value("select count(*) from jxc_lsxsd where gl_djh=?", {sale.docNo}), "0");
    // The scanned line is stored before payment and outlives the refusal, which is what keeps the
    // sale open for another try.
    EXPECT_EQ(value("select count(*) from jxc_lsxssp where gl_djh=?", {sale.docNo}), "1");
}

TEST_F(CounterPay, AGatewayThatTimesOutOrRejectsLeavesThePaidSaleStored) {
    struct Case {
        const char* action;
        SmsOutcome::State state;
        const char* logged;
    } cases[] = {{"delay", SmsOutcome::State::Failed, "短信未发出"},
                 {"reject", SmsOutcome::State::Rejected, "短信被拒绝"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A delayed answer ends as Failed because it comes after the 800 ms read time-out set
        // below; a refusal by the gateway ends as Rejected. The two states are logged with
        // different texts.
        SmsStandIn::instance().script({QJsonObject{{"action", c.action}, {"delay", 3}}});
        UseSmsStandIn(folder->path(), 800);
        // Removes the entry of the previous round, so the log query finds this round's message.
        RunSql("delete from jxc_log");
        sale.start();
        take("SJK");
        withMember();
        const PosPaidSale r = pay(single(PosPayKind::Cash, "25", "25"));
        // The payment counts as successful whatever became of the message; the SMS result is
        // reported separately in r.sms.
        ASSERT_TRUE(r.outcome);
        EXPECT_TRUE(r.smsDue);
        EXPECT_EQ(r.sms.state, c.state);
        EXPECT_EQ(value("select count(*) from jxc_posxsd where gl_djh=?", {sale.docNo}), "1");
        EXPECT_EQ(value("select ls_status from jxc_lsxsd where gl_djh=?", {sale.docNo}), "1");
        // Messages that were not sent leave no row here, just an entry in the general log.
        EXPECT_EQ(value("select count(*) from jxc_smshy"), "0");
        const QString log = value("select log_note from jxc_log where log_note like ?",
                                  {QStringLiteral("%") + QString::fromUtf8(c.logged) + "%"});
        // The log entry has to name the mobile number so the message can be traced, but must not
        // contain the account password.
        EXPECT_TRUE(log.contains("13800000001")) << log.toStdString();
        EXPECT_FALSE(log.contains(kTestSmsPassword));
    }
}

TEST_F(CounterPay, NoMessageWithoutTheSwitchOrAMobile) {
    SmsStandIn::instance().script({});
    UseSmsStandIn(folder->path());
    // Has to follow UseSmsStandIn, which turns the switch on.
    setParam("cs_sms", 0);
    take("SJK");
    withMember();
    EXPECT_FALSE(pay(single(PosPayKind::Cash, "25", "25")).smsDue);
    // Switched on again, so that the empty mobile number is the one reason left for sending
    // nothing.
    setParam("cs_sms", 1);
    RunSql("update jxc_hyxx set hy_mobile = '' where hy_sn = '100002'");
    sale.start();
    take("SJK");
    withMember();
    EXPECT_FALSE(pay(single(PosPayKind::Cash, "25", "25")).smsDue);
    // Checked after both sales: neither may have reached the gateway or left a message row.
    EXPECT_TRUE(SmsStandIn::instance().requests().isEmpty());
    EXPECT_EQ(value("select count(*) from jxc_smshy"), "0");
}
