/*
 * Loads jxc_user rows whose u_xs is not zero, u_name shown and u_sn as code.
 */
#include "salescombos.h"
#include "dataaccess.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include <QComboBox>

void FillSalesmen(QComboBox* box) {
    ComboItems items;
    FillCodeComboWhereAllLast(items, "jxc_user", "u_name", "", "where u_xs <> 0", "id", "u_sn");
    FillCombo(box, items);
}
