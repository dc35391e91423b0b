// The inventory windows reached the way the operator reaches them: the stock query under each of its
// rights from the main window, the transfer from its button through entry, picker, line editor,
// pending page, serial viewer, approval and cancellation.
#include "ckxlh.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "invfixture.h"
#include "kccx.h"
#include "kccx_cx.h"
#include "kcdb.h"
#include "kcdb_add.h"
#include "floatpanel.h"
#include "gridfooter.h"
#include "mainform.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {
class InventoryWindows : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    void TearDown() override {
        m_form.reset();
        ClearMenuWindows();
        InventoryTest::TearDown();
    }
    TF_MainForm& form() {
        if (!m_form) m_form = std::make_unique<TF_MainForm>();
        return *m_form;
    }
    std::unique_ptr<TF_MainForm> m_form;
    static void scan(QDialog* d, const QString& text) {
        Drive::type(d, "tBarcode", text);
        Drive::key(Drive::get<QLineEdit>(d, "tBarcode"), Qt::Key_Return);
    }
};
} // namespace

TEST_F(InventoryWindows, StockQueryOpensUnderEachOfItsRights) {
    struct Case {
        const char* button;
        const char* column;
        int position;
    };
    const Case cases[] = {{"btn_Menu1_Btn5", "cggl", 5}, {"img_Menu2_Cangku", "xsgl", 5}, {"btn_Menu3_Btn5", "kcgl", 6},
                          {"btn_Menu4_Btn5", "tjgl", 7}, {"img_Menu5_Cangku", "rcgl", 11}, {"img_Menu7_Cangku", "jbfl", 7}};
    loginWithRight("cggl", 5);
    const QString none(30, QLatin1Char('0'));
    TF_MainForm form;
    for (const Case& c : cases) {
        for (const char* col : {"cggl", "xsgl", "kcgl", "tjgl", "rcgl", "jbfl", "qtcz"})
            RunSql(QStringLiteral("update jxc_role set %1=? where r_sn='200001'").arg(col), {none});
        QString rights = none;
        rights[c.position - 1] = QLatin1Char('1');
        RunSql(QStringLiteral("update jxc_role set %1=? where r_sn='200001'").arg(c.column), {rights});
        LoadSystemParams();
        bool ran = false;
        modal.expect("TF_Kccx", [&](QDialog& d) {
            ran = true;
            auto& w = static_cast<TF_Kccx&>(d);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("当前库存查询"));
            EXPECT_EQ(Drive::get<QComboBox>(&d, "comCk1")->currentText(), QStringLiteral("所有仓库"));
            EXPECT_EQ(w.page(0).rowCount(), 2);
            // No cost right: the cost columns stay hidden, averages cannot be changed.
            auto* grid = Drive::get<QTableView>(&d, "gridStock");
            EXPECT_TRUE(grid->isColumnHidden(w.page(0).columnOf("cbjj")));
            EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnAvg")->isEnabled());
            // Stock at a past date, from the ledger, in the first warehouse.
            Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
            EXPECT_EQ(w.page(1).rowCount(), 2);
            Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(3);
            EXPECT_EQ(w.page(3).rowCount(), 4);
            return int(QDialog::Rejected);
        });
        form.MenuButtonClick(c.button);
        EXPECT_TRUE(ran) << c.button;
        modal.verify();
    }
    // Another window opening it checks the same rights.
    RunSql("update jxc_role set jbfl=? where r_sn='200001'", {none});
    LoadSystemParams();
    messages.expectInfo(MenuNoRightText(QStringLiteral("当前库存查询！")));
    EXPECT_FALSE(OpenMenuWindow("TF_Kccx")); // refused: nothing opened
    messages.verify();
}

// A clerk's transfer: a phone scanned by its serial and four cases picked through the line editor,
// saved pending, its serials viewed and approved from the pending page, then cancelled on the query page.
TEST_F(InventoryWindows, TransferFromTheMainWindowToTheLedgerAndBack) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Kcdb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kcdb&>(d);
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "DB26121610001");
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCkOut")->currentText(), QStringLiteral("主仓库"));
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCkIn")->currentText(), QStringLiteral("配件仓库"));
        scan(&d, "S1");
        messages.expectInfo(QStringLiteral("该串号的手机已经存在，不能重复添加！"));
        scan(&d, "S1");
        EXPECT_EQ(w.lines().rowCount(), 1);
        EXPECT_FALSE(Drive::get<QComboBox>(&d, "comCkOut")->isEnabled());

        modal.expect("TF_Kcdb_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Kcdb_Add&>(p);
            const int r = picker.list().find("g_sn", "C1");
            EXPECT_GE(r, 0);
            Drive::get<QTableView>(&p, "gridGoods")->setCurrentIndex(picker.list().index(r, 0));
            modal.expect("TF_Kcdb_Sele", [&](QDialog& e) {
                EXPECT_EQ(Drive::get<QLabel>(&e, "lblStock")->text(), "10");
                messages.expectInfo(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
                Drive::get<QLineEdit>(&e, "tsl")->setText("11");
                Drive::click(&e, "btnOK");
                Drive::get<QLineEdit>(&e, "tsl")->setText("4");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            EXPECT_EQ(picker.picked().rowCount(), 1);
            Drive::click(&p, "btnOK");
            return p.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(w.lines().rowCount(), 2);

        // The handler stands preset: nobody has to choose one before the first save.
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comUser")->currentIndex(), 0);
        EXPECT_FALSE(Drive::get<QComboBox>(&d, "comUser")->currentText().isEmpty());
        messages.expectInfo(QStringLiteral("请选择经办人！"));
        Drive::get<QComboBox>(&d, "comUser")->setCurrentIndex(-1);
        Drive::click(&d, "btnSave");
        Drive::get<QComboBox>(&d, "comUser")->setCurrentIndex(0);
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        Drive::click(&d, "btnSave");
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "DB26121610002");
        EXPECT_EQ(w.lines().rowCount(), 0);

        auto* pages = Drive::get<QTabWidget>(&d, "cxPage");
        pages->setCurrentIndex(1);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingLines().rowCount(), 2);
        if (w.pendingLines().rowCount() != 2) return int(QDialog::Rejected);
        modal.expect("TF_Ckxlh", [&](QDialog& v) {
            EXPECT_EQ(Drive::get<QLabel>(&v, "gsn")->text(), "P1");
            EXPECT_EQ(Drive::get<QLabel>(&v, "gname")->text(), QStringLiteral("手机"));
            EXPECT_EQ(Drive::get<QPlainTextEdit>(&v, "mSerials")->toPlainText(), "S1");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnShSerial");
        EXPECT_EQ(session().PickedKey, "");
        EXPECT_EQ(session().ContextCode, "");

        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？"), true, true);
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        EXPECT_EQ(value("select kc_sl || ':' || kc_cbj from jxc_kcsp where g_sn='P1' and ck_sn='100002'"), "2:550");

        pages->setCurrentIndex(2);
        EXPECT_EQ(w.queryList(0).rowCount(), 1);
        EXPECT_EQ(w.queryLines().rowCount(), 2);
        messages.expectAsk(CancelConfirmText("DB26121610001"), true);
        Drive::click(&d, "btnCxUncheck");
        EXPECT_EQ(w.queryList(0).rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn1");
    ASSERT_TRUE(ran);
    EXPECT_EQ(value("select db_status from jxc_kcdbd where gl_djh='DB26121610001'"), "0");
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='P1' and ck_sn='100002'"), "1");
    EXPECT_EQ(value("select ck_sn || ':' || t_sl from jxc_tkc where t_xlh='S1'"), "100001:1");
}

// The first save of a fresh window: the preset handler goes into the header, nobody picks one.
TEST_F(InventoryWindows, TransferSavesWithTheHandlerItPresets) {
    const QString first = value("select u_sn from jxc_user where u_kc<>0 order by id limit 1");
    ASSERT_FALSE(first.isEmpty());
    bool ran = false;
    modal.expect("TF_Kcdb", [&](QDialog& d) {
        ran = true;
        scan(&d, "S1");
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        Drive::click(&d, "btnSave");
        return int(QDialog::Rejected);
    });
    form().MenuButtonClick("btn_Menu3_Btn1");
    ASSERT_TRUE(ran);
    messages.verify();
    EXPECT_EQ(rows("select gl_djh, u_sn, db_status from jxc_kcdbd"),
              (QList<QStringList>{{"DB26121610001", first, "0"}}));
}

// The scan panel floats over the lines: it is dragged by its pictures and stays inside the page, it
// goes back to its place when the window is resized (388 from the top in a low window, else 150
// above the page's bottom), and its close button, its menu and the grid's menu hide and show it.
// The menu's tick opens the line editor on the line just scanned.
TEST_F(InventoryWindows, TransferScanPanelFloatsAndIsDragged) {
    bool ran = false;
    modal.expect("TF_Kcdb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kcdb&>(d);
        QWidget* panel = Drive::get<QWidget>(&d, "pnlBarcode");
        QWidget* page = Drive::get<QWidget>(&d, "cxTab1");
        EXPECT_EQ(panel->parentWidget(), page);
        EXPECT_TRUE(panel->isVisible());

        // A low window: the form is let down to it.
        d.setMinimumSize(0, 0);
        d.resize(900, 560);
        EXPECT_EQ(panel->pos(), QPoint(0, 388));
        d.resize(1000, 740);
        EXPECT_EQ(panel->pos(), QPoint(0, page->height() - 150));

        const QPoint before = panel->pos();
        Drive::drag(Drive::get<QWidget>(&d, "imgBarcode1"), QPoint(120, -90));
        EXPECT_EQ(panel->pos(), before + QPoint(120, -90));
        Drive::drag(Drive::get<QWidget>(&d, "imgBarcode2"), QPoint(-5000, 5000));
        EXPECT_EQ(panel->pos(), QPoint(0, page->height() - panel->height()));
        d.resize(1000, 760);
        EXPECT_EQ(panel->pos(), QPoint(0, page->height() - 150));

        // Hidden by its close button, shown again by the grid's menu, hidden by its own menu.
        Drive::click(&d, "btnCloseBarcode");
        EXPECT_FALSE(panel->isVisible());
        QMenu* gridMenu = nullptr;
        for (QMenu* m : d.findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->text().startsWith(QStringLiteral("增加商品"))) gridMenu = m;
        EXPECT_NE(gridMenu, nullptr);
        if (!gridMenu) return int(QDialog::Rejected);
        Drive::menuItem(gridMenu, QStringLiteral("显示条码输入面板(&T)"))->trigger();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(Drive::menuItem(gridMenu, QStringLiteral("隐藏条码输入面板(&T)")));
        QMenu* own = Drive::get<QToolButton>(&d, "btnBarcodeMenu")->menu();
        EXPECT_NE(own, nullptr);
        if (!own) return int(QDialog::Rejected);
        Drive::menuItem(own, QStringLiteral("隐藏条码输入面板(&Y)"))->trigger();
        EXPECT_FALSE(panel->isVisible());
        w.scanPanel().show();

        // With the tick set, a scanned line opens in the line editor at once.
        QAction* tick = Drive::menuItem(own, QStringLiteral("添加完商品后打开修改窗口(&Z)"));
        EXPECT_TRUE(tick->isCheckable());
        EXPECT_FALSE(tick->isChecked());
        tick->trigger();
        bool edited = false;
        modal.expect("TF_Kcdb_Sele", [&](QDialog& e) {
            edited = true;
            return int(e.result());
        });
        scan(&d, "S1");
        EXPECT_TRUE(edited);
        EXPECT_EQ(w.lines().rowCount(), 1);
        return int(QDialog::Rejected);
    });
    form().MenuButtonClick("btn_Menu3_Btn1");
    ASSERT_TRUE(ran);
}

// The sale's pending page shows the serials of a line in the same viewer, and hands nothing on.
TEST_F(InventoryWindows, SalePendingLineShowsItsSerials) {
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_status, ls_dhbz, a_name, ls_yfje, "
           "ls_sfje) values ('XS26121610001', '100001', '100001', '100001', '2026-12-16', 0, 0, 'admin', 900, 900)");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_dj, ls_zje, g_xlh, a_name) values ('XS26121610001', "
           "'P1', 1, 900, 900, 'S2', 'admin')");
    bool ran = false;
    modal.expect("TF_Spxs", [&](QDialog& d) {
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        modal.expect("TF_Ckxlh", [&](QDialog& v) {
            ran = true;
            EXPECT_EQ(Drive::get<QLabel>(&v, "gsn")->text(), "P1");
            EXPECT_EQ(Drive::get<QPlainTextEdit>(&v, "mSerials")->toPlainText(), "S2");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnShSerial");
        return int(QDialog::Rejected);
    });
    OpenMenuWindow("TF_Spxs");
    EXPECT_TRUE(ran);
    EXPECT_EQ(session().ContextCode, "");
}

// The stock page's own controls: the class panel filters, "全部" lists every class again, the find
// dialog's result (by supplier) replaces the rows and hands back its warehouse without re-running.
TEST_F(InventoryWindows, StockPageClassPanelFindAndAll) {
    RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values ('01', '手机类', 'SJL', 1, 3)");
    RunSql("update jxc_goods set gc_sn='0101', ghs_sn='100001' where g_sn='P1'");
    bool ran = false;
    modal.expect("TF_Kccx", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kccx&>(d);
        EXPECT_EQ(w.page(0).rowCount(), 2);
        // The total line: "合计：" under the code, the count under the name, each sum under its column.
        auto* footer = Drive::get<TGridFooter>(&d, "footStock");
        auto* grid = Drive::get<QTableView>(&d, "gridStock");
        const ListModel& m = w.page(0);
        EXPECT_EQ(footer->cell(m.columnOf("g_sn")), QStringLiteral("合计："));
        EXPECT_EQ(footer->cell(m.columnOf("g_name")), "2");
        EXPECT_EQ(footer->cell(m.columnOf("kcsl")), "14.00");
        for (const char* field : {"g_sn", "g_name", "kcsl", "xssl"}) {
            const int c = m.columnOf(field);
            const int x = grid->viewport()->mapTo(&d, QPoint(grid->horizontalHeader()->sectionViewportPosition(c), 0)).x();
            EXPECT_NEAR(footer->mapTo(&d, QPoint(footer->cellX(c), 0)).x(), x, 6) << field;
        }
        QTest::mouseClick(Drive::get<QLineEdit>(&d, "tClass1"), Qt::LeftButton);
        EXPECT_TRUE(Drive::get<QWidget>(&d, "pnlClass")->isVisible());
        auto* tree = Drive::get<QTreeWidget>(&d, "treeClass");
        const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("手机类"), Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty() || !tree->topLevelItemCount()) return int(QDialog::Rejected);
        // Leaves carry another image than the classes above them; the chosen class is bold and red.
        QTreeWidgetItem* root = tree->topLevelItem(0);
        EXPECT_EQ(tree->currentItem(), root);
        EXPECT_TRUE(root->font(0).bold());
        EXPECT_NE(found.first()->icon(0).pixmap(16).toImage(), root->icon(0).pixmap(16).toImage());
        tree->setCurrentItem(found.first());
        EXPECT_TRUE(found.first()->font(0).bold());
        EXPECT_EQ(found.first()->foreground(0).color(), QColor(Qt::red));
        EXPECT_FALSE(root->font(0).bold());
        Drive::click(&d, "btnClassOK");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tClass1")->text(), QStringLiteral("手机类"));
        EXPECT_EQ(w.page(0).rowCount(), 1);
        Drive::click(&d, "btnAll");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tClass1")->text(), QStringLiteral("所有类别"));
        EXPECT_EQ(w.page(0).rowCount(), 2);

        modal.expect("TF_Kccx_Cx", [&](QDialog& f) {
            auto& find = static_cast<TF_Kccx_Cx&>(f);
            Drive::get<QComboBox>(&f, "comCk")->setCurrentIndex(1); // 主仓库
            Drive::type(&f, "tGhs", "100001");
            EXPECT_TRUE(Drive::get<QWidget>(&f, "pnlGhs")->isVisible());
            EXPECT_EQ(find.suppliers().rowCount(), 1);
            Drive::click(&f, "btnGhsOK");
            Drive::click(&f, "btnOK");
            return f.result();
        });
        Drive::click(&d, "btnFind");
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCk1")->currentText(), QStringLiteral("主仓库"));
        EXPECT_EQ(w.page(0).rowCount(), 1);
        EXPECT_EQ(w.page(0).text(0, "g_sn"), "P1");
        EXPECT_EQ(w.page(0).text(0, "kcsl"), "3");
        return int(QDialog::Rejected);
    });
    form().MenuButtonClick("btn_Menu3_Btn5");
    EXPECT_TRUE(ran);
}

// Each page of the stock query reads the rows it shows page by page: the footer counts and sums
// every row of the result from the first page on, scrolling to the grid's end reads the next page, a
// header click on the serial page orders the whole result in the database, the catalogue's search
// finds goods on pages not read yet, and an export writes every row.
TEST_F(InventoryWindows, StockPagesReadPageByPage) {
    for (int i = 0; i < 40; ++i) {
        const QString sn = QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
        addGoods(sn, QStringLiteral("配件%1").arg(i), 2, 3);
        setStock(sn, A, 1, 2);
        ledgerRow("qc", "QC" + sn, sn, A, "2026-12-01", 1, 1, 2);
        addSerial(sn, A, "SN" + sn, 1);
    }
    RunSql("update jxc_goods set ghs_sn='100001'");
    bool ran = false;
    modal.expect("TF_Kccx", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kccx&>(d);
        const int all = value("select count(*) from jxc_goods g where g_sn<>'00000000' and exists "
                              "(select 1 from jxc_kcsp k where k.g_sn=g.g_sn and k.g_sn<>'00000000')")
                            .toInt();
        // A page longer than the grid shows, so that the grid scrolls.
        w.setPageRows(0, 30);
        for (int i = 1; i < 4; ++i)
            w.setPageRows(i, 10);
        d.resize(1000, 640);
        w.btnCx1Click();
        EXPECT_EQ(w.page(0).loadedCount(), 30);
        EXPECT_EQ(w.listTotal(0), all);
        auto* footer = Drive::get<TGridFooter>(&d, "footStock");
        EXPECT_EQ(footer->cell(w.page(0).columnOf("g_name")), QString::number(all));
        const QString stock = num("select sum(kc_sl) from jxc_kcsp where g_sn<>'00000000'");
        EXPECT_EQ(Decimal::fromString(footer->cell(w.page(0).columnOf("kcsl"))).toString(), stock);
        QScrollBar* bar = Drive::get<QTableView>(&d, "gridStock")->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        EXPECT_EQ(w.page(0).loadedCount(), all);
        EXPECT_EQ(footer->cell(w.page(0).columnOf("g_name")), QString::number(all));
        // Back from the average-cost dialog the list is read again and the same goods stays chosen,
        // though it lies beyond the first page.
        auto* stockGrid = Drive::get<QTableView>(&d, "gridStock");
        stockGrid->setCurrentIndex(w.page(0).index(w.page(0).find("g_sn", "G039"), 0));
        modal.expect("TF_Kccx_Jj", [&](QDialog&) { return int(QDialog::Rejected); });
        Drive::click(&d, "btnAvg");
        EXPECT_EQ(w.page(0).text(stockGrid->currentIndex().row(), "g_sn"), "G039");

        // Stock at a date, the same way.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(1);
        EXPECT_EQ(w.page(1).loadedCount(), 10);
        EXPECT_EQ(w.listTotal(1), value("select count(distinct g_sn) from jxc_goodslist where ck_sn=? and g_sn<>'00000000'", {A}).toInt());

        // The catalogue: the search reaches a goods item far beyond the first page.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(2);
        EXPECT_EQ(w.page(2).loadedCount(), 10);
        Drive::type(&d, "tKey3", "g039");
        EXPECT_EQ(w.page(2).rowCount(), 1);
        EXPECT_EQ(w.page(2).text(0, "g_sn"), "G039");
        EXPECT_EQ(Drive::get<TGridFooter>(&d, "footGoods")->cell(w.page(2).columnOf("g_name")), "1");

        // The serials: the header click orders all of them, not the page read.
        Drive::get<QTabWidget>(&d, "cxPage")->setCurrentIndex(3);
        const int serials = value("select count(*) from jxc_tkc where t_sl>0").toInt();
        EXPECT_EQ(w.page(3).loadedCount(), 10);
        EXPECT_EQ(w.listTotal(3), serials);
        QHeaderView* header = Drive::get<QTableView>(&d, "gridSerials")->horizontalHeader();
        const int serialColumn = w.page(3).columnOf("t_xlh");
        emit header->sectionClicked(serialColumn);
        emit header->sectionClicked(serialColumn); // the second click turns the order round
        EXPECT_EQ(w.page(3).text(0, "t_xlh"),
                  value("select t_xlh from jxc_tkc where t_sl>0 order by t_xlh desc limit 1"));
        EXPECT_EQ(w.page(3).loadedCount(), 10);
        w.readWholeList(3);
        EXPECT_EQ(w.page(3).loadedCount(), serials);
        return int(QDialog::Rejected);
    });
    form().MenuButtonClick("btn_Menu3_Btn5");
    EXPECT_TRUE(ran);
}

// The pending page from the business analysis ("yyfx" opens it on that page): approval from the
// list's menu, redating through the date dialog, and the last line's deletion taking the document.
TEST_F(InventoryWindows, PendingTransfersFromAnotherWindow) {
    const auto pending = [](const QString& no, const QString& goods) {
        RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq, u_sn, "
               "a_name) values (?, '100001', '100002', '2026-12-16', 0, '', '', '100001', 'admin')",
               {no});
        RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name, g_xlh) values (?, ?, 1, 5, "
               "20, 5, 'admin', '')",
               {no, goods});
    };
    pending("DB26121610001", "C1");
    pending("DB26121610002", "C1");
    session().OpenerCode = "yyfx";
    bool ran = false;
    modal.expect("TF_Kcdb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Kcdb&>(d);
        EXPECT_EQ(Drive::get<QTabWidget>(&d, "cxPage")->currentIndex(), 1);
        EXPECT_EQ(w.pendingList().rowCount(), 2);
        auto* list = Drive::get<QTableView>(&d, "cxGrid2View");
        // Newest first: the second document is on top.
        EXPECT_EQ(w.pendingList().text(0, "gl_djh"), "DB26121610002");
        messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
        w.pendingMenu()->findChild<QAction*>("actCheck")->trigger();
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(value("select db_status from jxc_kcdbd where gl_djh='DB26121610002'"), "1");

        list->setCurrentIndex(w.pendingList().index(0, 1));
        modal.expect("TF_ModiDate", [&](QDialog& m) {
            Drive::get<QDateEdit>(&m, "dateCg")->setDate(QDate(2026, 12, 18));
            EXPECT_EQ(Drive::get<QLabel>(&m, "gldjh")->text(), "DB26121810001");
            Drive::click(&m, "btnSave");
            return m.result();
        });
        Drive::click(&d, "btnShModiDate");
        EXPECT_EQ(w.pendingList().text(0, "gl_djh"), "DB26121810001");
        EXPECT_EQ(w.pendingList().text(0, "db_dbrq"), "2026-12-18");
        EXPECT_EQ(value("select count(*) from jxc_dbsp where gl_djh='DB26121810001'"), "1");

        messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
        Drive::click(&d, "btnShDele");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnShAdd")->isEnabled());
        return int(QDialog::Rejected);
    });
    OpenMenuWindow("TF_Kcdb");
    session().OpenerCode.clear();
    EXPECT_TRUE(ran);
    EXPECT_EQ(value("select count(*) from jxc_kcdbd"), "1");

    // Without the transfer right no opener gets the window.
    loginWithRight("cggl", 5);
    messages.expectInfo(MenuNoRightText(QStringLiteral("库存调拨！")));
    OpenMenuWindow("TF_Kcdb");
    messages.verify();
}
