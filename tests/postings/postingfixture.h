#pragma once
// A shop with one supplier, one customer (the built-in ones), two warehouses and an operator, and
// small writers for goods, stock, ledger rows and documents, so each test states only what it needs.
#include "testkit.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

class PostingTest : public DbTest {
protected:
    void SetUp() override;

    static void addGoods(const QString& sn, const QString& name, const QVariant& avgCost = QVariant());
    static void setStock(const QString& goods, const QString& warehouse, double qty, double cost,
                         double bookQty = -1e99, double sold = 0);
    static qint64 ledger(const QString& flag, const QString& date, const QString& goods,
                         const QString& warehouse, double qty, double amount);
    static void addSerial(const QString& goods, const QString& warehouse, const QString& serial, int inStock);

    struct PurchaseLine {
        QString goods;
        double qty;
        double price;      // before tax
        double putIn = -1; // jh_rksl; -1: all of it
        QString serials = {};
        double total = 1e99; // jh_zje; default qty * price
    };
    // Returns the header id.
    static qint64 addPurchase(const QString& number, const QString& date, double due, double paid,
                              const QList<PurchaseLine>& lines, int settle = 1, const QString& op = "admin");

    struct SaleLine {
        QString goods;
        double qty;
        double price;
        double issued = 1e99; // ls_cksl; default: all of it
        QString serials = {};
        double cost = 0;     // ls_cbj
        QString gift = {};   // t_zp
        double total = 1e99; // ls_zje; default qty * price
    };
    static qint64 addSale(const QString& number, const QString& date, double due, double paid,
                          const QList<SaleLine>& lines, int settle = 1, const QString& op = "admin");

    // Row counts of the tables an approval writes, to show that a refused or failed one wrote nothing.
    static QStringList footprint();
};
