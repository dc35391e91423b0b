#include "sheets.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QList<SheetData> sample() {
    SheetData goods{QStringLiteral("商品"), {QStringLiteral("商品编号"), QStringLiteral("商品名称"), "price"}, {}};
    goods.rows << QVariantList{"00000001", QStringLiteral("华为 Mate 60"), 4999.5}
               << QVariantList{"00000002", QStringLiteral("O'Brien \"quoted\" <b>"), 12}
               << QVariantList{"00000003", QVariant(), -0.25} << QVariantList{"00000004", QString(""), 0};
    SheetData second{"2", {"a"}, {{QStringLiteral("第二页")}}};
    return {goods, second};
}
} // namespace

TEST(Sheets, WriteAndReadBackBothFormats) {
    QTemporaryDir dir;
    for (const char* ext : {"xls", "xlsx", "XLS"}) {
        const QString path = dir.filePath(QStringLiteral("book.%1").arg(ext));
        QString err;
        ASSERT_TRUE(WriteWorkbook(path, sample(), &err)) << err.toStdString();
        SheetTable t;
        ASSERT_TRUE(ReadFirstSheet(path, &t, &err)) << ext << " " << err.toStdString();
        EXPECT_EQ(t.name, QStringLiteral("商品")) << ext;
        EXPECT_EQ(t.header, (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), "price"})) << ext;
        ASSERT_EQ(t.rows.size(), 4) << ext;
        EXPECT_EQ(t.rows[0], (QStringList{"00000001", QStringLiteral("华为 Mate 60"), "4999.5"})) << ext;
        EXPECT_EQ(t.rows[1], (QStringList{"00000002", QStringLiteral("O'Brien \"quoted\" <b>"), "12"})) << ext;
        EXPECT_EQ(t.rows[2], (QStringList{"00000003", "", "-0.25"})) << ext;
        EXPECT_EQ(t.rows[3], (QStringList{"00000004", "", "0"})) << ext;
        EXPECT_EQ(SheetNames(path, &err), (QStringList{QStringLiteral("商品"), "2"})) << ext;
    }
}

TEST(Sheets, LargeExcel97WorkbookNeedsExtraAllocationSectors) {
    // Past about 7 MB a compound document needs more allocation sectors than its header lists.
    SheetData big{"1", {"code", "name", "qty"}, {}};
    for (int i = 0; i < 65000; ++i)
        big.rows << QVariantList{QStringLiteral("%1").arg(i, 8, 10, QChar('0')), QString(40, QChar(0x6587)), i};
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xls");
    QString err;
    ASSERT_TRUE(WriteXls(path, {big}, &err));
    EXPECT_GT(QFileInfo(path).size(), 7 * 1024 * 1024);
    SheetTable t;
    ASSERT_TRUE(ReadFirstSheet(path, &t, &err)) << err.toStdString();
    ASSERT_EQ(t.rows.size(), 65000);
    EXPECT_EQ(t.rows.last(), (QStringList{"00064999", QString(40, QChar(0x6587)), "64999"}));
}

TEST(Sheets, UnreadableFilesGiveAMessage) {
    QTemporaryDir dir;
    QString err;
    SheetTable t;
    EXPECT_FALSE(ReadFirstSheet(dir.filePath("missing.xlsx"), &t, &err));
    EXPECT_FALSE(err.isEmpty());
    QFile f(dir.filePath("junk.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook at all");
    f.close();
    err.clear();
    EXPECT_FALSE(ReadFirstSheet(dir.filePath("junk.xls"), &t, &err));
    EXPECT_FALSE(err.isEmpty());
}
