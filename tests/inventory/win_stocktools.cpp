// The stock tools reached the way the operator reaches them: the movement detail, the stock check
// with its recalculation and synchronisation, the average cost and the serial settings from the
// current stock query; serial replacement, stock alarm and stock cost from their main-window buttons.
#include "chwh.h"
#include "clock.h"
#include "dataaccess.h"
#include "invfixture.h"
#include "kcbj.h"
#include "kccb.h"
#include "kccx.h"
#include "kccx_mx.h"
#include "mainform.h"
#include "menuregistry.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "stocktools.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {
// Each script is set with expect before the click that opens its window, because the lambda runs
// inside that click; scripts for windows opened further in are set from within the outer script in
// the same way. The value a script returns stands for the result of the dialog.
class StockToolWindows : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // The registry is emptied before and after each test, so no registration carries over from
        // one test to the next.
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        // An approved transfer of one P1 from A to B this month.
        const QString today = value("select max(gl_kdrq) from jxc_goodslist");
        RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status) values ('DB1', ?, ?, ?, 1)",
               {A, B, today});
        // The amount agrees with the line: 1 piece at 500 gives 500. The line hangs on the header
        // above through the same number, DB1.
        RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_zje) values ('DB1', 'P1', 1, 500, 500)");
    }
    void TearDown() override {
        // The fixture's own cleanup comes first and the base class goes last, the reverse of
        // SetUp.
        ClearMenuWindows();
        InventoryTest::TearDown();
    }
    // Runs the script inside the current stock query opened from its main-window button.
    void inStockQuery(const std::function<void(TF_Kccx&)>& script) {
        TF_MainForm form;
        // Set only by the script, so a button that opens nothing fails the test instead of passing
        // with its checks never run.
        bool ran = false;
        modal.expect("TF_Kccx", [&](QDialog& d) {
            ran = true;
            // The cast has no run-time check; it relies on the class name given to expect being
            // the class of the dialog.
            script(static_cast<TF_Kccx&>(d));
            return int(QDialog::Rejected);
        });
        form.MenuButtonClick("btn_Menu3_Btn5");
        EXPECT_TRUE(ran);
        modal.verify();
        messages.verify();
    }
    // Makes the row of the given goods the current one in the stock grid, as a click by the
    // operator would. The same window comes in twice, once as the dialog searched for its grid and
    // once as the class that hands out page 0. The function must stay void, because ASSERT_GE
    // returns from it when the goods are not listed.
    static void focusGoods(QDialog& d, TF_Kccx& w, const QString& goods) {
        const int r = w.page(0).find("g_sn", goods);
        ASSERT_GE(r, 0);
        Drive::get<QTableView>(&d, "gridStock")->setCurrentIndex(w.page(0).index(r, 0));
    }
};
} // namespace

TEST_F(StockToolWindows, MovementDetailOfTheFocusedGoods) {
    // SetUp dates the transfer by the newest goods list date; here it moves to Today() before the
    // query opens.
    RunSql("update jxc_kcdbd set db_dbrq=?", {Today()});
    inStockQuery([&](TF_Kccx& w) {
        focusGoods(w, w, "P1");
        bool ran = false;
        modal.expect("TF_Kccx_Mx", [&](QDialog& d) {
            ran = true;
            auto& mx = static_cast<TF_Kccx_Mx&>(d);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("商品库存明细表(手机)"));
            // Out of A and into B, and the stock in both warehouses.
            EXPECT_EQ(mx.moves().rowCount(), 2);
            EXPECT_EQ(mx.stock().rowCount(), 2);
            // Choice 2 leaves the half of the transfer that enters B. Choice 0 brings both halves
            // back, and it has to come before the prefix checks: with B still chosen, the last
            // count would be 1 and not 2.
            Drive::get<QComboBox>(&d, "comCk")->setCurrentIndex(2);
            EXPECT_EQ(mx.moves().rowCount(), 1);
            EXPECT_EQ(mx.moves().text(0, "ck_sn"), B);
            Drive::get<QComboBox>(&d, "comCk")->setCurrentIndex(0);
            // The transfer is numbered DB1, so the prefix BS matches neither of its two rows, and
            // the empty prefix lifts the filter again.
            mx.filterByPrefix("BS");
            EXPECT_EQ(mx.moves().rowCount(), 0);
            mx.filterByPrefix("");
            EXPECT_EQ(mx.moves().rowCount(), 2);
            return int(QDialog::Rejected);
        });
        Drive::click(&w, "btnDetail");
        EXPECT_TRUE(ran);
    });
}

TEST_F(StockToolWindows, StockCheckRecalculatesAndSynchronises) {
    // P1 in A shows 5 against its balance 3.
    RunSql("update jxc_kcsp set kc_sl=5, kc_zsl=5 where g_sn='P1' and ck_sn=?", {A});
    inStockQuery([&](TF_Kccx& w) {
        bool ran = false;
        // Three levels of windows run here: the check opened from the query, and from it first the
        // recalculation, then the synchronisation. The one listed row is P1 in A, and the row
        // count after each step tells what that step changed.
        modal.expect("TF_kccx_Hd", [&](QDialog& d) {
            ran = true;
            auto& hd = static_cast<TF_kccx_Hd&>(d);
            EXPECT_EQ(hd.list().rowCount(), 1);
            modal.expect("TF_Kccx_Js", [&](QDialog& js) {
                // The question and the closing message both appear while the OK click is still
                // running, so both are announced before it.
                messages.expectAsk(QStringLiteral("重新计算会修改期末结存及其他数据"), true, true);
                messages.expectInfo(QStringLiteral("重新计算完成！"));
                Drive::click(&js, "btnOK");
                // Hands back the result the dialog gave itself on OK, so its opener sees what it
                // would see in real use.
                return js.result();
            });
            Drive::click(&d, "btnRecalc");
            // The ledger was right: still listed.
            EXPECT_EQ(hd.list().rowCount(), 1);
            modal.expect("TF_Kccx_Tb", [&](QDialog& tb) {
                // The preset way decides the outcome: the balance quantity replaces the stock
                // quantity, so 5 becomes 3 and the balance stays as it is.
                EXPECT_EQ(Drive::get<QComboBox>(&tb, "comWay")->currentText(),
                          QStringLiteral("用结存数量替换当前库存数量"));
                messages.expectAsk(QStringLiteral("库存数据同步将修改商品的库存"), true, true);
                messages.expectInfo(QStringLiteral("同步完成！"));
                Drive::click(&tb, "btnOK");
                return tb.result();
            });
            Drive::click(&d, "btnSync");
            // Stock and balance are now both 3, so nothing is left to list.
            EXPECT_EQ(hd.list().rowCount(), 0);
            return int(QDialog::Rejected);
        });
        Drive::click(&w, "btnCheck");
        EXPECT_TRUE(ran);
    });
    // Read from the table after the windows have closed, which proves that the synchronisation was
    // stored and not merely shown.
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='P1' and ck_sn=?", {A}), "3");
}

TEST_F(StockToolWindows, AverageCostAndSerialSettings) {
    inStockQuery([&](TF_Kccx& w) {
        // The warehouse is chosen before the goods are focused, so the row is looked up in the
        // list as it stands after that choice. The cost is later read back for A alone.
        Drive::get<QComboBox>(&w, "comCk1")->setCurrentIndex(1);
        focusGoods(w, w, "P1");
        modal.expect("TF_Kccx_Jj", [&](QDialog& d) {
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblAverage")->text(), "500.00");
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblWarehouse")->text(), QStringLiteral("主仓库"));
            // The price -5 is refused with this message and the dialog stays open, so the second
            // click, with 520, works on the same dialog and sets its result.
            messages.expectInfo(QStringLiteral("商品均价不能为负数！"));
            Drive::get<QLineEdit>(&d, "tPrice")->setText("-5");
            Drive::click(&d, "btnOK");
            Drive::get<QLineEdit>(&d, "tPrice")->setText("520");
            Drive::click(&d, "btnOK");
            return d.result();
        });
        Drive::click(&w, "btnAvg");
        EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn='P1' and ck_sn=?", {A}), "520");

        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(3);
        ASSERT_GT(w.page(3).rowCount(), 0);
        // The serial is taken before the dialog opens, because the page is read again afterwards
        // and its first row is then another one or gone.
        const QString serial = w.page(3).text(0, "t_xlh");
        modal.expect("TF_Kccx_Ch", [&](QDialog& d) {
            EXPECT_EQ(Drive::get<QLabel>(&d, "lblSerial")->text(), serial);
            Drive::get<QComboBox>(&d, "comChoice")->setCurrentIndex(1);
            Drive::click(&d, "btnOK");
            return d.result();
        });
        // The goods number is also kept from before the click, for the comparison with the current
        // row after the page is read again.
        const QString goods = w.page(3).text(0, "g_sn");
        Drive::click(&w, "btnSerialCheck");
        EXPECT_EQ(num("select t_sl from jxc_tkc where t_xlh=?", {serial}), "0");
        // The page is read again: the serial gone out of stock leaves it, the same goods stays current.
        EXPECT_LT(w.page(3).find("t_xlh", serial), 0);
        const int current = Drive::get<QTableView>(&w, "gridSerials")->currentIndex().row();
        // The goods may have had only this one serial on the page; the current row is compared
        // only where another row of the same goods is left.
        if (w.page(3).find("g_sn", goods) >= 0) { EXPECT_EQ(w.page(3).text(current, "g_sn"), goods); }
    });
}

TEST_F(StockToolWindows, SerialReplacementFromItsButton) {
    // A purchase line that carries the old serial S1; the end of the test looks here for the
    // replacement.
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, g_xlh) values ('CJ1', 'P1', 1, 'S1')");
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Chwh", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Chwh&>(d);
        EXPECT_EQ(w.list().rowCount(), 0);
        modal.expect("TF_Chwh_Add", [&](QDialog& a) {
            auto* old = Drive::get<QLineEdit>(&a, "tjch");
            old->setText("S1");
            // Setting the text from code does not move the focus, so the step that runs on leaving
            // the field is called directly. It fills in the goods name checked next.
            static_cast<TF_Chwh_Add&>(a).tjchExit();
            EXPECT_EQ(Drive::get<QLabel>(&a, "lblGoodsName")->text(), QStringLiteral("手机"));
            // S9 is already taken: the first OK is refused and the dialog stays open. N1 is new
            // and goes through on the second.
            messages.expectInfo(QStringLiteral("新手机串号已存在，请重新输入！"));
            Drive::get<QLineEdit>(&a, "txch")->setText("S9");
            Drive::click(&a, "btnOK");
            Drive::get<QLineEdit>(&a, "txch")->setText("N1");
            Drive::click(&a, "btnOK");
            return a.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(w.list().rowCount(), 1);
        EXPECT_EQ(w.list().text(0, "ch_jch"), "S1");
        // The record and the list print through their templates with their data sets.
        RecordingReportPrinting printing;
        // The recorder is a local object and the setting holds its address, so it has to be taken
        // out again before this script ends.
        SetReportPrinting(&printing);
        Drive::click(&d, "btnView");
        Drive::click(&d, "btnPrint");
        SetReportPrinting(nullptr);
        EXPECT_EQ(printing.jobs.size(), 2);
        // EXPECT_EQ does not stop the test, so this guard keeps the indexing below within the list
        // when a job is missing. Job 0 comes from the view button and job 1 from the print button,
        // in the order of the clicks.
        if (printing.jobs.size() == 2) {
            EXPECT_EQ(printing.jobs[0].dataSets.value("frxDBDataset1").rowCount(), 1);
            EXPECT_EQ(printing.jobs[1].dataSets.value("frxDBDataset2").rowCount(), 1);
            EXPECT_EQ(printing.jobs[1].variables.value("date2"), "'" + Today() + "'");
        }
        messages.expectAsk(QStringLiteral("删除单据后，该次串号更换操作仍然有效！"), true, true);
        Drive::click(&d, "btnDele");
        EXPECT_EQ(w.list().rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn7");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
    // Read after the record was deleted: deletion takes away only the record, and the purchase
    // line keeps N1. The serial is stored with a line break behind it.
    EXPECT_EQ(value("select g_xlh from jxc_jhsp where j_sn='CJ1'"), "N1\r\n");
}

// With a limit of 5 P1 is on the alarm list; lowering the limit to 4 takes it off while its stock
// stays the same.
TEST_F(StockToolWindows, StockAlarmAndItsLowerLimit) {
    RunSql("update jxc_goods set g_zdkc=5 where g_sn='P1'");
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Kcbj", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kcbj&>(d);
        EXPECT_EQ(w.goods().rowCount(), 1);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblGoodsName")->text(), QStringLiteral("手机"));
        modal.expect("TF_Kcbj_Modi", [&](QDialog& m) {
            EXPECT_EQ(Drive::get<QLabel>(&m, "lblLimit")->text(), "5");
            // The input starts at 1 and not at the present limit of 5, so the new limit has to be
            // typed in before OK.
            EXPECT_EQ(Drive::get<QLineEdit>(&m, "tLimit")->text(), "1");
            Drive::get<QLineEdit>(&m, "tLimit")->setText("4");
            Drive::click(&m, "btnOK");
            return m.result();
        });
        Drive::click(&d, "btnModi");
        EXPECT_EQ(w.goods().rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn6");
    EXPECT_TRUE(ran);
    modal.verify();
}

TEST_F(StockToolWindows, StockCostFromItsButton) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Kccb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kccb&>(d);
        // The month rows of this month: 3 + 10 in A, 1 in B.
        EXPECT_EQ(w.list().rowCount(), 1);
        EXPECT_EQ(w.list().text(0, "ckname"), QStringLiteral("所有仓库"));
        // The chart is read only after its page has been turned to. One row in the list gives one
        // bar.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        EXPECT_EQ(w.chartBars().size(), 1);
        EXPECT_EQ(w.chartTitle(), QStringLiteral("所有仓库库存成本"));
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Right3");
    EXPECT_TRUE(ran);
    modal.verify();
}

TEST_F(StockToolWindows, StockCostWithoutCostRightShowsQuantitiesAndSalesOnly) {
    // The login comes before the main form is built, so the form and the window it opens both work
    // under the restricted rights.
    loginWithRight("kcgl", 7);
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Kccb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kccb&>(d);
        auto* grid = Drive::get<QTableView>(&d, "gridCost");
        // Columns are found by field name through the list, so the check does not depend on their
        // order in the grid. The name is added to a failure because the loop gives the same line
        // for each field.
        for (const char* f : {"zje", "cgsl", "cgje", "xslr"})
            EXPECT_TRUE(grid->isColumnHidden(w.list().columnOf(f))) << f;
        for (const char* f : {"sl", "xssl", "xsje"})
            EXPECT_FALSE(grid->isColumnHidden(w.list().columnOf(f))) << f;
        EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnPrint")->isEnabled());
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Right3");
    EXPECT_TRUE(ran);
    modal.verify();
}
