#include "shopgen.h"
#include "createtable.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "dberror.h"
#include "decimal.h"
#include "dialect.h"
#include "ledger.h"
#include "tabledef.h"
#include "transaction.h"
#include <QDate>
#include <QFile>
#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace shopgen {

namespace {
const QDate kToday(2026, 12, 16);
const int kDays = 5 * 365;
const QString kWarehouses[] = {"100001", "100002", "100003"};
const QString kWarehouseNames[] = {QStringLiteral("主仓库"), QStringLiteral("配件仓库"),
                                   QStringLiteral("三号仓库")};

QString day(int offset) {
    return kToday.addDays(-kDays + offset).toString("yyyy-MM-dd");
}

class Inserter {
public:
    Inserter(const QString& table, const QStringList& cols)
        : m_q(PrepareSql("insert into " + table + " (" + cols.join(", ") + ") values (" +
                         Placeholders(int(cols.size())) + ")")) {}
    void operator()(const QVariantList& values) { ExecPrepared(m_q, values); }

private:
    QSqlQuery m_q;
};

Decimal money(std::mt19937& rng, int lo, int hi) {
    return Decimal((long long)std::uniform_int_distribution<int>(lo, hi)(rng));
}

// An amount in whole cents between lo and hi cents.
Decimal cents(std::mt19937& rng, int lo, int hi) {
    return Decimal::fromRaw(std::int64_t(std::uniform_int_distribution<int>(lo, hi)(rng)) *
                            (Decimal::Scale / 100));
}

void masterRecords() {
    RunSql("insert into jxc_ckxx (ck_sn, ck_name, ck_default, ck_pos) values (?, ?, 0, 0)",
           {kWarehouses[2], kWarehouseNames[2]});
    Inserter goods("jxc_goods", {"g_sn", "g_name", "g_jm", "dw_name", "gg_name", "g_jj", "g_sj", "g_pjjj",
                                 "g_kc", "g_cgpl", "g_xspl", "g_jy", "gc_cid"});
    for (int i = 0; i < kGoods; ++i)
        goods({GoodsSn(i), QStringLiteral("商品%1").arg(i + 1), QString("SP%1").arg(i + 1),
               QStringLiteral("个"), "", 10 + i % 490, 20 + i % 490, 10 + i % 490, 0, 0, 0, 0, 2});
    Inserter customers("jxc_khxx", {"kh_sn", "kh_name", "kh_lwje", "kh_default", "kh_forbid", "kt_sn"});
    for (int i = 2; i <= 201; ++i)
        customers({QString::number(100000 + i), QStringLiteral("客户%1").arg(i), 0, 0, 0, "1000"});
    Inserter suppliers("jxc_ghsxx", {"ghs_sn", "ghs_name", "ghs_lwje", "ghs_default", "ghs_forbid"});
    for (int i = 2; i <= 51; ++i)
        suppliers({QString::number(100000 + i), QStringLiteral("供货商%1").arg(i), 0, 0, 0});
}

void ledgerHistory(std::mt19937& rng) {
    Inserter row("jxc_goodslist",
                 {"gl_flag",    "gl_djh",   "gl_kdrq", "g_sn",     "g_name",  "ck_sn",  "ck_name", "gl_dj",
                  "gl_sl",      "gl_je",    "gl_zje",  "gl_sqsl",  "gl_sqje", "gl_kc",  "gl_pjjj", "gl_kczje",
                  "gl_checker", "gl_chkrq", "ghs_sn",  "ghs_name", "u_name",  "a_name", "gl_fdmc"});
    Inserter stock("jxc_kcsp", {"g_sn", "ck_sn", "kc_sl", "kc_zsl", "kc_cbj", "kc_xssl"});
    const int pairs = kGoods * 3;
    const int perPair = (kLedgerRows - kHotGoods * kHotRows) / (pairs - kHotGoods);

    // Every movement of the five years, then written in date order as the shop made them, so the rows
    // of one goods item lie scattered through the table as they do in a real ledger.
    struct Event {
        int day;
        int pair;
    };
    std::vector<Event> events;
    events.reserve(kLedgerRows + pairs);
    for (int p = 0; p < pairs; ++p) {
        const bool hot = p / 3 < kHotGoods && p % 3 == 0;
        events.push_back({0, p}); // opening stock five years ago
        if (hot) {
            for (int i = 0; i < kHotRows; ++i)
                events.push_back({kDays - 365 + std::uniform_int_distribution<int>(0, 364)(rng), p});
        } else {
            const int n = std::max(1, perPair - 1 + std::uniform_int_distribution<int>(-40, 40)(rng));
            for (int i = 0; i < n; ++i)
                events.push_back({std::uniform_int_distribution<int>(0, kDays - 1)(rng), p});
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.day < b.day; });

    struct PairState {
        LedgerState s;
        Decimal sold;
        bool opened = false;
    };
    std::vector<PairState> state(pairs);
    int serial = 10001;
    for (const Event& e : events) {
        const int g = e.pair / 3, w = e.pair % 3;
        const bool hot = g < kHotGoods && w == 0;
        const Decimal basePrice((long long)(10 + g % 490));
        PairState& ps = state[e.pair];
        QString flag;
        Decimal qty, amount;
        if (!ps.opened) {
            ps.opened = true;
            ps.s.avg = basePrice;
            flag = "qc";
            qty = Decimal(hot ? 500 : 50);
            amount = qty * basePrice;
        } else if (ps.s.qty < Decimal(5) || std::uniform_int_distribution<int>(0, 9)(rng) < 3) {
            flag = "cj";
            qty = money(rng, 5, 20);
            amount = qty * (basePrice + cents(rng, -200, 200));
        } else {
            flag = "xs";
            qty = money(rng, 1, 3);
            amount = qty * basePrice * Decimal::fromString("1.3");
            ps.sold += qty;
        }
        const Decimal beforeQty = ps.s.qty, beforeValue = ps.s.value;
        ApplyLedgerRow(ps.s, flag, qty, amount);
        const QString date = day(e.day);
        row({flag,
             flag.toUpper() + date.mid(2, 2) + date.mid(5, 2) + date.mid(8, 2) +
                 QString::number(serial++ % 90000 + 10000),
             date,
             GoodsSn(g),
             QStringLiteral("商品%1").arg(g + 1),
             kWarehouses[w],
             kWarehouseNames[w],
             basePrice.toVariant(),
             qty.toVariant(),
             amount.toVariant(),
             amount.toVariant(),
             beforeQty.toVariant(),
             beforeValue.toVariant(),
             ps.s.qty.toVariant(),
             ps.s.avg.toVariant(),
             ps.s.value.toVariant(),
             "admin",
             date,
             "100001",
             QStringLiteral("普通客户"),
             QStringLiteral("默认员工"),
             "admin",
             ""});
    }

    QSqlQuery goods = PrepareSql("update jxc_goods set g_kc=?, g_pjjj=? where g_sn=?");
    for (int g = 0; g < kGoods; ++g) {
        Decimal qty, value;
        for (int w = 0; w < 3; ++w) {
            const PairState& ps = state[g * 3 + w];
            stock({GoodsSn(g), kWarehouses[w], ps.s.qty.toVariant(), ps.s.qty.toVariant(),
                   ps.s.avg.toVariant(), ps.sold.toVariant()});
            qty += ps.s.qty;
            value += ps.s.value;
        }
        const Decimal avg = qty > Decimal() ? value / qty : Decimal();
        ExecPrepared(goods, {qty.toVariant(), round3(avg).toVariant(), GoodsSn(g)});
    }
    for (const QString& w : kWarehouses)
        stock({"00000000", w, 0, 0, 0, 0});
}

void accountHistory(std::mt19937& rng) {
    struct Entry {
        int day;
        int kind; // 0 walk-in, 1 other customer, 2 supplier
        int party;
    };
    std::vector<Entry> entries;
    entries.reserve(kAccountRows);
    for (int i = 0; i < kAccountRows; ++i) {
        const int r = i % 30;
        const int kind = r < 27 ? 0 : r < 29 ? 1 : 2;
        entries.push_back({std::uniform_int_distribution<int>(0, kDays - 1)(rng), kind,
                           kind == 0   ? 1
                           : kind == 1 ? std::uniform_int_distribution<int>(2, 201)(rng)
                                       : std::uniform_int_distribution<int>(2, 51)(rng)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.day < b.day; });
    Inserter row("jxc_ysyfk",
                 {"gl_djh", "k_rq", "k_fkfs", "k_yfje", "k_sfje", "k_qcje", "k_yhje", "k_ljje", "k_flag",
                  "k_type", "k_djlx", "k_djtxt", "k_note", "u_sn", "a_name", "k_ghskh"});
    std::map<std::pair<int, int>, Decimal> balances;
    int n = 10001;
    for (const Entry& e : entries) {
        const bool supplier = e.kind == 2;
        const Decimal due = cents(rng, 2000, 80000);
        // The walk-in customer pays on the spot; account customers and suppliers now and then not.
        const Decimal paid = e.kind == 0 || std::uniform_int_distribution<int>(0, 3)(rng) ? due : Decimal();
        Decimal& b = balances[{supplier ? 1 : 0, e.party}];
        b += due - paid;
        const QString date = day(e.day);
        row({(supplier ? "CJ" : "XS") + QString::number(n++), date, QStringLiteral("现金"), due.toVariant(),
             paid.toVariant(), 0, 0, b.toVariant(), 1, supplier ? "ghs" : "kh", supplier ? "CJ" : "XS",
             supplier ? QStringLiteral("采购进货单") : QStringLiteral("商品销售单"), "", "100001", "admin",
             QString::number(100000 + e.party)});
    }
    QSqlQuery kh = PrepareSql("update jxc_khxx set kh_lwje=? where kh_sn=?");
    QSqlQuery ghs = PrepareSql("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?");
    for (const auto& [k, b] : balances)
        ExecPrepared(k.first ? ghs : kh, {b.toVariant(), QString::number(100000 + k.second)});
}

void cashHistory(std::mt19937& rng) {
    struct Entry {
        int day;
        int account;
    };
    std::vector<Entry> entries;
    entries.reserve(kCashRows);
    for (int i = 0; i < kCashRows; ++i) {
        // Cash sales on the till; about three purchases a day paid through the bank.
        const int r = i % 100;
        const int account = r < 95 ? 0 : r < 97 ? 1 : 2;
        entries.push_back({std::uniform_int_distribution<int>(0, kDays - 1)(rng), account});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.day < b.day; });
    const QString names[] = {QStringLiteral("现金"), QStringLiteral("工行帐号"), QStringLiteral("建行帐号")};
    Inserter row("jxc_xjyh", {"xj_rq", "gl_djh", "xj_dlx", "xj_je", "xj_ljje", "xj_chk", "u_name", "ghs_name",
                              "ghs_sn", "ck_name", "xj_kmmc", "xj_note", "a_name"});
    Decimal balance[3];
    int n = 10001;
    for (const Entry& e : entries) {
        // Sales come in as cash; purchases go out through the bank.
        const Decimal amount = e.account == 1 ? -cents(rng, 10000, 300000) : cents(rng, 2000, 80000);
        balance[e.account] += amount;
        row({day(e.day), "XS" + QString::number(n++),
             e.account == 1 ? QStringLiteral("采购进货") : QStringLiteral("商品销售"), amount.toVariant(),
             balance[e.account].toVariant(), "1", QStringLiteral("默认员工"), QStringLiteral("普通客户"),
             "100001", QStringLiteral("主仓库"), names[e.account], "", "admin"});
    }
}

void serialHistory(std::mt19937& rng) {
    Inserter row("jxc_tkc", {"g_sn", "t_jhrq", "t_xlh", "t_sl", "ck_sn", "t_sele"});
    for (int i = 0; i < 50000; ++i)
        row({GoodsSn(10 + i % 90), day(std::uniform_int_distribution<int>(0, kDays - 1)(rng)),
             QString("8600%1").arg(i, 11, 10, QChar('0')), i % 10 == 0 ? 1 : 0, kWarehouses[i % 3], 0});
}
} // namespace

QString Today() {
    return kToday.toString("yyyy-MM-dd");
}
QString FirstDay() {
    return day(0);
}
QString BackDate() {
    return kToday.addDays(-366).toString("yyyy-MM-dd");
}
QString GoodsSn(int index) {
    return QString("2%1").arg(index + 1, 7, 10, QChar('0'));
}

QStringList SaleGoods() {
    QStringList g;
    for (int i = 10; i < 20; ++i)
        g << GoodsSn(i); // phones, one serial each
    for (int i = 0; i < 10; ++i)
        g << GoodsSn(i); // the hot goods
    return g;
}

void Generate(const QString& path, bool history) {
    QFile::remove(path);
    if (!CreateEmptyDatabaseFile(path)) throw DbError("cannot create " + path);
    ConnectAccountDb("jxc.mdb");
    CreateShopTables();
    // A throw-away file: no journal, no syncing, and the big tables' indexes built once at the end
    // instead of row by row.
    RunSql("PRAGMA journal_mode=OFF");
    RunSql("PRAGMA synchronous=OFF");
    const QStringList bulk{"jxc_goodslist", "jxc_ysyfk", "jxc_xjyh", "jxc_tkc", "jxc_kcsp"};
    QStringList indexes;
    for (const QString& table : bulk) {
        const QStringList ddl = TableDdl(*FindTableDef(table), false);
        for (int i = 1; i < ddl.size(); ++i) {
            indexes << ddl[i];
            RunSql("DROP INDEX " + QuoteIdent(QString("ix_%1_%2").arg(table).arg(i)));
        }
    }
    std::mt19937 rng(20261216);
    Transaction t;
    masterRecords();
    if (history) {
        ledgerHistory(rng);
        accountHistory(rng);
        cashHistory(rng);
        serialHistory(rng);
    }
    for (const QString& ix : indexes)
        RunSql(ix);
    // The goods of the benchmark sale have stock enough in both shops, so no stock question comes up.
    for (const QString& g : SaleGoods()) {
        if (RunSqlCount("update jxc_kcsp set kc_sl=kc_sl+100000, kc_zsl=kc_zsl+100000 where g_sn=? and "
                        "ck_sn='100001'",
                        {g}) == 0)
            RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, '100001', "
                   "100000, "
                   "100000, 50, 0)",
                   {g});
    }
    t.commit();
}

} // namespace shopgen
