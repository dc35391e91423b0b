#pragma once
// A month of a small shop's sales in the ledger as the approvals write it: three classes (手机 with
// its sub-class 智能机, and 配件), goods of two suppliers and a disabled one, purchases and a purchase
// return, sales in two warehouses by two salesmen to three customers, a gift line, a customer return,
// a sale of the month before, and a pending sale that has no ledger rows.
#include "datasource.h"
#include "testkit.h"
#include <QStringList>

class SalesStatsTest : public DbTest {
protected:
    void SetUp() override;
    // A ledger row: amounts from quantity, price and tax rate; profit = amount - total cost.
    static void post(const QString& flag, const QString& no, const QString& date, const QString& goods,
                     const QString& warehouse, const QString& party, const QString& salesman, double qty,
                     double price, double cost, double tax = 0, const QString& gift = QString());
    // The params of December 2026 for the logged-in operator.
    static SourceParams december();
    // Rows as text, numbers without trailing zeros.
    static QList<QStringList> table(const SourceRows& rows, const QStringList& fields);
    static QString sum(const SourceRows& rows, const QString& field);
    // An operator of role 200001 who may see warehouse 100002 only, with the restriction on.
    static void loginWarehouseBound();
};
