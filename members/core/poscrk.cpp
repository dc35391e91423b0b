/*
 * Lists the cash paid into and out of the till from jxc_crk and adds back-office vouchers to the
 * same table. A row holds one amount in crk_je and its direction in crk_flag, 'r' for in and 'c'
 * for out. The list splits that amount into two columns so that each direction gets its own total.
 * The number from NextPosVoucherNo is only a preview until RecordPosVoucher draws and stores one.
 */
#include "poscrk.h"
#include "clock.h"
#include "dataaccess.h"
#include "numbering.h"
#include "posph.h"
#include "transaction.h"

namespace {
QString prefixOf(PosVoucher kind) {
    return kind == PosVoucher::In ? QStringLiteral("RK") : QStringLiteral("CK");
}
} // namespace

DataSource PosCashMovesSource(const QString& from, const QString& to, const QString& cashier) {
    const char* const money = "￥,0.00;-￥,0.00";
    DataSource s;
    s.name = "poscrk";
    s.select =
        "select gl_djh, crk_rq, case when crk_flag = 'r' then crk_je else 0 end as rkje, case when "
        "crk_flag = 'c' then crk_je else 0 end as ckje, case when crk_flag = 'r' then 'POS 入款' when "
        "crk_flag = 'c' then 'POS 出款' else '' end as crk_type, a_name, a_name2, id from jxc_crk where "
        "crk_rq >= ? and crk_rq <= ?";
    // crk_rq carries the time of day and is compared as text. Against a bare 2024-03-05, a row
    // stamped 2024-03-05 09:10:00 would count as later and be missed, so the last second of the
    // day is added.
    s.selectValues << from << to + QStringLiteral(" 23:59:59");
    if (!AnyPosCashier(cashier)) {
        // The condition and its value are added together, so the bound values keep matching the
        // question marks.
        s.select += " and a_name like ? escape '\\'";
        s.selectValues << LikeContains(cashier.trimmed());
    }
    s.orderBy = "id desc";
    s.columns << SourceColumn("gl_djh", QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："))
              << SourceColumn("crk_rq", QStringLiteral("开单日期"), 140)
              << SourceColumn("rkje", QStringLiteral("入款金额"), 100).format(money).sum()
              << SourceColumn("ckje", QStringLiteral("出款金额"), 100).format(money).sum()
              << SourceColumn("crk_type", QStringLiteral("单据类型"), 90)
              << SourceColumn("a_name", QStringLiteral("收银员"), 90)
              << SourceColumn("a_name2", QStringLiteral("操作员"), 90) << SourceColumn("id", "id").hidden();
    return s;
}

QString NextPosVoucherNo(PosVoucher kind) {
    return GetNewDocNo("jxc_crk", "gl_djh", prefixOf(kind));
}

QString PosVoucherQuestion(PosVoucher kind, const QString& number) {
    return kind == PosVoucher::In ? QStringLiteral("您确认生成入款单吗 ") + number + QStringLiteral("？")
                                  : QStringLiteral("您确认生成出款单 ") + number + QStringLiteral(" 吗？");
}

Outcome RecordPosVoucher(PosVoucher kind, Decimal amount, const QString& cashier, QString* number) {
    if (amount.isZero()) return Outcome::refuse(kZeroVoucherText);
    if (cashier.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("请选择收银员！"));
    Transaction t;
    // Drawn inside the transaction that inserts the row, so it can differ from the number the
    // dialog showed.
    const QString no = NextPosVoucherNo(kind);
    // With the time of day: the handover compares "yyyy-MM-dd hh:mm:ss" bounds.
    RunSql(
        "insert into jxc_crk (gl_djh, crk_rq, crk_je, crk_flag, crk_note, a_name) values (?, ?, ?, ?, '', ?)",
        {no, NowText(), amount.toVariant(),
         kind == PosVoucher::In ? QStringLiteral("r") : QStringLiteral("c"), cashier});
    t.commit();
    // Handed back only after the commit; on a refusal the caller's string stays as it was.
    if (number) *number = no;
    return Outcome::success();
}
