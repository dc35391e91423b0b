// The sale screen driven as the cashier works it: counter login, scans, the line panels by their
// keys, the member dialog, deleting and the shut-down questions.
#include "core/posdevices.h"
#include "core/posxs.h"
#include "dataaccess.h"
#include "devicestandins.h"
#include "errorhandler.h"
#include "instancelock.h"
#include "login.h"
#include "posfixture.h"
#include "posxs_hy.h"
#include "programfolder.h"
#include "report.h"
#include "session.h"
#include "ui/possalegrid.h"
#include "ui/posxs.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>

namespace {
class SaleScreen : public PosTest {
protected:
    void SetUp() override {
        PosTest::SetUp();
        addPhoneAndCase();
        addLevel("100002", QStringLiteral("金卡"), "0.9");
        addMember("100002", "HY100001", "66", "100002");
        RunSql(
            "insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'cashier', '100001', '')");
        session().CurOperName.clear();
        QDir().mkpath(ProgramPath("skinfiles"));
        QFile::copy(QStringLiteral(VD_SKIN_SOURCE_DIR "/iMaginary.skinres"),
                    ProgramPath("skinfiles/iMaginary.skinres"));
        screen = std::make_unique<TF_Posxs>();
    }
    void TearDown() override {
        screen.reset();
        qApp->setStyleSheet(QString());
        PosTest::TearDown();
    }
    // The counter login as the cashier types it.
    void login(const QString& name = "cashier") {
        modal.expect("TF_Login", [name](QDialog& d) {
            EXPECT_EQ(session().HandOverValue, "PosLogin");
            Drive::get<QComboBox>(&d, "comAdmin")->setCurrentText(name);
            Drive::click(&d, "btnOK");
            return d.result();
        });
        ASSERT_TRUE(screen->FormShow());
        screen->show();
    }
    QWidget* input() { return Drive::find(screen.get(), "edtInput"); }
    void scan(const QString& text) {
        Drive::type(screen.get(), "edtInput", text);
        Drive::key(input(), Qt::Key_Return);
    }
    void press(int key) { Drive::key(input(), key); }
    QString label(const char* name) { return Drive::get<QLabel>(screen.get(), name)->text(); }
    QTableWidget* grid(const char* name) { return Drive::get<QTableWidget>(screen.get(), name); }
    QList<QStringList> lines() { return saleLines(screen->sale().docNo); }
    std::unique_ptr<TF_Posxs> screen;
};
} // namespace

TEST_F(SaleScreen, CounterLoginStartsASaleWithoutUpgradeOrBackOfficeLog) {
    login();
    EXPECT_EQ(session().CurOperName, "cashier");
    EXPECT_EQ(session().HandOverValue, "");
    EXPECT_EQ(value("select group_concat(a_name || ':' || log_note, ';') from jxc_log"),
              QStringLiteral("cashier:登录POS系统"));
    EXPECT_EQ(label("lblDjh"), "XS26121610001");
    EXPECT_EQ(label("lblSyy"), "cashier");
    EXPECT_EQ(label("lblStatus"), QStringLiteral("待销售状态"));
    EXPECT_EQ(label("lblKeyXgzk"), "F7");
    EXPECT_EQ(label("lblKeyFk"), "F5 / =");
    EXPECT_EQ(screen->ShiftStartTime, "2026-12-16 10:00:00");
    EXPECT_TRUE(Drive::get<QComboBox>(screen.get(), "comCk")->isEnabled());
    EXPECT_TRUE(grid("gridSale")->isColumnHidden(5)); // discounts shown only with cs_jhzk
}

TEST_F(SaleScreen, CancelledCounterLoginEndsTheProgram) {
    modal.expect("TF_Login", [](QDialog& d) {
        Drive::click(&d, "btnCancel");
        return d.result();
    });
    EXPECT_FALSE(screen->FormShow());
    EXPECT_EQ(endCalls, 1);
}

TEST_F(SaleScreen, WithoutAWarehouseNothingCanBeSold) {
    RunSql("delete from jxc_ckxx");
    messages.expectInfo(QStringLiteral("请添加仓库信息！"));
    login();
    messages.expectInfo(QStringLiteral("请添加仓库信息！"));
    scan("SJK");
    EXPECT_TRUE(lines().isEmpty());
}

// On a 1024×768 screen in the grid's large font the scanned phone shows its whole code, name and
// serial: the name takes the room the serial used to take.
TEST_F(SaleScreen, TheSaleGridShowsWholeCodesNamesAndSerialsInItsLargeFont) {
    RunSql("update jxc_goods set g_name = ? where g_sn = '10010001'",
           {QStringLiteral("华为 Mate 60 Pro 12GB+512GB 雅丹黑")});
    login();
    screen->resize(1024, 768);
    scan("860000000000029");
    scan("6909999000011");
    QApplication::processEvents();
    QTableWidget* g = grid("gridSale");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_GE(g->font().pointSize(), 14);
    const QFontMetrics fm(g->font());
    for (int row = 0; row < 2; ++row)
        for (int col : {0, 1, 8}) {
            const QString text = g->item(row, col)->text();
            EXPECT_GT(g->columnWidth(col), fm.horizontalAdvance(text))
                << row << "/" << col << " " << text.toStdString();
        }
    int used = 0;
    for (int col = 0; col < g->columnCount(); ++col)
        if (!g->isColumnHidden(col)) used += g->columnWidth(col);
    EXPECT_LE(used, g->viewport()->width() + 1) << "the grid scrolls sideways";
}

TEST_F(SaleScreen, ScansOfEachKindAndARefusedOne) {
    login();
    scan("860000000000029"); // a serial: its line at once
    scan("6909999000011");   // a barcode
    scan("sjk");             // a short code, typed in lower case
    messages.expectInfo(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
    scan("NOSUCH");
    EXPECT_EQ(lines(), (QList<QStringList>{{"10010001", "1999", "1", "1", "1999", "860000000000029"},
                                           {"10010002", "25", "1", "1", "25", ""},
                                           {"10010002", "25", "1", "1", "25", ""}}));
    EXPECT_EQ(label("lblHjje"), "2049.00");
    EXPECT_EQ(label("lblStatus"), QStringLiteral("销售状态"));
    EXPECT_FALSE(Drive::get<QComboBox>(screen.get(), "comCk")->isEnabled());
    EXPECT_EQ(grid("gridSale")->rowCount(), 3);
    EXPECT_TRUE(label("lblFooter").startsWith(QStringLiteral("记录数：3")));
    EXPECT_EQ(Drive::get<QLineEdit>(screen.get(), "edtInput")->text(), "");

    // The goods code lists both serials; Enter on the list takes the focused one, and the serial
    // already sold on this sale is refused.
    scan("10010001");
    QTableWidget* goods = grid("gridGoods");
    ASSERT_TRUE(goods->isVisible());
    ASSERT_EQ(goods->rowCount(), 2);
    goods->setCurrentCell(1, 0);
    messages.expectInfo(QStringLiteral("该串号的手机已经存在，不能重复添加！"));
    Drive::key(goods, Qt::Key_Return);
    goods->setCurrentCell(0, 0);
    Drive::key(goods, Qt::Key_Return);
    EXPECT_FALSE(goods->isVisible());
    EXPECT_EQ(lines().size(), 4);
    EXPECT_EQ(lines().last().last(), "860000000000011");
}

// Scans only add their row to the grid: what it shows is what the sale reads back from the database
// (member discount, the goods' colour and model, the footer, the total and the column widths).
TEST_F(SaleScreen, ScannedRowsShowWhatTheSaleReadsBack) {
    setParam("cs_jhzk", 1);
    RunSql("update jxc_goods set color_name = ?, gg_name = ? where g_sn = '10010001'",
           {QStringLiteral("雅丹黑"), QStringLiteral("12GB+512GB 加长型号")});
    login();
    modal.expect("TF_Posxs_Hy", [](QDialog& d) {
        Drive::type(&d, "edtCard", "HY100001");
        Drive::type(&d, "edtPwd", "66");
        Drive::key(Drive::find(&d, "edtCard"), Qt::Key_Return);
        return d.result();
    });
    press(Qt::Key_F2);
    QTableWidget* g = grid("gridSale");
    const auto shown = [&] {
        QList<QStringList> rows;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->columnCount(); ++c)
                cells << g->item(r, c)->text();
            rows << cells;
        }
        return rows;
    };
    const auto widths = [&] {
        QList<int> w;
        for (int c = 0; c < g->columnCount(); ++c)
            w << g->columnWidth(c);
        return w;
    };
    for (const char* key : {"6909999000011", "860000000000029", "SJK", "860000000000011"})
        scan(key);
    QApplication::processEvents();
    ASSERT_EQ(g->rowCount(), 4);
    const QList<QStringList> scanned = shown();
    const QList<int> scannedWidths = widths();
    const QString footer = label("lblFooter"), total = label("lblHjje");
    EXPECT_EQ(scanned[1], (QStringList{"10010001", QStringLiteral("华为手机"), QStringLiteral("雅丹黑"),
                                       QStringLiteral("12GB+512GB 加长型号"), "1999.00", "0.90", "1", "1799.10",
                                       "860000000000029"}));
    EXPECT_EQ(footer, QStringLiteral("记录数：4    数量：4    金额：3643.20"));
    EXPECT_EQ(total, "3643.20");

    // The same number taken up again reads every line from the database.
    screen->setInitValue(screen->sale().docNo);
    QApplication::processEvents();
    EXPECT_EQ(shown(), scanned);
    EXPECT_EQ(widths(), scannedWidths);
    EXPECT_EQ(label("lblFooter"), footer);
    EXPECT_EQ(label("lblHjje"), total);
}

namespace {
// A widget painted afresh, and what the screen shows of it as the paints so far left it.
QImage painted(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
QImage onScreen(QWidget* w) {
    const QPoint at = w->mapTo(w->window(), QPoint());
    return w->screen()
        ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
// The window painted afresh where the widget is, the widget drawn as a stock one is: on what is behind
// it, not filling its own background.
QImage paintedAsStock(QWidget* w) {
    const bool fills = w->autoFillBackground(), opaque = w->testAttribute(Qt::WA_OpaquePaintEvent);
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QImage picture = w->window()
                               ->grab(QRect(w->mapTo(w->window(), QPoint()), w->size()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    w->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    w->setAutoFillBackground(fills);
    return picture;
}
// A widget that tells Qt it covers its rectangle (nothing behind it is painted first) leaves no pixel
// of a picture it is drawn on as it was.
bool coversItsRectangle(QWidget* w) {
    QImage picture(w->size(), QImage::Format_RGB32);
    for (const QColor mark : {QColor(255, 0, 255), QColor(0, 255, 0)}) {
        picture.fill(mark);
        w->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == mark) return false;
    }
    return true;
}
} // namespace

// The grid draws and measures its cells from texts laid out once and reused, and fills its grid lines:
// it shows them pixel for pixel as the stock drawing does and fits its columns to the same widths, as
// rows and texts change, in another font size, with the name elided, scrolled, with and without the
// skin.
TEST_F(SaleScreen, TheGridDrawsAndMeasuresItsCellsAsTheStockDrawingDoes) {
    setParam("cs_jhzk", 1);
    RunSql("update jxc_goods set g_name = ? where g_sn = '10010001'",
           {QStringLiteral("华为 Mate 60 Pro 12GB+512GB 雅丹黑")});
    login();
    screen->resize(1024, 768);
    for (const char* key : {"860000000000029", "6909999000011", "SJK"})
        scan(key);
    auto* g = static_cast<TPosSaleGrid*>(grid("gridSale"));
    QStyledItemDelegate stock;
    QAbstractItemDelegate* own = g->itemDelegate();
    const auto hints = [g] {
        QList<QSize> h;
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c)
                h << g->sizeHintForIndex(g->model()->index(r, c));
        return h;
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"three scans, the last row current", [] {}},
        {"the first row current", [g] { g->setCurrentCell(0, 0); }},
        {"a quantity shown anew", [g] { g->item(1, TPosSaleGrid::cQty)->setText("12"); }},
        {"a larger font", [g] { g->setPointSize(24); }},
        {"a narrow screen eliding the name", [this] { screen->resize(640, 600); }},
        {"the lines read again", [this] { screen->setInitValue(screen->sale().docNo); }},
        {"row numbers of two digits",
         [this] {
             for (int i = 0; i < 9; ++i)
                 scan("SJK");
         }},
        {"scrolled to the last rows",
         [this, g] {
             for (int i = 0; i < 20; ++i)
                 scan("SJK");
             g->scrollToBottom();
         }},
        {"a column hidden", [g] { g->setColumnHidden(TPosSaleGrid::cColor, true); }},
        {"without the skin", [] { qApp->setStyleSheet(QString()); }},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.what);
        step.change();
        QApplication::processEvents();
        const QImage ownPicture = painted(g->viewport());
        const QList<QSize> ownHints = hints();
        g->setItemDelegate(&stock);
        g->setGridStyle(Qt::SolidLine);
        const QImage stockPicture = painted(g->viewport());
        const QList<QSize> stockHints = hints();
        g->setGridStyle(Qt::NoPen);
        g->setItemDelegate(own);
        EXPECT_TRUE(ownPicture == stockPicture);
        EXPECT_EQ(ownHints, stockHints);
        for (QHeaderView* h : {g->horizontalHeader(), g->verticalHeader()})
            EXPECT_EQ(h->sizeHint(), h->QHeaderView::sizeHint()) << h->orientation();
    }
    EXPECT_EQ(g->item(1, TPosSaleGrid::cQty)->text(), "1");
}

// The footer and the total keep their size hint from text to text: they draw their text as a stock
// label with the same text in the same place draws it, with and without the skin.
TEST_F(SaleScreen, FooterAndTotalDrawTheirTextAsAStockLabel) {
    login();
    for (const char* key : {"860000000000029", "6909999000011"})
        scan(key);
    for (bool skin : {true, false}) {
        SCOPED_TRACE(skin ? "with the skin" : "without the skin");
        if (!skin) qApp->setStyleSheet(QString());
        QApplication::processEvents();
        for (const char* name : {"lblFooter", "lblHjje"}) {
            auto* shown = Drive::get<QLabel>(screen.get(), name);
            QLabel stock(shown->parentWidget());
            stock.setObjectName(shown->objectName());
            stock.setAlignment(shown->alignment());
            stock.setText(shown->text());
            stock.setGeometry(shown->geometry());
            EXPECT_TRUE(painted(shown) == painted(&stock)) << name;
        }
    }
}

// A scan repaints only what it changed (its row, the row it takes the selection from, the row numbers,
// the footer): after every step the screen shows what painting the grid afresh shows.
TEST_F(SaleScreen, AfterEveryStepTheScreenShowsWhatPaintingTheGridAfreshShows) {
    login();
    screen->resize(1024, 768);
    QTableWidget* g = grid("gridSale");
    const auto check = [&](const std::string& what) {
        // The grid lays itself out on a timer, then paints.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        SCOPED_TRACE(what);
        for (QWidget* w : {g->viewport(), g->horizontalHeader()->viewport(), g->verticalHeader()->viewport(),
                           static_cast<QWidget*>(g->verticalScrollBar())})
            if (w->isVisible()) {
                EXPECT_TRUE(onScreen(w) == painted(w)) << w->parentWidget()->metaObject()->className();
            }
        // What a scan changes outside the grid fills its own background: it shows what the stock
        // widget shows on the window behind it.
        for (const char* name : {"lblFooter", "lblHjje", "lblStatus", "edtInput"}) {
            QWidget* w = Drive::find(screen.get(), name);
            EXPECT_TRUE(onScreen(w) == paintedAsStock(w)) << name;
            if (w->testAttribute(Qt::WA_OpaquePaintEvent) || w->autoFillBackground()) {
                EXPECT_TRUE(coversItsRectangle(w)) << name;
            }
        }
    };
    check("the empty sale");
    scan("860000000000029");
    check("one line");
    scan("6909999000011");
    check("two lines");
    // Past the grid's height: the scroll bar comes and the grid follows the new line.
    for (int i = 3; i <= 24; ++i) {
        scan("SJK");
        check("line " + std::to_string(i));
    }
    EXPECT_TRUE(g->verticalScrollBar()->isVisible());
    g->setCurrentCell(1, 0);
    check("the second line current");
    Drive::get<QComboBox>(screen.get(), "comYwy")->setFocus();
    check("the scan box without the focus");
    input()->setFocus();
    press(Qt::Key_Delete);
    check("the second line deleted");
    messages.expectAsk(QStringLiteral("您确定要删除所有信息吗！"), true);
    press(Qt::Key_PageDown);
    check("every line deleted");
    scan("SJK");
    check("the first line of the next sale");
    scan("SJK");
    check("the second line of the next sale");
    press(Qt::Key_Delete);
    check("back to one line");
    // The bare style, as on a counter without a skin.
    qApp->setStyleSheet(QString());
    check("without the skin");
    for (int i = 2; i <= 3; ++i) {
        scan("SJK");
        check("line " + std::to_string(i) + " without the skin");
    }
}

TEST_F(SaleScreen, PunctuationNeverReachesTheSearchTypedOrPasted) {
    login();
    Drive::type(screen.get(), "edtInput", "S'J%K");
    EXPECT_EQ(Drive::get<QLineEdit>(screen.get(), "edtInput")->text(), "SJK");
    auto* box = Drive::get<QLineEdit>(screen.get(), "edtInput");
    box->setText("");
    box->insert("s'j_k"); // as a paste arrives
    emit box->textEdited(box->text());
    EXPECT_EQ(box->text(), "SJ_K");
    messages.expectInfo(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
    Drive::key(input(), Qt::Key_Return); // "_" is no wildcard
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(SaleScreen, QuantityAndPricePanelsByTheirKeysWithinTheRights) {
    login();
    scan("SJK");
    scan("860000000000011");
    QTableWidget* g = grid("gridSale");

    // F4 on the serial line is refused.
    g->setCurrentCell(1, 0);
    messages.expectInfo(QStringLiteral("该串号只有一个手机，不能修改数量！"));
    press(Qt::Key_F4);
    EXPECT_FALSE(Drive::find(screen.get(), "panelSl")->isVisible());

    // F4 on the plain line: new quantity, F5 saves.
    g->setCurrentCell(0, 0);
    press(Qt::Key_F4);
    ASSERT_TRUE(Drive::find(screen.get(), "panelSl")->isVisible());
    EXPECT_EQ(label("lblSlName"), QStringLiteral("手机壳"));
    EXPECT_EQ(label("lblHjje"), "2024"); // the goods total while a panel is open
    auto* qty = Drive::get<QLineEdit>(screen.get(), "edtSlNew");
    qty->clear();
    Drive::type(screen.get(), "edtSlNew", "4");
    Drive::key(qty, Qt::Key_F5);
    EXPECT_FALSE(Drive::find(screen.get(), "panelSl")->isVisible());
    EXPECT_EQ(lines().first(), (QStringList{"10010002", "25", "1", "4", "100", ""}));
    EXPECT_EQ(label("lblHjje"), "2099.00");

    // The price panel is refused without the counter's price right.
    messages.expectInfo(QStringLiteral("您不能修改商品单价！"));
    press(Qt::Key_F7);
    EXPECT_FALSE(Drive::find(screen.get(), "panelDj")->isVisible());

    setParam("cs_posdj", 1);
    g->setCurrentCell(1, 0);
    press(Qt::Key_F7);
    ASSERT_TRUE(Drive::find(screen.get(), "panelDj")->isVisible());
    auto* zk = Drive::get<QLineEdit>(screen.get(), "edtDjZk");
    zk->clear();
    Drive::type(screen.get(), "edtDjZk", "0.95");
    EXPECT_EQ(Drive::get<QLineEdit>(screen.get(), "edtDjJe")->text(), "1899.05");
    Drive::key(zk, Qt::Key_Return);
    EXPECT_EQ(lines().last(), (QStringList{"10010001", "1999", "0.95", "1", "1899.05", "860000000000011"}));

    // An amount typed gives the discount that makes exactly that amount.
    press(Qt::Key_F7);
    auto* je = Drive::get<QLineEdit>(screen.get(), "edtDjJe");
    je->clear();
    Drive::type(screen.get(), "edtDjJe", "1800");
    EXPECT_EQ(zk->text(), "0.90");
    Drive::key(je, Qt::Key_F5);
    EXPECT_EQ(lines().last()[4], "1800");

    // A price of 0 is refused and the panel stays; Esc leaves it.
    press(Qt::Key_F7);
    auto* price = Drive::get<QLineEdit>(screen.get(), "edtDjPrice");
    price->clear();
    Drive::type(screen.get(), "edtDjPrice", "0");
    messages.expectInfo(QStringLiteral("单价必须大于0，请重新输入！"));
    Drive::key(price, Qt::Key_F5);
    EXPECT_TRUE(Drive::find(screen.get(), "panelDj")->isVisible());
    Drive::key(price, Qt::Key_Escape);
    EXPECT_FALSE(Drive::find(screen.get(), "panelDj")->isVisible());
    EXPECT_EQ(lines().last()[4], "1800");
}

TEST_F(SaleScreen, MemberAttachedByF2RepricesTheLines) {
    login();
    scan("SJK");
    scan("860000000000011");
    modal.expect("TF_Posxs_Hy", [this](QDialog& d) {
        Drive::type(&d, "edtCard", "HY100001");
        Drive::type(&d, "edtPwd", "65");
        messages.expectInfo(QStringLiteral("会员不存在或密码错误，请重新输入！"));
        Drive::key(Drive::find(&d, "edtPwd"), Qt::Key_F5);
        EXPECT_TRUE(d.isVisible());
        Drive::get<QLineEdit>(&d, "edtPwd")->clear();
        Drive::type(&d, "edtPwd", "66");
        Drive::key(Drive::find(&d, "edtCard"), Qt::Key_Return); // Enter in the card field confirms
        return d.result();
    });
    press(Qt::Key_F2);
    EXPECT_EQ(lines(), (QList<QStringList>{{"10010002", "25", "0.9", "1", "22.5", ""},
                                           {"10010001", "1999", "0.9", "1", "1799.1", "860000000000011"}}));
    EXPECT_EQ(label("lblHjje"), "1821.60");
    EXPECT_TRUE(Drive::find(screen.get(), "panelMember")->isVisible());
    EXPECT_EQ(label("lblHyBh"), "HY100001");
    EXPECT_EQ(label("lblHyLevel"), QStringLiteral("金卡"));
    EXPECT_EQ(label("lblHyZk"), "0.90");
    EXPECT_EQ(label("lblHyYe"), "88.50");
    EXPECT_EQ(screen->balanceText(), "88.5");

    // The member panel stays while goods are on the sale.
    messages.expectInfo(QStringLiteral("正在销售商品，不能隐藏会员信息！"));
    Drive::click(screen.get(), "btnHideMember");

    // An empty card removes the member and the lines return to full price.
    modal.expect("TF_Posxs_Hy", [](QDialog& d) {
        Drive::key(Drive::find(&d, "edtCard"), Qt::Key_F5);
        return d.result();
    });
    press(Qt::Key_F2);
    EXPECT_EQ(label("lblHjje"), "2024.00");
    EXPECT_FALSE(Drive::find(screen.get(), "panelMember")->isVisible());
    EXPECT_TRUE(Drive::find(screen.get(), "panelLegend")->isVisible());
}

TEST_F(SaleScreen, DeleteKeysAndTheLegendToggle) {
    login();
    scan("SJK");
    scan("6909999000011");
    scan("860000000000011");
    grid("gridSale")->setCurrentCell(1, 0);
    press(Qt::Key_Delete);
    EXPECT_EQ(lines().size(), 2);
    EXPECT_EQ(label("lblHjje"), "2024.00");
    messages.expectAsk(QStringLiteral("您确定要删除所有信息吗！"), false);
    press(Qt::Key_PageDown);
    EXPECT_EQ(lines().size(), 2);
    messages.expectAsk(QStringLiteral("您确定要删除所有信息吗！"), true);
    press(Qt::Key_PageDown);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(label("lblStatus"), QStringLiteral("待销售状态"));
    EXPECT_TRUE(Drive::get<QComboBox>(screen.get(), "comCk")->isEnabled());

    press(Qt::Key_F1);
    EXPECT_FALSE(Drive::find(screen.get(), "panelBottom")->isVisible());
    press(Qt::Key_F1);
    EXPECT_TRUE(Drive::find(screen.get(), "panelBottom")->isVisible());

    // The grid font from the menu is kept for every till.
    modal.expect("QFontDialog", [](QDialog& d) {
        auto& f = static_cast<QFontDialog&>(d);
        QFont font = f.currentFont();
        font.setPointSize(20);
        f.setCurrentFont(font);
        return int(QDialog::Accepted);
    });
    screen->findChild<QAction*>("mnuFont")->trigger();
    // The cashier changes his own password from the same menu.
    modal.expect("TF_PwdModi", [](QDialog& d) { return int(QDialog::Rejected); });
    screen->findChild<QAction*>("mnuPwd")->trigger();
    EXPECT_EQ(value("select font_size from jxc_posfont"), "20");
    EXPECT_EQ(grid("gridSale")->font().pointSize(), 20);
}

TEST_F(SaleScreen, ScreenLockAndGoodsPictureByTheirKeys) {
    login();
    modal.expect("TF_Xtsd", [](QDialog& d) {
        Drive::click(&d, "btnOK"); // the cashier's own (empty) password
        return d.result();
    });
    press(Qt::Key_F10);
    // The picture of the focused line's goods, from the program folder's picture folder.
    QDir().mkpath(ProgramPath("picture"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(ProgramPath("picture/10010002.jpg")));
    press(Qt::Key_F11); // nothing without lines
    auto* pic = Drive::get<QLabel>(screen.get(), "imgPicture");
    EXPECT_FALSE(pic->isVisible());
    scan("SJK");
    press(Qt::Key_F11);
    EXPECT_TRUE(pic->isVisible());
    EXPECT_FALSE(pic->pixmap().isNull());
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pic, &click);
    EXPECT_FALSE(pic->isVisible());
}

TEST_F(SaleScreen, HoldAndResumeByTheirKeysAndTheMenu) {
    login();
    scan("860000000000011");
    scan("SJK");
    const QString held = screen->sale().docNo;
    messages.expectInfo(QStringLiteral("挂单成功！"));
    press(Qt::Key_F8);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_NE(screen->sale().docNo, held);
    EXPECT_EQ(label("lblHjje"), "0");

    // The lists print through the report layer; the PDF is read back.
    QTemporaryDir out;
    struct PdfPrinting : ReportPrinting {
        QString path;
        void preview(Report& r, QWidget*) override { r.exportPdf(path); }
    } pdf;
    pdf.path = out.filePath("held.pdf");
    SetReportPrinting(&pdf);
    modal.expect("TF_Posjg", [&](QDialog& d) {
        EXPECT_EQ(Drive::get<QTableWidget>(&d, "gridHeld")->rowCount(), 1);
        EXPECT_EQ(Drive::get<QTableWidget>(&d, "gridLines")->rowCount(), 2);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDetail")->text(), QStringLiteral("单据 ") + held + QStringLiteral(" 的详细信息"));
        d.findChild<QAction*>("mnuDetail")->trigger();
        Drive::key(Drive::find(&d, "gridHeld"), Qt::Key_F5);
        return d.result();
    });
    press(Qt::Key_F9);
    SetReportPrinting(nullptr);
    QProcess text;
    text.start(QStandardPaths::findExecutable("pdftotext"), {"-enc", "UTF-8", pdf.path, "-"});
    text.waitForFinished(30000);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("挂单明细表"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(held)) << printed.toStdString();
    EXPECT_TRUE(printed.contains("860000000000011") || printed.contains(QStringLiteral("手机壳")));

    EXPECT_EQ(screen->sale().docNo, held);
    EXPECT_EQ(label("lblDjh"), held);
    EXPECT_EQ(lines().size(), 2);
    EXPECT_EQ(label("lblHjje"), "2024.00");
    EXPECT_EQ(label("lblStatus"), QStringLiteral("销售状态"));
    // Not while a sale is on the screen.
    messages.expectInfo(QStringLiteral("系统处于销售状态，不能解挂！"));
    screen->findChild<QAction*>("mnuHeld")->trigger();

    // Parked again, and deleted from the window the menu opens.
    messages.expectInfo(QStringLiteral("挂单成功！"));
    press(Qt::Key_F8);
    messages.expectAsk(QStringLiteral("您确定要删除单据信息吗！"), true);
    modal.expect("TF_Posjg", [&](QDialog& d) {
        Drive::key(Drive::find(&d, "gridHeld"), Qt::Key_F3);
        EXPECT_EQ(Drive::get<QTableWidget>(&d, "gridHeld")->rowCount(), 0);
        EXPECT_EQ(Drive::get<QTableWidget>(&d, "gridLines")->rowCount(), 0);
        Drive::key(Drive::find(&d, "gridHeld"), Qt::Key_Escape);
        return d.result();
    });
    screen->findChild<QAction*>("mnuHeld")->trigger();
    EXPECT_EQ(value("select count(*) from jxc_posxsd"), "0");
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(SaleScreen, KeysReboundFromTheMenuDispatchAtOnce) {
    login();
    modal.expect("TF_Kjjsz", [&](QDialog& d) {
        // 挂单 is the eighth field.
        auto* gd = Drive::get<QLineEdit>(&d, "edtKey7");
        EXPECT_EQ(gd->text(), "F8");
        EXPECT_FALSE(gd->isEnabled());
        Drive::click(&d, "btnStart");
        EXPECT_TRUE(gd->isEnabled());
        const auto release = [gd](int key) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(gd, &press);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(gd, &up);
        };
        messages.expectInfo(QStringLiteral("该键已设置为 “修改折扣” 的快捷键，\n\n请选择其它键！"));
        release(Qt::Key_F7);
        messages.expectInfo(QStringLiteral("该键已设置为 “付款结账” 的快捷键，\n\n请选择其它键！"));
        release(Qt::Key_F5);
        EXPECT_TRUE(d.isVisible()); // F5 in a field is the key being set, not the window's OK
        release(Qt::Key_A);
        EXPECT_EQ(gd->text(), "F8");
        release(Qt::Key_F12);
        EXPECT_EQ(gd->text(), "F12");
        Drive::click(&d, "btnOK");
        return d.result();
    });
    screen->findChild<QAction*>("mnuHotKey")->trigger();
    EXPECT_EQ(label("lblKeyGd"), "F12");
    scan("SJK");
    press(Qt::Key_F8); // no longer bound
    EXPECT_EQ(lines().size(), 1);
    messages.expectInfo(QStringLiteral("挂单成功！"));
    press(Qt::Key_F12);
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(SaleScreen, PoleDisplayFollowsTheSaleAndTheDrawerItsKeys) {
    PtyPair pty;
    FifoSink lpt;
    ASSERT_FALSE(pty.slavePath.isEmpty());
    {
        QSettings till(ProgramPath("vendrel.conf"), QSettings::IniFormat);
        till.setValue("devices/COM1", pty.slavePath);
        till.setValue("devices/LPT1", lpt.path);
    }
    RunSql("update jxc_poscs set pos_kxjk = 1, pos_qxjk = 2, pos_dkqx = 0");
    RunSql("update jxc_kcsp set kc_zsl = kc_sl");
    login();
    EXPECT_EQ(pty.read(), PoleDisplaySequence("0.00"));
    scan("SJK");
    EXPECT_EQ(pty.read(), PoleDisplaySequence("25.00"));
    press(Qt::Key_F4);
    auto* qty = Drive::get<QLineEdit>(screen.get(), "edtSlNew");
    qty->clear();
    Drive::type(screen.get(), "edtSlNew", "3");
    Drive::key(qty, Qt::Key_F5);
    EXPECT_EQ(pty.read(), PoleDisplaySequence("75.00"));
    scan("860000000000011");
    grid("gridSale")->setCurrentCell(0, 0);
    press(Qt::Key_Delete);
    EXPECT_EQ(pty.read(), PoleDisplaySequence("2074.00") + PoleDisplaySequence("1999.00"));
    // The drawer key; the pay key opens it only with the switch on.
    press(Qt::Key_F6);
    EXPECT_EQ(lpt.read(), kDrawerCommand);
    modal.expect("TF_Posfk", [](QDialog& d) { return int(QDialog::Rejected); });
    press(Qt::Key_F5);
    EXPECT_TRUE(lpt.read().isEmpty());
    RunSql("update jxc_poscs set pos_dkqx = 1");
    Devices().configure(setPoscs());
    modal.expect("TF_Posfk", [](QDialog& d) { return int(QDialog::Rejected); });
    press(Qt::Key_F5);
    EXPECT_EQ(lpt.read(), kDrawerCommand);
    // A new sale shows 0.00; after the display is pulled out the sale goes on.
    pty.read();
    messages.expectInfo(QStringLiteral("挂单成功！"));
    press(Qt::Key_F8);
    EXPECT_EQ(pty.read(), PoleDisplaySequence("0.00"));
    pty.closeMaster();
    scan("SJK");
    EXPECT_EQ(label("lblHjje"), "25.00");

    // "客显设置" from the menu: its test shows the amount on the chosen port, and its choice becomes
    // this till's display.
    PtyPair other;
    RunSql("insert into jxc_poskx (pos_com) values (?)", {other.slavePath.mid(5)});
    modal.expect("TF_Poskx", [&](QDialog& d) {
        auto* port = Drive::get<QComboBox>(&d, "cbPort");
        EXPECT_EQ(port->currentText(), other.slavePath.mid(5));
        Drive::type(&d, "edtZj", "88.8");
        Drive::click(&d, "btnTestZj");
        EXPECT_EQ(other.read(), PoleDisplaySequence("88.8"));
        Drive::key(port, Qt::Key_F5);
        return d.result();
    });
    screen->findChild<QAction*>("mnuKx")->trigger();
    EXPECT_EQ(value("select count(*) from jxc_poskx"), "1");
    EXPECT_EQ(SerialDevicePath(1), other.slavePath);
    scan("SJK");
    EXPECT_EQ(other.read(), PoleDisplaySequence("50.00"));
    Devices().configure({});
}

TEST_F(SaleScreen, ShutDownQuestions) {
    login();
    scan("SJK");
    // Cancel keeps the program with its sale; the exit question is not asked.
    messages.expectAsk3(QStringLiteral("所选商品还未保存，是否保存？"), MessageSeam::Answer::Cancel);
    press(Qt::Key_Escape);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(lines().size(), 1);
    // No drops the lines; No to the exit question keeps the program running.
    messages.expectAsk3(QStringLiteral("所选商品还未保存，是否保存？"), MessageSeam::Answer::No);
    messages.expectAsk(QStringLiteral("是否要退出POS系统？"), false);
    screen->findChild<QAction*>("mnuExit")->trigger();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(endCalls, 0);
    // Yes pays the sale first; then the exit question, whose Yes ends the program with its log line.
    RunSql("update jxc_kcsp set kc_zsl = kc_sl");
    scan("SJK");
    messages.expectAsk3(QStringLiteral("所选商品还未保存，是否保存？"), MessageSeam::Answer::Yes);
    modal.expect("TF_Posfk", [](QDialog& d) {
        Drive::click(&d, "btnOK");
        return d.result();
    });
    messages.expectAsk(QStringLiteral("是否要退出POS系统？"), true);
    screen->close();
    EXPECT_EQ(endCalls, 1);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(value("select count(*) from jxc_posxsd"), "1");
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"), QStringLiteral("退出POS系统"));
}

TEST_F(SaleScreen, UnpaidLinesComeBackUnderTheirNumber) {
    login();
    scan("SJK");
    const QString no = screen->sale().docNo;
    screen.reset(); // the till went down
    WindowRegistry::clear();
    screen = std::make_unique<TF_Posxs>();
    login();
    EXPECT_EQ(screen->sale().docNo, no);
    EXPECT_EQ(label("lblHjje"), "25.00");
    EXPECT_EQ(label("lblStatus"), QStringLiteral("销售状态"));
}

// The back office and the counter work on one database file at the same time: each program holds
// its own single-instance lock, and what one writes the other reads at once.
TEST_F(SaleScreen, BackOfficeAndCounterShareOneDatabaseFile) {
    SQLITE_ONLY(); // about the embedded database file
    QTemporaryDir locks;
    qputenv("VENDREL_LOCK_DIR", locks.path().toLocal8Bit());
    InstanceLock backOffice("mqVendrel"), counter("mqKasselt");
    EXPECT_TRUE(backOffice.acquire());
    EXPECT_TRUE(counter.acquire());
    qunsetenv("VENDREL_LOCK_DIR");

    login();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "backoffice");
        other.setDatabaseName(ProgramPath("data/jxc.mdb"));
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "wal");
        // The back office adds goods; the counter sells it at once.
        ASSERT_TRUE(
            q.exec("insert into jxc_goods (g_sn, g_name, g_sj, g_dzll) values ('30000001', 'New', 9, 1)"));
        ASSERT_TRUE(
            q.exec("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values ('30000001', '100001', 2, 5)"));
        // A back-office read stays open while the counter writes.
        ASSERT_TRUE(q.exec("select count(*) from jxc_lsxssp"));
        ASSERT_TRUE(q.next());
        scan("30000001");
        q.finish();
        ASSERT_TRUE(q.exec("select g_sn, a_name from jxc_lsxssp"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "30000001");
        EXPECT_EQ(q.value(1).toString(), "cashier");
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("backoffice");
}
