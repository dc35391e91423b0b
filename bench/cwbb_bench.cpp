// The balance sheet of a day a year back and the receivables at that day over the five-year shop:
// what the financial statements window does (the statement built into the operator's scratch rows
// and read back) against the same greatest-row-per-group queries run raw on the connection and read
// to their end; and the business overview of all time against its grouped queries run raw. Paired
// per round.
// Usage: cwbb_bench --data=<folder> [--rounds=N]; the shop is <data>/big.pristine.mdb, generated
// here when postings_bench has not made it.
#include "core/cwbb.h"
#include "core/yyfx.h"
#include "rights.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "programfolder.h"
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
#include <functional>
#include <vector>

namespace {
double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values: 1, 2, 3,
// 4 gives 3. An empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// SQLite computes rows as they are stepped through, so the loop runs to the end to have the whole
// query counted in the time.
void readAll(const QString& sql, const QVariantList& params) {
    QSqlQuery q = SelectSql(sql, params);
    while (q.next())
        (void)q.value(0);
}

// The statements the balance sheet runs, raw.
void rawBalanceSheet(const QString& day) {
    // Dates are compared as text. For 2025-12-16 the upper bound is "2025-12-16 23:59:59" with <=,
    // or "2025-12-17" with <, and both take in the whole day.
    const QString end = day + QStringLiteral(" 23:59:59");
    const QString next = QDate::fromString(day, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    // For each row of jxc_kcsp the inner query picks the latest jxc_goodslist row before the next
    // day, with the higher id deciding between equal times. A row without such an entry yields
    // null, which sum() skips.
    readAll(QStringLiteral("select coalesce(sum(v),0) from (select (select l.gl_kczje from jxc_goodslist l "
                           "where l.g_sn=k.g_sn and l.ck_sn=k.ck_sn and l.gl_kdrq<? "
                           "order by l.gl_kdrq desc, l.id desc limit 1) as v from jxc_kcsp k) t"),
            {next});
    readAll(QStringLiteral("select coalesce(sum(zc_je),0) from jxc_zcmx where substr(zc_rq,1,10)<=?"), {day});
    // The names are read first and each gets a query of its own for its latest ticked row, so the
    // number of statements grows with the number of names.
    QSqlQuery accounts = SelectSql(
        QStringLiteral("select distinct xj_kmmc from jxc_xjyh where xj_chk='1' and xj_rq<=? order by xj_kmmc"), {end});
    while (accounts.next())
        readAll(QStringLiteral("select xj_ljje from jxc_xjyh where xj_kmmc=? and xj_chk='1' and xj_rq<=? "
                               "order by xj_rq desc, id desc limit 1"),
                {accounts.value(0), end});
    // The same statement runs for both types. Its placeholders are filled in order of appearance:
    // type and end for the inner lookup, then both again for the list of distinct parties.
    for (const char* type : {"kh", "ghs"})
        readAll(QStringLiteral("select coalesce(sum(b),0) from (select (select y.k_ljje from jxc_ysyfk y where "
                               "y.k_type=? and y.k_ghskh=p.k_ghskh and y.k_rq<=? order by y.k_rq desc, y.id desc "
                               "limit 1) as b from (select distinct k_ghskh from jxc_ysyfk where k_type=? and "
                               "k_rq<=?) p) t"),
                {type, end, type, end});
}

// The 'kh' half of the balance sheet's last step. The type is written into the text here, so two
// bound values remain.
void rawReceivables(const QString& day) {
    const QString end = day + QStringLiteral(" 23:59:59");
    readAll(QStringLiteral("select coalesce(sum(b),0) from (select (select y.k_ljje from jxc_ysyfk y where "
                           "y.k_type='kh' and y.k_ghskh=p.k_ghskh and y.k_rq<=? order by y.k_rq desc, y.id desc "
                           "limit 1) as b from (select distinct k_ghskh from jxc_ysyfk where k_type='kh' and "
                           "k_rq<=?) p) t"),
            {end, end});
}

// The grouped statements of the business overview over all time and every warehouse, raw.
void rawOverview() {
    // Per row: header table, line table, the header's number column, the line's column joined to
    // it, the header's status column and the two line columns summed. Names of tables and columns
    // cannot be bound with ?, hence the arg() below.
    const char* kinds[][8] = {
        {"jxc_jhd", "jxc_jhsp", "j_sn", "j_sn", "j_status", "jh_sl", "jh_zje", ""},
        {"jxc_thd", "jxc_thsp", "gl_djh", "gl_djh", "th_status", "th_sl", "th_zje", ""},
        {"jxc_lsxsd", "jxc_lsxssp", "gl_djh", "gl_djh", "ls_status", "ls_sl", "ls_zje", ""},
        {"jxc_xsthd", "jxc_xsthsp", "gl_djh", "gl_djh", "th_status", "th_sl", "th_zje", ""},
        {"jxc_kcdbd", "jxc_dbsp", "gl_djh", "gl_djh", "db_status", "db_sl", "db_zje", ""},
        {"jxc_bsd", "jxc_bssp", "gl_djh", "gl_djh", "bs_status", "bs_sl", "bs_zje", ""},
        {"jxc_byd", "jxc_bysp", "gl_djh", "gl_djh", "by_status", "by_sl", "by_zje", ""}};
    // The left join keeps headers without lines, and repeats a header once per line.
    // count(distinct) therefore counts a document with three lines once, while the sums still take
    // in all three.
    for (const auto& k : kinds)
        readAll(QStringLiteral("select count(distinct h.%3), coalesce(sum(d.%6), 0), coalesce(sum(d.%7), 0) from %1 h "
                               "left join %2 d on d.%4 = h.%3 where h.%5 = 1")
                    .arg(k[0], k[1], k[2], k[3], k[4], k[5], k[6]),
                {});
    // A null g_jy counts as 0, so such goods are included; the code 00000000 is left out.
    readAll(QStringLiteral("select coalesce(sum(k.kc_sl), 0), coalesce(sum(k.kc_sl * k.kc_cbj), 0) from jxc_kcsp k "
                           "join jxc_goods g on g.g_sn = k.g_sn where coalesce(g.g_jy, 0) = 0 and k.g_sn <> '00000000'"),
            {});
    // The case yields null for other document types, so the count covers FK rows while both sums
    // run over every row the where clause keeps.
    readAll(QStringLiteral("select count(case when k.k_djlx = 'FK' then 1 end), coalesce(sum(k.k_yfje), 0), "
                           "coalesce(sum(k.k_sfje), 0) from jxc_ysyfk k join jxc_ghsxx s on s.ghs_sn = k.k_ghskh "
                           "where k.k_type = 'ghs' and s.ghs_forbid = 0"),
            {});
    readAll(QStringLiteral("select count(case when k.k_djlx = 'SK' then 1 end), coalesce(sum(k.k_yfje), 0), "
                           "coalesce(sum(k.k_sfje), 0) from jxc_ysyfk k join jxc_khxx c on c.kh_sn = k.k_ghskh "
                           "where k.k_type = 'kh' and c.kh_forbid = 0"),
            {});
    readAll(QStringLiteral("select coalesce(sum(gl_zcb), 0), coalesce(sum(gl_lr), 0), coalesce(sum(gl_zje), 0) "
                           "from jxc_goodslist where gl_flag in ('xs', 'xt')"),
            {});
}

// Times both functions in each round and reports their ratio. Round 0 is kept apart as the cold
// figure, so rounds = 5 means six runs of each, with the medians taken over the last five.
void paired(const char* what, int rounds, const std::function<void()>& product, const std::function<void()>& raw) {
    std::vector<double> p, r, ratio;
    double coldRatio = 0;
    for (int round = 0; round <= rounds; ++round) {
        double legs[2] = {0, 0};
        for (int leg = 0; leg < 2; ++leg) {
            // Alternating which runs first keeps the page cache's favour even.
            const bool productLeg = (leg == 0) == (round % 2 == 0);
            QElapsedTimer t;
            t.start();
            (productLeg ? product : raw)();
            legs[productLeg ? 0 : 1] = msSince(t);
        }
        if (round == 0) { // the cold round
            // A raw time of zero gives a ratio of 0 instead of a division by zero.
            coldRatio = legs[1] > 0 ? legs[0] / legs[1] : 0;
            continue;
        }
        p.push_back(legs[0]);
        r.push_back(legs[1]);
        ratio.push_back(legs[1] > 0 ? legs[0] / legs[1] : 0);
    }
    // The median of the per-round ratios, not the ratio of the two medians printed beside it.
    // Product times 10, 30, 20 over raw 10, 10, 20 give ratios 1, 3, 1 and a median of 1, though
    // the medians are 20 and 10.
    const double med = median(ratio);
    std::printf("  %-28s statement %8.1f ms  raw %8.1f ms  ratio median %.2f   target <= 1.5   %s\n", what,
                median(p), median(r), med, med <= 1.5 ? "met" : "NOT MET");
    shopgen::PrintFigure(QString::fromUtf8(what), coldRatio, med, 1.5);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    shopgen::BenchArgs args;
    if (!shopgen::ParseBenchArgs(argc, argv, args))
        return 2;
    const QString dataDir = args.dataDir;
    const int rounds = args.rounds;
    shopgen::PrepareShopFolder(dataDir, QStringLiteral("cwbb"));
    TF_DataModule dataModule(false);
    // The parameters are loaded after the shop copy is open, and the operator is named before the
    // first statement is built in that operator's scratch rows.
    shopgen::OpenShopCopy(dataDir, QStringLiteral("cwbb"));
    LoadSystemParams();
    session().CurOperName = QStringLiteral("bench");

    // Counted back from the generator's own date, so the day fits the generated data and does not
    // move with the system clock.
    const QString day = QDate::fromString(shopgen::Today(), Qt::ISODate).addYears(-1).toString(Qt::ISODate);
    std::printf("financial statements at %s, %d rounds after a cold one\n", qPrintable(day), rounds);
    // The product side builds the statement and reads it back, so both steps are in its time.
    paired("balance sheet a year back", rounds, [&] {
        BuildBalanceSheet(day);
        (void)StatementLines();
    }, [&] { rawBalanceSheet(day); });
    // The false selects the side that the 'kh' query stands against.
    paired("receivables a year back", rounds, [&] { (void)PartyBalancesAt(false, day); },
           [&] { rawReceivables(day); });
    // The raw queries have no date or warehouse condition, so the parameters must not narrow
    // either: the dates keep their defaults and the warehouse is "-1".
    SourceParams all;
    all.warehouseSn = QStringLiteral("-1");
    all.roleSn = kAdminRoleSn;
    paired("overview of all time", rounds, [&] { (void)yyfx::Texts(yyfx::Compute(all)); }, [] { rawOverview(); });
    return 0;
}
