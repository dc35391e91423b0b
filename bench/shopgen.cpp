/*
 * Builds the made-up phone shop the benchmarks run on, keeps a pristine copy of it and hands each
 * benchmark its own working file. A benchmark calls PrepareShopFolder first, then OpenShopCopy,
 * which copies the pristine file or, when there is none, has Generate make it. Generate writes the
 * master records, lets History replay the movements day by day into ledger, documents, month
 * totals and stock, then adds the account and cash books and rebuilds the indexes. Everything goes
 * through the one main connection and one seeded random generator, so the order of the random
 * draws is part of the data: an added or moved draw changes the rows after it.
 */
#include "shopgen.h"
#include "createtable.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "dberror.h"
#include "decimal.h"
#include "dialect.h"
#include "installkinds.h"
#include "ledger.h"
#include "tabledef.h"
#include "transaction.h"
#include <QDate>
#include <QDir>
#include <QSqlDatabase>
#include "programfolder.h"
#include <cstdio>
#include <QFile>
#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace shopgen {

namespace {
// Fixed instead of read from the clock, so the shop's ages and month boundaries are the same
// whenever a benchmark runs.
const QDate kToday(2026, 12, 16);
// Counts plain 365-day years, 1825 days. Offsets run from 0 to kDays - 1, so the newest generated
// row is dated the day before kToday.
const int kDays = 5 * 365;
// Indexed by the warehouse part of a pair (pair % 3), as are the names below. The 3 is also
// written out in the loops, in the pair arithmetic and in m_month, so another warehouse means
// changing those too.
const QString kWarehouses[] = {"100001", "100002", "100003"};
const QString kWarehouseNames[] = {QStringLiteral("主仓库"), QStringLiteral("配件仓库"),
                                   QStringLiteral("三号仓库")};
const QString kUser = QStringLiteral("默认员工");
const QString kWalkIn = QStringLiteral("普通客户");

// Turns a day offset into text with year, month and day in that order, so comparing the strings
// also compares the dates.
QString day(int offset) {
    return kToday.addDays(-kDays + offset).toString("yyyy-MM-dd");
}

// Prepares one insert and runs it once per row, which spares parsing the statement for each of the
// many rows. Values are bound by position, so a row must list them in exactly the order of the
// column names given to the constructor.
class Inserter {
public:
    Inserter(const QString& table, const QStringList& cols)
        : m_q(PrepareSql("insert into " + table + " (" + cols.join(", ") + ") values (" +
                         Placeholders(int(cols.size())) + ")")) {}
    void operator()(const QVariantList& values) { ExecPrepared(m_q, values); }

private:
    QSqlQuery m_q;
};

// Both ends are included. Each call moves the shared generator on, so the number and order of
// calls decide what later rows look like.
int uniform(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// An amount in whole cents between lo and hi cents.
Decimal cents(std::mt19937& rng, int lo, int hi) {
    // Goes through the raw integer instead of a double, so the cents are exact: 150 becomes 1.50.
    // The widening to 64 bits comes before the multiplication, which could otherwise overflow an
    // int.
    return Decimal::fromRaw(std::int64_t(uniform(rng, lo, hi)) * (Decimal::Scale / 100));
}

QVariant v(Decimal d) {
    return d.toVariant();
}

// Half-open range: the goods at kSerialGoodsTo itself has no serials.
bool isSerialGoods(int g) {
    return g >= kSerialGoodsFrom && g < kSerialGoodsTo;
}

// The class tree: five top classes of a phone shop, four classes under each.
struct GoodsClassRow {
    int cid;
    QString sn, name;
};
// Filled by goodsClasses and read by masterRecords, so the classes must be written before the
// goods. The entries lie in tree order: 0 to 3 under the first top class, 4 to 19 under the
// others.
std::vector<GoodsClassRow> g_leafClasses;

// Numbers the classes with one running cid from 3 on, a parent before its children: the first top
// class gets 3 and its children 4 to 7, the second top class gets 8. A child's gc_sn is the
// parent's plus four digits, so the first child of 1001 is 10010001.
void goodsClasses() {
    const char* tops[] = {"手机", "配件", "充值卡", "数码产品", "维修配件"};
    const char* subs[][4] = {{"智能手机", "老人手机", "二手手机", "对讲机"},
                             {"充电器", "耳机", "保护壳", "贴膜"},
                             {"移动卡", "联通卡", "电信卡", "游戏点卡"},
                             {"平板", "手表", "音箱", "存储卡"},
                             {"屏幕", "电池", "主板", "排线"}};
    Inserter row("jxc_goodsclass", {"gc_sn", "gc_name", "gc_jm", "gc_pid", "gc_cid"});
    g_leafClasses.clear();
    int cid = 3;
    for (int t = 0; t < 5; ++t) {
        const int top = cid++;
        const QString topSn = QString::number(1001 + t);
        row({topSn, QString::fromUtf8(tops[t]), QString("L%1").arg(t + 1), 1, top});
        for (int s = 0; s < 4; ++s) {
            const QString sn = topSn + QString("%1").arg(s + 1, 4, 10, QChar('0'));
            row({sn, QString::fromUtf8(subs[t][s]), QString("L%1%2").arg(t + 1).arg(s + 1), top, cid});
            g_leafClasses.push_back({cid++, sn, QString::fromUtf8(subs[t][s])});
        }
    }
}

// Cost price from the index alone, so goods, documents and ledger agree without looking it up. It
// runs from 10 to 499 and repeats after 490 goods; serial goods cost 900 more, so index 10 comes
// to 920 if it is a serial goods.
Decimal basePrice(int g) {
    return Decimal((long long)(10 + g % 490)) + (isSerialGoods(g) ? Decimal(900) : Decimal());
}

QString goodsName(int g) {
    static const char* brands[] = {"华星", "米粒", "欧蓝", "维沃", "荣光", "海风", "中天", "联享"};
    return QString::fromUtf8(brands[g % 8]) +
           (isSerialGoods(g) ? QStringLiteral("手机") : QStringLiteral("商品")) + QString::number(g + 1);
}

// Adds only the third warehouse and starts customers and suppliers at 100002. Number 100001 is
// left out of both loops because it is the walk-in customer the sales documents fall back on.
void masterRecords(const Sizes& sizes) {
    RunSql("insert into jxc_ckxx (ck_sn, ck_name, ck_default, ck_pos) values (?, ?, 0, 0)",
           {kWarehouses[2], kWarehouseNames[2]});
    goodsClasses();
    Inserter goods("jxc_goods", {"g_sn",  "g_name", "g_jm",  "dw_name", "gg_name", "color_name", "g_sptm",
                                 "g_jj",  "g_sj",   "g_sj1", "g_sj2",   "g_sj3",   "g_sj4",      "g_sj5",
                                 "g_lsj", "g_pjjj", "g_kc",  "g_cgpl",  "g_xspl",  "g_jy",       "g_zdkc",
                                 "g_bzq", "g_iszp", "g_tc",  "g_sccs",  "g_bz",    "gc_cid",     "gc_sn"});
    const char* colors[] = {"黑色", "白色", "金色", "蓝色", ""};
    // With twenty leaf classes a goods without serials lands on 4 + g % 16, so index 17 goes to
    // leaf 5; leaves 1 to 3 stay without goods. Stock is written as 0 here and is filled in by
    // History::writeStock when a history is made.
    for (int g = 0; g < sizes.goods; ++g) {
        // Phones sit in the first class of phones; the rest spread over the other classes.
        const GoodsClassRow& c =
            isSerialGoods(g) ? g_leafClasses[0] : g_leafClasses[4 + g % int(g_leafClasses.size() - 4)];
        // Every selling price is cost times 1.3, the same factor movement uses for its retail
        // price, so master record and sales lines match. A cost of 10 gives 13.
        const Decimal cost = basePrice(g), price = cost * Decimal::fromString("1.3");
        goods({GoodsSn(g),
               goodsName(g),
               QString("SP%1").arg(g + 1),
               QStringLiteral("个"),
               QString("M%1-%2").arg(g % 97).arg(g % 13),
               QString::fromUtf8(colors[g % 5]),
               QString("69%1").arg(g + 1, 11, 10, QChar('0')),
               v(cost),
               v(price),
               v(price),
               v(price),
               v(price),
               v(price),
               v(price),
               v(price),
               v(cost),
               0,
               0,
               0,
               g % 50 == 49 ? 1 : 0,
               5,
               12,
               0,
               0,
               QStringLiteral("厂商%1").arg(g % 40 + 1),
               "",
               c.cid,
               c.sn});
    }
    // Numbers 100002 to 100201 for customers and 100002 to 100051 for suppliers. docFor and
    // accountHistory draw from the same ranges (2 to 201 and 2 to 51), so widen them together or
    // documents will name parties that have no record.
    Inserter customers("jxc_khxx", {"kh_sn", "kh_name", "kh_lwje", "kh_default", "kh_forbid", "kt_sn"});
    for (int i = 2; i <= 201; ++i)
        customers({QString::number(100000 + i), QStringLiteral("客户%1").arg(i), 0, 0, 0, "1000"});
    Inserter suppliers("jxc_ghsxx", {"ghs_sn", "ghs_name", "ghs_lwje", "ghs_default", "ghs_forbid"});
    for (int i = 2; i <= 51; ++i)
        suppliers({QString::number(100000 + i), QStringLiteral("供货商%1").arg(i), 0, 0, 0});
}

// One document being filled with the rows of one day, warehouse and kind.
struct OpenDoc {
    // Empty until docFor has numbered the document; that is how a fresh entry is told from one in
    // use.
    QString no;
    // maxLines is drawn when the document is opened. lines is raised by movement, not by docFor.
    int lines = 0, maxLines = 0;
    QString party, partyName;
    // Sums over the lines, kept positive for returns too; closeDoc derives the document's profit
    // from their difference.
    Decimal due, cost;
};

// The month figures of one warehouse.
struct MonthFigures {
    Decimal qty, value; // stock at the month's end
    Decimal soldQty, soldAmount, boughtQty, boughtAmount, profit, soldCost;
};

// Replays the shop's movements in date order. A pair is one goods in one warehouse, numbered goods
// * 3 + warehouse, so pair 7 is goods 2 in warehouse 1. The running state of each pair gives every
// row its before and after stock; documents and month figures gather along the way and are written
// when their day or month ends.
class History {
public:
    // Keeps references to sizes and rng, so both must outlive the object. The inserts are prepared
    // here, which needs the shop's tables to exist and the connection to be open.
    History(const Sizes& sizes, std::mt19937& rng)
        : m_sizes(sizes), m_rng(rng),
          m_ledger("jxc_goodslist",
                   {"gl_flag", "gl_djh",     "gl_kdrq",  "g_sn",    "g_name",     "g_jm",     "dw_name",
                    "gg_name", "color_name", "t_ph",     "g_xlh",   "gl_dj",      "gl_sl",    "gl_zje",
                    "gl_je",   "gl_lr",      "gl_dzl",   "gl_tax",  "gl_taxdj",   "gl_taxje", "gl_lsj",
                    "gl_cbj",  "gl_zcb",     "gl_sysl",  "gl_fdmc", "u_name",     "a_name",   "ck_sn",
                    "ck_name", "ghs_sn",     "ghs_name", "gl_pjjj", "gl_checker", "gl_chkrq", "gl_note",
                    "id2",     "gl_djh2",    "gl_dqkc",  "gl_kc",   "gl_kczje",   "gl_sqsl",  "gl_sqje"}),
          m_purchaseLine("jxc_jhsp", {"id", "j_sn", "g_sn", "jh_dj", "jh_sl", "jh_je", "jh_zje", "jh_tax",
                                      "jh_taxdj", "jh_taxje", "jh_dzl", "jh_rksl", "jh_qxsl", "id2", "g_xlh",
                                      "a_name", "color_name"}),
          m_saleLine("jxc_lsxssp",
                     {"id",      "gl_djh",  "g_sn",   "ls_dj",    "ls_sl",    "ls_je",      "ls_zje",
                      "ls_cbj",  "ls_zcb",  "ls_tax", "ls_taxdj", "ls_taxje", "ls_lsj",     "ls_dzl",
                      "ls_cksl", "ls_qxsl", "id2",    "g_xlh",    "a_name",   "color_name", "t_zp"}),
          m_returnLine("jxc_xsthsp", {"id", "gl_djh", "g_sn", "th_dj", "th_cbj", "th_zcb", "th_sl", "id2",
                                      "th_je", "th_tax", "th_taxdj", "th_taxje", "th_zje", "th_lsj", "a_name",
                                      "th_dzl", "g_xlh", "color_name"}),
          m_purchase("jxc_jhd",
                     {"j_sn", "ghs_sn", "ck_sn", "j_jhrq", "j_yfje", "j_sfje", "u_sn", "j_note", "a_name",
                      "j_status", "j_checker", "j_chkrq", "j_jsfs", "j_kmmc", "j_yf", "j_bzf", "j_yffs"}),
          m_sale("jxc_lsxsd", {"gl_djh", "kh_sn", "ck_sn", "ls_xsrq", "ls_yfje", "ls_sfje", "u_sn", "ls_note",
                               "a_name", "ls_status", "ls_checker", "ls_chkrq", "ls_jsfs", "ls_kmmc", "ls_yf",
                               "ls_bzf", "ls_yffs", "ls_lr"}),
          m_return("jxc_xsthd",
                   {"gl_djh", "kh_sn", "ck_sn", "th_xsrq", "th_yfje", "th_sfje", "u_sn", "th_note", "a_name",
                    "th_status", "th_checker", "th_chkrq", "th_jsfs", "th_kmmc", "th_lr"}),
          m_log("jxc_log", {"log_time", "a_name", "log_note"}) {}

    void run();

private:
    // What one pair carries from movement to movement. A serial index sits in exactly one of the
    // two lists and moves between them on sale and return.
    struct PairState {
        LedgerState s;
        Decimal sold;
        bool opened = false;
        std::vector<int> serialsInStock; // indexes into m_serials
        std::vector<int> serialsSold;
    };
    // The date is the day the serial first came in; a later sale or return changes only inStock.
    struct Serial {
        int goods, warehouse;
        QString date, number;
        bool inStock;
    };

    void movement(int dayIndex, int pair);
    QString serialsIn(int pair, int count, const QString& date);
    QString serialsOut(std::vector<int>& from, std::vector<int>& to, int count, bool toStock);
    OpenDoc& docFor(int w, const QString& flag, const QString& date);
    void closeDocs();
    void closeDoc(const std::pair<int, QString>& key, const OpenDoc& d);
    void closeMonth(const QString& month);
    void writeStock();

    const Sizes& m_sizes;
    std::mt19937& m_rng;
    Inserter m_ledger, m_purchaseLine, m_saleLine, m_returnLine, m_purchase, m_sale, m_return, m_log;
    // Indexed by pair, and sized once before the first movement, since movement holds a reference
    // into it.
    std::vector<PairState> m_state;
    // Only grows. The pairs keep indexes rather than pointers, because growth may move the
    // elements.
    std::vector<Serial> m_serials;
    std::map<std::pair<int, QString>, OpenDoc> m_open; // by warehouse and kind, for the current day
    std::map<QString, int> m_daySeq;                   // numbers given today, by kind
    // The day of the open documents. closeDoc stamps its rows with it, so documents must be closed
    // before it moves on.
    QString m_date;
    // One counter shared by purchase, sale and return lines. The ledger row stores the same number
    // in id2, which ties it to its line, and later lines have higher numbers.
    qint64 m_lineId = 0;
    MonthFigures m_month[3];
};

// First draws all movements as bare day and pair, sorts them, then replays them. What kind of
// movement each one is gets decided only during the replay, because that depends on the stock at
// that moment.
void History::run() {
    const int pairs = m_sizes.goods * 3;
    const int hotPairs = std::min(kHotGoods, m_sizes.goods);
    // Spreads what the hot pairs leave over the other pairs. Say 10000 ledger rows, 300 pairs and
    // 10 hot ones with 100 rows each: 9000 / 290 gives 31 per pair. The inner max prevents a
    // division by zero when every pair is hot.
    const int perPair =
        std::max(2, (m_sizes.ledgerRows - hotPairs * kHotRows) / std::max(1, pairs - hotPairs));

    // Every movement of the five years, then written in date order as the shop made them, so the rows
    // of one goods item lie scattered through the table as they do in a real ledger.
    struct Event {
        int day;
        int pair;
    };
    std::vector<Event> events;
    events.reserve(size_t(m_sizes.ledgerRows) + pairs);
    for (int p = 0; p < pairs; ++p) {
        // Only the first warehouse's pair of a hot goods is hot. Its movements fall in the last
        // 365 days, while those of the other pairs spread over the whole period.
        const bool hot = p / 3 < kHotGoods && p % 3 == 0;
        events.push_back({0, p}); // opening stock five years ago
        if (hot) {
            for (int i = 0; i < kHotRows; ++i)
                events.push_back({kDays - 365 + uniform(m_rng, 0, 364), p});
        } else {
            // The opening row is already counted, hence the minus one. With perPair 31 this gives
            // 20 to 40 more movements, so 31 on average with the opening.
            const int n = std::max(1, perPair - 1 + uniform(m_rng, -perPair / 3, perPair / 3));
            for (int i = 0; i < n; ++i)
                events.push_back({uniform(m_rng, 0, kDays - 1), p});
        }
    }
    // Stable, so movements of the same day stay in the order they were drawn and do not depend on
    // how a library's sort treats equal days.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.day < b.day; });

    m_state.assign(pairs, PairState());
    int lastDay = -1;
    for (const Event& e : events) {
        if (e.day != lastDay) {
            // The order matters here: documents and month still belong to the old m_date, so both
            // are closed before the new date is set. Clearing m_daySeq lets document numbers start
            // at 0001 again each day.
            closeDocs();
            const QString date = day(e.day);
            if (lastDay >= 0 && date.left(7) != m_date.left(7)) closeMonth(m_date.left(7));
            m_date = date;
            m_daySeq.clear();
            lastDay = e.day;
        }
        movement(e.day, e.pair);
    }
    closeDocs();
    // Every month before the current one has its totals; the current month gets them on the first
    // activation of the main window or the first posting.
    for (QString m = m_date.left(7); m < kToday.toString("yyyy-MM");) {
        // Months after the last movement are closed as well, with the stock carried over and no
        // turnover. If that movement was two months before the current month, two months are
        // closed; if it was in the current month, none.
        closeMonth(m);
        m = QDate::fromString(m + "-01", "yyyy-MM-dd").addMonths(1).toString("yyyy-MM");
    }
    writeStock();
}

// Creates new serials, puts them in the pair's stock and returns them comma-separated for the
// lines' serial column. The number comes from the count of serials so far, so none repeats in the
// shop: the first is 86 followed by 0000000000001.
QString History::serialsIn(int pair, int count, const QString& date) {
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const QString number = QString("86%1").arg(qlonglong(m_serials.size()) + 1, 13, 10, QChar('0'));
        m_state[pair].serialsInStock.push_back(int(m_serials.size()));
        m_serials.push_back({pair / 3, pair % 3, date, number, true});
        out << number;
    }
    return out.join(',');
}

// Moves up to count serials from one list of a pair to the other, the latest added first. It stops
// when the list runs out, so the returned text may name fewer than count. toStock must fit the
// direction: true for a return, false for a sale.
QString History::serialsOut(std::vector<int>& from, std::vector<int>& to, int count, bool toStock) {
    QStringList out;
    for (int i = 0; i < count && !from.empty(); ++i) {
        const int s = from.back();
        from.pop_back();
        m_serials[s].inStock = toStock;
        to.push_back(s);
        out << m_serials[s].number;
    }
    return out.join(',');
}

// Returns the day's document for this warehouse and kind, opening one when needed. The caller must
// add its line and amounts to the result, as the limit is checked only on the next call. The
// reference stays good while others are opened, since map entries do not move.
OpenDoc& History::docFor(int w, const QString& flag, const QString& date) {
    const std::pair<int, QString> key{w, flag};
    OpenDoc& d = m_open[key];
    if (d.lines > 0 && d.lines >= d.maxLines) {
        // Full: written out, and a new one of the same kind begun.
        closeDoc(key, d);
        d = OpenDoc();
    }
    if (d.no.isEmpty()) {
        // Counted per kind and not per warehouse, so two warehouses never get the same number on
        // one day. The number is the kind in capitals, two digits each of year, month and day,
        // then four of the sequence.
        const int seq = ++m_daySeq[flag];
        d.no = flag.toUpper() + date.mid(2, 2) + date.mid(5, 2) + date.mid(8, 2) +
               QString("%1").arg(seq, 4, 10, QChar('0'));
        d.maxLines = flag == QLatin1String("cj") ? uniform(m_rng, 1, 6) : uniform(m_rng, 1, 3);
        // Purchases always get a supplier. Other kinds get an account customer one time in ten and
        // the walk-in customer otherwise; a return draws its own party, not that of the sale.
        if (flag == QLatin1String("cj")) {
            const int s = uniform(m_rng, 2, 51);
            d.party = QString::number(100000 + s);
            d.partyName = QStringLiteral("供货商%1").arg(s);
        } else if (uniform(m_rng, 0, 9) == 0) {
            const int c = uniform(m_rng, 2, 201);
            d.party = QString::number(100000 + c);
            d.partyName = QStringLiteral("客户%1").arg(c);
        } else {
            d.party = "100001";
            d.partyName = kWalkIn;
        }
    }
    return d;
}

void History::closeDocs() {
    for (const auto& [key, d] : m_open)
        closeDoc(key, d);
    m_open.clear();
}

void History::closeDoc(const std::pair<int, QString>& key, const OpenDoc& d) {
    // An entry without a number or lines leaves no document row behind.
    if (d.no.isEmpty() || d.lines == 0) return;
    const QString& flag = key.second;
    const QString& w = kWarehouses[key.first];
    if (flag == QLatin1String("cj")) {
        // Written as approved and fully paid: due and paid amount are the same sum, and the status
        // is 1. The order of the values follows the column list in the constructor.
        m_purchase({d.no, d.party, w, m_date, v(d.due), v(d.due), "100001", "", "admin", 1, "admin", m_date,
                    1, QStringLiteral("工行帐号"), 0, 0, ""});
        m_log({m_date + " 09:30:00", "admin",
               QStringLiteral("增加进货单") + d.no + QStringLiteral("，共%1种商品").arg(d.lines)});
    } else if (flag == QLatin1String("xs")) {
        m_sale({d.no, d.party, w, m_date, v(d.due), v(d.due), "100001", "", "admin", 1, "admin", m_date, 1,
                QStringLiteral("现金"), 0, 0, "", v(d.due - d.cost)});
        m_log({m_date + " 15:00:00", "admin",
               QStringLiteral("审核销售单") + d.no + QStringLiteral("，共%1种商品").arg(d.lines)});
    } else {
        m_return({d.no, d.party, w, m_date, v(d.due), v(d.due), "100001", "", "admin", 1, "admin", m_date, 1,
                  QStringLiteral("现金"), v(d.due - d.cost)});
        m_log({m_date + " 16:00:00", "admin",
               QStringLiteral("增加销售退货单") + d.no + QStringLiteral("，共%1种商品").arg(d.lines)});
    }
}

// Makes one movement: picks its kind from the pair's state, updates the running stock, adds to the
// month and to an open document, and writes the line and ledger rows. The first movement of a pair
// is always its opening stock and has no document.
void History::movement(int dayIndex, int pair) {
    (void)dayIndex;
    const int g = pair / 3, w = pair % 3;
    const bool hot = g < kHotGoods && w == 0;
    const bool serial = isSerialGoods(g);
    const Decimal price = basePrice(g);
    const Decimal retail = price * Decimal::fromString("1.3");
    PairState& ps = m_state[pair];
    QString flag, serials;
    Decimal qty, amount;
    // Read before the row is applied, because a sale or return is costed at the average that held
    // before it.
    const Decimal costBefore = ps.s.avg;
    // After the opening, a serial goods with sold pieces gets a return one time in thirty.
    // Otherwise stock below 5 forces a purchase, and with more in stock it is three in ten. A sale
    // thus starts from at least 5 and takes at most 3, so it never sells more than there is.
    if (!ps.opened) {
        ps.opened = true;
        ps.s.avg = price;
        flag = "qc";
        qty = Decimal(hot ? 500 : serial ? 10 : 50);
        amount = qty * price;
        if (serial) serials = serialsIn(pair, 10, m_date);
    } else if (serial && !ps.serialsSold.empty() && uniform(m_rng, 0, 29) == 0) {
        flag = "xt"; // a customer brings a phone back
        qty = Decimal(1);
        amount = retail;
        serials = serialsOut(ps.serialsSold, ps.serialsInStock, 1, true);
    } else if (ps.s.qty < Decimal(5) || uniform(m_rng, 0, 9) < 3) {
        flag = "cj";
        qty = Decimal((long long)uniform(m_rng, 5, serial ? 10 : 20));
        // The purchase price varies by up to 2.00 around the base price. The lowest base price is
        // 10, so it stays positive.
        amount = qty * (price + cents(m_rng, -200, 200));
        if (serial) serials = serialsIn(pair, int(qty.toDouble()), m_date);
    } else {
        flag = "xs";
        qty = Decimal((long long)uniform(m_rng, 1, serial ? 2 : 3));
        amount = qty * retail;
        ps.sold += qty;
        if (serial) serials = serialsOut(ps.serialsInStock, ps.serialsSold, int(qty.toDouble()), false);
    }
    // Returns are stored with the sign of the stock they bring back.
    const Decimal ledgerQty = flag == QLatin1String("xt") ? -qty : qty;
    const Decimal ledgerAmount = flag == QLatin1String("xt") ? -amount : amount;
    const Decimal beforeQty = ps.s.qty, beforeValue = ps.s.value;
    // The values before are kept above because this call changes the state in place, and both
    // sides go into the ledger row.
    ApplyLedgerRow(ps.s, flag, ledgerQty, ledgerAmount);
    const Decimal totalCost = round2(costBefore * qty);
    const bool sale = flag == QLatin1String("xs") || flag == QLatin1String("xt");
    // A return takes back the profit of a sale. At cost 920 and retail 1196 one piece sold earns
    // 276 and one returned counts -276.
    const Decimal profit = flag == QLatin1String("xs")   ? amount - totalCost
                           : flag == QLatin1String("xt") ? totalCost - amount
                                                         : Decimal();

    MonthFigures& m = m_month[w];
    // Taken from the change in the state, so the month's stock follows whatever the ledger rule
    // did for this kind of row.
    m.qty += ps.s.qty - beforeQty;
    m.value += ps.s.value - beforeValue;
    if (flag == QLatin1String("cj")) {
        m.boughtQty += qty;
        m.boughtAmount += amount;
    } else if (sale) {
        // Uses the signed ledger figures, so returns reduce the month's sales instead of adding to
        // them.
        m.soldQty += ledgerQty;
        m.soldAmount += ledgerAmount;
        m.profit += profit;
        m.soldCost += flag == QLatin1String("xs") ? totalCost : -totalCost;
    }

    QString docNo, party = "100001", partyName = kWalkIn;
    qint64 lineId = 0;
    if (flag != QLatin1String("qc")) {
        // Opening stock skips this block, so its ledger row keeps an empty document number, the
        // walk-in party and a null id2.
        OpenDoc& d = docFor(w, flag, m_date);
        ++d.lines;
        d.due += amount;
        d.cost += totalCost;
        docNo = d.no;
        party = d.party;
        partyName = d.partyName;
        lineId = ++m_lineId;
        const QString color = QString();
        if (flag == QLatin1String("cj"))
            m_purchaseLine({lineId, docNo, GoodsSn(g), v(amount / qty), v(qty), v(amount), v(amount), 0,
                            v(amount / qty), 0, 1, v(qty), 0, lineId, serials, "admin", color});
        else if (flag == QLatin1String("xs"))
            m_saleLine(
                {lineId,       docNo,   GoodsSn(g), v(retail), v(qty),    v(amount), v(amount), v(costBefore),
                 v(totalCost), 0,       v(retail),  0,         v(retail), 1,         v(qty),    0,
                 lineId,       serials, "admin",    color,     ""});
        else
            m_returnLine({lineId, docNo, GoodsSn(g), v(retail), v(costBefore), v(totalCost), v(qty), lineId,
                          v(amount), 0, v(retail), 0, v(amount), v(retail), "admin", 1, serials, color});
    }
    // Values go by position, in the order of the m_ledger columns. The last five are stock after
    // the row twice, its value after, then quantity and value before it.
    m_ledger({flag,
              docNo,
              m_date,
              GoodsSn(g),
              goodsName(g),
              QString("SP%1").arg(g + 1),
              QStringLiteral("个"),
              QString("M%1-%2").arg(g % 97).arg(g % 13),
              "",
              "",
              serials,
              v(sale ? retail : amount / qty),
              v(ledgerQty),
              v(ledgerAmount),
              v(ledgerAmount),
              v(profit),
              1,
              0,
              v(sale ? retail : amount / qty),
              0,
              v(retail),
              v(costBefore),
              v(totalCost),
              v(qty),
              "",
              kUser,
              "admin",
              kWarehouses[w],
              kWarehouseNames[w],
              party,
              partyName,
              v(ps.s.avg),
              "admin",
              m_date,
              "",
              lineId ? QVariant(lineId) : QVariant(),
              "",
              v(ps.s.qty),
              v(ps.s.qty),
              v(ps.s.value),
              v(beforeQty),
              v(beforeValue)});
}

// Writes one row per warehouse. Must run while m_month holds only the movements of that month,
// that is, before the first movement of the next.
void History::closeMonth(const QString& month) {
    Inserter row("jxc_kcjs", {"js_rq", "ck_sn", "js_sl", "js_zje", "js_xssl", "js_xsje", "js_cgsl", "js_cgje",
                              "js_xslr", "js_xscb"});
    for (int w = 0; w < 3; ++w) {
        MonthFigures& m = m_month[w];
        row({month, kWarehouses[w], v(m.qty), v(m.value), v(m.soldQty), v(m.soldAmount), v(m.boughtQty),
             v(m.boughtAmount), v(m.profit), v(m.soldCost)});
        // The stock carries over; the movements of the month start again.
        m = MonthFigures{m.qty, m.value, {}, {}, {}, {}, {}, {}};
    }
}

// Runs after the last movement and writes the final state of each pair. The stock rows therefore
// agree with the last ledger row of the pair.
void History::writeStock() {
    Inserter stock("jxc_kcsp", {"g_sn", "ck_sn", "kc_sl", "kc_zsl", "kc_cbj", "kc_xssl"});
    QSqlQuery goods = PrepareSql("update jxc_goods set g_kc=?, g_pjjj=? where g_sn=?");
    for (int g = 0; g < m_sizes.goods; ++g) {
        Decimal qty, value;
        for (int w = 0; w < 3; ++w) {
            const PairState& ps = m_state[g * 3 + w];
            stock({GoodsSn(g), kWarehouses[w], v(ps.s.qty), v(ps.s.qty), v(ps.s.avg), v(ps.sold)});
            qty += ps.s.qty;
            value += ps.s.value;
        }
        // Average weighted by stock: 50 pieces worth 500 and 50 worth 600 give 1100 / 100 = 11.
        // Without stock the average is zero, which also avoids dividing by zero.
        const Decimal avg = qty > Decimal() ? value / qty : Decimal();
        ExecPrepared(goods, {v(qty), v(round3(avg)), GoodsSn(g)});
    }
    // One zero row per warehouse under a number no generated goods has, since GoodsSn starts at
    // 20000001.
    for (const QString& w : kWarehouses)
        stock({"00000000", w, 0, 0, 0, 0});
    Inserter serial("jxc_tkc", {"g_sn", "t_jhrq", "t_xlh", "t_sl", "ck_sn", "t_sele"});
    for (const Serial& s : m_serials)
        serial({GoodsSn(s.goods), s.date, s.number, s.inStock ? 1 : 0, kWarehouses[s.warehouse], 0});
}

// Fills the receivables and payables book on its own; its document numbers do not refer to
// History's documents. Rows are sorted by day first because each stores the party's running
// balance.
void accountHistory(std::mt19937& rng, int count) {
    struct Entry {
        int day;
        int kind; // 0 walk-in, 1 other customer, 2 supplier
        int party;
    };
    std::vector<Entry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Of every 30 entries 27 are walk-in sales, 2 are for account customers and 1 is for a
        // supplier.
        const int r = i % 30;
        const int kind = r < 27 ? 0 : r < 29 ? 1 : 2;
        entries.push_back({uniform(rng, 0, kDays - 1), kind,
                           kind == 0   ? 1
                           : kind == 1 ? uniform(rng, 2, 201)
                                       : uniform(rng, 2, 51)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.day < b.day; });
    Inserter row("jxc_ysyfk",
                 {"gl_djh", "k_rq", "k_fkfs", "k_yfje", "k_sfje", "k_qcje", "k_yhje", "k_ljje", "k_flag",
                  "k_type", "k_djlx", "k_djtxt", "k_note", "u_sn", "a_name", "k_ghskh"});
    // Keyed by supplier or not as well as by party, because customers and suppliers share numbers
    // such as 100002.
    std::map<std::pair<int, int>, Decimal> balances;
    int n = 10001;
    for (const Entry& e : entries) {
        const bool supplier = e.kind == 2;
        const Decimal due = cents(rng, 2000, 80000);
        // The walk-in customer pays on the spot; account customers and suppliers now and then not.
        const Decimal paid = e.kind == 0 || uniform(rng, 0, 3) ? due : Decimal();
        Decimal& b = balances[{supplier ? 1 : 0, e.party}];
        // Only an unpaid document moves the balance, which happens for one in four entries of
        // account customers and suppliers. An unpaid 300.00 raises it by 300.00.
        b += due - paid;
        const QString date = day(e.day);
        row({(supplier ? "CJ" : "XS") + QString::number(n++), date, QStringLiteral("现金"), v(due), v(paid),
             0, 0, v(b), 1, supplier ? "ghs" : "kh", supplier ? "CJ" : "XS",
             supplier ? QStringLiteral("采购进货单") : QStringLiteral("商品销售单"), "", "100001", "admin",
             QString::number(100000 + e.party)});
    }
    QSqlQuery kh = PrepareSql("update jxc_khxx set kh_lwje=? where kh_sn=?");
    QSqlQuery ghs = PrepareSql("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?");
    // The closing balances go into the party records, so these agree with the last row of each
    // party's book.
    for (const auto& [k, b] : balances)
        ExecPrepared(k.first ? ghs : kh, {v(b), QString::number(100000 + k.second)});
}

// Fills the cash and bank book, again apart from History's documents. Each account keeps its own
// running balance, which is why the entries are put in date order before any amount is added.
void cashHistory(std::mt19937& rng, int count) {
    struct Entry {
        int day;
        int account;
    };
    std::vector<Entry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Cash sales on the till; about three purchases a day paid through the bank.
        const int r = i % 100;
        const int account = r < 95 ? 0 : r < 97 ? 1 : 2;
        entries.push_back({uniform(rng, 0, kDays - 1), account});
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
        // Account 1 only pays out, and the other two only take in.
        balance[e.account] += amount;
        row({day(e.day), "XS" + QString::number(n++),
             e.account == 1 ? QStringLiteral("采购进货") : QStringLiteral("商品销售"), v(amount),
             v(balance[e.account]), "1", kUser, kWalkIn, "100001", QStringLiteral("主仓库"), names[e.account],
             "", "admin"});
    }
}
} // namespace

QString Today() {
    return kToday.toString("yyyy-MM-dd");
}
QString FirstDay() {
    return day(0);
}
// One day before the hot goods' busy year begins, so of their rows only the opening stock is older
// than this date.
QString BackDate() {
    return kToday.addDays(-366).toString("yyyy-MM-dd");
}
// A 2 and seven digits counted from 1: index 0 is 20000001, index 10 is 20000011.
QString GoodsSn(int index) {
    return QString("2%1").arg(index + 1, 7, 10, QChar('0'));
}

// Twenty goods in a fixed order. Generate tops up the stock of exactly these, so a benchmark that
// sells others may run out.
QStringList SaleGoods() {
    QStringList g;
    for (int i = 10; i < 20; ++i)
        g << GoodsSn(i); // phones, one serial each
    for (int i = 0; i < 10; ++i)
        g << GoodsSn(i); // the hot goods
    return g;
}

// The document kinds, as the programs install them at start.
void InstallKinds() {
    InstallDocKinds();
}

// Replaces the file at path and leaves the shop connected. The connection is opened by bare file
// name, so path has to be the file that name leads to; both callers here pass data/jxc.mdb of
// their folder. Without history the shop has master records and the stock of SaleGoods, but no
// movements.
void Generate(const QString& path, bool history, const Sizes& sizes) {
    InstallKinds();
    QFile::remove(path);
    if (!CreateEmptyDatabaseFile(path)) throw DbError("cannot create " + path);
    ConnectAccountDb("jxc.mdb");
    CreateShopTables();
    // A throw-away file: no journal, no syncing, and the big tables' indexes built once at the end
    // instead of row by row.
    RunSql("PRAGMA journal_mode=OFF");
    // Set before the transaction begins, since SQLite does not change the sync level inside one.
    // With no journal a failed run cannot be rolled back, so the file must be made anew.
    RunSql("PRAGMA synchronous=OFF");
    const QStringList bulk{"jxc_goodslist", "jxc_ysyfk", "jxc_xjyh",  "jxc_tkc",    "jxc_kcsp",
                           "jxc_jhd",       "jxc_jhsp",  "jxc_lsxsd", "jxc_lsxssp", "jxc_xsthd",
                           "jxc_xsthsp",    "jxc_log",   "jxc_goods", "jxc_kcjs"};
    QStringList indexes;
    for (const QString& table : bulk) {
        // The first statement is skipped and the rest are the table's indexes, whose position
        // gives the name to drop. Each table in bulk must be known to FindTableDef, as its result
        // is dereferenced at once.
        const QStringList ddl = TableDdl(*FindTableDef(table), false);
        for (int i = 1; i < ddl.size(); ++i) {
            indexes << ddl[i];
            RunSql("DROP INDEX " + QuoteIdent(QString("ix_%1_%2").arg(table).arg(i)));
        }
    }
    // A fixed seed, so repeated runs with the same sizes and standard library give the same shop
    // and timings can be compared.
    std::mt19937 rng(20261216);
    // One transaction around all rows; otherwise SQLite would commit after every single insert.
    Transaction t;
    masterRecords(sizes);
    if (history) {
        History(sizes, rng).run();
        accountHistory(rng, sizes.accountRows);
        cashHistory(rng, sizes.cashRows);
    }
    for (const QString& ix : indexes)
        RunSql(ix);
    // The goods of the benchmark sale have stock enough in both shops, so no stock question comes up.
    for (const QString& g : SaleGoods()) {
        // With a history the stock row is there and gets raised; without one nothing is updated
        // and the row is inserted. The extra 100000 goes into jxc_kcsp alone, not into g_kc or the
        // ledger.
        if (RunSqlCount("update jxc_kcsp set kc_sl=kc_sl+100000, kc_zsl=kc_zsl+100000 where g_sn=? and "
                        "ck_sn='100001'",
                        {g}) == 0)
            RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, '100001', "
                   "100000, 100000, 50, 0)",
                   {g});
    }
    t.commit();
}

// Fills args from the command line and returns false on an unknown option, after naming it. A
// round count that is not a number reads as 0 and becomes 1; options not given keep the value args
// came with, except dataDir, which is set here.
bool ParseBenchArgs(int argc, char** argv, BenchArgs& args) {
    args.dataDir = QDir::currentPath() + "/bench-data";
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--data="))
            args.dataDir = QDir(a.mid(7)).absolutePath();
        else if (a.startsWith("--rounds="))
            args.rounds = std::max(1, a.mid(9).toInt());
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

// Must run before OpenShopCopy: it makes the folder and removes the old shop file, and QFile::copy
// does not overwrite an existing one. The -wal and -shm files go too, because SQLite would
// otherwise find a log left by another database beside the new one.
void PrepareShopFolder(const QString& dataDir, const QString& name) {
    InstallKinds();
    const QString folder = dataDir + "/" + name;
    QDir().mkpath(folder + "/data");
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(folder + "/data/jxc.mdb" + suffix);
    SetProgramFolder(folder);
}

// Connects the benchmark to its own copy, so its writes never reach the pristine file. An existing
// pristine file is taken as it is; after a change to the generator it must be deleted to be made
// again.
void OpenShopCopy(const QString& dataDir, const QString& name) {
    InstallKinds();
    const QString pristine = dataDir + "/big.pristine.mdb";
    const QString db = dataDir + "/" + name + "/data/jxc.mdb";
    if (!QFile::exists(pristine)) {
        std::fprintf(stderr, "generating the five-year shop at %s ...\n", qPrintable(pristine));
        Generate(db, true);
        // Brings anything still in the write-ahead log into the main file and leaves log mode, so
        // that copying this single file copies the whole database.
        RunSql("PRAGMA wal_checkpoint(TRUNCATE)");
        RunSql("PRAGMA journal_mode=DELETE");
        CloseShop();
        QFile::copy(db, pristine);
    } else {
        QFile::copy(pristine, db);
    }
    ConnectAccountDb(QStringLiteral("jxc.mdb"));
}

} // namespace shopgen

namespace shopgen {

// Variant for shops that need extra rows. fill runs only when the pristine file is missing, on an
// empty shop or on a copy of fromShop, and its result is kept for later runs. A changed fill
// therefore takes effect only once the pristine file is deleted.
void OpenShopCopy(const QString& folder, const QString& pristine, const QString& fromShop,
                  const std::function<void()>& fill) {
    InstallKinds();
    const QString file = folder + "/data/jxc.mdb";
    QFile::remove(file);
    QFile::remove(file + "-wal");
    if (QFile::exists(pristine)) {
        QFile::copy(pristine, file);
        ConnectAccountDb("jxc.mdb");
        return;
    }
    if (fromShop.isEmpty())
        Generate(file, false);
    else {
        QFile::copy(fromShop, file);
        ConnectAccountDb("jxc.mdb");
    }
    fill();
    RunSql("PRAGMA wal_checkpoint(TRUNCATE)");
    RunSql("PRAGMA journal_mode=DELETE");
    ConnectAccountDb("jxc.mdb");
    QFile::copy(file, pristine);
}

// The data module's slots on the connection are closed before the connection itself. The module
// may not exist yet, hence the check.
void CloseShop() {
    if (F_DataModule) F_DataModule->closeSlots(kMainConn);
    QSqlDatabase::database(kMainConn).close();
}

// SQLite's page cache belongs to the connection, so the next query after this reads its pages
// anew. The operating system's file cache is not cleared, so cold here means cold for the program
// only.
void ReopenForColdLeg() {
    CloseShop();
    ConnectAccountDb(QStringLiteral("jxc.mdb"));
}

// Prints one line with fields split by bars. A ratio of zero or less means there was no
// measurement and shows as a dash. The unrounded ratio is compared, so 2.004 against a target of 2
// prints as 2.00 NOT MET.
void PrintFigure(const QString& what, double cold, double warm, double target) {
    auto cell = [target](double r) {
        if (r <= 0) return QStringLiteral("-");
        return QString::asprintf("%.2f %s", r, r <= target ? "met" : "NOT MET");
    };
    std::printf("figure|%s|%s|%s|<= %.1f\n", qPrintable(what), qPrintable(cell(cold)), qPrintable(cell(warm)), target);
    // Flushed at once, so the figure is out even if the program fails later.
    std::fflush(stdout);
}

} // namespace shopgen
