// The after-sales window's serial search over the five-year shop's sales lines: the product's search
// (the serial rows by their index, then the sales lines of those goods only, then the sale panel)
// against the raw indexed lookup of the same line (the same two indexed statements run on the
// program's connection, nothing else read), and for comparison the contains search over every sales
// line that a search without the serial index runs. Paired per round over the same serials.
// Usage: repair_bench --data=<folder> [--rounds=N] [--serials=N]; the shop is <data>/big.pristine.mdb,
// generated here when postings_bench has not made it.
#include "clock.h"
#include "core/sjwx.h"
#include "dataaccess.h"
#include "datamodule.h"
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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The raw floor: the serial rows gone out, by the serial index, then the newest approved line of
// each of their goods that lists the serial, by the lines' goods index; no panel read.
const char* const kRawSerialRows = "select g_sn, ck_sn from jxc_tkc where t_xlh=? and t_sl=0";
const char* const kRawLine =
    "select l.id from jxc_lsxssp l join jxc_lsxsd h on h.gl_djh=l.gl_djh where l.g_sn=? and h.ck_sn=? and "
    "h.ls_status=1 and l.g_xlh like ? escape '\\' order by l.id desc limit 1";

// What a search without the serial index does: every sales line's serial list read for the serial.
const char* const kContainsOnly =
    "select l.id from jxc_lsxssp l join jxc_lsxsd h on h.gl_djh=l.gl_djh where h.ls_status=1 and l.g_xlh like ? "
    "order by l.id desc limit 1";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString dataDir = QDir::currentPath() + "/bench-data";
    int rounds = 9, serialCount = 50;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--data="))
            dataDir = QDir(a.mid(7)).absolutePath();
        else if (a.startsWith("--rounds="))
            rounds = std::max(1, a.mid(9).toInt());
        else if (a.startsWith("--serials="))
            serialCount = std::max(1, a.mid(10).toInt());
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    shopgen::PrepareShopFolder(dataDir, QStringLiteral("repair"));
    TF_DataModule dataModule(false);
    shopgen::OpenShopCopy(dataDir, QStringLiteral("repair"));
    LoadSystemParams();
    session().CurOperSn = QStringLiteral("100001");
    session().CurRoleSn = kAdminRoleSn;

    // Serials sold on approved sales, spread over the five years.
    QStringList serials;
    {
        QSqlQuery q = SelectSql("select t_xlh from jxc_tkc where t_sl=0 order by id");
        QStringList all;
        while (q.next())
            all << q.value(0).toString();
        const int step = std::max<qsizetype>(1, all.size() / serialCount);
        for (qsizetype i = 0; i < all.size() && serials.size() < serialCount; i += step)
            serials << all.at(i);
    }
    const QDate today = QDate::fromString(shopgen::Today(), QStringLiteral("yyyy-MM-dd"));
    const QString lines = GetSqlValue("select count(*) from jxc_lsxssp");
    std::printf("after-sales serial search, %lld serials over %s sales lines, %d rounds after a cold one\n",
                static_cast<long long>(serials.size()), qPrintable(lines), rounds);

    std::vector<double> product, raw, ratio;
    int found = 0, rawFound = 0;
    double contains = 0, coldRatio = 0;
    for (int r = 0; r <= rounds; ++r) {
        double p = 0, w = 0;
        for (int leg = 0; leg < 2; ++leg) {
            const bool productLeg = (leg == 0) == (r % 2 == 0);
            if (r == 0) shopgen::ReopenForColdLeg();
            QElapsedTimer t;
            t.start();
            if (productLeg) {
                found = 0;
                for (const QString& s : serials)
                    found += repair::FindSoldPhone(s, today).found ? 1 : 0;
                p = msSince(t);
            } else {
                rawFound = 0;
                for (const QString& s : serials) {
                    QSqlQuery rows = SelectSql(QString::fromLatin1(kRawSerialRows), {s});
                    bool hit = false;
                    while (rows.next()) {
                        QSqlQuery line = SelectSql(QString::fromLatin1(kRawLine),
                                                   {rows.value(0), rows.value(1), LikeContains(s)});
                        hit = line.next() || hit;
                    }
                    rawFound += hit ? 1 : 0;
                }
                w = msSince(t);
            }
        }
        if (r == 0) {
            std::printf("  cold: search %.1f ms, raw %.1f ms\n", p, w);
            coldRatio = w > 0 ? p / w : 0;
            continue;
        }
        product.push_back(p);
        raw.push_back(w);
        ratio.push_back(w > 0 ? p / w : 0);
    }
    {
        QElapsedTimer t;
        t.start();
        const int n = std::min<qsizetype>(5, serials.size());
        for (int i = 0; i < n; ++i)
            SelectSql(QString::fromLatin1(kContainsOnly), {LikeContains(serials.at(i))}).next();
        contains = n > 0 ? msSince(t) / n : 0;
    }
    const double med = median(ratio);
    std::printf("  found %d (raw %d) of %lld\n", found, rawFound, static_cast<long long>(serials.size()));
    std::printf("  per serial: search %.3f ms  raw %.3f ms  ratio median %.2f   target <= 2   %s\n",
                median(product) / serials.size(), median(raw) / serials.size(), med, med <= 2 ? "met" : "NOT MET");
    std::printf("  contains search without the serial index: %.1f ms per serial\n", contains);
    shopgen::PrintFigure(QStringLiteral("after-sales serial search"), coldRatio, med, 2);
    return 0;
}
