/*
 * Brings sales lines in from a workbook in two steps with a review between them. ReadSalesWorkbook
 * checks each non-blank row and stages it, refused ones included, with its mark in ghs_sn and its
 * message in ts_note. StagedImportRows shows the result, and ImportSalesLines then inserts the
 * rows marked OK or warning into the sale and clears the scratch rows. The counts from the reading
 * must be handed on to the import, which uses them for its empty check and its summary.
 */
#include "spxs_import.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "salesutil.h"
#include "settingscache.h"
#include "sheets.h"
#include "spxs.h"
#include "spxs_add.h"
#include "textutil.h"
#include "transaction.h"

namespace sales {

using namespace util;

namespace {
// Columns read by position (A = 0).
constexpr int kColGoods = 0, kColName = 1, kColPrice = 5, kColDiscount = 6, kColQty = 7, kColSerial = 9;

// The three refusal messages for one column, so that quantity, price and discount can share the
// same checks.
struct NumberTexts {
    QString empty, notNumber, notPositive;
};

// A number cell of the row: refused when empty, not a number or not above 0.
bool readNumber(const QString& cell, const NumberTexts& t, Decimal* out, ImportCheck* c) {
    // The output is written only when all three checks pass; a refused cell leaves it at its
    // earlier value and sets the mark and the note instead.
    if (cell.isEmpty()) {
        c->mark = kImportRefused;
        c->note = t.empty;
        return false;
    }
    bool ok = false;
    const Decimal d = Decimal::fromString(cell, &ok);
    if (!ok) {
        c->mark = kImportRefused;
        c->note = t.notNumber;
        return false;
    }
    if (d <= Decimal()) {
        c->mark = kImportRefused;
        c->note = t.notPositive;
        return false;
    }
    *out = d;
    return true;
}
} // namespace

// The checks run in the order goods, serial, quantity, price, discount, name. Each refusal returns
// at once, so the note names the first problem only.
ImportCheck CheckImportRow(const ImportCells& cells, const QString& warehouseSn) {
    ImportCheck c;
    QString name;
    bool found = false;
    if (!cells.goodsSn.isEmpty()) {
        // The join asks for a stock row in this warehouse, so goods that are in the catalogue but
        // have no such row are also reported as not existing.
        QSqlQuery g = SelectSql("select g.g_name from jxc_goods g inner join jxc_kcsp k on k.g_sn=g.g_sn and "
                                "k.ck_sn=? where g.g_sn=? order by g.id limit 1",
                                {warehouseSn, cells.goodsSn});
        found = g.next();
        if (found) name = ValueText(g.value(0)).trimmed();
    }
    if (!found) {
        c.mark = kImportRefused;
        c.note = QStringLiteral("商品不存在");
        return c;
    }
    // The serial is optional. When given, it must belong to these goods in this warehouse and have
    // a quantity left.
    if (!cells.serial.isEmpty() &&
        GetSqlValue("select 1 from jxc_tkc where ck_sn=? and g_sn=? and t_xlh=? and t_sl>0 limit 1",
                    {warehouseSn, cells.goodsSn, cells.serial})
            .isEmpty()) {
        c.mark = kImportRefused;
        c.note = QStringLiteral("串号不存在");
        return c;
    }
    // The chain stops at the first bad number, and values read before it stay in the result:
    // quantity 3 with price "abc" keeps the 3, while price and discount keep their defaults.
    if (!readNumber(cells.qty,
                    {QStringLiteral("数量不能为空"), QStringLiteral("数量必须是数字"),
                     QStringLiteral("数量不能为零或负数")},
                    &c.qty, &c) ||
        !readNumber(cells.price,
                    {QStringLiteral("单价不能为空"), QStringLiteral("单价必须是数字"),
                     QStringLiteral("单价不能为零或负数")},
                    &c.price, &c) ||
        !readNumber(cells.discount,
                    {QStringLiteral("打折率不能为空"), QStringLiteral("打折率必须是数字"),
                     QStringLiteral("打折率不能为零或负数")},
                    &c.discount, &c))
        return c;
    // This comes last, so a warning is given only to a row that passed every other check. The
    // comparison is exact, and an empty name cell counts as different too.
    if (name != cells.goodsName) {
        c.mark = kImportWarning;
        c.note = QStringLiteral("商品名称和编号不一致");
    }
    return c;
}

bool ReadSalesWorkbook(const QString& path, const QString& warehouseSn, ImportCounts* counts,
                       QString* error) {
    SheetTable sheet;
    QString readError;
    OpenExcelConn(path);
    const bool ok = ReadExcelConn(&sheet, &readError);
    // Closed before the result is looked at, so that a failed reading closes the workbook as well.
    CloseExcelConn();
    if (!ok) {
        if (error) *error = readError;
        return false;
    }
    // Nothing in the database has been touched up to here, so an unreadable file leaves the
    // earlier scratch rows in place.
    ImportCounts n;
    Transaction t;
    // A second reading replaces the rows of the first, so the review and the counts are of one file.
    ClearTempLines();
    for (const QStringList& row : sheet.rows) {
        ImportCells cells;
        // value() gives an empty string for a column past the end of a short row, so rows of
        // uneven length need no length check.
        cells.goodsSn = row.value(kColGoods).trimmed();
        cells.goodsName = row.value(kColName).trimmed();
        cells.price = row.value(kColPrice).trimmed();
        cells.discount = row.value(kColDiscount).trimmed();
        cells.qty = row.value(kColQty).trimmed();
        cells.serial = row.value(kColSerial).trimmed();
        // Only the six cells in use decide whether a row is blank; text in another column alone
        // does not make it a goods row.
        if (cells.goodsSn.isEmpty() && cells.goodsName.isEmpty() && cells.price.isEmpty() &&
            cells.discount.isEmpty() && cells.qty.isEmpty() && cells.serial.isEmpty())
            continue;
        ++n.rows;
        const ImportCheck c = CheckImportRow(cells, warehouseSn);
        if (c.mark == kImportRefused) ++n.refused;
        if (c.mark == kImportWarning) ++n.warnings;
        // Quantity 3 at price 100 and discount 0.9 gives 270. A refused row is totalled from
        // whatever numbers were read before the refusal.
        const Decimal total = RoundAmount(c.qty * c.price * c.discount);
        RunSql(
            "insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zje, ts_note, ghs_sn, a_name, g_xlh) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {cells.goodsSn, V(c.price), V(c.qty), V(c.discount), V(total), c.note, c.mark, op(),
             cells.serial});
    }
    t.commit();
    if (counts) *counts = n;
    return true;
}

QSqlQuery StagedImportRows() {
    // The left join keeps rows whose goods code is unknown, so the review can show them with their
    // note and an empty name.
    return SelectSql(
        "select t.id, t.ghs_sn, t.g_sn, g.g_name, g.dw_name, g.gg_name, t.ts_dj, t.ts_dzl, t.ts_sl, "
        "t.ts_zje, t.g_xlh, t.ts_note from jxc_tempspxf t left join jxc_goods g on g.g_sn=t.g_sn "
        "where t.a_name=? order by t.id",
        {op()});
}

ImportResult ImportSalesLines(const QString& docNo, const QString& warehouseSn, const ImportCounts& counts) {
    ImportResult r;
    if (counts.rows == 0) {
        r.outcome = Outcome::refuse(kWorkbookEmpty);
        return r;
    }
    // Decides ls_cksl below: with cs_spck off it equals the sold quantity, with it on it starts at
    // 0.
    const bool issueNow = !StrIsTrue(SysParam("cs_spck"));
    Transaction t;
    // Refused rows are left out by their mark. The inner join also supplies the retail price,
    // which the reading did not stage.
    QSqlQuery q =
        SelectSql("select t.g_sn, t.ts_dj, t.ts_sl, t.ts_dzl, t.ts_zje, t.g_xlh, g.g_lsj from jxc_tempspxf t "
                  "inner join jxc_goods g on g.g_sn=t.g_sn where t.a_name=? and t.ghs_sn in (?, ?) "
                  "order by t.id",
                  {op(), kImportOk, kImportWarning});
    struct Row {
        QString goods, serial;
        QVariant price, qty, discount, total, retail;
    };
    // The rows are collected and the query finished first, so no result set on the scratch table
    // is open while costs are looked up and lines inserted.
    QList<Row> rows;
    while (q.next())
        rows << Row{ValueText(q.value(0)),
                    ValueText(q.value(5)),
                    q.value(1),
                    q.value(2),
                    q.value(3),
                    q.value(4),
                    q.value(6)};
    q.finish();
    for (const Row& row : rows) {
        // Imported lines carry their cost like every other line, so the sale's profit is true.
        const Decimal cost = GetCostPrice(row.goods, warehouseSn);
        const Decimal qty = Dv(row.qty);
        // The workbook has no tax column, so the tax is 0, the tax-inclusive price equals the
        // price, and the three amount columns all take the staged total.
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, a_name, g_xlh, ls_dj, ls_taxdj, ls_sl, ls_dzl, ls_zje, "
               "ls_zhje, ls_je, ls_tax, ls_taxje, t_zp, ls_lsj, ls_cksl, ls_cbj, ls_zcb) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', ?, ?, ?, ?)",
               {docNo, row.goods, op(), row.serial, row.price, row.price, row.qty, row.discount, row.total,
                row.total, row.total, V(Dv(row.retail)), issueNow ? row.qty : V(Decimal()), V(cost),
                V(RoundAmount(cost * qty))});
    }
    // This also removes the refused rows, so correcting them means reading the workbook again.
    ClearTempLines();
    t.commit();
    r.imported = int(rows.size());
    const QString gap = QStringLiteral("\r\n\r\n");
    // Failures are the rows read minus the rows inserted: 10 read and 8 inserted reports 2.
    r.outcome = Outcome::success(QStringLiteral("导入完毕") + gap + QStringLiteral("共") +
                                 QString::number(counts.rows) + QStringLiteral("条记录") + gap +
                                 QStringLiteral("成功导入") + QString::number(r.imported) +
                                 QStringLiteral("条") + gap + QStringLiteral("失败") +
                                 QString::number(counts.rows - r.imported) + QStringLiteral("条"));
    return r;
}

} // namespace sales
