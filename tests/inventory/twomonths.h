#pragma once
// Two months of a shop's business, every document approved through its kind's real approval: the
// phone N1 (serials M-1 .. M-4) and the cable N2 opened in 主仓库 on 1 November; a purchase, a
// transfer of M-3 to 配件仓库 and its sale there in November; the customer returning M-3, a sale and a
// loss of cables and a purchase return in December. Today is 16 December.
#include "invfixture.h"

class TwoMonthsShop : public InventoryTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static void approve(const QString& kind, const QString& table);
    // Pending documents as the windows save them.
    static void purchase(const QString& no, const QString& date, const QString& goods, double qty,
                         double price, const QString& serials);
    static void purchaseReturn(const QString& no, const QString& date, const QString& goods, double qty,
                               double price);
    static void sale(const QString& no, const QString& wh, const QString& date, const QString& goods,
                     double qty, double price, const QString& serials, const QString& note = QString());
    static void salesReturn(const QString& no, const QString& wh, const QString& date, const QString& goods,
                            double qty, double price, const QString& serials);
    static void transfer(const QString& no, const QString& date, const QString& goods, double qty,
                         const QString& serials);
    static void loss(const QString& no, const QString& date, const QString& goods, double qty);
};
