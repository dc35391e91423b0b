#pragma once
// A day of counter business made through the counter's own rules: a member sale by admin late on
// the 15th, a walk-in sale with a round-off by the second cashier at midnight, a held sale, and a
// return of the member sale's phone case, on goods of two classes (one under another class).
#include "core/posrk.h"
#include "posfixture.h"
#include <QStringList>

class CounterDay : public PosTest {
protected:
    void SetUp() override;
    // As that cashier at that moment: pays the scanned goods in cash (round-off R) and returns the
    // sale's number.
    QString pay(const QString& cashier, const QString& at, const QStringList& keys,
                const char* roundOff = "0", const QString& card = QString());
    void as(const QString& cashier);
    static void at(const QString& time);

    QString memberSale, walkInSale, heldSale, returnNo;
    PosSupervisor boss;
};
