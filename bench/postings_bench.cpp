// Posting benchmarks on a generated five-year shop, each figure held against what writing the same
// rows costs at least:
//  1. approving a current-dated 20-line sale with 10 serials, big shop over empty shop;
//  2. approving a purchase dated a year back onto a goods item with 10,000 later ledger rows, over
//     one prepared update of those same rows in one transaction;
//  3. recomputing the walk-in customer's account over 250,000 rows, over one prepared update of
//     those same rows in one transaction;
//  4. recomputing the cash account's running balances from the first day over its whole journal
//     (about 285,000 rows), over one prepared update of those same rows in one transaction.
// The floors of 2, 3 and 4 are measured twice: through Qt's SQL layer, and straight on the SQLite C API
// of the same connection (the raw floor the targets hold). Each round runs a measure and its floors
// back to back, so a change of the machine's load touches all of them; the ratio is taken per round
// and reported as min / median / max. The first round of each, on a database just opened and a
// month without month totals, is reported apart.
// Usage: postings_bench --data=<folder> [--regenerate] [--rounds=N (at least 9)] [--only=1|2|3|4]
// [--breakdown: the parts of a back-dated purchase, timed one by one]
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
#include <QSqlDriver>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {
QString g_dataDir;
QString g_current;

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

double msSince(std::chrono::steady_clock::time_point a) {
    return seconds(a, std::chrono::steady_clock::now()) * 1000;
}

double approveSale(const QString& shop) {
    use(shop);
    const qint64 id = newSale();
    const auto a = std::chrono::steady_clock::now();
    const ApprovalOutcome r = ApproveSalesDoc(id);
    const double ms = msSince(a);
    if (!r.ok) throw std::runtime_error(r.text.toStdString());
    return ms;
}

double backDatedPurchase() {
    use("big");
    const qint64 id = newBackDatedPurchase();
    const auto a = std::chrono::steady_clock::now();
    const ApprovalOutcome r = ApprovePurchaseDoc(id);
    const double ms = msSince(a);
    if (!r.ok) throw std::runtime_error(r.text.toStdString());
    return ms;
}

// An amount as real ones look, different each round so that every row really changes.
double amountOf(qint64 id, int column, int round) {
    return 1000.5 + round * 0.01 + column + double(id % 7) * 0.125;
}

// One prepared update of every row given, in one transaction, through Qt's SQL layer.
double qtFloor(const QString& sql, const QList<qint64>& ids, int columns, int round) {
    const auto a = std::chrono::steady_clock::now();
    Transaction t;
    QSqlQuery q = PrepareSql(sql);
    q.setForwardOnly(true);
    QVariantList values;
    for (qint64 id : ids) {
        values.clear();
        for (int c = 0; c < columns; ++c)
            values << amountOf(id, c, round);
        values << id;
        // As the recomputations run their prepared statements: the previous run closed first.
        q.finish();
        ExecPrepared(q, values);
    }
    t.commit();
    return msSince(a);
}

sqlite3* rawHandle() {
    const QVariant v = QSqlDatabase::database(kMainConn).driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) throw std::runtime_error("no SQLite handle");
    return *static_cast<sqlite3* const*>(v.constData());
}

void rawExec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The same update straight on the C API of the same connection: what the engine itself costs.
double rawFloor(const QString& sql, const QList<qint64>& ids, int columns, int round) {
    sqlite3* db = rawHandle();
    const QByteArray text = sql.toUtf8();
    const auto a = std::chrono::steady_clock::now();
    rawExec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (qint64 id : ids) {
        for (int c = 0; c < columns; ++c)
            sqlite3_bind_double(st, c + 1, amountOf(id, c, round));
        sqlite3_bind_int64(st, columns + 1, id);
        if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    rawExec(db, "COMMIT");
    return msSince(a);
}

QList<qint64> ids(const QString& sql, const QVariantList& params) {
    QList<qint64> out;
    QSqlQuery q = SelectSql(sql, params);
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

const QString kLedgerUpdate = QStringLiteral(
    "update jxc_goodslist set gl_sqsl=?, gl_sqje=?, gl_pjjj=?, gl_kc=?, gl_kczje=? where id=?");
const QString kAccountUpdate = QStringLiteral("update jxc_ysyfk set k_ljje=? where id=?");

QList<qint64> ledgerTail() {
    return ids(
        "select id from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_kdrq>? order by gl_kdrq, id",
        {shopgen::GoodsSn(0), shopgen::BackDate()});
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

QList<qint64> accountTail() {
    return ids(
        "select id from jxc_ysyfk where k_type='kh' and k_ghskh='100001' and k_rq>=? order by k_rq, id",
        {accountFrom()});
}

double accountRecalc(int round) {
    use("big");
    const QString from = accountFrom();
    RunSql("update jxc_ysyfk set k_yfje=? where gl_djh='BENCH'", {10 + (round % 2) * 10});
    const auto a = std::chrono::steady_clock::now();
    RecalcAccountBalances("100001", "kh", from);
    return msSince(a);
}

const QString kCashUpdate = QStringLiteral("update jxc_xjyh set xj_ljje=? where id=?");

// An approved row of its own on the cash account's first day, whose amount changes before every run,
// so every balance of the account moves each time.
QString cashFrom() {
    static QString from;
    if (!from.isEmpty()) return from;
    from = shopgen::FirstDay();
    RunSql("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk, xj_kmmc) "
           "values (?, 'BENCH', '', 0, 0, '1', ?)",
           {from, QStringLiteral("现金")});
    return from;
}

QList<qint64> cashTail() {
    return ids("select id from jxc_xjyh where xj_kmmc=? and xj_chk='1' and xj_rq>=? order by xj_rq, id",
               {QStringLiteral("现金"), cashFrom()});
}

double cashRecalc(int round) {
    use("big");
    const QString from = cashFrom();
    RunSql("update jxc_xjyh set xj_je=? where gl_djh='BENCH'", {10 + (round % 2) * 10});
    const auto a = std::chrono::steady_clock::now();
    RecalcCashBalances(QStringLiteral("现金"), from);
    return msSince(a);
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

double loadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

// One measure with the figure it is held against: the product and its floors in ms per round, and
// per round the ratio that the target holds.
struct Measure {
    const char* title;
    const char* productName;
    const char* qtName; // null when there is no Qt-layer floor
    const char* baseName;
    double target;
    Measure(const char* t, const char* p, const char* q, const char* b, double goal)
        : title(t), productName(p), qtName(q), baseName(b), target(goal) {}
    double coldProduct = 0, coldBase = 0, coldQt = 0;
    std::vector<double> product, qt, base, ratio, qtRatio;

    void add(bool cold, double p, double q, double b) {
        if (cold) {
            coldProduct = p, coldQt = q, coldBase = b;
            return;
        }
        product.push_back(p);
        qt.push_back(q);
        base.push_back(b);
        ratio.push_back(b > 0 ? p / b : 0);
        qtRatio.push_back(q > 0 ? p / q : 0);
    }
    void print() const {
        const Spread p = spread(product), b = spread(base), r = spread(ratio);
        std::printf("\n%s\n", title);
        if (product.empty()) {
            std::printf("  not run\n");
            return;
        }
        std::printf("  %-22s median %9.2f ms  (min %.2f, max %.2f)\n", productName, p.median, p.min, p.max);
        if (qtName) {
            const Spread q = spread(qt), qr = spread(qtRatio);
            std::printf("  %-22s median %9.2f ms  (min %.2f, max %.2f); ratio over it %.2f / %.2f / %.2f\n",
                        qtName, q.median, q.min, q.max, qr.min, qr.median, qr.max);
        }
        std::printf("  %-22s median %9.2f ms  (min %.2f, max %.2f)\n", baseName, b.median, b.min, b.max);
        std::printf("  cold first round: %.2f ms over %.2f ms = %.2f\n", coldProduct, coldBase,
                    coldBase > 0 ? coldProduct / coldBase : 0.0);
        std::printf("  ratio per round min / median / max: %.2f / %.2f / %.2f   target <= %.1f   %s\n", r.min,
                    r.median, r.max, target, r.median <= target ? "met" : "NOT MET");
    }
};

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

// Opens the shop afresh from its pristine copy: the next run is a cold one.
void reopen(const QString& shop) {
    QSqlDatabase::database(kMainConn).close();
    g_current.clear();
    const QString folder = g_dataDir + "/" + shop;
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(folder + "/data/jxc.mdb" + suffix);
    QFile::copy(g_dataDir + "/" + shop + ".pristine.mdb", folder + "/data/jxc.mdb");
    use(shop);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool regenerate = false;
    bool breakdown = false;
    int rounds = 9;
    int only = 0; // 0: every measure; 1 to 4: that one
    g_dataDir = QDir::currentPath() + "/bench-data";
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--data="))
            g_dataDir = QDir(a.mid(7)).absolutePath();
        else if (a == "--regenerate")
            regenerate = true;
        else if (a == "--breakdown")
            breakdown = true;
        else if (a.startsWith("--only="))
            only = a.mid(7).toInt();
        else if (a.startsWith("--rounds="))
            rounds = std::max(9, a.mid(9).toInt());
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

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
        for (int k = 0; k < 3; ++k)
            time("walk-in customer's balances over 250,000 rows (every row changes)",
                 [&] { accountRecalc(k); });
        return 0;
    }

    const double loadBefore = loadAverage();
    Measure sale{"1. 20-line sale with 10 serials, five-year shop over empty shop", "sale, five-year shop",
                 nullptr, "sale, empty shop", 1.5};
    Measure purchase{"2. purchase a year back over 10,000 later ledger rows, over the raw floor",
                     "back-dated purchase", "Qt-layer floor", "raw floor", 2.0};
    Measure account{"3. current-account recompute over 250,000 rows, over the raw floor", "account recompute",
                    "Qt-layer floor", "raw floor", 1.5};
    Measure cash{"4. cash-account recompute from the first day over its whole journal, over the raw floor",
                 "cash recompute", "Qt-layer floor", "raw floor", 1.5};
    try {
        reopen("empty");
        reopen("big");
        for (int r = 0; r <= rounds && (only == 0 || only == 1); ++r) {
            // The big shop first in the cold round: its current month has no month totals yet.
            const double big = approveSale("big");
            const double empty = approveSale("empty");
            sale.add(r == 0, big, 0, empty);
        }
        reopen("big");
        const QList<qint64> ledger = ledgerTail();
        std::printf("ledger rows after the back date: %lld\n", (long long)ledger.size());
        for (int r = 0; r <= rounds && (only == 0 || only == 2); ++r) {
            const double p = backDatedPurchase();
            const double q = qtFloor(kLedgerUpdate, ledger, 5, 2 * r);
            const double b = rawFloor(kLedgerUpdate, ledger, 5, 2 * r + 1);
            purchase.add(r == 0, p, q, b);
        }
        reopen("big");
        const QList<qint64> rows = accountTail();
        std::printf("account rows from the recompute's date: %lld\n", (long long)rows.size());
        for (int r = 0; r <= rounds && (only == 0 || only == 3); ++r) {
            const double p = accountRecalc(r);
            const double q = qtFloor(kAccountUpdate, rows, 1, 2 * r);
            const double b = rawFloor(kAccountUpdate, rows, 1, 2 * r + 1);
            account.add(r == 0, p, q, b);
        }
        reopen("big");
        const QList<qint64> cashRows = cashTail();
        std::printf("cash rows from the first day: %lld\n", (long long)cashRows.size());
        for (int r = 0; r <= rounds && (only == 0 || only == 4); ++r) {
            const double p = cashRecalc(r);
            const double q = qtFloor(kCashUpdate, cashRows, 1, 2 * r);
            const double b = rawFloor(kCashUpdate, cashRows, 1, 2 * r + 1);
            cash.add(r == 0, p, q, b);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    std::printf("\n%d rounds after the cold one; load average %.2f before, %.2f after\n", rounds, loadBefore,
                loadAverage());
    sale.print();
    purchase.print();
    account.print();
    cash.print();
    std::printf("\nstock questions answered: %d\n", g_messages.asked);
    return 0;
}
