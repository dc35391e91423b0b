// The counter's daily settlement after a year without one: about 110,000 receipts with 240,000 lines
// (and the sales documents derived from them) waiting, settled in one transaction by MakeSettlement,
// against the same stamp, group and insert statements run raw on the same connection. Then the
// counter journal, goods statistics and cashier takings over "所有时间" (from 2010-01-01)
// of five years of receipts, read whole as their windows read them, against their statements read
// raw. Each figure is the median of five runs; every settlement
// run is rolled back, so each one finds the whole year waiting.
// Usage: posrj_bench --data=<folder for the generated shop>
#include "dataaccess.h"
#include "datamodule.h"
#include "messages.h"
#include "poslsz.h"
#include "posrj.h"
#include "possytj.h"
#include "postj.h"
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
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kYearReceipts = 110000;
constexpr int kFiveYearReceipts = 5 * kYearReceipts;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Five years of receipts at about 300 a day; every fifteenth one a return, a few held sales; all but
// the last year settled. Two lines per receipt, a third on every sixth.
void addReceipts() {
    Transaction t;
    QSqlQuery head = PrepareSql(
        "insert into jxc_posxsd (gl_djh, hy_sn, pos_xsrq, ck_sn, pos_yfje, pos_sfje, pos_mlje, a_name, u_sn, "
        "pos_note, pos_zffs, pos_xj, pos_rjid) values (?, '', ?, '100001', ?, ?, 0, ?, '100001', ?, 1, ?, "
        "?)");
    QSqlQuery sale =
        PrepareSql("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status, ls_zt, pos_rjid) values (?, ?, "
                   "1, 'pos', ?)");
    QSqlQuery back =
        PrepareSql("insert into jxc_xsthd (gl_djh, th_xsrq, th_status, pos_rjid) values (?, ?, 1, ?)");
    QSqlQuery line =
        PrepareSql("insert into jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, a_name) "
                   "values (?, ?, ?, ?, ?, 1, ?)");
    const QDate today = QDate::fromString(shopgen::Today(), "yyyy-MM-dd");
    const QDate first = today.addDays(-5 * 365);
    const int perDay = kFiveYearReceipts / (5 * 365) + 1;
    for (int i = 0; i < kFiveYearReceipts; ++i) {
        const QDate d = first.addDays(i / perDay);
        const bool ret = i % 15 == 14;
        const bool held = i % 997 == 0;
        const QString no = (ret ? "XT" : "XS") + d.toString("yyMMdd") + QString::number(10001 + i % perDay);
        const QString at = d.toString("yyyy-MM-dd") + QString(" %1:%2:00")
                                                          .arg(8 + (i % perDay) / 30, 2, 10, QChar('0'))
                                                          .arg((i % 30) * 2, 2, 10, QChar('0'));
        const bool settled = i < kFiveYearReceipts - kYearReceipts;
        const QString rj = settled && !held ? "RJ" + d.toString("yyMMdd") + "10001" : QString();
        const int lines = i % 6 == 0 ? 3 : 2;
        const int sign = ret ? -1 : 1;
        double due = 0;
        for (int l = 0; l < lines; ++l) {
            const double price = 20 + (i + l) % 40;
            due += price;
            ExecPrepared(line, {no, shopgen::GoodsSn((i * 7 + l) % shopgen::Sizes().goods), price, sign,
                                sign * price, i % 2 ? "admin" : "cashier"});
        }
        ExecPrepared(head, {no, at, sign * due, sign * due, i % 2 ? "admin" : "cashier", held ? "gd" : "",
                            sign * due, rj});
        if (held) continue;
        if (ret)
            ExecPrepared(back, {no, d.toString("yyyy-MM-dd"), rj});
        else
            ExecPrepared(sale, {no, d.toString("yyyy-MM-dd"), rj});
    }
    t.commit();
}

// The settlement's statements, run raw: the same text MakeSettlement runs.
void rawSettlement(const QString& no) {
    const QString notHeld = "coalesce(pos_note,'') <> 'gd'";
    RunSql("update jxc_posxsd set pos_rjid=? where coalesce(pos_rjid,'')='' and " + notHeld, {no});
    RunSql("update jxc_posthd set pos_rjid=? where coalesce(pos_rjid,'')='' and " + notHeld, {no});
    RunSql("update jxc_lsxsd set pos_rjid=? where coalesce(pos_rjid,'')='' and gl_djh in (select gl_djh from "
           "jxc_posxsd where pos_rjid=?)",
           {no, no});
    RunSql("update jxc_xsthd set pos_rjid=? where coalesce(pos_rjid,'')='' and gl_djh in (select gl_djh from "
           "jxc_posxsd where pos_rjid=? and gl_djh like 'XT%' union select gl_djh from jxc_posthd where "
           "pos_rjid=?)",
           {no, no, no});
    RunSql(
        "insert into jxc_rjsp (gl_djh, rj_xsrq, g_sn, rj_sl, rj_je, a_name) select ?, s.rq, s.g_sn, "
        "sum(s.sl), "
        "sum(s.je), 'admin' from (select substr(d.pos_xsrq,1,10) as rq, l.g_sn, coalesce(l.pos_sl,0) as sl, "
        "coalesce(l.pos_zje,0) as je from jxc_posxssp l join jxc_posxsd d on d.gl_djh=l.gl_djh where "
        "d.pos_rjid=? union all select substr(d.pos_xsrq,1,10), l.g_sn, -coalesce(l.pos_sl,0), "
        "-coalesce(l.pos_zje,0) from jxc_posthsp l join jxc_posthd d on d.gl_djh=l.gl_djh where "
        "d.pos_rjid=?) s "
        "group by s.rq, s.g_sn order by s.rq, s.g_sn",
        {no, no, no});
    RunSql("insert into jxc_rjd (gl_djh, rj_rq, rj_sl, rj_je, a_name, rj_ssje) select ?, ?, "
           "coalesce(sum(rj_sl),0), "
           "coalesce(sum(rj_je),0), 'admin', (select coalesce(sum(pos_sfje),0) from jxc_posxsd where "
           "pos_rjid=?) - "
           "(select coalesce(sum(pos_sfje),0) from jxc_posthd where pos_rjid=?) from jxc_rjsp where gl_djh=?",
           {no, shopgen::Today(), no, no, no});
}

double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// The medians of the runs, and the first run (in this process) as the cold one.
void report(const char* what, const std::vector<double>& oursRuns, const std::vector<double>& rawRuns) {
    const double ours = median(oursRuns), raw = median(rawRuns);
    std::printf("%-58s %9.1f ms, raw %9.1f ms, ratio %.2f (target <= 1.5)\n", what, ours, raw,
                raw > 0 ? ours / raw : 0);
    const double cold = rawRuns.empty() || rawRuns[0] <= 0 ? 0 : oursRuns[0] / rawRuns[0];
    shopgen::PrintFigure(QString::fromUtf8(what), cold, raw > 0 ? ours / raw : 0, 1.5);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString data = QDir::currentPath() + "/bench-data";
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--data=")) data = QDir(a.mid(7)).absolutePath();
    }
    InitProductInfo();
    const QString folder = data + "/posrj";
    const QString shop = data + "/posrj.pristine.mdb";
    QDir().mkpath(folder + "/data");
    SetProgramFolder(folder);
    TF_DataModule dm(false);
    shopgen::OpenShopCopy(folder, shop, QString(), addReceipts);
    session().CurOperName = "admin";
    session().CurOperSn = "100001";
    session().CurRoleSn = "100001";
    LoadSystemParams();
    SysParams().CanSeeSalesPrice = true;

    std::vector<double> ours, raw;
    int lines = 0;
    for (int run = 0; run < 5; ++run) {
        {
            Transaction t;
            raw.push_back(timed([] { rawSettlement("RJ99999999999"); }));
            t.rollback();
        }
        {
            Transaction t;
            ours.push_back(timed([&] {
                const SettlementResult r = MakeSettlement(NewSettlementNo());
                if (!r.outcome) std::fprintf(stderr, "settlement refused: %s\n", qPrintable(r.outcome.text));
            }));
            lines = GetSqlValue("select count(*) from jxc_rjsp").toInt();
            t.rollback();
        }
    }
    std::printf("\n%d receipts waiting (a year), %d settlement lines\n",
                GetSqlValue("select count(*) from jxc_posxsd where coalesce(pos_rjid,'')='' and "
                            "coalesce(pos_note,'')<>'gd'")
                    .toInt(),
                lines);
    report("first settlement after a year without one", ours, raw);

    SourceParams all = SourceParams::ofSession();
    all.from = "2010-01-01";
    all.to = shopgen::Today();
    // What the windows run: every row of the list read into its grid, against the same statement
    // read raw.
    const struct {
        const char* what;
        DataSource source;
    } lists[] = {{"journal, 所有时间, every receipt", PosJournalSource(QString(), QString())},
                 {"goods statistics, 所有时间, every goods", PosGoodsTotalsSource()},
                 {"cashier takings, 所有时间, every cashier",
                  PosCashierTotalsSource("2010-01-01 00:00:00", all.to + " 23:59:59", "-1")},
                 {"cashier receipts, 所有时间, one cashier",
                  PosCashierReceiptsSource("2010-01-01 00:00:00", all.to + " 23:59:59", "admin")}};
    for (const auto& l : lists) {
        std::vector<double> a, b;
        int rows = 0;
        for (int run = 0; run < 5; ++run) {
            a.push_back(timed([&] { rows = int(l.source.fetch(all).rows.size()); }));
            QVariantList values;
            const QString sql = l.source.statement(all, values);
            b.push_back(timed([&] {
                QSqlQuery q = SelectSql(sql, values);
                const int columns = q.record().count();
                QList<QVariantList> kept;
                while (q.next()) {
                    QVariantList row;
                    for (int c = 0; c < columns; ++c)
                        row << q.value(c);
                    kept << row;
                }
            }));
        }
        std::printf("%d rows: ", rows);
        report(l.what, a, b);
    }
    return 0;
}
