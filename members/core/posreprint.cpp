/*
 * Rebuilds the print data of one counter receipt from the database. The first two letters of the
 * number decide between sale and return, then readFrom tries the counter tables and, for a return
 * not found there, the older return tables. The template name is set last and only after a
 * successful read, which is what makes the result printable.
 */
#include "posreprint.h"
#include "dataaccess.h"
#include "decimal.h"
#include "textutil.h"
#include <QSqlQuery>

// Without coalesce a null note would make the comparison null and drop an ordinary receipt. With
// "d." the result is coalesce(d.pos_note,'') <> 'gd'.
QString PosReceiptNotHeld(const QString& alias) {
    return QStringLiteral("coalesce(%1pos_note,'') <> 'gd'").arg(alias);
}

namespace {
struct Source {
    const char* header;
    const char* lines;
};

// The amount in capitals; a receipt without an amount reads as zero.
QString capitals(const QVariant& v) {
    return MoneyToChinese(Decimal::fromVariant(v).toString());
}

// Returns false before touching out when the header is unknown or held, so the caller can try
// another source with the same object. The table names are put into the text and come from the
// constants below; the number is bound.
bool readFrom(const Source& s, const QString& docNo, PosReprint& out) {
    QSqlQuery h =
        SelectSql(QStringLiteral("select pos_xsrq, pos_yfje, pos_sfje from %1 where gl_djh=? and %2 "
                                 "order by id limit 1")
                      .arg(QLatin1String(s.header), PosReceiptNotHeld()),
                  {docNo});
    if (!h.next()) return false;
    out.variables = {{QStringLiteral("kdrq"), ValueText(h.value(0))},
                     {QStringLiteral("yf"), capitals(h.value(1))},
                     {QStringLiteral("sf"), capitals(h.value(2))}};
    // The header query is released before the lines are read; its values have been copied into the
    // variables by then.
    h.finish();
    QSqlQuery l = SelectSql(QStringLiteral("select l.*, coalesce(g.g_name,'') as g_name from %1 l left join "
                                           "jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                                .arg(QLatin1String(s.lines)),
                            {docNo});
    out.lines = ReportDataSet::fromQuery(l);
    return true;
}
} // namespace

PosReprint PosReprintOf(const QString& docNo) {
    PosReprint out;
    // The case is ignored for the prefix alone: "xs" passes as a sale, but the number is looked up
    // as it was given.
    const QString prefix = docNo.left(2).toUpper();
    const bool sale = prefix == QLatin1String("XS");
    if (!sale && prefix != QLatin1String("XT")) return out;
    // The counter writes its returns as negative receipts; the return tables are read only for a
    // return that is not among them.
    bool found = readFrom({"jxc_posxsd", "jxc_posxssp"}, docNo, out);
    if (!found && !sale) found = readFrom({"jxc_posthd", "jxc_posthsp"}, docNo, out);
    if (found) out.templateStem = sale ? QStringLiteral("posxsd") : QStringLiteral("posthd");
    return out;
}
