// Members trading points for gifts: the exchange and its undo as the gift management window and the
// member window reach them, what each writes (document, points, stock, ledger, month rows, expense),
// the refusals that write nothing, and the gift settings.
#include "dataaccess.h"
#include "dhzp.h"
#include "dockinds.h"
#include "gifts.h"
#include "hygl.h"
#include "ledger.h"
#include "listwindow.h"
#include "mainform.h"
#include "memberfixture.h"
#include "monthrows.h"
#include "session.h"
#include "zpgl.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace {
const QString kWh = QStringLiteral("100001");

// Two enabled gifts in the default warehouse: a mug (40 points, cost 12.5, 10 in stock) and a pen
// (0 points, cost 0, 5 in stock); a third goods is marked as a gift but not enabled. The member
// C001 holds 150 points.
class Gifts : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        gift("20000001", QStringLiteral("杯子"), "BZ", 40, "12.5", 10, true);
        gift("20000002", QStringLiteral("笔"), "BI", 0, "0", 5, true);
        gift("20000003", QStringLiteral("伞"), "SAN", 0, "30", 3, false);
        InitMonthStockRows("2026-12");
    }
    void gift(const QString& sn, const QString& name, const QString& code, int points, const QString& cost,
              int stock, bool enabled) {
        RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_pjjj, g_kc, g_jy, "
               "g_iszp, g_sy, g_zpjf) values (?, ?, ?, '个', 'S', '白', ?, ?, 0, 1, ?, ?)",
               {sn, name, code, cost, stock, enabled ? 1 : 0, points});
        RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, ?, ?, ?, ?, 0)",
               {sn, kWh, stock, stock, cost});
        const QVariant amount = (Decimal::fromString(cost) * Decimal(stock)).toVariant();
        RunSql(
            "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_dj, gl_je, gl_zje, ck_sn) "
            "values ('cj', 'CJ2612010001', '2026-12-01', ?, ?, ?, ?, ?, ?)",
            {sn, stock, cost, amount, amount, kWh});
        RecalcMovingCostFrom(sn, kWh, "2026-12-01");
    }
    static QString num(const QString& sql, const QVariantList& params = {}) {
        return Decimal::fromString(value(sql, params)).toString();
    }
    static QString points() { return num("select hy_jf from jxc_hyxx where hy_sn='100002'"); }
    static QString stock(const QString& goods) {
        return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kWh}) + "/" +
               num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kWh}) + "/" +
               num("select g_kc from jxc_goods where g_sn=?", {goods});
    }
    static QString expense(const QString& docNo) {
        return num("select coalesce(sum(fy_je),0) from jxc_yyfy where gl_djh=?", {docNo});
    }
    static QString monthQty() {
        return num("select js_sl from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {kWh});
    }
    static QString monthValue() {
        return num("select js_zje from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {kWh});
    }
    // Stages pieces of gifts on a fresh number for C001 and returns the number.
    static QString stage(const QList<QPair<QString, int>>& gifts, const QString& member = "C001",
                         bool ordinary = false) {
        QString no = NewExchangeNo();
        for (const auto& g : gifts)
            for (int i = 0; i < g.second; ++i)
                EXPECT_TRUE(StageGift(no, g.first, kWh, ordinary, member).ok);
        return no;
    }
    static Outcome confirm(const QString& no, const QString& member = "C001", bool ordinary = false) {
        ExchangeRequest r;
        r.docNo = no;
        r.memberBox = member;
        r.warehouseSn = kWh;
        r.ordinary = ordinary;
        return ConfirmExchange(r);
    }
    static QString line(const QString& no, const QString& goods) {
        return value("select id from jxc_dhzp where gl_djh=? and g_sn=?", {no, goods});
    }
};
} // namespace

// The confirmation writes one document with everything it moves; undoing its lines one by one takes
// each part back, the expense and the month rows included, until nothing of it is left.
TEST_F(Gifts, ExchangeAndUndoRoundTrip) {
    const QString monthQtyBefore = monthQty(), monthValueBefore = monthValue();
    const QString no = stage({{"20000001", 2}, {"20000002", 1}});
    EXPECT_EQ(
        rows("select g_sn, dh_zpjf, dh_sl, dh_jf from jxc_dhzp where gl_djh=? order by id", {no}).size(), 2);
    EXPECT_EQ(num("select dh_sl from jxc_dhzp where gl_djh=? and g_sn='20000001'", {no}), "2");
    EXPECT_EQ(num("select dh_jf from jxc_dhzp where gl_djh=? and g_sn='20000001'", {no}), "80");
    const Outcome o = confirm(no);
    ASSERT_TRUE(o.ok) << o.text.toStdString();
    EXPECT_EQ(o.text, QStringLiteral("赠品兑换成功！"));

    EXPECT_EQ(rows("select hy_sn, dh_note, a_name, ck_sn from jxc_dhd where gl_djh=?", {no}),
              (QList<QStringList>{{"100002", QStringLiteral("兑换"), "admin", kWh}}));
    EXPECT_EQ(num("select dh_sl from jxc_dhd where gl_djh=?", {no}), "3");
    EXPECT_EQ(num("select dh_jf from jxc_dhd where gl_djh=?", {no}), "80");
    EXPECT_EQ(value("select dh_dhrq from jxc_dhd where gl_djh=?", {no}), "2026-12-16 10:00:00");
    EXPECT_EQ(points(), "70");
    EXPECT_EQ(stock("20000001"), "8/8/8");
    EXPECT_EQ(stock("20000002"), "4/4/4");
    // The ledger: one dh row per line, the member as the party, the cost at the moving average.
    EXPECT_EQ(
        rows("select g_sn, ghs_sn, ghs_name, gl_kdrq, gl_note from jxc_goodslist where gl_flag='dh' and "
             "gl_djh=? order by id",
             {no}),
        (QList<QStringList>{{"20000001", "100002", "M", "2026-12-16", QStringLiteral("兑换")},
                            {"20000002", "100002", "M", "2026-12-16", QStringLiteral("兑换")}}));
    EXPECT_EQ(num("select gl_je from jxc_goodslist where gl_flag='dh' and g_sn='20000001'"), "25");
    EXPECT_EQ(num("select gl_kc from jxc_goodslist where gl_flag='dh' and g_sn='20000001'"), "8");
    // The gifts' cost as one expense row.
    EXPECT_EQ(
        rows("select fy_lx, fy_sc, fy_flag, fy_kmmc, fy_chk, fy_note from jxc_yyfy where gl_djh=?", {no}),
        (QList<QStringList>{{QStringLiteral("费用"), QStringLiteral("费用"), "1", QStringLiteral("现金"), "1",
                             QStringLiteral("兑换赠品数量 3 的成本费用")}}));
    EXPECT_EQ(expense(no), "-25");
    EXPECT_EQ(Decimal::fromString(monthQtyBefore) - Decimal::fromString(monthQty()), Decimal(3));
    EXPECT_EQ(Decimal::fromString(monthValueBefore) - Decimal::fromString(monthValue()), Decimal(25));
    EXPECT_EQ(
        value("select count(*) from jxc_log where log_note like ?", {QStringLiteral("增加赠品兑换单%")}),
        "1");

    // Undo one mug line: points, stock and half the cost come back; the header keeps the pen.
    ASSERT_TRUE(UndoExchangeLine(line(no, "20000001").toLongLong()).ok);
    EXPECT_EQ(points(), "150");
    EXPECT_EQ(stock("20000001"), "10/10/10");
    EXPECT_EQ(num("select dh_sl from jxc_dhd where gl_djh=?", {no}), "1");
    EXPECT_EQ(num("select dh_jf from jxc_dhd where gl_djh=?", {no}), "0");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_flag='dh' and g_sn='20000001'"), "0");
    // The pen cost nothing: no cost is left, so the expense row goes.
    EXPECT_EQ(value("select count(*) from jxc_yyfy where gl_djh=?", {no}), "0");
    EXPECT_EQ(monthQty(), Decimal(Decimal::fromString(monthQtyBefore) - Decimal(1)).toString());
    EXPECT_EQ(monthValue(), monthValueBefore);

    // The last line takes the header with it.
    ASSERT_TRUE(UndoExchangeLine(line(no, "20000002").toLongLong()).ok);
    EXPECT_EQ(value("select count(*) from jxc_dhd where gl_djh=?", {no}), "0");
    EXPECT_EQ(value("select count(*) from jxc_dhzp where gl_djh=?", {no}), "0");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_flag='dh'"), "0");
    EXPECT_EQ(stock("20000002"), "5/5/5");
    EXPECT_EQ(monthQty(), monthQtyBefore);
}

// An undo of one of two costed lines leaves the other's share of the expense.
TEST_F(Gifts, UndoReducesTheExpenseProRata) {
    RunSql("update jxc_goods set g_pjjj=4 where g_sn='20000002'");
    RecalcMovingCostFrom("20000002", kWh, "2026-12-01");
    RunSql("update jxc_goodslist set gl_je=20, gl_zje=20 where g_sn='20000002'");
    RecalcMovingCostFrom("20000002", kWh, "2026-12-01");
    const QString no = stage({{"20000001", 1}, {"20000002", 2}});
    ASSERT_TRUE(confirm(no).ok);
    EXPECT_EQ(expense(no), "-20.5");
    ASSERT_TRUE(UndoExchangeLine(line(no, "20000002").toLongLong()).ok);
    EXPECT_EQ(expense(no), "-12.5");
    EXPECT_EQ(value("select fy_note from jxc_yyfy where gl_djh=?", {no}),
              QStringLiteral("兑换赠品数量 1 的成本费用"));
}

// Each refusal leaves everything as it was: points are compared exactly, so one point or half a
// point too few is refused.
TEST_F(Gifts, RefusalsWriteNothing) {
    struct Case {
        const char* what;
        QString jf, member, goods;
        bool ordinary;
        QString text;
    } cases[] = {
        {"one point too few", "79", "C001", "20000001", false, QStringLiteral("积分不足，不能兑换！")},
        {"half a point too few", "79.5", "C001", "20000001", false, QStringLiteral("积分不足，不能兑换！")},
        {"unknown card typed without Enter", "150", "C999", "20000001", false,
         QStringLiteral("该会员编号不存在！")},
        {"no member", "150", "  ", "20000001", false, QStringLiteral("请选择会员！")},
        {"ordinary customer and points", "150", "", "20000001", true,
         QStringLiteral("您只能兑换积分为0的商品！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunSql("update jxc_hyxx set hy_jf=? where hy_sn='100002'", {c.jf});
        QString no = NewExchangeNo();
        // Lines are staged directly (the staging has its own checks, tested below).
        RunSql("insert into jxc_dhzp (gl_djh, g_sn, dh_zpjf, dh_sl, dh_jf, a_name) values (?, ?, 40, 2, 80, "
               "'admin')",
               {no, c.goods});
        const Outcome o = confirm(no, c.member, c.ordinary);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(value("select count(*) from jxc_dhd"), "0");
        EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_flag='dh'"), "0");
        EXPECT_EQ(value("select count(*) from jxc_yyfy"), "0");
        EXPECT_EQ(num("select hy_jf from jxc_hyxx where hy_sn='100002'"),
                  Decimal::fromString(c.jf).toString());
        EXPECT_EQ(stock("20000001"), "10/10/10");
        DiscardStagedGifts(no);
    }
    // Exactly as many points as the exchange costs is enough.
    RunSql("update jxc_hyxx set hy_jf=80 where hy_sn='100002'");
    const QString no = stage({{"20000001", 2}});
    EXPECT_TRUE(confirm(no).ok);
    EXPECT_EQ(points(), "0");
    // A number confirmed once is not posted again.
    EXPECT_EQ(confirm(no).text, QStringLiteral("该兑换单已经保存，不能重复兑换！"));
    EXPECT_EQ(stock("20000001"), "8/8/8");
}

// Staging: a member first, stock on the picked row, zero-point gifts only for an ordinary customer,
// a second piece on the same line, a number of another operator replaced; an ordinary customer's
// exchange goes to the walk-in member with no points.
TEST_F(Gifts, StagingAndTheOrdinaryCustomer) {
    QString no = NewExchangeNo();
    EXPECT_EQ(StageGift(no, "20000001", kWh, false, " ").text, QStringLiteral("请先选择会员！"));
    EXPECT_EQ(StageGift(no, "20000001", kWh, true, "").text,
              QStringLiteral("普通顾客只能兑换积分为0的商品！"));
    EXPECT_FALSE(StageGift(no, "20000003", kWh, true, "").ok); // not enabled: not on the pick list
    RunSql("update jxc_kcsp set kc_sl=0.5 where g_sn='20000002'");
    EXPECT_EQ(StageGift(no, "20000002", kWh, true, "").text, QStringLiteral("该赠品数量不足，不能兑换！"));
    RunSql("update jxc_kcsp set kc_sl=5 where g_sn='20000002'");
    EXPECT_EQ(value("select count(*) from jxc_dhzp"), "0");

    // Another operator's lines hold the shown number: the next gift draws a fresh one.
    RunSql("insert into jxc_dhzp (gl_djh, g_sn, dh_zpjf, dh_sl, dh_jf, a_name) values (?, '20000002', 0, 1, "
           "0, 'B')",
           {no});
    const QString shown = no;
    ASSERT_TRUE(StageGift(no, "20000002", kWh, true, "").ok);
    ASSERT_TRUE(StageGift(no, "20000002", kWh, true, "").ok);
    EXPECT_NE(no, shown);
    EXPECT_EQ(rows("select a_name from jxc_dhzp where gl_djh=?", {no}), (QList<QStringList>{{"admin"}}));
    EXPECT_EQ(num("select dh_sl from jxc_dhzp where gl_djh=?", {no}), "2");
    EXPECT_EQ(SetStagedGiftQty(line(no, "20000002").toLongLong(), 0).text, QStringLiteral("数量必须大于0！"));
    ASSERT_TRUE(confirm(no, "", true).ok);
    EXPECT_EQ(rows("select hy_sn from jxc_dhd where gl_djh=?", {no}), (QList<QStringList>{{"100001"}}));
    EXPECT_EQ(num("select dh_jf from jxc_dhd where gl_djh=?", {no}), "0");
    // Cost 0: no expense, the ledger rows are still written at price 0.
    EXPECT_EQ(value("select count(*) from jxc_yyfy"), "0");
    EXPECT_EQ(num("select gl_dj from jxc_goodslist where gl_flag='dh' and gl_djh=?", {no}), "0");
    // The other operator's line of the old number is his own and untouched.
    EXPECT_EQ(value("select count(*) from jxc_dhzp where gl_djh=? and a_name='B'", {shown}), "1");
    EXPECT_EQ(KindOfDocNo(no) ? KindOfDocNo(no)->code : QString(), QStringLiteral("DH"));
}

// The gift management window as the main window's "赠品管理" opens it: its exchange button opens the
// exchange window, where a gift is picked and confirmed; the list shows the line, which is undone;
// the settings page enables, reprices and revokes gifts through the points dialog.
TEST_F(Gifts, GiftManagementWindowFromTheMainWindow) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Zpgl", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Zpgl&>(d);
        EXPECT_EQ(w.records().rowCount(), 0);
        modal.expect("TF_Dhzp", [&](QDialog& x) {
            auto& e = static_cast<TF_Dhzp&>(x);
            Drive::type(&x, "edtMember", "C001");
            Drive::key(Drive::find(&x, "edtMember"), Qt::Key_Return);
            EXPECT_EQ(Drive::get<QLabel>(&x, "lblPoints")->text(), "150");
            Drive::click(&x, "btnPick");
            EXPECT_EQ(e.gifts().rowCount(), 2);
            Drive::type(&x, "edtGift", "bz");
            EXPECT_EQ(e.gifts().rowCount(), 1);
            Drive::key(&x, Qt::Key_F5); // picks the focused gift
            Drive::click(&x, "btnPick");
            Drive::key(&x, Qt::Key_F5);
            EXPECT_EQ(e.lines().rowCount(), 1);
            EXPECT_EQ(Decimal::fromVariant(e.lines().value(0, "dh_sl")), Decimal(2));
            EXPECT_FALSE(Drive::get<QComboBox>(&x, "cbWarehouse")->isEnabled());
            messages.expectInfo(QStringLiteral("赠品兑换成功！"));
            Drive::key(&x, Qt::Key_F5);
            EXPECT_EQ(e.lines().rowCount(), 0);
            EXPECT_TRUE(Drive::get<QComboBox>(&x, "cbWarehouse")->isEnabled());
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnExchange");
        EXPECT_EQ(w.records().rowCount(), 1);
        EXPECT_EQ(w.records().text(0, "hy_bh"), "C001");
        EXPECT_EQ(points(), "70");
        messages.expectAsk(QStringLiteral("您确定要删除该兑换商品信息吗！"), true);
        Drive::click(&d, "btnDele");
        EXPECT_EQ(w.records().rowCount(), 0);
        EXPECT_EQ(points(), "150");

        // Settings: the umbrella is enabled at 25 points, repriced to 30, revoked.
        Drive::get<QTabWidget>(&d, "tabs")->setCurrentIndex(1);
        EXPECT_EQ(w.available().rowCount(), 1);
        EXPECT_EQ(w.enabled().rowCount(), 2);
        modal.expect("TF_Zpgl_Sele", [&](QDialog& s) {
            EXPECT_EQ(Drive::get<QLabel>(&s, "lblName")->text(), QStringLiteral("伞"));
            Drive::get<QSpinBox>(&s, "spinPoints")->setValue(-1);
            messages.expectInfo(QStringLiteral("积分不能为负数！"));
            Drive::click(&s, "btnOK");
            Drive::get<QSpinBox>(&s, "spinPoints")->setValue(25);
            Drive::click(&s, "btnOK");
            return s.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(value("select g_sy || '/' || g_zpjf from jxc_goods where g_sn='20000003'").left(4), "1/25");
        EXPECT_EQ(w.available().rowCount(), 0);
        EXPECT_EQ(w.enabled().rowCount(), 3);
        auto* right = Drive::get<QTableView>(&d, "gridEnabled");
        right->setCurrentIndex(w.enabled().index(w.enabled().find("g_sn", "20000003"), 0));
        messages.expectAsk(QStringLiteral("您确定要撤销该赠品信息吗！"), true);
        Drive::click(&d, "btnRevoke");
        EXPECT_EQ(w.available().rowCount(), 1);
        EXPECT_EQ(num("select g_zpjf from jxc_goods where g_sn='20000003'"), "0");
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu6_BtnA");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
}

// The member window hands its member over; closing with staged lines asks, and No removes only this
// operator's lines of the shown number.
TEST_F(Gifts, FromTheMemberWindowAndClosingWithStagedLines) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Hygl", [&](QDialog& d) {
        auto& w = static_cast<TF_Hygl&>(d);
        auto* g = Drive::get<QTableView>(&d, "gridMembers");
        g->setCurrentIndex(w.members().index(w.members().find("hy_bh", "C001"), 0));
        modal.expect("TF_Dhzp", [&](QDialog& x) {
            ran = true;
            auto& e = static_cast<TF_Dhzp&>(x);
            EXPECT_EQ(Drive::get<QLineEdit>(&x, "edtMember")->text(), "C001");
            EXPECT_EQ(Drive::get<QLabel>(&x, "lblName")->text(), "M");
            Drive::click(&x, "btnPick");
            Drive::key(&x, Qt::Key_F5);
            EXPECT_EQ(e.lines().rowCount(), 1);
            RunSql("insert into jxc_dhzp (gl_djh, g_sn, dh_zpjf, dh_sl, dh_jf, a_name) values (?, "
                   "'20000002', 0, 1, "
                   "0, 'B')",
                   {e.docNo()});
            messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::Cancel);
            x.close();
            EXPECT_TRUE(x.isVisible());
            messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
            x.close();
            EXPECT_EQ(rows("select a_name from jxc_dhzp"), (QList<QStringList>{{"B"}}));
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnGift");
        EXPECT_TRUE(session().SubModuleCode.isEmpty());
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Hygl");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
}
