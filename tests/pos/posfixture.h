#pragma once
// A small shop for the counter: goods with and without serials in the counter's warehouse, member
// levels and members with passwords, and a logged-in cashier.
#include "decimal.h"
#include "testkit.h"
#include <QString>

class PosTest : public DbTest {
protected:
    void SetUp() override;
    struct Goods {
        QString sn, name, barcode, shortCode;
        QString price = "100";
        QString stock = "5";
        QString cost = "60";
    };
    // Goods with a stock row in warehouse 100001.
    void addGoods(const Goods& g);
    // A phone (10010001) with two serials in stock and a phone case (10010002) without serials.
    void addPhoneAndCase();
    // The phone and the case with their stock on the books, the level 金卡 (no discount) with the
    // member HY100001 (code 100002, password "66"), and the cashier "cashier" of a role without the
    // counter supervisor's right.
    void addCounterShop();
    void addSerial(const QString& goodsSn, const QString& serial, const QString& warehouse = "100001",
                   int inStock = 1);
    void addLevel(const QString& sn, const QString& name, const QString& discount, const QString& from = "0",
                  const QString& to = "0");
    void addMember(const QString& sn, const QString& card, const QString& password, const QString& level,
                   const QString& mobile = QString(), const QString& expiry = QString(), int enabled = 1);
    void setParam(const QString& column, const QVariant& value);
    // Lines of the open sale: goods, price, discount, quantity, amount, serial.
    QList<QStringList> saleLines(const QString& docNo);
};
