// An as-you-type search reuses what it found for the keys before (a key typed on looks only among
// the rows its shorter key found, a key taken back finds its rows again without a search): whatever
// the order of the keys, every list must show exactly the rows a fresh list shows for the same key,
// also after a row's value changed in place and with a row filter beside the search.
#include "listmodel.h"
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
const QStringList kFields = {"code", "name"};

// Rows over a small alphabet, so that short keys find most rows and longer ones a few; some texts
// in full-width and Chinese letters, some NULL.
QList<QVariantList> makeRows(int count) {
    QRandomGenerator rng(7);
    const QStringList pieces = {"sp", "1", "2", "3", "4", "a", "华为", "ｍａｔｅ", "Sp", "12", "x"};
    QList<QVariantList> rows;
    for (int r = 0; r < count; ++r) {
        QString code, name;
        for (int i = 0; i < 4; ++i)
            code += pieces[int(rng.bounded(pieces.size()))];
        for (int i = 0; i < 3; ++i)
            name += pieces[int(rng.bounded(pieces.size()))];
        rows << QVariantList{code, r % 17 == 5 ? QVariant(QMetaType::fromType<QString>()) : QVariant(name)};
    }
    return rows;
}

QList<int> shown(const ListModel& m) {
    QList<int> out;
    for (int v = 0; v < m.rowCount(); ++v)
        out << m.loadedRow(v);
    return out;
}

QList<int> freshSearch(const QList<QVariantList>& rows, const QString& key, const ListModel::RowFilter& filter) {
    ListModel fresh;
    fresh.setColumns({ColumnSpec{"code", "code"}, ColumnSpec{"name", "name"}});
    fresh.setRows(kFields, rows);
    fresh.setFilters(filter, key, kFields);
    return shown(fresh);
}

// The list as a long list reads it: the rows with their keys, or every third without one.
void loadWithKeys(ListModel& m, const QList<QVariantList>& rows, bool someUnkeyed) {
    m.setColumns({ColumnSpec{"code", "code"}, ColumnSpec{"name", "name"}});
    m.loadLazy(
        [&](QStringList& fields, ListRows& out, SearchKeys& keys) {
            fields = kFields;
            for (int r = 0; r < rows.size(); ++r) {
                out.append(rows[r]);
                if (someUnkeyed && r % 3 == 1)
                    keys.addNone();
                else
                    keys.add(SearchKeyOf(rows[r]));
            }
        },
        {}, nullptr, kFields);
}

const QStringList kKeys = {
    "s", "sp", "sp1", "sp12", "sp123", "sp1234", "sp123", "sp12", "sp1", "sp", "s", "",  // typed, taken back
    "1", "12", "2", "sp", "P1", "华", "华为", "华为ｍ", "为", "", "mate", "ma", "SP12", "sp12x", "12", "zzz", "z",
    "a1", "1a", "sp", "",
};
} // namespace

TEST(ListSearch, KeysInAnyOrderShowWhatAFreshListShows) {
    const QList<QVariantList> rows = makeRows(600);
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ListModel m;
        if (mode == 0) {
            m.setColumns({ColumnSpec{"code", "code"}, ColumnSpec{"name", "name"}});
            m.setRows(kFields, rows); // keyed from the rows' own fields
        } else {
            loadWithKeys(m, rows, mode == 2);
        }
        for (const QString& k : kKeys) {
            m.setSearch(k, kFields);
            EXPECT_EQ(shown(m), freshSearch(rows, k, nullptr)) << qPrintable(k);
        }
    }
}

TEST(ListSearch, AChangedValueIsFoundAndNoLongerFoundUnderKeysSearchedBefore) {
    QList<QVariantList> rows = makeRows(300);
    ListModel m;
    loadWithKeys(m, rows, false);
    for (const QString& k : QStringList{"sp", "sp1", "sp12"})
        m.setSearch(k, kFields);
    // A row found by "sp1" loses it, one not found gets "qqsp1".
    int had = -1, lacked = -1;
    for (int r = 0; r < rows.size(); ++r) {
        const QString key = SearchKeyOf(rows[r]);
        if (had < 0 && key.contains(SearchForm("sp1"))) had = r;
        if (lacked < 0 && !key.contains(SearchForm("sp"))) lacked = r;
    }
    ASSERT_GE(had, 0);
    ASSERT_GE(lacked, 0);
    m.setLoadedValue(had, "code", QStringLiteral("none"));
    m.setLoadedValue(had, "name", QStringLiteral("none"));
    m.setLoadedValue(lacked, "name", QStringLiteral("qqsp1"));
    rows[had] = {QStringLiteral("none"), QStringLiteral("none")};
    rows[lacked][1] = QStringLiteral("qqsp1");
    for (const QString& k : QStringList{"sp1", "sp12", "sp1", "sp", "qq", "qqsp1", "sp1"}) {
        m.setSearch(k, kFields);
        EXPECT_EQ(shown(m), freshSearch(rows, k, nullptr)) << qPrintable(k);
    }
    EXPECT_NE(m.visibleRow(lacked), -1);
    EXPECT_EQ(m.visibleRow(had), -1);
}

TEST(ListSearch, ARowFilterBesideTheSearchAndNewRows) {
    const QList<QVariantList> rows = makeRows(400);
    ListModel m;
    loadWithKeys(m, rows, true);
    const ListModel::RowFilter even = [](const ListModel&, int r) { return r % 2 == 0; };
    for (const QString& k : QStringList{"sp", "sp1", "sp", "", "1"}) {
        m.setFilters(even, k, kFields);
        EXPECT_EQ(shown(m), freshSearch(rows, k, even)) << qPrintable(k);
        m.setFilters(nullptr, k, kFields);
        EXPECT_EQ(shown(m), freshSearch(rows, k, nullptr)) << qPrintable(k);
    }
    // New rows: nothing found in the old ones is kept.
    const QList<QVariantList> other = makeRows(50).mid(10);
    m.setSearch("sp1", kFields);
    loadWithKeys(m, other, false);
    for (const QString& k : QStringList{"sp1", "sp", "sp1"}) {
        m.setSearch(k, kFields);
        EXPECT_EQ(shown(m), freshSearch(other, k, nullptr)) << qPrintable(k);
    }
}
