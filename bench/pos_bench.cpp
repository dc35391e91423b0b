// Scan to line at the counter: from the Enter after the scanned text typed into the sale screen's
// input box (already on the screen) to the new line painted in the screen's sale grid (goods lookup,
// the line written under the sale's number, the row, footer and total shown), over a shop of 100,000 goods with 250,000 serials in
// stock: 1,000 scans, serials and barcodes in turn, twenty to a sale. A scan ends when the grid's
// viewport has painted the new row, in the event loop as on the screen (nothing forces a repaint).
// The floor is the raw indexed lookup of a key of the same kind plus the line's insert, committed on
// its own, on the C API of the same connection (see RawScan).
// The shop is the posting benchmarks' empty shop (made by postings_bench) copied aside and given the
// goods, their stock rows and serials.
// Usage: pos_bench --data=<folder of the posting benchmarks' shops>
#include "dataaccess.h"
#include "datamodule.h"
#include "hotstatement.h"
#include "messages.h"
#include "ui/posxs.h"
#include "productinfo.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include "shopgen.h"
#include "transaction.h"
#include "uikit.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {
constexpr int kGoods = 100000;
constexpr int kSerialGoods = 25000; // ten serials each
constexpr int kScans = 1000;
constexpr int kLinesPerSale = 20;

class QuietMessages : public MessageSeam {
public:
    void info(const QString& text, const QString&) override { std::fprintf(stderr, "shown: %s\n", qPrintable(text)); }
    bool ask(const QString&, const QString&) override { return true; }
    void error(const QString& text, const QString&) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
};

// No dialog opens during the scans; one that would is turned down.
class NoDialogs : public ModalRunner {
public:
    int run(QDialog& d) override {
        std::fprintf(stderr, "dialog %s turned down\n", qPrintable(d.objectName()));
        return QDialog::Rejected;
    }
};

QString goodsSn(int i) {
    return QString::number(30000000 + i);
}
QString barcode(int i) {
    return QStringLiteral("69%1").arg(i, 11, 10, QChar('0'));
}
QString serial(int goods, int k) {
    return QStringLiteral("35%1%2").arg(goods, 8, 10, QChar('0')).arg(k, 3, 10, QChar('0'));
}

sqlite3* handle() {
    sqlite3* h = SqliteHandleOf(QSqlDatabase::database(kMainConn));
    if (!h) throw std::runtime_error("no SQLite handle");
    return h;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    return st;
}

void bindText(sqlite3_stmt* st, int i, const QByteArray& v) {
    sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

void run(sqlite3* db, sqlite3_stmt* st) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_reset(st);
}

// The goods, a stock row each in the main warehouse, and the serials of the phones among them.
void addCounterGoods() {
    sqlite3* db = handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* goods = prepare(db, "insert into jxc_goods (g_sn, g_name, g_jm, g_sptm, dw_name, gg_name, color_name, "
                                      "g_sj, g_lsj, g_pjjj, g_kc) values (?, ?, ?, ?, '台', '标准', '黑', ?, ?, ?, ?)");
    sqlite3_stmt* stock = prepare(db, "insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_xssl, kc_zsl) "
                                      "values (?, '100001', ?, ?, 0, ?)");
    sqlite3_stmt* serials = prepare(db, "insert into jxc_tkc (g_sn, t_jhrq, t_xlh, t_sl, ck_sn, t_sele) "
                                        "values (?, '2026-01-01', ?, 1, '100001', 0)");
    for (int i = 0; i < kGoods; ++i) {
        const QByteArray sn = goodsSn(i).toUtf8();
        const bool phone = i < kSerialGoods;
        const double qty = phone ? 10 : 50, cost = 20 + i % 500;
        bindText(goods, 1, sn);
        bindText(goods, 2, (phone ? QStringLiteral("手机%1") : QStringLiteral("配件%1")).arg(i).toUtf8());
        bindText(goods, 3, (phone ? QStringLiteral("sj%1") : QStringLiteral("pj%1")).arg(i).toUtf8());
        bindText(goods, 4, barcode(i).toUtf8());
        sqlite3_bind_double(goods, 5, cost * 1.5);
        sqlite3_bind_double(goods, 6, cost * 1.6);
        sqlite3_bind_double(goods, 7, cost);
        sqlite3_bind_double(goods, 8, qty);
        run(db, goods);
        bindText(stock, 1, sn);
        sqlite3_bind_double(stock, 2, qty);
        sqlite3_bind_double(stock, 3, cost);
        sqlite3_bind_double(stock, 4, qty);
        run(db, stock);
        for (int k = 0; phone && k < 10; ++k) {
            bindText(serials, 1, sn);
            bindText(serials, 2, serial(i, k).toUtf8());
            run(db, serials);
        }
    }
    for (sqlite3_stmt* st : {goods, stock, serials})
        sqlite3_finalize(st);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

// The i-th scan: a serial of a phone, or a barcode of another goods item, spread over the shop.
QString scanKey(int i) {
    const int spread = (i * 7919) % kGoods;
    if (i % 2 == 0) return serial(spread % kSerialGoods, (i / 2) % 10);
    return barcode(kSerialGoods + spread % (kGoods - kSerialGoods));
}

// The raw floor of one scan: the indexed lookup of the key (the serial in stock in the warehouse with
// its goods, or the goods by its barcode) with the goods' stock row there, then the line's insert,
// committed on its own. It looks up another key of the same kind than the sale screen's scan of the
// round, so neither finds its pages cached by the other.
struct RawScan {
    sqlite3* db;
    sqlite3_stmt *bySerial, *byBarcode, *insert;
    explicit RawScan(sqlite3* h) : db(h) {
        bySerial = prepare(db, "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sj, t.t_xlh "
                               "from jxc_tkc t join jxc_goods g on g.g_sn = t.g_sn join jxc_kcsp k on k.g_sn = "
                               "g.g_sn and k.ck_sn = t.ck_sn where t.t_xlh = ? and t.ck_sn = '100001' and t.t_sl > 0");
        byBarcode = prepare(db, "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sj from jxc_goods g "
                                "join jxc_kcsp k on k.g_sn = g.g_sn and k.ck_sn = '100001' where g.g_sptm = ?");
        insert = prepare(db, "insert into jxc_lsxssp (gl_djh, g_sn, g_xlh, color_name, ls_dj, ls_taxdj, ls_dzl, "
                             "ls_dhdj, ls_sl, ls_cksl, ls_zje, ls_zhje, ls_je, ls_tax, ls_taxje, ls_lsj, ls_cbj, "
                             "ls_zcb, a_name, t_zp) values ('XSRAW', ?, ?, ?, ?, ?, 1, ?, 1, 1, ?, ?, ?, 0, 0, ?, "
                             "?, ?, 'admin', '')");
    }
    ~RawScan() {
        for (sqlite3_stmt* st : {bySerial, byBarcode, insert})
            sqlite3_finalize(st);
    }
    void scan(const QString& key, bool bySerialNumber) {
        sqlite3_stmt* q = bySerialNumber ? bySerial : byBarcode;
        bindText(q, 1, key.toUtf8());
        if (sqlite3_step(q) != SQLITE_ROW) throw std::runtime_error("raw lookup found nothing");
        const QByteArray goods(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        const QByteArray color(reinterpret_cast<const char*>(sqlite3_column_text(q, 4)));
        const double price = sqlite3_column_double(q, 5);
        sqlite3_reset(q);
        bindText(insert, 1, goods);
        bindText(insert, 2, bySerialNumber ? key.toUtf8() : QByteArray());
        bindText(insert, 3, color);
        for (int i = 4; i <= 12; ++i)
            sqlite3_bind_double(insert, i, price);
        run(db, insert);
    }
};

// Watches the sale grid's viewport: painted once a paint event covered the row wanted where the grid
// shows it then, after its layout (the event loop returns after the paint itself).
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QTableWidget* grid) : m_grid(grid) { grid->viewport()->installEventFilter(this); }
    void expect(int row) {
        m_row = row;
        m_painted = false;
    }
    bool painted() const { return m_painted; }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_grid->viewport() && e->type() == QEvent::Paint) {
            QRect want = m_grid->visualRect(m_grid->model()->index(m_row, 0));
            want.setLeft(0);
            want.setRight(m_grid->viewport()->width() - 1);
            want = want.intersected(m_grid->viewport()->rect());
            if (!want.isEmpty() && static_cast<QPaintEvent*>(e)->region().intersected(want) == QRegion(want))
                m_painted = true;
        }
        return false;
    }

private:
    QTableWidget* m_grid;
    int m_row = 0;
    bool m_painted = false;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shopgen::BenchArgs args;
    if (!shopgen::ParseBenchArgs(argc, argv, args)) return 2;
    const QString empty = args.dataDir + "/empty.pristine.mdb";
    if (!QFile::exists(empty)) {
        std::fprintf(stderr, "no empty shop at %s: run postings_bench first\n", qPrintable(empty));
        return 1;
    }
    InitProductInfo();
    InstallDefaultUiSeams();
    QuietMessages messages;
    NoDialogs dialogs;
    SetUiSeams({&messages, &dialogs, nullptr});
    const QString folder = args.dataDir + "/pos";
    QDir().mkpath(folder + "/data");
    SetProgramFolder(folder);
    TF_DataModule dm(false);
    try {
        shopgen::OpenShopCopy(folder, args.dataDir + "/pos100k.pristine.mdb", empty, addCounterGoods);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "making the counter's shop failed: %s\n", e.what());
        return 1;
    }
    session().CurOperName = "admin";
    session().CurOperSn = "100001";
    session().CurRoleSn = "100001";
    session().LoginDoneFlag = "1";
    LoadSystemParams();
    SysParams().cs_kc = "1";

    std::vector<double> product, raw;
    double coldProduct = 0, coldRaw = 0;
    try {
        TF_Posxs screen;
        screen.FormActivate();
        screen.resize(1280, 800);
        screen.show();
        QCoreApplication::processEvents();
        auto* input = screen.findChild<QLineEdit*>(QStringLiteral("edtInput"));
        auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("gridSale"));
        if (!input || !grid) throw std::runtime_error("no sale screen input or grid");
        RawScan floor(handle());
        PaintWatch watch(grid);
        for (int i = 0; i < kScans; ++i) {
            if (i % kLinesPerSale == 0) {
                screen.sale().deleteAll();
                screen.setInitValue();
                RunSql("delete from jxc_lsxssp where gl_djh='XSRAW'");
            }
            const QString key = scanKey(i);
            const int before = grid->rowCount();
            // What the scanner typed is on the screen before its Enter: the scan is timed from there.
            input->setText(key);
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            QTest::keyClick(input, Qt::Key_Return);
            if (grid->rowCount() != before + 1) throw std::runtime_error("scan of " + key.toStdString() + " made no line");
            watch.expect(before);
            while (!watch.painted()) {
                QCoreApplication::processEvents();
                if (t.elapsed() > 5000) throw std::runtime_error("the line of " + key.toStdString() + " was never painted");
            }
            const double ms = t.nsecsElapsed() / 1e6;
            t.restart();
            floor.scan(scanKey(i + kScans), i % 2 == 0);
            const double rawMs = t.nsecsElapsed() / 1e6;
            if (i == 0) {
                coldProduct = ms;
                coldRaw = rawMs;
                continue;
            }
            product.push_back(ms);
            raw.push_back(rawMs);
        }
        screen.sale().deleteAll();
        RunSql("delete from jxc_lsxssp where gl_djh='XSRAW'");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    const double worst = *std::max_element(product.begin(), product.end());
    const double rawWorst = *std::max_element(raw.begin(), raw.end());
    std::printf("\ncounter scan to the painted line over %d goods and %d serials, %d scans (ms):\n", kGoods,
                kSerialGoods * 10, kScans);
    std::printf("  sale screen   median %.3f  worst %.3f  (first %.3f)\n", median(product), worst, coldProduct);
    std::printf("  raw floor     median %.3f  worst %.3f  (first %.3f)\n", median(raw), rawWorst, coldRaw);
    std::printf("  ratio median %.2f, worst %.2f   target <= 2\n", median(product) / median(raw), worst / rawWorst);
    shopgen::PrintFigure(QStringLiteral("counter scan to the painted line, median"), coldRaw > 0 ? coldProduct / coldRaw : 0,
                         median(product) / median(raw), 2);
    shopgen::PrintFigure(QStringLiteral("counter scan to the painted line, worst"), 0, worst / rawWorst, 2);
    return 0;
}
