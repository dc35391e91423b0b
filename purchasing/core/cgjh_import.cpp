/*
 * Stages the rows of a purchase workbook for review and then copies the good ones into a receipt.
 * The read judges each row that is not blank and stores it with the verdict, refused rows
 * included, so the review can show why a row fails. The import takes the rows with status 0 and
 * builds its message from the counters of the read, so the ImportRun filled by the read has to be
 * handed to it unchanged.
 */
#include "cgjh_import.h"
#include "cgjh.h"
#include "dataaccess.h"
#include "docentry.h"
#include "session.h"
#include "sheets.h"
#include "transaction.h"
#include <QRegularExpression>

namespace purchasing {

namespace {
struct RowCheck {
    int status = 0;
    QString text = kImportOkText;
    Decimal price, qty;
};

// A cell read as a number: empty is "no value", anything else must be a plain decimal number.
bool number(const QString& cell, Decimal* out) {
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!plain.match(cell).hasMatch()) return false;
    bool ok = false;
    // The double serves only cells in exponent notation: 1.5e2 becomes 150.000000 and is then read
    // as a Decimal. Other cells are read from their own text and so pick up no binary rounding.
    const double d = cell.toDouble(&ok);
    if (!ok) return false;
    // A number beyond the range is refused with the cell, not read as another amount.
    *out = cell.contains(QLatin1Char('e'), Qt::CaseInsensitive)
               ? Decimal::fromString(QString::number(d, 'f', 6), &ok)
               : Decimal::fromString(cell, &ok);
    return ok;
}

// The first fatal finding of the row decides it; a differing name alone is a warning (status 1).
RowCheck checkRow(const QString& code, const QString& name, const QString& priceCell,
                  const QString& qtyCell) {
    RowCheck c;
    // Returns a copy of what was read so far, so a row refused for its price is still staged with
    // its quantity.
    auto fail = [&c](const QString& text) {
        c.status = 2;
        c.text = text;
        return c;
    };
    const QString goodsName = GetSqlValue(
        "select g_name from jxc_goods where g_sn=? and g_sn<>? order by id limit 1", {code, kPseudoGoodsSn});
    // Asked separately because an empty goodsName cannot tell missing goods from goods that have
    // no name.
    const bool exists =
        !code.isEmpty() &&
        !GetSqlValue("select 1 from jxc_goods where g_sn=? and g_sn<>? limit 1", {code, kPseudoGoodsSn})
             .isEmpty();
    if (!exists) return fail(QStringLiteral("商品不存在"));
    if (qtyCell.isEmpty()) return fail(QStringLiteral("数量不能为空"));
    if (!number(qtyCell, &c.qty)) return fail(QStringLiteral("数量不是数字"));
    if (c.qty <= Decimal()) return fail(QStringLiteral("数量不能为零或负数"));
    // An empty price cell is accepted and leaves the price at 0; an empty quantity was refused
    // above.
    if (!priceCell.isEmpty() && !number(priceCell, &c.price)) return fail(QStringLiteral("单价不是数字"));
    if (c.price < Decimal()) return fail(QStringLiteral("单价不能为负数"));
    if (name != goodsName) {
        c.status = 1;
        c.text = QStringLiteral("商品名称和编号不一致");
    }
    return c;
}

// A row may be shorter than the columns read; a cell beyond its end counts as empty.
QString cell(const QStringList& row, int i) {
    return i < row.size() ? row[i].trimmed() : QString();
}
} // namespace

bool ReadPurchaseWorkbook(const QString& path, ImportRun* run) {
    *run = ImportRun{};
    SheetTable sheet;
    QString error;
    OpenExcelConn(path);
    const bool ok = ReadExcelConn(&sheet, &error);
    // Closed before the result is tested, so a failed read closes the workbook too.
    CloseExcelConn();
    if (!ok) return false;
    Transaction t;
    ClearScratchRows();
    const QString op = session().CurOperName;
    for (const QStringList& row : sheet.rows) {
        bool blank = true;
        for (const QString& c : row)
            blank = blank && c.trimmed().isEmpty();
        if (blank) continue;
        ++run->read;
        const QString code = cell(row, 0);
        const RowCheck c = checkRow(code, cell(row, 1), cell(row, 5), cell(row, 6));
        // A differing name counts as failed as well, since the import leaves out status 1 along
        // with status 2.
        if (c.status != 0) ++run->failed;
        // ts_dzl carries the row's status here, whereas the picker and the line editor keep the
        // discount in it.
        RunSql("insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, ts_note, a_name) values (?, ?, "
               "?, ?, ?, "
               "?, ?)",
               {code.left(32), c.price.toVariant(), c.qty.toVariant(),
                RoundDocAmount(c.qty * c.price).toVariant(), c.status, c.text, op});
    }
    t.commit();
    return true;
}

QSqlQuery ImportReview() {
    return SelectSql(
        "select t.id, t.ts_dzl, t.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, t.ts_dj, t.ts_sl, "
        "t.ts_note from jxc_tempspxf t left join jxc_goods g on g.g_sn=t.g_sn where t.a_name=? order by "
        "t.id",
        {session().CurOperName});
}

Outcome ImportStagedRows(QString* docNo, const QString& date, const ImportRun& run) {
    // Only a read without rows is refused. If rows were read and all of them failed, the import
    // goes through and reports 0 imported.
    if (run.read == 0) return Outcome::refuse(QStringLiteral("模板中没有数据，不能进行导入操作！"));
    Transaction t;
    *docNo = KeepOwnDocNo(PurchaseTables(), *docNo, date);
    // Since ts_dzl held the status, the discount is written as 1. The sheet has no tax, so the
    // rate and the tax amount are 0 and the tax-inclusive price equals the unit price.
    RunSql(
        "insert into jxc_jhsp (j_sn, g_sn, a_name, jh_dj, jh_sl, jh_zje, jh_dzl, jh_tax, jh_taxdj, jh_je, "
        "jh_taxje, "
        "jh_rksl, g_xlh, color_name) select ?, t.g_sn, t.a_name, t.ts_dj, t.ts_sl, t.ts_zje, 1, 0, t.ts_dj, "
        "t.ts_dj * t.ts_sl, 0, " +
            QString(ReceivesAtOnce() ? "t.ts_sl" : "0") +
            ", '', coalesce(g.color_name,'') from jxc_tempspxf t left join jxc_goods g on g.g_sn=t.g_sn "
            "where "
            "t.a_name=? and t.ts_dzl=0 order by t.id",
        {*docNo, session().CurOperName});
    ClearScratchRows();
    t.commit();
    return Outcome::success(QStringLiteral("导入完毕\r\n\r\n共") + QString::number(run.read) +
                            QStringLiteral("条记录") + QStringLiteral("\r\n\r\n") +
                            QStringLiteral("成功导入") + QString::number(run.read - run.failed) +
                            QStringLiteral("条") + QStringLiteral("\r\n\r\n") + QStringLiteral("失败") +
                            QString::number(run.failed) + QStringLiteral("条"));
}

} // namespace purchasing
