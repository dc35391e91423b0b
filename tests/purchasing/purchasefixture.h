#pragma once
// A shop for the purchase tests: the built-in supplier, warehouse and buyer, a phone bought by
// serial and a plain goods item, the parameters set in jxc_xtcs and loaded.
#include "testkit.h"

class PurchaseTest : public DbTest {
protected:
    void SetUp() override;
    // Sets parameters of jxc_xtcs and reloads the settings cache.
    static void params(const QString& assignments);
    // The lines of a number in id order: goods, quantity, total, received quantity, serials.
    static QList<QStringList> lines(const QString& docNo);
};
