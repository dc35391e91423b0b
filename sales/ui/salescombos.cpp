/*
 * Fills combos in two steps: a query collects names and codes into ComboItems, then FillCombo
 * replaces the box's content, with the code as item data for ComboCode to read back.
 */
#include "salescombos.h"
#include "dataaccess.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include <QComboBox>

void FillCombo(QComboBox* box, const ComboItems& items) {
    box->clear();
    // An item without an object gets an empty code, which ComboCode cannot tell from no choice.
    for (const ComboItem& i : items.items)
        box->addItem(i.text, i.object ? i.object->comboS : QString());
}

QString ComboCode(const QComboBox* box) {
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

void FillOperatorWarehouses(QComboBox* box) {
    ComboItems items;
    // The operator's code is bound as a parameter, not joined into the SQL text.
    if (SysParam("cs_cgyh") == QLatin1String("1") && !IsSystemAdmin())
        FillCodeComboWhereAllLast(items, "jxc_ckxx", "ck_name", "", "where ck_asn like ? escape '\\'", "id",
                                  "ck_sn", {LikeContains(session().CurOperSn)});
    else
        FillCodeCombo(items, "jxc_ckxx", "ck_name", "", "id", "ck_sn");
    FillCombo(box, items);
}

void FillSalesmen(QComboBox* box) {
    ComboItems items;
    FillCodeComboWhereAllLast(items, "jxc_user", "u_name", "", "where u_xs <> 0", "id", "u_sn");
    FillCombo(box, items);
}
