// Lists hold their rows by column, packed where a column's values are all of one type: every value
// must read back as it was appended (its type, whether it is NULL, and the value itself), whatever
// mix of types, NULLs and row lengths the rows bring, read in one go or in parts put together.
#include "listmodel.h"
#include <QByteArray>
#include <gtest/gtest.h>

namespace {
const QVariant kNullText = QVariant(QMetaType::fromType<QString>()); // NULL as the embedded engine gives it
const QVariant kNullInt = QVariant(QMetaType::fromType<int>());      // NULL of an int column on the server
const QVariant kInvalid;

// The columns of a list, each a table of values top to bottom.
const QList<QVariantList> kColumns = {
    {qlonglong(1), qlonglong(2), qlonglong(-9000000000LL), qlonglong(4)},       // whole numbers
    {1, 2, kNullInt, 4},                                                           // int with NULLs
    {1.5, kNullText, 0.0, -2.25},                                                  // reals
    {QStringLiteral("20000001"), QString(""), kNullText, QStringLiteral("华为Ｍａｔｅ")}, // texts
    {kNullText, kNullText, kNullText, kNullText},                                  // NULLs only
    {qlonglong(1), QStringLiteral("a"), 2.5, kNullText},                           // mixed: kept as they came
    {QStringLiteral("x"), kNullText, kNullInt, QStringLiteral("y")},               // NULLs of two types
    {1, qlonglong(2), 3, 4},                                                       // int and long long
    {QByteArray("b"), true, kInvalid, QStringLiteral("t")},                        // other types
    {kInvalid, qlonglong(5), kInvalid, qlonglong(6)},                              // invalid as NULL
    {qlonglong(0), 1.5, kNullText, qlonglong(7)}, // a numeric column: whole values as integers, the others as reals
};

QVariantList rowOf(int r, int columns = int(kColumns.size())) {
    QVariantList out;
    for (int c = 0; c < columns; ++c)
        out << kColumns[c][r];
    return out;
}

void expectSame(const QVariant& got, const QVariant& want, const std::string& where) {
    EXPECT_EQ(got.typeId(), want.typeId()) << where;
    EXPECT_EQ(got.isNull(), want.isNull()) << where;
    EXPECT_EQ(got.isValid(), want.isValid()) << where;
    if (!want.isNull()) {
        EXPECT_EQ(got, want) << where;
    }
}

void expectRows(const ListRows& rows, const QList<QVariantList>& want) {
    ASSERT_EQ(rows.size(), want.size());
    for (int r = 0; r < want.size(); ++r)
        for (int c = 0; c < int(kColumns.size()); ++c)
            expectSame(rows.value(r, c), want[r].value(c),
                       "row " + std::to_string(r) + ", column " + std::to_string(c));
}
} // namespace

TEST(ListRows, ValuesReadBackAsTheyWereAppendedInOneGoOrInParts) {
    QList<QVariantList> all;
    for (int r = 0; r < 4; ++r)
        all << rowOf(r);
    ListRows whole;
    for (const QVariantList& r : all)
        whole.append(r);
    expectRows(whole, all);
    EXPECT_EQ(whole.row(3), all[3]);

    // Cut after each row: the parts' columns differ in what they have seen (NULLs only, one type,
    // another type), and still join to the whole.
    for (int cut = 0; cut <= 4; ++cut) {
        ListRows first, second;
        for (int r = 0; r < 4; ++r)
            (r < cut ? first : second).append(all[r]);
        first.append(std::move(second));
        EXPECT_EQ(second.size(), 0);
        SCOPED_TRACE(cut);
        expectRows(first, all);
    }
}

TEST(ListRows, ShortRowsAndFieldsBeyondTheRowsReadAsInvalid) {
    ListRows rows;
    rows.append(rowOf(0, 2));
    rows.append(rowOf(1));
    rows.append(rowOf(2), 3); // only its first three values
    ListRows tail;
    tail.append(rowOf(3, 1));
    rows.append(std::move(tail));
    ASSERT_EQ(rows.size(), 4);
    for (int c = 0; c < int(kColumns.size()); ++c) {
        const int lengths[] = {2, int(kColumns.size()), 3, 1};
        for (int r = 0; r < 4; ++r)
            expectSame(rows.value(r, c), c < lengths[r] ? kColumns[c][r] : kInvalid,
                       "row " + std::to_string(r) + ", column " + std::to_string(c));
    }
    EXPECT_FALSE(rows.value(0, 99).isValid());
    EXPECT_FALSE(rows.value(9, 0).isValid());
}

TEST(ListRows, ChangedValuesAndHeldTexts) {
    ListRows rows(QList<QVariantList>{rowOf(0), rowOf(1), rowOf(2), rowOf(3)});
    // A text in place of a number, a longer text in place of a text, a NULL in place of a text.
    rows.set(1, 0, QStringLiteral("no number"));
    rows.set(0, 3, QStringLiteral("a much longer code than before"));
    rows.set(3, 3, kNullText);
    expectSame(rows.value(1, 0), QStringLiteral("no number"), "set 1,0");
    expectSame(rows.value(0, 3), QStringLiteral("a much longer code than before"), "set 0,3");
    expectSame(rows.value(3, 3), kNullText, "set 3,3");
    expectSame(rows.value(1, 3), QString(""), "untouched 1,3");
    expectSame(rows.value(2, 0), qlonglong(-9000000000LL), "untouched 2,0");

    ListRows texts(QList<QVariantList>{{QStringLiteral("20000001")}, {kNullText}, {QStringLiteral("b")}});
    QStringView held;
    ASSERT_TRUE(texts.textAt(0, 0, held));
    EXPECT_EQ(held, QStringLiteral("20000001"));
    EXPECT_FALSE(texts.textAt(1, 0, held)) << "a NULL is no text";
    ListRows numbers(QList<QVariantList>{{1}, {2}});
    EXPECT_FALSE(numbers.textAt(0, 0, held));
}

// The list's footer sums held numbers in place: the same total as summing the values read back.
TEST(ListRows, HeldNumbersSumAsTheirValues) {
    const QList<QVariantList> rows = {{qlonglong(3)}, {1.25},      {kNullText},
                                      {-0.5},         {2},         {qlonglong(9000000000LL)},
                                      {qlonglong(-7)}, {qlonglong(9000000000000000000LL)}};
    for (int cut : {0, 2, 4}) {
        ListRows held;
        for (int r = 0; r < cut; ++r)
            held.append(rows[r]);
        ListRows rest;
        for (int r = cut; r < rows.size(); ++r)
            rest.append(rows[r]);
        held.append(std::move(rest));
        const QList<int> all = {0, 1, 2, 3, 4, 5, 6}, some = {1, 3};
        for (const QList<int>& which : {all, some}) {
            Decimal want, got;
            for (int r : which)
                want += Decimal::fromVariant(rows[r][0]);
            ASSERT_TRUE(held.addNumbers(which, 0, got));
            EXPECT_EQ(got, want) << cut;
        }
        Decimal beyond;
        EXPECT_THROW(held.addNumbers({7}, 0, beyond), DecimalOverflow) << "refused as the value read back is";
    }
    ListRows texts(QList<QVariantList>{{QStringLiteral("1")}});
    Decimal none;
    EXPECT_FALSE(texts.addNumbers({0}, 0, none)) << "texts are not summed in place";
}

// The footer's total over every row is kept between keystrokes: a changed value or new rows must
// not leave the old total behind.
TEST(ListRows, TheListsWholeTotalFollowsItsRows) {
    ListModel m;
    m.setColumns({ColumnSpec{"name", "name"}, ColumnSpec{"qty", "qty"}});
    m.setRows({"name", "qty"}, {{QStringLiteral("a1"), qlonglong(2)}, {QStringLiteral("b1"), 1.5}, {QStringLiteral("a2"), qlonglong(4)}});
    EXPECT_EQ(m.sum("qty"), Decimal::fromString("7.5"));
    m.setSearch("a", {"name"});
    EXPECT_EQ(m.sum("qty"), Decimal(6));
    m.setSearch("", {"name"});
    EXPECT_EQ(m.sum("qty"), Decimal::fromString("7.5"));
    m.setLoadedValue(0, "qty", qlonglong(10));
    EXPECT_EQ(m.sum("qty"), Decimal::fromString("15.5"));
    m.setRows({"name", "qty"}, {{QStringLiteral("c"), qlonglong(1)}});
    EXPECT_EQ(m.sum("qty"), Decimal(1));
}
