// The purchase-sale-stock summary over two months: the detail list's movements and running stock,
// the summary per month and for both against the ledger's own figures, the closing stock of a period
// ending today against the warehouses, two operators at once, and a cancelled approval.
#include "core/jxctj.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "session.h"
#include "twomonths.h"
#include <QMap>

using namespace inventory;

namespace {
struct Figures {
    Decimal open, openValue, in, inValue, out, outValue, close, closeValue;
    QStringList text() const {
        QStringList t;
        for (Decimal d : {open, openValue, in, inValue, out, outValue, close, closeValue})
            t << d.toString();
        return t;
    }
};

class Summary : public TwoMonthsShop {
protected:
    static QMap<QString, QStringList> summary(const QString& from, const QString& to, bool periodOnly,
                                              const QString& key = "N") {
        JxcQuery q{from, to, "-1", "", key, periodOnly};
        const SourceRows r = JxcSummary(q);
        QMap<QString, QStringList> out;
        for (int i = 0; i < r.rows.size(); ++i) {
            QStringList t;
            for (const char* f :
                 {"hz_kc", "hz_kczje", "hz_rksl", "hz_rkzje", "hz_cksl", "hz_ckzje", "hz_glkc", "hz_glkczje"})
                t << Decimal::fromVariant(r.value(i, f)).toString();
            out[r.value(i, "g_sn").toString()] = t;
        }
        return out;
    }

    // The same figures walked from the ledger row by row: the last row of each warehouse before the
    // period and at its end (for a period ending today the warehouses' stock), and the movements in it
    // by their sides.
    static Figures fromLedger(const QString& goods, const QString& from, const QString& to) {
        Figures f;
        QMap<QString, QPair<Decimal, Decimal>> before, atEnd;
        const QList<QStringList> r =
            rows("select ck_sn, gl_kdrq, gl_flag, gl_sl, gl_je, gl_kc, gl_kczje from "
                 "jxc_goodslist where g_sn=? order by gl_kdrq, id",
                 {goods});
        for (const QStringList& row : r) {
            const QString day = row[1].left(10);
            const Decimal qty = Decimal::fromString(row[3]), amount = Decimal::fromString(row[4]);
            const QPair<Decimal, Decimal> running{Decimal::fromString(row[5]), Decimal::fromString(row[6])};
            if (day < from) before[row[0]] = running;
            if (day <= to) atEnd[row[0]] = running;
            if (day < from || day > to) continue;
            const QString flag = row[2];
            if (flag == "qc" || flag == "pd") {
                f.in += qty;
                f.inValue += amount;
            } else if (flag == "cj" || flag == "xt" || flag == "by" || (flag == "db" && qty > Decimal())) {
                f.in += qty.abs();
                f.inValue += amount.abs();
            } else {
                f.out += qty.abs();
                f.outValue += amount.abs();
            }
        }
        for (const auto& p : before) {
            f.open += p.first;
            f.openValue += p.second;
        }
        for (const auto& p : atEnd) {
            f.close += p.first;
            f.closeValue += p.second;
        }
        // Up to today the warehouses' own stock is the closing stock.
        if (to >= "2026-12-16") {
            f.close = Decimal::fromString(value("select sum(kc_zsl) from jxc_kcsp where g_sn=?", {goods}));
            f.closeValue =
                Decimal::fromString(value("select sum(kc_zsl*kc_cbj) from jxc_kcsp where g_sn=?", {goods}));
        }
        return f;
    }
    // "kind rksl cksl gl_kc" per detail row of the goods in the warehouse.
    static QStringList detail(const QString& goods, const QString& wh, const QString& from = "2026-11-01",
                              const QString& to = "2026-12-16") {
        const SourceRows r = JxcDetail({from, to, wh, "", goods, false});
        QStringList out;
        for (int i = 0; i < r.rows.size(); ++i)
            out << QStringList{r.value(i, "djlx").toString(),
                               Decimal::fromVariant(r.value(i, "rksl")).toString(),
                               Decimal::fromVariant(r.value(i, "cksl")).toString(),
                               Decimal::fromVariant(r.value(i, "gl_kc")).toString()}
                       .join(' ');
        return out;
    }
};
} // namespace

TEST_F(Summary, EachMonthAndBothAgainstTheLedger) {
    struct Case {
        const char* name;
        QString from, to;
        QStringList n1, n2; // opening, in, out, closing quantities
    };
    const QList<Case> cases = {
        {"November", "2026-11-01", "2026-11-30", {"0", "5", "2", "3"}, {"0", "30", "0", "30"}},
        {"December to today", "2026-12-01", "2026-12-16", {"3", "1", "0", "4"}, {"30", "0", "8", "22"}},
        {"both months", "2026-11-01", "2026-12-16", {"0", "6", "2", "4"}, {"0", "30", "8", "22"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, QStringList> s = summary(c.from, c.to, false);
        ASSERT_EQ(s.keys(), (QStringList{"N1", "N2"}));
        for (const QString& g : {QStringLiteral("N1"), QStringLiteral("N2")}) {
            SCOPED_TRACE(g.toStdString());
            EXPECT_EQ(s[g].join(' ').toStdString(),
                      fromLedger(g, c.from, c.to).text().join(' ').toStdString());
            const QStringList& q = g == "N1" ? c.n1 : c.n2;
            EXPECT_EQ((QStringList{s[g][0], s[g][2], s[g][4], s[g][6]}), q);
        }
    }
    // A period ending today closes on what the warehouses hold, also counting only the goods that
    // moved: N1 moved in 配件仓库 alone and still closes on both warehouses' stock.
    const QMap<QString, QStringList> now = summary("2026-12-01", "2026-12-16", true);
    EXPECT_EQ(now["N1"][0], "3");
    for (const QString& g : {QStringLiteral("N1"), QStringLiteral("N2")}) {
        EXPECT_EQ(now[g][6], num("select sum(kc_zsl) from jxc_kcsp where g_sn=?", {g}));
        EXPECT_EQ(now[g][7], num("select sum(kc_zsl*kc_cbj) from jxc_kcsp where g_sn=?", {g}));
    }
}

TEST_F(Summary, PeriodOnlyKeepsGoodsThatMoved) {
    // N1 did not move in the week after the return: listed with its stock unless "统计本期".
    const QMap<QString, QStringList> all = summary("2026-12-04", "2026-12-09", false);
    EXPECT_EQ(all["N1"], (QStringList{"4", all["N1"][1], "0", "0", "0", "0", "4", all["N1"][1]}));
    EXPECT_EQ(summary("2026-12-04", "2026-12-09", true).keys(), (QStringList{"N2"}));
}

TEST_F(Summary, TwoOperatorsBuildTheirOwnRows) {
    summary("2026-11-01", "2026-11-30", false);
    const QList<QStringList> mine =
        rows("select g_sn, hz_glkc from jxc_jxchz where a_name='admin' order by id");
    session().CurOperName = "clerk";
    const QMap<QString, QStringList> theirs = summary("2026-12-01", "2026-12-16", false);
    EXPECT_EQ(theirs["N2"][6], "22");
    EXPECT_EQ(rows("select g_sn, hz_glkc from jxc_jxchz where a_name='admin' order by id"), mine);
    session().CurOperName = "admin";
    EXPECT_EQ(summary("2026-11-01", "2026-11-30", false)["N2"][6], "30");
    EXPECT_EQ(value("select count(*) from jxc_jxchz where a_name='clerk'").toInt() > 0, true);
}

TEST_F(Summary, DetailListAndCancelledApproval) {
    EXPECT_EQ(detail("N2", A),
              (QStringList{QStringLiteral("期初数 20 0 20"), QStringLiteral("采购入库单 10 0 30"),
                           QStringLiteral("商品销售单 0 5 25"), QStringLiteral("商品报损 0 2 23"),
                           QStringLiteral("采购退货单 0 1 22")}));
    EXPECT_EQ(detail("N1", B),
              (QStringList{QStringLiteral("库存调拨入库 1 0 1"), QStringLiteral("商品销售单 0 1 0"),
                           QStringLiteral("顾客退货单 1 0 1")}));
    // The sale cancelled from the list: gone, and the stock after it rebuilt.
    const JxcCancelResult r =
        JxcCancelApproval("XS26120510001", [](const QString&, const QString&) { return true; });
    ASSERT_TRUE(r.applies);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_EQ(detail("N2", A),
              (QStringList{QStringLiteral("期初数 20 0 20"), QStringLiteral("采购入库单 10 0 30"),
                           QStringLiteral("商品报损 0 2 28"), QStringLiteral("采购退货单 0 1 27")}));
    // A refusal leaves everything as it was; a number of no listed kind does nothing.
    const JxcCancelResult again =
        JxcCancelApproval("XS26120510001", [](const QString&, const QString&) { return true; });
    EXPECT_TRUE(again.applies);
    EXPECT_FALSE(again.outcome.ok);
    EXPECT_FALSE(JxcCancelApproval("", {}).applies);
    EXPECT_FALSE(JxcCancelApproval("DH26112610001", {}).applies);
}

// Each movement kind on its side with the sign the list shows it with; the class is matched exactly.
TEST_F(Summary, KindsSidesAndClass) {
    struct Case {
        const char* flag;
        double qty;
        QString label, in, out;
    };
    const QList<Case> cases = {
        {"xs", -1, QStringLiteral("顾客退货单"), "1", "0"},
        {"pd", -2, QStringLiteral("库存盘点单"), "-2", "0"},
        {"db", 1, QStringLiteral("库存调拨入库"), "1", "0"},
        {"cf", -1, QStringLiteral("被拆分出库"), "0", "1"},
        {"kb", 1, QStringLiteral("捆绑入库"), "1", "0"},
        {"dh", 1, QStringLiteral("积分换赠品"), "0", "1"},
        {"lt", -1, QStringLiteral("部门退回单"), "1", "0"},
        {"wt", -3, QStringLiteral("外发配料调整"), "0", "3"},
    };
    for (const Case& c : cases)
        ledgerRow(c.flag, QStringLiteral("ZZ") + c.flag, "N1", A, "2026-12-12", c.qty, 0, 10);
    // An opening row of nothing is no movement.
    ledgerRow("qc", "", "N1", A, "2026-12-12", 0, 0, 10);
    const QStringList listed = detail("N1", A, "2026-12-12", "2026-12-12");
    ASSERT_EQ(listed.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(listed[i], QStringList({cases[i].label, cases[i].in, cases[i].out, "0"}).join(' '))
            << cases[i].flag;

    // N2 in the parent class, N1 in its child: the parent lists N2 alone.
    RunSql("update jxc_goods set gc_sn='01' where g_sn='N2'");
    RunSql("update jxc_goods set gc_sn='0101' where g_sn='N1'");
    JxcQuery q{"2026-11-01", "2026-12-16", "-1", "01", "N", false};
    const SourceRows s = JxcSummary(q);
    ASSERT_EQ(s.rows.size(), 1);
    EXPECT_EQ(s.value(0, "g_sn").toString(), "N2");
    const SourceRows d = JxcDetail(q);
    for (int i = 0; i < d.rows.size(); ++i)
        EXPECT_EQ(d.value(i, "g_sn").toString(), "N2");
}
