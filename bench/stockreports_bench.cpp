// The document query and the purchase-sale-stock summary over the five-year shop: the query's first
// page of one month's documents, the exact serial search, and the summary of one year with its
// opening and closing figures, each against the same reading done raw on the connection (statements
// written out by hand, read to their end). Paired per round; in the cold round each leg starts on a
// connection just opened.
// Usage: stockreports_bench --data=<folder> [--rounds=N]; the shop is <data>/big.pristine.mdb,
// generated here when postings_bench has not made it.
#include "clock.h"
#include "core/djcx.h"
#include "core/jxctj.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "programfolder.h"
#include "rights.h"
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
#include <functional>
#include <vector>

namespace {

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// Turns every column of each row into a value and drops it, so the raw leg pays for fetching and
// converting the data as well as for finding it. The callers here ignore the returned row count.
int readAll(const QString& sql, const QVariantList& values) {
    QSqlQuery q = SelectSql(sql, values);
    int n = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++n;
    }
    return n;
}

// Takes a copy, so sorting leaves the caller's round order alone. With an even count the upper
// middle is taken: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs rounds + 1 rounds of two legs. Round 0 feeds only the cold ratio and the later ones only
// the medians, so a slow first read can't shift them.
void pair(const char* what, int rounds, const std::function<void()>& product,
          const std::function<void()>& raw) {
    std::vector<double> p, r, ratio;
    double coldRatio = 0;
    for (int i = 0; i <= rounds; ++i) {
        double tp = 0, tr = 0;
        for (int leg = 0; leg < 2; ++leg) {
            // In even rounds the product goes first, in odd ones the raw reading. The second leg
            // may find pages the first has already read, and taking turns shares that gain between
            // the two sides.
            const bool productLeg = (leg == 0) == (i % 2 == 0);
            // Each cold leg reopens for itself, so the second doesn't inherit the first one's
            // connection cache. This happens before the timer starts and is charged to neither.
            if (i == 0) shopgen::ReopenForColdLeg();
            QElapsedTimer t;
            t.start();
            (productLeg ? product : raw)();
            (productLeg ? tp : tr) = msSince(t);
        }
        if (i == 0) { // the cold round
            coldRatio = tr > 0 ? tp / tr : 0;
            continue;
        }
        p.push_back(tp);
        r.push_back(tr);
        ratio.push_back(tr > 0 ? tp / tr : 0);
    }
    // The verdict rests on the median of the per-round ratios, not on the ratio of the two
    // medians. Product 10, 30, 20 against raw 10, 10, 20 gives ratios 1, 3, 1 and so 1, where the
    // medians would give 20 / 10 = 2.
    const double med = median(ratio);
    std::printf("  %-28s product %8.1f ms  raw %8.1f ms  ratio median %.2f   target <= 1.5   %s\n", what,
                median(p), median(r), med, med <= 1.5 ? "met" : "NOT MET");
    shopgen::PrintFigure(QString::fromUtf8(what), coldRatio, med, 1.5);
}

// The raw floor of the month's first page: the headers of the approved documents of the month with
// their names, in the list's order.
QString rawDocuments() {
    // An empty state leaves out the status condition, and an empty party gives a blank name
    // instead of a join.
    struct K {
        const char *table, *number, *date, *state, *party;
    };
    const K kinds[] = {{"jxc_jhd", "j_sn", "j_jhrq", "j_status", "ghs"},
                       {"jxc_thd", "gl_djh", "th_thrq", "th_status", "ghs"},
                       {"jxc_lsxsd", "gl_djh", "ls_xsrq", "ls_status", "kh"},
                       {"jxc_xsthd", "gl_djh", "th_xsrq", "th_status", "kh"},
                       {"jxc_kcdbd", "gl_djh", "db_dbrq", "db_status", ""},
                       {"jxc_bsd", "gl_djh", "bs_bsrq", "bs_status", ""},
                       {"jxc_byd", "gl_djh", "by_byrq", "by_status", ""},
                       {"jxc_cfd", "gl_djh", "cf_cfrq", "cf_status", ""},
                       {"jxc_kbd", "gl_djh", "kb_kbrq", "kb_status", ""},
                       {"jxc_dhd", "gl_djh", "dh_dhrq", "", ""}};
    QStringList parts;
    int order = 0;
    for (const K& k : kinds) {
        const QString party = QLatin1String(k.party);
        // For the first kind this gives "select h.j_sn as djh, h.j_jhrq as kdrq, 1 as xh, ". The
        // running number becomes the xh column, which keeps the kinds in the order of the array
        // when the union is sorted.
        QString s =
            QStringLiteral("select h.%1 as djh, h.%2 as kdrq, %3 as xh, ").arg(k.number, k.date).arg(++order);
        s += party == "ghs" ? "p.ghs_name as dwmc" : party == "kh" ? "p.kh_name as dwmc" : "'' as dwmc";
        s += QStringLiteral(" from %1 h").arg(k.table);
        if (party == "ghs") s += " left join jxc_ghsxx p on p.ghs_sn=h.ghs_sn";
        if (party == "kh") s += " left join jxc_khxx p on p.kh_sn=h.kh_sn";
        // Each kind adds two placeholders, so the ten kinds need twenty values. The caller binds
        // them in a loop of ten, which must change together with the array.
        s += QStringLiteral(" where h.%1>=? and h.%1<=?").arg(k.date);
        if (*k.state) s += QStringLiteral(" and h.%1=1").arg(k.state);
        parts << s;
    }
    // The limit applies to the sorted union, not to each kind, so the matching documents of all
    // kinds are gathered before 100 are kept. That is the page size the product is asked for too.
    return "select * from (" + parts.join(" union all ") + ") d order by xh, kdrq, djh limit 100";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    shopgen::BenchArgs args;
    if (!shopgen::ParseBenchArgs(argc, argv, args)) return 2;
    const int rounds = args.rounds;
    shopgen::PrepareShopFolder(args.dataDir, QStringLiteral("stockreports"));
    TF_DataModule dataModule(false);
    shopgen::OpenShopCopy(args.dataDir, QStringLiteral("stockreports"));
    LoadSystemParams();
    session().CurOperName = QStringLiteral("admin");
    session().CurOperSn = QStringLiteral("100001");
    session().CurRoleSn = kAdminRoleSn;
    const QDate today = QDate::fromString(shopgen::Today(), QStringLiteral("yyyy-MM-dd"));
    // Whatever asks the clock gets noon of the same day the ranges below are counted from.
    Clock::setFixed(QDateTime(today, QTime(12, 0)));
    const QDate month(today.year(), today.month(), 1);
    // The last full month: if today were 16 December 2026, the range would run from 1 to 30
    // November.
    const QString from = DateText(month.addMonths(-1)), to = DateText(month.addDays(-1));
    std::printf("document query and summary over the five-year shop, %d rounds after a cold one\n", rounds);

    const QString raw = rawDocuments();
    pair(
        "documents, first page of a month", rounds,
        [&] {
            (void)inventory::FindDocuments({from, to, QString(), QString()}, 0, 100);
        },
        [&] {
            // One from and to pair per kind, in placeholder order. The end of day is added so that
            // a document carrying a time on the last day still compares below the upper bound.
            QVariantList v;
            for (int i = 0; i < 10; ++i)
                v << from << to + " 23:59:59";
            readAll(raw, v);
        });

    // Ordering by id makes the choice repeatable: it is the 1001st serial row with no quantity
    // left, not whichever the database returns first.
    const QString serial =
        GetSqlValue("select t_xlh from jxc_tkc where t_sl=0 order by id limit 1 offset 1000");
    pair(
        "exact serial", rounds,
        [&] {
            SourceRows rows;
            (void)inventory::FindSerialMovements(serial, rows);
        },
        [&] {
            // The exact match on the stock table narrows the search to the goods that own the
            // serial. The ledger's serial field is then searched with LIKE, since a pattern with a
            // leading wildcard finds the serial anywhere in the text.
            readAll(
                "select l.gl_djh, l.gl_kdrq, l.gl_flag, l.g_xlh from jxc_goodslist l where l.g_sn in (select "
                "t.g_sn from jxc_tkc t where t.t_xlh=?) and l.g_xlh like ? order by l.gl_kdrq desc, l.id "
                "desc",
                {serial, "%" + serial + "%"});
        });

    // With today at 16 December 2026 the year runs from 17 December 2025 to 15 December 2026.
    const QString yearFrom = DateText(today.addYears(-1).addDays(1)), yearTo = DateText(today.addDays(-1));
    pair(
        "summary of a year", rounds,
        [&] {
            (void)inventory::JxcSummary({yearFrom, yearTo, "-1", QString(), QString(), false});
        },
        [&] {
            // The sign of gl_sl splits the movements: rows of 5 and -2 for one goods item give 5
            // in the first sum and 2 in the third, with the amounts divided the same way.
            readAll("select g_sn, sum(case when gl_sl>0 then gl_sl else 0 end), sum(case when gl_sl>0 then "
                    "gl_je else "
                    "0 end), sum(case when gl_sl<0 then -gl_sl else 0 end), sum(case when gl_sl<0 then "
                    "-gl_je else 0 "
                    "end) from jxc_goodslist where gl_kdrq>=? and gl_kdrq<=? group by g_sn",
                    {yearFrom, yearTo + " 23:59:59"});
            // Closing figures first, then opening. For each goods item and warehouse the newest
            // ledger row up to the bound carries the balance, the higher id winning on equal
            // dates; balances of 4 and 7 in two warehouses add up to 11.
            for (const QString& end : {yearTo + " 23:59:59", yearFrom})
                readAll("select g_sn, sum(gl_kc), sum(gl_kczje) from (select g_sn, gl_kc, gl_kczje, "
                        "row_number() over "
                        "(partition by g_sn, ck_sn order by gl_kdrq desc, id desc) as rn from jxc_goodslist "
                        "where "
                        "gl_kdrq<=?) z where rn=1 group by g_sn",
                        {end});
        });
    return 0;
}
