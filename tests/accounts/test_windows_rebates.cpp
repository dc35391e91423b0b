// The price-protection and rebate windows, opened from their main-window buttons: a supplier price
// protection and a customer rebate entered through the chooser and the line dialog, saved, found in
// their query and deleted there, with cash, current account, month figure and prices before and after.
#include "accounts_register.h"
#include "accountstest.h"
#include "defaults.h"
#include "mainform.h"
#include "menuregistry.h"
#include "monthrows.h"
#include "programfolder.h"
#include "rebatewin.h"
#include "rebatewin_add.h"
#include "rebatewin_cx.h"
#include "report.h"
#include "uikit.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

namespace {
using Rows = QList<QStringList>;

// Takes price protections and rebates for suppliers and customers from entry to deletion and
// checks what they leave in the tables. Entry runs through three nested dialogs: the document
// window opens the chooser, the chooser opens the line dialog, and each OK passes the line one
// level up. Handlers are queued in the same nesting, each before the click that opens its dialog.
// Lines are stored while the document is still open, so closing without saving has to remove them.
// Saving posts to cash, current account and month figures, and deleting in the query takes this
// back, which postings() shows by comparison.
class RebateWindows : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        ClearMenuWindows();
        RegisterAccountsWindows();
        RunSql("update jxc_user set u_cg=1, u_xs=1");
        // Several expected figures come from this row: the purchase price 100 is the starting
        // value of ttzjj, the stock 4 is the quantity a supplier rebate proposes, and together
        // they give the 400 stored with that rebate line.
        RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_jj, g_sj, g_kc, g_jy, gc_sn) "
               "values "
               "('G1', '手机一', 'sj1', '个', 'std', 100, 150, 4, 0, '1001')");
        // Two serials of G1 with one piece each; the price protection test enters both to reach a
        // quantity of two.
        RunSql(
            "insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('G1', '100001', 'S1', 1, "
            "'2026-01-01', 0), ('G1', '100001', 'S2', 1, '2026-01-01', 0)");
        // The month has to be that of the fixed clock, because the month figures are read back for
        // js_rq 2026-12.
        InitMonthStockRows("2026-12");
        SetReportPrinting(&printing);
        // The templates as the program folder ships them.
        QDir().mkpath(ProgramPath("report"));
        for (const char* t : {"ghsjbd", "ghsfld", "khjbd", "khfld"})
            QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/%1.vrt").arg(QLatin1String(t)),
                        ProgramPath(QStringLiteral("report/%1.vrt").arg(QLatin1String(t))));
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
    }
    // The order matters: the windows are verified and the main window is destroyed before the
    // recorder is withdrawn, and the recorder is withdrawn before this fixture, which owns it,
    // goes away.
    void TearDown() override {
        modal.verify();
        form.reset();
        SetReportPrinting(nullptr);
        WindowRegistry::clear();
        ClearMenuWindows();
        AccountsTest::TearDown();
    }
    // Takes one snapshot of everything a saved document may post to: current account, cash, month
    // figures, and the balances of the supplier and customer used here. The fixed sort orders make
    // two snapshots comparable with ==. Goods prices are left out on purpose, since a deletion
    // does not put them back.
    static Rows postings() {
        Rows all = rows("select gl_djh, k_type, k_yfje, k_sfje, k_ljje from jxc_ysyfk order by id");
        all += rows("select gl_djh, xj_je, xj_ljje from jxc_xjyh order by id");
        // coalesce makes an unset figure equal to 0, so a month row that goes from null to an
        // amount and back to 0 still matches its first snapshot.
        all += rows(
            "select ck_sn, coalesce(js_ghsjbje,0), coalesce(js_khflje,0) from jxc_kcjs where js_rq='2026-12' "
            "order by ck_sn");
        all += rows("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'");
        all += rows("select kh_lwje from jxc_khxx where kh_sn='100001'");
        return all;
    }
    // Deletes the only listed document of the query behind the button.
    void deleteInQuery(const char* buttonName, const char* window, const QString& number) {
        // The handler may capture the parameters by reference because the button press below runs
        // it before this method returns.
        modal.expect(window, [&](QDialog& w) -> int {
            auto& q = static_cast<TRebateQuery&>(w);
            EXPECT_EQ(q.docs().rowCount(), 1);
            EXPECT_EQ(q.docs().text(0, "gl_djh"), number);
            EXPECT_EQ(q.docLines().rowCount(), 1);
            EXPECT_EQ(Drive::get<QLabel>(&w, "lCaption")->text().left(number.size()), number);
            // Earlier steps may have printed already, so the count is compared with the one before
            // the click. The document is printed before it is deleted, while it is still in the
            // list.
            const int jobs = printing.jobs.size();
            Drive::click(&w, "btn_ChaKan");
            EXPECT_EQ(printing.jobs.size(), jobs + 1);
            EXPECT_TRUE(lastPrint().contains(number)) << lastPrint().toStdString();
            messages.expectAsk(QStringLiteral("您确定要删除当前选中的单据吗！"), true);
            Drive::click(&w, "btn_Dele");
            EXPECT_EQ(q.docs().rowCount(), 0);
            return int(QDialog::Rejected);
        });
        form->MenuButtonClick(buttonName);
    }
    // Gives an empty string when nothing was printed, so a contains() check on it fails in the
    // ordinary way instead of last() being called on an empty list.
    QString lastPrint() const {
        return printing.jobs.isEmpty() ? QString() : printing.jobs.last().document.plainText();
    }
    std::unique_ptr<TF_MainForm> form;
    RecordingReportPrinting printing;
};
} // namespace

// The fixed clock stands at 2026-12-16.
TEST_F(RebateWindows, SupplierPriceProtectionIsEnteredSavedAndDeletedThroughItsWindows) {
    // An opening debt of 500 to the supplier; the running balance after the price protection is
    // checked against it.
    ledger("ghs", "100001", "2026-12-01", "CJX", 500, 0);
    // A purchase of G1, two pieces at 120, gives the chooser its one source row.
    RunSql("insert into jxc_jhd (j_sn, ghs_sn, j_jhrq, j_status) values ('CJ1', '100001', '2026-12-02', 1)");
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje) values ('CJ1', 'G1', 120, 2, 240)");
    // Taken after the seed rows and before the window opens, so the later comparison sees just
    // what the document changed.
    const Rows before = postings();
    const QString ck = GetDefaultWarehouseSn();
    // Declared outside the handler because the document number is needed again after the window
    // has closed, for the queries and the deletion.
    QString number;

    modal.expect("TF_Ghsjb", [&](QDialog& w) -> int {
        auto& win = static_cast<TRebateWindow&>(w);
        number = win.number();
        EXPECT_EQ(number, "GB26121610001");
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "edtParty")->text(), QStringLiteral("普通供货商"));
        EXPECT_EQ(Drive::get<QLabel>(&w, "lHjje")->text(), "0");
        // Saving an empty document is refused and the window stays open, so the same handler can
        // go on to add a line.
        messages.expectInfo(QStringLiteral("单据中没有业务发生，不能保存！"));
        Drive::click(&w, "btnOK");

        modal.expect("TF_Ghsjb_Add", [&](QDialog& c) -> int {
            auto& chooser = static_cast<TRebateChooser&>(c);
            EXPECT_EQ(chooser.sources().rowCount(), 1);
            modal.expect("TF_Ghsjb_Sele", [&](QDialog& d) -> int {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("添加价保商品"));
                // The new purchase price starts from the goods' present 100, not from the 120 of
                // the purchase.
                EXPECT_EQ(Drive::get<QDoubleSpinBox>(&d, "ttzjj")->value(), 100);
                // Typed serials: a blank line goes as the key is released.
                auto* box = Drive::get<QPlainTextEdit>(&d, "txlh");
                // The first Return leaves "S1\n". A second one would make "S1\n\n", but the blank
                // line is taken out and the text is "S1\n" again. Events are processed after each
                // key so that queued work is done before the text is read. The trailing line break
                // does not count as a serial: the quantity is 1.
                Drive::type(&d, "txlh", "S1");
                Drive::key(box, Qt::Key_Return);
                QApplication::processEvents();
                Drive::key(box, Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(box->toPlainText(), "S1\n");
                EXPECT_EQ(Drive::get<QDoubleSpinBox>(&d, "tjbsl")->value(), 1);
                // Two serials make the quantity two.
                box->setPlainText("S1\nS2");
                EXPECT_EQ(Drive::get<QDoubleSpinBox>(&d, "tjbsl")->value(), 2);
                // 15 for each of the two pieces makes the 30 expected from here on. The 95 and 145
                // are new purchase and selling prices, found in the goods row after saving.
                Drive::get<QDoubleSpinBox>(&d, "tjbdj")->setValue(15);
                Drive::get<QDoubleSpinBox>(&d, "ttzjj")->setValue(95);
                Drive::get<QDoubleSpinBox>(&d, "ttzsj")->setValue(145);
                Drive::click(&d, "btnOK");
                return d.result();
            });
            Drive::click(&c, "btnSele");
            EXPECT_EQ(chooser.staged().rowCount(), 1);
            // Confirms the staged line to the document window; until then it is known to the
            // chooser as staged.
            Drive::click(&c, "btnOK");
            return c.result();
        });
        Drive::click(&w, "btnAddOld");
        EXPECT_EQ(win.lines().rowCount(), 1);
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "tyfje")->text(), "30.00");
        EXPECT_FALSE(Drive::get<QWidget>(&w, "btnSeleGhs")->isEnabled()) << "the party is locked";
        // Printing is tried on the open document, before it is saved. The sheet repeats the total
        // in capital numerals, 叁拾元整 being 30 yuan exactly.
        w.findChild<QAction*>("actPrint")->trigger();
        EXPECT_TRUE(lastPrint().contains(QStringLiteral("供货商价保单"))) << lastPrint().toStdString();
        EXPECT_TRUE(lastPrint().contains(QStringLiteral("叁拾元整"))) << lastPrint().toStdString();

        messages.expectAsk(
            QStringLiteral(
                "单据保存后不能再修改，是否确认保存！\r\n\r\n管理员可以在价保返利查询中整单删除错误的数据！"),
            true);
        Drive::click(&w, "btnOK");
        // After saving, the window stays open and starts the next document: the running part goes
        // from 10001 to 10002 and the lines are empty. The variable number still holds the saved
        // document.
        EXPECT_EQ(win.number(), "GB26121610002") << "a new document";
        EXPECT_EQ(win.lines().rowCount(), 0);
        EXPECT_EQ(Drive::get<QLabel>(&w, "lJbje")->text(), "30");
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu7_Btn1");

    EXPECT_EQ(rows("select jb_yfje, jb_fkfs from jxc_ghsjbd where gl_djh=?", {number}), (Rows{{"30", "0"}}));
    // The protection is paid in cash, the first payment choice, so the cash book gets the full 30.
    EXPECT_EQ(rows("select xj_je, xj_dlx from jxc_xjyh where gl_djh=?", {number}),
              (Rows{{"30", QStringLiteral("价保支付")}}));
    // The amount due and the amount paid are both -30 and cancel out, which leaves the running
    // balance at the opening 500.
    EXPECT_EQ(rows("select k_yfje, k_sfje, k_ljje from jxc_ysyfk where gl_djh=?", {number}),
              (Rows{{"-30", "-30", "500"}}));
    EXPECT_EQ(num("select js_ghsjbje from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {ck}), "30");
    EXPECT_EQ(rows("select g_jj, g_sj from jxc_goods where g_sn='G1'"), (Rows{{"95", "145"}}));
    // Serials are stored with CR LF after each one, the last included, although the box held
    // "S1\nS2" with a plain line feed and none at the end.
    EXPECT_EQ(rows("select g_xlh, jb_sl from jxc_ghsjbsp"), (Rows{{"S1\r\nS2\r\n", "2"}}));

    deleteInQuery("btn_Menu7_Btn3", "TF_Ghsjbflcx", number);
    // Deleting has to bring back cash, current account, month figure and balances exactly. The
    // goods keep 95 and 145, which is why prices are checked apart from the snapshot.
    EXPECT_EQ(postings(), before);
    EXPECT_EQ(rows("select g_jj, g_sj from jxc_goods where g_sn='G1'"), (Rows{{"95", "145"}}))
        << "prices stay";
}

// Differs from the supplier case in the payment: the rebate is credited to the customer's account,
// so no cash moves and the customer's balance changes instead. The opening balance is 300 and the
// sale is three pieces of G1 at 150, 450 in all.
TEST_F(RebateWindows, CustomerRebateIntoThePrepaymentIsSavedAndDeletedThroughItsWindows) {
    ledger("kh", "100001", "2026-12-01", "XSX", 300, 0);
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ls_xsrq, ls_status) values ('XS1', '100001', '2026-12-03', "
           "1)");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje) values ('XS1', 'G1', 150, 3, 450)");
    const Rows before = postings();
    QString number;
    modal.expect("TF_Khfl", [&](QDialog& w) -> int {
        auto& win = static_cast<TRebateWindow&>(w);
        number = win.number();
        modal.expect("TF_Khfl_Add", [&](QDialog& c) -> int {
            modal.expect("TF_Khfl_Sele", [&](QDialog& d) -> int {
                // The quantity sold is proposed.
                EXPECT_EQ(Drive::get<QDoubleSpinBox>(&d, "tjbsl")->value(), 3);
                // The three pieces proposed at 4 each give 12, which the dialog shows at once,
                // before OK.
                Drive::get<QDoubleSpinBox>(&d, "tjbdj")->setValue(4);
                EXPECT_EQ(Drive::get<QLabel>(&d, "lzje")->text(), "12");
                Drive::click(&d, "btnOK");
                return d.result();
            });
            Drive::click(&c, "btnSele");
            Drive::click(&c, "btnOK");
            return c.result();
        });
        Drive::click(&w, "btnAddOld");
        EXPECT_EQ(win.lines().rowCount(), 1);
        // The second choice credits the rebate instead of paying it out. It has to be set before
        // saving, as a saved document can no longer be changed.
        Drive::get<QComboBox>(&w, "comFkfs")->setCurrentIndex(1);
        messages.expectAsk(
            QStringLiteral(
                "单据保存后不能再修改，是否确认保存！\r\n\r\n管理员可以在价保返利查询中整单删除错误的数据！"),
            true);
        Drive::click(&w, "btnOK");
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu7_Btn5");
    EXPECT_EQ(rows("select fl_yfje, fl_fkfs from jxc_khfld where gl_djh=?", {number}), (Rows{{"12", "1"}}));
    // The line keeps the sales amount of 450 and the quantity of 3 on which the rebate was worked
    // out.
    EXPECT_EQ(rows("select fl_xszje, fl_sl from jxc_khflsp"), (Rows{{"450", "3"}}));
    // A cash entry is still written, but with the amount 0 and its own kind, because nothing was
    // paid out.
    EXPECT_EQ(rows("select xj_je, xj_dlx from jxc_xjyh where gl_djh=?", {number}),
              (Rows{{"0", QStringLiteral("返利存帐")}}));
    // The credit lowers the balance: 300 less 12 is 288. The snapshot compared after the deletion
    // includes this column, so it has to return to 300.
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), "288");

    deleteInQuery("btn_Menu7_Btn6", "TF_Khjbflcx", number);
    EXPECT_EQ(postings(), before);
}

// Covers two of the three answers to the closing question: Cancel keeps the window and its lines,
// No closes it and removes what was stored.
TEST_F(RebateWindows, ClosingWithUnsavedLinesAsksAndNoRemovesThem) {
    RunSql("insert into jxc_jhd (j_sn, ghs_sn, j_jhrq, j_status) values ('CJ1', '100001', '2026-12-02', 1)");
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje) values ('CJ1', 'G1', 120, 2, 240)");
    modal.expect("TF_Ghsfl", [&](QDialog& w) -> int {
        modal.expect("TF_Ghsfl_Add", [&](QDialog& c) -> int {
            modal.expect("TF_Ghsfl_Sele", [&](QDialog& d) -> int {
                // Book stock valued at the preset purchase price.
                EXPECT_EQ(Drive::get<QDoubleSpinBox>(&d, "tjbsl")->value(), 4);
                Drive::get<QDoubleSpinBox>(&d, "tjbdj")->setValue(1);
                Drive::click(&d, "btnOK");
                return d.result();
            });
            Drive::click(&c, "btnSele");
            Drive::click(&c, "btnOK");
            return c.result();
        });
        Drive::click(&w, "btnAddOld");
        // The line is in the table though the document has not been saved. Its 400 is the stock of
        // 4 at the preset price of 100; the purchase of two at 120 does not enter into it.
        EXPECT_EQ(rows("select fl_cgzje, fl_sl from jxc_ghsflsp"), (Rows{{"400", "4"}}));
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::Cancel);
        // Cancel has to leave the window visible, and the second close() then asks the same
        // question again, so it is queued a second time.
        w.close();
        EXPECT_TRUE(w.isVisible());
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        w.close();
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu7_Btn2");
    // Lines and head are both checked: answering No must leave neither orphaned lines nor a
    // document without lines.
    EXPECT_EQ(value("select count(*) from jxc_ghsflsp"), "0");
    EXPECT_EQ(value("select count(*) from jxc_ghsfld"), "0");
}

TEST_F(RebateWindows, CustomerPriceProtectionOpensFromItsButtonWithTheDefaultCustomer) {
    // The number is KB, the day 261216 and the running number 10001. The customer 普通客户 is in the
    // box without having been picked.
    modal.expect("TF_Khjb", [&](QDialog& w) -> int {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("客户价保单"));
        EXPECT_EQ(static_cast<TRebateWindow&>(w).number(), "KB26121610001");
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "edtParty")->text(), QStringLiteral("普通客户"));
        EXPECT_EQ(Drive::get<QComboBox>(&w, "comFkfs")->itemText(0), QStringLiteral("客户支付现款"));
        // Typing in the party box shows the panel; F5 there takes the party, it does not save.
        RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kh_forbid, ck_sn) values ('100002', "
               "'张三', 'zs', '1000', 0, '-1')");
        // The customer was added while the window was already open, so the window is activated
        // again before the search. The box is then cleared, because typing would otherwise add to
        // the default name.
        static_cast<TRebateWindow&>(w).activateAgain();
        Drive::get<QLineEdit>(&w, "edtParty")->clear();
        Drive::type(&w, "edtParty", QStringLiteral("张"));
        EXPECT_TRUE(Drive::get<QWidget>(&w, "RzPanelKh")->isVisible());
        // The key goes to the window, not to the box. With the panel open it takes the customer,
        // hides the panel and makes that customer the session's current one; no save question is
        // queued, so a save here would not go unnoticed.
        Drive::key(&w, Qt::Key_F5);
        EXPECT_FALSE(Drive::get<QWidget>(&w, "RzPanelKh")->isVisible());
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "edtParty")->text(), QStringLiteral("张三"));
        EXPECT_EQ(session().CurCustomerSn, "100002");
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu7_Btn4");
}

// The chooser's second page lists the goods of the class picked in the tree: the first class without
// sub-classes at opening, another one when it is clicked; the first page keeps every goods item.
TEST_F(RebateWindows, TheChoosersClassPageListsTheGoodsOfThePickedClass) {
    // G1 from the fixture already carries class 1001; this row gives the tree a node for it. G2 is
    // put in class 1000, so the two classes hold one goods item each.
    RunSql(
        "insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values ('1001', ?, 'SJ', 1, 3)",
        {QStringLiteral("手机")});
    RunSql(
        "insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_jj, g_sj, g_kc, g_jy, gc_sn) values "
        "('G2', '配件二', 'pj2', '个', 'std', 10, 15, 4, 0, '1000')");
    RunSql("insert into jxc_jhd (j_sn, ghs_sn, j_jhrq, j_status) values ('CJ1', '100001', '2026-12-02', 1)");
    // Both goods need a purchase line to appear as sources. G1 is bought at 120, which differs
    // from its preset price of 100 and so shows later which of the two was stored.
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje) values ('CJ1', 'G1', 120, 2, 240), "
           "('CJ1', 'G2', 12, 5, 60)");
    // Collects the goods codes in row order, so a comparison checks the sorting as well as the
    // content.
    const auto goodsOf = [](ListModel& m) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.text(r, "g_sn");
        return out;
    };
    modal.expect("TF_Ghsjb", [&](QDialog& w) -> int {
        modal.expect("TF_Ghsjb_Add", [&](QDialog& c) -> int {
            auto& chooser = static_cast<TRebateChooser&>(c);
            EXPECT_EQ(goodsOf(chooser.sources()), (QStringList{"G1", "G2"}));
            Drive::get<QTabWidget>(&c, "cxPage")->setCurrentIndex(1);
            EXPECT_EQ(goodsOf(chooser.classSources()), (QStringList{"G2"})) << "默认类别 is the first leaf";
            auto* tree = Drive::get<QTreeWidget>(&c, "tvClass");
            // The recursive flag is needed because findItems otherwise looks at top-level nodes
            // alone, and the class hangs below one.
            const QList<QTreeWidgetItem*> phones =
                tree->findItems(QStringLiteral("手机"), Qt::MatchRecursive);
            EXPECT_EQ(phones.size(), 1);
            if (phones.isEmpty()) return int(QDialog::Rejected);
            // The signal is emitted directly in place of a mouse click, which saves working out
            // where the node lies on screen.
            emit tree->itemClicked(phones.first(), 0);
            EXPECT_EQ(goodsOf(chooser.classSources()), (QStringList{"G1"}));
            // The goods focused on the class page is the one added.
            modal.expect("TF_Ghsjb_Sele", [&](QDialog& d) -> int {
                Drive::get<QDoubleSpinBox>(&d, "tjbdj")->setValue(5);
                Drive::click(&d, "btnOK");
                return d.result();
            });
            Drive::click(&c, "btnSele");
            // The chooser takes its line from the page in front. The first page lists G1 and G2,
            // while the class page now has G1 alone.
            EXPECT_EQ(goodsOf(chooser.staged()), (QStringList{"G1"}));
            Drive::click(&c, "btnOK");
            return c.result();
        });
        Drive::click(&w, "btnAddOld");
        // The line keeps the rebate of 5 per piece and, as the former price, the 120 of the
        // purchase.
        EXPECT_EQ(rows("select g_sn, jb_dj, jb_yjj from jxc_ghsjbsp"), (Rows{{"G1", "5", "120"}}));
        // The stored line makes the document unsaved, so closing asks; No ends the test without
        // saving it.
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        w.close();
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu7_Btn1");
}

// The queries' party list: on the supplier side typing in the key box shows it filtered by name or
// short code, and the party picked becomes the key; the customer list follows the box unseen and is
// shown by its button.
TEST_F(RebateWindows, TheQueriesPickThePartyFromTheirList) {
    RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) values ('100002', '华强电子', "
           "'hqdz', 0)");
    // One document for each supplier, so picking a supplier visibly narrows the list from two rows
    // to one.
    RunSql("insert into jxc_ghsjbd (gl_djh, ghs_sn, jb_rq, jb_yfje, jb_sfje, u_sn, a_name, jb_fkfs) values "
           "('GB26121010001', '100001', '2026-12-10', 5, 5, '100001', 'admin', 0), "
           "('GB26121010002', '100002', '2026-12-10', 7, 7, '100001', 'admin', 0)");
    modal.expect("TF_Ghsjbflcx", [&](QDialog& w) -> int {
        auto& q = static_cast<TRebateQuery&>(w);
        EXPECT_EQ(q.docs().rowCount(), 2);
        EXPECT_FALSE(Drive::get<QWidget>(&w, "pnlParty")->isVisible());
        // hq is the beginning of the short code hqdz and not part of the name, so the match has to
        // come from the code column.
        Drive::type(&w, "tkey", QStringLiteral("hq"));
        EXPECT_TRUE(Drive::get<QWidget>(&w, "pnlParty")->isVisible());
        EXPECT_EQ(q.parties().rowCount(), 1);
        EXPECT_EQ(q.parties().text(0, "name"), QStringLiteral("华强电子"));
        // Taking the party hides the list, writes the full name into the key box, makes it the
        // session's supplier and runs the query again for that supplier alone.
        Drive::key(&w, Qt::Key_F5);
        EXPECT_FALSE(Drive::get<QWidget>(&w, "pnlParty")->isVisible());
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "tkey")->text(), QStringLiteral("华强电子"));
        EXPECT_EQ(session().CurSupplierSn, "100002");
        EXPECT_EQ(q.docs().rowCount(), 1);
        EXPECT_EQ(q.docs().text(0, "gl_djh"), "GB26121010002");
        // Esc hides a shown list before it closes the window.
        Drive::click(&w, "btnParty");
        EXPECT_TRUE(Drive::get<QWidget>(&w, "pnlParty")->isVisible());
        // The first close() is used up by hiding the open list, so the window has to be visible
        // still.
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(Drive::get<QWidget>(&w, "pnlParty")->isVisible());
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu7_Btn3");

    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kh_forbid, ck_sn, kh_tele) values ('100002', "
           "'张三', 'zs', '1000', 0, '-1', '13900001111')");
    modal.expect("TF_Khjbflcx", [&](QDialog& w) -> int {
        auto& q = static_cast<TRebateQuery&>(w);
        // The list is filtered as on the supplier side, although it is not shown: the model
        // already holds the one match before the button is pressed.
        Drive::type(&w, "tkey", QStringLiteral("1390"));
        EXPECT_FALSE(Drive::get<QWidget>(&w, "pnlParty")->isVisible()) << "the customer list stays hidden";
        EXPECT_EQ(q.parties().rowCount(), 1) << "found by the telephone";
        Drive::click(&w, "btnParty");
        EXPECT_TRUE(Drive::get<QWidget>(&w, "pnlParty")->isVisible());
        Drive::click(&w, "btnPartyOK");
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "tkey")->text(), QStringLiteral("张三"));
        EXPECT_EQ(session().CurCustomerSn, "100002");
        EXPECT_FALSE(Drive::get<QWidget>(&w, "pnlParty")->isVisible());
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu7_Btn6");
}

// The party panel of the document windows finds a party by name, short code, code, telephone or
// address; only the customer side also searches the contact person.
TEST_F(RebateWindows, OnlyTheCustomerPanelFindsAPartyByItsContactPerson) {
    // Supplier and customer get the same contact person, 李四, so the differing results can only
    // come from the columns that are searched.
    RunSql(
        "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ghs_lxr, ghs_tele) values ('100002', "
        "'华强电子', 'hqdz', 0, '李四', '0755123')");
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kh_forbid, ck_sn, kh_lxr) values ('100002', "
           "'张三', "
           "'zs', '1000', 0, '-1', '李四')");
    struct Case {
        const char *button, *window, *key;
        int found;
    };
    // The telephone case guards the first one: it finds the same supplier, so the 0 for 李四 is not
    // owed to a missing row or a panel that fails to search.
    const Case cases[] = {{"btn_Menu7_Btn1", "TF_Ghsjb", "李四", 0},
                          {"btn_Menu7_Btn1", "TF_Ghsjb", "0755", 1},
                          {"btn_Menu7_Btn4", "TF_Khjb", "李四", 1}};
    for (const Case& c : cases) {
        // The cases share the same check lines; the trace adds window and search text to a failure
        // so that the case can be told.
        SCOPED_TRACE(std::string(c.window) + " " + c.key);
        modal.expect(c.window, [&](QDialog& w) -> int {
            Drive::click(&w, "btnSeleGhs");
            // The text is set in one go rather than typed. The key is a plain char pointer with
            // Chinese characters in it and is therefore decoded explicitly as UTF-8.
            Drive::get<QLineEdit>(&w, "tkey")->setText(QString::fromUtf8(c.key));
            EXPECT_EQ(Drive::get<QTableView>(&w, "gridParty")->model()->rowCount(), c.found);
            return int(QDialog::Rejected);
        });
        form->MenuButtonClick(c.button);
    }
}
