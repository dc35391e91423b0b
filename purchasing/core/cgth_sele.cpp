/*
 * Loads one return line for editing, offers its serial numbers, then checks the edited values and
 * writes them. The mode of the target picks the table: the two staging modes work on the
 * operator's rows in jxc_tempspxf, the other two on jxc_thsp. WriteReturnLine settles the serials
 * first, then the quantity, the stock check and the amounts, because each step uses the result of
 * the one before.
 */
#include "cgth_sele.h"
#include "approval.h"
#include "cgjh.h"
#include "dataaccess.h"
#include "defaults.h"
#include "docentry.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"

namespace purchasing {

namespace {
QVariant V(Decimal d) {
    return d.toVariant();
}
QString op() {
    return session().CurOperName;
}
// Tells which table rowId belongs to: a scratch row when true, a line of jxc_thsp when false.
bool staged(ReturnLineMode m) {
    return m == ReturnLineMode::StageNew || m == ReturnLineMode::StageChange;
}

// The serials of the goods on the document's other lines, and, while staging, on the operator's
// other staged rows: one IMEI is one item and stands on one line only.
QStringList otherSerials(const ReturnLineTarget& t) {
    QStringList out;
    const auto collect = [&out](QSqlQuery q) {
        while (q.next())
            out += SplitSerialList(ValueText(q.value(0)));
    };
    // While staging, rowId is an id of jxc_tempspxf. Excluding it from jxc_thsp could hide an
    // unrelated line that happens to have the same id, so 0 is used there instead.
    const qint64 lineId = staged(t.mode) ? 0 : t.rowId;
    collect(SelectSql("select g_xlh from jxc_thsp where gl_djh=? and g_sn=? and id<>?",
                      {t.context.docNo, t.goodsSn, lineId}));
    if (staged(t.mode))
        collect(SelectSql("select g_xlh from jxc_tempspxf where a_name=? and g_sn=? and id<>?",
                          {op(), t.goodsSn, t.rowId}));
    return out;
}
} // namespace

// A code that matches none of the three, "cgth_add" among them, opens a new scratch row.
ReturnLineMode ReturnLineModeFromCode(const QString& code) {
    if (code == QLatin1String("cgth_modi")) return ReturnLineMode::StageChange;
    if (code == QLatin1String("cgth")) return ReturnLineMode::Entry;
    if (code == QLatin1String("cgth_modish")) return ReturnLineMode::Pending;
    return ReturnLineMode::StageNew;
}

LineValues OpenReturnLine(const ReturnLineTarget& t) {
    LineValues v;
    if (t.mode == ReturnLineMode::StageNew) {
        v.price = ProposedPrice(t.goodsSn);
        v.tax = Decimal::fromString(SysParam("cs_tax"));
        v.color =
            GetSqlValue("select color_name from jxc_goods where g_sn=? order by id limit 1", {t.goodsSn});
    } else {
        // Both selects list matching columns in the same order, so the reads by index below serve
        // either table. A staged row must also carry the operator's name. When no row is found, v
        // keeps its initial values.
        QSqlQuery q = SelectSql(
            staged(t.mode)
                ? "select ts_dj, ts_sl, g_xlh, ts_tax, ts_taxdj, color_name from jxc_tempspxf where "
                  "id=? and a_name=?"
                : "select th_dj, th_sl, g_xlh, th_tax, th_taxdj, color_name from jxc_thsp where id=?",
            staged(t.mode) ? QVariantList{t.rowId, op()} : QVariantList{t.rowId});
        if (q.next()) {
            v.price = Decimal::fromVariant(q.value(0));
            v.qty = Decimal::fromVariant(q.value(1));
            v.serials = ValueText(q.value(2));
            v.tax = Decimal::fromVariant(q.value(3));
            v.color = ValueText(q.value(5));
        }
    }
    ApplyTax(v);
    return v;
}

void ClearSerialTicks(const QString& goodsSn) {
    RunSql("update jxc_tkc set t_sele=0 where g_sn=?", {goodsSn});
}

QSqlQuery SerialsInStock(const QString& goodsSn, const QString& warehouseSn) {
    return SelectSql("select id, t_xlh from jxc_tkc where g_sn=? and ck_sn=? and t_sl>0 order by id",
                     {goodsSn, warehouseSn});
}

QString AppendSerials(const QString& memo, const QStringList& ticked) {
    // Compared line by line: "IMEI-1" is not in a memo holding only "IMEI-10".
    QString out = memo;
    QStringList have = MemoSerials(memo);
    // Each serial added also joins this list, so one ticked twice goes in once: memo "A" with A,
    // B, B ticked gives "A" and "B" on two lines.
    for (const QString& s : ticked) {
        if (s.isEmpty() || have.contains(s)) continue;
        have << s;
        if (!out.isEmpty() && !out.endsWith('\n')) out += '\n';
        out += s;
    }
    return out;
}

// Takes v by value, because the serials and the quantity are rewritten here before they are
// stored. All checks and questions come before the transaction opens, so no transaction waits on
// the operator's answer.
Outcome WriteReturnLine(const ReturnLineTarget& t, LineValues v) {
    if (v.qty <= Decimal()) return Outcome::refuse(QStringLiteral("退货数量不能为0或负数！"));
    const QString warehouse = t.context.warehouseSn;
    const QStringList serials = MemoSerials(v.serials);
    // Stays empty when the memo holds no serials; otherwise the joined list is put back below.
    v.serials.clear();
    if (!serials.isEmpty()) {
        const QStringList taken = otherSerials(t);
        for (const QString& s : serials)
            if (taken.contains(s))
                return Outcome::refuse(QStringLiteral("串号：") + s +
                                       QStringLiteral("\r\n\r\n已在本单其他商品中，不能重复添加！"));
        const QString list = serials.join(QStringLiteral("\r\n"));
        const QString absent = CheckSerialsInStock(list, t.goodsSn, warehouse).trimmed();
        // The text refused with is empty after a No, as the operator has just answered the
        // question and needs no further message.
        if (!absent.isEmpty() && !AskYesNo(QStringLiteral("串号：") + absent +
                                           QStringLiteral("\r\n在仓库中不存在。\r\n确定要通过退货操作，"
                                                          "把他们保存在仓库中吗？")))
            return Outcome::refuse(QString());
        // The serials overrule the typed quantity: 5 typed with 3 serials listed becomes 3. This
        // has to stand before the stock check and the amounts, which both use v.qty.
        v.qty = Decimal((long long)serials.size());
        v.serials = list;
    }
    const Decimal stock = Decimal::fromString(GetStockQty(warehouse, t.goodsSn));
    if (v.qty > stock) {
        if (!OnUnlessOff(SysParam("cs_kc")))
            return Outcome::refuse(QStringLiteral("库存数量小于退货数量，不能退货！"));
        if (!AskYesNo(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?")))
            return Outcome::refuse(QString());
    }
    // The taxed price comes from the caller and is not worked out again here. With price 100,
    // taxed price 113 and quantity 2, the goods amount is 200, the tax 26 and the total 226.
    const Decimal total = LineTotal(Decimal(1), v.taxPrice, v.qty);
    const Decimal amount = RoundDocAmount(v.price * v.qty);
    const Decimal taxAmount = RoundDocAmount((v.taxPrice - v.price) * v.qty);
    // The order follows the column lists of the insert and both updates below: total third,
    // serials fourth, colour last. Changing it here means changing all three statements, since the
    // values are bound by position.
    const QVariantList values{V(v.price), V(v.qty),      V(total),     v.serials, V(amount),
                              V(v.tax),   V(v.taxPrice), V(taxAmount), v.color};

    Transaction tr;
    switch (t.mode) {
    case ReturnLineMode::StageNew: {
        QVariantList p = values;
        // The operator goes in before the goods code, matching a_name, g_sn at the end of the
        // column list.
        p << op();
        RunSql("insert into jxc_tempspxf (ts_dj, ts_sl, ts_zje, g_xlh, ts_je, ts_tax, ts_taxdj, ts_taxje, "
               "color_name, a_name, g_sn, ts_dzl) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
               p << t.goodsSn);
        break;
    }
    case ReturnLineMode::StageChange:
        RunSql("update jxc_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, g_xlh=?, ts_je=?, ts_tax=?, ts_taxdj=?, "
               "ts_taxje=?, color_name=? where id=? and a_name=?",
               QVariantList(values) << t.rowId << op());
        break;
    case ReturnLineMode::Entry:
    case ReturnLineMode::Pending: {
        // A pending return's line may change only while the return is still pending; an entry line
        // is the operator's own.
        const QString guard =
            t.mode == ReturnLineMode::Entry
                ? QStringLiteral("a_name=?")
                : QStringLiteral("exists (select 1 from jxc_thd h where h.gl_djh=jxc_thsp.gl_djh "
                                 "and h.th_status=0)");
        QVariantList p = values;
        p << t.rowId;
        if (t.mode == ReturnLineMode::Entry) p << op();
        // The guard is part of the update itself, so a return approved after the editor was opened
        // matches no row and the change is refused, with no gap between check and write.
        const int n =
            RunSqlCount("update jxc_thsp set th_dj=?, th_sl=?, th_zje=?, g_xlh=?, th_je=?, th_tax=?, "
                        "th_taxdj=?, th_taxje=?, color_name=? where id=? and " +
                            guard,
                        p);
        if (n == 0) return Outcome::refuse(kDocumentGoneText);
        break;
    }
    }
    tr.commit();
    return Outcome::success();
}

} // namespace purchasing
