// What the repair-order print shows: the order's lines and its variables, the fees in figures and in
// capitals.
#include "dataaccess.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "textutil.h"
#include "wxgl.h"
#include <QSqlQuery>

using postings::Dec;
using postings::Txt;

namespace repair {

// Open and ready orders print with wxd2, and any other state, including an unknown one, with wxd.
// The document kind registered in InstallRepairDocKinds names wxd for both of its templates.
QString PrintTemplateOf(const QString& orderNo) {
    const QString state = ReadOrderState(orderNo).state;
    return state == kStateOpen || state == kStateReady ? QStringLiteral("wxd2") : QStringLiteral("wxd");
}

// Shared by PrintLinesData and the WX document kind. It expects exactly one bound value, the order
// number, and lists the difference line along with the parts.
QString PrintLinesSql() {
    return QStringLiteral(
        "select l.gl_djh, l.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, l.wx_dj, l.wx_sl, l.wx_dzl, "
        "l.wx_zje, l.g_xlh from jxc_wxsp l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by "
        "l.id");
}

ReportDataSet PrintLinesData(const QString& orderNo) {
    QSqlQuery q = SelectSql(PrintLinesSql(), {orderNo});
    return ReportDataSet::fromQuery(q);
}

// Oldest order first; DeleteRegistration deletes in this order.
QStringList RegistrationOrderNumbers(const QString& registrationNo) {
    QStringList out;
    QSqlQuery q = SelectSql("select gl_djh from jxc_wxdjlist where wx_bh=? order by id", {registrationNo});
    while (q.next())
        out << Txt(q, 0);
    return out;
}

// An unknown order gives an empty list, without even the company entries. The fields are read by
// column number, so a change to the select has to be carried through all the calls below.
QList<QPair<QString, QString>> PrintVariables(const QString& orderNo, const QString& unit) {
    QList<QPair<QString, QString>> v;
    QSqlQuery q = SelectSql(
        "select o.g_xlh, o.wx_rq, r.wx_name, r.wx_ggxh, r.color_name, o.wx_bxsj, o.wx_note, u.u_name, "
        "w.ck_name, "
        "k.kh_name, o.wx_lxr, o.wx_tele, o.wx_address, o.wx_bysj, o.wx_bjpz, o.wx_khsm, o.wx_fdpj, "
        "o.wx_gzms, "
        "o.wx_wgsm, o.wx_sn, o.wx_sn2, o.wx_rq2, o.wx_bcxx, o.wx_isbx, o.wx_wxfy, o.wx_pjfy, o.wx_zje "
        "from jxc_wxdjlist o left join jxc_wxdj r on r.wx_bh=o.wx_bh left join jxc_user u on u.u_sn=o.u_sn "
        "left join jxc_ckxx w on w.ck_sn=o.ck_sn2 left join jxc_khxx k on k.kh_sn=o.kh_sn where o.gl_djh=? "
        "order by o.id limit 1",
        {orderNo});
    if (!q.next()) return v;
    const TSystemParams& s = SysParams();
    const auto add = [&](const char* name, const QString& value) {
        v.append({QString::fromLatin1(name), value});
    };
    add("comName", s.c_name);
    add("comTele", s.c_tele);
    add("comAddress", s.c_address);
    add("gl_djh", orderNo);
    add("g_xlh", Txt(q, 0));
    // The first ten characters of the registration time, which is the day when the text starts
    // with a ten-character date; wx_rq keeps the full text.
    add("jhDate", Txt(q, 1).left(10));
    add("wx_rq", Txt(q, 1));
    add("wx_name", Txt(q, 2));
    add("wx_ggxh", Txt(q, 3));
    add("color_name", Txt(q, 4));
    // The unit is appended whatever the field holds: 30 with the unit (天) gives 30(天), and an
    // empty field gives the unit alone.
    add("wx_bxsj", Txt(q, 5) + unit);
    add("Note", Txt(q, 6));
    add("uName", Txt(q, 7));
    add("fdName", Txt(q, 8));
    add("khName", Txt(q, 9));
    add("Lxr", Txt(q, 10));
    add("Tele", Txt(q, 11));
    add("Address", Txt(q, 12));
    add("Bysj", Txt(q, 13));
    add("Bjpz", Txt(q, 14));
    add("Khsm", Txt(q, 15));
    add("Fdpj", Txt(q, 16));
    add("Gzms", Txt(q, 17));
    add("Wgsm", Txt(q, 18));
    add("mSN", Txt(q, 19));
    add("mSN2", Txt(q, 20));
    add("wx_rq2", Txt(q, 21));
    add("mBcxx", Txt(q, 22));
    add("Isbx", Txt(q, 23));
    // Labour comes before parts here, matching columns 24 to 26; ReadOrderView selects the two the
    // other way round.
    SetFeeVariables(v, Dec(q, 24), Dec(q, 25), Dec(q, 26));
    return v;
}

// Replaces entries that already exist and appends the others, so it can be called again on a
// filled list with different fees without producing duplicates. The total is printed as given, not
// added up.
void SetFeeVariables(QList<QPair<QString, QString>>& v, Decimal labour, Decimal parts, Decimal total) {
    const auto set = [&](const QString& name, const QString& value) {
        for (auto& p : v)
            if (p.first == name) {
                p.second = value;
                return;
            }
        v.append({name, value});
    };
    const struct {
        const char* figures;
        const char* capitals;
        Decimal amount;
    } fees[] = {{"wxfy", "wxfyDx", labour}, {"pjfy", "pjfyDx", parts}, {"zjfy", "zjfyDx", total}};
    for (const auto& f : fees) {
        // Figures and capitals come from the same text rounded to two decimals, so they cannot
        // disagree; an amount of 80 is passed on as 80.00.
        const QString text = f.amount.toString(2);
        set(QString::fromLatin1(f.figures), text);
        set(QString::fromLatin1(f.capitals), MoneyToChinese(text));
    }
}

} // namespace repair
