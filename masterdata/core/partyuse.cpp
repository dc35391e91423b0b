/*
 * Answers whether a code is in use by turning a kind into a list of table, column and condition
 * entries and probing them one after another. DocumentTableRefs derives the first entries from the
 * registered document kinds, AllTableRefs appends the fixed places, and RecordInUse runs one
 * select per entry until a row turns up. Nothing is written.
 */
#include "partyuse.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "dockinds.h"
#include "goodscodes.h"
#include "mdutil.h"
#include <QSqlDatabase>
#include <QSqlRecord>

namespace {
// A missing table yields an empty record, so this one test covers both a missing table and a
// missing column.
bool hasColumn(const QString& table, const QString& column) {
    const QSqlRecord rec = QSqlDatabase::database(kMainConn).record(table);
    return !rec.isEmpty() && rec.indexOf(column) >= 0;
}

// Customers and suppliers share these tables, so without the type condition a supplier's entry
// with an equal code would count for a customer. partyKind goes straight into the SQL text and
// must be a fixed word from code.
QList<TableRef> accountRefs(const QString& partyKind) {
    const QString k = QStringLiteral("k_type = '%1'").arg(partyKind);
    return {{"jxc_ysyfk", "k_ghskh", k},
            {"jxc_ysyfk_dj", "k_ghskh", k},
            {"jxc_fpdjb", "fp_ghskh", QStringLiteral("fp_type = '%1'").arg(partyKind)}};
}
} // namespace

QList<TableRef> DocumentTableRefs(RefKind kind) {
    QList<TableRef> out;
    for (const DocKindDef* k : AllKinds()) {
        // Kinds sharing a header table look only at their own rows there.
        const QString own = k->ownRows();
        switch (kind) {
        case RefKind::Customer:
            if (k->partyInUse && k->partyKind == QLatin1String("kh"))
                out << TableRef{k->headerTable, k->partyCol, own};
            break;
        case RefKind::Supplier:
            if (k->partyInUse && k->partyKind == QLatin1String("ghs"))
                out << TableRef{k->headerTable, k->partyCol, own};
            break;
        case RefKind::Warehouse:
            // Unlike the party cases, this one does not depend on partyInUse: naming a warehouse
            // column is enough.
            if (!k->warehouseCol.isEmpty()) out << TableRef{k->headerTable, k->warehouseCol, own};
            break;
        }
    }
    return out;
}

QList<TableRef> AllTableRefs(RefKind kind) {
    QList<TableRef> out = DocumentTableRefs(kind);
    switch (kind) {
    case RefKind::Customer:
        // The counter's own sale and return headers.
        out << TableRef{"jxc_posxsd", "kh_sn", {}} << TableRef{"jxc_posthd", "kh_sn", {}}
            << accountRefs("kh");
        break;
    case RefKind::Supplier:
        out << accountRefs("ghs");
        break;
    case RefKind::Warehouse:
        // The receiving side of a transfer, the ledger, stock rows other than the month placeholder,
        // serial numbers and the counter's sales.
        out << TableRef{"jxc_kcdbd", "ck_in", {}} << TableRef{"jxc_goodslist", "ck_sn", {}}
            << TableRef{"jxc_kcsp", "ck_sn", QStringLiteral("g_sn <> '%1'").arg(kPseudoGoodsSn)}
            << TableRef{"jxc_tkc", "ck_sn", {}} << TableRef{"jxc_posxsd", "ck_sn", {}};
        break;
    }
    return out;
}

bool RecordInUse(RefKind kind, const QString& code) {
    for (const TableRef& r : AllTableRefs(kind)) {
        if (!hasColumn(r.table, r.column)) continue;
        // Names cannot be bound, only the code is. The condition is appended without brackets, so
        // one with a top-level "or" must bring its own. A customer in jxc_ysyfk gives "where
        // k_ghskh = ? and k_type = 'kh' limit 1".
        QString sql = QStringLiteral("select 1 from %1 where %2 = ?").arg(r.table, r.column);
        if (!r.condition.isEmpty()) sql += QStringLiteral(" and ") + r.condition;
        if (md::AnyRow(sql + QStringLiteral(" limit 1"), {code})) return true;
    }
    return false;
}
