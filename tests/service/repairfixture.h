#pragma once
// A small repair shop: a customer, a salesman, three parts in the parts warehouse 100002 (two by
// barcode, one with serials), the administrator logged in; helpers that register a walk-in phone and
// take every table's rows for a before/after comparison.
#include "core/wxgl.h"
#include "testkit.h"
#include <QMap>

// The shop's customer, salesman and parts (with their opening ledger rows), the settings loaded.
void SeedRepairShop();
// An approved sale of goods 10000009 with the serial, in warehouse 100001, serial gone out.
void AddSoldPhone(const QString& saleNo, const QString& date, const QString& serial, int status = 1);

class RepairTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static void params(const QString& assignments);
    // A walk-in registration of today for customer 200001 and salesman 200009.
    static repair::Registered registerWalkIn(const QString& name = QStringLiteral("华星 A8"));
    static repair::Charges charges(const QString& orderNo, const QString& parts, const QString& labour,
                                   const QString& total, const QString& date = QStringLiteral("2026-12-15"));
    static void soldPhone(const QString& saleNo, const QString& date, const QString& serial, int status = 1) {
        AddSoldPhone(saleNo, date, serial, status);
    }
    using Snapshot = QMap<QString, QList<QStringList>>;
    // Every table but the log and those named.
    static Snapshot snapshot(const QStringList& leaveOut);
    static void expectSame(const Snapshot& before, const Snapshot& after);
    static QString num(const QString& sql, const QVariantList& params = {});
};
