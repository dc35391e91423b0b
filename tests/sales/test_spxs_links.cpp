// The sale window's doors to its neighbours: the picker's class page, the handler picker, the
// contract dialogs, the serial viewer of a pending line and the export of the entry lines, each
// reached through the window's own controls.
#include "classtree.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "report.h"
#include "salesfixture.h"
#include "session.h"
#include "settingscache.h"
#include "spxs.h"
#include "spxs_add.h"
#include "windowcatalog.h"
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

namespace {
// The box is emptied first, so a second scan in the same window is not appended to the text of the
// first. Return then submits the code, as a scanner that ends with Enter would.
void scan(QWidget* w, const QString& text) {
    Drive::get<QLineEdit>(w, "tBarcode")->clear();
    Drive::type(w, "tBarcode", text);
    Drive::key(Drive::find(w, "tBarcode"), Qt::Key_Return);
}
// Reads the cells through the grid's own model, so the result has the rows and order the grid
// shows after a filter. A grid without rows gives an empty list, which lets a test compare content
// and count at once.
QStringList column(QTableView* grid, int col) {
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}
const QString kPendingSave = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？");
} // namespace

// Registers the back-office windows before a test and clears the registry after it. A test may
// replace entries or empty the registry, as the contract test does, without changing what the next
// one can open.
class SaleLinks : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    void TearDown() override {
        // Cleared here too, because a test may have registered lambdas that capture its local
        // variables by reference. Left in the registry, they would be called after those variables
        // are gone.
        ClearMenuWindows();
        SalesTest::TearDown();
    }
};

// "商品列表" lists the goods of the class picked in the tree (the root is not offered); the first
// leaf is picked at opening, and a line picked there reaches the sale.
TEST_F(SaleLinks, PickerClassPageFiltersByTheTree) {
    // Builds a branch of two levels: class 1001 has gc_cid 3, and its child 1001001 names that 3
    // as its gc_pid and has gc_cid 4. These ids, not the class codes, are what select(3) and
    // select(4) take further down.
    RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values ('1001', ?, 'SJ', 1, 3)",
           {QStringLiteral("手机")});
    RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values ('1001001', ?, 'ZNJ', 3, "
           "4)",
           {QStringLiteral("智能机")});
    // The two goods go to different leaves, 10010001 to 1000 and 10010002 to 1001001, and none to
    // the parent 1001. So each class picked below gives a result of its own: one goods item,
    // nothing, or the other item.
    RunSql("update jxc_goods set gc_sn='1000' where g_sn='10010001'");
    RunSql("update jxc_goods set gc_sn='1001001' where g_sn='10010002'");
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    // A handler is queued before the click that opens its dialog, because the click returns only
    // when that dialog has closed. Hence the nesting: sale, picker, line editor, each set up
    // inside the one that opens it.
    modal.expect("TF_Spxs", [&](QDialog& d) {
        modal.expect("TF_Spxs_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Spxs_Add&>(p);
            auto* tree = Drive::get<QTreeWidget>(&p, "treeClass");
            // The two are 默认类别 and 手机; 智能机 hangs below 手机 and is not counted at the top level.
            EXPECT_EQ(tree->topLevelItemCount(), 2) << "the root is left out";
            EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("默认类别")) << "first leaf";
            EXPECT_EQ(Drive::get<QTabWidget>(&p, "cxPage")->currentIndex(), 0);
            EXPECT_EQ(picker.list().rowCount(), 2) << "商品清单 lists every class";

            Drive::get<QTabWidget>(&p, "cxPage")->setCurrentIndex(1);
            auto* grid2 = Drive::get<QTableView>(&p, "gridGoods2");
            // No class is picked by hand here: turning to the page applies the leaf that was
            // current at opening, which holds 10010001.
            EXPECT_EQ(column(grid2, 0), QStringList{"10010001"});
            EXPECT_EQ(Drive::get<QLabel>(&p, "lblCount")->text(), QStringLiteral("商品数：1"));
            // A parent class lists only goods of exactly that class: none here.
            picker.classTree().select(3);
            // The same list() gave 2 rows on the first page, so the model follows the page and
            // class in force rather than keeping the full list.
            EXPECT_EQ(picker.list().rowCount(), 0);
            picker.classTree().select(4);
            EXPECT_EQ(column(grid2, 0), QStringList{"10010002"});

            // The line editor is accepted untouched. The sale line checked later therefore shows
            // the values it opened with, a quantity of 1 at 20 for 10010002.
            modal.expect("TF_Spxs_Sele", [&](QDialog& e) {
                Drive::click(&e, "btnOK");
                return int(QDialog::Accepted);
            });
            Drive::click(&p, "btnPick");
            Drive::click(&p, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(lines(w.docNo()), "10010002:1:20:5");
        // The picked line makes the document unsaved, so leaving asks a question with three
        // answers. No leaves without saving, and the answer has to be queued before the click that
        // asks.
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    // Up to here the handlers were just queued; this call opens the window and runs them.
    Modal().run(w);
}

// The handler button opens the handler picker for the sale; the picked salesman is selected.
TEST_F(SaleLinks, HandlerPickerRefillsTheHandlerList) {
    RunSql("insert into jxc_user (u_sn, u_name, u_xs) values ('100009', ?, 1)", {QStringLiteral("小王")});
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        auto* users = Drive::get<QComboBox>(&d, "comUser");
        // Makes sure the new salesman is not already selected; otherwise the same text after the
        // picker would prove nothing.
        EXPECT_NE(users->currentText(), QStringLiteral("小王"));
        modal.expect("TF_User2", [&](QDialog& p) {
            // The opener code tells the picker which window it serves. It is set while the picker
            // is open and empty again once the button's click has returned.
            EXPECT_EQ(session().OpenerCode, "xs");
            Drive::get<QLineEdit>(&p, "tkey")->setText(QStringLiteral("小王"));
            Drive::click(&p, "btnOK");
            return int(QDialog::Accepted);
        });
        Drive::click(&d, "btnUser");
        EXPECT_EQ(users->currentText(), QStringLiteral("小王"));
        // The box shows the name but carries the user code as data, so both are compared.
        EXPECT_EQ(users->currentData().toString(), "100009");
        EXPECT_EQ(session().OpenerCode, "");
        return int(QDialog::Rejected);
    });
    Modal().run(w);
}

// "添加合同" opens the contract editor for a new or the attached contract; the sale keeps the
// contract, "查看合同" hands its code to the viewer, "查看串号" a pending line's serials to the serial
// viewer. Unregistered, the buttons open nothing.
TEST_F(SaleLinks, ContractAndSerialDialogsGetTheirHandOver) {
    params("cs_ht=1");
    RunSql("insert into jxc_htgl (ht_sn) values ('HT0001')");
    QStringList seen;
    // The stubs take the place of the real windows under the same names. They note the session
    // fields at the moment of opening, since some of these are cleared again before the click
    // returns and could not be read afterwards.
    RegisterMenuWindow("TF_Htgl_Sele", [&] {
        Session& s = session();
        seen << "sele:" + s.ModuleCode + ":" + s.ContextCode + ":" + s.CurContractSn;
        // Plays the part of an editor that has created a contract. The first click comes with
        // "spddadd" and no number and gets HT0001; the second comes with "modi" and HT0001, and
        // the stub leaves the number alone.
        if (s.ModuleCode == QLatin1String("spddadd")) s.CurContractSn = "HT0001";
        return int(QDialog::Accepted);
    });
    RegisterMenuWindow("TF_Htgl_Chakan", [&] {
        seen << "chakan:" + session().ContextCode;
        return int(QDialog::Accepted);
    });
    RegisterMenuWindow("TF_Ckxlh", [&] {
        seen << "ckxlh:" + session().PickedKey + ":" + session().ContextCode;
        return int(QDialog::Accepted);
    });
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        EXPECT_TRUE(Drive::get<QPushButton>(&d, "btnHt")->isVisibleTo(&d));
        Drive::click(&d, "btnHt");
        EXPECT_EQ(Drive::get<QLabel>(&d, "LHtMsg")->text(), QStringLiteral("合同编号：HT0001"));
        Drive::click(&d, "btnHt");
        // The module code is emptied after the editor closes, so a window opened later does not
        // take it for its own.
        EXPECT_EQ(session().ModuleCode, "");
        // The viewer buttons used below work on the page of pending documents, so a line is
        // scanned and the sale saved first.
        scan(&d, "IMEI0001");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");

        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        Drive::click(&d, "btnShHt");
        // The two viewers leave the context differently: after the contract viewer it is "1", the
        // value the editor was opened with, while after the serial viewer it is empty.
        EXPECT_EQ(session().ContextCode, "1");
        Drive::click(&d, "btnShSerial");
        EXPECT_EQ(session().PickedKey, "");
        EXPECT_EQ(session().ContextCode, "");
        return int(QDialog::Rejected);
    });
    Modal().run(w);
    EXPECT_EQ(seen, (QStringList{"sele:spddadd:1:", "sele:modi:1:HT0001", "chakan:HT0001",
                                 "ckxlh:10010001:IMEI0001"}));
    EXPECT_EQ(value("select ht_sn from jxc_lsxsd"), "HT0001");
    // The contract row was inserted with nothing but its number, and the stub editor wrote nothing
    // to it. The document number and customer found here were therefore put in by saving the sale,
    // which links the two records in both directions.
    EXPECT_EQ(value("select gl_djh || ':' || ghs_sn from jxc_htgl"), value("select gl_djh from jxc_lsxsd") +
                                                                         ":" + session().CurCustomerSn);

    // Without the contract and serial windows the buttons do nothing.
    ClearMenuWindows();
    seen.clear();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        Drive::click(&d, "btnHt");
        // The contract of the sale saved in the first run does not carry over to the new one, and
        // without an editor no other is attached.
        EXPECT_EQ(Drive::get<QLabel>(&d, "LHtMsg")->text(), "");
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        Drive::click(&d, "btnShSerial");
        return int(QDialog::Rejected);
    });
    Modal().run(w);
    EXPECT_TRUE(seen.isEmpty());
}

// The same commands open the real contract windows: the editor takes the sale's customer and
// salesman and cannot change the unit; the viewer shows the contract the saved sale carries.
TEST_F(SaleLinks, ContractCommandsOpenTheContractWindows) {
    params("cs_ht=1");
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    // Declared outside the handlers because the sale window fills them and the editor and viewer,
    // opened later, compare against them.
    QString customer, salesman;
    modal.expect("TF_Spxs", [&](QDialog& d) {
        // Read inside the handler, when the sale window is open and the session holds its
        // customer.
        customer = value("select kh_name from jxc_khxx where kh_sn=?", {session().CurCustomerSn});
        salesman = Drive::get<QComboBox>(&d, "comUser")->currentText();
        modal.expect("TF_Htgl_Sele", [&](QDialog& e) {
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tunit")->text(), customer);
            EXPECT_FALSE(Drive::find(&e, "btnUnit")->isEnabled());
            EXPECT_EQ(Drive::get<QComboBox>(&e, "comUser")->currentText(), salesman);
            Drive::type(&e, "tname", QStringLiteral("零售合同"));
            Drive::key(&e, Qt::Key_F5);
            // Passes on the result the editor set itself on F5, so the sale sees an acceptance
            // only if the editor reached one.
            return e.result();
        });
        Drive::click(&d, "btnHt");
        // No contract was inserted in this test, so 100001 is a number the editor assigned.
        EXPECT_EQ(Drive::get<QLabel>(&d, "LHtMsg")->text(), QStringLiteral("合同编号：100001"));
        scan(&d, "IMEI0001");
        messages.expectAsk(kPendingSave, true, true);
        Drive::click(&d, "btnSave");

        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        modal.expect("TF_Htgl_Chakan", [&](QDialog& v) {
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblName")->text(), QStringLiteral("零售合同"));
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblUnit")->text(), customer);
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnShHt");
        return int(QDialog::Rejected);
    });
    Modal().run(w);
    // The checks inside a handler run only if its dialog opens, so the expectations are verified
    // before the database is read.
    modal.verify();
    EXPECT_EQ(value("select ht_sn from jxc_lsxsd"), "100001");
    EXPECT_EQ(value("select gl_djh from jxc_htgl"), value("select gl_djh from jxc_lsxsd"));
}

// "导出商品销售单到Excel(&X)" writes the entry grid to the chosen file.
TEST_F(SaleLinks, ExportWritesTheEntryLines) {
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    SavingFiles files;
    // The path is given without an extension; the file is looked for at the end with ".xls" added,
    // so the export has to append it.
    files.path = folder->path() + "/entry";
    modal.expect("TF_Spxs", [&](QDialog& d) {
        scan(&d, "IMEI0001");
        scan(&d, "6900002");
        // The chooser is replaced just for the export and restored right after it, because the
        // seam holds a pointer to a local object.
        SetUiSeams({nullptr, nullptr, &files});
        QAction* exp = w.importExportMenu()->findChild<QAction*>("actExportEntry");
        // findChild sees only actions owned by the menu. An action that was added to the menu but
        // belongs to another object is found through actions() instead.
        if (!exp)
            for (QAction* a : w.importExportMenu()->actions())
                if (a->objectName() == QLatin1String("actExportEntry")) exp = a;
        EXPECT_NE(exp, nullptr);
        // The test goes on after a failed EXPECT, and ASSERT cannot be used in a lambda that
        // returns a value, so the null case is guarded here.
        if (exp) exp->trigger();
        RestoreFileChooser();
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    Modal().run(w);
    EXPECT_EQ(files.seenFilter, "(*.xls)");
    EXPECT_TRUE(QFile::exists(files.path + ".xls"));
}

// The picker's right-click menus and Del key stage and drop lines as its buttons do.
TEST_F(SaleLinks, PickerMenusAndDeleteKey) {
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        modal.expect("TF_Spxs_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Spxs_Add&>(p);
            // Stages the current goods line through the first entry of the menu. The editor's
            // handler is queued on every call, because one expectation serves one opening.
            const auto stage = [&] {
                modal.expect("TF_Spxs_Sele", [&](QDialog& e) {
                    Drive::click(&e, "btnOK");
                    return int(QDialog::Accepted);
                });
                picker.goodsMenu()->actions().at(0)->trigger();
            };
            stage();
            // The second staging of the same goods asks first. After a yes the line is added
            // beside the first, not merged with it, which gives the two rows checked below.
            messages.expectAsk(QStringLiteral("该商品已添加，需要重复添加吗？"), true);
            stage();
            EXPECT_EQ(picker.chosen().rowCount(), 2);
            Drive::get<QTableView>(&p, "gridChosen")->setFocus();
            messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
            Drive::key(Drive::find(&p, "gridChosen"), Qt::Key_Delete);
            EXPECT_EQ(picker.chosen().rowCount(), 1);
            messages.expectAsk(QStringLiteral("您确定要删除当前全部商品吗！"), true);
            // The third entry drops all staged lines at once, and its question says so; Del asked
            // about the current line and took the count from 2 to 1.
            picker.chosenMenu()->actions().at(2)->trigger();
            EXPECT_EQ(picker.chosen().rowCount(), 0);
            Drive::click(&p, "btnCancel");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(w.lines().rowCount(), 0);
        return int(QDialog::Rejected);
    });
    Modal().run(w);
}

// Prices stay hidden from an operator who may not see them; with "按回车键开始查询" the search waits
// for Enter.
TEST_F(SaleLinks, PickerHidesPricesAndSearchesOnEnter) {
    params("cs_hcj=1, cs_jhzk=1, cs_hs=1");
    // The right sits in the shared parameters, not in the window, so the last line of the test
    // puts it back for the tests that follow.
    SysParams().CanSeeSalesPrice = false;
    TF_Spxs& w = WindowRegistry::get<TF_Spxs>();
    modal.expect("TF_Spxs", [&](QDialog& d) {
        modal.expect("TF_Spxs_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Spxs_Add&>(p);
            auto* goods = Drive::get<QTableView>(&p, "gridGoods");
            // Columns are looked up by field name, so the check holds if their order changes. The
            // stock quantity stays visible beside the hidden price.
            EXPECT_TRUE(goods->isColumnHidden(picker.list().columnOf("g_sj")));
            EXPECT_FALSE(goods->isColumnHidden(picker.list().columnOf("kc_sl")));
            auto* chosen = Drive::get<QTableView>(&p, "gridChosen");
            for (const char* f : {"ts_dj", "ts_dzl", "zhj", "ts_taxdj", "ts_zje"})
                EXPECT_TRUE(chosen->isColumnHidden(picker.chosen().columnOf(f))) << f;
            Drive::get<QLineEdit>(&p, "tKey")->setText(QStringLiteral("手机壳"));
            // Both goods are still listed although the key is already in the box; the filter to
            // one row comes with Return.
            EXPECT_EQ(picker.list().rowCount(), 2) << "no search before Enter";
            Drive::key(Drive::find(&p, "tKey"), Qt::Key_Return);
            EXPECT_EQ(picker.list().rowCount(), 1);
            Drive::click(&p, "btnCancel");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnAdd");
        return int(QDialog::Rejected);
    });
    Modal().run(w);
    SysParams().CanSeeSalesPrice = true;
}
