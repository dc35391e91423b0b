// The goods window over a shop with many goods (default 100,000): the time from opening the window
// to its first paint, each keystroke of an as-you-type search until the list shows its result, and
// the process's memory with the window open. Usage: goods_bench --data=<folder> [--goods=N]
// [--regenerate]
#include "clock.h"
#include "core/spxxgl.h"
#include "listwindow.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "productinfo.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include "shopgen.h"
#include "spxxgl.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <vector>

namespace {
// A figure of /proc/self/status in MB: "VmRSS" resident now, "VmHWM" the peak.
double statusMb(const QByteArray& field) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
double loadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString dataDir = QDir::currentPath() + "/bench-data";
    shopgen::Sizes sizes;
    sizes.goods = 100000;
    bool regenerate = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--data="))
            dataDir = QDir(a.mid(7)).absolutePath();
        else if (a.startsWith("--goods="))
            sizes.goods = std::max(1, a.mid(8).toInt());
        else if (a == "--regenerate")
            regenerate = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    InitProductInfo();
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)));
    TF_DataModule dm(false);
    session().CurOperName = "admin";
    session().CurOperSn = "100001";
    session().CurRoleSn = "100001";
    SysParams().CanSeeCostPrice = true;
    SysParams().CanSeeSalesPrice = true;

    const QString folder = dataDir + QString("/goods%1").arg(sizes.goods);
    const QString file = folder + "/data/jxc.mdb";
    QDir().mkpath(folder + "/data");
    SetProgramFolder(folder);
    if (regenerate || !QFile::exists(file)) {
        QElapsedTimer t;
        t.start();
        shopgen::Generate(file, false, sizes);
        RunSql("PRAGMA journal_mode=DELETE");
        QSqlDatabase::database(kMainConn).close();
        std::printf("generated a shop with %d goods in %.1f s\n", sizes.goods, t.elapsed() / 1000.0);
    }
    ConnectAccountDb("jxc.mdb");
    // What reading the list's rows through the SQL layer costs by itself, before any window.
    QElapsedTimer read;
    read.start();
    qint64 cells = 0;
    {
        QSqlQuery q = SelectSql(GoodsListSql(false));
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                cells += q.value(c).isNull() ? 0 : 1;
    }
    const double readMs = read.nsecsElapsed() / 1e6;
    // What the window reads of every row at opening: through the SQL layer with the join to the
    // classes, as it was read before, and as the window reads it now.
    read.restart();
    {
        QSqlQuery q = SelectSql("select g.id, g.g_sn, g.gc_sn, g.g_kc from jxc_goods g inner join jxc_goodsclass c "
                                "on c.gc_sn = g.gc_sn where coalesce(g.g_jy, 0) = 0 order by g.id");
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                cells += q.value(c).isNull() ? 0 : 0;
    }
    const double keyQtMs = read.nsecsElapsed() / 1e6;
    read.restart();
    {
        QStringList fields;
        QList<QVariantList> rows;
        ReadGoodsListKeys(false, fields, rows);
        cells += rows.isEmpty() ? 1 : 0;
    }
    const double keyMs = read.nsecsElapsed() / 1e6;
    // What the window's workers read and fold (in one part and in the window's parts), and what a
    // search through the database would cost instead: the same fold in SQL over every listed row.
    auto readParts = [](int maxParts) {
        QElapsedTimer t;
        t.start();
        std::vector<std::future<qint64>> jobs;
        for (GoodsTextPart& part : GoodsSearchTextParts(false, maxParts))
            jobs.push_back(std::async(std::launch::async, [part = std::move(part)] {
                qint64 n = 0;
                part([&n](const QVariant&, const QString& texts) { n += SearchForm(texts).size(); });
                return n;
            }));
        for (auto& j : jobs)
            j.get();
        return t.nsecsElapsed() / 1e6;
    };
    const double oneWorkerMs = readParts(1);
    const double workersMs = readParts(kGoodsSearchWorkers);
    auto searchInDatabase = [](const QString& key) {
        QStringList columns;
        for (const QString& f : GoodsSearchFields())
            columns << "g." + f;
        QElapsedTimer t;
        t.start();
        QSqlQuery q = SelectSql("select g.id from jxc_goods g inner join jxc_goodsclass c on c.gc_sn = g.gc_sn "
                                "where coalesce(g.g_jy, 0) = 0 and " +
                                    SearchFoldSql(SearchTextSql(columns)) + " like ? escape '\\' order by g.id",
                                {SearchKeyLike(key)});
        int n = 0;
        while (q.next())
            ++n;
        return std::pair<double, int>(t.nsecsElapsed() / 1e6, n);
    };
    const auto dbFirst = searchInDatabase("s");
    const auto dbLast = searchInDatabase("sp1234");
    const double before = statusMb("VmRSS");
    const double loadBefore = loadAverage();

    QElapsedTimer t;
    t.start();
    TF_Spxxgl w;
    w.resize(1200, 800);
    w.show();
    w.repaint();
    const double openMs = t.nsecsElapsed() / 1e6;
    const int listed = w.list().rowCount();

    // Typed one character after the other, then taken back one by one.
    QLineEdit* key = w.findChild<QLineEdit*>("tkey");
    if (!key) {
        std::fprintf(stderr, "no search box\n");
        return 1;
    }
    const QString typed = QStringLiteral("sp1234");
    std::vector<double> strokes;
    auto stroke = [&](const QString& text) {
        QElapsedTimer s;
        s.start();
        key->setText(text);
        w.grid()->viewport()->repaint();
        strokes.push_back(s.nsecsElapsed() / 1e6);
    };
    for (int i = 1; i <= typed.size(); ++i)
        stroke(typed.left(i));
    const int found = w.list().rowCount();
    for (int i = int(typed.size()) - 1; i >= 0; --i)
        stroke(typed.left(i));
    const double after = statusMb("VmRSS");

    std::vector<double> sorted = strokes;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "goods window over %d goods (%d listed; \"%s\" finds %d); load average %.2f before, %.2f after\n",
        sizes.goods, listed, qPrintable(typed), found, loadBefore, loadAverage());
    std::printf("  the list's rows read through the SQL layer alone: %.1f ms (%lld values)\n", readMs,
                (long long)cells);
    std::printf("  what the window reads of every row at opening (id, code, class, stock): %.1f ms (through the "
                "SQL layer, joined to the classes: %.1f ms)\n",
                keyMs, keyQtMs);
    std::printf("  the search texts read and folded by one worker: %.1f ms, by the window's %d: %.1f ms\n",
                oneWorkerMs, kGoodsSearchWorkers, workersMs);
    std::printf("  a search through the database instead (the fold in SQL): \"s\" %.1f ms (%d rows), \"sp1234\" "
                "%.1f ms (%d rows)\n",
                dbFirst.first, dbFirst.second, dbLast.first, dbLast.second);
    std::printf("  open to first paint:     %8.1f ms   target <= 300   %s\n", openMs,
                openMs <= 300 ? "met" : "NOT MET");
    std::printf(
        "  keystrokes (%zu):          median %.1f ms, max %.1f ms (first %.1f)   target <= 30 each   %s\n",
        strokes.size(), sorted[sorted.size() / 2], sorted.back(), strokes.front(),
        sorted.back() <= 30 ? "met" : "NOT MET");
    std::printf(
        "  memory: %.0f MB resident with the window open (%.0f MB before it, peak %.0f MB)   target <= "
        "150   %s\n",
        after, before, statusMb("VmHWM"), after <= 150 ? "met" : "NOT MET");
    return 0;
}
