// A stocktake of a whole warehouse on the five-year shop that postings_bench generates: every goods
// item the main warehouse keeps (some 3,000 lines, the phones with their counted serials) counted a
// little off the book and approved, against the raw floor of the same writes. Each round works on a
// fresh copy of the shop; the first is the cold one. The statements the approval runs are counted.
// Usage: stocktake_bench --data=<folder> [--rounds=N]
#include "clock.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "hotstatement.h"
#include "kcpd.h"
#include "messages.h"
#include "productinfo.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include "shopgen.h"
#include "transaction.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {
// Answers every yes-or-no question with yes, so the approval can run with nobody at the screen.
// Errors still reach stderr, while plain notices are dropped.
class YesMessages : public MessageSeam {
public:
    void info(const QString&, const QString&) override {}
    bool ask(const QString&, const QString&) override { return true; }
    void error(const QString& text, const QString&) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
} g_messages;

const QString kWarehouse = QStringLiteral("100001");
// The same number can be used in each round because every round starts from a fresh copy of the
// shop.
const QString kDocNo = QStringLiteral("PD2612160001");

// One counted goods item. The id is that of its jxc_kcpdsp row and stays 0 until makeStocktake
// reads it back; rawFloor needs it to update the row.
struct Line {
    qint64 id;
    QString goods;
    QStringList serials;
};

// Asked for anew at each use and not kept, because the shop is closed and reopened between rounds
// and an old handle would then point to a closed connection.
sqlite3* handle() {
    sqlite3* h = SqliteHandleOf(QSqlDatabase::database(kMainConn));
    if (!h) throw std::runtime_error("no SQLite handle");
    return h;
}

// SQLite calls this when a statement starts to run, so a prepared statement executed 3,000 times
// counts 3,000 times, not once.
int traceCount(unsigned, void* counter, void*, void*) {
    ++*static_cast<int*>(counter);
    return 0;
}

// The pending stocktake: every goods item with a stock row in the warehouse, counted one off the
// book now and then; a phone counted by its serials in stock but the first.
qint64 makeStocktake(std::vector<Line>& lines) {
    lines.clear();
    Transaction t;
    // The stock rows are collected before the loop, which runs a serial query and an insert for
    // each of them.
    QList<QVariantList> stock;
    ForEachRow("select g_sn, kc_sl, kc_cbj from jxc_kcsp where ck_sn=? and g_sn<>'00000000' order by g_sn",
               {kWarehouse}, [&](const QVariantList& r) { stock << r; });
    QSqlQuery insert = PrepareSql(
        "insert into jxc_kcpdsp (gl_djh, pd_sl, kc_sl, g_sn, a_name, pd_dj, pd_zje, g_xlh, g_xlh2, kc_zsl) "
        "values (?, ?, ?, ?, 'admin', ?, 0, ?, '', ?)");
    int i = 0;
    for (const QVariantList& r : stock) {
        const QString goods = r.at(0).toString();
        QStringList serials;
        ForEachRow("select t_xlh from jxc_tkc where g_sn=? and ck_sn=? and t_sl>0 order by id", {goods, kWarehouse},
                   [&](const QVariantList& s) { serials << s.at(0).toString(); });
        // The offset cycles through -1, 0 and 1: with 10 on the book, three items in a row are
        // counted as 9, 10 and 11. An item with nothing on the book could come to -1, which the
        // insert raises to 0.
        double counted = r.at(1).toDouble() + (i % 3) - 1;
        // For goods with serials the count follows the list, so that the two agree: three serials
        // in stock become two counted ones and a quantity of 2, whatever the book or the cycle
        // says.
        if (!serials.isEmpty()) {
            serials.removeFirst();
            counted = double(serials.size());
        }
        // The book quantity is bound twice, for kc_sl and kc_zsl, and the stock row's kc_cbj
        // becomes the line's price. Serials share one field, separated by line breaks.
        ExecPrepared(insert, {kDocNo, std::max(0.0, counted), r.at(1), goods, r.at(2), serials.join("\r\n"), r.at(1)});
        lines.push_back({0, goods, serials});
        ++i;
    }
    RunSql("insert into jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_status, pd_rq, pd_note, pd_checker, pd_chkrq, ck_sn, u_sn, "
           "a_name) values (?, 0, 0, 0, ?, '', '', '', ?, '100001', 'admin')",
           {kDocNo, shopgen::Today(), kWarehouse});
    // Pairs the ids with the lines by position. This holds because the rows were inserted in the
    // order of the vector, ids rise with each insert, and no other rows carry this document
    // number.
    int n = 0;
    ForEachRow("select id from jxc_kcpdsp where gl_djh=? order by id", {kDocNo},
               [&](const QVariantList& r) { lines[n++].id = r.at(0).toLongLong(); });
    t.commit();
    // The header just inserted has the highest id, and that id is what the approval is called
    // with.
    return GetSqlValue("select max(id) from jxc_kcpd").toLongLong();
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}

// Accepts only statements that return no rows. An update that matches nothing also ends in
// SQLITE_DONE, so it passes without an error. The reset makes the statement ready for its next run
// but keeps its bound values.
void step(sqlite3* db, sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(st);
}

// SQLITE_TRANSIENT makes SQLite take its own copy. Callers pass temporaries, such as a serial
// converted in the call itself, which are gone before the statement runs. Parameter numbers start
// at 1.
void text(sqlite3_stmt* st, int i, const QByteArray& v) {
    sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

// The raw floor: what the approval writes, on the C API in one transaction (rolled back): per line a
// ledger row of the approval's 38 values, the line's held figures, the warehouse's stock row, the
// goods' stock and each counted serial's stock row, every statement prepared once.
double rawFloor(const std::vector<Line>& lines) {
    sqlite3* db = handle();
    QElapsedTimer t;
    t.start();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    QByteArray ledgerSql = "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
                           "color_name, t_ph, g_xlh, gl_dj, gl_sl, gl_zje, gl_je, gl_lr, gl_dzl, gl_tax, gl_taxdj, "
                           "gl_taxje, gl_lsj, gl_cbj, gl_zcb, gl_sysl, gl_fdmc, u_name, a_name, ck_sn, ck_name, ghs_sn, "
                           "ghs_name, gl_pjjj, gl_checker, gl_chkrq, gl_note, id2, gl_djh2, gl_xlhrq) values (?";
    // One placeholder is already in the text, so 37 more make the 38 that match the column list
    // and the binding loop below.
    for (int i = 1; i < 38; ++i)
        ledgerSql += ",?";
    ledgerSql += ")";
    sqlite3_stmt* ledger = prepare(db, ledgerSql.constData());
    sqlite3_stmt* line = prepare(db, "update jxc_kcpdsp set kc_sl=?, kc_zsl=?, pd_zje=?, g_xlh2=? where id=?");
    sqlite3_stmt* stock = prepare(db, "update jxc_kcsp set kc_sl=kc_sl+?, kc_zsl=kc_zsl+? where g_sn=? and ck_sn=?");
    sqlite3_stmt* goods = prepare(db, "update jxc_goods set g_kc=g_kc+? where g_sn=?");
    sqlite3_stmt* serial = prepare(db, "update jxc_tkc set t_sl=1 where g_sn=? and t_xlh=?");
    const QByteArray doc = kDocNo.toUtf8(), w = kWarehouse.toUtf8(), day = shopgen::Today().toUtf8();
    for (const Line& l : lines) {
        const QByteArray g = l.goods.toUtf8();
        // The values are fillers of a plausible type, since only the cost of the write counts.
        // Positions 3 and 34 are the two date columns; 12 to 24 are numeric columns and get 13.5
        // to 25.5.
        for (int i = 1; i <= 38; ++i) {
            if (i == 1)
                text(ledger, i, "pd");
            else if (i == 2)
                text(ledger, i, doc);
            else if (i == 3 || i == 34)
                text(ledger, i, day);
            else if (i == 4)
                text(ledger, i, g);
            else if (i >= 12 && i <= 24)
                sqlite3_bind_double(ledger, i, 1.5 + i);
            else
                text(ledger, i, "x");
        }
        step(db, ledger);
        sqlite3_bind_double(line, 1, 1);
        sqlite3_bind_double(line, 2, 1);
        sqlite3_bind_double(line, 3, 2.5);
        text(line, 4, "");
        sqlite3_bind_int64(line, 5, l.id);
        step(db, line);
        // Adds a fixed 1 to both quantities instead of the real difference; the rollback takes it
        // away again.
        sqlite3_bind_double(stock, 1, 1);
        sqlite3_bind_double(stock, 2, 1);
        text(stock, 3, g);
        text(stock, 4, w);
        step(db, stock);
        sqlite3_bind_double(goods, 1, 1);
        text(goods, 2, g);
        step(db, goods);
        // A phone with two counted serials costs two more updates here, while goods without
        // serials cost none.
        for (const QString& s : l.serials) {
            text(serial, 1, g);
            text(serial, 2, s.toUtf8());
            step(db, serial);
        }
    }
    for (sqlite3_stmt* st : {ledger, line, stock, goods, serial})
        sqlite3_finalize(st);
    // The time is taken before the rollback, so the floor includes preparing and finalizing the
    // statements but neither the undoing nor a commit.
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ms;
}

// Sorts its own copy. With the default four warm rounds it returns the third smallest value, the
// upper of the two middle ones.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    shopgen::BenchArgs args;
    // Set before the arguments are parsed, so that it serves as this benchmark's default.
    args.rounds = 4;
    if (!shopgen::ParseBenchArgs(argc, argv, args)) return 2;
    InitProductInfo();
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)));
    SetMessages(&g_messages);
    shopgen::PrepareShopFolder(args.dataDir, QStringLiteral("stocktake"));
    TF_DataModule dm(false);
    session().CurOperName = "admin";
    SysParams().cs_kc = "1";
    SysParams().cs_kp = "0";
    std::vector<double> product, raw, ratio;
    double coldRatio = 0;
    int statements = 0;
    size_t lineCount = 0;
    try {
        for (int r = 0; r <= args.rounds; ++r) {
            // The connection is closed before the folder is prepared again, so the shop's file
            // isn't replaced while it is open.
            shopgen::CloseShop();
            shopgen::PrepareShopFolder(args.dataDir, QStringLiteral("stocktake"));
            shopgen::OpenShopCopy(args.dataDir, QStringLiteral("stocktake"));
            std::vector<Line> lines;
            const qint64 header = makeStocktake(lines);
            lineCount = lines.size();
            statements = 0;
            // Tracing starts after the stocktake has been set up and ends before the raw floor
            // runs, so only the approval's statements are counted. The small cost of the callback
            // falls within the approval's time.
            sqlite3_trace_v2(handle(), SQLITE_TRACE_STMT, traceCount, &statements);
            QElapsedTimer t;
            t.start();
            const ApprovalOutcome o = inventory::ApproveStocktake(header);
            const double p = t.nsecsElapsed() / 1e6;
            sqlite3_trace_v2(handle(), 0, nullptr, nullptr);
            // A refused approval ends the whole run with exit code 1, since its time would say
            // nothing about the writes.
            if (!o.ok) throw std::runtime_error(o.text.toStdString());
            // The floor runs on the connection and stock rows the approval has just worked on, and
            // its rollback leaves the approval's result as it was.
            const double b = rawFloor(lines);
            std::printf("  round %d: approval %.1f ms (%d statements), raw floor %.1f ms\n", r, p, statements, b);
            if (r == 0) {
                coldRatio = b > 0 ? p / b : 0;
                continue;
            }
            product.push_back(p);
            raw.push_back(b);
            ratio.push_back(b > 0 ? p / b : 0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    // Each approval is compared with the floor of its own round, so a spell in which the machine
    // is slow weighs on both sides of the ratio.
    const double med = median(ratio);
    std::printf("stocktake of %zu lines: approval median %.1f ms, raw floor %.1f ms, ratio median %.2f   target <= 2   %s\n",
                lineCount, median(product), median(raw), med, med <= 2 ? "met" : "NOT MET");
    shopgen::PrintFigure(QStringLiteral("stocktake approval of a whole warehouse"), coldRatio, med, 2);
    return 0;
}
