// One data source read the way every list reads it: the grid, its footer, the export and the
// printed list show the same columns; the warehouse restriction and typed keys reach the statement
// bound.
#include "datasource.h"
#include "listreport.h"
#include "listwindow.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "sheets.h"
#include "testkit.h"
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Stock per goods item: quantity, cost, sales value and profit.
DataSource stockSource() {
    DataSource s;
    s.name = QStringLiteral("stock");
    // Profit is summed from the same rows as the other two amounts, so it equals sales minus cost:
    // 192 - 106.5 = 85.5 over the whole stock. Grouping and order are kept out of this text and
    // set in their own fields below.
    s.select = QStringLiteral(
        "select g.g_sn, g.g_name, sum(k.kc_sl) as kcsl, sum(k.kc_sl * k.kc_cbj) as cbje, "
        "sum(k.kc_sl * g.g_sj) as xsje, sum(k.kc_sl * (g.g_sj - k.kc_cbj)) as lrje "
        "from jxc_kcsp k join jxc_goods g on g.g_sn = k.g_sn where 1=1");
    s.groupBy = QStringLiteral("g.g_sn, g.g_name");
    s.orderBy = QStringLiteral("g.g_sn");
    s.warehouseColumn = QStringLiteral("k.ck_sn");
    s.classColumn = QStringLiteral("g.gc_sn");
    // A typed key is looked for in both the code and the name; "100" finds G1 and G4 through their
    // names.
    s.keyColumns = {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name")};
    // The three amounts carry a right and can disappear, while code, name and quantity carry none
    // and stay. The text given to count() is the prefix of the record count in the footer, as in
    // "记录：5".
    s.columns = {SourceColumn("g_sn", "商品编号", 90).count("记录："), SourceColumn("g_name", "商品名称", 140),
                 SourceColumn("kcsl", "库存数量", 80).format("0.00").sum(),
                 SourceColumn("cbje", "成本金额", 90, ColumnRight::Cost).format("0.00").sum(),
                 SourceColumn("xsje", "销售金额", 90, ColumnRight::Sales).format("0.00").sum(),
                 SourceColumn("lrje", "利润金额", 90, ColumnRight::Profit).format("0.00").sum()};
    return s;
}

// The list window a report shows a source in.
class SourceList : public TListWindow {
public:
    explicit SourceList(const DataSource& source) {
        // The layout and the grid are children of the window, so Qt deletes them together with it.
        auto* box = new QVBoxLayout(this);
        auto* grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("gridList"));
        box->addWidget(grid);
        bindGrid(grid);
        setColumnSpecs(source.gridColumns());
    }
    void showRows(const SourceRows& rows) { list().setRows(rows.fields, rows.rows); }
};

// A missing tool is recorded as a failure without stopping the test, and the caller gets an empty
// text. Callers must therefore check that some expected text is present before they check that
// other text is absent.
QString pdfText(const QString& pdf) {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (exe.isEmpty()) {
        ADD_FAILURE() << "pdftotext is not installed (scripts/setup.sh installs it)";
        return {};
    }
    QProcess p;
    // The final dash sends the text to standard output, and UTF-8 keeps the Chinese captions
    // comparable.
    p.start(exe, {"-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test the same five goods in three warehouses and an administrator's session. The
// expected totals below are worked out from these rows, so a change to the seed changes them too.
class DataSourceTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The parameters are global, so a right or switch set by one test would otherwise carry
        // over into the next.
        ResetSystemParams();
        session().CurOperSn = QStringLiteral("100001");
        session().CurRoleSn = kAdminRoleSn;
        for (const char* t : {"jxc_kcsp", "jxc_goods", "jxc_ckxx"})
            RunSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Warehouse 1 names operator 112, 2 names 12 among others, 3 nobody.
        RunSql("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) values ('1', '一号库', '112,'), "
               "('2', '二号库', '30,12,'), ('3', '三号库', '')");
        // Names and classes come in pairs that tell literal from wildcard matching: "axb" would
        // answer to "a_b" if the underscore were a wildcard, and "100 cotton" to "100%". Class
        // 0201 contains "01" without starting with it.
        const QList<QVariantList> goods{{"G1", "100%纯棉", "0101", 20}, {"G2", "a_b", "0102", 10},
                                        {"G3", "O'Brien", "02", 5},     {"G4", "100 cotton", "0201", 8},
                                        {"G5", "axb", "03", 1}};
        for (const QVariantList& g : goods)
            RunSql("insert into jxc_goods (g_sn, g_name, gc_sn, g_sj) values (?, ?, ?, ?)", g);
        // G1 lies in two warehouses at different costs, so grouping has something to add up:
        // quantity 2 + 3 = 5 and cost 20 + 36 = 56. The quantities total 22.
        const QList<QVariantList> stock{{"G1", "1", 2, 10}, {"G1", "2", 3, 12}, {"G2", "2", 4, 6},
                                        {"G3", "3", 1, 3},  {"G4", "1", 5, 4},  {"G5", "2", 7, 0.5}};
        for (const QVariantList& k : stock)
            RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values (?, ?, ?, ?)", k);
    }
    void TearDown() override {
        ResetSystemParams();
        DbTest::TearDown();
    }
    static void rights(bool cost, bool sales) {
        SysParams().CanSeeCostPrice = cost;
        SysParams().CanSeeSalesPrice = sales;
    }
    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // selection.
    static QStringList goodsOf(const SourceRows& rows) {
        QStringList out;
        for (int r = 0; r < rows.rows.size(); ++r)
            out << rows.value(r, "g_sn").toString();
        return out;
    }
};

// Runs the four combinations of the cost and sales rights and checks every place where an amount
// could show: grid, footer, export sheet, sums and printed PDF.
TEST_F(DataSourceTest, ColumnsHiddenByRightAreMissingFromGridFooterExportAndPrint) {
    const DataSource source = stockSource();
    struct Case {
        bool cost, sales;
        QStringList shown, missing;
    };
    // Profit appears only when both rights are held, since profit together with one of the other
    // amounts would reveal the third.
    const QList<Case> cases{
        {true, true, {"成本金额", "销售金额", "利润金额"}, {}},
        {false, true, {"销售金额"}, {"成本金额", "利润金额"}},
        {true, false, {"成本金额"}, {"销售金额", "利润金额"}},
        {false, false, {}, {"成本金额", "销售金额", "利润金额"}},
    };
    const QHash<QString, QString> fieldOf{{"成本金额", "cbje"}, {"销售金额", "xsje"}, {"利润金额", "lrje"}};
    // Totals over every warehouse: cost 2*10+3*12+4*6+3+5*4+3.5 = 106.5, sales 100+40+5+40+7 = 192.
    const QHash<QString, QString> totalOf{{"cbje", "106.50"}, {"xsje", "192.00"}, {"lrje", "85.50"}};
    // G1's cells, which no other column of the list holds.
    const QHash<QString, QString> firstCellOf{{"cbje", "56.00"}, {"xsje", "100.00"}, {"lrje", "44.00"}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(',').toStdString());
        // Set before the window is built and the rows are fetched, so both work under the rights
        // of this case.
        rights(c.cost, c.sales);
        SourceList w(source);
        w.showRows(source.fetch(SourceParams::ofSession()));
        // Stops here on a wrong row count, because the later checks assume the full list.
        ASSERT_EQ(w.list().rowCount(), 5);
        EXPECT_EQ(w.footerText("kcsl"), "22.00");
        EXPECT_EQ(w.footerText("g_sn"), "记录：5");

        const SheetData sheet = w.visibleSheet();
        const QHash<QString, Decimal> sums = source.sums(SourceParams::ofSession());
        // The sum comes back as a plain decimal, "22", while the footer shows the same figure in
        // the column's format, "22.00".
        EXPECT_EQ(sums.value("kcsl").toString(), "22");
        QStringList shownCaptions;
        for (const ColumnSpec& s : source.shownColumns())
            shownCaptions << s.caption;

        // The two flags go into the name, so each case writes its own file: cost without sales
        // gives list10.pdf.
        const QString pdf = dir.filePath(QStringLiteral("list%1%2.pdf").arg(c.cost).arg(c.sales));
        ListReportSpec spec;
        spec.title = QStringLiteral("库存汇总");
        Report r = ListReportFromView(*w.grid(), spec);
        ASSERT_TRUE(r.exportPdf(pdf)) << r.lastError().toStdString();
        const QString printed = pdfText(pdf);
        // Proves that the PDF was printed and its text extracted. Without it, the checks for
        // missing captions below would pass on an empty text.
        ASSERT_TRUE(printed.contains(QStringLiteral("库存数量"))) << printed.toStdString();

        for (const QString& caption : c.shown) {
            const QString field = fieldOf[caption];
            const int col = w.list().columnOf(field);
            EXPECT_FALSE(w.grid()->isColumnHidden(col)) << caption.toStdString();
            EXPECT_EQ(w.footerText(field), totalOf[field]);
            EXPECT_TRUE(sheet.header.contains(caption));
            EXPECT_TRUE(shownCaptions.contains(caption));
            EXPECT_EQ(sums.value(field).toString(2), totalOf[field]);
            EXPECT_TRUE(printed.contains(caption)) << caption.toStdString();
            EXPECT_TRUE(printed.contains(firstCellOf[field])) << caption.toStdString();
        }
        for (const QString& caption : c.missing) {
            const QString field = fieldOf[caption];
            // A column without its right still has an index in the list and is only hidden in the
            // grid, whereas the sheet, the sums and the print leave it out entirely.
            const int col = w.list().columnOf(field);
            EXPECT_TRUE(w.grid()->isColumnHidden(col)) << caption.toStdString();
            EXPECT_EQ(w.footerText(field), "") << caption.toStdString();
            EXPECT_FALSE(sheet.header.contains(caption));
            EXPECT_FALSE(shownCaptions.contains(caption));
            EXPECT_FALSE(sums.contains(field));
            EXPECT_FALSE(printed.contains(caption)) << caption.toStdString();
            // Looks for the figure as well as the caption, so a value printed under no heading is
            // noticed too.
            EXPECT_FALSE(printed.contains(firstCellOf[field])) << caption.toStdString();
        }
        // Code, name and quantity make up the constant 3; with the sales right alone the sheet has
        // 4 columns.
        EXPECT_EQ(sheet.header.size(), 3 + c.shown.size());
    }
}

// The restriction needs both the system switch and a role other than the administrator's. It has
// to reach the rows, the count and the sums alike, or a footer would disclose stock that the list
// hides.
TEST_F(DataSourceTest, AWarehouseBoundOperatorSeesTheRowsOfHisWarehouses) {
    const DataSource source = stockSource();
    SourceParams p = SourceParams::ofSession();
    // Without the restriction, and for the administrator with it, every warehouse counts.
    EXPECT_EQ(goodsOf(source.fetch(p)), QStringList({"G1", "G2", "G3", "G4", "G5"}));
    // Turns the restriction on; the session's administrator still sees all five goods.
    SysParams().cs_cgyh = "1";
    EXPECT_EQ(goodsOf(source.fetch(p)), QStringList({"G1", "G2", "G3", "G4", "G5"}));

    // Operator 12 is named in warehouse 2 only (warehouse 1's 112 is another operator).
    p.operatorSn = "12";
    p.roleSn = "100002";
    SourceRows rows = source.fetch(p);
    // Warehouse 2 holds G1, G2 and G5 with quantities 3, 4 and 7, which gives the 14 expected of
    // the sums below.
    EXPECT_EQ(goodsOf(rows), QStringList({"G1", "G2", "G5"}));
    EXPECT_EQ(rows.value(0, "kcsl").toInt(), 3); // G1's stock in warehouse 2 alone
    EXPECT_EQ(source.count(p), 3);
    EXPECT_EQ(source.sums(p).value("kcsl").toString(), "14");
    // Choosing a warehouse narrows the operator's own set and cannot widen it: warehouse 1 is not
    // his, so nothing is left.
    p.warehouseSn = "1";
    EXPECT_TRUE(source.fetch(p).rows.isEmpty());
    p.warehouseSn = "2";
    EXPECT_EQ(goodsOf(source.fetch(p)), QStringList({"G1", "G2", "G5"}));
    // An operator without a code, or named nowhere, sees nothing.
    p.warehouseSn.clear();
    // Each code would match under a loose comparison: the empty one against warehouse 3's empty
    // list, "1" as a part of "112,", and "%" as a wildcard.
    for (const QString& sn : {QString(), QStringLiteral("1"), QStringLiteral("%")}) {
        p.operatorSn = sn;
        EXPECT_TRUE(source.fetch(p).rows.isEmpty()) << sn.toStdString();
    }
    // With the switch off, the last operator tried, "%", sees all five goods although he is named
    // in no warehouse.
    SysParams().cs_cgyh = "0";
    EXPECT_EQ(source.count(p), 5);
}

TEST_F(DataSourceTest, TypedKeysAreFoundAsTypedAndPagesFollowTheOrder) {
    const DataSource source = stockSource();
    // Percent, underscore and backslash count as plain characters, so "%" finds only the name that
    // contains one. Letter case is ignored, a key of blanks filters nothing, and a quote stays
    // part of the searched text instead of ending it.
    const QList<QPair<QString, QStringList>> cases{
        {"%", {"G1"}},          {"_", {"G2"}},        {"a_b", {"G2"}},   {"'", {"G3"}},
        {"o'brien", {"G3"}},    {"100", {"G1", "G4"}}, {"100%", {"G1"}}, {"\\", {}},
        {"' or '1'='1", {}},    {"  ", {"G1", "G2", "G3", "G4", "G5"}},
    };
    SourceParams p = SourceParams::ofSession();
    for (const auto& [key, goods] : cases) {
        p.key = key;
        EXPECT_EQ(goodsOf(source.fetch(p)), goods) << key.toStdString();
    }
    p.key.clear();
    // A class matches from its start, so that a class includes its subclasses: "01" takes 0101 and
    // 0102 but not 0201.
    p.classSn = "01";
    EXPECT_EQ(goodsOf(source.fetch(p)), QStringList({"G1", "G2"}));
    // As a wildcard the underscore would match the classes of all five goods; taken literally it
    // matches none.
    p.classSn = "0_";
    EXPECT_TRUE(source.fetch(p).rows.isEmpty());
    p.classSn.clear();
    // The offset counts rows from 0 in the source's order, so offset 1 with limit 2 gives the
    // second and third goods. A limit beyond the end returns what is left.
    EXPECT_EQ(goodsOf(source.fetchPage(p, 1, 2)), QStringList({"G2", "G3"}));
    EXPECT_EQ(goodsOf(source.fetchPage(p, 4, 10)), QStringList({"G5"}));
    // Numbers come back as numbers.
    const SourceRows rows = source.fetchPage(p, 0, 1);
    EXPECT_TRUE(IsNumericValue(rows.value(0, "kcsl")));
    // A column name that is not one never reaches the statement.
    DataSource bad = source;
    bad.warehouseColumn = QStringLiteral("k.ck_sn or 1=1");
    EXPECT_THROW(bad.fetch(p), DbError);
}

// Compares two routes to the same figures: page() with rows, count and sums in one result, and
// fetchPage(), count() and sums() called separately.
TEST_F(DataSourceTest, APageWithItsFooterFiguresMatchesThePageCountAndSumsReadApart) {
    // With both rights granted, the sums include the three amounts as well as the quantity.
    rights(true, true);
    DataSource byField = stockSource();
    // Ordered by a field the rows do not carry: the figures are read apart.
    DataSource byOther = stockSource();
    byOther.orderBy = QStringLiteral("g.gc_sn desc");
    // The class has to be grouped by as well, because the order uses it. A goods item has one
    // class, so there are still five groups, now starting with G5 of class 03.
    byOther.groupBy = QStringLiteral("g.g_sn, g.g_name, g.gc_sn");
    SourceParams p = SourceParams::ofSession();
    for (const DataSource* s : {&byField, &byOther}) {
        SCOPED_TRACE(s->orderBy.toStdString());
        struct Case {
            QString warehouse;
            int offset, limit;
        };
        // Covers a first, a middle and a short last page, an offset past the end, a warehouse with
        // one goods item and a warehouse that does not exist. At offset 9 the page is empty, yet
        // count and sums must still describe the whole list.
        for (const Case& c : QList<Case>{{"", 0, 2}, {"", 2, 2}, {"", 4, 10}, {"", 9, 5}, {"3", 0, 5}, {"9", 0, 5}}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.warehouse).arg(c.offset).arg(c.limit).toStdString());
            p.warehouseSn = c.warehouse;
            const SourcePage page = s->page(p, c.offset, c.limit);
            const SourceRows apart = s->fetchPage(p, c.offset, c.limit);
            EXPECT_EQ(page.rows.fields, apart.fields);
            EXPECT_EQ(goodsOf(page.rows), goodsOf(apart));
            EXPECT_EQ(page.count, s->count(p));
            const QHash<QString, Decimal> sums = s->sums(p);
            // The loop below walks only the separately read sums, so comparing the sizes is what
            // catches an extra field in the page's.
            EXPECT_EQ(page.sums.keys().size(), sums.keys().size());
            for (auto it = sums.begin(); it != sums.end(); ++it)
                EXPECT_EQ(page.sums.value(it.key()).toString(2), it.value().toString(2)) << it.key().toStdString();
        }
    }
    // The loop left warehouse "9" selected, which would make this page empty. Fixed figures are
    // checked here because two routes could agree on the same wrong result.
    p.warehouseSn.clear();
    const SourcePage first = byField.page(p, 0, 2);
    EXPECT_EQ(goodsOf(first.rows), QStringList({"G1", "G2"}));
    EXPECT_EQ(first.count, 5);
    EXPECT_EQ(first.sums.value("kcsl").toString(), "22");
    EXPECT_EQ(first.sums.value("cbje").toString(2), "106.50");
}

} // namespace
