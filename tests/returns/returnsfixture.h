#pragma once
// The sales shop with approved sales to return from: sale() enters and approves one through the sale's
// own rules.
#include "decimal.h"
#include "salesfixture.h"
#include <QStringList>

class ReturnsTest : public SalesTest {
protected:
    void SetUp() override;
    // An approved sale of the scanned codes (barcodes, serials), received in full; its number.
    QString sale(const QString& no, const QStringList& scans, const QString& date = "2026-12-16");
    // A pending return of staged lines (goods, quantity, price, serials); its header id.
    qint64 pendingReturn(const QString& no, const QList<std::tuple<QString, int, int, QString>>& lines,
                         Decimal refund, const QString& wholeSource = {});
};
