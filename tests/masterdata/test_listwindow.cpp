// The list window base: number formats, the search as you type over loaded rows, footer totals,
// sorting and the export of the visible columns.
#include "listwindow.h"
#include "mdtest.h"
#include "recorddialog.h"
#include "sheets.h"
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Small subclasses of TListWindow and TRecordDialog, built in code, let the behaviour of the two
// bases be tested apart from the real screens. SampleList binds its grid and search box and
// declares its columns in the constructor, while rows arrive later through load(). A test
// therefore adds goods first, calls load(), and reads the result from list(), footerText() or an
// exported sheet that is read back. SampleDialog counts saves and activations, so a test can tell
// which key did what.
class SampleList : public TListWindow {
public:
    SampleList() {
        auto* box = new QVBoxLayout(this);
        auto* key = new QLineEdit(this);
        // Drive finds widgets by object name, so these names must match the ones the tests pass.
        key->setObjectName("tkey");
        auto* grid = new QTableView(this);
        grid->setObjectName("grid");
        auto* add = new QPushButton(QStringLiteral("增加"), this);
        add->setObjectName("btnAdd");
        connect(add, &QPushButton::clicked, this, [this] { ++adds; });
        box->addWidget(key);
        box->addWidget(grid);
        box->addWidget(add);
        bindGrid(grid);
        // The keys are the column aliases of the select in load(), not the table's own field
        // names.
        bindSearchBox(key, {"code", "name"});
        ColumnSpec code{"code", QStringLiteral("编号"), 80, {}, FooterKind::Text, QStringLiteral("合计:")};
        ColumnSpec name{"name", QStringLiteral("名称"), 120,
                        {},     FooterKind::Count,      QStringLiteral("记录数：")};
        ColumnSpec price{"price", QStringLiteral("价格"), 80, QStringLiteral("￥,0.00;￥-,0.00"),
                         FooterKind::Sum};
        ColumnSpec secret{"cost", QStringLiteral("成本"), 80, QStringLiteral("0.00")};
        // The rule reads showCost when it is evaluated, so a change of the flag reaches the grid
        // through columnsAgain().
        secret.visible = [this] { return showCost; };
        ColumnSpec id{"id", "id"};
        id.hidden = true;
        // This order fixes the grid's column numbers: price is 2, cost 3 and id 4, and the tests
        // use them as plain numbers.
        setColumnSpecs({code, name, price, secret, id});
    }
    void load() {
        // The pseudo goods 00000000 are left out so that row counts equal the goods a test adds.
        // Ordering by id makes the loaded order the order of insertion.
        loadRows("select id, g_sn as code, g_name as name, g_sj as price, g_jj as cost from jxc_goods "
                 "where g_sn <> '00000000' order by id");
    }
    void columnsAgain() { applyColumns(); }
    bool showCost = false;
    int adds = 0;
};
} // namespace

// The part after the semicolon formats negative values. The cases also fix the finer rules:
// -1.2345 rounds away from zero to -1.235, -0.004 becomes 0.00 without a minus sign, and the
// percent sign is plain text, so 5 gives 5.00% and not 500.00%.
TEST(ListFormat, NumberPatterns) {
    struct Case {
        const char* value;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {"1234.5", "￥,0.00;￥-,0.00", "￥1,234.50"},
        {"-1234.5", "￥,0.00;￥-,0.00", "￥-1,234.50"},
        {"0.125", "0.0000;-0.0000", "0.1250"},
        {"-2", "0.0000;-0.0000", "-2.0000"},
        {"1234567.891", "0.00", "1234567.89"},
        {"-0.004", "0.00", "0.00"},
        {"5", "0.00%", "5.00%"},
        {"-1.2345", "0.000;-0.000", "-1.235"},
        {"3.10", "0.##", "3.1"},
        {"1000000", "#,##0", "1,000,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(Decimal::fromString(c.value), QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.shown))
            << c.value << " " << c.pattern;
    // A null value shows as nothing rather than 0.00, and text that is no number passes through
    // unformatted.
    EXPECT_EQ(FormatCell(QVariant(), "0.00"), "");
    EXPECT_EQ(FormatCell(QString("abc"), "0.00"), "abc");
}

class ListWindowTest : public MdTest {};

TEST_F(ListWindowTest, SearchKeysAreNormalisedAndIgnoredKeystrokesDropped) {
    addGoods("A-1.5", QStringLiteral("华为 Mate"));
    addGoods("B2", QStringLiteral("苹果，手机"));
    addGoods("C3", QStringLiteral("OPPO"));
    SampleList w;
    w.load();
    ASSERT_EQ(w.list().rowCount(), 3);
    // The punctuation of a key matches whether the text holds it in ASCII or full width.
    Drive::type(&w, "tkey", "a-1.5");
    EXPECT_EQ(w.list().rowCount(), 1);
    EXPECT_EQ(w.currentText("code"), "A-1.5");
    auto* key = Drive::get<QLineEdit>(&w, "tkey");
    key->clear();
    Drive::type(&w, "tkey", QStringLiteral("苹果,"));
    EXPECT_EQ(key->text(), QStringLiteral("苹果")) << "the comma is swallowed as it is typed";
    // setText bypasses the keystroke filter, so here the comma does reach the search.
    key->setText(QStringLiteral("苹果,手机"));
    EXPECT_EQ(w.list().rowCount(), 1) << "a pasted ASCII comma finds the stored full-width one";
    key->clear();
    // The twelve signs in front are dropped one by one; the remaining opp finds OPPO because case
    // is ignored.
    Drive::type(&w, "tkey", "!\"%&'=?@[\\]^opp");
    EXPECT_EQ(key->text(), "opp");
    EXPECT_EQ(w.list().rowCount(), 1);
    EXPECT_EQ(w.currentText("name"), "OPPO");
    key->clear();
    EXPECT_EQ(w.list().rowCount(), 3);
}

TEST_F(ListWindowTest, FooterVisibilityRulesSortingAndEnter) {
    addGoods("A1", "a");
    addGoods("A2", "b");
    // A1 keeps the price 12 that addGoods gives it, so the footer sum is 12 + 1234.5 = 1246.50.
    RunSql("update jxc_goods set g_sj = ? where g_sn = ?", {1234.5, "A2"});
    SampleList w;
    w.show();
    w.load();
    EXPECT_EQ(w.footerText("code"), QStringLiteral("合计:"));
    EXPECT_EQ(w.footerText("name"), QStringLiteral("记录数：2"));
    EXPECT_EQ(w.footerText("price"), QStringLiteral("￥1,246.50"));
    EXPECT_TRUE(w.grid()->isColumnHidden(3));
    EXPECT_TRUE(w.grid()->isColumnHidden(4));
    w.showCost = true;
    w.columnsAgain();
    EXPECT_FALSE(w.grid()->isColumnHidden(3));
    Drive::type(&w, "tkey", "a2");
    // Footers follow the filter: with A2 alone left, both the count and the sum shrink to that
    // row.
    EXPECT_EQ(w.footerText("name"), QStringLiteral("记录数：1"));
    EXPECT_EQ(w.footerText("price"), QStringLiteral("￥1,234.50"));
    Drive::get<QLineEdit>(&w, "tkey")->clear();

    // A header click sorts, the next turns the order round, the third goes back to the loaded order.
    QHeaderView* h = w.grid()->horizontalHeader();
    const int price = 2;
    // The signal is emitted directly, which needs no mouse position. Ascending order and loaded
    // order both begin with A1, so the second click is the one that brings A2 to the top.
    emit h->sectionClicked(price);
    EXPECT_EQ(w.list().text(0, "code"), "A1");
    emit h->sectionClicked(price);
    EXPECT_EQ(w.list().text(0, "code"), "A2");
    emit h->sectionClicked(price);
    EXPECT_EQ(w.list().text(0, "code"), "A1");
    EXPECT_EQ(w.list().rowCount(), 2);

    // Enter in the search box searches and presses no button.
    Drive::key(Drive::get<QLineEdit>(&w, "tkey"), Qt::Key_Return);
    EXPECT_EQ(w.adds, 0);
    EXPECT_TRUE(w.isVisible());
    Drive::key(w.grid(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ListWindowTest, ExportWritesTheVisibleColumnsOfTheVisibleRows) {
    addGoods("00012", QStringLiteral("螺丝刀"));
    addGoods("00013", QStringLiteral("扳手"));
    // The grid would show this price with its currency sign; the sheet must hold the bare number
    // -3.25.
    RunSql("update jxc_goods set g_sj = ? where g_sn = '00013'", {-3.25});
    RunSql("update jxc_goods set g_sj = null where g_sn = '00012'");
    SampleList w;
    w.load();
    for (const char* ext : {"xls", "xlsx"}) {
        SCOPED_TRACE(ext);
        const QString path = folder->filePath(QStringLiteral("list.%1").arg(ext));
        // The answer has to be queued before the export asks for a file name.
        files.saveAnswers << path;
        ASSERT_TRUE(w.exportVisible(QStringLiteral("(*.%1)|*.%1").arg(ext)));
        SheetTable t;
        QString err;
        ASSERT_TRUE(ReadFirstSheet(path, &t, &err)) << err.toStdString();
        EXPECT_EQ(t.header,
                  (QStringList{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("价格")}));
        ASSERT_EQ(t.rows.size(), 2);
        // The leading zeros of 00012 survive only if the cell is written as text, and a null price
        // must not turn into 0.
        EXPECT_EQ(t.rows[0], (QStringList{"00012", QStringLiteral("螺丝刀"), ""}))
            << "codes stay text, empty stays empty";
        EXPECT_EQ(t.rows[1], (QStringList{"00013", QStringLiteral("扳手"), "-3.25"}));
    }
    // Without an extension the chooser's filter gives one.
    files.saveAnswers << folder->filePath("noext");
    ASSERT_TRUE(w.exportVisible());
    EXPECT_TRUE(QFileInfo::exists(folder->filePath("noext.xls")));
    // The queued answers are used up, which stands for a chooser closed without a choice.
    EXPECT_FALSE(w.exportVisible()) << "a cancelled chooser writes nothing";
}

namespace {
class SampleDialog : public TRecordDialog {
public:
    SampleDialog() {
        auto* box = new QVBoxLayout(this);
        for (const char* n : {"first", "second"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(n);
            box->addWidget(e);
        }
        auto* ok = new QPushButton(QStringLiteral("确定(F5)"), this);
        ok->setObjectName("btnOK");
        auto* cancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
        cancel->setObjectName("btnCancel");
        box->addWidget(ok);
        box->addWidget(cancel);
        // The base learns here which button F5 presses; the test sees that press as one more in
        // saves.
        bindButtons(ok, cancel);
        connect(ok, &QPushButton::clicked, this, [this] { ++saves; });
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    }
    void FormActivate() override { ++activations; }
    int saves = 0, activations = 0;
};
} // namespace

TEST(RecordDialog, EnterMovesOnF5SavesEscCloses) {
    SampleDialog d;
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.activations, 1);
    auto* first = Drive::get<QLineEdit>(&d, "first");
    first->setFocus();
    d.activateWindow();
    Drive::key(first, Qt::Key_Return);
    EXPECT_EQ(d.saves, 0) << "Enter is not a save";
    // focusWidget() names the child that would hold the focus in this window, so the check does
    // not depend on the desktop making the window active.
    EXPECT_EQ(d.focusWidget(), Drive::get<QLineEdit>(&d, "second"));
    Drive::key(d.focusWidget(), Qt::Key_F5);
    EXPECT_EQ(d.saves, 1);
    Drive::key(d.focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    // The same object is shown again, so a count of 2 proves activation belongs to showing and not
    // to construction.
    d.show();
    EXPECT_EQ(d.activations, 2) << "activation runs at every showing";
}
