#pragma once
// Pick lists: a drop-down shows names while the code needs the record's code. The fill routines read
// one table in one statement into a plain list of items; the window puts the items into its combo
// (text, and the code as the item's data) and asks GetComboCode for the code of the chosen one.
// Table, column and order names are identifiers of the calling code; a condition is a complete
// clause of the calling code ("where u_cg <> 0"), its values passed as parameters.
#include "datamodule.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The code attached to a combo item. "-1" marks an "all" item that stands for no filter.
struct TMyObject {
    QString comboS;
};
inline const QString kAllCode = QStringLiteral("-1");

struct ComboItem {
    QString text;
    std::optional<TMyObject> object; // none for the items of plain lists
};

// The items of one combo, owned by value: clearing or refilling releases them with their codes.
struct ComboItems {
    QList<ComboItem> items;
    int current = -1; // the item to select after filling; -1 leaves the choice to the window

    void clear() {
        items.clear();
        current = -1;
    }
    void add(const QString& text) { items << ComboItem{text, std::nullopt}; }
    void add(const QString& text, const QString& code) { items << ComboItem{text, TMyObject{code}}; }
    int size() const { return int(items.size()); }
    QStringList texts() const;
    // Index of the first item with that text, -1 when none.
    int indexOf(const QString& text) const;
};

// The code of the item at the index; "" for an item without code or an index outside the list.
QString GetComboCode(const ComboItems& combo, int index);

// Plain list: a blank item when blankFlag is "1", then firstItem when given, then the names in order.
void FillComboFromTable(ComboItems& combo, const QString& table, const QString& nameColumn,
                        const QString& firstItem, const QString& blankFlag, const QString& orderColumn);
// Plain list: the names in order, then a blank item.
void FillCxComboFromTableBlankLast(ComboItems& combo, const QString& table, const QString& nameColumn,
                                   const QString& orderColumn);
// Plain list: firstItem when given, then a blank item when blankFlag is "1", then the names in order.
void FillCxComboFromTableHeadItems(ComboItems& combo, const QString& table, const QString& nameColumn,
                                   const QString& firstItem, const QString& blankFlag,
                                   const QString& orderColumn);
// Code list: firstItem with code "-1" when given, then every row's name with its code.
void FillCodeCombo(ComboItems& combo, const QString& table, const QString& nameColumn,
                   const QString& firstItem, const QString& orderColumn, const QString& codeColumn);
// Code list: the rows that meet the condition (all rows when it is empty), then the "all" item with
// code "-1" when both the condition and the "all" text are given.
void FillCodeComboWhereAllLast(ComboItems& combo, const QString& table, const QString& nameColumn,
                               const QString& allText, const QString& condition, const QString& orderColumn,
                               const QString& codeColumn, const QVariantList& conditionParams = {});
// Code list: the "all" item with code "-1" when its text is given, then the rows that meet the
// condition (all rows when it is empty).
void FillCodeComboWhereAllFirst(ComboItems& combo, const QString& table, const QString& nameColumn,
                                const QString& allText, const QString& condition, const QString& orderColumn,
                                const QString& codeColumn, const QVariantList& conditionParams = {});
// Salesmen of jxc_user: those listed in kh_usn of the customer CurCustomerSn first, then the others,
// each part by u_sn; then lastItem with code "-1" when given. The first item is selected.
void FillSalesmanCombo(ComboItems& combo, const QString& nameColumn, const QString& codeColumn,
                       const QString& lastItem = QString());

// The data module's party lists, opened with their own statements: suppliers / customers that are
// not disabled, by id.
QuerySlot& OpenSupplierList();
QuerySlot& OpenCustomerList();
