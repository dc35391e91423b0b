/*
 * Reads the counter's receipts and their lines for display, without writing anything. The day's
 * list takes its headers through the shared condition on held sales, and a receipt picked from it
 * is then opened by its document number.
 */
#include "posrecords.h"
#include "clock.h"
#include "dataaccess.h"
#include "posreprint.h"
#include "sqlrow.h"
#include <QSqlQuery>

using namespace postings;

QString PosNotHeld(const QString& alias) {
    // One rule for the counter and the back office's readings of the counter record.
    return PosReceiptNotHeld(alias);
}

QString PosPayKindText(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("现金结账");
    case 2:
        return QStringLiteral("储值卡结账");
    case 3:
        return QStringLiteral("银行卡结账");
    case 4:
        return QStringLiteral("代金券结账");
    case 5:
        return QStringLiteral("联合结账");
    case 6:
        return QStringLiteral("微信支付宝结账");
    }
    return QString();
}

QList<PosReceiptRow> TodaysPosReceipts() {
    const QString today = Today();
    // The times compare as text, so a value holding just the date also falls within the day.
    QSqlQuery q = SelectSql(
        "select d.gl_djh, d.pos_xsrq, coalesce(h.hy_bh,''), coalesce(h.hy_name,''), d.pos_yfje, d.a_name "
        "from jxc_posxsd d left join jxc_hyxx h on h.hy_sn=d.hy_sn where d.pos_xsrq>=? and d.pos_xsrq<=? "
        "and " +
            PosNotHeld("d.") + " order by d.id desc",
        {today, today + QStringLiteral(" 23:59:59")});
    QList<PosReceiptRow> rows;
    // The values follow the struct's member order, not the select's: the cashier (column 5) goes
    // in before the amount due (column 4).
    while (q.next())
        rows.append({Txt(q, 0), Txt(q, 1), Txt(q, 2), Txt(q, 3), Txt(q, 5), Dec(q, 4)});
    return rows;
}

// The number alone selects the lines, with no check for a held sale; a line whose goods row is
// gone keeps its amounts under an empty name.
QList<PosReceiptLine> PosReceiptLines(const QString& docNo) {
    QSqlQuery q =
        SelectSql("select coalesce(g.g_name,''), l.pos_dj, l.pos_dzl, l.pos_sl, l.pos_zje from "
                  "jxc_posxssp l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
                  {docNo});
    QList<PosReceiptLine> rows;
    while (q.next())
        rows.append({Txt(q, 0), Dec(q, 1), Dec(q, 2), Dec(q, 3), Dec(q, 4)});
    return rows;
}
