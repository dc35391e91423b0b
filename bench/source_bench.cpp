// A report source over the five-year shop's ledger (1,000,000 rows), grouped by goods, for one month
// and for "所有时间": what a statistics window does (the rows of its first page with the row count and
// the footer sums, summed by the database in the same statement) against the same grouped statement run raw on the
// connection and read to its end, as windows reading a cursor did. Paired per round. Then the heaviest
// list of each statistics window (the goods sales statistics' supplier page with its two grouped reads,
// its goods summary, the ranking's slow movers; the purchase statistics' goods summary, the salesman
// performance with its grouped joins, the salesman purchase documents, the daily outbound report)
// read through its source against its statement run raw.
// Usage: source_bench --data=<folder> [--rounds=N]; the shop is <data>/big.pristine.mdb, generated
// here when postings_bench has not made it.
#include "dataaccess.h"
#include "datamodule.h"
#include "datasource.h"
#include "clock.h"
#include "core/rkrbyb.h"
#include "core/spcgtj.h"
#include "core/spxsph.h"
#include "core/spxstj.h"
#include "core/ywycgtj.h"
#include "core/ywyxstj.h"
#include "programfolder.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "shopgen.h"
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

DataSource goodsLedgerSource() {
    DataSource s;
    s.name = QStringLiteral("ledger-by-goods");
    s.select = QStringLiteral(
        "select l.g_sn, max(l.g_name) as g_name, sum(l.gl_sl) as sl, sum(l.gl_zje) as zje, sum(l.gl_lr) as lr "
        "from jxc_goodslist l where 1=1");
    s.groupBy = QStringLiteral("l.g_sn");
    s.orderBy = QStringLiteral("l.g_sn");
    s.periodColumn = QStringLiteral("l.gl_kdrq");
    s.warehouseColumn = QStringLiteral("l.ck_sn");
    s.columns = {SourceColumn("g_sn", QStringLiteral("商品编号"), 90).count(QStringLiteral("记录数：")),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 150),
                 SourceColumn("sl", QStringLiteral("数量"), 70).format(QStringLiteral("0.00")).sum(),
                 SourceColumn("zje", QStringLiteral("金额"), 90, ColumnRight::Sales).format(QStringLiteral("0.00")).sum(),
                 SourceColumn("lr", QStringLiteral("利润"), 90, ColumnRight::Profit).format(QStringLiteral("0.00")).sum()};
    return s;
}

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

double loadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

// The statement read raw to its end; the column count read from the first row's record.
int readRaw(const QString& sql, const QVariantList& values, const QString& connection, int columns = -1) {
    QSqlQuery q = SelectSql(sql, values, connection);
    if (columns < 0) columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++rows;
    }
    return rows;
}

struct Paired {
    std::vector<double> product, raw;
    double coldRatio = 0;
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    void print(const char* what) const {
        std::vector<double> ratio;
        for (size_t i = 0; i < product.size(); ++i)
            ratio.push_back(raw[i] > 0 ? product[i] / raw[i] : 0);
        std::sort(ratio.begin(), ratio.end());
        const double med = median(ratio);
        std::printf("  %-26s source %8.1f ms  raw %8.1f ms  ratio min %.2f / median %.2f / max %.2f   target <= 1.5   %s\n",
                    what, median(product), median(raw), ratio.empty() ? 0 : ratio.front(), med,
                    ratio.empty() ? 0 : ratio.back(), med <= 1.5 ? "met" : "NOT MET");
        shopgen::PrintFigure(QString::fromUtf8(what), coldRatio, med, 1.5);
    }
};

// Rows through a statistics list against its statement read raw, paired per round.
void benchList(const char* caption, int rounds, const std::function<SourceRows()>& product,
               const QString& sql, const QVariantList& values) {
    Paired fig;
    int rows = 0, rawRows = 0;
    for (int r = 0; r <= rounds; ++r) {
        double productMs = 0, rawMs = 0;
        for (int leg = 0; leg < 2; ++leg) {
            const bool productLeg = (leg == 0) == (r % 2 == 0);
            if (r == 0) shopgen::ReopenForColdLeg();
            QElapsedTimer t;
            t.start();
            if (productLeg) {
                rows = int(product().rows.size());
                productMs = msSince(t);
            } else {
                rawRows = readRaw(sql, values, kMainConn);
                rawMs = msSince(t);
            }
        }
        if (r == 0) {
            std::printf("  %-26s cold: list %.1f ms, raw %.1f ms\n", caption, productMs, rawMs);
            fig.coldRatio = rawMs > 0 ? productMs / rawMs : 0;
            continue;
        }
        fig.product.push_back(productMs);
        fig.raw.push_back(rawMs);
    }
    std::printf("  %-26s %d rows (raw %d)\n", caption, rows, rawRows);
    fig.print(caption);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    shopgen::BenchArgs args;
    if (!shopgen::ParseBenchArgs(argc, argv, args))
        return 2;
    const QString dataDir = args.dataDir;
    const int rounds = args.rounds;
    shopgen::PrepareShopFolder(dataDir, QStringLiteral("source"));
    TF_DataModule dataModule(false);
    shopgen::OpenShopCopy(dataDir, QStringLiteral("source"));
    LoadSystemParams();
    SysParams().CanSeeCostPrice = true;
    SysParams().CanSeeSalesPrice = true;
    session().CurOperSn = QStringLiteral("100001");
    session().CurRoleSn = kAdminRoleSn;

    const DataSource source = goodsLedgerSource();
    const QDate today = QDate::fromString(shopgen::Today(), QStringLiteral("yyyy-MM-dd"));
    const QDate monthStart(today.year(), today.month(), 1);
    struct Period {
        const char* caption;
        QString from, to;
    };
    const Period periods[] = {{"one month", DateText(monthStart.addMonths(-1)), DateText(monthStart.addDays(-1))},
                              {"所有时间", QString(), QString()}};
    std::printf("source over the ledger grouped by goods, %d rounds after a cold one, load %.2f\n", rounds,
                loadAverage());
    for (const Period& period : periods) {
        SourceParams p = SourceParams::ofSession();
        p.from = period.from;
        p.to = period.to;
        QVariantList values;
        const QString sql = source.statement(p, values);
        Paired fig;
        int pageRows = 0, rawRows = 0, count = 0;
        for (int r = 0; r <= rounds; ++r) {
            // Alternating which runs first keeps the page cache's favour even.
            double product = 0, raw = 0;
            for (int leg = 0; leg < 2; ++leg) {
                const bool productLeg = (leg == 0) == (r % 2 == 0);
                if (r == 0) shopgen::ReopenForColdLeg();
                QElapsedTimer t;
                t.start();
                if (productLeg) {
                    const SourcePage page = source.page(p, 0, 100);
                    count = page.count;
                    pageRows = int(page.rows.rows.size());
                    if (page.sums.isEmpty()) std::fprintf(stderr, "no sums\n");
                    product = msSince(t);
                } else {
                    rawRows = readRaw(sql, values, kMainConn, 5);
                    raw = msSince(t);
                }
            }
            if (r == 0) {
                std::printf("  %-26s cold: source %.1f ms, raw %.1f ms\n", period.caption, product, raw);
                fig.coldRatio = raw > 0 ? product / raw : 0;
                continue;
            }
            fig.product.push_back(product);
            fig.raw.push_back(raw);
        }
        std::printf("  %-26s %d goods (page of %d read), raw read %d rows\n", period.caption, count, pageRows,
                    rawRows);
        fig.print(period.caption);
    }
    std::printf("heaviest lists of the sales statistics and the ranking, load %.2f\n", loadAverage());
    for (const Period& period : periods) {
        SourceParams p = SourceParams::ofSession();
        p.from = period.from;
        p.to = period.to;
        const QString name = QString::fromUtf8(period.caption);
        {
            QVariantList values;
            const QString sql = spxstj::SupplierSalesStatement(p, {}, values);
            benchList(
                qPrintable(QStringLiteral("suppliers, ") + name), rounds,
                [&p] { return spxstj::SupplierSales(p); }, sql, values);
        }
        {
            const DataSource goods = spxstj::SalesGoods();
            QVariantList values;
            const QString sql = goods.statement(p, values);
            benchList(
                qPrintable(QStringLiteral("sales per goods, ") + name), rounds,
                [&p, &goods] { return goods.fetch(p); }, sql, values);
        }
        {
            QVariantList values;
            const QString sql = spxsph::SlowMoversStatement(p, values);
            benchList(
                qPrintable(QStringLiteral("slow movers, ") + name), rounds,
                [&p] { return spxsph::SlowMovers(p); }, sql, values);
        }
    }
    // The purchase, salesman and in/out statistics: each window's heaviest list through its source
    // against the same statement run raw.
    std::printf("heaviest lists of the purchase, salesman and in/out statistics, load %.2f\n", loadAverage());
    for (const Period& period : periods) {
        SourceParams p = SourceParams::ofSession();
        p.from = period.from;
        p.to = period.to;
        const QString name = QString::fromUtf8(period.caption);
        const struct {
            const char* caption;
            DataSource source;
        } lists[] = {{"purchases per goods, ", spcgtj::Goods(p)},
                     {"salesman performance, ", ywyxstj::Performance(p, QString())},
                     {"salesman purchases, ", ywycgtj::Docs(p, {})},
                     {"daily outbound, ", rkrbyb::Daily(rkrbyb::Side::Out, p, {})}};
        for (const auto& l : lists) {
            QVariantList values;
            const QString sql = l.source.statement(p, values);
            benchList(
                qPrintable(QString::fromUtf8(l.caption) + name), rounds, [&p, &l] { return l.source.fetch(p); }, sql,
                values);
        }
    }
    std::printf("load average after: %.2f\n", loadAverage());
    return 0;
}
