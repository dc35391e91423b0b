// The shift handover from the sale screen's menu: the cashier's own takings of the shift with cash
// apart from the other kinds, the stored record and its slip, the past handovers and their export,
// and the current cashier's goods list.
#include "clock.h"
#include "core/posjb.h"
#include "core/posrk.h"
#include "core/posth.h"
#include "dataaccess.h"
#include "session.h"
#include "sheets.h"
#include "tillfixture.h"
#include "uikit.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace {
// Builds a cashier's shift with known amounts and checks what the handover window, its history and
// the goods list make of it. The fixture's shift method sells, returns and moves cash at 11:00 on
// a fixed clock; the tests then move the clock to 12:00 and open the windows from the menu.
// Handlers and expected messages are registered before the menu call that needs them. Results are
// read from the labels, from jxc_poshb, from the printed slip and from an exported sheet, whose
// path this file chooser supplies instead of asking the user.
class SavingXls : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString& f) override {
        filter = f;
        return path;
    }
    QString path, filter;
};

// Pins the clock until the next call, so that stored and printed times can be compared to the
// second.
void at(const char* time) {
    Clock::setFixed(QDateTime::fromString(QString::fromLatin1(time), "yyyy-MM-dd HH:mm:ss"));
}

class Handover : public TillTest {
protected:
    // The history test installs a chooser that lives on its own stack and is gone by now. The
    // replacement is static because the seam goes on pointing to it after this method returns.
    void TearDown() override {
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        TillTest::TearDown();
    }
    // The cashier's shift: a cash sale with change, a combined and a stored-value member sale, a
    // return of the cash sale, cash in and out; besides it a held sale and another cashier's sale.
    void shift() {
        // The balance covers exactly the two member sales below: 88.5 in the combined one and 25
        // in the last, 113.5 together.
        RunSql("update jxc_hyxx set hy_zhje = 113.5 where hy_sn = '100002'");
        at("2026-12-16 11:00:00");
        const QString cash = payCash({"SJK"}, "30", QString(), "cashier");
        // The five parts add up to the phone's price: 1000 + 500 + 100 + 88.5 + 310.5 = 1999.
        PosPayment combined;
        combined.kind = PosPayKind::Combined;
        combined.cash = Decimal(1000);
        combined.bankCard = Decimal(500);
        combined.voucher = Decimal(100);
        combined.storedValue = Decimal::fromString("88.5");
        combined.balance = Decimal::fromString("113.5");
        combined.online = combined.onlineConfirmed = Decimal::fromString("310.5");
        paySale({"860000000000011"}, combined, "HY100001", "cashier");
        PosPayment stored;
        stored.kind = PosPayKind::StoredValue;
        stored.tendered = Decimal(25);
        // What the combined sale left on the card: 113.5 - 88.5 = 25, all of it spent here.
        stored.balance = Decimal(25);
        paySale({"SJK"}, stored, "HY100001", "cashier");
        PosReturn r;
        r.prepare();
        // A failed ASSERT leaves only this method, not the calling test, which would then go on
        // with an incomplete shift and report wrong totals as well.
        ASSERT_TRUE(r.loadSale(cash));
        ASSERT_TRUE(r.confirm(Decimal(25), {"admin", "100001"}));
        ASSERT_TRUE(RecordTillCash(TillCash::In, Decimal(200), {"admin", "100001"}));
        ASSERT_TRUE(RecordTillCash(TillCash::Out, Decimal(50), {"admin", "100001"}));
        RunSql(
            "insert into jxc_posxsd (gl_djh, pos_xsrq, pos_yfje, pos_sfje, pos_xj, pos_note, a_name) values "
            "('XS26121610090', '2026-12-16 11:00:00', 99, 0, 99, 'gd', 'cashier')");
        // These two entries belong to admin and must not show up in the cashier's figures. The
        // name has to be set back afterwards, or the rest of the test would run as admin.
        session().CurOperName = "admin";
        payCash({"SJK"}, "25");
        RecordTillCash(TillCash::In, Decimal(7), {"admin", "100001"});
        session().CurOperName = "cashier";
    }
    QString label(QDialog& d, const char* name) { return Drive::get<QLabel>(&d, name)->text(); }
};
} // namespace

TEST_F(Handover, CashierHandsOverHisOwnShiftAndTheScreenCloses) {
    login("cashier");
    shift();
    at("2026-12-16 12:00:00");
    // An open line in the sale blocks the handover; deleteAll below clears it so that the second
    // attempt gets through.
    scan("SJK");
    messages.expectInfo(QStringLiteral("系统处于销售状态，不能换班！"));
    menu("mnuShift");
    screen->sale().deleteAll();
    modal.expect("TF_Posjb", [this](QDialog& d) {
        EXPECT_EQ(label(d, "lblSyy"), "cashier");
        // Cash is 25 + 1000 = 1025, since the change from the 30 does not count, and stored value
        // is 88.5 + 25 = 113.5. Sales are 25 + 1999 + 25 = 2049. The cash due is 1025 - 25
        // returned + 200 in - 50 out = 1150. The held sale of 99 and admin's entries appear in
        // none of them.
        const QList<QPair<const char*, const char*>> shown{
            {"lblXjje", "1025.00"}, {"lblCzkje", "113.50"}, {"lblYhkje", "500.00"}, {"lblDjqje", "100.00"},
            {"lblWxje", "310.50"},  {"lblXsje", "2049.00"}, {"lblThje", "-25.00"},  {"lblRkje", "200.00"},
            {"lblCkje", "50.00"},   {"lblMlje", "0.00"},    {"lblYjje", "1150.00"}};
        for (const auto& s : shown)
            EXPECT_EQ(label(d, s.first), s.second) << s.first;
        // The counted cash is preset to the amount due; the test lowers it by ten to show that a
        // difference is accepted and stored beside it.
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtSjje")->text(), "1150.00");
        Drive::get<QLineEdit>(&d, "edtSjje")->setText("1140");
        Drive::get<QLineEdit>(&d, "edtNote")->setText(QStringLiteral(" 少十元 "));
        // Two questions follow in this order: the handover is confirmed, leaving the POS system is
        // declined.
        messages.expectAsk(QStringLiteral("您确认要换班吗？"), true);
        messages.expectAsk(QStringLiteral("是否要退出POS系统？"), false);
        Drive::key(Drive::find(&d, "edtNote"), Qt::Key_F5);
        return d.result();
    });
    menu("mnuShift");
    messages.verify();
    // The next shift starts at the moment this one was handed over.
    EXPECT_EQ(screen->ShiftStartTime, "2026-12-16 12:00:00");
    EXPECT_EQ(rows("select jb_begintime, jb_endtime, a_name, jb_xjje, jb_czkje, jb_yhkje, jb_djqje, jb_mlje, "
                   "jb_xsje, "
                   "jb_thje, jb_rkje, jb_ckje, jb_yjje, jb_sjje, jb_note from jxc_poshb"),
              (QList<QStringList>{{"2026-12-16 10:00:00", "2026-12-16 12:00:00", "cashier", n("1025"),
                                   n("113.5"), n("500"), n("100"), "0", n("2049"), n("-25"), n("200"),
                                   n("50"), n("1150"), n("1140"), QStringLiteral("少十元")}}));
    ASSERT_EQ(printer->jobs.size(), 1);
    EXPECT_EQ(printer->jobs[0].templateFile, "jbxp.vrt");
    // Spacing in the printed text depends on the layout, so it is removed, which is why date and
    // time run together in the expected parts.
    const QString slip = printer->text(0).remove(QRegularExpression("\\s"));
    for (const char* part :
         {"交班小票", "收银员：cashier", "开始：2026-12-1610:00:00", "现金金额：1025.00", "储值卡额：113.50",
          "退货金额：-25.00", "已出款额：50.00", "应交款额：1150.00", "实交款额：1140.00", "备注：少十元"})
        EXPECT_TRUE(slip.contains(QString::fromUtf8(part))) << part << "\n" << slip.toStdString();
}

TEST_F(Handover, HistoryShowsTheCashiersOwnAndExportsThem) {
    // Only the first row may be listed: the second is another operator's, and the third lies in
    // November, before the range the window opens with.
    RunSql(
        "insert into jxc_poshb (jb_begintime, jb_endtime, a_name, jb_xjje, jb_yjje, jb_sjje, jb_note) values "
        "('2026-12-02 08:00:00', '2026-12-02 18:00:00', 'cashier', 100, 100, 99, 'a'), "
        "('2026-12-03 08:00:00', '2026-12-03 18:00:00', 'admin', 50, 50, 50, 'b'), "
        "('2026-11-30 08:00:00', '2026-11-30 18:00:00', 'cashier', 10, 10, 10, 'c')");
    SavingXls files;
    files.path = folder->filePath("jb.xls");
    SetUiSeams({nullptr, nullptr, &files});
    login("cashier");
    modal.expect("TF_Posjb", [this](QDialog& d) {
        auto* ops = Drive::get<QComboBox>(&d, "comOperator");
        EXPECT_EQ(ops->count(), 1);
        EXPECT_EQ(ops->currentText(), "cashier");
        Drive::get<QTabWidget>(&d, "tabMain")->setCurrentIndex(1);
        auto* grid = Drive::get<QTableView>(&d, "gridHis");
        // ASSERT cannot be used in a lambda that returns a value, so a wrong row count is reported
        // by hand and the handler leaves before it touches row 0.
        if (grid->model()->rowCount() != 1) {
            ADD_FAILURE() << "rows " << grid->model()->rowCount();
            return 0;
        }
        EXPECT_TRUE(label(d, "lblHisFooter").startsWith(QStringLiteral("记录数：1    现金：100.00")));
        Drive::click(&d, "btnExport");
        grid->setCurrentIndex(grid->model()->index(0, 1));
        Drive::click(&d, "btnView");
        Drive::key(grid, Qt::Key_Escape);
        return d.result();
    });
    menu("mnuShift");
    // Looking at past handovers must not start a new shift.
    EXPECT_EQ(screen->ShiftStartTime, "2026-12-16 10:00:00");
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(files.filter, "(*.xls)");
    SheetTable t;
    QString error;
    ASSERT_TRUE(ReadXls(files.path, 0, &t, &error)) << error.toStdString();
    EXPECT_EQ(t.header.mid(0, 4), (QStringList{QStringLiteral("操作员"), QStringLiteral("开始时间"),
                                               QStringLiteral("结束时间"), QStringLiteral("现金")}));
    ASSERT_EQ(t.rows.size(), 1);
    // The sheet holds the bare number 100 where the footer shows 100.00.
    EXPECT_EQ(t.rows[0].mid(0, 4),
              (QStringList{"cashier", "2026-12-02 08:00:00", "2026-12-02 18:00:00", "100"}));
    // Viewing the selected handover made this one print job; 99.00 is its counted cash, which
    // differs from the 100 due.
    ASSERT_EQ(printer->jobs.size(), 1);
    EXPECT_TRUE(printer->text(0).contains(QStringLiteral("99.00")));

    // The administrator's role chooses among every operator.
    session().CurRoleSn = "100001";
    EXPECT_EQ(PosHandoverOperators(), (QStringList{kAllOperatorsText, "admin", "cashier"}));
    // Both December rows are found now, the cashier's and admin's; the November one is still
    // outside the dates.
    EXPECT_EQ(PosHandoverHistory("2026-12-01", "2026-12-16", kAllOperatorsText).size(), 2);
}

TEST_F(Handover, CurrentCashiersGoodsFromTheMenu) {
    login("cashier");
    shift();
    at("2026-12-16 12:00:00");
    modal.expect("TF_Possyymx", [this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("打印当前收银员“cashier”明细"));
        auto* g = Drive::get<QTableWidget>(&d, "gridDetail");
        if (g->rowCount() != 2) {
            ADD_FAILURE() << "rows " << g->rowCount();
            return 0;
        }
        // The case: two sold, one returned; the phone.
        EXPECT_EQ(g->item(0, 0)->text(), "10010002");
        EXPECT_EQ(g->item(0, 2)->text(), "1");
        EXPECT_EQ(g->item(0, 3)->text(), "25.00");
        EXPECT_EQ(g->item(1, 3)->text(), "1999.00");
        // One case at 25 and one phone at 1999 remain: two kinds, two pieces, 2024 in all. Admin's
        // case is not among them.
        EXPECT_EQ(label(d, "lblFooter"), QStringLiteral("品种：2    商品数量：2    商品金额：2024.00"));
        Drive::key(g, Qt::Key_F3);
        return int(QDialog::Rejected);
    });
    menu("mnuSyymx");
    ASSERT_EQ(printer->jobs.size(), 1);
    const QString t = printer->text(0).remove(QRegularExpression("\\s"));
    EXPECT_TRUE(t.contains(QStringLiteral("当前收银员“cashier”明细"))) << t.toStdString();
    // The list covers the day from midnight, not from the shift's start at 10:00.
    EXPECT_TRUE(t.contains(QStringLiteral("时间：2026-12-1600:00:00至2026-12-1612:00:00")));
    // Goods number, name, quantity 1 and amount 1999.00, run together once the spacing is gone.
    EXPECT_TRUE(t.contains(QStringLiteral("10010001华为手机11999.00")));
}
