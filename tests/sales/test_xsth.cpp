/*
 * Drives sales returns and the sales query through their windows and checks the outcome in the
 * database. The fixture's sale() first books one approved sale, XS26121610001, which the return
 * tests then take back in part or in whole. Windows open from the main form's menu buttons, and a
 * handler queued beforehand plays the operator in each dialog, with further handlers nested for
 * the dialogs opened from there. The windows pass their choices to each other through the shared
 * session, so the tests also check what is set there and what is cleared again. Print jobs go to a
 * recorder owned by the fixture.
 */
#include "core/spxs.h"
#include "core/xsth.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "report.h"
#include "salesfixture.h"
#include "session.h"
#include "windowcatalog.h"
#include "xsdjcx.h"
#include "xsth.h"
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace sales;

namespace {
// Makes the row whose cell equals the text the current one, which is the row the window's buttons
// then act on. A failed ASSERT leaves just this helper: the caller goes on with the row that was
// current before.
void selectRow(QWidget* w, const QString& gridName, int column, const QString& text) {
    auto* g = Drive::get<QTableView>(w, gridName);
    // The search starts at the first row of the given column and stops at one hit. The match is
    // exact, so a number that merely contains the text is not taken.
    const QModelIndexList hit =
        g->model()->match(g->model()->index(0, column), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_FALSE(hit.isEmpty()) << text.toStdString();
    g->setCurrentIndex(hit[0]);
}
} // namespace

// Surrounds the tests with the registered windows, a recording printer and one known account, and
// offers the approved sale that most of them start from.
class ReturnWindows : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        // The report code gets a bare pointer to a member of the fixture, so TearDown sets it back
        // to null before the fixture is destroyed.
        SetReportPrinting(&printing);
        // The seeded accounts are replaced by a single one, 现金. The sale and return headers name
        // it, and index 0 of an account box is then known to be it.
        RunSql("delete from jxc_yhzh");
        RunSql("insert into jxc_yhzh (yh_sn, yh_name) values ('001', '现金')");
        params("cs_zerocost=1, cs_xt=1");
    }
    void TearDown() override {
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        SalesTest::TearDown();
    }
    // An approved sale of both phones and three cases, paid in full.
    void sale() {
        // The case is scanned three times and makes three lines of one, not one line of three. The
        // sale therefore has five lines, a count the return tests rely on.
        for (const char* code : {"IMEI0001", "IMEI0002", "6900002", "6900002", "6900002"}) {
            ScanRequest r{QString::fromLatin1(code), "100001", "100001", "XS26121610001", "2026-12-16"};
            // Checked for every scan, so a code that was not taken stops the helper here instead
            // of showing up later as a wrong total.
            ASSERT_GT(ScanBarcode(r).lineId, 0);
        }
        SaleHeader h;
        // Must be the number the lines were scanned under, since it ties the header to them.
        h.docNo = "XS26121610001";
        h.customerSn = h.warehouseSn = h.userSn = "100001";
        h.customerText = "x";
        h.date = "2026-12-16";
        // Two phones at 1500 and three cases at 20 make 3060. Receiving exactly that leaves
        // nothing open, which the refused collection later depends on.
        h.received = Decimal(3060);
        h.settle = 1;
        h.account = QStringLiteral("现金");
        // The beginning of the question is enough for the match. The sale is saved as pending
        // first and approved by the separate call below.
        messages.expectAsk(QStringLiteral("单据保存后处于"), true, true);
        ASSERT_TRUE(SaveSale(h).saved);
        ASSERT_TRUE(CheckDj("XS26121610001").ok);
    }
    // Collects the jobs instead of printing them. The count runs on through a test, so the checks
    // expect 1, then 2, then 3.
    RecordingReportPrinting printing;
};

// A sale, a partial return through the return window (picker, line editor, pending save, approval
// dialog), then the query from the main window: the whole return of the rest, a refused collection
// against the sale paid in full, the refused un-approval, the chart.
TEST_F(ReturnWindows, PartialAndWholeReturnThenCollectionThroughTheWindows) {
    sale();
    TF_MainForm form;
    // Checks inside a handler count only if the window opened, so the flag is tested after the
    // menu click. It is reset before the second window for the same reason.
    bool ran = false;
    modal.expect("TF_Xsth", [&](QDialog& d) -> int {
        ran = true;
        // The number is built from XT, the date 2026-12-16 as 261216 and a running 10001; the
        // second return of the day gets 10002.
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "XT26121610001");
        modal.expect("TF_Xsth_Add", [&](QDialog& p) {
            // By class: the phones' class holds the phone only.
            Drive::get<QTabBar>(&p, "cxPage")->setCurrentIndex(1);
            EXPECT_TRUE(Drive::find(&p, "treeClass")->isVisible());
            Drive::get<QTabBar>(&p, "cxPage")->setCurrentIndex(0);
            selectRow(&p, "gridGoods", 0, "10010001");
            modal.expect("TF_Xsth_Sele", [&](QDialog& e) {
                // The editor offers the price of the sale. The quantity below is not typed: it is
                // expected to read 1 for the one serial entered.
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tdj")->text(), "1500.00");
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("IMEI0001");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "1");
                Drive::click(&e, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&p, "btnPick");
            // At this point the line is merely staged in the picker; OK is what carries it to the
            // return.
            EXPECT_EQ(Drive::get<QTableView>(&p, "gridChosen")->model()->rowCount(), 1);
            Drive::click(&p, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "1500.00");
        // The print of the return on screen; the activation after it leaves the page as it is.
        auto& entry = static_cast<TF_Xsth&>(d);
        entry.findChild<QPushButton*>("btnPrint")->menu()->actions().at(0)->trigger();
        // The size is checked again before the job is read, because a failed EXPECT does not stop
        // the handler.
        EXPECT_EQ(printing.jobs.size(), 1);
        if (!printing.jobs.isEmpty()) {
            EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("xsth.vrt"))
                << printing.jobs[0].templateFile.toStdString();
            EXPECT_EQ(printing.jobs[0].variables.value("uName"),
                      Drive::get<QComboBox>(&d, "comUser")->currentText());
        }
        entry.activateAgain();
        EXPECT_EQ(entry.lines().rowCount(), 1);
        // Once the return has a line, its warehouse can no longer be changed.
        EXPECT_FALSE(Drive::get<QComboBox>(&d, "comCk")->isEnabled());
        // Entering the refund offers the accounts; entering the note puts them away.
        QFocusEvent in(QEvent::FocusIn);
        // The focus event is sent by hand, so the check does not depend on the test window really
        // holding the keyboard focus. sendEvent delivers at once and does not take ownership, so
        // the result can be read on the next line and the same event used again.
        QCoreApplication::sendEvent(Drive::find(&d, "tssje"), &in);
        EXPECT_TRUE(Drive::find(&d, "pnlYhzh")->isVisible());
        QCoreApplication::sendEvent(Drive::find(&d, "tnote"), &in);
        EXPECT_FALSE(Drive::find(&d, "pnlYhzh")->isVisible());
        // The handler button is hidden until the handler box gets the focus.
        EXPECT_FALSE(Drive::find(&d, "btnUser")->isVisible());
        QCoreApplication::sendEvent(Drive::find(&d, "comUser"), &in);
        EXPECT_TRUE(Drive::find(&d, "btnUser")->isVisible());
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(value("select count(*) from jxc_xsthsp where gl_djh='XT26121610001'"), "1");

        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        auto& w = static_cast<TF_Xsth&>(d);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        // The page's customer filter: a name of nobody lists nothing, "查询全部客户" lists all again.
        auto* who = Drive::get<QLineEdit>(&d, "tGhsName");
        who->setText(QStringLiteral("无此客户"));
        // setText does not emit textEdited, which Qt keeps for editing by the user. The signal is
        // sent by hand so that the window reacts as to typing and shows its customer panel.
        emit who->textEdited(who->text());
        EXPECT_TRUE(Drive::find(&d, "pnlShKh")->isVisible());
        Drive::click(&d, "btnSearch");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        // Ticking the box fills in the name and lists the documents again without a click on the
        // search button.
        Drive::get<QCheckBox>(&d, "chkAllKh")->setChecked(true);
        EXPECT_EQ(who->text(), QStringLiteral("全部客户"));
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        // 查看串号 hands the focused line's serials to the serial viewer.
        bool viewer = false;
        modal.expect("TF_Ckxlh", [&](QDialog&) {
            viewer = true;
            // The goods code travels in PickedKey and the serials in ContextCode, the same
            // hand-over the sale window uses.
            EXPECT_EQ(session().PickedKey, "10010001");
            EXPECT_EQ(session().ContextCode, "IMEI0001");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnShSerials");
        EXPECT_TRUE(viewer);
        // 打印 and 更改日期 sit in the page's button row, over no other control of the page.
        QWidget* page = Drive::find(&d, "pagePending");
        // The controls may have different parents, so their rectangles are brought into the page's
        // coordinates before they are compared.
        const auto rectOf = [page](QWidget* c) { return QRect(c->mapTo(page, QPoint(0, 0)), c->size()); };
        for (const char* name : {"btnShPrint", "btnShModiDate"}) {
            QWidget* b = Drive::find(page, name);
            EXPECT_TRUE(b->isVisible()) << name;
            // indexOf gives -1 for a widget that is not in the layout, so 0 or more means the
            // button belongs to the row.
            EXPECT_GE(page->findChild<QLayout*>("layButtons")->indexOf(b), 0) << name;
            for (QWidget* other : page->findChildren<QWidget*>()) {
                const bool control = qobject_cast<QPushButton*>(other) || qobject_cast<QLabel*>(other) ||
                                     qobject_cast<QLineEdit*>(other);
                // Containers are left out, since one that holds the button would overlap it by
                // nature. Hidden controls are skipped too, as they cover nothing.
                if (other == b || !control || !other->isVisible()) continue;
                EXPECT_FALSE(rectOf(b).intersects(rectOf(other)))
                    << name << " over " << other->objectName().toStdString();
            }
        }
        modal.expect("TF_Xsth_Check", [&](QDialog& c) {
            EXPECT_EQ(Drive::get<QLineEdit>(&c, "tssje")->text(), "1500.00");
            // The refund is lowered from the 1500 due to 1400 at approval. The books below must
            // show the amount paid out, -1400, not the value of the goods.
            Drive::get<QLineEdit>(&c, "tssje")->setText("1400");
            Drive::click(&c, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnShCheck");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    // The whole handler above runs inside this click, so the database checks that follow see the
    // approved return.
    Drive::click(&form, "btn_Menu2_Btn4");
    ASSERT_TRUE(ran);
    // Approval has put the returned phone back into stock.
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='IMEI0001'"), "1");
    EXPECT_EQ(value("select xj_je from jxc_xjyh where gl_djh='XT26121610001'"), "-1400");
    EXPECT_EQ(value("select th_sfje from jxc_xsthd"), "-1400");

    ran = false;
    modal.expect("TF_Xsdjcx", [&](QDialog& d) -> int {
        ran = true;
        auto& q = static_cast<TF_Xsdjcx&>(d);
        // The document list holds sales and returns together, here one of each.
        EXPECT_EQ(q.page(0).rowCount(), 2);
        selectRow(&d, "gridDocs", 0, "XS26121610001");
        // The whole return takes back what is still out: the second phone and the cases.
        modal.expect("TF_Xsth", [&](QDialog& r) {
            // The sale's 3060 less the phone already returned at 1500 leaves 1560: one phone and
            // three cases at 20. The 1400 actually refunded plays no part in it.
            EXPECT_EQ(Drive::get<QLineEdit>(&r, "tyfje")->text(), "1560.00");
            // A whole return belongs to the customer of its sale, so the name cannot be changed.
            EXPECT_FALSE(Drive::get<QLineEdit>(&r, "tkhName")->isEnabled());
            messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态"), true, true);
            Drive::click(&r, "btnSave");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnWhole");
        // The rest comes back line by line as it was sold, so the cases make three rows with an
        // empty serial. Ordering by id keeps the comparison stable.
        EXPECT_EQ(rows("select g_sn, th_sl, g_xlh from jxc_xsthsp where gl_djh='XT26121610002' order by id"),
                  (QList<QStringList>{{"10010001", "1", "IMEI0002"},
                                      {"10010002", "1", ""},
                                      {"10010002", "1", ""},
                                      {"10010002", "1", ""}}));
        // Saving the return marks the sale as returned in whole and notes the return's number on
        // it. The second attempt below is refused although that return is still pending.
        EXPECT_EQ(value("select ls_th || ':' || ls_fdmc from jxc_lsxsd"), "1:XT26121610002");
        // The row is chosen again before the next command, so the test does not rely on the list
        // keeping its current row.
        selectRow(&d, "gridDocs", 0, "XS26121610001");
        messages.expectInfo(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
        Drive::click(&d, "btnWhole");

        // The sale was paid in full and the returns settle their own refunds: a collection against it
        // is refused whatever is typed, and nothing is written. Its un-approval is refused while the
        // approved return stands.
        selectRow(&d, "gridDocs", 0, "XS26121610001");
        modal.expect("TF_Yskgl_Sk", [&](QDialog& c) {
            EXPECT_EQ(Drive::get<QLabel>(&c, "lblDjh")->text(), "XS26121610001");
            // Nothing is open on the sale, so the dialog offers 0.00, and saving that is refused
            // as zero. The 100 entered next is refused for exceeding the open amount.
            EXPECT_EQ(Drive::get<QLineEdit>(&c, "tje")->text(), "0.00");
            messages.expectInfo(QStringLiteral("收款不能为0！"));
            Drive::click(&c, "btnSave");
            Drive::get<QLineEdit>(&c, "tje")->setText("100");
            // An account is chosen so that a missing one cannot be the reason for the refusal.
            Drive::get<QComboBox>(&c, "comYhzh")->setCurrentIndex(0);
            messages.expectInfo(QStringLiteral("收款金额不能超过该单据未收的金额0！"));
            Drive::click(&c, "btnSave");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnCollect");
        EXPECT_EQ(value("select ls_hkje from jxc_lsxsd"), "0");
        selectRow(&d, "gridDocs", 0, "XS26121610001");
        // The message names the first phone and the first return, which is approved. The later
        // return of the other phone is still pending and is not the one named.
        messages.expectInfo(QStringLiteral(
            "单据XS26121610001中的串号“IMEI0001”之后已被单据XT26121610001变动，不能取消审核！"));
        Drive::click(&d, "btnUnapprove");
        EXPECT_EQ(value("select ls_status from jxc_lsxsd"), "1");

        Drive::click(&d, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), 2);
        // Printing from the query goes to the preview.
        EXPECT_TRUE(!printing.jobs.isEmpty() && printing.jobs.last().preview);
        // The detail prints through its own template, the period as its variables.
        QDir().mkpath(ProgramPath("report"));
        // The detail print looks for its template in the program folder, so the file is copied
        // there from the report sources before the view is changed.
        QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/xsthmxb.vrt"), ProgramPath("report/xsthmxb.vrt"));
        q.setView(2);
        Drive::click(&d, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), 3);
        if (printing.jobs.size() == 3) {
            EXPECT_TRUE(printing.jobs.last().templateFile.endsWith("xsthmxb.vrt"))
                << printing.jobs.last().templateFile.toStdString();
            // Ten characters are a date without a time, as in 2026-12-16.
            EXPECT_EQ(printing.jobs.last().variables.value("date1").size(), 10);
            const QString text = printing.jobs.last().document.plainText();
            EXPECT_TRUE(text.contains(QStringLiteral("商品销售明细表"))) << text.toStdString();
            EXPECT_TRUE(text.contains("IMEI0002")) << text.toStdString();
        }
        q.setView(3);
        // All sales of this test fall on one day, so the chart has one daily row and one series.
        EXPECT_EQ(q.daily().rowCount(), 1);
        EXPECT_EQ(q.chart()->chart()->series().size(), 1);
        // One goods item by sale day: the cases, three sold.
        auto* goodsKey = Drive::get<QLineEdit>(&d, "tChartGoods");
        goodsKey->setText(QStringLiteral("SJK"));
        emit goodsKey->textEdited(goodsKey->text());
        selectRow(&d, "gridChartGoods", 0, "10010002");
        Drive::key(&d, Qt::Key_F5);
        EXPECT_EQ(q.chartGoodsSn(), "10010002");
        // The count stays at three although a pending return of all three cases exists.
        EXPECT_EQ(q.daily().text(0, "xssl"), "3");

        // The advanced search: an operator who entered nothing finds nothing; every operator finds all.
        q.setView(0);
        // The list gives 0 for a name that entered nothing. For all operators it gives 2, the sale
        // and the approved return; the pending second return is not listed.
        for (const auto& [op, count] :
             QList<QPair<QString, int>>{{"nobody", 0}, {QStringLiteral("所有操作员"), 2}}) {
            // The name is copied into a capture of its own because C++17 does not let a lambda
            // capture a structured binding directly.
            modal.expect("TF_Xsth_Search", [&, op = op](QDialog& a) {
                auto* ops = Drive::get<QComboBox>(&a, "comOper");
                // "nobody" is not among the offered operators and is added first; with findText at
                // -1 the box would be left without a selection.
                if (ops->findText(op) < 0) ops->addItem(op, op);
                ops->setCurrentIndex(ops->findText(op));
                EXPECT_EQ(Drive::get<QComboBox>(&a, "comCk")->currentText(), QStringLiteral("所有仓库"));
                Drive::click(&a, "btnQuery");
                return int(QDialog::Accepted);
            });
            Drive::click(&d, "btnAdvanced");
            EXPECT_EQ(q.page(0).rowCount(), count) << op.toStdString();
        }
        // The customer picked in the search's own picker becomes the key.
        QString picked;
        modal.expect("TF_Xsth_Search", [&](QDialog& a) {
            modal.expect("TF_Xsth_Search_KhSele", [&](QDialog& k) {
                auto* g = Drive::get<QTableView>(&k, "gridKh");
                // Column 1 of the first row is remembered, since that is the text the search
                // dialog and later the query's key field must show.
                g->setCurrentIndex(g->model()->index(0, 1));
                picked = g->model()->index(0, 1).data().toString();
                Drive::click(&k, "btnOK");
                return k.result();
            });
            Drive::click(&a, "btnKh");
            EXPECT_EQ(Drive::get<QLineEdit>(&a, "tKh")->text(), picked);
            Drive::click(&a, "btnQuery");
            return a.result();
        });
        Drive::click(&d, "btnAdvanced");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tKey")->text(), picked);
        // Both documents are found again, so the picked customer is the one the sale was made to.
        EXPECT_EQ(q.page(0).rowCount(), 2);
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn6");
    ASSERT_TRUE(ran);
    // Neither refused collection has left a record against the sale.
    EXPECT_EQ(value("select count(*) from jxc_ysyfk_dj where gl_djh2='XS26121610001'"), "0");
}

// "整单退货(F7)" on the return window: refused while the page has lines; otherwise the query opens for
// the return, the chosen sale's rest lands under the shown number and the query closes itself.
TEST_F(ReturnWindows, WholeReturnStartedFromTheReturnWindow) {
    sale();
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Xsth", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Xsth&>(d);
        // The number on screen is kept, because the whole return has to fill this document and not
        // start another.
        const QString no = w.docNo();
        modal.expect("TF_Xsdjcx", [&](QDialog& q) -> int {
            // The module code tells the query that it was opened to choose a sale for a return. It
            // is empty again after F7 has returned.
            EXPECT_EQ(session().ModuleCode, "xsth");
            selectRow(&q, "gridDocs", 0, "XS26121610001");
            Drive::click(&q, "btnWhole");
            EXPECT_FALSE(q.isVisible()); // the query closed itself
            return q.result();
        });
        Drive::key(&d, Qt::Key_F7);
        EXPECT_TRUE(session().ModuleCode.isEmpty());
        EXPECT_EQ(w.docNo(), no);
        // All five lines of the sale are still out, so all come back, with the full 3060 to
        // refund.
        EXPECT_EQ(w.lines().rowCount(), 5);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "3060.00");
        // No query is expected this time: with lines on the page F7 stops at the message.
        messages.expectInfo(QStringLiteral("请先保存本次的退货单据！"));
        Drive::key(&d, Qt::Key_F7);
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态"), true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(value("select ls_th || ':' || ls_fdmc from jxc_lsxsd"), "1:" + no);
        // A return stores its amounts as negative, both the one due and the one paid.
        EXPECT_EQ(value("select th_yfje || ':' || th_sfje from jxc_xsthd"), "-3060:-3060");
        // Deleting the pending return frees the sale for another whole return.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        messages.expectAsk(QStringLiteral("您确定要删除“待审核”单据吗！"), true);
        Drive::click(&d, "btnShDelDoc");
        EXPECT_EQ(value("select ls_th from jxc_lsxsd"), "0");
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn4");
    EXPECT_TRUE(ran);
}

// The whole return needs the sales query's own right: an operator who may take returns but not query
// the sales is refused where the return window asks for the query, and no query opens.
TEST_F(ReturnWindows, WholeReturnWithoutTheQueryRightIsRefused) {
    sale();
    // Rights are strings of 32 marks, one per position. Replacing the first two with "01" keeps
    // the length and grants just the second sales right, the one for taking returns.
    const QString none(32, QLatin1Char('0'));
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) "
           "values ('200001', 'clerk', ?, ?, ?, ?, ?, ?, ?, ?)",
           {none, QStringLiteral("01") + none.mid(2), none, none, none, none, none, none});
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('200001', 'clerk', '200001', '')");
    // The refusal names two causes, a missing right or no usable warehouse. Adding the operator to
    // every warehouse rules out the second. coalesce is needed because appending to null gives
    // null in SQL.
    RunSql("update jxc_ckxx set ck_asn = coalesce(ck_asn, '') || '200001,'");
    // The operator is switched after sale(), which still runs with the fixture's own rights, and
    // before the main form is created.
    session().CurOperName = "clerk";
    session().CurOperSn = session().CurRoleSn = "200001";
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Xsth", [&](QDialog& d) -> int {
        ran = true;
        messages.expectInfo(QStringLiteral("您没有权限进行销售退货查询！\r\n\r\n或者没有可用的仓库。"));
        Drive::key(&d, Qt::Key_F7);
        // Verified before the exit click, so the message is known to come from F7.
        messages.verify();
        EXPECT_EQ(static_cast<TF_Xsth&>(d).lines().rowCount(), 0);
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn4");
    EXPECT_TRUE(ran);
    EXPECT_EQ(value("select ls_th from jxc_lsxsd"), "0");
}

// 取消审核 in the query: only on the document list; a return goes back to pending and leaves the list.
TEST_F(ReturnWindows, UnapprovingAReturnFromTheQuery) {
    sale();
    // The line is written straight to the table under the number the header uses below, so
    // SaveReturn finds it without the windows.
    RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_sl, th_dj, th_zje, th_je, a_name, g_xlh) values "
           "('XT26121610001', '10010001', 1, 1500, 1500, 1500, 'admin', 'IMEI0001')");
    ReturnHeader h;
    h.docNo = "XT26121610001";
    h.customerSn = h.warehouseSn = h.userSn = "100001";
    h.customerText = "x";
    h.date = "2026-12-16";
    h.refund = Decimal(1500);
    h.account = QStringLiteral("现金");
    // With this switch saving approves at once and asks a different question. It is set after
    // sale(), which expects the question for a pending document.
    params("cs_shdj=1");
    messages.expectAsk(QStringLiteral("单据保存后将直接审核"), true, true);
    ASSERT_TRUE(SaveReturn(h).approved);
    TF_MainForm form;
    modal.expect("TF_Xsdjcx", [&](QDialog& d) -> int {
        auto& q = static_cast<TF_Xsdjcx&>(d);
        EXPECT_EQ(q.page(0).rowCount(), 2);
        EXPECT_EQ(q.page(1).rowCount(), 0); // the summary is read when it is shown
        q.setView(1);
        EXPECT_EQ(q.page(1).rowCount(), 2);
        // On the summary page the command is refused with a message, and nothing is cancelled.
        messages.expectInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        Drive::click(&d, "btnUnapprove");
        q.setView(0);
        selectRow(&d, "gridDocs", 0, "XT26121610001");
        messages.expectAsk(QStringLiteral("您的操作将取消当前选中的已审核单据：XT26121610001，确认吗？"),
                           true);
        Drive::click(&d, "btnUnapprove");
        // The sale alone remains in the list.
        EXPECT_EQ(q.page(0).rowCount(), 1);
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn6");
    EXPECT_EQ(value("select th_status from jxc_xsthd"), "0");
    // Cancelling the approval takes the phone out of stock again, as it was after the sale.
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='IMEI0001'"), "0");
}

// "查看合同(&Z)" of the sales query shows the chosen sale's contract in the real contract viewer.
TEST_F(ReturnWindows, SalesQueryShowsTheContractOfTheChosenSale) {
    sale();
    params("cs_ht=1");
    // The contract is attached by hand from both sides: its row names the sale, and the sale is
    // given the contract's number by the update below.
    RunSql("insert into jxc_htgl (gl_djh, ht_sn, ht_rq, ht_name, ht_type, u_sn, ghs_sn) values "
           "('XS26121610001', '100007', '2026-12-16', ?, '1', '100001', '100001')",
           {QStringLiteral("批发合同")});
    RunSql("update jxc_lsxsd set ht_sn='100007' where gl_djh='XS26121610001'");
    TF_MainForm form;
    bool shown = false;
    modal.expect("TF_Xsdjcx", [&](QDialog& d) -> int {
        selectRow(&d, "gridDocs", 0, "XS26121610001");
        QAction* contract = nullptr;
        // The entry is found by its text through all menus of the window, so the test does not
        // depend on which menu holds it.
        for (QMenu* m : d.findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->text() == QStringLiteral("查看合同(&Z)")) contract = a;
        EXPECT_NE(contract, nullptr);
        if (!contract) return int(QDialog::Rejected);
        modal.expect("TF_Htgl_Chakan", [&](QDialog& v) {
            shown = true;
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblName")->text(), QStringLiteral("批发合同"));
            // Only the date part is compared, as a time may follow it.
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblDate")->text().left(10), "2026-12-16");
            return int(QDialog::Rejected);
        });
        contract->trigger();
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn6");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(session().ContextCode.isEmpty());
}

// The return window's customer box, from the main window: typing drops the picked customer and
// filters the panel; F2 goes to the panel's search field, F5 takes the focused customer (no save),
// Esc closes only the panel; the button opens the panel afresh, dropping the customer.
TEST_F(ReturnWindows, CustomerPanelOfTheReturnWindow) {
    // The new customer takes its type from the existing one, so the reference is valid whatever
    // code the fixture uses.
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kh_forbid) values ('100002', '东方商贸', "
           "'DFSM', (select kt_sn from jxc_khxx where kh_sn='100001'), 0)");
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Xsth", [&](QDialog& d) -> int {
        ran = true;
        Drive::get<QLineEdit>(&d, "tkhName")->clear();
        Drive::type(&d, "tkhName", QStringLiteral("东方"));
        // A typed name is not a choice: the session has no customer until one is taken from the
        // panel.
        EXPECT_TRUE(session().CurCustomerSn.isEmpty());
        EXPECT_TRUE(Drive::find(&d, "pnlKh")->isVisible());
        auto* grid = Drive::get<QTableView>(&d, "gridKh");
        EXPECT_EQ(grid->model()->rowCount(), 1);
        Drive::key(&d, Qt::Key_F2);
        // Asking the dialog for its focus widget works even when the window is not the active one.
        EXPECT_EQ(d.focusWidget(), Drive::find(&d, "tKhKey"));
        // With the panel open F5 takes the customer. The empty return table checked below shows
        // that it did not save as well.
        Drive::key(&d, Qt::Key_F5);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tkhName")->text(), QStringLiteral("东方商贸"));
        EXPECT_EQ(session().CurCustomerSn, "100002");
        EXPECT_FALSE(Drive::find(&d, "pnlKh")->isVisible());
        EXPECT_EQ(value("select count(*) from jxc_xsthd"), "0");

        Drive::click(&d, "btnKh");
        EXPECT_TRUE(Drive::find(&d, "pnlKh")->isVisible());
        // The first Esc goes to the panel, so the window stays open. The customer dropped by the
        // button does not come back.
        Drive::key(&d, Qt::Key_Escape);
        EXPECT_FALSE(Drive::find(&d, "pnlKh")->isVisible());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(session().CurCustomerSn, "");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn4");
    ASSERT_TRUE(ran);
}
