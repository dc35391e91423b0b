// The statistics frame as a report window uses it: its pickers (warehouse, goods class, party, key,
// period) reach the source's statement, its list shows, sums, exports and prints the columns the
// operator may see.
#include "classtree.h"
#include "dataaccess.h"
#include "datasource.h"
#include "report.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "sheets.h"
#include "statframe.h"
#include "testkit.h"
#include "uikit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QThread>
#include <QTreeWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Stock per goods item over the ledger of the period, per warehouse, class, supplier and key.
DataSource movesSource() {
    DataSource s;
    s.name = QStringLiteral("moves");
    s.select = QStringLiteral(
        "select l.g_sn, max(g.g_name) as g_name, sum(l.gl_sl) as sl, sum(l.gl_zcb) as cbje, "
        "sum(l.gl_zje) as zje from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn where 1=1");
    s.groupBy = QStringLiteral("l.g_sn");
    s.orderBy = QStringLiteral("l.g_sn");
    s.periodColumn = QStringLiteral("l.gl_kdrq");
    s.warehouseColumn = QStringLiteral("l.ck_sn");
    s.partyColumn = QStringLiteral("l.ghs_sn");
    s.classColumn = QStringLiteral("g.gc_sn");
    s.keyColumns = {QStringLiteral("l.g_sn"), QStringLiteral("g.g_name")};
    s.columns = {SourceColumn("g_sn", "商品编号", 90).count("记录数："), SourceColumn("g_name", "商品名称", 140),
                 SourceColumn("sl", "数量", 70).format("0.00").sum(),
                 SourceColumn("cbje", "成本金额", 90, ColumnRight::Cost).format("0.00").sum(),
                 SourceColumn("zje", "销售金额", 90, ColumnRight::Sales).format("0.00").sum()};
    return s;
}

// A report window of the kind the frame is for: its controls and one list over the source.
class MovesWindow : public TStatWindow {
public:
    MovesWindow() {
        setObjectName(QStringLiteral("TF_Moves"));
        auto* box = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 from = new QDateEdit(this), to = new QDateEdit(this), presets = new QToolButton(this),
                 warehouse = new QComboBox(this), tree = new QTreeWidget(this), party = new QLineEdit(this),
                 partyButton = new QToolButton(this), key = new QLineEdit(this), grid = new QTableView(this),
                 footer = new QLabel(this)})
            box->addWidget(w);
        bindPeriod(from, to, presets);
        bindWarehouse(warehouse, [] { return SourceWarehouses(true); });
        bindClassTree(tree);
        bindParty(party, partyButton, StatParty::Supplier);
        bindKey(key);
        addList(grid, movesSource(), footer);
    }
    void activate() { FormActivate(); }
    QDateEdit *from, *to;
    QToolButton* presets;
    QComboBox* warehouse;
    QTreeWidget* tree;
    QLineEdit *party, *key;
    QToolButton* partyButton;
    QTableView* grid;
    QLabel* footer;
};

QString pdfText(const QString& pdf) {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (exe.isEmpty()) {
        ADD_FAILURE() << "pdftotext is not installed (scripts/setup.sh installs it)";
        return {};
    }
    QProcess p;
    p.start(exe, {"-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ExportTo : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    QString path;
};

class StatFrameTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ResetSystemParams();
        SysParams().CanSeeCostPrice = true;
        SysParams().CanSeeSalesPrice = true;
        session().CurOperSn = QStringLiteral("100001");
        session().CurRoleSn = kAdminRoleSn;
        for (const char* t : {"jxc_goodslist", "jxc_goods", "jxc_ckxx", "jxc_goodsclass", "jxc_ghsxx"})
            RunSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        RunSql("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) values ('1', '一号库', ''), ('2', '二号库', '')");
        RunSql("insert into jxc_goodsclass (gc_cid, gc_pid, gc_sn, gc_name) values (1, 0, '', '所有类别'), "
               "(2, 1, '01', '手机'), (3, 1, '02', '配件'), (4, 2, '0101', '国产')");
        RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) values ('S1', '华强', 'HQ', 0), "
               "('S2', '赛格', 'SG', 0)");
        for (const QVariantList& g : QList<QVariantList>{{"G1", "手机A", "0101"}, {"G2", "手机B", "01"},
                                                         {"G3", "100%贴膜", "02"}})
            RunSql("insert into jxc_goods (g_sn, g_name, gc_sn) values (?, ?, ?)", g);
        // Goods, warehouse, supplier, day, quantity, cost, sales.
        const QList<QVariantList> moves{{"G1", "1", "S1", "2026-12-01 09:00:00", 2, 200, 300},
                                        {"G1", "2", "S2", "2026-12-10 09:00:00", 1, 100, 150},
                                        {"G2", "1", "S1", "2026-11-20 09:00:00", 4, 40, 60},
                                        {"G3", "2", "S2", "2026-12-16 18:00:00", 3, 9, 30}};
        for (const QVariantList& m : moves)
            RunSql("insert into jxc_goodslist (g_sn, ck_sn, ghs_sn, gl_kdrq, gl_sl, gl_zcb, gl_zje, gl_flag) "
                   "values (?, ?, ?, ?, ?, ?, ?, 'xs')",
                   m);
    }
    void TearDown() override {
        modal.verify();
        ResetSystemParams();
        DbTest::TearDown();
    }
    static QStringList goods(const ListModel& m) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.text(r, "g_sn");
        return out;
    }
    static QTreeWidgetItem* node(QTreeWidget* tree, const QString& sn) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == sn && (*it)->parent()) return *it;
        return nullptr;
    }
};

TEST_F(StatFrameTest, ThePickersReachTheSourceAndTheFooterSumsWhatIsShown) {
    MovesWindow w;
    w.activate();
    // The warehouse picker offers "所有仓库" first, the class tree its root.
    ASSERT_EQ(w.warehouse->count(), 3);
    EXPECT_EQ(w.warehouse->itemText(0), QStringLiteral("所有仓库"));
    ASSERT_NE(w.tree->currentItem(), nullptr);
    EXPECT_EQ(w.tree->currentItem()->text(0), QStringLiteral("所有类别"));

    // A period of December keeps the November row out.
    w.from->setDate(QDate(2026, 12, 1));
    w.to->setDate(QDate(2026, 12, 16));
    w.query();
    EXPECT_EQ(goods(w.list(0)), QStringList({"G1", "G3"}));
    // The last day counts whole (18:00 on the 16th).
    EXPECT_EQ(w.list(0).text(1, "sl"), "3");
    EXPECT_EQ(w.footer->text(), QStringLiteral("记录数：2    6.00    309.00    480.00"));

    struct Case {
        const char* what;
        std::function<void()> set;
        QStringList expected;
    };
    const QList<Case> cases{
        {"warehouse 2", [&] { w.warehouse->setCurrentIndex(w.warehouse->findData("2")); }, {"G1", "G3"}},
        {"warehouse 1", [&] { w.warehouse->setCurrentIndex(w.warehouse->findData("1")); }, {"G1"}},
        {"class 01 and its sub-classes, all warehouses, all time",
         [&] {
             w.warehouse->setCurrentIndex(0);
             w.from->setDate(QDate(2020, 1, 1));
             w.tree->setCurrentItem(node(w.tree, "01"));
         },
         {"G1", "G2"}},
        {"class 0101", [&] { w.tree->setCurrentItem(node(w.tree, "0101")); }, {"G1"}},
        {"a key with % found as typed",
         [&] {
             w.tree->setCurrentItem(w.tree->topLevelItem(0));
             w.key->setText(QStringLiteral("100%"));
         },
         {"G3"}},
        {"a key that is only a wildcard elsewhere", [&] { w.key->setText(QStringLiteral("手机_")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        w.query();
        EXPECT_EQ(goods(w.list(0)), c.expected);
    }
    // A click on a class queries by itself.
    w.key->clear();
    QTreeWidgetItem* phones = node(w.tree, "01");
    w.tree->setCurrentItem(phones);
    emit w.tree->itemClicked(phones, 0);
    EXPECT_EQ(goods(w.list(0)), QStringList({"G1", "G2"}));
    EXPECT_EQ(w.classSn(), "01");
}

TEST_F(StatFrameTest, ColumnsHiddenByRightAreMissingFromGridFooterExportAndPrint) {
    QTemporaryDir dir;
    ExportTo files;
    SetUiSeams({nullptr, nullptr, &files});
    for (const bool cost : {true, false}) {
        SCOPED_TRACE(cost ? "cost right" : "no cost right");
        SysParams().CanSeeCostPrice = cost;
        SysParams().CanSeeSalesPrice = true;
        MovesWindow w;
        w.activate();
        w.from->setDate(QDate(2026, 11, 1));
        w.query();
        ASSERT_EQ(w.list(0).rowCount(), 3);
        const int costColumn = w.list(0).columnOf("cbje");
        EXPECT_EQ(w.grid->isColumnHidden(costColumn), !cost);
        EXPECT_EQ(w.footer->text().contains("349.00"), cost) << w.footer->text().toStdString();
        EXPECT_TRUE(w.footer->text().contains("540.00"));

        files.path = dir.filePath(cost ? "with.xls" : "without.xls");
        ASSERT_TRUE(w.exportList(0));
        SheetTable sheet;
        QString error;
        ASSERT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
        EXPECT_EQ(sheet.header.contains(QStringLiteral("成本金额")), cost);
        EXPECT_TRUE(sheet.header.contains(QStringLiteral("销售金额")));
        EXPECT_EQ(sheet.rows.size(), 3);

        const QString pdf = dir.filePath(cost ? "with.pdf" : "without.pdf");
        Report r = w.listReport(0, QStringLiteral("商品流水统计"));
        ASSERT_TRUE(r.exportPdf(pdf)) << r.lastError().toStdString();
        const QString printed = pdfText(pdf);
        EXPECT_TRUE(printed.contains(QStringLiteral("商品流水统计"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("查询日期：2026-11-01 至 2026-12-16")));
        EXPECT_TRUE(printed.contains(QStringLiteral("记录数：3")));
        EXPECT_TRUE(printed.contains("540.00"));
        EXPECT_EQ(printed.contains(QStringLiteral("成本金额")), cost);
        EXPECT_EQ(printed.contains("349.00"), cost);
    }
    static FileChooser plain;
    SetUiSeams({nullptr, nullptr, &plain});
}

TEST_F(StatFrameTest, APickedPartyNarrowsTheListUntilTheNameIsTypedOver) {
    MovesWindow w;
    w.activate();
    w.from->setDate(QDate(2026, 11, 1));
    w.party->setText(QStringLiteral("赛"));
    modal.expect("TF_StatParty", [&](QDialog& d) {
        auto* grid = Drive::get<QTableView>(&d, "gridParty");
        // The list starts filtered by what the name box holds.
        EXPECT_EQ(grid->model()->rowCount(), 1);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        return int(QDialog::Accepted);
    });
    w.partyButton->click();
    EXPECT_EQ(w.partySn(), "S2");
    EXPECT_EQ(w.party->text(), QStringLiteral("赛格"));
    EXPECT_EQ(goods(w.list(0)), QStringList({"G1", "G3"}));
    // Typing over the name forgets the party: every supplier again.
    emit w.party->textEdited(QStringLiteral("赛格x"));
    EXPECT_TRUE(w.partySn().isEmpty());
    w.query();
    EXPECT_EQ(goods(w.list(0)), QStringList({"G1", "G2", "G3"}));
}

} // namespace

// A list longer than its first page: the page is there when the query returns, the window paints and
// takes typing while the rest is read on a worker, and the whole list (with its footer) replaces the
// page; a query started meanwhile wins over the older one, the window's own reads of the list, a
// search, print and export wait for every row, and a window closed while its rest is being read goes
// without harm.
TEST_F(StatFrameTest, ALongListShowsItsFirstPageAndReadsTheRestWithoutHoldingUpTheWindow) {
    const auto settle = [](MovesWindow& w) {
        for (int i = 0; i < 500 && w.isLoading(0); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        ASSERT_FALSE(w.isLoading(0));
    };
    MovesWindow w;
    w.setPageRows(0, 1);
    w.activate();
    w.resize(600, 500);
    w.show();
    w.from->setDate(QDate(2020, 1, 1));
    w.to->setDate(QDate(2026, 12, 31));
    w.query();
    // The grid shows the first page; the rest is still out.
    EXPECT_EQ(w.grid->model()->rowCount(), 1);
    EXPECT_EQ(w.grid->model()->index(0, 0).data().toString(), "G1");
    EXPECT_TRUE(w.isLoading(0));
    // The figures of one page are not the list's.
    EXPECT_EQ(w.footer->text(), QString());
    w.key->setFocus();
    QTest::keyClicks(w.key, "G");
    EXPECT_EQ(w.key->text(), "G");
    EXPECT_FALSE(w.grab().isNull());
    settle(w);
    EXPECT_EQ(goods(w.list(0)), QStringList({"G1", "G2", "G3"}));
    EXPECT_EQ(w.footer->text(), QStringLiteral("记录数：3    10.00    349.00    540.00"));

    // The second query narrows to warehouse 1: whatever the first still reads is not shown.
    w.key->clear();
    w.query();
    EXPECT_TRUE(w.isLoading(0));
    w.warehouse->setCurrentIndex(w.warehouse->findData("1"));
    w.query();
    settle(w);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(goods(w.list(0)), QStringList({"G1", "G2"}));

    // A window's code reading the list never works on a page of it: it waits for the rest.
    w.query();
    ASSERT_TRUE(w.isLoading(0));
    EXPECT_EQ(w.list(0).rowCount(), 2);
    EXPECT_FALSE(w.isLoading(0));
    EXPECT_EQ(w.footerText(0), QStringLiteral("记录数：2    6.00    240.00    360.00"));
    // A search for a row past the first page finds it once the rest is in, never a miss on the page.
    w.query();
    ASSERT_TRUE(w.isLoading(0));
    EXPECT_EQ(w.findInList(0, "g_sn", "G2"), 1);
    EXPECT_FALSE(w.isLoading(0));
    EXPECT_EQ(w.listTotal(0), 2);

    // Export takes the whole list even when asked before the rest arrived.
    QTemporaryDir dir;
    ExportTo files;
    files.path = dir.filePath("moves.xls");
    SetUiSeams({nullptr, nullptr, &files});
    w.warehouse->setCurrentIndex(0);
    w.query();
    ASSERT_TRUE(w.isLoading(0));
    ASSERT_TRUE(w.exportList(0));
    EXPECT_FALSE(w.isLoading(0));
    SheetTable sheet;
    QString error;
    ASSERT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
    EXPECT_EQ(sheet.rows.size(), 3);
    static FileChooser plain;
    SetUiSeams({nullptr, nullptr, &plain});

    {
        MovesWindow closing;
        closing.setPageRows(0, 1);
        closing.activate();
        closing.from->setDate(QDate(2020, 1, 1));
        closing.query();
        EXPECT_TRUE(closing.isLoading(0));
    }
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A list whose source and parameters the window makes at each query (a page's own pickers, a
// statement a core routine writes whole) reads what that query made, its rest on the worker, and a
// newer query's rows win over what an older one still reads.
TEST_F(StatFrameTest, AListMadeAtEachQueryReadsWhatThatQueryMade) {
    MovesWindow w;
    QString warehouse = QStringLiteral("2");
    bool whole = false;
    int made = 0;
    auto* footer = new QLabel(&w);
    const int i = w.addSourceList(
        new QTableView(&w), movesSource().columns,
        [&] {
            ++made;
            // The window's own choice, not the bound warehouse combo.
            SourceParams p = SourceParams::ofSession();
            p.warehouseSn = warehouse;
            if (!whole) return TStatWindow::SourceQuery{movesSource(), p};
            QVariantList values;
            const QString sql = movesSource().statement(p, values);
            return TStatWindow::SourceQuery{
                DataSource::ofStatement(QStringLiteral("moves.whole"), sql, values, movesSource().columns, {}),
                SourceParams::ofSession()};
        },
        footer);
    w.setPageRows(i, 1);
    w.activate();
    w.queryList(i);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(w.isLoading(i));
    EXPECT_EQ(goods(w.list(i)), QStringList({"G1", "G3"}));
    EXPECT_EQ(w.footerText(i), QStringLiteral("记录数：2    4.00    109.00    180.00"));

    // Warehouse 1 asked while the statement of warehouse 2 is still being read: only the newer rows show.
    w.queryList(i);
    ASSERT_TRUE(w.isLoading(i));
    warehouse = QStringLiteral("1");
    whole = true;
    w.queryList(i);
    EXPECT_EQ(made, 3);
    for (int n = 0; n < 20; ++n)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(goods(w.list(i)), QStringList({"G1", "G2"}));
    EXPECT_EQ(w.footerText(i), QStringLiteral("记录数：2    6.00    240.00    360.00"));
}
