/*
 * Fills one program-wide TSystemParams object from several single-row tables and answers questions
 * about it. Tables of column names and member pointers drive both the select lists and the
 * assignments, and SysParam searches the same tables by name. LoadSystemParams fixes the order:
 * parameters first, then the rights that depend on them, then the templates that depend on both,
 * and the SMS settings last. References from SysParams stay valid across reloads, but the values
 * behind them change.
 */
#include "settingscache.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "productinfo.h"
#include "rights.h"
#include "session.h"

namespace {
using Field = QString TSystemParams::*;
// Ties a database column to the member that holds it, so the name in the statement and the target
// of its value cannot drift apart. A new text setting needs a member in TSystemParams and one line
// in the matching table.
struct Column {
    const char* name;
    Field field;
};

const Column kCompany[] = {
    {"c_name", &TSystemParams::c_name},
    {"c_tele", &TSystemParams::c_tele},
    {"c_address", &TSystemParams::c_address},
    {"c_jc", &TSystemParams::c_jc},
};

// CachedParamColumns hands out these names in this order. Loading itself works in any order,
// because the select list is built from the same array.
const Column kParams[] = {
    {"cs_cgdj", &TSystemParams::cs_cgdj},
    {"cs_xsdj", &TSystemParams::cs_xsdj},
    {"cs_xgdj", &TSystemParams::cs_xgdj},
    {"cs_kc", &TSystemParams::cs_kc},
    {"cs_ysdh", &TSystemParams::cs_ysdh},
    {"cs_spbh", &TSystemParams::cs_spbh},
    {"cs_hcj", &TSystemParams::cs_hcj},
    {"cs_ct", &TSystemParams::cs_ct},
    {"cs_xt", &TSystemParams::cs_xt},
    {"cs_shdj", &TSystemParams::cs_shdj},
    {"cs_xjyh", &TSystemParams::cs_xjyh},
    {"cs_posdj", &TSystemParams::cs_posdj},
    {"cs_djrq", &TSystemParams::cs_djrq},
    {"cs_djzddy", &TSystemParams::cs_djzddy},
    {"cs_tjcyjf", &TSystemParams::cs_tjcyjf},
    {"cs_posfkws", &TSystemParams::cs_posfkws},
    {"cs_poshooktoday", &TSystemParams::cs_poshooktoday},
    {"cs_zjews", &TSystemParams::cs_zjews},
    {"cs_kp", &TSystemParams::cs_kp},
    {"cs_hs", &TSystemParams::cs_hs},
    {"cs_spck", &TSystemParams::cs_spck},
    {"cs_sprk", &TSystemParams::cs_sprk},
    {"cs_lsj", &TSystemParams::cs_lsj},
    {"cs_sms", &TSystemParams::cs_sms},
    {"cs_tax", &TSystemParams::cs_tax},
    {"cs_dbdj", &TSystemParams::cs_dbdj},
    {"cs_jhzk", &TSystemParams::cs_jhzk},
    {"cs_zdzk", &TSystemParams::cs_zdzk},
    {"cs_ht", &TSystemParams::cs_ht},
    {"cs_kddy", &TSystemParams::cs_kddy},
    {"cs_cgje", &TSystemParams::cs_cgje},
    {"cs_xsje", &TSystemParams::cs_xsje},
    {"cs_djsh", &TSystemParams::cs_djsh},
    {"cs_barunique", &TSystemParams::cs_barunique},
    {"cs_zerocost", &TSystemParams::cs_zerocost},
    {"cs_shtc", &TSystemParams::cs_shtc},
    {"cs_cgyh", &TSystemParams::cs_cgyh},
    {"cs_xsyh", &TSystemParams::cs_xsyh},
    {"cs_xsjgts", &TSystemParams::cs_xsjgts},
    {"cs_activatets", &TSystemParams::cs_activatets},
    {"cs_activate", &TSystemParams::cs_activate},
    {"cs_employ", &TSystemParams::cs_employ},
    {"cs_wxzf", &TSystemParams::cs_wxzf},
    {"cs_mchid", &TSystemParams::cs_mchid},
};

const Column kPoints[] = {
    {"jf_jfgz", &TSystemParams::jf_jfgz},     {"jf_mfje", &TSystemParams::jf_mfje},
    {"jf_jsrjl", &TSystemParams::jf_jsrjl},   {"jf_dbjf", &TSystemParams::jf_dbjf},
    {"jf_dbrq1", &TSystemParams::jf_dbrq1},   {"jf_dbrq2", &TSystemParams::jf_dbrq2},
    {"jf_yelj", &TSystemParams::jf_yelj},     {"jf_srjflx", &TSystemParams::jf_srjflx},
    {"jf_srjfbs", &TSystemParams::jf_srjfbs}, {"jf_srjfts", &TSystemParams::jf_srjfts},
};

// Values by name for SysParam: every text field of the cache.
const Column kOther[] = {
    {"SalesTemplate", &TSystemParams::SalesTemplate},
    {"SalesReturnTemplate", &TSystemParams::SalesReturnTemplate},
    {"TransferTemplate", &TSystemParams::TransferTemplate},
    {"PurchaseTemplate", &TSystemParams::PurchaseTemplate},
    {"PurchaseReturnTemplate", &TSystemParams::PurchaseReturnTemplate},
    {"back_auto", &TSystemParams::back_auto},
    {"back_exit", &TSystemParams::back_exit},
    {"sms_sign", &TSystemParams::sms_sign},
    {"sms_user", &TSystemParams::sms_user},
    {"sms_cznote", &TSystemParams::sms_cznote},
    {"sms_xfnote", &TSystemParams::sms_xfnote},
};

// Kept inside a function so that it exists as soon as it is first used, even if a loader is
// registered during static initialisation of another source file.
std::function<void()>& smsLoader() {
    static std::function<void()> loader;
    return loader;
}

template <std::size_t N> QString columnList(const Column (&cols)[N]) {
    QStringList names;
    for (const Column& c : cols)
        names << QString::fromLatin1(c.name);
    return names.join(QStringLiteral(", "));
}

// Reads the first row of a table into the fields; an empty table leaves them empty. The columns are
// named, so a missing one fails the statement instead of reading as empty.
template <std::size_t N> void loadFirstRow(const QString& table, const Column (&cols)[N]) {
    // The fields are written only after the query has been opened, so a statement that throws
    // there leaves the group's earlier values in place.
    TSystemParams& p = SysParams();
    QuerySlot& q =
        OpenSelect(QStringLiteral("select %1 from %2 order by id limit 1").arg(columnList(cols), table));
    const bool has = q.next();
    // Value i belongs to entry i because columnList named the columns in array order.
    for (std::size_t i = 0; i < N; ++i)
        p.*(cols[i].field) = has ? ValueText(q.value(int(i))) : QString();
    q.close();
}

// A switch of the backup row arrives as 0/1 here; a "True" (another engine's form) becomes "1" too.
QString backupSwitch(const QString& v) {
    // Only "true", in any letter case, is rewritten; "0", "1", an empty text and anything else
    // pass through unchanged.
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? "1" : v;
}

// The result tells whether the name is known, separately from the value, so a setting that is held
// but empty still ends the search in SysParam.
template <std::size_t N> bool lookup(const Column (&cols)[N], const QString& name, QString& out) {
    for (const Column& c : cols) {
        if (name == QLatin1String(c.name)) {
            out = SysParams().*(c.field);
            return true;
        }
    }
    return false;
}
} // namespace

TSystemParams& SysParams() {
    static TSystemParams p;
    return p;
}

void ResetSystemParams() {
    // Assigning a fresh object empties the texts, sets back_sj to 0 and takes the three rights
    // away. A registered SMS loader is kept, since it lives outside the cache.
    SysParams() = TSystemParams();
}

QString SysParam(const QString& name) {
    QString v;
    if (lookup(kParams, name, v) || lookup(kCompany, name, v) || lookup(kPoints, name, v) ||
        lookup(kOther, name, v))
        return v;
    // This is the one number in the cache, so it cannot stand in the tables of text members and is
    // converted here. Before the first load it reads "0", not "".
    if (name == QLatin1String("back_sj")) return QString::number(SysParams().back_sj);
    return QString();
}

const QStringList& CachedParamColumns() {
    static const QStringList names = [] {
        QStringList n;
        for (const Column& c : kParams)
            n << QString::fromLatin1(c.name);
        return n;
    }();
    return names;
}

bool StrIsTrue(const QString& text) {
    // Everything outside the three false forms is true, so "1", "2" and "True" all count as on.
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

bool CanSeePrice(const QString& setting, const QString& kind) {
    // StrIsTrue would not do here: it takes an empty text as off, while a price setting that was
    // never filled in must count as on.
    const bool on =
        !(setting == QLatin1String("0") || setting.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
    if (!on) return false;
    const TSystemParams& p = SysParams();
    // The rights come from the cache as LoadSystemParams last set them, so a changed role shows
    // here only after a reload. With the cost right but not the sales right, "cj" passes while
    // "xs" and "all" fail.
    if (kind == QLatin1String("all")) return p.CanSeeCostPrice && p.CanSeeSalesPrice;
    if (kind == QLatin1String("cj")) return p.CanSeeCostPrice;
    if (kind == QLatin1String("xs")) return p.CanSeeSalesPrice;
    return true;
}

void SetSmsParamsLoader(std::function<void()> loader) {
    // There is one slot, so a later registration replaces the earlier one, and an empty function
    // brings back the default LoadSmsParams.
    smsLoader() = std::move(loader);
}

void LoadSystemParams() {
    TSystemParams& p = SysParams();
    session().CurAccountName = Product().productTitle;

    loadFirstRow(QStringLiteral("jxc_company"), kCompany);
    loadFirstRow(QStringLiteral("jxc_xtcs"), kParams);

    // An empty value, from the column or from a table without rows, becomes "0", so readers of
    // these two settings always find a value after this point.
    if (p.cs_zdzk.isEmpty()) p.cs_zdzk = QStringLiteral("0");
    if (p.cs_djrq.isEmpty()) p.cs_djrq = QStringLiteral("0");

    // The rights come after the parameters: the warehouse restriction (cs_cgyh) takes part in them.
    p.CanSeeCostPrice = HasRight(QStringLiteral("qtcz"), 7);
    p.CanChangeDocDate = HasRight(QStringLiteral("qtcz"), 8);
    p.CanSeeSalesPrice = HasRight(QStringLiteral("qtcz"), 9);

    // The templates are set to a default and then overridden, so the last matching test wins. With
    // cs_lsj "1" the sales template becomes spxs2.fr3, but an operator without the sales price
    // right still ends with spxs4.fr3. Moving the price tests above the cs_lsj test would undo
    // that.
    p.SalesTemplate = QStringLiteral("spxs.fr3");
    p.SalesReturnTemplate = QStringLiteral("xsth.fr3");
    if (StrIsTrue(p.cs_lsj)) {
        p.SalesTemplate = QStringLiteral("spxs2.fr3");
        p.SalesReturnTemplate = QStringLiteral("xsth2.fr3");
    }
    p.TransferTemplate =
        p.cs_dbdj == QLatin1String("1") ? QStringLiteral("kcdbd2.fr3") : QStringLiteral("kcdbd.fr3");
    p.PurchaseTemplate = QStringLiteral("cgjh.fr3");
    p.PurchaseReturnTemplate = QStringLiteral("cgth.fr3");
    // The purchase forms follow the cost price right and the sales forms below follow the sales
    // price right, so each pair can switch without the other.
    if (!p.CanSeeCostPrice) {
        p.PurchaseTemplate = QStringLiteral("cgjh2.fr3");
        p.PurchaseReturnTemplate = QStringLiteral("cgth2.fr3");
    }
    if (!p.CanSeeSalesPrice) {
        p.SalesTemplate = QStringLiteral("spxs4.fr3");
        p.SalesReturnTemplate = QStringLiteral("xsth4.fr3");
    }

    {
        QuerySlot& q = OpenSelect(QStringLiteral("select back_sj, back_auto, back_exit from jxc_backup "
                                                 "order by id limit 1"));
        const bool has = q.next();
        // Text that is not a whole number also gives 0, the same as a missing row.
        p.back_sj = has ? ValueText(q.value(0)).toInt() : 0;
        p.back_auto = has ? backupSwitch(ValueText(q.value(1))) : QString();
        p.back_exit = has ? backupSwitch(ValueText(q.value(2))) : QString();
        q.close();
    }

    loadFirstRow(QStringLiteral("jxc_jfsz"), kPoints);

    // A registered loader runs instead of LoadSmsParams, not in addition to it. It comes last, so
    // it can already rely on the parameters and rights loaded above.
    if (smsLoader())
        smsLoader()();
    else
        LoadSmsParams();
}
