/*
 * Fills header combos so that each item shows a text and carries its code as item data, which
 * ComboCode reads back.
 */
#include "docfields.h"
#include "dataaccess.h"
#include "gridcolumns.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include <QComboBox>
#include <QTableView>

void FillCombo(QComboBox* box, const ComboItems& items) {
    box->clear();
    // An item without an object gets an empty code, so ComboCode returns the same for it as for no
    // choice.
    for (const ComboItem& i : items.items)
        box->addItem(i.text, i.object ? i.object->comboS : QString());
}

QString ComboCode(const QComboBox* box) {
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

void FillOperatorWarehouses(QComboBox* box) {
    ComboItems items;
    if (SysParam("cs_cgyh") == QLatin1String("1") && !IsSystemAdmin()) {
        const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn);
        // a.sql is only the condition, so "where" is put before it, and its value a.param must be
        // passed along.
        FillCodeComboWhereAllLast(items, "jxc_ckxx", "ck_name", "", "where " + a.sql, "id", "ck_sn", {a.param});
    } else
        FillCodeCombo(items, "jxc_ckxx", "ck_name", "", "id", "ck_sn");
    FillCombo(box, items);
}

void SelectTextOrFirst(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    box->setCurrentIndex(i >= 0 ? i : (box->count() ? 0 : -1));
}
