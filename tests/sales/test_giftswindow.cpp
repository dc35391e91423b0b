/*
 * Drives the sales window and the quotation window from the main window's buttons and checks both
 * the widgets and the rows they leave in the database. The windows are modal, so the handler for a
 * dialog is queued before the click that opens it, and handlers for inner dialogs are queued
 * inside the outer ones. Expected messages are queued the same way, ahead of the action that
 * raises them. File dialogs and printing are replaced by objects that answer or record without a
 * user.
 */
#include "bjgl.h"
#include "core/goodsclass.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "report.h"
#include "salesfixture.h"
#include "session.h"
#include "sheets.h"
#include "spxs.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {
// QLineEdit::setText sends textChanged but not textEdited, so the second signal is sent by hand to
// reach code that reacts only to typing.
void setText(QWidget* w, const QString& name, const QString& text) {
    auto* e = Drive::get<QLineEdit>(w, name);
    e->setText(text);
    emit e->textEdited(text);
}
// Looks for the whole text in the first column and makes the hit the current row. When nothing
// matches, the assertion ends only this helper: the test goes on with whatever row was current
// before.
void selectRow(QWidget* w, const QString& grid, const QString& goods) {
    auto* g = Drive::get<QTableView>(w, grid);
    const QModelIndexList hit =
        g->model()->match(g->model()->index(0, 0), Qt::DisplayRole, goods, 1, Qt::MatchExactly);
    ASSERT_FALSE(hit.isEmpty()) << goods.toStdString();
    g->setCurrentIndex(hit[0]);
}
// Compares the full caption, so callers pass the mnemonic too, as in "(&E)".
QAction* menuAction(QMenu* m, const QString& text) {
    for (QAction* a : m->actions())
        if (a->text() == text) return a;
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}
// A filled-in template: two good rows (one with an IMEI kept as a number) and goods that do not exist.
QString filledTemplate(const QTemporaryDir& dir) {
    SheetData s;
    s.name = QStringLiteral("商品销售单");
    s.header = QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                           QStringLiteral("规格型号"), QStringLiteral("颜色"),     QStringLiteral("单价"),
                           QStringLiteral("打折率"),   QStringLiteral("数量"),     QStringLiteral("金额"),
                           QStringLiteral("串号")};
    // Cells follow the header order and the amount is left blank. The good rows come to 20 × 1 × 3
    // = 60 and 1500 × 0.9 × 1 = 1350. The IMEI is a double on purpose: 15 digits still fit a
    // double exactly, so the import can get the full serial back from a numeric cell.
    s.rows = {
        {QStringLiteral("10010002"), QStringLiteral("手机壳"), "", "", "", 20, 1, 3, "", ""},
        {QStringLiteral("10010001"), QStringLiteral("手机"), "", "", "", 1500, 0.9, 1, "", 861234567890123.0},
        {QStringLiteral("99999999"), QStringLiteral("不存在"), "", "", "", 1, 1, 1, "", ""}};
    const QString path = dir.filePath("sale.xlsx");
    QString error;
    // A failed write is reported here with its reason; the path is returned all the same, and the
    // import would then fail at opening it.
    if (!WriteWorkbook(path, {s}, &error)) ADD_FAILURE() << error.toStdString();
    return path;
}

// An open dialog that answers with a fixed path.
class OpeningFiles : public FileChooser {
public:
    // Keeps the filter so the test can check which file types were offered.
    QString openFile(QWidget*, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    QString path, seenFilter;
};
} // namespace

// The sales shop with the back-office windows registered, so that the main window's buttons can
// open them, and with the phone case marked as a gift item.
class GiftWindows : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // Empties the registry first, so that the registration starts from nothing whatever ran
        // before.
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        // Only 10010002 gets the gift mark; the phone stays ordinary goods, which lets the gift
        // picker's filter show.
        RunSql("update jxc_goods set g_iszp=1 where g_sn='10010002'");
    }
    // The chooser goes back first: a test that stops early could otherwise leave the seam pointing
    // at a chooser that lived on its stack. The base class is torn down last, in the reverse order
    // of the set-up.
    void TearDown() override {
        RestoreFileChooser();
        ClearMenuWindows();
        SalesTest::TearDown();
    }
};

// At the sales window reached from the main window: a gift through "添加赠品" and its editor, the
// gift line changed with the gift editor again, a workbook imported from the "导入、导出" menu and
// the lines exported through the same menu.
TEST_F(GiftWindows, GiftsAndImportAtTheSalesWindow) {
    // Puts into stock the serial that the workbook's phone row names, next to the fixture's two
    // IMEIs.
    RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq) values ('10010001', '100001', "
           "'861234567890123', 1, "
           "'2026-01-01')");
    // Ticks left by an earlier picker: the gift editor clears those of its goods, in every warehouse.
    RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('10010002', '100009', "
           "'CASE0001', 1, '2026-01-01', 1)");
    // Ticks the phones as well, so the check inside the gift editor can tell clearing its own
    // goods from clearing everything.
    RunSql("update jxc_tkc set t_sele=1");
    TF_MainForm form;
    QTemporaryDir dir;
    // Set inside the handler and asserted at the end, so the test cannot pass without the window
    // having opened.
    bool ran = false;
    modal.expect("TF_Spxs", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Spxs&>(d);
        modal.expect("TF_Spxs_Add2", [&](QDialog& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("增加商品(商品赠送)"));
            // Only the gift item is offered.
            EXPECT_EQ(Drive::get<QTableView>(&p, "gridGoods")->model()->rowCount(), 1);
            selectRow(&p, "gridGoods", "10010002");
            modal.expect("TF_Spxs_Sele2", [&](QDialog& e) {
                EXPECT_FALSE(Drive::get<QLineEdit>(&e, "tdj")->isVisible());
                // The lowest tick per goods: 1 for the phone means none of its serials was
                // touched, 0 for the case means its serial was cleared although it lies in
                // warehouse 100009 and not in the shop's 100001.
                EXPECT_EQ(rows("select g_sn, min(t_sele) from jxc_tkc group by g_sn order by g_sn"),
                          (QList<QStringList>{{"10010001", "1"}, {"10010002", "0"}}));
                setText(&e, "tsl", "2");
                Drive::click(&e, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&p, "btnPick");
            Drive::click(&p, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnZp");
        const QString no = Drive::get<QLabel>(&d, "gldjh")->text();
        // Goods, quantity 2, amount 0 and unit cost 5. The cost equals the stock row's kc_cbj, not
        // the 4 in the goods record, so a gift still carries its cost while adding nothing to the
        // amount due.
        EXPECT_EQ(lines(no), "10010002:2:0:5");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "0.00");

        // "修改" on a gift line opens the gift editor, never the sales line editor.
        modal.expect("TF_Spxs_Sele2", [&](QDialog& e) {
            setText(&e, "tsl", "3");
            Drive::click(&e, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnModi");
        EXPECT_EQ(lines(no), "10010002:3:0:5");
        // Price 0 and rate 1 stay as they were, the cost total follows the new quantity, 3 × 5 =
        // 15, and the line keeps its gift mark.
        EXPECT_EQ(value("select ls_dj || ':' || ls_dzl || ':' || ls_zcb || ':' || t_zp from jxc_lsxssp"),
                  QStringLiteral("0:1:15:(赠品)"));

        OpeningFiles files;
        files.path = filledTemplate(dir);
        // Null members leave the other seams alone. The chooser is a local object, so it has to be
        // replaced before this handler returns.
        SetUiSeams({nullptr, nullptr, &files});
        modal.expect("TF_Spxs_Import", [&](QDialog& i) {
            // The next step stays closed until a workbook has been opened.
            EXPECT_FALSE(Drive::get<QPushButton>(&i, "btnNext")->isEnabled());
            Drive::click(&i, "btnOpen");
            Drive::click(&i, "btnNext");
            // The review shows all three rows, the one with unknown goods included; it is sorted
            // out only by the import itself.
            EXPECT_EQ(Drive::get<QTableView>(&i, "gridReview")->model()->rowCount(), 3);
            // Queued before the click because the import reports while the click is still running.
            // The failed row is goods 99999999, which has no goods record.
            messages.expectInfo(
                QStringLiteral("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条"));
            Drive::click(&i, "btnImport");
            // Passes on the result the dialog set for itself, so the window sees the outcome of
            // the import and not one chosen by the test.
            return int(i.result());
        });
        menuAction(w.importExportMenu(), QStringLiteral("从Excel导入商品销售单(&E)"))->trigger();
        EXPECT_EQ(files.seenFilter, "(*.xls);;(*.xlsx)");
        // The gift line already there plus the two imported ones: an import adds to the lines and
        // does not replace them.
        EXPECT_EQ(w.lines().rowCount(), 3);
        // 60 for three cases and 1350 for the phone at rate 0.9; the gift line counts 0.
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tyfje")->text(), "1410.00");

        SavingFiles saving;
        saving.path = dir.filePath("lines.xls");
        // Takes the place of the opening chooser, so the export asks this object for its path.
        SetUiSeams({nullptr, nullptr, &saving});
        menuAction(w.importExportMenu(), QStringLiteral("导出商品销售单到Excel(&X)"))->trigger();
        EXPECT_TRUE(QFile::exists(saving.path));
        // Has to come before saving goes out of scope, since later steps would otherwise reach a
        // destroyed object.
        RestoreFileChooser();

        // Saved pending, the sale takes one more gift on the pending page.
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        Drive::click(&d, "btnSave");
        // The parameters hold cs_shdj=0, so the saved sale waits on the pending page and is not
        // approved at once.
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        modal.expect("TF_Spxs_Add2", [&](QDialog& p) {
            selectRow(&p, "gridGoods", "10010002");
            modal.expect("TF_Spxs_Sele2", [&](QDialog& e) {
                // OK without typing accepts the quantity the editor proposes.
                Drive::click(&e, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&p, "btnPick");
            Drive::click(&p, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnShZp");
        // Three saved lines and the new gift. It stays a line of its own although the same goods
        // is already there as a gift, which the count of 2 below confirms.
        EXPECT_EQ(w.pendingLines().rowCount(), 4);
        // The header's amount is read from the database to show that a gift added after saving
        // leaves it unchanged.
        EXPECT_EQ(value("select ls_yfje from jxc_lsxsd"), "1410");
        EXPECT_EQ(value("select count(*) from jxc_lsxssp where t_zp=?", {QStringLiteral("(赠品)")}), "2");
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn1");
    ASSERT_TRUE(ran);
}

// The customer's quotation of the goods shows in the sales line editor; a double-click takes its
// price.
TEST_F(GiftWindows, QuotationInTheSalesLineEditor) {
    // 17.5 differs from the goods' own price of 20, so the price field can show which of the two
    // was taken.
    RunSql(
        "insert into jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note) values ('10010002', 17.5, "
        "'100001', '2026-12-01', '100001', 'admin', 'n')");
    TF_MainForm form;
    modal.expect("TF_Spxs", [&](QDialog& d) {
        // The barcode of 10010002 followed by Return enters one line, which the editor then opens.
        Drive::type(&d, "tBarcode", "6900002");
        Drive::key(Drive::find(&d, "tBarcode"), Qt::Key_Return);
        modal.expect("TF_Spxs_Sele", [&](QDialog& e) {
            auto* pages = Drive::get<QTabWidget>(&e, "cxPage");
            auto* quotes = Drive::get<QTableView>(&e, "gridQuotes");
            // The page is looked up by its widget, so the check does not depend on the order of
            // the tabs.
            EXPECT_TRUE(pages->isTabVisible(pages->indexOf(Drive::find(&e, "cxTabQuote"))));
            EXPECT_EQ(quotes->model()->rowCount(), 1);
            // The signal is sent by hand in place of a mouse double-click; row 0 is the only
            // quotation.
            emit quotes->doubleClicked(quotes->model()->index(0, 1));
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tdj")->text(), "17.50");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnModi");
        // Goods without quotations for the customer keep the page hidden.
        RunSql("delete from jxc_khbj");
        // A handler serves one opening, so the second opening of the editor needs its own.
        modal.expect("TF_Spxs_Sele", [&](QDialog& e) {
            auto* pages = Drive::get<QTabWidget>(&e, "cxPage");
            EXPECT_FALSE(pages->isTabVisible(pages->indexOf(Drive::find(&e, "cxTabQuote"))));
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnModi");
        // The scanned line was never saved, so leaving asks; No lets the window close without a
        // sale.
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu2_Btn1");
}

// "报价管理" from the main window: a batch for a customer picked in the panel, a price changed, the
// advanced search, the search by customer and goods text, a quotation deleted.
TEST_F(GiftWindows, QuotationWindowFromTheMainWindow) {
    const GoodsClass* leaf = FirstLeafClass(LoadGoodsClasses());
    ASSERT_NE(leaf, nullptr);
    // Only the case gets the leaf class. The class page must therefore list one goods item and the
    // full list two.
    RunSql("update jxc_goods set gc_sn=? where g_sn='10010002'", {leaf->sn});
    // The new customer borrows the group of the built-in one, so no group number has to be written
    // into the test.
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn) values ('100002', '东方商贸', 'DFSM', "
           "(select kt_sn from jxc_khxx where kh_sn='100001'))");
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Bjgl", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Bjgl&>(d);
        modal.expect("TF_Bjgl_Add", [&](QDialog& a) {
            // "商品列表": the goods of the class picked in the tree (the first class without children).
            auto* pagesBar = Drive::get<QTabBar>(&a, "cxPage");
            pagesBar->setCurrentIndex(1);
            EXPECT_EQ(Drive::get<QTableView>(&a, "gridGoods")->model()->rowCount(), 1);
            pagesBar->setCurrentIndex(0);
            EXPECT_EQ(Drive::get<QTableView>(&a, "gridGoods")->model()->rowCount(), 2);
            for (const char* g : {"10010001", "10010002"}) {
                selectRow(&a, "gridGoods", QString::fromLatin1(g));
                // Capturing g by reference holds here because the handler runs within the click at
                // the end of the same loop pass.
                modal.expect("TF_Bjgl_Sele", [&](QDialog& s) {
                    auto* price = Drive::get<QLineEdit>(&s, "tprice");
                    // The editor proposes the selling price. The phone keeps its 1500, while the
                    // case is changed from 20.00 to 12.35, so one quotation shows the default and
                    // the other a typed price.
                    if (QString::fromLatin1(g) == "10010002") {
                        EXPECT_EQ(price->text(), "20.00");
                        price->setText("12.35");
                    }
                    Drive::click(&s, "btnOK");
                    return int(QDialog::Accepted);
                });
                Drive::click(&a, "btnPick");
            }
            EXPECT_EQ(Drive::get<QTableView>(&a, "gridChosen")->model()->rowCount(), 2);
            // A typed name is no customer.
            setText(&a, "tParty", QStringLiteral("东方"));
            messages.expectInfo(QStringLiteral("客户名称不正确，重新填写！"));
            Drive::click(&a, "btnOK");
            // The refused OK must not have written part of the batch.
            EXPECT_EQ(value("select count(*) from jxc_khbj"), "0");
            auto* panel = a.findChild<TPartyPanel*>();
            // ASSERT macros return nothing and cannot be used in a handler that returns an int, so
            // a missing panel is reported by hand and the dialog left.
            if (!panel) {
                ADD_FAILURE() << "no party panel";
                return int(QDialog::Rejected);
            }
            // The text typed above also narrowed the panel to the one customer whose name contains
            // it.
            EXPECT_EQ(panel->model().rowCount(), 1);
            // Taking the row from the panel puts the full name into the field, and only then does
            // the same OK button go through.
            Drive::click(panel, "btnPartyOK");
            EXPECT_EQ(Drive::get<QLineEdit>(&a, "tParty")->text(), QStringLiteral("东方商贸"));
            Drive::click(&a, "btnOK");
            return int(a.result());
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(w.list(0).rowCount(), 2);
        // Both staged goods become quotations of customer 100002 in one go, each with the price it
        // had in its editor.
        EXPECT_EQ(value("select group_concat(g_sn || ':' || kb_bj || ':' || kh_sn, ',') from jxc_khbj"),
                  "10010001:1500:100002,10010002:12.35:100002");

        // The stored 12.35 shows as it is; OK without typing keeps it.
        Drive::get<QTableView>(&d, "gridQuotes")->setCurrentIndex(w.list(0).index(1, 1));
        modal.expect("TF_Bjgl_Modi", [&](QDialog& m) {
            EXPECT_EQ(Drive::get<QLineEdit>(&m, "tprice")->text(), "12.35");
            Drive::click(&m, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnModi");
        EXPECT_EQ(value("select kb_bj from jxc_khbj where g_sn='10010002'"), "12.35");

        // The advanced search's goods text holds for the one search it runs.
        modal.expect("TF_Bjgl_Cx", [&](QDialog& c) {
            Drive::get<QLineEdit>(&c, "tGoods")->setText("SJK");
            Drive::click(&c, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnCx");
        // SJK is the short code of the case; the phone's is SJ, which does not contain it.
        EXPECT_EQ(w.list(0).rowCount(), 1);
        Drive::click(&d, "btnSearch");
        EXPECT_EQ(w.list(0).rowCount(), 2);

        // This text stands for no restriction by customer and is not looked up as a name, so both
        // quotations stay listed.
        Drive::get<QLineEdit>(&d, "tParty")->setText(QStringLiteral("全部客户"));
        Drive::click(&d, "btnSearch");
        EXPECT_EQ(w.list(0).rowCount(), 2);
        RecordingReportPrinting printing;
        // The recorder is a local object, so it is hooked in for this one click and taken out
        // straight after.
        SetReportPrinting(&printing);
        Drive::click(&d, "btnPrint");
        SetReportPrinting(nullptr);
        EXPECT_EQ(printing.jobs.size(), 1);
        // A failed EXPECT does not stop the handler, so the job is read only if there is one.
        if (!printing.jobs.isEmpty()) {
            const QString text = printing.jobs[0].document.plainText();
            for (const QString& part : {QStringLiteral("(全部客户)报价表"), QStringLiteral("共2种商品"),
                                        QStringLiteral("东方商贸"), QStringLiteral("12.35")})
                EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        }
        // Narrows the list to a single quotation before the deletion; one of the two must remain
        // in the table afterwards.
        Drive::get<QLineEdit>(&d, "tGoods")->setText("SJK");
        Drive::click(&d, "btnSearch");
        EXPECT_EQ(w.list(0).rowCount(), 1);
        messages.expectAsk(QStringLiteral("您确定要删除该客户报价信息吗！"), true);
        Drive::click(&d, "btnDele");
        EXPECT_EQ(value("select count(*) from jxc_khbj"), "1");

        // Suppliers' page: leaving the entry dialog with staged goods asks; Cancel stays, No drops them.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        modal.expect("TF_Bjgl_Add2", [&](QDialog& a) {
            selectRow(&a, "gridGoods", "10010001");
            modal.expect("TF_Bjgl_Sele", [&](QDialog& s) {
                // Suppliers share the customers' price editor, and the caption is what tells the
                // two uses apart.
                EXPECT_EQ(Drive::get<QLabel>(&s, "lblPrice")->text(), QStringLiteral("供货商报价："));
                Drive::click(&s, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&a, "btnPick");
            // Each reject uses up one queued answer. Cancel comes first, and the staged row must
            // still be in jxc_tempspxf before the second attempt.
            messages.expectAsk3(QStringLiteral("所选商品还未保存，是否保存？"), MessageSeam::Answer::Cancel);
            a.reject();
            EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "1");
            messages.expectAsk3(QStringLiteral("所选商品还未保存，是否保存？"), MessageSeam::Answer::No);
            a.reject();
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnAdd2");
        EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
        // Dropping the staged goods must not turn them into a supplier's quotation.
        EXPECT_EQ(value("select count(*) from jxc_ghsbj"), "0");
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Menu5_Btn4");
    ASSERT_TRUE(ran);
}
