/*
 * Fills drop-down lists from database tables and looks up the code behind a chosen item. The
 * general fill routines clear the combo and then place fixed items and table rows in an order that
 * differs from routine to routine; they share selectRows, which builds the statement.
 * FillSalesmanCombo runs its own statement because it splits the rows into two groups. The
 * supplier and customer lists bypass the combos and are opened in slots of the data module.
 */
#include "picklists.h"
#include "dataaccess.h"
#include "session.h"
#include "sqlident.h"
#include <QSet>
#include <QSqlQuery>

namespace {
// Names cannot be bound as parameters, so they are checked before they are joined into the text.
// The condition is inserted unchecked and must come from the code, with its values in params.
// Columns n and c of table t with "where k = ?" give "select n, c from t where k = ? order by id"
// when ordered by id.
QSqlQuery selectRows(const QString& table, const QStringList& columns, const QString& condition,
                     const QString& orderColumn, const QVariantList& params = {}) {
    RequireIdentifier(table);
    for (const QString& c : columns)
        RequireIdentifier(c);
    RequireOrderList(orderColumn);
    QString sql = QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), table);
    if (!condition.trimmed().isEmpty()) sql += QLatin1Char(' ') + condition.trimmed();
    sql += QStringLiteral(" order by ") + orderColumn;
    return SelectSql(sql, params);
}

void addNames(ComboItems& combo, const QString& table, const QString& nameColumn,
              const QString& orderColumn) {
    QSqlQuery q = selectRows(table, {nameColumn}, QString(), orderColumn);
    while (q.next())
        combo.add(ValueText(q.value(0)));
}

// Relies on the column order passed to selectRows: the name is value 0 and the code value 1.
void addCoded(ComboItems& combo, const QString& table, const QString& nameColumn, const QString& condition,
              const QString& orderColumn, const QString& codeColumn, const QVariantList& params) {
    QSqlQuery q = selectRows(table, {nameColumn, codeColumn}, condition, orderColumn, params);
    while (q.next())
        combo.add(ValueText(q.value(0)), ValueText(q.value(1)));
}
} // namespace

QStringList ComboItems::texts() const {
    QStringList t;
    for (const ComboItem& i : items)
        t << i.text;
    return t;
}

int ComboItems::indexOf(const QString& text) const {
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).text == text) return i;
    return -1;
}

// An empty result means that no code is attached, which differs from kAllCode, so callers have to
// tell the two apart.
QString GetComboCode(const ComboItems& combo, int index) {
    if (index < 0 || index >= combo.items.size()) return QString();
    const ComboItem& item = combo.items.at(index);
    return item.object ? item.object->comboS : QString();
}

void FillComboFromTable(ComboItems& combo, const QString& table, const QString& nameColumn,
                        const QString& firstItem, const QString& blankFlag, const QString& orderColumn) {
    combo.clear();
    // With blankFlag "1" and a firstItem, the blank is item 0, firstItem is item 1 and the names
    // start at 2.
    if (blankFlag == QLatin1String("1")) combo.add(QString());
    if (!firstItem.isEmpty()) combo.add(firstItem);
    addNames(combo, table, nameColumn, orderColumn);
}

void FillCxComboFromTableBlankLast(ComboItems& combo, const QString& table, const QString& nameColumn,
                                   const QString& orderColumn) {
    combo.clear();
    addNames(combo, table, nameColumn, orderColumn);
    combo.add(QString());
}

void FillCxComboFromTableHeadItems(ComboItems& combo, const QString& table, const QString& nameColumn,
                                   const QString& firstItem, const QString& blankFlag,
                                   const QString& orderColumn) {
    combo.clear();
    // The reverse of FillComboFromTable: here firstItem is item 0 and the blank item 1, so an
    // index does not carry over between the two.
    if (!firstItem.isEmpty()) combo.add(firstItem);
    if (blankFlag == QLatin1String("1")) combo.add(QString());
    addNames(combo, table, nameColumn, orderColumn);
}

void FillCodeCombo(ComboItems& combo, const QString& table, const QString& nameColumn,
                   const QString& firstItem, const QString& orderColumn, const QString& codeColumn) {
    combo.clear();
    if (!firstItem.isEmpty()) combo.add(firstItem, kAllCode);
    addCoded(combo, table, nameColumn, QString(), orderColumn, codeColumn, {});
}

void FillCodeComboWhereAllLast(ComboItems& combo, const QString& table, const QString& nameColumn,
                               const QString& allText, const QString& condition, const QString& orderColumn,
                               const QString& codeColumn, const QVariantList& conditionParams) {
    combo.clear();
    addCoded(combo, table, nameColumn, condition, orderColumn, codeColumn, conditionParams);
    // A condition of blanks counts as none, just as in selectRows. The "all" item is then left out
    // even if its text is given, whereas FillCodeComboWhereAllFirst adds it regardless of the
    // condition.
    if (!condition.trimmed().isEmpty() && !allText.isEmpty()) combo.add(allText, kAllCode);
}

void FillCodeComboWhereAllFirst(ComboItems& combo, const QString& table, const QString& nameColumn,
                                const QString& allText, const QString& condition, const QString& orderColumn,
                                const QString& codeColumn, const QVariantList& conditionParams) {
    combo.clear();
    if (!allText.isEmpty()) combo.add(allText, kAllCode);
    addCoded(combo, table, nameColumn, condition, orderColumn, codeColumn, conditionParams);
}

void FillSalesmanCombo(ComboItems& combo, const QString& nameColumn, const QString& codeColumn,
                       const QString& lastItem) {
    combo.clear();
    const QString listed =
        GetSqlValue(QStringLiteral("select kh_usn from jxc_khxx where kh_sn = ? order by id limit 1"),
                    {session().CurCustomerSn});
    // "003, 001" becomes the set {003, 001}: empty parts are dropped and blanks around a code are
    // trimmed, so that it equals the stored u_sn.
    QSet<QString> bound;
    for (const QString& code : listed.split(QLatin1Char(','), Qt::SkipEmptyParts))
        bound.insert(code.trimmed());

    RequireIdentifier(nameColumn);
    RequireIdentifier(codeColumn);
    // u_sn is selected as a third column because the match with the customer's list goes by it,
    // whatever codeColumn the caller wants attached.
    QSqlQuery q = SelectSql(
        QStringLiteral("select %1, %2, u_sn from jxc_user order by u_sn, id").arg(nameColumn, codeColumn));
    ComboItems others;
    while (q.next()) {
        // One pass splits the rows and keeps the query's order in both parts. With users 001 to
        // 004 and the list "003,001", the combo shows 001, 003, 002, 004; the order within kh_usn
        // plays no part.
        ComboItems& part = bound.contains(ValueText(q.value(2))) ? combo : others;
        part.add(ValueText(q.value(0)), ValueText(q.value(1)));
    }
    combo.items << others.items;
    if (!lastItem.isEmpty()) combo.add(lastItem, kAllCode);
    // Without any salesman the selected item is lastItem, if one was given.
    combo.current = combo.items.isEmpty() ? -1 : 0;
}

QuerySlot& OpenSupplierList() {
    // The caller gets a reference to the data module's slot, not a list of its own.
    QuerySlot& s = DataModule().slot(QStringLiteral("Ghsxx"));
    OpenQuery(s, QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0 order by id"));
    return s;
}

QuerySlot& OpenCustomerList() {
    QuerySlot& s = DataModule().slot(QStringLiteral("Khxx"));
    OpenQuery(s, QStringLiteral("select * from jxc_khxx where kh_forbid=0 order by id"));
    return s;
}
