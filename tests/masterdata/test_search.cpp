// Searches by a typed key find names with punctuation however the name was stored: typed in the
// goods form (some signs full-width), imported (ASCII kept) or written full-width. The in-memory list
// search, the average-cost editor's query and the price-tag rows agree.
#include "core/mdutil.h"
#include "core/spjjxg.h"
#include "core/spxxgl.h"
#include "listwindow.h"
#include "mdtest.h"
#include <QSqlQuery>

namespace {
struct Named {
    const char* sn;
    QString name;
};

QStringList codes(QSqlQuery q, int column) {
    QStringList out;
    while (q.next())
        out << q.value(column).toString();
    out.sort();
    return out;
}
} // namespace

class SearchTest : public MdTest {
protected:
    void SetUp() override {
        MdTest::SetUp();
        for (const Named& n : names()) {
            addGoods(n.sn, n.name);
            RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, '100001', "
                   "1, 1, 1, 0)",
                   {n.sn});
        }
    }
    static QList<Named> names() {
        return {
            {"N1", QStringLiteral("三星SM-G9910")},             // imported
            {"N2", md::Stored(QStringLiteral("三星SM-G9920"))}, // goods form: '-' kept
            {"N3", QStringLiteral("华为P40(5G)")},
            {"N4", md::Stored(QStringLiteral("壳128G/black"))},
            {"N5", QStringLiteral("50%折扣卡")},
            {"N6", QStringLiteral("O'Brien耳机")},
            {"N7", md::Stored(QStringLiteral("O'Brien音箱"))}, // stored with ‘
            {"N8", QStringLiteral("iPhone 6．1寸")},           // full-width dot
            {"N9", QStringLiteral("a_b线")},
            {"N10", QStringLiteral("axb线")},
        };
    }
    // The goods of the key by every search.
    static QStringList bySql(const QString& key) {
        QVariantList params;
        StockCostFilter f;
        f.key = key;
        f.warehouseSn = kAllCode;
        const QStringList stock = codes(SelectSql(StockCostSql(f, &params), params), 1);
        PriceTagScope scope;
        scope.searchText = key;
        const QStringList tags = codes(PriceTagRows(scope), 1);
        EXPECT_EQ(stock, tags) << key.left(40).toStdString();
        return stock;
    }
    static QStringList inMemory(const QString& key) {
        QStringList out;
        for (const Named& n : names())
            if (SearchForm(n.name).contains(SearchForm(key))) out << n.sn;
        out.sort();
        return out;
    }
};

TEST_F(SearchTest, KeysWithPunctuationFindTheNamesHoweverTheyWereStored) {
    const std::pair<QString, QStringList> cases[] = {
        {"SM-G", {"N1", "N2"}},
        {QStringLiteral("SM－G"), {"N1", "N2"}},
        {"(5G)", {"N3"}},
        {"128g/BLACK", {"N4"}},
        {"50%", {"N5"}},
        {"O'Brien", {"N6", "N7"}},
        {QStringLiteral("O‘Brien"), {"N6", "N7"}},
        {"6.1", {"N8"}},
        {"a_b", {"N9"}}, // _ is a sign, not a wildcard
        {QStringLiteral("  线 "), {"N10", "N9"}},
    };
    for (const auto& [key, expected] : cases) {
        QStringList want = expected;
        want.sort();
        EXPECT_EQ(bySql(key), want) << key.toStdString();
        EXPECT_EQ(inMemory(key), want) << key.toStdString();
    }
}

TEST_F(SearchTest, AVeryLongKeyFindsNothingInsteadOfFailing) {
    const QString key(60000, QLatin1Char('a'));
    EXPECT_TRUE(bySql(key).isEmpty());
    EXPECT_TRUE(bySql(QString(60000, QChar(0x4E2D))).isEmpty());
}
