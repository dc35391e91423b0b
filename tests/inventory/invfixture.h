#pragma once
// A small shop for the stock tests: two warehouses (A 主仓库 100001, B 配件仓库 100002), a phone P1
// sold by serial (S1..S3 in A at cost 500, S9 in B at cost 600) and a plain case C1 (10 in A at 5),
// each with its opening ledger row; the administrator logged in, negative stock refused, documents
// saved pending, the transfer priced at cost.
#include "testkit.h"
#include <QMap>

class InventoryTest : public DbTest {
protected:
    static inline const QString A = QStringLiteral("100001");
    static inline const QString B = QStringLiteral("100002");
    void SetUp() override;
    void TearDown() override;
    static void params(const QString& assignments);
    static void addGoods(const QString& sn, const QString& name, double avgCost, double salePrice);
    static void setStock(const QString& goods, const QString& warehouse, double qty, double cost);
    static void ledgerRow(const QString& flag, const QString& docNo, const QString& goods,
                          const QString& warehouse, const QString& date, double qty, double runningQty,
                          double avg);
    static void addSerial(const QString& goods, const QString& warehouse, const QString& serial, int inStock);
    // An operator whose role holds the one right (column, position), listed in every warehouse.
    static void loginWithRight(const QString& column, int position);

    using Snapshot = QMap<QString, QList<QStringList>>;
    // Stock, month rows, ledger and serials (serials without their arrival date, which a
    // cancellation cannot know).
    static Snapshot snapshot();
    static QString num(const QString& sql, const QVariantList& params = {});
};
