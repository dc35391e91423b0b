#include "core/posdatabase.h"
#include "core/posxs.h"
#include "dataaccess.h"
#include "defaults.h"
#include "dialect.h"
#include "hotkeys.h"
#include "numbering.h"
#include "posfixture.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
class OpenSaleTest : public PosTest {
protected:
    void SetUp() override {
        PosTest::SetUp();
        addPhoneAndCase();
        addSerial("10010001", "860000000000037", "100002");    // in the parts warehouse
        addSerial("10010001", "860000000000045", "100001", 0); // sold
        sale.warehouseSn = "100001";
        sale.start();
    }
    OpenSale sale;
};
} // namespace

TEST_F(OpenSaleTest, EachKindOfScanFindsItsRows) {
    struct Case {
        const char* key;
        QStringList expected; // goods/serial of the rows found
    } cases[] = {
        {"860000000000029", {"10010001/860000000000029"}},                      // full serial
        {"10010001", {"10010001/860000000000011", "10010001/860000000000029"}}, // code, two serials
        {"6909999000011", {"10010002/"}},                                       // barcode
        {"SJK", {"10010002/"}},                                                 // short code
        {"HWSJ", {"10010001/860000000000011", "10010001/860000000000029"}},     // short code, serials
        {"000000000002", {"10010001/860000000000029"}},                         // part of a serial
        {"1001000", {"10010001/860000000000011", "10010001/860000000000029", "10010002/"}}, // part of codes
        {"860000000000037", {}}, // the serial lies in another warehouse
        {"860000000000045", {}}, // and this one was sold
        {"NOSUCH", {}},
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const PosGoodsRow& r : SearchPosGoods(c.key, "100001"))
            found << r.goodsSn + "/" + r.serial;
        EXPECT_EQ(found, c.expected) << c.key;
    }
    // A key with a NUL or half a surrogate pair finds nothing, on either engine, and the scan says so.
    for (const QString& key : {QStringLiteral("860000000000029") + QChar(0),
                               QString(QChar(0xD800)) + QStringLiteral("10010001"),
                               QStringLiteral("6909999000011") + QChar(0xDC00)}) {
        EXPECT_TRUE(SearchPosGoods(key, "100001").isEmpty());
        EXPECT_EQ(sale.scan(key).text, QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
    }
    EXPECT_EQ(value("select count(*) from jxc_lsxssp"), "0");
    // Names are found by any part, whatever the letter case.
    RunSql("update jxc_goods set g_name = 'Mate 60 Pro' where g_sn = '10010002'");
    ASSERT_EQ(SearchPosGoods("MATE", "100001").size(), 1);
}

TEST_F(OpenSaleTest, ScanWritesAWholeLineAtPriceAndCost) {
    ASSERT_TRUE(sale.scan("860000000000029"));
    ASSERT_TRUE(sale.scan("6909999000011"));
    EXPECT_EQ(rows("select gl_djh, g_sn, g_xlh, color_name, ls_dj, ls_taxdj, ls_dzl, ls_dhdj, ls_sl, "
                   "ls_cksl, ls_zje, "
                   "ls_zhje, ls_je, ls_tax, ls_taxje, ls_lsj, ls_cbj, ls_zcb, a_name, t_zp from jxc_lsxssp "
                   "order by id"),
              (QList<QStringList>{{"XS26121610001",
                                   "10010001",
                                   "860000000000029",
                                   QStringLiteral("黑"),
                                   "1999",
                                   "1999",
                                   "1",
                                   "1999",
                                   "1",
                                   "1",
                                   "1999",
                                   "1999",
                                   "1999",
                                   "0",
                                   "0",
                                   "1999",
                                   "1500",
                                   "1500",
                                   "admin",
                                   ""},
                                  {"XS26121610001",
                                   "10010002",
                                   "",
                                   QStringLiteral("黑"),
                                   "25",
                                   "25",
                                   "1",
                                   "25",
                                   "1",
                                   "1",
                                   "25",
                                   "25",
                                   "25",
                                   "0",
                                   "0",
                                   "25",
                                   "8",
                                   "8",
                                   "admin",
                                   ""}}));
    EXPECT_EQ(sale.total(), "2024.00");
    EXPECT_TRUE(sale.hasLines());
}

TEST_F(OpenSaleTest, RefusalsAndRepeatedScans) {
    EXPECT_EQ(sale.scan("NOSUCH").text, QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
    QList<PosGoodsRow> choices;
    ASSERT_TRUE(sale.scan("10010001", &choices));
    EXPECT_EQ(choices.size(), 2); // two serials: the cashier picks one
    EXPECT_FALSE(sale.hasLines());
    ASSERT_TRUE(sale.add(choices[0]));
    const Outcome again = sale.add(choices[0]);
    EXPECT_FALSE(again);
    EXPECT_EQ(again.text, QStringLiteral("该串号的手机已经存在，不能重复添加！"));
    // Goods without serial: each scan its own line of quantity 1.
    ASSERT_TRUE(sale.scan("SJK"));
    ASSERT_TRUE(sale.scan("SJK"));
    EXPECT_EQ(saleLines(sale.docNo),
              (QList<QStringList>{{"10010001", "1999", "1", "1", "1999", "860000000000011"},
                                  {"10010002", "25", "1", "1", "25", ""},
                                  {"10010002", "25", "1", "1", "25", ""}}));
}

// The cashier picks from several rows when he likes: the line takes the goods as they are then.
TEST_F(OpenSaleTest, ARowPickedFromSeveralTakesTheGoodsAsTheyAreThen) {
    QList<PosGoodsRow> choices;
    ASSERT_TRUE(sale.scan("10010001", &choices));
    ASSERT_EQ(choices.size(), 2);
    RunSql("update jxc_goods set g_sj = 2000, g_lsj = 2100, color_name = 'W' where g_sn = '10010001'");
    RunSql("update jxc_kcsp set kc_cbj = 1400 where g_sn = '10010001'");
    ASSERT_TRUE(sale.add(choices[1]));
    EXPECT_EQ(rows("select ls_dj, ls_zje, color_name, ls_lsj, ls_cbj, g_xlh from jxc_lsxssp"),
              (QList<QStringList>{{"2000", "2000", "W", "2100", "1400", "860000000000029"}}));
}

TEST_F(OpenSaleTest, StockRuleDecidesWhichGoodsAreFound) {
    RunSql("update jxc_kcsp set kc_sl = 0 where g_sn = '10010002'");
    setParam("cs_kc", 1); // negative stock allowed: a stock row is enough
    EXPECT_EQ(SearchPosGoods("SJK", "100001").size(), 1);
    setParam("cs_kc", 0);
    EXPECT_TRUE(SearchPosGoods("SJK", "100001").isEmpty());
    // Goods without any stock row in the warehouse are never offered.
    EXPECT_TRUE(SearchPosGoods("SJK", "100002").isEmpty());
}

TEST_F(OpenSaleTest, TwoTillsWithTheSameDrawnNumberNeverShareIt) {
    // Both tills drew the same number before either wrote a line.
    OpenSale other;
    other.warehouseSn = "100001";
    other.start();
    ASSERT_EQ(other.docNo, sale.docNo);
    session().CurOperName = "cashier2";
    ASSERT_TRUE(other.scan("SJK"));
    session().CurOperName = "admin";
    ASSERT_TRUE(sale.scan("SJK"));
    EXPECT_NE(sale.docNo, other.docNo);
    EXPECT_EQ(sale.docNo, "XS26121610002");
    EXPECT_EQ(rows("select gl_djh, a_name from jxc_lsxssp order by id"),
              (QList<QStringList>{{"XS26121610001", "cashier2"}, {"XS26121610002", "admin"}}));
    // The cashier's further lines stay on his number, and each till totals only its own lines.
    ASSERT_TRUE(sale.scan("SJK"));
    EXPECT_EQ(sale.docNo, "XS26121610002");
    EXPECT_EQ(sale.total(), "50.00");
}

TEST_F(OpenSaleTest, LinePanelsKeepEveryAmountInStep) {
    ASSERT_TRUE(sale.scan("SJK"));
    ASSERT_TRUE(sale.scan("860000000000011"));
    const QList<PosSaleLine> lines = sale.lines();
    const qint64 plain = lines[0].id, serial = lines[1].id;

    EXPECT_EQ(sale.canChangeQuantity(serial).text, QStringLiteral("该串号只有一个手机，不能修改数量！"));
    EXPECT_TRUE(sale.canChangeQuantity(plain));
    EXPECT_EQ(sale.saveLine(plain, Decimal(0), Decimal(1), Decimal(2)).text,
              QStringLiteral("单价必须大于0，请重新输入！"));

    struct Case {
        const char *price, *discount, *qty;
        QStringList
            expected; // ls_dj, ls_taxdj, ls_dzl, ls_dhdj, ls_sl, ls_cksl, ls_zje, ls_zhje, ls_je, ls_zcb
    } cases[] = {
        {"25", "1", "3", {"25", "25", "1", "25", "3", "3", "75", "75", "75", "24"}},
        {"24", "0.5", "2", {"24", "24", "0.5", "12", "2", "2", "24", "24", "24", "16"}},
        {"20", "1.2", "-4", {"20", "20", "1", "20", "1", "1", "20", "20", "20", "8"}}, // both put right
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sale.saveLine(plain, Decimal::fromString(c.price), Decimal::fromString(c.discount),
                                  Decimal::fromString(c.qty)));
        EXPECT_EQ(rows("select ls_dj, ls_taxdj, ls_dzl, ls_dhdj, ls_sl, ls_cksl, ls_zje, ls_zhje, ls_je, "
                       "ls_zcb from "
                       "jxc_lsxssp where id = ?",
                       {plain})
                      .value(0),
                  c.expected)
            << c.price << " " << c.discount << " " << c.qty;
    }
    // A serial line keeps its one phone whatever quantity reaches it.
    ASSERT_TRUE(sale.saveLine(serial, Decimal(1800), Decimal(1), Decimal(5)));
    EXPECT_EQ(rows("select ls_sl, ls_zje from jxc_lsxssp where id = ?", {serial}),
              (QList<QStringList>{{"1", "1800"}}));

    setParam("cs_posdj", 0);
    EXPECT_EQ(OpenSale::canChangePrice().text, QStringLiteral("您不能修改商品单价！"));
    setParam("cs_posdj", 1);
    EXPECT_TRUE(OpenSale::canChangePrice());

    sale.deleteLine(serial);
    EXPECT_EQ(sale.total(), "20.00");
    sale.deleteAll();
    EXPECT_FALSE(sale.hasLines());
    EXPECT_EQ(sale.total(), "");
}

TEST_F(OpenSaleTest, ExpiredSpecialPricesEnd) {
    RunSql(
        "update jxc_goods set g_tjsp = 1, g_tjqx = 1, g_ks = '2026-12-01', g_js = '2026-12-15' where g_sn = "
        "'10010001'");
    RunSql(
        "update jxc_goods set g_tjsp = 1, g_tjqx = 1, g_ks = '2026-12-01', g_js = '2026-12-16' where g_sn = "
        "'10010002'");
    ClearExpiredSpecials();
    EXPECT_EQ(
        rows("select g_sn, g_tjsp, g_tjqx, g_ks, g_js from jxc_goods where g_sn like '1001%' order by g_sn"),
        (QList<QStringList>{{"10010001", "0", "0", "", ""},
                            {"10010002", "1", "1", "2026-12-01", "2026-12-16"}}));
}

TEST_F(OpenSaleTest, FontSizeAndPickLists) {
    EXPECT_EQ(PosFontSize(), 14);
    SavePosFontSize(18);
    EXPECT_EQ(PosFontSize(), 18);
    EXPECT_EQ(value("select count(*) from jxc_posfont"), "1");

    EXPECT_EQ(CounterWarehouseName(), value("select ck_name from jxc_ckxx where ck_sn = '100001'"));
    RunSql("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) values ('100003', 'B', '100007,100009')");
    ComboItems items;
    FillPosWarehouses(items);
    EXPECT_EQ(items.size(), 3);
    // With the warehouse restriction a cashier sees the warehouses that list him.
    setParam("cs_cgyh", 1);
    session().CurRoleSn = "100002";
    session().CurOperSn = "100009";
    FillPosWarehouses(items);
    EXPECT_EQ(items.texts(), QStringList{"B"});
    session().CurOperSn = "10000";
    FillPosWarehouses(items);
    EXPECT_EQ(items.size(), 0);

    RunSql("insert into jxc_user (u_sn, u_name, u_xs) values ('100002', 'Li', 1), ('100003', 'Wu', 0)");
    FillPosSalesmen(items);
    EXPECT_TRUE(items.texts().contains("Li"));
    EXPECT_FALSE(items.texts().contains("Wu"));
}

TEST(HotKeyNames, NamesOfTheVirtualKeyCodes) {
    const QList<QPair<int, QString>> names{{32, "Space"}, {34, "Page Down"}, {37, QStringLiteral("←")},
                                           {38, ""},      {46, "Delete"},    {65, ""},
                                           {112, "F1"},   {123, "F12"},      {187, "="},
                                           {189, "-"},    {220, "\\"},       {222, "'"}};
    for (const auto& n : names)
        EXPECT_EQ(GetKeyCodeName(n.first), n.second) << n.first;
    EXPECT_EQ(VirtualKeyOf(Qt::Key_F7), 118);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Equal), 187);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Plus, true), 107);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_PageDown), 34);
}

TEST_F(OpenSaleTest, HotKeysComeFromTheTable) {
    HotKeys keys;
    keys.loadKey();
    EXPECT_EQ(keys.getKeyValue(QStringLiteral("修改折扣")), 118);
    EXPECT_EQ(keys.functionOf(187), QStringLiteral("付款结账"));
    EXPECT_EQ(GetFuncHotKeyName(QStringLiteral("删除全部")), "Page Down");
    RunSql("delete from jxc_gnb where gn_name = ?", {QStringLiteral("浏览图片")});
    keys.loadKey();
    EXPECT_EQ(keys.getKeyValue(QStringLiteral("浏览图片")), 0);
    EXPECT_EQ(keys.functionOf(122), "");
    EXPECT_EQ(GetFuncHotKeyName(QStringLiteral("浏览图片")), "");
}

TEST_F(OpenSaleTest, RebindingAKeyRefusesOneAlreadyTaken) {
    const QString taken = QStringLiteral("该键已设置为 “%1” 的快捷键，\n\n请选择其它键！");
    struct Case {
        const char* function;
        int code;
        bool ok;
        QString text;
    } cases[] = {
        {"挂单", 118, false, taken.arg(QStringLiteral("修改折扣"))}, // F7
        {"挂单", 119, false, taken.arg(QStringLiteral("挂单"))},     // its own F8
        {"挂单", 116, false, taken.arg(QStringLiteral("付款结账"))}, // F5 always pays
        {"挂单", 112, false, taken.arg(QStringLiteral("帮助"))},     // F1 toggles the legend
        {"挂单", 65, false, ""},                                      // a letter
        {"挂单", 48, false, ""},                                      // a digit
        {"挂单", 123, true, "F12"},
        // A function whose row was deleted gets one again.
        {"浏览图片", 45, true, "Insert"},
    };
    RunSql("delete from jxc_gnb where gn_name = ?", {QStringLiteral("浏览图片")});
    for (const Case& c : cases) {
        const Outcome o = SaveHotKey(QString::fromUtf8(c.function), c.code);
        EXPECT_EQ(bool(o), c.ok) << c.code;
        EXPECT_EQ(o.text, c.text) << c.code;
    }
    EXPECT_EQ(value("select gn_jz from jxc_gnb where gn_name = ?", {QStringLiteral("挂单")}), "123");
    EXPECT_EQ(value("select gn_jz from jxc_gnb where gn_name = ?", {QStringLiteral("浏览图片")}), "45");
    EXPECT_EQ(value("select count(*) from jxc_gnb"), "11");
}

namespace {
// The scan as the counter made it before its statements were kept: each statement prepared anew by
// the SQL layer, the number always checked with IsDocNoUsed. The kept path must find and write the
// same, value for value.
Decimal refDec(const QSqlQuery& q, int c) {
    return Decimal::fromVariant(q.value(c));
}
QString refTxt(const QSqlQuery& q, int c) {
    return ValueText(q.value(c));
}

QList<PosGoodsRow> referenceSearch(const QString& key, const QString& warehouseSn) {
    const QString t = SysParam("cs_kc").trimmed();
    const bool negative = !(t == QLatin1String("0") || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0);
    const QString stock =
        negative ? QStringLiteral("exists (select 1 from jxc_kcsp k where k.g_sn = g.g_sn and k.ck_sn = ?)")
                 : QStringLiteral("exists (select 1 from jxc_kcsp k where k.g_sn = g.g_sn and k.ck_sn = ? and "
                                  "k.kc_sl > 0)");
    const QString columns = QStringLiteral("g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sj, t.t_xlh");
    QList<PosGoodsRow> out;
    auto read = [&](QSqlQuery q) {
        while (q.next())
            out << PosGoodsRow{refTxt(q, 0), refTxt(q, 1), refTxt(q, 2), refTxt(q, 3), refTxt(q, 4), refDec(q, 5),
                               refTxt(q, 6)};
    };
    read(SelectSql(QStringLiteral("select %1 from jxc_tkc t join jxc_goods g on g.g_sn = t.g_sn where t.t_xlh = ? "
                                  "and t.ck_sn = ? and t.t_sl > 0 and g.g_sn <> ? and %2 order by g.g_sn")
                       .arg(columns, stock),
                   {key, warehouseSn, "00000000", warehouseSn}));
    if (!out.isEmpty()) return out;
    read(SelectSql(QStringLiteral("select %1 from jxc_goods g left join jxc_tkc t on t.g_sn = g.g_sn and t.ck_sn = ? "
                                  "and t.t_sl > 0 where (g.g_sn = ? or g.g_sptm = ?) and g.g_sn <> ? and %2 order by "
                                  "g.g_sn, t.t_xlh")
                       .arg(columns, stock),
                   {warehouseSn, key, key, "00000000", warehouseSn}));
    if (!out.isEmpty()) return out;
    return SearchPosGoods(key, warehouseSn); // the typed search, which the kept path leaves as it was
}

Outcome referenceAdd(OpenSale& sale, const PosGoodsRow& row) {
    const QString me = session().CurOperName;
    const Dialect d = DialectOf(DataModule().database());
    const bool serial = !row.serial.isEmpty();
    const QString held = !serial ? QStringLiteral("0")
                                 : QStringLiteral("(select count(*) from jxc_lsxssp l where l.gl_djh = ? and "
                                                  "l.a_name = ? and l.g_sn = g.g_sn and %1(l.g_xlh, ?) > 0)")
                                       .arg(d == Dialect::Postgres ? QStringLiteral("strpos") : QStringLiteral("instr"));
    QVariantList params{sale.warehouseSn};
    if (serial) params << sale.docNo << me << row.serial;
    params << row.goodsSn;
    QSqlQuery g = SelectSql(QStringLiteral("select g.g_sj, g.g_lsj, g.color_name, (select k.kc_cbj from jxc_kcsp k "
                                           "where k.g_sn = g.g_sn and k.ck_sn = ? order by k.id limit 1), g.g_jj, %1 "
                                           "from jxc_goods g where g.g_sn = ? order by g.id limit 1")
                                .arg(held),
                            params);
    if (!g.next()) return Outcome::refuse(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
    if (g.value(5).toLongLong() > 0) return Outcome::refuse(QStringLiteral("该串号的手机已经存在，不能重复添加！"));
    Decimal price = refDec(g, 0);
    const Decimal retail = refDec(g, 1);
    const QString color = refTxt(g, 2);
    QString costText = refTxt(g, 3);
    if (costText.isEmpty()) costText = refTxt(g, 4);
    const Decimal cost = costText.isEmpty() ? Decimal() : Decimal::fromString(costText);
    g.finish();
    if (SysParam("cs_xsdj").trimmed() == QLatin1String("1")) {
        const QString proposed = GetCustomerPrice(QString(), row.goodsSn);
        if (!proposed.isEmpty()) price = Decimal::fromString(proposed);
    }
    const Decimal discount = sale.member.isEmpty() ? Decimal(1) : sale.member.levelDiscount;
    const Decimal amount = price * discount;
    if (Outcome db = CheckPosDatabase(); !db.ok) return db;
    Transaction t;
    if (d == Dialect::Postgres) GetSqlValue(QStringLiteral("select pg_advisory_xact_lock(?)"), {qlonglong(0x4B53584C)});
    if (IsDocNoUsed(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), sale.docNo)) {
        const QString a = GetNewDocNo(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        const QString b = GetNewDocNo(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        sale.docNo = a > b ? a : b;
    }
    QSqlQuery insert = PrepareSql(
        "insert into jxc_lsxssp (gl_djh, g_sn, g_xlh, color_name, ls_dj, ls_taxdj, ls_dzl, ls_dhdj, ls_sl, "
        "ls_cksl, ls_zje, ls_zhje, ls_je, ls_tax, ls_taxje, ls_lsj, ls_cbj, ls_zcb, a_name, t_zp) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?, 0, 0, ?, ?, ?, ?, '')" +
        ReturningIdSql(d));
    ExecPrepared(insert, {sale.docNo, row.goodsSn, row.serial, color, price.toVariant(), price.toVariant(),
                          discount.toVariant(), amount.toVariant(), amount.toVariant(), amount.toVariant(),
                          amount.toVariant(), retail.toVariant(), cost.toVariant(), cost.toVariant(), me});
    insert.finish();
    t.commit();
    return Outcome::success();
}

// Every column of the open sale's lines but the id, each with its kind of value on the embedded
// engine (a NULL and an empty text, an integer and a real differ there).
QList<QStringList> storedLines() {
    const QStringList columns{"gl_djh", "g_sn",    "g_xlh",  "color_name", "ls_dj",  "ls_taxdj", "ls_dzl",
                              "ls_dhdj", "ls_sl",  "ls_cksl", "ls_zje",    "ls_zhje", "ls_je",   "ls_tax",
                              "ls_taxje", "ls_lsj", "ls_cbj", "ls_zcb",    "a_name", "t_zp"};
    QStringList shown;
    for (const QString& c : columns)
        shown << (OnServer() ? QStringLiteral("coalesce(cast(%1 as text), '<null>')").arg(c)
                             : QStringLiteral("typeof(%1) || ':' || coalesce(%1, '')").arg(c));
    QList<QStringList> out;
    QSqlQuery q = SelectSql("select " + shown.join(", ") + " from jxc_lsxssp order by id");
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < columns.size(); ++i)
            r << q.value(i).toString();
        out << r;
    }
    return out;
}
} // namespace

// The kept path against the one it replaced, over a sale of every kind of scan: what each scan says,
// the rows offered to pick from, and every stored value of every line after each scan.
TEST_F(OpenSaleTest, KeptScanStoresWhatTheSqlLayerScanStored) {
    addLevel("100003", QStringLiteral("银卡"), "0.85");
    addMember("100003", "HY100002", "", "100003");
    struct Step {
        const char* key;
        const char* setup; // a statement run before the scan, "" for none
        bool member;       // the member on the sale from here on
    } steps[] = {
        {"860000000000029", "", false},                                                      // full serial
        {"6909999000011", "", false},                                                        // barcode
        {"10010002", "", false},                                                             // goods code
        {"10010001", "", false},                                                             // code, two serials
        {"860000000000029", "", false},                                                      // the same serial again
        {"NOSUCH", "", false},                                                               // nothing
        {"860000000000037", "", false},                                                      // another warehouse
        {"SJK", "", false},                                                                  // short code, typed search
        {"6909999000011", "update jxc_xtcs set cs_xsdj = 1", false},                          // customer price
        {"6909999000011", "update jxc_kcsp set kc_cbj = null where g_sn = '10010002'", false}, // cost from the goods
        {"6909999000011", "", true},                                                         // member's discount
        {"860000000000011", "", true},                                                       // picked before
        // A second goods row under the code, found by its own barcode: the line takes the code's first.
        {"6909999000028",
         "insert into jxc_goods (g_sn, g_name, g_sptm, g_sj, g_lsj, g_jj, dw_name, color_name) values "
         "('10010002', 'B', '6909999000028', 30, 31, 9, 'X', 'W')",
         true},
    };
    struct Seen {
        QStringList outcomes;
        QList<QStringList> lines;
        QString docNo;
    };
    auto run = [&](bool kept) {
        RunSql("delete from jxc_lsxssp");
        RunSql("delete from jxc_goods where g_sptm = '6909999000028'");
        RunSql("update jxc_kcsp set kc_cbj = 8 where g_sn = '10010002'");
        setParam("cs_xsdj", 0);
        OpenSale s;
        s.warehouseSn = "100001";
        s.start();
        Seen seen;
        for (const Step& st : steps) {
            if (*st.setup) {
                RunSql(st.setup);
                LoadSystemParams();
            }
            if (st.member && s.member.isEmpty()) {
                EXPECT_TRUE(s.attachMember("HY100002", ""));
            }
            if (!st.member && !s.member.isEmpty()) {
                EXPECT_TRUE(s.attachMember("", ""));
            }
            QList<PosGoodsRow> rows = kept ? SearchPosGoods(st.key, s.warehouseSn) : referenceSearch(st.key, s.warehouseSn);
            QString said;
            if (rows.isEmpty()) {
                said = "none";
            } else {
                // Of several rows the cashier picks the first.
                const Outcome o = kept ? s.add(rows.first()) : referenceAdd(s, rows.first());
                said = (rows.size() > 1 ? QStringLiteral("picked, ") : QString()) +
                       (o.ok ? QStringLiteral("added") : o.text);
            }
            QStringList offered;
            for (const PosGoodsRow& r : rows)
                offered << QStringList{r.goodsSn, r.name, r.unit, r.spec, r.color, r.price.toString(), r.serial}.join('/');
            seen.outcomes << QString(st.key) + ": " + said + " [" + offered.join("; ") + "]";
            // The lines after each scan: attaching the member prices every line again later.
            seen.lines << QStringList{st.key};
            seen.lines += storedLines();
        }
        seen.docNo = s.docNo;
        return seen;
    };
    const Seen old = run(false);
    const Seen now = run(true);
    EXPECT_EQ(now.outcomes, old.outcomes);
    EXPECT_EQ(now.lines, old.lines);
    EXPECT_EQ(now.docNo, old.docNo);
    // The table covered what it means to: lines of serials, barcodes, codes, the refusals.
    EXPECT_EQ(value("select count(*) from jxc_lsxssp"), "9");
    EXPECT_TRUE(old.outcomes.join('\n').contains(QStringLiteral("该串号的手机已经存在，不能重复添加！")));
    EXPECT_TRUE(old.outcomes.join('\n').contains("picked"));
    EXPECT_EQ(value("select count(*) from jxc_lsxssp where ls_dzl < 1"), "9");
}

// The number a sale holds no line under is checked again at its next line: the cashier deleted his
// lines and another till took the number meanwhile, so the sale moves on to a fresh one. Lines the
// cashier holds keep the number his.
TEST_F(OpenSaleTest, ANumberLeftWithoutLinesIsCheckedAgain) {
    ASSERT_TRUE(sale.scan("SJK"));
    const QString first = sale.docNo;
    sale.deleteAll();
    OpenSale other;
    other.warehouseSn = "100001";
    other.start(first);
    session().CurOperName = "cashier2";
    ASSERT_TRUE(other.scan("SJK"));
    session().CurOperName = "admin";
    ASSERT_TRUE(sale.scan("SJK"));
    EXPECT_NE(sale.docNo, first);
    ASSERT_TRUE(sale.scan("860000000000029"));
    EXPECT_EQ(rows("select gl_djh, a_name, g_sn from jxc_lsxssp order by id"),
              (QList<QStringList>{{first, "cashier2", "10010002"},
                                  {sale.docNo, "admin", "10010002"},
                                  {sale.docNo, "admin", "10010001"}}));
    EXPECT_EQ(other.docNo, first);
}

// The database opened again between two scans (as after a reconnect or a restore of the same file):
// the scan's statements are prepared on the new connection and the sale goes on where it was.
TEST_F(OpenSaleTest, ScansGoOnAfterTheConnectionIsOpenedAgain) {
    ASSERT_TRUE(sale.scan("860000000000029"));
    ConnectAccountDb("jxc.mdb");
    ASSERT_TRUE(sale.scan("6909999000011"));
    EXPECT_EQ(sale.scan("860000000000029").text, QStringLiteral("该串号的手机已经存在，不能重复添加！"));
    ConnectAccountDb("jxc.mdb");
    ASSERT_TRUE(sale.scan("860000000000011"));
    EXPECT_EQ(saleLines(sale.docNo),
              (QList<QStringList>{{"10010001", "1999", "1", "1", "1999", "860000000000029"},
                                  {"10010002", "25", "1", "1", "25", ""},
                                  {"10010001", "1999", "1", "1", "1999", "860000000000011"}}));
}
