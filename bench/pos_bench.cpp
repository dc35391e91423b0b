// Scan-to-line at the counter on the five-year shop: from the scanned text to the line in the open
// sale (goods lookup, the line written under its number, the total), the way the sale screen runs
// it, for a barcode, a serial in stock and a goods code. The shop is the posting benchmarks' big
// shop (made by postings_bench) copied aside and given what a counter adds over five years: barcodes
// and a long history of sales lines.
// Usage: pos_bench --data=<folder of the posting benchmarks' shops>
#include "core/posxs.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "messages.h"
#include "productinfo.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include "shopgen.h"
#include "transaction.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kHistoryLines = 1500000;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Barcodes on every goods item and the sales lines of five years (counter and back office).
void addCounterHistory() {
    Transaction t;
    QSqlQuery barcode = PrepareSql("update jxc_goods set g_sptm = ? where g_sn = ?");
    for (int i = 0; i < shopgen::Sizes().goods; ++i)
        ExecPrepared(barcode,
                     QVariantList{QString("69%1").arg(i + 1, 11, 10, QChar('0')), shopgen::GoodsSn(i)});
    QSqlQuery line =
        PrepareSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, a_name, g_xlh) "
                   "values (?, ?, 20, 1, 20, 1, 'admin', '')");
    const QDate first = QDate::fromString(shopgen::FirstDay(), "yyyy-MM-dd");
    for (int i = 0; i < kHistoryLines; ++i) {
        const QDate d = first.addDays(i / 820);
        ExecPrepared(line, {"XS" + d.toString("yyMMdd") + QString::number(10001 + (i % 820) / 2),
                            shopgen::GoodsSn(i % shopgen::Sizes().goods)});
    }
    t.commit();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString data = QDir::currentPath() + "/bench-data";
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--data=")) data = QDir(a.mid(7)).absolutePath();
    }
    const QString pristine = data + "/big.pristine.mdb";
    if (!QFile::exists(pristine)) {
        std::fprintf(stderr, "no five-year shop at %s: run postings_bench first\n", qPrintable(pristine));
        return 1;
    }
    InitProductInfo();
    const QString folder = data + "/pos";
    const QString counterShop = data + "/pos.pristine.mdb";
    QDir().mkpath(folder + "/data");
    SetProgramFolder(folder);
    TF_DataModule dm(false);
    shopgen::OpenShopCopy(folder, counterShop, pristine, addCounterHistory);
    session().CurOperName = "admin";
    session().CurOperSn = "100001";
    session().CurRoleSn = "100001";
    LoadSystemParams();

    // Serials of the phones that are in stock in the counter's warehouse.
    QStringList serials;
    QSqlQuery q =
        SelectSql("select t_xlh from jxc_tkc where t_sl > 0 and ck_sn = '100001' order by t_xlh limit 400");
    while (q.next())
        serials << q.value(0).toString();
    q.finish();

    struct Kind {
        const char* name;
        std::function<QString(int)> key;
        std::vector<double> ms;
    } kinds[] = {
        {"barcode", [](int i) { return QString("69%1").arg(i % 10 + 1, 11, 10, QChar('0')); }, {}},
        {"serial", [&](int i) { return serials.value(i % serials.size()); }, {}},
        {"goods code", [](int i) { return shopgen::GoodsSn(i % 10); }, {}},
    };
    OpenSale sale;
    sale.warehouseSn = "100001";
    for (int round = 0; round < 20; ++round) {
        sale.start();
        for (Kind& k : kinds) {
            for (int i = 0; i < 10; ++i) {
                const QString key = k.key(round * 10 + i);
                QElapsedTimer t;
                t.start();
                const Outcome o = sale.scan(key);
                const QString total = sale.total();
                sale.lines();
                const double ms = t.nsecsElapsed() / 1e6;
                if (!o || total.isEmpty()) {
                    std::fprintf(stderr, "scan of %s refused: %s\n", qPrintable(key), qPrintable(o.text));
                    return 1;
                }
                k.ms.push_back(ms);
            }
        }
        sale.deleteAll();
    }
    std::vector<double> all;
    for (const Kind& k : kinds)
        all.insert(all.end(), k.ms.begin(), k.ms.end());
    std::printf(
        "\ncounter scan to line on the five-year shop (%d sales lines), median / worst of %zu scans (ms):",
        kHistoryLines, all.size());
    for (const Kind& k : kinds)
        std::printf(" %s %.2f / %.2f;", k.name, median(k.ms), *std::max_element(k.ms.begin(), k.ms.end()));
    std::printf("\n4. scan to line at the counter, median over all kinds:           %.2f ms (target <= 10)\n",
                median(all));
    return 0;
}
