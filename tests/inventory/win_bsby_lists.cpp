// The loss and overflow window from its main-window button: each kind entered, approved on the
// pending page and cancelled on the query page with every table it touches compared row by row; the
// refusals the window shows; the pending page's line changes, redating, print and export; the query
// page's views, query dialog, prints, export and document preview.
#include "bsby.h"
#include "bsby_add.h"
#include "core/bsby.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "invfixture.h"
#include "listreport.h"
#include "mainform.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "report.h"
#include "session.h"
#include "transaction.h"
#include "windowcatalog.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>

using namespace inventory;

namespace {
const QString kPendingQuestion = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？");

class SavingChooser : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        filters << filter;
        return path;
    }
    QString path;
    QStringList filters;
};

class AdjustWindow : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
        // The templates as the program folder ships them.
        QDir().mkpath(ProgramPath("report"));
        for (const char* t : {"bsby", "bsby2"})
            QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/%1.vrt").arg(QLatin1String(t)),
                        ProgramPath(QStringLiteral("report/%1.vrt").arg(QLatin1String(t))));
    }
    void TearDown() override {
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        InventoryTest::TearDown();
    }

    // Every table a loss or overflow writes, whole rows.
    static QMap<QString, QList<QStringList>> tables() {
        QMap<QString, QList<QStringList>> t;
        for (const char* name : {"jxc_kcsp", "jxc_kcjs", "jxc_goodslist", "jxc_tkc", "jxc_goods", "jxc_yyfy",
                                 "jxc_bsd", "jxc_bssp", "jxc_byd", "jxc_bysp"})
            t[QString::fromLatin1(name)] = rows(QStringLiteral("select * from %1 order by id").arg(name));
        return t;
    }

    // In the open window: picks each (goods, quantity, serials) through the picker and its line editor.
    void pick(QDialog& d, const QList<std::tuple<QString, QString, QString>>& lines) {
        modal.expect("TF_Bsby_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Bsby_Add&>(p);
            for (const auto& line : lines) {
                const QString goods = std::get<0>(line), qty = std::get<1>(line), serials = std::get<2>(line);
                const int r = picker.list().find("g_sn", goods);
                EXPECT_GE(r, 0) << goods.toStdString();
                Drive::get<QTableView>(&p, "gridGoods")->setCurrentIndex(picker.list().index(r, 0));
                modal.expect("TF_Bsby_Sele", [&](QDialog& e) {
                    if (!serials.isEmpty())
                        Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText(serials);
                    else
                        Drive::get<QLineEdit>(&e, "tsl")->setText(qty);
                    Drive::click(&e, "btnOK");
                    return e.result();
                });
                Drive::click(&p, "btnAddSel");
            }
            Drive::click(&p, "btnOK");
            return p.result();
        });
        Drive::click(&d, "btnAdd");
    }

    // A pending document saved through the core, as the entry page would.
    QString pending(Adjust k, const QString& date, const QString& goods, int qty, const QString& note = {},
                    const QString& warehouse = QStringLiteral("100001")) {
        ClearPickedLines();
        AdjustLineEdit e;
        e.kind = k;
        e.mode = LineMode::NewPick;
        e.goodsSn = goods;
        e.warehouse = warehouse;
        e.qty = qty;
        EXPECT_TRUE(ApplyAdjustLine(e).ok);
        const QString no = DrawEntryDocNo(AdjustKindOf(k).tables, date);
        const QString moved = CopyAdjustPicked(k, no, date, warehouse, true);
        messages.expectAsk(kPendingQuestion, true, true);
        EXPECT_TRUE(SaveAdjust({k, moved, warehouse, "100001", date, note}).saved);
        messages.verify();
        return moved;
    }

    void openWindow(const std::function<void(TF_Bsby&)>& script) {
        TF_MainForm form;
        bool ran = false;
        modal.expect("TF_Bsby", [&](QDialog& d) {
            ran = true;
            script(static_cast<TF_Bsby&>(d));
            return int(QDialog::Rejected);
        });
        form.MenuButtonClick("btn_Menu3_Btn3");
        ASSERT_TRUE(ran);
        messages.verify();
    }

    // The summary's goods and quantities.
    static QList<QStringList> rowsOf(const ListModel& m) {
        QList<QStringList> r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << QStringList{m.text(i, "g_sn"), Decimal::fromVariant(m.value(i, "sl")).toString()};
        return r;
    }
    static void chooseFiles(FileChooser* files) {
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, files ? files : &plain});
    }

    RecordingReportPrinting printing;
};
} // namespace

// A loss of a phone by serial and three cases, and an overflow of a new phone and three cases: each
// saved pending, approved from the pending page's right-click menu and cancelled on the query page.
// The approval's rows are checked; after the cancellation every table is as it was before the
// approval, row for row (the found phone keeps its serial row, out of stock).
TEST_F(AdjustWindow, EachKindApprovedAndCancelled) {
    struct Case {
        int kind;
        QString no, serial, flag;
        QString stockP1, stockC1;   // kc_sl in A after approval
        QString serialState;        // t_sl of the serial after approval
        QList<QStringList> expense; // fy_lx, fy_je, fy_note, fy_flag
    };
    const Case cases[] = {
        {0,
         "BS26121610001",
         "S1",
         "bs",
         "2",
         "7",
         "0",
         {{QStringLiteral("费用"), "-515", QStringLiteral("报损单BS26121610001成本差额"), "1"}}},
        {1,
         "BY26121610001",
         "S7",
         "by",
         "4",
         "13",
         "1",
         {{QStringLiteral("收入"), "515", QStringLiteral("报溢单BY26121610001成本差额"), "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no.toStdString());
        openWindow([&](TF_Bsby& w) {
            Drive::get<QComboBox>(&w, "comDjlx")->setCurrentIndex(c.kind);
            EXPECT_EQ(Drive::get<QLabel>(&w, "gldjh")->text(), c.no);
            pick(w, {{"P1", "1", c.serial}, {"C1", "3", ""}});
            EXPECT_EQ(w.lines().rowCount(), 2);
            messages.expectAsk(kPendingQuestion, true, true);
            Drive::click(&w, "btnSave");
            const auto before = tables();

            Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(1);
            ASSERT_EQ(w.pendingList().rowCount(), 1);
            EXPECT_EQ(w.pendingLines().rowCount(), 2);
            messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
            w.pendingMenu()->findChild<QAction*>("actCheck")->trigger();
            EXPECT_EQ(w.pendingList().rowCount(), 0);
            EXPECT_EQ(
                rows("select gl_flag, g_sn, ck_sn, gl_sl, gl_zje, g_xlh from jxc_goodslist where gl_djh=? "
                     "order by id",
                     {c.no}),
                (QList<QStringList>{{c.flag, "P1", A, c.kind ? "1" : "-1", c.kind ? "500" : "-500", c.serial},
                                    {c.flag, "C1", A, c.kind ? "3" : "-3", c.kind ? "15" : "-15", ""}}));
            EXPECT_EQ(rows("select g_sn, kc_sl, kc_zsl from jxc_kcsp where ck_sn=? and g_sn in ('P1','C1') "
                           "order by g_sn",
                           {A}),
                      (QList<QStringList>{{"C1", c.stockC1, c.stockC1}, {"P1", c.stockP1, c.stockP1}}));
            EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh=? and ck_sn=?", {c.serial, A}),
                      c.serialState);
            EXPECT_EQ(rows("select fy_lx, fy_je, fy_note, fy_flag from jxc_yyfy where gl_djh=?", {c.no}),
                      c.expense);

            Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(2);
            Drive::get<QComboBox>(&w, "comCxKind")->setCurrentIndex(c.kind);
            ASSERT_EQ(w.queryList(0).rowCount(), 1);
            EXPECT_EQ(w.queryLines().rowCount(), 2);
            messages.expectAsk(CancelConfirmText(c.no), true);
            Drive::click(&w, "btnCxUncheck");
            EXPECT_EQ(w.queryList(0).rowCount(), 0);

            auto after = tables();
            if (c.kind == 1) {
                // The found phone's row stays, out of stock: its history is kept.
                QList<QStringList>& serials = after["jxc_tkc"];
                const auto found = std::find_if(serials.begin(), serials.end(),
                                                [](const QStringList& r) { return r.contains("S7"); });
                ASSERT_NE(found, serials.end());
                EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='S7'"), "0");
                serials.erase(found);
            }
            for (auto it = before.begin(); it != before.end(); ++it)
                EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        });
        // Cleared for the next kind.
        RunSql("delete from jxc_bsd");
        RunSql("delete from jxc_bssp");
        RunSql("delete from jxc_byd");
        RunSql("delete from jxc_bysp");
    }
}

// What the window refuses, each with its text and nothing written.
TEST_F(AdjustWindow, Refusals) {
    openWindow([&](TF_Bsby& w) {
        const auto untouched = tables();
        messages.expectInfo(QStringLiteral("请选择商品！"));
        Drive::click(&w, "btnSave");

        pick(w, {{"C1", "11", ""}});
        Drive::get<QComboBox>(&w, "comUser")->setCurrentIndex(-1);
        messages.expectInfo(QStringLiteral("请选择经办人！"));
        Drive::click(&w, "btnSave");
        Drive::get<QComboBox>(&w, "comUser")->setCurrentIndex(0);
        // More written off than the warehouse holds, negative stock refused.
        messages.expectInfo(QStringLiteral("不能报损"), true);
        Drive::click(&w, "btnSave");
        EXPECT_EQ(value("select count(*) from jxc_bsd"), "0");

        // A negative quantity in the line editor.
        modal.expect("TF_Bsby_Sele", [&](QDialog& e) {
            messages.expectInfo(QStringLiteral("数量必须大于0，重新输入！"));
            Drive::get<QLineEdit>(&e, "tsl")->setText("-2");
            Drive::click(&e, "btnOK");
            return int(QDialog::Rejected);
        });
        Drive::get<QTableView>(&w, "cxGrid1View")->setCurrentIndex(w.lines().index(0, 1));
        Drive::click(&w, "btnModi");
        EXPECT_EQ(Decimal::fromVariant(w.lines().value(0, "sl")).toString(), "11");

        messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
        Drive::click(&w, "btnDele");
        EXPECT_EQ(w.lines().rowCount(), 0);
        EXPECT_EQ(tables(), untouched);

        // An overflow of a serial that is in stock elsewhere.
        Drive::get<QComboBox>(&w, "comDjlx")->setCurrentIndex(1);
        modal.expect("TF_Bsby_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Bsby_Add&>(p);
            Drive::get<QTableView>(&p, "gridGoods")
                ->setCurrentIndex(picker.list().index(picker.list().find("g_sn", "P1"), 0));
            modal.expect("TF_Bsby_Sele", [&](QDialog& e) {
                messages.expectInfo(QStringLiteral("S9"), true);
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("S9");
                Drive::click(&e, "btnOK");
                return int(QDialog::Rejected);
            });
            Drive::click(&p, "btnAddSel");
            EXPECT_EQ(picker.picked().rowCount(), 0);
            return int(QDialog::Rejected);
        });
        Drive::click(&w, "btnAdd");
        EXPECT_EQ(tables(), untouched);
    });
}

// "审核全部" shows the one refusal of the stocktake guard and approves the other document; the
// cancellation is refused on the summary view and, for an overflow whose goods have left since,
// by the stock.
TEST_F(AdjustWindow, ApproveAllAndCancellationRefusals) {
    const QString early = pending(Adjust::Loss, "2026-12-05", "C1", 1);
    const QString late = pending(Adjust::Overflow, "2026-12-16", "C1", 2);
    RunSql(
        "insert into jxc_kcpd (gl_djh, pd_rq, pd_status, ck_sn) values ('PD26121010001', '2026-12-10', 1, ?)",
        {A});
    openWindow([&](TF_Bsby& w) {
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(1);
        ASSERT_EQ(w.pendingList().rowCount(), 2);
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？"), true, true);
        messages.expectInfo(QStringLiteral("在单据‘") + early + QStringLiteral("’之后已做过盘点"), true);
        Drive::click(&w, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingList().text(0, "gl_djh"), early);
        EXPECT_EQ(value("select by_status from jxc_byd where gl_djh=?", {late}), "1");

        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(2);
        Drive::get<QComboBox>(&w, "comCxKind")->setCurrentIndex(1);
        Drive::get<QRadioButton>(&w, "rbSum")->setChecked(true);
        messages.expectInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        Drive::click(&w, "btnCxUncheck");
        Drive::get<QRadioButton>(&w, "rbDocs")->setChecked(true);

        // The 12 cases of A went down to 1 since the overflow of 2.
        RunSql("update jxc_kcsp set kc_sl=1, kc_zsl=1 where g_sn='C1' and ck_sn=?", {A});
        const auto before = tables();
        messages.expectAsk(CancelConfirmText(late), true);
        messages.expectInfo(QStringLiteral("库存不足"), true);
        Drive::click(&w, "btnCxUncheck");
        EXPECT_EQ(tables(), before);
        EXPECT_EQ(w.queryList(0).rowCount(), 1);
    });
}

// Without the approval right the approval and cancellation buttons are off; without the date right
// the redating; without the cost right the prices are hidden, the query cannot print and documents
// print without prices.
TEST_F(AdjustWindow, RightsShapeTheWindow) {
    pending(Adjust::Loss, "2026-12-16", "C1", 1);
    loginWithRight("kcgl", 3);
    openWindow([&](TF_Bsby& w) {
        for (const char* name : {"btnShAll", "btnCxUncheck", "btnShModiDate", "btnCxPrint"})
            EXPECT_FALSE(Drive::get<QPushButton>(&w, name)->isEnabled()) << name;
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(1);
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        const QTableView* lines = Drive::get<QTableView>(&w, "cxGrid3View");
        EXPECT_TRUE(lines->isColumnHidden(w.pendingLines().columnOf("dj")));
        EXPECT_TRUE(lines->isColumnHidden(w.pendingLines().columnOf("zje")));
        // The right-click approval asks nothing and approves nothing.
        w.pendingMenu()->findChild<QAction*>("actCheck")->trigger();
        EXPECT_EQ(value("select bs_status from jxc_bsd"), "0");
        Drive::click(&w, "btnShView");
        ASSERT_EQ(printing.jobs.size(), 1);
        EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("bsby2.vrt"))
            << printing.jobs[0].templateFile.toStdString();
    });
}

// The pending page: search by number or note, lines added, changed and deleted (the last line takes
// the document with it), a new date with a new number, the list printed and exported.
TEST_F(AdjustWindow, PendingPage) {
    const QString bs = pending(Adjust::Loss, "2026-12-16", "C1", 1, QStringLiteral("摔坏"));
    const QString by = pending(Adjust::Overflow, "2026-12-16", "C1", 2, QStringLiteral("多出"));
    openWindow([&](TF_Bsby& w) {
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(1);
        EXPECT_EQ(w.pendingList().rowCount(), 2);
        Drive::get<QLineEdit>(&w, "tShKey")->setText(QStringLiteral("摔坏"));
        Drive::click(&w, "btnShSearch");
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingList().text(0, "gl_djh"), bs);
        Drive::get<QLineEdit>(&w, "tShKey")->setText(by);
        Drive::key(&w, Qt::Key_F2);
        ASSERT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingList().text(0, "kind_name"), QStringLiteral("商品报溢"));

        // A goods added to the pending overflow through the picker, then changed in the editor.
        modal.expect("TF_Bsby_Add", [&](QDialog& p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("增加商品(商品报溢)"));
            auto& picker = static_cast<TF_Bsby_Add&>(p);
            Drive::get<QTableView>(&p, "gridGoods")
                ->setCurrentIndex(picker.list().index(picker.list().find("g_sn", "P1"), 0));
            modal.expect("TF_Bsby_Sele", [&](QDialog& e) {
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("S7\r\nS8");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            Drive::click(&p, "btnOK");
            return p.result();
        });
        Drive::click(&w, "btnShAdd");
        EXPECT_EQ(session().SubModuleCode, "bsby");
        EXPECT_EQ(
            rows("select g_sn, by_sl, by_dj, by_zje, g_xlh from jxc_bysp where gl_djh=? order by id", {by}),
            (QList<QStringList>{{"C1", "2", "5", "10", ""}, {"P1", "2", "500", "1000", "S7\r\nS8"}}));
        Drive::get<QTableView>(&w, "cxGrid3View")->setCurrentIndex(w.pendingLines().index(0, 1));
        modal.expect("TF_Bsby_Sele", [&](QDialog& e) {
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "2");
            Drive::get<QLineEdit>(&e, "tsl")->setText("4");
            Drive::click(&e, "btnOK");
            return e.result();
        });
        Drive::click(&w, "btnShModi");
        EXPECT_EQ(rows("select by_sl, by_zje from jxc_bysp where gl_djh=? and g_sn='C1'", {by}),
                  (QList<QStringList>{{"4", "20"}}));

        // A new date gives a number of that date; the one proposed is taken by another operator's lines.
        RunSql(
            "insert into jxc_bysp (gl_djh, g_sn, by_sl, a_name) values ('BY26121810001', 'C1', 1, 'other')");
        modal.expect("TF_ModiDate", [&](QDialog& m) {
            Drive::get<QDateEdit>(&m, "dateCg")->setDate(QDate(2026, 12, 18));
            Drive::click(&m, "btnSave");
            return m.result();
        });
        Drive::click(&w, "btnShModiDate");
        RunSql("delete from jxc_bysp where a_name='other'");
        ASSERT_EQ(w.pendingList().rowCount(), 0); // the search key no longer matches
        EXPECT_EQ(rows("select gl_djh, by_byrq from jxc_byd"),
                  (QList<QStringList>{{"BY26121810002", "2026-12-18"}}));
        EXPECT_EQ(value("select count(*) from jxc_bysp where gl_djh='BY26121810002'"), "2");

        // The list printed and exported.
        Drive::get<QLineEdit>(&w, "tShKey")->clear();
        Drive::click(&w, "btnShSearch");
        ASSERT_EQ(w.pendingList().rowCount(), 2);
        Drive::click(&w, "btnShPrint");
        ASSERT_EQ(printing.jobs.size(), 1);
        EXPECT_TRUE(printing.jobs[0].preview);
        EXPECT_EQ(printing.jobs[0].dataSets.value(kListSet).rowCount(), 2);
        const QString printed = printing.jobs[0].document.plainText();
        EXPECT_TRUE(printed.contains(QStringLiteral("待审核报损报溢单"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("单据数：2"))) << printed.toStdString();
        SavingChooser files;
        files.path = folder->path() + "/pending.xls";
        chooseFiles(&files);
        Drive::click(&w, "btnShExport");
        chooseFiles(nullptr);
        EXPECT_EQ(files.filters, QStringList{"(*.xls)"});
        EXPECT_GT(QFileInfo(files.path).size(), 0);

        // The loss loses its only line and with it the document.
        const int r = w.pendingList().find("gl_djh", bs);
        Drive::get<QTableView>(&w, "cxGrid2View")->setCurrentIndex(w.pendingList().index(r, 1));
        messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
        Drive::click(&w, "btnShDele");
        EXPECT_EQ(value("select count(*) from jxc_bsd"), "0");
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        // The overflow deleted whole.
        messages.expectAsk(QStringLiteral("您确定要删除“待审核”单据吗！"), true);
        Drive::click(&w, "btnShDelDoc");
        EXPECT_EQ(value("select count(*) from jxc_byd"), "0");
        EXPECT_EQ(value("select count(*) from jxc_bysp"), "0");
    });
    EXPECT_EQ(
        value("select count(*) from jxc_log where log_note like ?", {QStringLiteral("删除未审核商品报%")}),
        "3");
}

// The query page: the three views with their footers, the query dialog's warehouse, handler and
// stocktake-only filters, the prints with their titles and range, the export and the preview of a
// stored document.
TEST_F(AdjustWindow, QueryPage) {
    const QString a1 = pending(Adjust::Loss, "2026-12-15", "C1", 2, QStringLiteral("盘点库存报损"));
    const QString a2 = pending(Adjust::Loss, "2026-12-16", "C1", 1);
    setStock("C1", B, 5, 6);
    const QString b1 = pending(Adjust::Loss, "2026-12-16", "C1", 3, QString(), B);
    for (const QString& no : {a1, a2, b1})
        ASSERT_TRUE(
            ApproveAdjust(Adjust::Loss, value("select id from jxc_bsd where gl_djh=?", {no}).toLongLong())
                .ok);
    openWindow([&](TF_Bsby& w) {
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(2);
        EXPECT_EQ(Drive::get<QDateEdit>(&w, "date1")->date(), QDate(2026, 12, 1));
        EXPECT_EQ(w.queryList(0).rowCount(), 3);
        EXPECT_EQ(w.queryList(0).text(0, "gl_djh"), b1);
        Drive::get<QRadioButton>(&w, "rbSum")->setChecked(true);
        // The stocktake loss is left out of the summary.
        EXPECT_EQ(rowsOf(w.queryList(1)), (QList<QStringList>{{"C1", "4"}}));
        Drive::get<QRadioButton>(&w, "rbDetail")->setChecked(true);
        EXPECT_EQ(w.queryList(2).rowCount(), 3);

        // Warehouse B only.
        modal.expect("TF_Bsby_Cx", [&](QDialog& q) {
            EXPECT_EQ(q.windowTitle(), QStringLiteral("库存报损查询"));
            auto* ck = Drive::get<QComboBox>(&q, "comCk");
            EXPECT_EQ(ck->itemText(0), QStringLiteral("所有仓库"));
            EXPECT_EQ(Drive::get<QComboBox>(&q, "comUser")->itemText(0), QStringLiteral("所有经办人"));
            ck->setCurrentIndex(ck->findText(QStringLiteral("配件仓库")));
            Drive::click(&q, "btnOK");
            return q.result();
        });
        Drive::click(&w, "btnCxFilter");
        ASSERT_EQ(w.queryList(2).rowCount(), 1);
        EXPECT_EQ(w.queryList(2).text(0, "gl_djh"), b1);

        // Only the stocktake losses, every warehouse.
        modal.expect("TF_Bsby_Cx", [&](QDialog& q) {
            Drive::get<QCheckBox>(&q, "chkPd")->setChecked(true);
            Drive::click(&q, "btnOK");
            return q.result();
        });
        Drive::get<QRadioButton>(&w, "rbSum")->setChecked(true);
        Drive::click(&w, "btnCxFilter");
        EXPECT_EQ(rowsOf(w.queryList(1)), (QList<QStringList>{{"C1", "2"}}));
        // The dialog left without confirming changes nothing.
        modal.expect("TF_Bsby_Cx", [&](QDialog& q) {
            Drive::click(&q, "btnExit");
            return q.result();
        });
        Drive::click(&w, "btnCxFilter");
        EXPECT_EQ(rowsOf(w.queryList(1)), (QList<QStringList>{{"C1", "2"}}));

        Drive::click(&w, "btnCxPrint");
        ASSERT_EQ(printing.jobs.size(), 1);
        EXPECT_EQ(printing.jobs[0].variables.value("bTitle"), QStringLiteral("商品报损汇总表"));
        EXPECT_EQ(printing.jobs[0].variables.value("date1"), "2026-12-01");
        EXPECT_EQ(printing.jobs[0].variables.value("date2"), "2026-12-16");
        EXPECT_EQ(printing.jobs[0].dataSets.value(kListSet).rowCount(), 1);

        // Leaving and entering the page clears the dialog's filters.
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(1);
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(2);
        EXPECT_EQ(w.queryList(0).rowCount(), 3);
        Drive::click(&w, "btnCxPrint");
        ASSERT_EQ(printing.jobs.size(), 2);
        EXPECT_EQ(printing.jobs[1].variables.value("bTitle"), QStringLiteral("商品报损单据表"));
        EXPECT_TRUE(printing.jobs[1].document.plainText().contains(QStringLiteral("单据数：3")));

        // The selected document previewed through its template, with its header and lines.
        Drive::click(&w, "btnCxView");
        ASSERT_EQ(printing.jobs.size(), 3);
        const auto& doc = printing.jobs[2];
        EXPECT_TRUE(doc.templateFile.endsWith("bsby.vrt")) << doc.templateFile.toStdString();
        EXPECT_EQ(doc.variables.value("title"), QStringLiteral("商品报损单"));
        EXPECT_EQ(doc.variables.value("ckName"), QStringLiteral("配件仓库"));
        EXPECT_EQ(doc.dataSets.value(kDocLinesSet).rowCount(), 1);
        EXPECT_EQ(Decimal::fromVariant(doc.dataSets.value(kDocLinesSet).value(0, "sl")).toString(), "3");

        SavingChooser files;
        files.path = folder->path() + "/docs.xls";
        chooseFiles(&files);
        Drive::click(&w, "btnCxExport");
        chooseFiles(nullptr);
        EXPECT_GT(QFileInfo(files.path).size(), 0);

        // The overflow kind has no documents; its dialog speaks of overflows.
        Drive::get<QComboBox>(&w, "comCxKind")->setCurrentIndex(1);
        EXPECT_EQ(w.queryList(0).rowCount(), 0);
        modal.expect("TF_Bsby_Cx", [&](QDialog& q) {
            EXPECT_EQ(q.windowTitle(), QStringLiteral("库存报溢查询"));
            EXPECT_EQ(Drive::get<QCheckBox>(&q, "chkPd")->text(), QStringLiteral("只查询盘点报溢商品"));
            return int(QDialog::Rejected);
        });
        Drive::click(&w, "btnCxFilter");
    });
}

// The entry page prints and previews the unsaved document through its template.
TEST_F(AdjustWindow, EntryPagePrints) {
    openWindow([&](TF_Bsby& w) {
        pick(w, {{"C1", "2", ""}});
        Drive::get<QLineEdit>(&w, "tnote")->setText(QStringLiteral("破损"));
        w.findChild<QPushButton*>("btnPrint")->menu()->actions().at(1)->trigger();
        ASSERT_EQ(printing.jobs.size(), 1);
        const auto& job = printing.jobs[0];
        EXPECT_TRUE(job.preview);
        EXPECT_TRUE(job.templateFile.endsWith("bsby.vrt")) << job.templateFile.toStdString();
        EXPECT_EQ(job.variables.value("title"), QStringLiteral("商品报损单"));
        EXPECT_EQ(job.variables.value("jhDate"), "2026-12-16");
        EXPECT_EQ(job.variables.value("dNote"), QStringLiteral("破损"));
        EXPECT_EQ(job.dataSets.value(kDocLinesSet).rowCount(), 1);
        w.findChild<QPushButton*>("btnPrint")->menu()->actions().at(0)->trigger();
        ASSERT_EQ(printing.jobs.size(), 2);
        EXPECT_FALSE(printing.jobs[1].preview);
        EXPECT_TRUE(printing.jobs[1].options.showDialog);

        // A new entry date renumbers the unsaved lines.
        Drive::get<QDateEdit>(&w, "dateCg")->setDate(QDate(2026, 12, 18));
        EXPECT_EQ(Drive::get<QLabel>(&w, "gldjh")->text(), "BS26121810001");
        EXPECT_EQ(w.lines().rowCount(), 1);
        EXPECT_EQ(rows("select gl_djh from jxc_bssp"), (QList<QStringList>{{"BS26121810001"}}));
    });
}

// A click on a column header of the picker orders the whole list in the database: with more goods
// than one page holds, the goods that sorts first after the click is one the first page never read.
TEST_F(AdjustWindow, PickerHeaderClickSortsInTheDatabase) {
    Transaction tx;
    for (int i = 0; i < TPickerBase::kPageSize + 5; ++i) {
        const QString sn = QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'));
        addGoods(sn, QStringLiteral("配件%1").arg(i, 3, 10, QLatin1Char('0')), 2, 3);
        setStock(sn, A, i + 1, 2);
    }
    tx.commit();
    openWindow([&](TF_Bsby& w) {
        modal.expect("TF_Bsby_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Bsby_Add&>(p);
            EXPECT_EQ(picker.list().rowCount(), TPickerBase::kPageSize);
            QHeaderView* header = Drive::get<QTableView>(&p, "gridGoods")->horizontalHeader();
            const int name = picker.list().columnOf("g_name");
            const int stock = picker.list().columnOf("kc_sl");
            emit header->sectionClicked(name);
            emit header->sectionClicked(name);
            const QString last = QStringLiteral("配件%1").arg(TPickerBase::kPageSize + 4, 3, 10, QLatin1Char('0'));
            EXPECT_EQ(picker.list().text(0, "g_name"), last);
            EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
            // The warehouse's stock column orders by the stock row.
            emit header->sectionClicked(stock);
            EXPECT_EQ(Decimal::fromVariant(picker.list().value(0, "kc_sl")),
                      Decimal::fromString(num("select min(kc_sl) from jxc_kcsp where ck_sn=? and g_sn<>'00000000'", {A})));
            emit header->sectionClicked(stock);
            EXPECT_EQ(picker.list().text(0, "g_sn"),
                      QStringLiteral("G%1").arg(TPickerBase::kPageSize + 4, 3, 10, QLatin1Char('0')));
            return int(QDialog::Rejected);
        });
        Drive::click(&w, "btnAdd");
    });
}

// The picker lists the warehouse's goods or those of a class, sorts on a column and deletes a staged
// row with Del; the line editor shows the goods' latest sales, and the customer's quotations only
// when there are some.
TEST_F(AdjustWindow, PickerAndLineEditorPages) {
    RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values ('0901', ?, 'PJ', "
           "9901, 0)",
           {QStringLiteral("配件类")});
    RunSql("update jxc_goods set gc_sn='0901' where g_sn='C1'");
    RunSql("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status) values ('XS26121510001', '2026-12-15', 1)");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje) values ('XS26121510001', 'C1', 20, "
           "2, 40)");
    RunSql("insert into jxc_khbj (kh_sn, g_sn, kb_bj, kb_bjrq, kb_note) values ('100001', 'C1', 18, "
           "'2026-12-14', '')");
    session().CurCustomerSn = "100001";
    openWindow([&](TF_Bsby& w) {
        modal.expect("TF_Bsby_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Bsby_Add&>(p);
            EXPECT_EQ(picker.list().rowCount(), 2);
            picker.orderBy("kc_sl", true);
            EXPECT_EQ(picker.list().text(0, "g_sn"), "C1");
            auto* tree = Drive::get<QTreeWidget>(&p, "treeClass");
            Drive::get<QTabWidget>(&p, "cxPage")->setCurrentIndex(1);
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toString() == "0901") emit tree->itemClicked(*it, 0);
            EXPECT_EQ(picker.list().rowCount(), 1);
            EXPECT_EQ(picker.list().text(0, "g_sn"), "C1");

            Drive::get<QTableView>(&p, "gridGoods")->setCurrentIndex(picker.list().index(0, 0));
            modal.expect("TF_Bsby_Sele", [&](QDialog& e) {
                auto* pages = Drive::get<QTabWidget>(&e, "cxPage");
                EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("串号信息"));
                const QTableView* history = Drive::get<QTableView>(&e, "gridHistory");
                EXPECT_EQ(history->model()->rowCount(), 1);
                EXPECT_TRUE(pages->isTabVisible(pages->count() - 1));
                EXPECT_EQ(pages->tabText(pages->count() - 1), QStringLiteral("报价记录"));
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            EXPECT_EQ(picker.picked().rowCount(), 1);
            Drive::get<QTableView>(&p, "gridPicked")->setFocus();
            messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
            Drive::key(&p, Qt::Key_Delete);
            EXPECT_EQ(picker.picked().rowCount(), 0);

            // A goods without quotations: the page is not shown.
            Drive::get<QTabWidget>(&p, "cxPage")->setCurrentIndex(0);
            Drive::get<QTableView>(&p, "gridGoods")
                ->setCurrentIndex(picker.list().index(picker.list().find("g_sn", "P1"), 0));
            modal.expect("TF_Bsby_Sele", [&](QDialog& e) {
                auto* pages = Drive::get<QTabWidget>(&e, "cxPage");
                EXPECT_FALSE(pages->isTabVisible(pages->count() - 1));
                // Typed serials: refused characters are dropped, blank lines between serials go.
                auto* memo = Drive::get<QPlainTextEdit>(&e, "mSerials");
                Drive::type(&e, "mSerials", "S7?");
                Drive::key(memo, Qt::Key_Return);
                QApplication::processEvents();
                Drive::key(memo, Qt::Key_Return);
                QApplication::processEvents();
                Drive::type(&e, "mSerials", "S8");
                EXPECT_EQ(memo->toPlainText(), "S7\nS8");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "2");
                return int(QDialog::Rejected);
            });
            Drive::click(&p, "btnAddSel");
            return int(QDialog::Rejected);
        });
        Drive::click(&w, "btnAdd");
    });
    session().CurCustomerSn.clear();
}
