// Posting benchmarks on a generated five-year shop:
//  1. approving a current-dated 20-line sale with 10 serials, big shop over empty shop;
//  2. approving a purchase dated a year back onto a goods item with 10,000 later ledger rows, over
//     one prepared update of those same rows in one transaction;
//  3. recomputing the walk-in customer's account over 250,000 rows, over one prepared update of
//     those same rows in one transaction.
// Each figure is the median of single runs. Usage: postings_bench --data=<folder> [--regenerate]
// [--breakdown: the parts of a back-dated purchase, timed one by one]
// plus Google Benchmark's own options.
#include "approval.h"
#include "balances.h"
#include "clock.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "ledger.h"
#include "messages.h"
#include "monthrows.h"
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
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

namespace {
QString g_dataDir;
QString g_current;
// Every single run's time in milliseconds, by benchmark; the medians are taken over all rounds.
std::map<std::string, std::vector<double>> g_samples;

void record(benchmark::State& state, const char* name, double secs) {
    state.SetIterationTime(secs);
    g_samples[name].push_back(secs * 1000);
}

class YesMessages : public MessageSeam {
public:
    int asked = 0;
    void info(const QString&, const QString&) override {}
    bool ask(const QString&, const QString&) override {
        ++asked;
        return true;
    }
    void error(const QString&, const QString&) override {}
} g_messages;

void use(const QString& shop) {
    if (g_current == shop) return;
    SetProgramFolder(g_dataDir + "/" + shop);
    ConnectAccountDb("jxc.mdb");
    g_current = shop;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

int g_docSerial = 10001;

qint64 newSale() {
    const QString no = "XS261216" + QString::number(g_docSerial++);
    const QStringList goods = shopgen::SaleGoods();
    double total = 0;
    for (int i = 0; i < goods.size(); ++i) {
        const QString serial = i < 10 ? QString("B%1-%2").arg(no).arg(i) : QString();
        if (!serial.isEmpty())
            RunSql("insert into jxc_tkc (g_sn, t_jhrq, t_xlh, t_sl, ck_sn, t_sele) values (?, '2026-12-01', "
                   "?, 1, "
                   "'100001', 0)",
                   {goods[i], serial});
        const double price = 100 + i;
        total += price;
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, ls_tax, "
               "ls_taxdj, "
               "ls_taxje, ls_lsj, ls_dzl, ls_cksl, ls_qxsl, g_xlh, t_zp, a_name) "
               "values (?, ?, ?, 1, ?, ?, 50, 50, 0, ?, 0, 0, 1, 1, 0, ?, '', 'admin')",
               {no, goods[i], price, price, price, price, serial});
    }
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
           "ls_status, "
           "ls_jsfs, ls_kmmc, ls_yf, ls_bzf, ls_yffs) values (?, '100001', '100001', ?, ?, ?, '100001', '', "
           "'admin', 0, "
           "1, ?, 0, 0, '')",
           {no, shopgen::Today(), total, total, QStringLiteral("现金")});
    return GetSqlValue("select max(id) from jxc_lsxsd").toLongLong();
}

qint64 newBackDatedPurchase() {
    const QString no = "CJ251215" + QString::number(g_docSerial++);
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, jh_tax, jh_taxdj, jh_taxje, "
           "jh_dzl, jh_rksl, "
           "jh_qxsl, g_xlh, a_name) values (?, ?, 100, 10, 1000, 1000, 0, 100, 0, 1, 10, 0, '', 'admin')",
           {no, shopgen::GoodsSn(0)});
    RunSql("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
           "j_status, j_jsfs, "
           "j_kmmc, j_yf, j_bzf, j_yffs) values (?, '100002', '100001', ?, 1000, 1000, '100001', '', "
           "'admin', 0, 1, ?, "
           "0, 0, '')",
           {no, shopgen::BackDate(), QStringLiteral("工行帐号")});
    return GetSqlValue("select max(id) from jxc_jhd").toLongLong();
}

void approveSale(benchmark::State& state, const QString& shop) {
    use(shop);
    const char* name = shop == QLatin1String("big") ? "BM_SaleBig" : "BM_SaleEmpty";
    for (auto _ : state) {
        const qint64 id = newSale();
        const auto a = std::chrono::steady_clock::now();
        const ApprovalOutcome r = ApproveSalesDoc(id);
        const auto b = std::chrono::steady_clock::now();
        if (!r.ok) state.SkipWithError(r.text.toStdString().c_str());
        record(state, name, seconds(a, b));
    }
}
void BM_SaleEmpty(benchmark::State& state) {
    approveSale(state, "empty");
}
void BM_SaleBig(benchmark::State& state) {
    approveSale(state, "big");
}

void BM_BackDatedPurchase(benchmark::State& state) {
    use("big");
    for (auto _ : state) {
        const qint64 id = newBackDatedPurchase();
        const auto a = std::chrono::steady_clock::now();
        const ApprovalOutcome r = ApprovePurchaseDoc(id);
        const auto b = std::chrono::steady_clock::now();
        if (!r.ok) state.SkipWithError(r.text.toStdString().c_str());
        record(state, "BM_BackDatedPurchase", seconds(a, b));
    }
}

// One prepared update of every row given, in one transaction: what writing those rows costs at least.
double floorUpdate(const QString& sql, const QList<qint64>& ids, int columns, int round) {
    const auto a = std::chrono::steady_clock::now();
    Transaction t;
    QSqlQuery q = PrepareSql(sql);
    q.setForwardOnly(true);
    QVariantList values;
    for (qint64 id : ids) {
        values.clear();
        for (int c = 0; c < columns; ++c)
            values << 1000.5 + round * 0.01 + c + double(id % 7) * 0.125; // amounts as real ones look
        values << id;
        // As the recomputations run their prepared statements: the previous run closed first.
        q.finish();
        ExecPrepared(q, values);
    }
    t.commit();
    return seconds(a, std::chrono::steady_clock::now());
}

QList<qint64> ids(const QString& sql, const QVariantList& params) {
    QList<qint64> out;
    QSqlQuery q = SelectSql(sql, params);
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

void BM_FloorLedger(benchmark::State& state) {
    use("big");
    const QList<qint64> rows =
        ids("select id from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_kdrq>? "
            "order by gl_kdrq, id",
            {shopgen::GoodsSn(0), shopgen::BackDate()});
    state.counters["rows"] = double(rows.size());
    static int round = 0; // each repetition is a fresh call: the count goes on across them
    for (auto _ : state)
        record(state, "BM_FloorLedger",
               floorUpdate(
                   "update jxc_goodslist set gl_sqsl=?, gl_sqje=?, gl_pjjj=?, gl_kc=?, gl_kczje=? where id=?",
                   rows, 5, ++round));
}

// The walk-in customer's date from which 250,000 of his rows follow, with one entry of its own there
// whose amount changes before every run, so every balance after it moves each time.
QString accountFrom() {
    static QString from;
    if (!from.isEmpty()) return from;
    from = GetSqlValue("select k_rq from jxc_ysyfk where k_type='kh' and k_ghskh='100001' "
                       "order by k_rq desc, id desc limit 1 offset 249999");
    RunSql("insert into jxc_ysyfk (k_ghskh, k_type, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, gl_djh) "
           "values ('100001', 'kh', ?, 0, 0, 0, 0, 'BENCH')",
           {from});
    return from;
}

void BM_AccountRecalc(benchmark::State& state) {
    use("big");
    const QString from = accountFrom();
    static int round = 0; // each repetition is a fresh call: the count goes on across them
    for (auto _ : state) {
        RunSql("update jxc_ysyfk set k_yfje=? where gl_djh='BENCH'", {10 + (++round % 2) * 10});
        const auto a = std::chrono::steady_clock::now();
        RecalcAccountBalances("100001", "kh", from);
        record(state, "BM_AccountRecalc", seconds(a, std::chrono::steady_clock::now()));
    }
}

void BM_FloorAccount(benchmark::State& state) {
    use("big");
    const QList<qint64> rows =
        ids("select id from jxc_ysyfk where k_type='kh' and k_ghskh='100001' and k_rq>=? "
            "order by k_rq, id",
            {accountFrom()});
    state.counters["rows"] = double(rows.size());
    static int round = 0; // each repetition is a fresh call: the count goes on across them
    for (auto _ : state)
        record(state, "BM_FloorAccount",
               floorUpdate("update jxc_ysyfk set k_ljje=? where id=?", rows, 1, ++round));
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void prepareShop(const QString& shop, bool history, bool regenerate) {
    const QString folder = g_dataDir + "/" + shop;
    const QString pristine = g_dataDir + "/" + shop + ".pristine.mdb";
    QDir().mkpath(folder + "/data");
    if (regenerate || !QFile::exists(pristine)) {
        QElapsedTimer timer;
        timer.start();
        SetProgramFolder(folder);
        shopgen::Generate(folder + "/data/jxc.mdb", history);
        RunSql("PRAGMA wal_checkpoint(TRUNCATE)");
        RunSql("PRAGMA journal_mode=DELETE");
        QSqlDatabase::database(kMainConn).close();
        g_current.clear();
        QFile::remove(pristine);
        QFile::copy(folder + "/data/jxc.mdb", pristine);
        std::printf("generated %s shop in %.1f s\n", qPrintable(shop), timer.elapsed() / 1000.0);
    }
    // Every run starts from the same state.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(folder + "/data/jxc.mdb" + suffix);
    QFile::copy(pristine, folder + "/data/jxc.mdb");
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool regenerate = false;
    bool breakdown = false;
    std::vector<char*> rest{argv[0]};
    g_dataDir = QDir::currentPath() + "/bench-data";
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--data="))
            g_dataDir = QDir(a.mid(7)).absolutePath();
        else if (a == "--regenerate")
            regenerate = true;
        else if (a == "--breakdown")
            breakdown = true;
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    InitProductInfo();
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)));
    SetMessages(&g_messages);
    TF_DataModule dm(false);
    session().CurOperName = "admin";
    SysParams().cs_kc = "1";
    SysParams().cs_kp = "0";
    SysParams().cs_xsjgts = "1";

    prepareShop("empty", false, regenerate);
    prepareShop("big", true, regenerate);

    if (breakdown) {
        // Where the time of a back-dated purchase goes, part by part.
        use("big");
        auto time = [](const char* what, const std::function<void()>& f) {
            const auto a = std::chrono::steady_clock::now();
            f();
            std::printf("%-60s %8.1f ms\n", what, seconds(a, std::chrono::steady_clock::now()) * 1000);
        };
        const QString from = shopgen::BackDate();
        time("month rows of this month (first time)", [&] { InitMonthStockRows(shopgen::Today().left(7)); });
        time("month total of this month", [&] { UpdateMonthStockTotal("100001", shopgen::Today().left(7)); });
        time("month total of this month again",
             [&] { UpdateMonthStockTotal("100001", shopgen::Today().left(7)); });
        time("month rows of the document's month (first time)", [&] { InitMonthStockRows(from.left(7)); });
        time("month total of the document's month", [&] { UpdateMonthStockTotal("100001", from.left(7)); });
        time("moving cost of the hot pair (nothing changes)",
             [&] { RecalcMovingCostFrom(shopgen::GoodsSn(0), "100001", from); });
        RunSql(
            "update jxc_goodslist set gl_kc=gl_kc+1 where id=(select id from jxc_goodslist where g_sn=? and "
            "ck_sn='100001' and gl_kdrq<? order by gl_kdrq desc, id desc limit 1)",
            {shopgen::GoodsSn(0), from});
        for (int k = 0; k < 5; ++k) {
            RunSql("update jxc_goodslist set gl_kc=gl_kc+1 where id=(select id from jxc_goodslist where "
                   "g_sn=? and "
                   "ck_sn='100001' and gl_kdrq<? order by gl_kdrq desc, id desc limit 1)",
                   {shopgen::GoodsSn(0), from});
            time("moving cost of the hot pair (every row changes)",
                 [&] { RecalcMovingCostFrom(shopgen::GoodsSn(0), "100001", from); });
        }
        time("bank account cash balances", [&] { RecalcCashBalances(QStringLiteral("工行帐号"), from); });
        time("supplier account balances", [&] { RecalcAccountBalances("100002", "ghs", from); });
        return 0;
    }

    // Single runs, repeated. A measure and the one it is compared with run in alternating rounds,
    // so a change in the machine's load between them touches both.
    struct Pair {
        const char* a;
        void (*fa)(benchmark::State&);
        const char* b;
        void (*fb)(benchmark::State&);
        int rounds, reps;
    };
    const Pair pairs[] = {
        {"BM_SaleEmpty", BM_SaleEmpty, "BM_SaleBig", BM_SaleBig, 4, 11},
        {"BM_BackDatedPurchase", BM_BackDatedPurchase, "BM_FloorLedger", BM_FloorLedger, 3, 7},
        {"BM_AccountRecalc", BM_AccountRecalc, "BM_FloorAccount", BM_FloorAccount, 3, 5},
    };
    for (const Pair& p : pairs)
        for (int r = 0; r < p.rounds; ++r)
            for (const auto& [name, fn] : {std::pair{p.a, p.fa}, std::pair{p.b, p.fb}})
                benchmark::RegisterBenchmark((std::string(name) + "/round:" + std::to_string(r + 1)).c_str(),
                                             fn)
                    ->Iterations(1)
                    ->Repetitions(p.reps)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();

    auto m = [](const char* name) { return median(g_samples[name]); };
    auto ratio = [&](const char* a, const char* b) { return m(b) > 0 ? m(a) / m(b) : 0.0; };
    std::printf("\nmedians of single runs (ms): sale empty %.2f, sale big %.2f; back-dated purchase %.1f, "
                "ledger floor %.1f; account recompute %.1f, account floor %.1f\n",
                m("BM_SaleEmpty"), m("BM_SaleBig"), m("BM_BackDatedPurchase"), m("BM_FloorLedger"),
                m("BM_AccountRecalc"), m("BM_FloorAccount"));
    std::printf("1. 20-line sale with 10 serials, big shop / empty shop:        %.2f (target <= 2)\n",
                ratio("BM_SaleBig", "BM_SaleEmpty"));
    std::printf("2. purchase a year back over 10,000 later rows / bare floor:   %.2f (target <= 2)\n",
                ratio("BM_BackDatedPurchase", "BM_FloorLedger"));
    std::printf("3. current-account recompute over 250,000 rows / bare floor:   %.2f (target <= 2)\n",
                ratio("BM_AccountRecalc", "BM_FloorAccount"));
    std::printf("stock questions answered: %d\n", g_messages.asked);
    return 0;
}
