#include "partyuse.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "mdutil.h"
#include <QSqlDatabase>
#include <QSqlRecord>

namespace {
struct HeaderDef {
    const char* table;
    const char* party;     // kh_sn or ghs_sn; "" when the kind names no party
    bool customer;         // the party column holds customers
    const char* warehouse; // "" when none; a second one after a comma
    const char* handler;   // u_sn; "" when none
};
// Purchase, sales, stock, price-protection, repair and contract documents.
const HeaderDef kHeaders[] = {
    {"jxc_jhd", "ghs_sn", false, "ck_sn", "u_sn"},
    {"jxc_thd", "ghs_sn", false, "ck_sn", "u_sn"},
    {"jxc_rkd", "ghs_sn", false, "ck_sn", "u_sn"},
    {"jxc_shdj", "ghs_sn", false, "ck_sn", "u_sn"},
    {"jxc_ghsbj", "ghs_sn", false, "", "u_sn"},
    {"jxc_ghsjbd", "ghs_sn", false, "ck_sn", "u_sn"},
    {"jxc_ghsfld", "ghs_sn", false, "ck_sn", "u_sn"},
    {"jxc_ghsfk", "ghs_sn", false, "", "u_sn"},
    {"jxc_htgl", "ghs_sn", false, "", "u_sn"},
    {"jxc_lsxsd", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_posxsd", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_xsthd", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_posthd", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_ckd", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_khbj", "kh_sn", true, "", "u_sn"},
    {"jxc_khjh", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_jhgl", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_khjbd", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_khfld", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_khfk", "kh_sn", true, "", "u_sn"},
    {"jxc_khhtgl", "kh_sn", true, "", "u_sn"},
    {"jxc_wxd", "kh_sn", true, "ck_sn", "u_sn"},
    {"jxc_wxdjlist", "kh_sn", true, "ck_sn,ck_sn2", "u_sn"},
    {"jxc_kcdbd", "", false, "ck_out,ck_in", "u_sn"},
    {"jxc_bsd", "", false, "ck_sn", "u_sn"},
    {"jxc_byd", "", false, "ck_sn", "u_sn"},
    {"jxc_cfd", "", false, "ck_sn", "u_sn"},
    {"jxc_kbd", "", false, "ck_sn", "u_sn"},
    {"jxc_kcpd", "", false, "ck_sn", "u_sn"},
    {"jxc_dhd", "", false, "ck_sn", ""},
};

bool hasColumn(const QString& table, const QString& column) {
    const QSqlDatabase db = QSqlDatabase::database(kMainConn);
    const QSqlRecord rec = db.record(table);
    return !rec.isEmpty() && rec.indexOf(column) >= 0;
}
} // namespace

QList<TableRef> DocumentTableRefs(RefKind kind) {
    QList<TableRef> out;
    for (const HeaderDef& h : kHeaders) {
        const QString table = QLatin1String(h.table);
        switch (kind) {
        case RefKind::Customer:
            if (*h.party && h.customer) out << TableRef{table, QLatin1String(h.party), {}};
            break;
        case RefKind::Supplier:
            if (*h.party && !h.customer) out << TableRef{table, QLatin1String(h.party), {}};
            break;
        case RefKind::Warehouse:
            for (const QString& c : QString::fromLatin1(h.warehouse).split(',', Qt::SkipEmptyParts))
                out << TableRef{table, c, {}};
            break;
        case RefKind::Employee:
            if (*h.handler) out << TableRef{table, QLatin1String(h.handler), {}};
            break;
        }
    }
    return out;
}

QList<TableRef> AllTableRefs(RefKind kind) {
    QList<TableRef> out = DocumentTableRefs(kind);
    switch (kind) {
    case RefKind::Customer:
        out << TableRef{"jxc_ysyfk", "k_ghskh", "k_type = 'kh'"}
            << TableRef{"jxc_ysyfk_dj", "k_ghskh", "k_type = 'kh'"}
            << TableRef{"jxc_fpdjb", "fp_ghskh", "fp_type = 'kh'"};
        break;
    case RefKind::Supplier:
        out << TableRef{"jxc_ysyfk", "k_ghskh", "k_type = 'ghs'"}
            << TableRef{"jxc_ysyfk_dj", "k_ghskh", "k_type = 'ghs'"}
            << TableRef{"jxc_fpdjb", "fp_ghskh", "fp_type = 'ghs'"};
        break;
    case RefKind::Warehouse:
        out << TableRef{"jxc_goodslist", "ck_sn", {}} << TableRef{"jxc_kcsp", "ck_sn", "g_sn <> '00000000'"}
            << TableRef{"jxc_tkc", "ck_sn", {}};
        break;
    case RefKind::Employee:
        out << TableRef{"jxc_yyfy", "u_sn", {}} << TableRef{"jxc_ysyfk", "u_sn", {}}
            << TableRef{"jxc_hyxsd", "u_sn", {}};
        break;
    }
    return out;
}

bool RecordInUse(RefKind kind, const QString& code) {
    for (const TableRef& r : AllTableRefs(kind)) {
        if (!hasColumn(r.table, r.column)) continue;
        QString sql = QStringLiteral("select 1 from %1 where %2 = ?").arg(r.table, r.column);
        if (!r.condition.isEmpty()) sql += QStringLiteral(" and ") + r.condition;
        if (md::AnyRow(sql + QStringLiteral(" limit 1"), {code})) return true;
    }
    return false;
}
