#pragma once
// A day of counter business made through the counter's own payment, return and hold routines, for the
// back office's counter reports: two days of receipts by two cashiers, member and walk-in sales, a
// round-off, a return and a held sale. The member windows are registered and every print goes into
// a PDF read back with pdftotext.
#include "pdfprinting.h"
#include "posfixture.h"
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

// Readable failures of text comparisons.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class CounterDay : public PosTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Pays the scanned goods in cash as that cashier and salesman at that time.
    QString pay(const QDateTime& at, const QStringList& keys, const QString& cashier, const QString& salesman,
                const QString& card = QString(), const QString& roundOff = QString());
    // Takes the goods of the sale back at the counter (every line but those of other goods deleted).
    QString giveBack(const QDateTime& at, const QString& sale, const QString& goodsSn);
    // Holds the scanned goods as a held sale.
    QString hold(const QDateTime& at, const QStringList& keys);
    // The whole day below.
    void makeDay();

    // The receipts of the day: yesterday's walk-in sale of two cases (admin), the
    // member's phone and case with a round-off of 4 (admin), a walk-in case (cashier, salesman 100002), its return
    // (admin) and a held case.
    QString yesterday, memberSale, walkIn, giveBackNo, held;
    std::unique_ptr<QTemporaryDir> pdfDir;
    std::unique_ptr<PdfPrinting> printer;
};
