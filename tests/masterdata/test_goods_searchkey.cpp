// Every writer of the goods' texts keeps the row's search key in step with them: the goods window
// searches the stored keys, so a key left behind would find goods by a text they no longer have (or
// miss them by the one they have now).
#include "core/color.h"
#include "core/spxxgl.h"
#include "core/spxxgl_import.h"
#include "core/spxxgl_modi.h"
#include "goodskey.h"
#include "mdtest.h"
#include "pinyin.h"
#include "spxxgl.h"
#include <QLineEdit>

namespace {
// The codes among those given whose stored key is missing or is not the key of their own texts.
QStringList keysOutOfStep(const QStringList& codes) {
    QStringList out;
    for (const QString& sn : codes) {
        QSqlQuery q = SelectSql(
            "select g_search, " + GoodsSearchFields().join(", ") + " from jxc_goods where g_sn = ?", {sn});
        if (!q.next()) {
            out << sn + " (no row)";
            continue;
        }
        QVariantList texts;
        for (int i = 1; i <= GoodsSearchFields().size(); ++i)
            texts << q.value(i);
        if (q.value(0).isNull() || q.value(0).toString() != GoodsSearchKey(texts)) out << sn;
    }
    return out;
}
} // namespace

class GoodsSearchKeyTest : public MdTest {
protected:
    void SetUp() override {
        MdTest::SetUp();
        RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values "
               "('1000100', 'sub', 'SUB', 2, 3)");
    }
    void TearDown() override {
        m_window.reset();
        MdTest::TearDown();
    }
    // What the goods window lists for a typed key, as codes.
    QStringList found(const QString& typed) {
        Drive::get<QLineEdit>(m_window.get(), "tkey")->setText(typed);
        QStringList out;
        for (int r = 0; r < m_window->list().rowCount(); ++r)
            out << m_window->list().text(r, "g_sn");
        return out;
    }
    // The window opened again, reading the rows and their keys as they are now.
    void reopen() {
        m_window = std::make_unique<TF_Spxxgl>();
        m_window->show();
    }
    std::unique_ptr<TF_Spxxgl> m_window;
    static GoodsRecord record(const QString& sn, const QString& name) {
        GoodsRecord r;
        r.gcSn = "1000100";
        r.gcCid = 3;
        r.sn = sn;
        r.name = name;
        r.dwName = QStringLiteral("部");
        return r;
    }
};

TEST_F(GoodsSearchKeyTest, AddAndEditWriteTheKeyOfTheStoredTexts) {
    GoodsRecord r = record(" 30000001 ", QStringLiteral(" 华为 Mate60 "));
    r.ggName = "P-60";
    r.sptm = "6901234567890";
    r.colorName = QStringLiteral("黑色");
    ASSERT_TRUE(AddGoods(r).ok);
    ASSERT_TRUE(AddGoods(record("30000002", QStringLiteral("小米"))).ok); // model, barcode, colour empty
    EXPECT_EQ(keysOutOfStep({"30000001", "30000002"}), QStringList());
    reopen();
    EXPECT_EQ(found("hwmate"), QStringList{"30000001"}); // the short code made from the name
    EXPECT_EQ(found("p-60"), QStringList{"30000001"});
    EXPECT_EQ(found(QStringLiteral("黑色")), QStringList{"30000001"});

    // Every searched text changed at once: code, name (and with it the short code), model, barcode,
    // colour.
    const qint64 id = GoodsIdOfCode("30000001");
    GoodsRecord changed = LoadGoodsRecord(id);
    changed.sn = "30000009";
    changed.name = QStringLiteral("荣耀Magic");
    changed.ggName = "M-1";
    changed.sptm = "6909999";
    changed.colorName = QStringLiteral("蓝色");
    ASSERT_TRUE(UpdateGoods(id, changed).ok);
    EXPECT_EQ(keysOutOfStep({"30000009", "30000002"}), QStringList());
    reopen();
    for (const char* gone : {"hwmate", "p-60", "6901234", "30000001"})
        EXPECT_EQ(found(QString::fromUtf8(gone)), QStringList()) << gone;
    EXPECT_EQ(found(QStringLiteral("黑色")), QStringList());
    for (const QString& now : {QStringLiteral("rymagic"), QStringLiteral("MAGIC"), QStringLiteral("m-1"),
                               QStringLiteral("6909999"), QStringLiteral("蓝色"), QStringLiteral("30000009")})
        EXPECT_EQ(found(now), QStringList{"30000009"}) << now.toStdString();

    // A refused edit writes nothing, the key neither.
    changed.name.clear();
    EXPECT_FALSE(UpdateGoods(id, changed).ok);
    EXPECT_EQ(keysOutOfStep({"30000009"}), QStringList());
}

TEST_F(GoodsSearchKeyTest, ImportedGoodsCarryTheKeyOfWhatWasImported) {
    MasterImport imp(ImportKind::Goods);
    ASSERT_TRUE(imp.openWorkbook(fixture("goods_import.xls")));
    imp.setTargetClass(3, "1000100", "sub");
    imp.autoNumber = false;
    ASSERT_TRUE(imp.stage());
    ASSERT_GT(imp.run().imported, 1);
    QStringList imported;
    for (const QStringList& r : rows("select g_sn from jxc_goods where g_sn like 'A%' order by id"))
        imported << r.value(0);
    EXPECT_EQ(keysOutOfStep(imported), QStringList());
    reopen();
    EXPECT_EQ(found(QStringLiteral("苹果手机")), QStringList{"A001"});
    EXPECT_EQ(found("a00"), imported);
    // The texts a sheet does not pair stay empty in the key: numbered by the import itself, from a
    // sheet that pairs no model or colour.
    const QString name = value("select g_name from jxc_goods where g_sn = 'A002'");
    RunSql("delete from jxc_goods where g_sn like 'A%'");
    RunSql("delete from jxc_kcsp");
    RunSql("delete from jxc_goodslist");
    MasterImport numbered(ImportKind::Goods);
    ASSERT_TRUE(numbered.openWorkbook(fixture("goods_import.xls")));
    for (int i = 0; i < numbered.pairing().size(); ++i)
        if (numbered.pairing()[i].fieldId == "gg_name" || numbered.pairing()[i].fieldId == "color_name")
            numbered.setPairField(i, QString());
    numbered.setTargetClass(3, "1000100", "sub");
    numbered.autoNumber = true;
    ASSERT_TRUE(numbered.stage());
    ASSERT_GT(numbered.run().imported, 0);
    const QString sn = value("select g_sn from jxc_goods where g_name = ?", {name});
    ASSERT_FALSE(sn.isEmpty());
    EXPECT_EQ(value("select gg_name from jxc_goods where g_sn = ?", {sn}), "");
    EXPECT_EQ(keysOutOfStep({sn}), QStringList());
}

TEST_F(GoodsSearchKeyTest, RenamingAClassOrAddingColoursAndUnitsKeepsTheKeys) {
    GoodsRecord r = record("30000001", QStringLiteral("华为"));
    r.colorName = QStringLiteral("黑色");
    ASSERT_TRUE(AddGoods(r).ok);
    const QString before = value("select g_search from jxc_goods where g_sn = '30000001'");
    // The class name is not a searched text and goods keep their class code; colours and units are
    // copied into the goods by name, so adding one (of the same name, too) rewrites no goods row.
    SetGoodsClassName(3, QStringLiteral("手机"));
    ASSERT_TRUE(AddSmallListEntry(ColourList(), QStringLiteral("黑色")).ok);
    ASSERT_TRUE(AddSmallListEntry(UnitList(), QStringLiteral("部")).ok);
    EXPECT_EQ(value("select g_search from jxc_goods where g_sn = '30000001'"), before);
    EXPECT_EQ(keysOutOfStep({"30000001"}), QStringList());
    reopen();
    EXPECT_EQ(found(QStringLiteral("黑色")), QStringList{"30000001"});
    EXPECT_EQ(found(QStringLiteral("手机")), QStringList());
}
