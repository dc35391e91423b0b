/*
 * Makes a document's line totals meet the amount actually paid, with the same code for purchases
 * and sales. The two public functions hand a table description to balance, which reads cs_xsjgts
 * and runs one of two methods in a transaction. pseudoLine writes the difference to one extra line
 * and leaves the header alone. spread lowers the ordinary lines in memory, derives their prices
 * and tax again, then writes the changed lines and the header amounts.
 */
#include "balancing.h"
#include "dataaccess.h"
#include "defaults.h"
#include "goodscodes.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "transaction.h"
#include <algorithm>
#include <vector>

using namespace postings;

namespace {
const QString& kPseudoGoods = kPseudoGoodsSn;

// These names are joined into the SQL text, so they must stay constants; document data is bound as
// parameters. kPurchase and kSales fill the members by position, so a new member needs its value
// at the same place in both.
struct LineCols {
    QString headerTable, lineTable, numberCol, dueCol, paidCol;
    QString zje, qty, tax, taxdj, dj, je, taxje;
    bool sales;
};

const LineCols kPurchase{"jxc_jhd", "jxc_jhsp", "j_sn",  "j_yfje", "j_sfje",   "jh_zje", "jh_sl",
                         "jh_tax",  "jh_taxdj", "jh_dj", "jh_je",  "jh_taxje", false};
const LineCols kSales{"jxc_lsxsd", "jxc_lsxssp", "gl_djh", "ls_yfje", "ls_sfje",  "ls_zje", "ls_sl",
                      "ls_tax",    "ls_taxdj",   "ls_dj",  "ls_je",   "ls_taxje", true};

// zje leads: spread changes only this amount, and recomputePrices derives taxdj, dj, je and taxje
// from it.
struct Line {
    qint64 id;
    Decimal qty, zje, tax, dzl, taxdj, dj, je, taxje;
    bool takesPart;
    bool changed = false;
};

// Works backwards from the line total. With zje 226, qty 2, dzl 1 and tax 13, taxdj is 226 / 2 =
// 113, dj is 113 / 1.13 = 100, je is 200 and taxje is 26.
void recomputePrices(std::vector<Line>& lines) {
    for (Line& l : lines) {
        if (l.takesPart) {
            // Both factors are above zero: takesPart requires a positive quantity, and spread
            // replaces a dzl of zero or less by 1.
            const Decimal base = l.dzl * l.qty;
            const Decimal taxdj = DivRound3(l.zje, base);
            const Decimal dj = DivRound3(taxdj, Decimal(1) + l.tax / Decimal(100));
            if (taxdj != l.taxdj || dj != l.dj) l.changed = true;
            l.taxdj = taxdj;
            l.dj = dj;
        }
        // A gift keeps its prices, but its amounts are still derived from them. taxje is the
        // remainder, so je and taxje add up to zje even when dj was rounded.
        if (l.qty > Decimal()) {
            const Decimal je = l.dj * l.qty;
            const Decimal taxje = l.zje - je;
            if (je != l.je || taxje != l.taxje) l.changed = true;
            l.je = je;
            l.taxje = taxje;
        }
    }
}

Decimal total(const std::vector<Line>& lines) {
    Decimal s;
    for (const Line& l : lines)
        s += l.zje;
    return s;
}

// The difference is signed: 90 paid on 100 due gives a line of -10. Tax is zero, so the amount
// before tax equals the line total.
void pseudoLine(const LineCols& c, const QString& docNo, Decimal difference) {
    if (!GetSqlValue("select 1 from " + c.lineTable + " where " + c.numberCol + "=? and g_sn=? limit 1",
                     {docNo, kPseudoGoods})
             .isEmpty()) {
        // The ledger copies the amount before tax: it has to follow the line total.
        RunSql("update " + c.lineTable + " set " + c.zje + "=?, " + c.je + "=? where " + c.numberCol +
                   "=? and g_sn=?",
               {Val(difference), Val(difference), docNo, kPseudoGoods});
        return;
    }
    const QString op = session().CurOperName;
    if (!c.sales) {
        RunSql(
            "insert into jxc_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name, g_xlh, jh_je, jh_tax, jh_taxdj, "
            "jh_taxje, jh_rksl) values (?, 0, 0, ?, ?, ?, '', ?, 0, 0, 0, 0)",
            {docNo, Val(difference), kPseudoGoods, op, Val(difference)});
    } else {
        RunSql("insert into jxc_lsxssp (gl_djh, ls_dj, ls_sl, ls_zje, g_sn, a_name, ls_dzl, ls_zhje, t_zp, "
               "ghs_sn, "
               "g_xlh, ls_je, ls_tax, ls_taxdj, ls_taxje, ls_cksl, ls_lsj) "
               "values (?, 0, 0, ?, ?, ?, 1, 0, '', ?, '', ?, 0, 0, 0, 0, 0)",
               {docNo, Val(difference), kPseudoGoods, op, GetDefaultSupplierSn(), Val(difference)});
    }
}

void spread(const LineCols& c, const QString& docNo, Decimal paid, Decimal due) {
    std::vector<Line> lines;
    {
        const QString cols = "id, " + c.qty + ", " + c.zje + ", " + c.tax + ", " +
                             (c.sales ? QStringLiteral("ls_dzl") : QStringLiteral("1")) + ", " + c.taxdj +
                             ", " + c.dj + ", " + c.je + ", " + c.taxje + ", " +
                             (c.sales ? QStringLiteral("coalesce(t_zp,'')") : QStringLiteral("''"));
        QSqlQuery q = SelectSql(
            "select " + cols + " from " + c.lineTable + " where " + c.numberCol + "=? order by id", {docNo});
        while (q.next()) {
            Line l;
            l.id = q.value(0).toLongLong();
            l.qty = Dec(q, 1);
            l.zje = Dec(q, 2);
            l.tax = Dec(q, 3);
            l.dzl = Dec(q, 4);
            // A line without a discount factor is sold at its full price.
            if (l.dzl <= Decimal()) l.dzl = Decimal(1);
            l.taxdj = Dec(q, 5);
            l.dj = Dec(q, 6);
            l.je = Dec(q, 7);
            l.taxje = Dec(q, 8);
            // Gifts and goods taken back do not take part.
            l.takesPart = l.qty > Decimal() && q.value(9).toString().isEmpty();
            lines.push_back(l);
        }
    }
    const long long k = std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.takesPart; });
    // The header stays unchanged too. k divides the difference below, so zero must not get past
    // here.
    if (k == 0) return;

    const Decimal limit = Decimal::fromString("0.4");
    Decimal s = due;
    if (s > paid) {
        // Example with 90 paid on 100 due and lines of 60, 38 and 2: the share is 3.333, which the
        // third line cannot take, so the total becomes 93.334. The next share, 1.111, fits all
        // three and leaves 55.556, 33.556 and 0.889, together 90.001. That is within the limit,
        // and the residual step takes the last 0.001 off the largest line.
        while (s - paid > limit) {
            const Decimal share = DivRound3(s - paid, Decimal((long long)k));
            bool changed = false;
            if (share > Decimal()) {
                for (Line& l : lines) {
                    // A line smaller than the share is passed over, so no round makes a total
                    // negative.
                    if (l.takesPart && l.zje >= share) {
                        l.zje -= share;
                        l.changed = changed = true;
                    }
                }
            }
            // No line can take the share (or the share rounds to nothing): another round would change
            // nothing either, so the rest goes to the residual below.
            if (!changed) break;
            recomputePrices(lines);
            s = total(lines);
        }

        // Whatever the rounds left (at most 0.4, a rounding overshoot, or what no line could take)
        // goes onto the largest line, so the lines add up to exactly what was paid.
        Decimal residual = total(lines) - paid;
        if (!residual.isZero()) {
            std::vector<Line*> order;
            for (Line& l : lines)
                if (l.takesPart) order.push_back(&l);
            std::stable_sort(order.begin(), order.end(),
                             [](const Line* a, const Line* b) { return a->zje > b->zje; });
            for (Line* l : order) {
                if (residual.isZero()) break;
                // The rounds went below the payment, so the largest line gets the whole amount
                // back.
                if (residual < Decimal()) {
                    l->zje -= residual;
                    residual = Decimal();
                } else if (l->zje > Decimal()) {
                    // A line gives at most its own total; what is left moves on to the next
                    // largest.
                    const Decimal take = std::min(residual, l->zje);
                    l->zje -= take;
                    residual -= take;
                } else {
                    continue;
                }
                l->changed = true;
            }
            recomputePrices(lines);
        }
        s = total(lines);
    }

    Stmt update("update " + c.lineTable + " set " + c.zje + "=?, " + c.taxdj + "=?, " + c.dj + "=?, " + c.je +
                "=?, " + c.taxje + "=? where id=?");
    for (const Line& l : lines)
        if (l.changed) update.run({Val(l.zje), Val(l.taxdj), Val(l.dj), Val(l.je), Val(l.taxje), l.id});
    // The header records what was received; its due amount is what the lines now add up to (the two
    // differ only when the lines could not absorb the whole difference).
    const Decimal recordedPaid = s > paid ? paid : s;
    RunSql("update " + c.headerTable + " set " + c.dueCol + "=?, " + c.paidCol + "=? where " + c.numberCol +
               "=?",
           {Val(s), Val(recordedPaid), docNo});
}

void balance(const LineCols& c, const QString& docNo, Decimal paid, Decimal due) {
    const QString method = SysParam("cs_xsjgts").trimmed();
    if (method != QLatin1String("0") && method != QLatin1String("1")) return;
    // Lines and header are stored together, because the header's due amount must remain the sum of
    // the lines.
    Transaction t;
    if (method == QLatin1String("1"))
        pseudoLine(c, docNo, paid - due);
    else
        spread(c, docNo, paid, due);
    t.commit();
}
} // namespace

void BalancePurchaseLines(const QString& docNo, Decimal paid, Decimal due) {
    balance(kPurchase, docNo, paid, due);
}

void BalanceSalesLines(const QString& docNo, Decimal received, Decimal due) {
    balance(kSales, docNo, received, due);
}
