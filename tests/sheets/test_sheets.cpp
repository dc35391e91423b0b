/*
 * Checks the workbook reader against three kinds of input: files from the project's own writers,
 * fixtures on disk, and .xlsx files put together from XML in the test. The XML cases go through
 * readEntries, which zips the entries into a temporary folder and reads them at once. Refusals are
 * checked by their message as well as by the false result, so a file refused for another reason
 * fails the test. Each test makes its own files and depends on no other.
 */
#include "sheetkit.h"
#include "sheets.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The first sheet holds the values that are easy to lose: codes with leading zeros, markup
// characters, a null beside an empty string, a negative fraction and a plain zero. The second
// sheet is there to show that ReadFirstSheet stops at the first while SheetNames lists both.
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
    // The upper-case extension checks that the format is chosen without regard to case.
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
        // The null written in this row and the empty string in the next read back alike, as empty
        // text.
        EXPECT_EQ(t.rows[2], (QStringList{"00000003", "", "-0.25"})) << ext;
        EXPECT_EQ(t.rows[3], (QStringList{"00000004", "", "0"})) << ext;
        EXPECT_EQ(SheetNames(path, &err), (QStringList{QStringLiteral("商品"), "2"})) << ext;
    }
}

TEST(Sheets, LargeExcel97WorkbookNeedsExtraAllocationSectors) {
    // Past about 7 MB a compound document needs more allocation sectors than its header lists.
    SheetData big{"1", {"code", "name", "qty"}, {}};
    // Each text cell has 40 characters of two bytes in UTF-16, about 5.2 MB over all rows. With
    // the header that makes 65001 rows, under the format's limit of 65536.
    for (int i = 0; i < 65000; ++i)
        big.rows << QVariantList{QStringLiteral("%1").arg(i, 8, 10, QChar('0')), QString(40, QChar(0x6587)), i};
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xls");
    QString err;
    ASSERT_TRUE(WriteXls(path, {big}, &err));
    // The header lists 109 allocation sectors; with 512-byte sectors each maps 128 of them, so it
    // covers 109 x 128 x 512 = 7143424 bytes. The 7340032 asked for here is beyond that, which
    // proves the extra sectors were needed.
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
    // Closing flushes the text to disk before the reader opens the same path.
    f.close();
    // Without this the message left by the missing file would satisfy the check below.
    err.clear();
    EXPECT_FALSE(ReadFirstSheet(dir.filePath("junk.xls"), &t, &err));
    EXPECT_FALSE(err.isEmpty());
}

namespace {
QString fixture(const char* name) {
    // The two literals are joined by the preprocessor, so VD_SHEET_FIXTURES must be defined as a
    // string literal.
    return QStringLiteral(VD_SHEET_FIXTURES "/") + QLatin1String(name);
}

// Reads the workbook written from the entries; the error when it is refused.
bool readEntries(const ZipEntries& entries, SheetTable* t, QString* err) {
    // The folder and the workbook are deleted on return, so only what was read into t and err
    // outlives the call.
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    if (!WriteZip(path, entries)) {
        *err = "zip not written";
        return false;
    }
    // Callers reuse one string for several reads; clearing it ties the message to this read.
    err->clear();
    return ReadFirstSheet(path, t, err);
}
} // namespace

TEST(Sheets, LongWholeNumbersReadBackWithEveryDigit) {
    // Written by spreadsheet libraries other than ours; IMEIs and barcodes are number cells.
    for (const char* name : {"numbers.xls", "numbers.xlsx"}) {
        SheetTable t;
        QString err;
        ASSERT_TRUE(ReadFirstSheet(fixture(name), &t, &err)) << name << " " << err.toStdString();
        ASSERT_EQ(t.rows.size(), 3) << name;
        EXPECT_EQ(t.rows[0], (QStringList{"860000000000001", "6901234567892", "3", "0.1"})) << name;
        EXPECT_EQ(t.rows[1], (QStringList{"356938035643809", "9787111111111", "-2", "1999.99"})) << name;
        // 10^20 does not fit in 64 bits, so a detour through an integer would lose it, and
        // 0.000001 must not come back in exponent form.
        EXPECT_EQ(t.rows[2], (QStringList{"100000000000000000000", "4690000000001", "0", "0.000001"}))
            << name;
    }
}

TEST(Sheets, DamagedCellReferencesAreRefused) {
    // A malformed reference is quoted in its message, while a well-formed one too far right names
    // the column limit. XFD is 24 x 676 + 6 x 26 + 4 = 16384, so XFE is the first column refused.
    // Sixteen letters would overflow even a 64-bit column number, so the limit has to hold while
    // the letters are being added up.
    const std::pair<const char*, const char*> cases[] = {
        {"1A", "单元格引用“1A”无效"}, {"!", "单元格引用“!”无效"}, {"_1", "单元格引用“_1”无效"},
        {"2", "单元格引用“2”无效"},   {"A", "单元格引用“A”无效"}, {"B2x", "单元格引用“B2x”无效"},
        {"AAAA2", "超过16384列"},     {"XFE2", "超过16384列"},    {"AAAAAAAAAAAAAAAA2", "超过16384列"},
    };
    for (const auto& [ref, message] : cases) {
        SheetTable t;
        QString err;
        // Row 1 is a valid header, which leaves the reference in row 2 as the only thing to
        // refuse.
        const QByteArray xml =
            QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>h</t></is></c></row>"
                       "<row r=\"2\"><c r=\"") +
            ref + "\"><v>1</v></c></row>";
        EXPECT_FALSE(readEntries(MinimalXlsx(xml), &t, &err)) << ref;
        EXPECT_TRUE(err.contains(QString::fromUtf8(message))) << ref << " " << err.toStdString();
    }
    // The widest sheet Excel makes still reads.
    SheetTable t;
    QString err;
    EXPECT_TRUE(
        readEntries(MinimalXlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFD1\"><v>2</v></c></row>"
                                "<row r=\"2\"><c r=\"a2\"><v>3</v></c></row>"),
                    &t, &err))
        << err.toStdString();
    ASSERT_EQ(t.header.size(), 16384);
    EXPECT_EQ(t.header.last(), "2");
    // The lower-case reference a2 lands in the same column as A2.
    EXPECT_EQ(t.rows.value(0).value(0), "3");
}

TEST(Sheets, HugeExtentsAreRefusedNamingTheLimit) {
    SheetTable t;
    QString err;
    // These cells carry no reference, so the row number alone decides the outcome.
    EXPECT_FALSE(readEntries(
        MinimalXlsx("<row r=\"1\"><c><v>1</v></c></row><row r=\"2147483647\"><c><v>1</v></c></row>"), &t,
        &err));
    EXPECT_TRUE(err.contains(QStringLiteral("超过1000000行"))) << err.toStdString();
    // Row numbers start at 1, so 0 is invalid rather than too large.
    EXPECT_FALSE(readEntries(MinimalXlsx("<row r=\"0\"><c><v>1</v></c></row>"), &t, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("行号“0”无效"))) << err.toStdString();

    // Rows far apart under a wide header would pad to billions of empty cells.
    EXPECT_FALSE(
        readEntries(MinimalXlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFD1\"><v>1</v></c></row>"
                                "<row r=\"999999\"><c r=\"A999999\"><v>1</v></c></row>"),
                    &t, &err));
    // Row 999999 is within the row limit and XFD within the column limit; only their product, some
    // 16 billion cells, is too much.
    EXPECT_TRUE(err.contains(QStringLiteral("超过10000000个单元格"))) << err.toStdString();
    // Many rows reaching the last column are refused while they are read, not once padded.
    QByteArray wide;
    // 700 rows of 16384 columns come to 11468800 cells, over the limit of 10000000, although each
    // row stores a single cell.
    for (int r = 1; r <= 700; ++r)
        wide += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) +
                "\"><v>1</v></c></row>";
    EXPECT_FALSE(readEntries(MinimalXlsx(wide), &t, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("超过10000000个单元格"))) << err.toStdString();

    // A cell of more than a megabyte, inline or shared.
    const QByteArray big(1024 * 1024 + 1, 'x');
    EXPECT_FALSE(readEntries(
        MinimalXlsx("<row r=\"1\"><c t=\"inlineStr\"><is><t>" + big + "</t></is></c></row>"), &t, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("超过1MB"))) << err.toStdString();
    EXPECT_FALSE(readEntries(
        MinimalXlsx("<row r=\"1\"><c t=\"s\"><v>0</v></c></row>", "<si><t>" + big + "</t></si>"), &t, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("超过1MB"))) << err.toStdString();

    // An entry that unpacks past 200 MB is refused before it is unpacked.
    ZipEntries bomb = MinimalXlsx("<row r=\"1\"><c><v>1</v></c></row>");
    // Index 2 is the sheet in MinimalXlsx's list. Spaces after the root element are still valid
    // XML and compress to very little, so only the unpacked size can cause the refusal.
    bomb[2].second.append(QByteArray(201 * 1024 * 1024, ' '));
    EXPECT_FALSE(readEntries(bomb, &t, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("解压后超过200MB"))) << err.toStdString();
}

TEST(Sheets, Excel97SizeRecordClaimingTheWholeSheetReadsOnlyWhatIsThere) {
    QTemporaryDir dir;
    const QString path = dir.filePath("claim.xls");
    QString err;
    ASSERT_TRUE(WriteXls(path, sample(), &err));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The patch keeps the file's length, so only the claimed extent changes; the sample's 3
    // columns and 4 rows must still be what is read.
    ASSERT_TRUE(PatchXlsDimensions(bytes, 65536, 256));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    // A reader that walked the claimed 65536 x 256 cells would end at the binary's timeout.
    SheetTable t;
    ASSERT_TRUE(ReadFirstSheet(path, &t, &err)) << err.toStdString();
    EXPECT_EQ(t.header.size(), 3);
    EXPECT_EQ(t.rows.size(), 4);
}

TEST(Sheets, AnExtensionThatDoesNotMatchTheContentIsNamed) {
    QTemporaryDir dir;
    QString err;
    // WriteXlsx and WriteXls are called directly because they keep their format whatever the name
    // says, which gives each file the other's extension.
    ASSERT_TRUE(WriteXlsx(dir.filePath("really.xls"), sample(), &err));
    ASSERT_TRUE(WriteXls(dir.filePath("really.xlsx"), sample(), &err));
    SheetTable t;
    EXPECT_FALSE(ReadFirstSheet(dir.filePath("really.xls"), &t, &err));
    EXPECT_EQ(err,
              QStringLiteral(
                  "文件扩展名与文件内容不符：really.xls 实际是 .xlsx 格式的Excel文件，请改正扩展名后再试"));
    EXPECT_FALSE(ReadFirstSheet(dir.filePath("really.xlsx"), &t, &err));
    EXPECT_EQ(err,
              QStringLiteral(
                  "文件扩展名与文件内容不符：really.xlsx 实际是 .xls 格式的Excel文件，请改正扩展名后再试"));
    // The refusal above left the same opening words in err; clearing it proves that SheetNames
    // reports the mismatch itself.
    err.clear();
    EXPECT_TRUE(SheetNames(dir.filePath("really.xls"), &err).isEmpty());
    EXPECT_TRUE(err.startsWith(QStringLiteral("文件扩展名与文件内容不符")));
}
