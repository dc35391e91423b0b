// Posting benchmarks on a generated five-year shop, each figure held against what writing the same
// rows costs at least, measured in the same run:
//  1. approving a current-dated 20-line sale with 10 serials, big shop over empty shop;
//  2. approving a purchase dated back onto a goods item with 2,500, 10,000 and 40,000 later ledger
//     rows, over one prepared update of those same rows, and of the later balances of the bank
//     account and the supplier's account it moves, in one transaction on the C API;
//  3. recomputing the walk-in customer's account over 250,000 rows,
//  4. the cash account's running balances from the first day over its whole journal (about 285,000
//     rows), and
//  5. the walk-in customer's invoice register over 250,000 rows, each over the true floor of a
//     recompute on the C API (see rawRecomputeFloor).
// Each round runs a measure and its floor back to back, so a change of the machine's load touches
// both; the ratio is taken per round and reported as min / median / max.
// A cold figure is the median of the ratios of several cold rounds (five unless told), run first:
// in a cold round each leg, product and floor alike, runs on the shop's connection just opened
// (its page cache empty and the schema not read, as the program's first read after its start finds
// them; the file's pages stay in the system's cache), after what the leg needs was written (the
// pending document, the amount that changes) and before anything else read the shop. One cold
// sample scattered by more than the targets' margin from run to run. The warm figure is the median
// of the rounds after them.
// Usage: postings_bench --data=<folder> [--regenerate] [--rounds=N (at least 9)] [--cold-rounds=N
// (at least 3)] [--only=1..5] [--floor-chunk=N: rows per statement of the recompute floors]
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
#include "walcheckpoint.h"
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
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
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

// Set for the legs of a cold round: each opens the shop's connection afresh just before its timing.
bool g_coldLeg = false;

// Before a timed leg: the shop's connection opened again for a cold one, and no checkpoint of the
// log left running beside from what came before (the product's worker would run it during the leg,
// and the leg would share the disk with work that is not its own).
void coldStart() {
    if (g_coldLeg) shopgen::ReopenForColdLeg();
    WaitForWalCheckpointIdle(kMainConn, 30000);
}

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

qint64 newBackDatedPurchase(const QString& date) {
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
           {no, date, QStringLiteral("工行帐号")});
    return GetSqlValue("select max(id) from jxc_jhd").toLongLong();
}

double msSince(std::chrono::steady_clock::time_point a) {
    return seconds(a, std::chrono::steady_clock::now()) * 1000;
}

double approveSale(const QString& shop) {
    use(shop);
    const qint64 id = newSale();
    coldStart();
    const auto a = std::chrono::steady_clock::now();
    const ApprovalOutcome r = ApproveSalesDoc(id);
    const double ms = msSince(a);
    if (!r.ok) throw std::runtime_error(r.text.toStdString());
    return ms;
}

sqlite3* rawHandle();

// The checkpoints of the log that the engine runs by itself, at the commit that takes the log past
// its threshold, timed: the same checkpoint as the engine's own hook makes (installed on the
// connection before each timed leg of the back-dated purchase, and read around it).
struct CheckpointClock {
    // Off while a StatementProfile counts the log's pages with a hook of its own.
    bool enabled = true;
    int threshold = 0;
    int count = 0;
    double ms = 0;
    static int logged(void* self, sqlite3* db, const char* name, int pages) {
        auto* me = static_cast<CheckpointClock*>(self);
        if (me->threshold > 0 && pages >= me->threshold) {
            const auto a = std::chrono::steady_clock::now();
            sqlite3_wal_checkpoint(db, name);
            me->ms += seconds(a, std::chrono::steady_clock::now()) * 1000;
            ++me->count;
        }
        return SQLITE_OK;
    }
    void install() {
        // The product's own worker checkpoints beside the program: the commits checkpoint nothing
        // (only a log ten times past the threshold would be checkpointed in a commit), and its hook
        // stays in place.
        if (!enabled || WalCheckpointStatsOf(kMainConn).running) return;
        sqlite3* db = rawHandle();
        if (threshold == 0) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA wal_autocheckpoint", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                threshold = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_wal_hook(db, &CheckpointClock::logged, this);
    }
} g_checkpoints;

// The checkpoints that fell into the last timed leg.
struct LegCheckpoints {
    int count = 0;
    double ms = 0;
} g_legCheckpoints;

// Brackets a timed leg: what the log's checkpoints took within it ends in g_legCheckpoints.
struct LegCheckpointWatch {
    CheckpointClock before = g_checkpoints;
    ~LegCheckpointWatch() {
        g_legCheckpoints = {g_checkpoints.count - before.count, g_checkpoints.ms - before.ms};
    }
};

double backDatedPurchase(const QString& date) {
    use("big");
    const qint64 id = newBackDatedPurchase(date);
    coldStart();
    g_checkpoints.install();
    double ms;
    ApprovalOutcome r;
    {
        LegCheckpointWatch watch;
        const auto a = std::chrono::steady_clock::now();
        r = ApprovePurchaseDoc(id);
        ms = msSince(a);
    }
    if (!r.ok) throw std::runtime_error(r.text.toStdString());
    return ms;
}

// An amount as real ones look, different each round so that every row really changes.
double amountOf(qint64 id, int column, int round) {
    return 1000.5 + round * 0.01 + column + double(id % 7) * 0.125;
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

// One tail of rows a back-dated approval must rewrite: the update by id and how many amounts it sets.
struct FloorTail {
    QString sql;
    QList<qint64> ids;
    int columns;
};

// The same updates straight on the C API of the same connection: what the engine itself costs for
// the rows the approval must rewrite, the goods item's later ledger rows and the later balances of
// the cash account it pays from and of the supplier's account (each one prepared update by id, in
// one transaction). Being the product's own connection it commits as the approval does: the same log
// (WAL) and synchronous setting, one transaction and one commit per run (the approval makes no other
// commit of its own). Neither leg's commit checkpoints the log: the product's log hook, on this
// connection for both legs, wakes a worker thread that checkpoints on a connection of its own (a
// commit checkpoints only a log ten times past the threshold), and each leg starts once no such
// checkpoint is left running (coldStart), so that neither shares the disk with the other's flush.
// Where a commit does checkpoint (without the worker), the measure prints what the checkpoints took
// in each leg and the ratio of each leg less them.
double rawFloor(const std::vector<FloorTail>& tails, int round) {
    coldStart();
    g_checkpoints.install();
    sqlite3* db = rawHandle();
    LegCheckpointWatch watch;
    const auto a = std::chrono::steady_clock::now();
    rawExec(db, "BEGIN");
    for (const FloorTail& t : tails) {
        const QByteArray text = t.sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        for (qint64 id : t.ids) {
            for (int c = 0; c < t.columns; ++c)
                sqlite3_bind_double(st, c + 1, amountOf(id, c, round));
            sqlite3_bind_int64(st, t.columns + 1, id);
            if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    rawExec(db, "COMMIT");
    return msSince(a);
}

// Rows per statement of the recompute floors' writes: "update ... from (values ...)" measured at 64,
// 256, 1,024, 4,096 and 16,000 rows over the account's 250,000 (--floor-chunk=N), 256 was among the
// fastest and 16,000 the slowest.
int g_floorChunk = 256;

sqlite3_stmt* rawPrepare(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}

// The true floor of a balance recompute, on the C API of the same connection: the rows the recompute
// reads (id, three movement parts, the stored balance, the date: `select`, bound with `params`) read
// in ledger order by one statement and kept, then a new balance written to every one of them in one
// transaction, g_floorChunk rows per "update ... from (values ...)" statement.
double rawRecomputeFloor(const QString& select, const QStringList& params, const QString& table,
                         const QString& column, int round) {
    coldStart();
    sqlite3* db = rawHandle();
    const auto a = std::chrono::steady_clock::now();
    rawExec(db, "BEGIN");
    std::vector<qint64> rowIds;
    rowIds.reserve(300000);
    double touched = 0;
    {
        sqlite3_stmt* st = rawPrepare(db, select.toUtf8());
        std::vector<QByteArray> texts;
        for (const QString& p : params)
            texts.push_back(p.toUtf8());
        for (size_t i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), texts[i].constData(), int(texts[i].size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            rowIds.push_back(sqlite3_column_int64(st, 0));
            touched += sqlite3_column_double(st, 1) + sqlite3_column_double(st, 2) - sqlite3_column_double(st, 3) +
                       sqlite3_column_double(st, 4);
            (void)sqlite3_column_text(st, 5);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    }
    auto updateSql = [&](int rows) {
        QString values;
        for (int i = 0; i < rows; ++i)
            values += i ? QStringLiteral(",(?,?)") : QStringLiteral("(?,?)");
        return QStringLiteral("update %1 set %2 = v.column2 from (values %3) as v where %1.id = v.column1")
            .arg(table, column, values)
            .toUtf8();
    };
    sqlite3_stmt* full = nullptr;
    for (size_t at = 0; at < rowIds.size(); at += g_floorChunk) {
        const int rows = int(std::min<size_t>(g_floorChunk, rowIds.size() - at));
        sqlite3_stmt* st = rows == g_floorChunk ? (full ? full : full = rawPrepare(db, updateSql(rows)))
                                                : rawPrepare(db, updateSql(rows));
        for (int i = 0; i < rows; ++i) {
            const qint64 id = rowIds[at + i];
            sqlite3_bind_int64(st, 2 * i + 1, id);
            sqlite3_bind_double(st, 2 * i + 2, amountOf(id, 0, round));
        }
        if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(st);
        if (st != full) sqlite3_finalize(st);
    }
    if (full) sqlite3_finalize(full);
    rawExec(db, "COMMIT");
    if (touched == 0.5) std::printf(" ");
    return msSince(a);
}

// The time of every statement run on the connection while it lives, from its first step to its
// end, summed per statement text (SQLite's statement and profile traces, timed on the steady clock:
// the profile trace's own figure counts whole milliseconds only), and the pages its commits wrote to
// the log, which is emptied first (a log hook that checkpoints at the engine's own threshold, as its
// default hook does, and times the checkpoint).
class StatementProfile {
public:
    explicit StatementProfile(sqlite3* db) : m_db(db) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementProfile::trace, this);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA wal_autocheckpoint", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            m_threshold = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        // Under the product's checkpoint worker the engine's own threshold reads 0.
        m_worker = WalCheckpointStatsOf(kMainConn).running;
        if (m_worker) m_threshold = kWalCheckpointPages;
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        sqlite3_wal_hook(db, &StatementProfile::logged, this);
        g_checkpoints.enabled = false;
    }
    ~StatementProfile() {
        g_checkpoints.enabled = true;
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        if (m_worker)
            StartWalCheckpoints(kMainConn, m_db, QSqlDatabase::database(kMainConn).databaseName());
        else
            sqlite3_wal_autocheckpoint(m_db, m_threshold);
    }
    void print(const char* what, double totalMs) const {
        std::vector<std::pair<std::string, std::pair<double, int>>> rows(m_spent.begin(), m_spent.end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
        double sum = 0;
        for (const auto& r : rows)
            sum += r.second.first;
        std::printf(
            "%s: %.2f ms, %.2f ms of it in %zu statement texts; %d pages written to the log, checkpoints "
            "%.2f ms\n",
            what, totalMs, sum, rows.size(), m_pages, m_checkpointMs);
        for (size_t i = 0; i < rows.size() && i < 30; ++i)
            std::printf("%8.3f ms %5dx  %.150s\n", rows[i].second.first, rows[i].second.second,
                        rows[i].first.c_str());
    }

private:
    static int logged(void* self, sqlite3* db, const char* name, int pages) {
        auto* me = static_cast<StatementProfile*>(self);
        me->m_pages += pages - me->m_inLog;
        me->m_inLog = pages;
        if (me->m_threshold > 0 && pages >= me->m_threshold) {
            const auto a = std::chrono::steady_clock::now();
            sqlite3_wal_checkpoint(db, name);
            me->m_checkpointMs += seconds(a, std::chrono::steady_clock::now()) * 1000;
            me->m_inLog = 0;
        }
        return SQLITE_OK;
    }
    static int trace(unsigned type, void* self, void* p, void*) {
        auto* me = static_cast<StatementProfile*>(self);
        auto* stmt = static_cast<sqlite3_stmt*>(p);
        const auto now = std::chrono::steady_clock::now();
        if (type == SQLITE_TRACE_STMT) {
            me->m_started.emplace(stmt, now);
            return 0;
        }
        const auto it = me->m_started.find(stmt);
        if (it == me->m_started.end()) return 0;
        const char* sql = sqlite3_sql(stmt);
        auto& slot = me->m_spent[sql ? sql : "?"];
        slot.first += seconds(it->second, now) * 1000;
        ++slot.second;
        me->m_started.erase(it);
        return 0;
    }
    sqlite3* m_db;
    int m_threshold = 1000;
    bool m_worker = false;
    int m_inLog = 0, m_pages = 0;
    double m_checkpointMs = 0;
    std::map<sqlite3_stmt*, std::chrono::steady_clock::time_point> m_started;
    std::map<std::string, std::pair<double, int>> m_spent;
};

QList<qint64> ids(const QString& sql, const QVariantList& params) {
    QList<qint64> out;
    QSqlQuery q = SelectSql(sql, params);
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

const QString kLedgerUpdate = QStringLiteral(
    "update jxc_goodslist set gl_sqsl=?, gl_sqje=?, gl_pjjj=?, gl_kc=?, gl_kczje=? where id=?");

// The hot goods item's ledger rows in the main warehouse after the date.
QList<qint64> ledgerTail(const QString& after) {
    return ids(
        "select id from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_kdrq>? order by gl_kdrq, id",
        {shopgen::GoodsSn(0), after});
}

// Every tail the back-dated purchase rewrites: the ledger's, and the later rows of the bank account
// it pays from and of the supplier's account (newBackDatedPurchase's).
std::vector<FloorTail> purchaseTails(const QString& date) {
    return {{kLedgerUpdate, ledgerTail(date), 5},
            {"update jxc_xjyh set xj_ljje=? where id=?",
             ids("select id from jxc_xjyh where xj_kmmc=? and xj_chk='1' and xj_rq>=? order by xj_rq, id",
                 {QStringLiteral("工行帐号"), date}),
             1},
            {"update jxc_ysyfk set k_ljje=? where id=?",
             ids("select id from jxc_ysyfk where k_type='ghs' and k_ghskh='100002' and k_rq>=? order by k_rq, id",
                 {date}),
             1}};
}

// The day after which about `rows` of the hot goods item's rows follow.
QString dayBefore(int rows) {
    return GetSqlValue("select substr(gl_kdrq, 1, 10) from jxc_goodslist where g_sn=? and ck_sn='100001' "
                       "order by gl_kdrq desc, id desc limit 1 offset ?",
                       {shopgen::GoodsSn(0), rows - 1});
}

// Three more copies of the hot goods item's last year in the main warehouse: 40,000 rows after the
// back date.
void quadrupleHotYear() {
    QStringList cols;
    ForEachRow("select name from pragma_table_info('jxc_goodslist') where name<>'id'", {},
               [&](const QVariantList& r) { cols << r.at(0).toString(); });
    Transaction t;
    const QString last = GetSqlValue("select max(id) from jxc_goodslist");
    for (int k = 0; k < 3; ++k)
        RunSql("insert into jxc_goodslist (" + cols.join(',') + ") select " + cols.join(',') +
                   " from jxc_goodslist where g_sn=? and ck_sn='100001' and gl_kdrq>? and id<=?",
               {shopgen::GoodsSn(0), shopgen::BackDate(), last.toLongLong()});
    t.commit();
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

const QString kAccountSelect = QStringLiteral(
    "select id, k_qcje, k_yfje, k_sfje, k_ljje, k_rq from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq>=? "
    "order by k_rq, id");

double accountRecalc(int round) {
    use("big");
    const QString from = accountFrom();
    RunSql("update jxc_ysyfk set k_yfje=? where gl_djh='BENCH'", {10 + (round % 2) * 10});
    coldStart();
    const auto a = std::chrono::steady_clock::now();
    RecalcAccountBalances("100001", "kh", from);
    return msSince(a);
}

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

const QString kCashSelect = QStringLiteral(
    "select id, xj_je, 0, 0, xj_ljje, xj_rq from jxc_xjyh where xj_kmmc=? and xj_chk='1' and xj_rq>=? "
    "order by xj_rq, id");

double cashRecalc(int round) {
    use("big");
    const QString from = cashFrom();
    RunSql("update jxc_xjyh set xj_je=? where gl_djh='BENCH'", {10 + (round % 2) * 10});
    coldStart();
    const auto a = std::chrono::steady_clock::now();
    RecalcCashBalances(QStringLiteral("现金"), from);
    return msSince(a);
}

// The walk-in customer's invoice register: 250,000 approved rows over the five years (the generated
// shop has none), the first of them a row of its own whose amount changes before every run.
void invoiceHistory() {
    sqlite3* db = rawHandle();
    rawExec(db, "BEGIN");
    sqlite3_stmt* st = rawPrepare(db, "insert into jxc_fpdjb (gl_djh, fp_rq, fp_yfje, fp_kpje, fp_qcje, fp_ljje, "
                                      "fp_type, fp_ghskh, fp_check) values (?, ?, ?, ?, 0, ?, 'kh', '100001', 1)");
    const QDate first = QDate::fromString(shopgen::FirstDay(), "yyyy-MM-dd");
    double balance = 0;
    for (int i = 0; i < 250000; ++i) {
        const QByteArray no = i == 0 ? QByteArray("BENCH") : "XS" + QByteArray::number(100000 + i);
        const QByteArray date = first.addDays(i / 137).toString("yyyy-MM-dd").toUtf8();
        const double due = 100 + (i % 97) * 1.25, invoiced = i % 3 ? due : 0;
        balance += due - invoiced;
        sqlite3_bind_text(st, 1, no.constData(), int(no.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, due);
        sqlite3_bind_double(st, 4, invoiced);
        sqlite3_bind_double(st, 5, balance);
        if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    rawExec(db, "COMMIT");
}

const QString kInvoiceSelect = QStringLiteral(
    "select id, fp_qcje, fp_yfje, fp_kpje, fp_ljje, fp_rq from jxc_fpdjb where fp_type=? and fp_ghskh=? and "
    "coalesce(fp_check,0)<>0 and fp_rq>=? order by fp_rq, id");

double invoiceRecalc(int round) {
    use("big");
    RunSql("update jxc_fpdjb set fp_yfje=? where gl_djh='BENCH'", {10 + (round % 2) * 10});
    coldStart();
    const auto a = std::chrono::steady_clock::now();
    RecalcInvoiceBalances("100001", "kh", shopgen::FirstDay());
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
    const char* figure; // the name in run.sh's list
    const char* productName;
    const char* qtName; // null when there is no Qt-layer floor
    const char* baseName;
    double target;
    Measure(const char* t, const char* f, const char* p, const char* q, const char* b, double goal)
        : title(t), figure(f), productName(p), qtName(q), baseName(b), target(goal) {}
    std::vector<double> coldProduct, coldBase, coldRatio;
    std::vector<double> product, qt, base, ratio, qtRatio;
    // Of the warm rounds, where the legs were clocked so: the log's checkpoints in each leg (ms).
    std::vector<double> productCheckpoint, baseCheckpoint, ratioLessCheckpoints;
    int productCheckpoints = 0, baseCheckpoints = 0;

    void checkpoints(size_t warmRound, const LegCheckpoints& inProduct, const LegCheckpoints& inBase) {
        productCheckpoints += inProduct.count;
        baseCheckpoints += inBase.count;
        productCheckpoint.push_back(inProduct.ms);
        baseCheckpoint.push_back(inBase.ms);
        const double b = base[warmRound] - inBase.ms;
        ratioLessCheckpoints.push_back(b > 0 ? (product[warmRound] - inProduct.ms) / b : 0);
    }

    void add(bool cold, double p, double q, double b) {
        if (cold) {
            coldProduct.push_back(p);
            coldBase.push_back(b);
            coldRatio.push_back(b > 0 ? p / b : 0);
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
        const Spread cp = spread(coldProduct), cb = spread(coldBase), cr = spread(coldRatio);
        std::printf(
            "  cold, %zu rounds: %s median %.2f ms (min %.2f, max %.2f) over %s median %.2f ms (min %.2f, "
            "max %.2f); ratio per round min / median / max: %.2f / %.2f / %.2f\n",
            coldRatio.size(), productName, cp.median, cp.min, cp.max, baseName, cb.median, cb.min, cb.max,
            cr.min, cr.median, cr.max);
        if (!productCheckpoint.empty()) {
            double pm = 0, bm = 0;
            for (size_t i = 0; i < productCheckpoint.size(); ++i)
                pm += productCheckpoint[i], bm += baseCheckpoint[i];
            const Spread l = spread(ratioLessCheckpoints);
            std::printf("  the log's checkpoints in the warm rounds: %d in the product's commits (%.1f ms in "
                        "all), %d in "
                        "the floor's (%.1f ms); each leg less its own: ratio per round %.2f / %.2f / %.2f\n",
                        productCheckpoints, pm, baseCheckpoints, bm, l.min, l.median, l.max);
        }
        std::printf("  warm ratio per round min / median / max: %.2f / %.2f / %.2f   target <= %.1f   %s\n",
                    r.min, r.median, r.max, target, r.median <= target ? "met" : "NOT MET");
        shopgen::PrintFigure(QString::fromUtf8(figure), cr.median, r.median, target);
    }
};

// The pristine copy put in place and written to the disk before anything is timed: left to the
// system's write-back, the first commits of the cold round waited behind hundreds of megabytes of
// the copy (a commit of 400 ms where the next took 80), which no shop's approval meets.
void copyShop(const QString& pristine, const QString& file) {
    QFile::copy(pristine, file);
    QFile f(file);
    if (f.open(QIODevice::ReadWrite)) {
        ::fdatasync(f.handle());
        f.close();
    }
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
        shopgen::CloseShop();
        g_current.clear();
        QFile::remove(pristine);
        QFile::copy(folder + "/data/jxc.mdb", pristine);
        std::printf("generated %s shop in %.1f s\n", qPrintable(shop), timer.elapsed() / 1000.0);
    }
    // Every run starts from the same state.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(folder + "/data/jxc.mdb" + suffix);
    copyShop(pristine, folder + "/data/jxc.mdb");
}
} // namespace

// The shop's connection closed and opened again (the file as it is): its page cache empty.
// Opens the shop afresh from its pristine copy: the next run is a cold one.
void reopen(const QString& shop) {
    shopgen::CloseShop();
    g_current.clear();
    const QString folder = g_dataDir + "/" + shop;
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(folder + "/data/jxc.mdb" + suffix);
    copyShop(g_dataDir + "/" + shop + ".pristine.mdb", folder + "/data/jxc.mdb");
    use(shop);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool regenerate = false;
    bool breakdown = false;
    int rounds = 9;
    int coldRounds = 5;
    int only = 0; // 0: every measure; 1 to 5: that one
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
        else if (a.startsWith("--cold-rounds="))
            coldRounds = std::max(3, a.mid(14).toInt());
        else if (a.startsWith("--floor-chunk="))
            g_floorChunk = std::max(1, a.mid(14).toInt());
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

    InitProductInfo();
    // The document kinds, as the programs install them at start (the shop's generation installs
    // them too, but a run over a shop generated before has none without this).
    shopgen::InstallKinds();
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
        // One approval of the pending document, statement by statement.
        auto profiled = [](const QString& what, const std::function<ApprovalOutcome()>& approve) {
            StatementProfile profile(rawHandle());
            const auto a = std::chrono::steady_clock::now();
            const ApprovalOutcome r = approve();
            const double total = msSince(a);
            if (!r.ok) throw std::runtime_error(r.text.toStdString());
            profile.print(qPrintable(what), total);
        };
        // One back-dated purchase over about 2,500 later rows, statement by statement (after one
        // unmeasured, so the statements and pages are warm): the engine's own time per statement text.
        {
            const QString date = dayBefore(2500);
            backDatedPurchase(date);
            for (int k = 0; k < 3; ++k) {
                const qint64 id = newBackDatedPurchase(date);
                profiled("one back-dated purchase", [id] { return ApprovePurchaseDoc(id); });
            }
        }
        // The floor and the approval after it, as the rounds of the measure run them.
        {
            const QString date = dayBefore(2500);
            const std::vector<FloorTail> tails = purchaseTails(date);
            for (int k = 0; k < 3; ++k) {
                {
                    StatementProfile profile(rawHandle());
                    const double floorMs = rawFloor(tails, k);
                    profile.print("the raw floor", floorMs);
                }
                const qint64 id = newBackDatedPurchase(date);
                profiled("one back-dated purchase after the floor", [id] { return ApprovePurchaseDoc(id); });
            }
        }
        // The sale on either shop the same way, after one unmeasured on each.
        for (const char* shop : {"big", "empty"}) {
            if (QString(shop) == "empty") {
                reopen("empty");
                InitMonthStockRows(shopgen::Today().left(7));
            }
            approveSale(shop);
            for (int k = 0; k < 4; ++k) {
                // Then twice on the connection just opened, as the cold rounds run it.
                const bool cold = k >= 2;
                const qint64 id = newSale();
                if (cold) shopgen::ReopenForColdLeg();
                profiled(QStringLiteral("one sale on the %1 shop%2").arg(shop, cold ? ", just opened" : ""),
                         [id] { return ApproveSalesDoc(id); });
            }
        }
        use("big");
        time("bank account cash balances", [&] { RecalcCashBalances(QStringLiteral("工行帐号"), from); });
        time("supplier account balances", [&] { RecalcAccountBalances("100002", "ghs", from); });
        for (int k = 0; k < 3; ++k)
            time("walk-in customer's balances over 250,000 rows (every row changes)",
                 [&] { accountRecalc(k); });
        return 0;
    }

    const double loadBefore = loadAverage();
    Measure sale{"1. 20-line sale with 10 serials, five-year shop over empty shop", "sale, five-year over empty shop",
                 "sale, five-year shop", nullptr, "sale, empty shop", 1.5};
    Measure purchase[] = {
        {"2a. purchase dated back over 2,500 later ledger rows, over the raw floor",
         "back-dated purchase over 2,500 rows", "back-dated purchase", nullptr, "raw floor", 1.5},
        {"2b. purchase dated back over 10,000 later ledger rows, over the raw floor",
         "back-dated purchase over 10,000 rows", "back-dated purchase", nullptr, "raw floor", 1.5},
        {"2c. purchase dated back over 40,000 later ledger rows, over the raw floor",
         "back-dated purchase over 40,000 rows", "back-dated purchase", nullptr, "raw floor", 1.5}};
    Measure account{"3. current-account recompute over 250,000 rows, over the raw floor",
                    "account recompute over 250,000 rows", "account recompute", nullptr, "raw floor", 1.5};
    Measure cash{"4. cash-account recompute from the first day over its whole journal, over the raw floor",
                 "cash recompute over its whole journal", "cash recompute", nullptr, "raw floor", 1.5};
    Measure invoice{"5. invoice register recompute over 250,000 rows, over the raw floor",
                    "invoice recompute over 250,000 rows", "invoice recompute", nullptr, "raw floor", 1.5};
    // The rounds of a measure: the cold ones first, then the warm ones. Each runs the product's leg
    // and the floor's and records them.
    const int allRounds = coldRounds + rounds;
    auto eachRound = [&](Measure& m, const std::function<std::pair<double, double>(int round)>& legs) {
        for (int r = 0; r < allRounds; ++r) {
            g_coldLeg = r < coldRounds;
            const auto [p, b] = legs(r);
            g_coldLeg = false;
            m.add(r < coldRounds, p, 0, b);
        }
    };
    try {
        if (only == 0 || only == 1) {
            // The cold rounds compare sales on each shop just opened. What only the process's first
            // sale pays, whichever shop it is on (code paged in, the posting steps installed), is
            // paid first on a scratch copy of the empty shop. Then both shops are opened afresh and
            // given the current month's stock rows, as the main window does at its activation before
            // any sale, outside the timing. The rounds switch shops at every sale, which opens the
            // shop's connection again each time: the warm rounds' sales too start on an empty page
            // cache (the system's cache of the file stays warm), so cold and warm differ little here.
            reopen("empty");
            approveSale("empty");
            for (const char* shop : {"empty", "big"}) {
                reopen(shop);
                InitMonthStockRows(shopgen::Today().left(7));
            }
            // The big shop first: its first cold round is the first sale after the program's start.
            eachRound(sale, [](int) {
                const double big = approveSale("big");
                return std::pair(big, approveSale("empty"));
            });
        }
        for (int size = 0; size < 3 && (only == 0 || only == 2); ++size) {
            reopen("big");
            if (size == 2) quadrupleHotYear();
            const QString date = size == 0 ? dayBefore(2500) : shopgen::BackDate();
            const std::vector<FloorTail> tails = purchaseTails(date);
            std::printf("after %s: %lld ledger rows, %lld bank account rows, %lld supplier account rows\n",
                        qPrintable(date), (long long)tails[0].ids.size(), (long long)tails[1].ids.size(),
                        (long long)tails[2].ids.size());
            Measure& m = purchase[size];
            std::vector<std::pair<LegCheckpoints, LegCheckpoints>> warmCheckpoints;
            eachRound(m, [&](int r) {
                const double p = backDatedPurchase(date);
                const LegCheckpoints inProduct = g_legCheckpoints;
                const double b = rawFloor(tails, r);
                if (r >= coldRounds) warmCheckpoints.emplace_back(inProduct, g_legCheckpoints);
                return std::pair(p, b);
            });
            for (size_t r = 0; r < warmCheckpoints.size(); ++r)
                m.checkpoints(r, warmCheckpoints[r].first, warmCheckpoints[r].second);
        }
        if (only == 0 || only == 3) {
            reopen("big");
            const QStringList params{"kh", "100001", accountFrom()};
            eachRound(account, [&](int r) {
                const double p = accountRecalc(r);
                return std::pair(p, rawRecomputeFloor(kAccountSelect, params, "jxc_ysyfk", "k_ljje", r));
            });
        }
        if (only == 0 || only == 4) {
            reopen("big");
            const QStringList params{QStringLiteral("现金"), cashFrom()};
            eachRound(cash, [&](int r) {
                const double p = cashRecalc(r);
                return std::pair(p, rawRecomputeFloor(kCashSelect, params, "jxc_xjyh", "xj_ljje", r));
            });
        }
        if (only == 0 || only == 5) {
            reopen("big");
            invoiceHistory();
            const QStringList params{"kh", "100001", shopgen::FirstDay()};
            eachRound(invoice, [&](int r) {
                const double p = invoiceRecalc(r);
                return std::pair(p, rawRecomputeFloor(kInvoiceSelect, params, "jxc_fpdjb", "fp_ljje", r));
            });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    std::printf("\n%d cold rounds, then %d warm ones; load average %.2f before, %.2f after\n", coldRounds,
                rounds, loadBefore, loadAverage());
    if (only == 0 || only == 1) sale.print();
    for (const Measure& m : purchase)
        if (only == 0 || only == 2) m.print();
    if (only == 0 || only == 3) account.print();
    if (only == 0 || only == 4) cash.print();
    if (only == 0 || only == 5) invoice.print();
    std::printf("\nstock questions answered: %d\n", g_messages.asked);
    return 0;
}
