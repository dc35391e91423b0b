// The goods window reads its rows with the search keys every goods writer keeps, in parts by id side
// by side: whatever the parts, and whether a row has its key or not, a search must find the very
// rows, in the same order, that keys folded from the rows' own fields find.
#include "core/spxxgl.h"
#include "listwindow.h"
#include "mdtest.h"
#include "spxxgl.h"
#include "transaction.h"
#include <QLineEdit>

namespace {
// The codes of the visible rows, in their order.
QStringList codes(const ListModel& m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.text(r, "g_sn");
    return out;
}

void loadWhole(ListModel& m, bool showDisabled) {
    m.setColumns({ColumnSpec{"g_sn", "code"}, ColumnSpec{"g_name", "name"}});
    QSqlQuery q = SelectSql(GoodsListSql(showDisabled));
    m.load(q);
}

QList<QVariantList> values(const ListRows& rows) {
    QList<QVariantList> out;
    for (int r = 0; r < rows.size(); ++r)
        out << rows.row(r);
    return out;
}

// Read as the goods window reads it; fetches counts the reads of paged fields.
void loadInParts(ListModel& m, bool showDisabled, int maxParts, int* fetches = nullptr) {
    m.setColumns({ColumnSpec{"g_sn", "code"}, ColumnSpec{"g_name", "name"}});
    m.loadLazy([=](QStringList& fields, ListRows& rows,
                   SearchKeys& keys) { ReadGoodsListKeys(showDisabled, fields, rows, keys, maxParts, 7); },
               GoodsListPagedFields(),
               [fetches](const QVariantList& ids) {
                   if (fetches) ++*fetches;
                   return GoodsListRows(ids);
               },
               GoodsSearchFields());
}

// Search texts as they are typed: pinyin initials, codes, names, barcodes and colours, in mixed
// case, with full-width letters and signs, signs the fold drops, outer blanks, and empty.
const QStringList kKeys = {
    "hw",
    "HWMATE",
    "hwmate60",
    "MaTe",
    QStringLiteral("ｍａｔｅ"),
    "redmi",
    QStringLiteral("ＲＥＤＭＩ"),
    "find.x7",
    QStringLiteral("find．x7"),
    QStringLiteral("x7(标准"),
    QStringLiteral("x7（标准"),
    "vivox100",
    "vivo^x100",
    "x`1",
    QStringLiteral("苹果 i"),
    "  iphone  ",
    "6901234",
    QStringLiteral("黑色"),
    "sp12",
    "Sp1234",
    QStringLiteral("商品1"),
    "3000",
    "30000007",
    "p70",
    QStringLiteral("色\u001f"),
    "",
    "   ",
    "nothing",
};
} // namespace

class GoodsSearchPartsTest : public MdTest {
protected:
    void SetUp() override {
        MdTest::SetUp();
        RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values "
               "('1000100', '手机', 'SJ', 2, 3)");
        struct Goods {
            const char* sn;
            QString name, jm;
            QVariant gg, barcode, color;
            int disabled;
            const char* classCode;
        };
        const QVariant null;
        const Goods goods[] = {
            {"30000001", QStringLiteral("华为Mate60"), "HWMATE60", "P-60", "6901234567890",
             QStringLiteral("黑色"), 0, "1000100"},
            {"30000002", QStringLiteral("小米 Ｒｅｄｍｉ"), "XMREDMI", null, null, null, 0, "1000100"},
            {"30000003", QStringLiteral("OPPO Find．X7"), "OPPOFX7", QStringLiteral("X7（标准版）"), "",
             QStringLiteral("白色"), 0, "1000"},
            {"30000004", QStringLiteral("vivo^X100"), "VIVOX100", "X`100", "6907777", "", 0, "1000100"},
            {"30000005", QStringLiteral("  苹果 iPhone 15  "), "PGIPHONE15", "A3090", "",
             QStringLiteral("金色"), 0, "1000"},
            {"SP1234", QStringLiteral("荣耀Magic"), "RYMAGIC", "M-1", "6901234000001", QStringLiteral("蓝色"),
             0, "1000100"},
            {"30000007", QStringLiteral("华为P70"), "HWP70", "P70", "", QStringLiteral("黑色"), 1, "1000100"},
            {"30000008", QStringLiteral("华为无类别"), "HWWLB", "", "", "", 0, "9999"},
        };
        for (const Goods& g : goods)
            RunSql("insert into jxc_goods (g_sn, g_name, g_jm, gg_name, g_sptm, color_name, gc_sn, gc_cid, "
                   "g_jy, "
                   "g_kc) values (?, ?, ?, ?, ?, ?, ?, 2, ?, 0)",
                   {g.sn, g.name, g.jm, g.gg, g.barcode, g.color, g.classCode, g.disabled});
        // Enough rows for several parts of a few ids each.
        for (int i = 0; i < 40; ++i)
            addGoods(QStringLiteral("3001%1").arg(i, 4, 10, QChar('0')), QStringLiteral("商品%1").arg(i),
                     i % 2 ? "1000100" : "1000", i % 2 ? 3 : 2, i % 9 == 8 ? 1 : 0);
        // Written here behind the writers' backs: the keys they would have written.
        RefreshGoodsSearchKeys();
    }
};

TEST_F(GoodsSearchPartsTest, PartsFindTheRowsThatTheRowsOwnFieldsFind) {
    for (bool showDisabled : {false, true}) {
        for (int maxParts : {1, 3, 5}) {
            SCOPED_TRACE(testing::Message() << "showDisabled " << showDisabled << ", parts " << maxParts);
            ListModel whole;
            loadWhole(whole, showDisabled);
            // The rows and keys read in parts side by side are those read in one, and the list's.
            QStringList fields, fieldsInParts;
            ListRows rows, rowsInParts;
            SearchKeys keys, keysInParts;
            ReadGoodsListKeys(showDisabled, fields, rows, keys, 1);
            ReadGoodsListKeys(showDisabled, fieldsInParts, rowsInParts, keysInParts, maxParts, 7);
            EXPECT_EQ(fieldsInParts, fields);
            EXPECT_EQ(values(rowsInParts), values(rows));
            EXPECT_EQ(keysInParts.text, keys.text);
            EXPECT_EQ(keysInParts.ends, keys.ends);
            ASSERT_EQ(keys.size(), rows.size());
            EXPECT_TRUE(keys.none.empty());
            QStringList keyCodes;
            for (const QVariantList& r : values(rows))
                keyCodes << r.value(1).toString();
            EXPECT_EQ(keyCodes, codes(whole));
            int fetches = 0;
            ListModel parts;
            loadInParts(parts, showDisabled, maxParts, &fetches);
            ASSERT_EQ(codes(parts), codes(whole));
            for (const QString& k : kKeys) {
                whole.setSearch(k, GoodsSearchFields());
                parts.setSearch(k, GoodsSearchFields());
                EXPECT_EQ(codes(parts), codes(whole)) << k.toStdString();
            }
            // The searches ran over the keys read with the rows: no row's own fields were read.
            EXPECT_EQ(fetches, 0);
        }
    }
    // The table finds what it is meant to find, so the comparison above compares something.
    ListModel whole;
    loadWhole(whole, false);
    auto found = [&](const QString& k) {
        whole.setSearch(k, GoodsSearchFields());
        return codes(whole);
    };
    EXPECT_EQ(found("MaTe"), QStringList{"30000001"});
    EXPECT_EQ(found(QStringLiteral("ＲＥＤＭＩ")), QStringList{"30000002"}); // full-width letters lowered
    EXPECT_EQ(found("find.x7"), QStringList{"30000003"});
    EXPECT_EQ(found("vivox100"), QStringList{"30000004"});
    EXPECT_EQ(found("sp12"), QStringList{"SP1234"});
    EXPECT_EQ(found("6901234"), (QStringList{"30000001", "SP1234"}));
    EXPECT_TRUE(found("p70").isEmpty());   // disabled
    EXPECT_TRUE(found("hwwlb").isEmpty()); // no class
    EXPECT_EQ(found("   ").size(), whole.loadedCount());
}

TEST_F(GoodsSearchPartsTest, RowsWithoutAKeyAreKeyedFromTheirOwnFields) {
    // Rows written by a program that kept no keys, among rows that have theirs.
    RunSql(
        "update jxc_goods set g_search = null where g_sn in ('30000002', '30000004', '30010003', 'SP1234')");
    for (int maxParts : {1, 3}) {
        ListModel whole;
        loadWhole(whole, false);
        ListModel parts;
        loadInParts(parts, false, maxParts);
        for (const QString& k : kKeys) {
            whole.setSearch(k, GoodsSearchFields());
            parts.setSearch(k, GoodsSearchFields());
            EXPECT_EQ(codes(parts), codes(whole)) << k.toStdString();
        }
    }
}

TEST_F(GoodsSearchPartsTest, TheWindowFindsAKeyTypedAtOnceAfterOpening) {
    TF_Spxxgl w;
    w.show();
    ListModel whole;
    loadWhole(whole, false);
    auto* key = Drive::get<QLineEdit>(&w, "tkey");
    for (const QString& k : kKeys) {
        key->setText(k);
        whole.setSearch(k.trimmed().toUpper(), GoodsSearchFields());
        EXPECT_EQ(codes(w.list()), codes(whole)) << k.toStdString();
    }
}

// Inside a transaction the other connections would not see its changes: the rows are read on the
// main connection then, parts or not.
TEST_F(GoodsSearchPartsTest, RowsReadInsideATransactionHoldItsChanges) {
    Transaction t;
    addGoods("30019999", QStringLiteral("未提交"), "1000", 2, 0);
    QStringList fields;
    ListRows rows;
    SearchKeys keys;
    ReadGoodsListKeys(false, fields, rows, keys, 3, 7);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.value(rows.size() - 1, 1).toString(), "30019999");
    ASSERT_EQ(keys.size(), rows.size());
}
