// The goods window over shops with many goods (100,000 and 400,000 by default), each figure against
// its floor on SQLite's C API measured on the same database, every measurement in a fresh process
// that has read nothing of the goods table before:
// - opening: from creating the window to its first paint (every control rendered), against the raw read of the same rows and
//   fields (those the window reads of every row, with their search keys) stepped with
//   sqlite3_prepare/sqlite3_step into one block of memory;
// - every keystroke of an as-you-type search, the first one included, until the list holds its
//   result and its footer, against a raw substring scan of the same folded key over the same folded
//   texts (the grid's painting after it is shown beside: the floor paints nothing);
// - the heap the open window holds (without what the engine holds: its page cache, bounded by the
//   cache size whatever reads it), against the bytes of those rows (8 for a number, the text's bytes).
// Usage: goods_bench --data=<folder> [--goods=N ...] [--rounds=N] [--regenerate]
#include "clock.h"
#include "core/spxxgl.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "goodskey.h"
#include "listwindow.h"
#include "productinfo.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include "shopgen.h"
#include "spxxgl.h"
#include "upgrade.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {
// Typed one character after the other, then taken back one by one to the empty box.
const QString kTyped = QStringLiteral("sp1234");
QStringList keystrokes() {
    QStringList out;
    for (int i = 1; i <= kTyped.size(); ++i)
        out << kTyped.left(i);
    for (int i = int(kTyped.size()) - 1; i >= 0; --i)
        out << kTyped.left(i);
    return out;
}

double loadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

// Bytes the heap holds now: the allocator's blocks in use and its mapped ones.
double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

double statusMb(const QByteArray& field) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

QString shopFile(const QString& dataDir, int goods) {
    return dataDir + QString("/goods%1/data/jxc.mdb").arg(goods);
}

// The floor: the rows the window lists with the fields it reads of every row (id, code, class, stock,
// search key), read with the engine's own interface into one arena, as compact as rows can be held.
// The statement is the window's own read without its class check (a set of a dozen class codes).
int rawChild(const QString& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    const char* sql = "select g.id, g.g_sn, g.gc_sn, g.g_kc, g.g_search from jxc_goods g "
                      "where coalesce(g.g_jy, 0) = 0 order by g.id";
    std::string arena;
    std::vector<size_t> keyBegin, keyEnd;
    double rowBytes = 0;
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return 1;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(st, c);
                arena.append(reinterpret_cast<const char*>(&v), sizeof v);
                rowBytes += 8;
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(st, c);
                arena.append(reinterpret_cast<const char*>(&v), sizeof v);
                rowBytes += 8;
                break;
            }
            case SQLITE_NULL:
                break;
            default: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const int n = sqlite3_column_bytes(st, c);
                if (c == columns - 1) keyBegin.push_back(arena.size());
                arena.append(text, size_t(n));
                if (c == columns - 1) keyEnd.push_back(arena.size());
                rowBytes += n;
            }
            }
        }
    }
    sqlite3_finalize(st);
    const double openMs = t.nsecsElapsed() / 1e6;
    // Each keystroke: the typed key folded as the window folds it, looked for in every row's key.
    std::printf("raw open_ms=%.3f rows=%zu row_bytes=%.0f strokes=", openMs, keyBegin.size(), rowBytes);
    std::vector<int> hits;
    for (const QString& typed : keystrokes()) {
        QElapsedTimer s;
        s.start();
        const QByteArray key = SearchForm(typed.trimmed().toUpper()).toUtf8();
        hits.clear();
        for (size_t r = 0; r < keyBegin.size(); ++r)
            if (key.isEmpty() || memmem(arena.data() + keyBegin[r], keyEnd[r] - keyBegin[r], key.constData(),
                                        size_t(key.size())))
                hits.push_back(int(r));
        std::printf("%.3f:%zu,", s.nsecsElapsed() / 1e6, hits.size());
    }
    std::printf("\n");
    sqlite3_close(db);
    return 0;
}

void setUpSession() {
    InitProductInfo();
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)));
    session().CurOperName = "admin";
    session().CurOperSn = "100001";
    session().CurRoleSn = "100001";
    SysParams().CanSeeCostPrice = true;
    SysParams().CanSeeSalesPrice = true;
}

// The window opened first thing after connecting, its keystrokes, its heap; then a second opening in
// the same process, for the warm figure beside the cold one.
int windowChild(const QString& dataDir, int goods) {
    setUpSession();
    {
        // What any window of the program has done before this one opens (the main window first of
        // all): styles, fonts, the grid's first paint, none of it reading goods.
        QTableWidget warm(3, 3);
        warm.setItem(0, 0, new QTableWidgetItem(QStringLiteral("商品信息管理 ¥,0.00")));
        warm.show();
        warm.grab();
    }
    TF_DataModule dm(false);
    SetProgramFolder(dataDir + QString("/goods%1").arg(goods));
    ConnectAccountDb("jxc.mdb");
    const double heapBefore = heapBytes();
    const double engineBefore = double(sqlite3_memory_used());
    QElapsedTimer t;
    t.start();
    auto* w = new TF_Spxxgl;
    w->resize(1200, 800);
    w->show();
    w->grab(); // painted, every control of it, as the screen gets it
    const double openMs = t.nsecsElapsed() / 1e6;
    const double heapOpen = heapBytes();
    const double engineOpen = double(sqlite3_memory_used());
    QLineEdit* key = w->findChild<QLineEdit*>("tkey");
    if (!key) return 1;
    std::printf("window open_ms=%.3f listed=%d heap_bytes=%.0f engine_bytes=%.0f rss_mb=%.1f strokes=", openMs,
                w->list().rowCount(), heapOpen - heapBefore, engineOpen - engineBefore, statusMb("VmRSS"));
    // A keystroke until the list holds its result with its footer; the grid's painting of it
    // after, apart (the floor paints nothing).
    QList<double> paints;
    for (const QString& typed : keystrokes()) {
        QElapsedTimer s;
        s.start();
        key->setText(typed);
        std::printf("%.3f:%d,", s.nsecsElapsed() / 1e6, w->list().rowCount());
        s.restart();
        w->grid()->viewport()->grab();
        paints << s.nsecsElapsed() / 1e6;
    }
    std::printf(" paints=");
    for (double p : paints)
        std::printf("%.3f,", p);
    delete w;
    t.restart();
    TF_Spxxgl again;
    again.resize(1200, 800);
    again.show();
    again.grab();
    std::printf(" warm_open_ms=%.3f\n", t.nsecsElapsed() / 1e6);
    return 0;
}

// Makes the shop of that many goods, with the search keys its goods writers would have written.
int generateChild(const QString& dataDir, int goods) {
    setUpSession();
    TF_DataModule dm(false);
    const QString folder = dataDir + QString("/goods%1").arg(goods);
    QDir().mkpath(folder + "/data");
    SetProgramFolder(folder);
    shopgen::Sizes sizes;
    sizes.goods = goods;
    QElapsedTimer t;
    t.start();
    shopgen::Generate(shopFile(dataDir, goods), false, sizes);
    RefreshGoodsSearchKeys(kGoodsSearchKeyColumn + QStringLiteral(" is null"));
    RunSql("PRAGMA journal_mode=DELETE");
    shopgen::CloseShop();
    std::printf("generated a shop with %d goods in %.1f s\n", goods, t.elapsed() / 1000.0);
    return 0;
}

// A database left by an older build: brought to the current layout, which fills the keys.
int upgradeChild(const QString& dataDir, int goods) {
    setUpSession();
    TF_DataModule dm(false);
    SetProgramFolder(dataDir + QString("/goods%1").arg(goods));
    ConnectAccountDb("jxc.mdb");
    UpgradeSchema();
    RefreshGoodsSearchKeys(kGoodsSearchKeyColumn + QStringLiteral(" is null"));
    return 0;
}

struct Stroke {
    double ms = 0;
    int rows = 0;
};
struct Figures {
    QHash<QString, QString> values;
    QList<Stroke> strokes;
    QList<double> paints; // the grid painted after each keystroke
};

// "name key=value ... strokes=ms:rows,ms:rows, ..." as a child prints it.
Figures parse(const QByteArray& out, const char* name) {
    Figures f;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith(QByteArray(name) + ' ')) continue;
        for (const QByteArray& part : line.split(' ')) {
            const int eq = int(part.indexOf('='));
            if (eq < 0) continue;
            const QString k = QString::fromLatin1(part.left(eq)), v = QString::fromLatin1(part.mid(eq + 1));
            if (k == "paints") {
                for (const QString& p : v.split(',', Qt::SkipEmptyParts))
                    f.paints << p.toDouble();
            } else if (k == "strokes") {
                for (const QString& s : v.split(',', Qt::SkipEmptyParts))
                    f.strokes << Stroke{s.section(':', 0, 0).toDouble(), s.section(':', 1).toInt()};
            } else {
                f.values.insert(k, v);
            }
        }
    }
    return f;
}

QByteArray runChild(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(args.join(' ')));
    return p.readAllStandardOutput();
}

const char* verdict(double ratio, double target) {
    return ratio <= target ? "met" : "NOT MET";
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Each round runs the floor and then the window, each in a fresh process of its own (neither finds
// the other's pages); every figure is the median of the rounds, and each ratio is given with its
// lowest and highest round (the machine is shared: single runs scatter).
void report(const QString& dataDir, int goods, bool regenerate, int rounds) {
    const QString file = shopFile(dataDir, goods);
    const QString size = QString::number(goods);
    if (regenerate || !QFile::exists(file))
        std::fputs(runChild({"--child=generate", "--data=" + dataDir, "--goods=" + size}).constData(), stdout);
    else
        runChild({"--child=upgrade", "--data=" + dataDir, "--goods=" + size});
    const double loadBefore = loadAverage();
    QList<Figures> raws, wins;
    for (int r = 0; r < rounds; ++r) {
        raws << parse(runChild({"--child=raw", "--data=" + dataDir, "--goods=" + size}), "raw");
        wins << parse(runChild({"--child=window", "--data=" + dataDir, "--goods=" + size}), "window");
        if (raws.last().strokes.size() != wins.last().strokes.size() || raws.last().strokes.isEmpty()) {
            std::printf("goods window over %d goods: a run failed\n", goods);
            return;
        }
    }
    auto values = [](const QList<Figures>& runs, const char* key) {
        QList<double> out;
        for (const Figures& f : runs)
            out << f.values.value(QString::fromLatin1(key)).toDouble();
        return out;
    };
    auto ratios = [](const QList<double>& num, const QList<double>& den) {
        QList<double> out;
        for (int i = 0; i < num.size(); ++i)
            out << num[i] / std::max(den[i], 1e-3);
        return out;
    };
    auto spread = [](const QList<double>& v) {
        return QString::asprintf("%.2f..%.2f", *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    const QList<double> rawOpen = values(raws, "open_ms"), winOpen = values(wins, "open_ms"),
                        warmOpen = values(wins, "warm_open_ms");
    const QList<double> rowBytes = values(raws, "row_bytes");
    QList<double> heap = values(wins, "heap_bytes");
    const QList<double> engine = values(wins, "engine_bytes");
    for (int i = 0; i < heap.size(); ++i)
        heap[i] -= engine[i];
    std::printf("goods window over %d goods (%s listed), %d rounds; load average %.2f before, %.2f after\n", goods,
                qPrintable(wins[0].values.value("listed")), rounds, loadBefore, loadAverage());
    const QList<double> openRatios = ratios(winOpen, rawOpen);
    const double openRatio = median(openRatios);
    std::printf("  open to first paint, cold: %7.1f ms over the raw read's %.1f ms (%s rows): %.2f x (rounds %s)"
                "   target <= 1.5 x   %s\n",
                median(winOpen), median(rawOpen), qPrintable(raws[0].values.value("rows")), openRatio,
                qPrintable(spread(openRatios)), verdict(openRatio, 1.5));
    std::printf("  open, warm (a second opening in the same process): %.1f ms, %.2f x\n", median(warmOpen),
                median(ratios(warmOpen, rawOpen)));
    std::printf("  keystrokes until the list holds its result and footer (window ms / raw scan ms, rows found;"
                " the grid painted after it apart):\n");
    const QStringList typed = keystrokes();
    double worst = 0, first = 0;
    for (int i = 0; i < typed.size(); ++i) {
        QList<double> w, r, p;
        for (int k = 0; k < rounds; ++k) {
            w << wins[k].strokes[i].ms;
            r << raws[k].strokes[i].ms;
            p << wins[k].paints.value(i);
        }
        const QList<double> each = ratios(w, r);
        const double ratio = median(each);
        worst = std::max(worst, ratio);
        if (i == 0) first = ratio;
        const int rows = wins[0].strokes[i].rows;
        std::printf("    %-2d \"%s\"%*s %6.2f / %6.2f ms = %5.2f x (rounds %s)   %6d rows   painted in %5.2f ms%s%s\n",
                    i + 1, qPrintable(typed[i]), int(8 - typed[i].size()), "", median(w), median(r), ratio,
                    qPrintable(spread(each)), rows, median(p),
                    rows != raws[0].strokes[i].rows ? "   (the scan found another count!)" : "",
                    i == 0 ? "   (the first)" : "");
    }
    std::printf("  keystrokes, worst:        %.2f x (the first %.2f x)   target <= 2 x each   %s\n", worst, first,
                verdict(worst, 2));
    const QList<double> memRatios = ratios(heap, rowBytes);
    const double memRatio = median(memRatios);
    std::printf("  memory: the open window's heap %.1f MB over the rows' %.1f MB: %.2f x   target <= 2 x   %s   "
                "(besides: the engine's page cache and statements %.1f MB, bounded by its cache size; resident "
                "%.0f MB)\n",
                median(heap) / 1048576, median(rowBytes) / 1048576, memRatio, verdict(memRatio, 2),
                median(engine) / 1048576, median(values(wins, "rss_mb")));
    const QString over = QStringLiteral("goods window over %1 goods: ").arg(goods);
    shopgen::PrintFigure(over + QStringLiteral("open (cold: fresh process; warm: opened again)"), openRatio,
                         median(ratios(warmOpen, rawOpen)), 1.5);
    shopgen::PrintFigure(over + QStringLiteral("keystroke (cold: the first; warm: the worst)"), first, worst, 2);
    shopgen::PrintFigure(over + QStringLiteral("memory over the rows' bytes"), memRatio, 0, 2);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QString dataDir = QDir::currentPath() + "/bench-data";
    QList<int> sizes;
    QString child;
    bool regenerate = false;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--data="))
            dataDir = QDir(a.mid(7)).absolutePath();
        else if (a.startsWith("--goods="))
            sizes << std::max(1, a.mid(8).toInt());
        else if (a == "--regenerate")
            regenerate = true;
        else if (a.startsWith("--rounds="))
            rounds = std::max(1, a.mid(9).toInt());
        else if (a.startsWith("--child="))
            child = a.mid(8);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (sizes.isEmpty()) sizes = {100000, 400000};
    QApplication app(argc, argv);
    if (child == "raw") return rawChild(shopFile(dataDir, sizes.first()));
    if (child == "window") return windowChild(dataDir, sizes.first());
    if (child == "generate") return generateChild(dataDir, sizes.first());
    if (child == "upgrade") return upgradeChild(dataDir, sizes.first());
    for (int goods : sizes) {
        report(dataDir, goods, regenerate, rounds);
        std::fflush(stdout);
    }
    return 0;
}
