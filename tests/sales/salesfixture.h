#pragma once
// A shop for the sales tests: the built-in customer, warehouse and salesman, a phone sold by serial
// (two IMEIs in stock) and a plain goods item, the parameters set in jxc_xtcs and loaded.
#include "testkit.h"

class SalesTest : public DbTest {
protected:
    void SetUp() override;
    // Sets parameters of jxc_xtcs and reloads the settings cache.
    static void params(const QString& assignments);
    static QString lines(const QString& docNo);
};
