/*
 * Keeps the receipt print settings as one jxc_posprint row and prepares what a counter receipt
 * prints. Loading falls back to the struct's defaults when the table is empty, and saving replaces
 * the row whole. The template choice reads the settings again at each call, so a saved paper width
 * counts from the next one. The receipt's variables put the settings' titles and footers before
 * the values of the sale and its member, while the lines are handed out as a statement for the
 * caller to run.
 */
#include "posprint.h"
#include "dataaccess.h"
#include "posrecords.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "transaction.h"
#include <QSqlQuery>

using namespace postings;

namespace {
bool on(const QSqlQuery& q, int column) {
    return StrIsTrue(q.value(column).toString());
}

// Goes through the trimmed text, so " 3 " gives 3, while NULL, an empty text or "2.5" gives the
// fallback instead of a misleading 0.
int number(const QSqlQuery& q, int column, int fallback) {
    bool ok = false;
    const int n = q.value(column).toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

// Amounts print as numbers without trailing zeros; the template gives them their places.
QString amount(const QSqlQuery& q, int column) {
    return Dec(q, column).toString();
}

bool narrowPaper() {
    return LoadPosPrintSettings().paperWidth == 0;
}
} // namespace

PosPrintSettings LoadPosPrintSettings() {
    PosPrintSettings s;
    // The reads below go by position, so a column added in the middle of this list shifts every
    // index after it.
    QSqlQuery q =
        SelectSql("select pp_zjdy, pp_dkqx, pp_zdqz, pp_dyfs, pp_dyj, pp_kd, pp_bt1, pp_bt2, pp_jz1, "
                  "pp_jz2, pp_khs, pp_fs, pp_xfjf, pp_fkfs, pp_jedx, pp_bzxx from jxc_posprint order by "
                  "id limit 1");
    if (!q.next()) {
        s.title1 = s.title2 = s.footer1 = s.footer2 = QString();
        return s;
    }
    s.printAfterPay = on(q, 0);
    s.openDrawer = on(q, 1);
    s.autoCut = on(q, 2);
    s.printMode = number(q, 3, 0);
    s.printer = number(q, 4, 0);
    // NULL and unreadable text both end as -1. A fallback of 0 here would switch a shop that never
    // set its width to the 58 mm templates.
    s.paperWidth = q.value(5).isNull() ? -1 : number(q, 5, -1);
    s.title1 = Txt(q, 6);
    s.title2 = Txt(q, 7);
    s.footer1 = Txt(q, 8);
    s.footer2 = Txt(q, 9);
    s.blankLines = Txt(q, 10);
    s.copies = Txt(q, 11);
    s.memberInfo = on(q, 12);
    s.payInfo = on(q, 13);
    s.amountInWords = on(q, 14);
    s.noteInfo = on(q, 15);
    return s;
}

void SavePosPrintSettings(PosPrintSettings s) {
    s.blankLines = s.blankLines.trimmed();
    s.copies = s.copies.trimmed();
    if (s.blankLines.isEmpty()) s.blankLines = QStringLiteral("5");
    if (s.copies.isEmpty()) s.copies = QStringLiteral("1");
    // Between the delete and the insert the table has no row, which would load as the defaults;
    // the transaction keeps that state from being stored if the insert fails.
    Transaction t;
    RunSql("delete from jxc_posprint");
    // The flags are stored as 0 or 1, and a width below 0 goes in as NULL, which loads back as -1.
    RunSql("insert into jxc_posprint (pp_zjdy, pp_dkqx, pp_zdqz, pp_dyfs, pp_dyj, pp_kd, pp_bt1, pp_bt2, "
           "pp_jz1, "
           "pp_jz2, pp_khs, pp_fs, pp_xfjf, pp_fkfs, pp_jedx, pp_bzxx) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
           "?, ?, "
           "?, ?, ?, ?)",
           {int(s.printAfterPay), int(s.openDrawer), int(s.autoCut), s.printMode, s.printer,
            s.paperWidth < 0 ? QVariant() : QVariant(s.paperWidth), s.title1.trimmed(), s.title2.trimmed(),
            s.footer1.trimmed(), s.footer2.trimmed(), s.blankLines, s.copies, int(s.memberInfo),
            int(s.payInfo), int(s.amountInWords), int(s.noteInfo)});
    t.commit();
}

QString PosReceiptTemplate() {
    return narrowPaper() ? QStringLiteral("posxp58") : QStringLiteral("posxp");
}

QString PosSlipTemplate() {
    return narrowPaper() ? QStringLiteral("jbxp58") : QStringLiteral("jbxp");
}

// An unknown document number still yields the four title and footer variables, without any of the
// sale's.
QList<QPair<QString, QString>> PosReceiptVariables(const QString& docNo) {
    const PosPrintSettings s = LoadPosPrintSettings();
    QList<QPair<QString, QString>> v{
        {"bt1", s.title1}, {"bt2", s.title2}, {"jz1", s.footer1}, {"jz2", s.footer2}};
    // Each payment part is coalesced by itself because one NULL would make the whole sum NULL: 50
    // in pos_xj and 30 in pos_yhk with the rest NULL give 80 for fkje.
    QSqlQuery q = SelectSql(
        "select d.pos_xsrq, coalesce(k.kh_name,''), d.pos_yfje, d.pos_sfje, d.pos_mlje, "
        "coalesce(d.pos_xj,0)+coalesce(d.pos_czk,0)+coalesce(d.pos_yhk,0)+coalesce(d.pos_djq,0)+"
        "coalesce(d.pos_wxje,0), coalesce(d.pos_zlje,0), coalesce(d.pos_zffs,0), coalesce(u.u_name,''), "
        "coalesce(d.pos_bcjf,0), coalesce(d.pos_zjf,0), coalesce(d.pos_note,''), coalesce(d.hy_sn,''), "
        "h.hy_bh, h.hy_zhje, h.hy_jf from jxc_posxsd d left join jxc_khxx k on k.kh_sn=d.kh_sn left join "
        "jxc_user u on u.u_sn=d.u_sn left join jxc_hyxx h on h.hy_sn=d.hy_sn where d.gl_djh=? order by d.id "
        "limit 1",
        {docNo});
    if (!q.next()) return v;
    // Change prints only when it is above 0; otherwise zlje is passed as an empty text, so the
    // template's variable still gets a value.
    const Decimal change = Dec(q, 6);
    // The sale must name a member and the join must have found his card number. If either is
    // missing, all five member values print empty instead of as zeros.
    const bool member = !Txt(q, 12).isEmpty() && !q.value(13).isNull();
    v << QPair<QString, QString>{"jhDate", Txt(q, 0)} << QPair<QString, QString>{"khName", Txt(q, 1)}
      << QPair<QString, QString>{"yfje", amount(q, 2)} << QPair<QString, QString>{"sfje", amount(q, 3)}
      << QPair<QString, QString>{"mlje", amount(q, 4)} << QPair<QString, QString>{"fkje", amount(q, 5)}
      << QPair<QString, QString>{"zlje", change > Decimal() ? change.toString() : QString()}
      << QPair<QString, QString>{"zffs", PosPayKindText(q.value(7).toInt())}
      << QPair<QString, QString>{"uName", Txt(q, 8)}
      // pos_zjf is the member's points total after this sale already.
      << QPair<QString, QString>{"bcjf", member ? amount(q, 9) : QString()}
      << QPair<QString, QString>{"zjf", member ? amount(q, 10) : QString()}
      << QPair<QString, QString>{"Note", Txt(q, 11)}
      << QPair<QString, QString>{"hybh", member ? Txt(q, 13) : QString()}
      << QPair<QString, QString>{"hyye", member ? amount(q, 14) : QString()}
      << QPair<QString, QString>{"hyjf", member ? amount(q, 15) : QString()};
    return v;
}

// The caller binds the document number to the one placeholder. The line's own colour wins over the
// goods' colour, and only a NULL passes on to the next choice; the left join keeps a line whose
// goods row is gone.
QString PosReceiptLinesSql() {
    return QStringLiteral(
        "select l.gl_djh, l.g_sn, coalesce(g.g_name,'') as g_name, coalesce(g.dw_name,'') as "
        "dw_name, coalesce(g.gg_name,'') as gg_name, coalesce(l.color_name, g.color_name, '') "
        "as color_name, l.pos_dj, l.pos_sl, l.pos_zje, l.pos_dzl from jxc_posxssp l left join "
        "jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id");
}
