// The balance recomputes read and write on the engine's own interface where it has one. Here the
// same recompute runs that way and through the SQL layer (the way the server runs it) over one
// generated shop, and every balance they leave, with its stored type, must be the same.
#include "balances.h"
#include "chunkedupdate.h"
#include "dataaccess.h"
#include "hotstatement.h"
#include "postingfixture.h"
#include "sqlrow.h"
#include "transaction.h"
#include <functional>
#include <optional>
#include <random>

namespace {
class RecomputePathsTest : public PostingTest {
protected:
    // Amounts as the ledgers hold them: whole numbers, cents, six places, negative, missing.
    static QVariant amount(std::mt19937& rng) {
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
        case 0:
            return QVariant(); // NULL: counts as 0
        case 1:
            return qlonglong(std::uniform_int_distribution<int>(-500, 500)(rng));
        case 2:
            return std::uniform_int_distribution<int>(1, 999999)(rng) / 1e6;
        case 3:
            return -std::uniform_int_distribution<int>(1, 99999)(rng) / 100.0;
        default:
            return std::uniform_int_distribution<int>(0, 9999999)(rng) / 100.0;
        }
    }
    // More rows than a slice read at once, on few days, so that slices end inside a day; other
    // parties' rows in between.
    static void generate(const QString& table, const QStringList& cols, int rows,
                         const std::function<QVariantList(std::mt19937&, int)>& extra) {
        std::mt19937 rng(20151);
        Transaction t;
        QSqlQuery q = PrepareSql("insert into " + table + " (" + cols.join(',') + ") values (" +
                                 Placeholders(int(cols.size())) + ")");
        for (int i = 0; i < rows; ++i) {
            const QString date =
                QDate(2025, 1, 1).addDays(std::uniform_int_distribution<int>(0, 11)(rng)).toString("yyyy-MM-dd");
            QVariantList v{date};
            v += extra(rng, i);
            ExecPrepared(q, v);
        }
        t.commit();
    }
    static QList<QStringList> snapshot(const QString& table, const QString& column) {
        // On SQLite with the type each value is stored as (integer or real).
        const QString type = OnServer() ? QStringLiteral("''") : "typeof(" + column + ")";
        return rows("select id, " + type + ", " + column + " from " + table + " order by id");
    }
    // The recompute run both ways, each rolled back afterwards; what each left.
    static std::pair<QList<QStringList>, QList<QStringList>> bothWays(const QString& table, const QString& column,
                                                                       const std::function<void()>& recompute) {
        QList<QStringList> engine, layer;
        {
            Transaction t;
            recompute();
            engine = snapshot(table, column);
        }
        {
            HotStatement::SqlLayerOnly only;
            Transaction t;
            recompute();
            layer = snapshot(table, column);
        }
        return {engine, layer};
    }
};
} // namespace

TEST_F(RecomputePathsTest, AccountInvoiceAndCashBalancesAreTheSameOnBothPaths) {
    // Stored balances partly wrong, partly missing, partly right (left alone by both).
    const QList<QVariant> stored{QVariant(), -1, 0};
    generate("jxc_ysyfk", {"k_rq", "k_ghskh", "k_type", "k_qcje", "k_yfje", "k_sfje", "k_ljje"}, 9000,
             [&](std::mt19937& rng, int i) {
                 return QVariantList{i % 5 ? "100001" : "100002", i % 7 ? "kh" : "ghs", amount(rng), amount(rng),
                                     amount(rng), stored[i % 3]};
             });
    generate("jxc_fpdjb", {"fp_rq", "fp_ghskh", "fp_type", "fp_qcje", "fp_yfje", "fp_kpje", "fp_ljje", "fp_check"},
             6000, [&](std::mt19937& rng, int i) {
                 return QVariantList{"100001", "kh", amount(rng), amount(rng), amount(rng), stored[i % 3],
                                     i % 9 ? 1 : 0};
             });
    generate("jxc_xjyh", {"xj_rq", "xj_kmmc", "xj_je", "xj_ljje", "xj_chk"}, 6000, [&](std::mt19937& rng, int i) {
        return QVariantList{i % 4 ? QStringLiteral("现金") : QStringLiteral("工行帐号"), amount(rng), stored[i % 3],
                            i % 11 ? "1" : "0"};
    });
    if (!OnServer()) {
        // A text left in an amount column by an old import reads as 0 on both paths.
        RunSql("update jxc_ysyfk set k_yfje='' where id in (select id from jxc_ysyfk order by id limit 3)");
        RunSql("update jxc_xjyh set xj_je='12.5' where id=(select max(id) from jxc_xjyh)");
    }

    struct Case {
        QString table, column;
        std::function<void()> recompute;
    };
    const Case cases[] = {
        {"jxc_ysyfk", "k_ljje", [] { RecalcAccountBalances("100001", "kh", "2025-01-01"); }},
        {"jxc_ysyfk", "k_ljje", [] { RecalcAccountBalances("100002", "ghs", "2025-01-04"); }},
        {"jxc_fpdjb", "fp_ljje", [] { RecalcInvoiceBalances("100001", "kh", "2025-01-03"); }},
        {"jxc_xjyh", "xj_ljje", [] { RecalcCashBalances(QStringLiteral("现金"), "2025-01-01"); }},
        {"jxc_xjyh", "xj_ljje", [] { RecalcCashBalances(QStringLiteral("工行帐号"), "2025-01-06"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString() + " " + c.column.toStdString());
        const QList<QStringList> before = snapshot(c.table, c.column);
        const auto [engine, layer] = bothWays(c.table, c.column, c.recompute);
        ASSERT_EQ(engine.size(), layer.size());
        int changed = 0;
        for (qsizetype i = 0; i < engine.size(); ++i) {
            ASSERT_EQ(engine[i], layer[i]) << "row " << engine[i].value(0).toStdString();
            if (engine[i] != before[i]) ++changed;
        }
        EXPECT_GT(changed, 150);
    }
}

TEST_F(RecomputePathsTest, LastBalanceIsTheSumOfTheMovementsOverSeveralSlices) {
    generate("jxc_ysyfk", {"k_rq", "k_ghskh", "k_type", "k_qcje", "k_yfje", "k_sfje", "k_ljje"}, 9000,
             [&](std::mt19937& rng, int) {
                 return QVariantList{"100001", "kh", amount(rng), amount(rng), amount(rng), QVariant()};
             });
    RecalcAccountBalances("100001", "kh", "2020-01-01");
    Decimal sum;
    for (const QStringList& r : rows("select k_qcje, k_yfje, k_sfje from jxc_ysyfk"))
        sum += Decimal::fromString(r[0]) + Decimal::fromString(r[1]) - Decimal::fromString(r[2]);
    EXPECT_EQ(Decimal::fromString(value("select kh_lwje from jxc_khxx where kh_sn='100001'")), sum);
    EXPECT_EQ(Decimal::fromString(
                  value("select k_ljje from jxc_ysyfk where k_ghskh='100001' order by k_rq desc, id desc limit 1")),
              sum);
    EXPECT_EQ(value("select count(*) from jxc_ysyfk where k_ljje is null"), "0");
}

TEST_F(RecomputePathsTest, ChunkedWritesStoreWhatOneUpdateOfTheAmountStores) {
    // Whole, fractional, negative, zero, the smallest step and the largest amounts, each written to
    // one set of rows a chunk of rows per statement (a full chunk, then the padded short ones) and to
    // the other by one plain update of Val(amount) per row, on both paths: the same type and value.
    const QStringList amounts{"5",
                              "1000.5",
                              "-3.25",
                              "0",
                              "0.000001",
                              "-0.000001",
                              "123456789.123456",
                              "9000000000000",
                              "-9000000000000",
                              "0.1",
                              "2.675",
                              "100",
                              "-100"};
    const int rows = postings::ChunkedUpdate::kRows + postings::ChunkedUpdate::kTailRows + 5;
    struct Case {
        QString table;
        QStringList columns;
        QString key; // a column that tells this test's rows apart
    };
    const Case cases[] = {
        {"jxc_xjyh", {"xj_ljje"}, "gl_djh"},
        {"jxc_goodslist", {"gl_sqsl", "gl_sqje", "gl_pjjj", "gl_kc", "gl_kczje"}, "gl_djh"},
    };
    for (const bool sqlLayer : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.table.toStdString() + (sqlLayer ? " through the SQL layer" : ""));
            std::optional<HotStatement::SqlLayerOnly> only;
            if (sqlLayer) only.emplace();
            Transaction t;
            for (int i = 0; i < 2 * rows; ++i)
                RunSql("insert into " + c.table + " (" + c.key + ", " + c.columns.join(", ") + ") values (?" +
                           QString(", 7").repeated(c.columns.size()) + ")",
                       {i < rows ? "A" : "B"});
            auto idsOf = [&](const char* set) {
                QList<qint64> out;
                for (const QStringList& r : PostingTest::rows(
                         "select id from " + c.table + " where " + c.key + "=? order by id", {set}))
                    out << r[0].toLongLong();
                return out;
            };
            const QList<qint64> a = idsOf("A"), b = idsOf("B");
            ASSERT_EQ(a.size(), rows);
            auto amountAt = [&](int row, qsizetype column) {
                return Decimal::fromString(amounts[(row + column * 5) % amounts.size()]);
            };
            postings::ChunkedUpdate chunks(c.table, c.columns);
            QStringList sets;
            for (const QString& col : c.columns)
                sets << col + "=?";
            for (int i = 0; i < rows; ++i) {
                QVariantList plain;
                std::vector<Decimal> v;
                for (qsizetype k = 0; k < c.columns.size(); ++k) {
                    v.push_back(amountAt(i, k));
                    plain << postings::Val(v.back());
                }
                while (v.size() < 5)
                    v.push_back(Decimal());
                if (c.columns.size() == 1)
                    chunks.add(a[i], {v[0]});
                else
                    chunks.add(a[i], {v[0], v[1], v[2], v[3], v[4]});
                plain << b[i];
                RunSql("update " + c.table + " set " + sets.join(", ") + " where id=?", plain);
            }
            chunks.flush();
            QString cols;
            for (const QString& col : c.columns)
                cols += ", " + (OnServer() ? QStringLiteral("''") : "typeof(" + col + ")") + ", " + col;
            const auto stored = [&](const char* set) {
                return PostingTest::rows("select " + cols.mid(2) + " from " + c.table + " where " + c.key +
                                             "=? order by id",
                                         {set});
            };
            const QList<QStringList> chunked = stored("A"), single = stored("B");
            for (int i = 0; i < rows; ++i) {
                ASSERT_EQ(chunked[i], single[i]) << "row " << i;
                EXPECT_EQ(Decimal::fromString(chunked[i][1]), amountAt(i, 0)) << "row " << i;
            }
        }
    }
}
