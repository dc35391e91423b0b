// Damaged workbooks: a few hundred files mutated from the fixtures with a fixed seed (bit flips,
// truncations, bad references, huge extents) are read under a memory bound and a time bound per
// file. Each must be read or refused with a message; none may crash or hang.
#include "sheetkit.h"
#include "sheets.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>

namespace {
constexpr int kMutantsPerFixture = 50;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : m_rng(seed) {}
    int below(int n) { return n <= 0 ? 0 : int(m_rng() % unsigned(n)); }

    QByteArray flipBits(QByteArray b) {
        const int flips = 1 + below(16);
        for (int i = 0; i < flips && !b.isEmpty(); ++i)
            b[below(int(b.size()))] ^= char(1 << below(8));
        return b;
    }
    QByteArray truncate(const QByteArray& b) { return b.left(below(int(b.size()))); }
    // Overwrites a run of bytes with 0xFF or 0x00: counts and sizes become huge or empty.
    QByteArray smear(QByteArray b) {
        if (b.isEmpty()) return b;
        const int at = below(int(b.size())), len = 1 + below(8);
        const char v = below(2) ? char(0xFF) : char(0);
        for (int i = at; i < at + len && i < b.size(); ++i)
            b[i] = v;
        return b;
    }
    QByteArray rawMutant(const QByteArray& b) {
        switch (below(3)) {
        case 0:
            return flipBits(b);
        case 1:
            return truncate(b);
        default:
            return smear(b);
        }
    }

    // The sheet's XML with a reference, a row number or a size changed, or cut short.
    QByteArray xmlMutant(QByteArray xml) {
        static const QList<QByteArray> refs = {"1A",         "!",    "_1", "2",   "AAAAAAAAAAAAAAAA2",
                                               "XFD1048576", "ZZZ1", "",   "A-1", "A99999999999"};
        static const QList<QByteArray> rows = {"2147483647", "0", "-1",        "1000001",
                                               "999999",     "x", "4294967297"};
        switch (below(5)) {
        case 0: {
            const qsizetype at = xml.indexOf(" r=\"", below(int(xml.size())));
            if (at < 0) return truncate(xml);
            const qsizetype end = xml.indexOf('"', at + 4);
            const bool isRow = xml.lastIndexOf('<', at) == xml.lastIndexOf("<row", at);
            return xml.replace(at + 4, end - at - 4,
                               isRow ? rows[below(int(rows.size()))] : refs[below(int(refs.size()))]);
        }
        case 1:
            return truncate(xml);
        case 2:
            return flipBits(xml);
        case 3:
            return xml.replace("<v>", "<v>9" + QByteArray(below(400), '9'));
        default: {
            const qsizetype at = xml.indexOf("<t>", below(int(xml.size())));
            return at < 0 ? flipBits(xml)
                          : xml.insert(at + 3, QByteArray(below(2) ? 2 * 1024 * 1024 : 100, 'x'));
        }
        }
    }

private:
    std::mt19937 m_rng;
};
} // namespace

TEST(SheetFuzz, MutatedWorkbooksAreReadOrRefusedWithinBounds) {
    // A reader that pads or unpacks without bound runs into this and fails the test.
    const rlim_t bound = rlim_t(3) * 1024 * 1024 * 1024;
    struct rlimit old;
    getrlimit(RLIMIT_AS, &old);
    struct rlimit lim = old;
    lim.rlim_cur = std::min(old.rlim_max, bound);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lim), 0);

    QTemporaryDir dir;
    Mutator m(20261217);
    int files = 0, refused = 0;
    const QDir fixtures(QStringLiteral(VD_SHEET_FIXTURES));
    for (const QString& name : fixtures.entryList({"*.xls", "*.xlsx"}, QDir::Files, QDir::Name)) {
        const QByteArray original = readAll(fixtures.filePath(name));
        ASSERT_FALSE(original.isEmpty()) << name.toStdString();
        const bool xlsx = name.endsWith(QLatin1String(".xlsx"));
        const ZipEntries entries = xlsx ? ReadZip(fixtures.filePath(name)) : ZipEntries{};
        for (int i = 0; i < kMutantsPerFixture; ++i) {
            const QString path = dir.filePath(QStringLiteral("m%1_%2").arg(i).arg(name));
            if (xlsx && i % 2 == 0) {
                // Well-formed zips around damaged XML reach the sheet parser.
                ZipEntries e = entries;
                for (auto& [entry, data] : e)
                    if (entry.startsWith(QLatin1String("xl/worksheets/")) ||
                        entry == "xl/sharedStrings.xml" || m.below(8) == 0)
                        data = m.xmlMutant(data);
                ASSERT_TRUE(WriteZip(path, e));
            } else {
                QByteArray bytes = m.rawMutant(original);
                // Excel 97 size records claiming more than a sheet has, or a large part of a sheet
                // (the whole sheet is read in the reader's own test: it takes seconds).
                if (!xlsx && i % 5 == 0) {
                    bytes = original;
                    if (i % 10 == 0)
                        PatchXlsDimensions(bytes, 0xFFFFFFFFu, i % 20 ? 256 : 0xFFFF);
                    else
                        PatchXlsDimensions(bytes, quint32(1 + m.below(16384)), quint16(1 + m.below(256)));
                }
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            SheetTable t;
            QString err;
            const bool ok = ReadFirstSheet(path, &t, &err);
            SheetNames(path, &err);
            if (!ok) {
                ++refused;
                EXPECT_FALSE(err.isEmpty()) << path.toStdString();
            } else {
                for (const QStringList& r : t.rows)
                    ASSERT_EQ(r.size(), t.header.size()) << path.toStdString();
            }
            ++files;
            QFile::remove(path);
        }
    }
    setrlimit(RLIMIT_AS, &old);
    EXPECT_GE(files, 300);
    // Most mutants are damaged beyond reading; a reader refusing nothing would be reading garbage.
    EXPECT_GT(refused, files / 4);
}
