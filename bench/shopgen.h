#pragma once
// Generates the shop databases the posting benchmarks run on: an empty shop (master records only)
// and a five-year shop with a busy history.
#include <QString>
#include <QStringList>

namespace shopgen {

inline constexpr int kGoods = 3000;
inline constexpr int kHotGoods = 10; // goods with 10,000 ledger rows in the last year
inline constexpr int kHotRows = 10000;
inline constexpr int kLedgerRows = 1000000;
inline constexpr int kAccountRows = 300000; // mostly the walk-in customer 100001
inline constexpr int kCashRows = 300000;

// "yyyy-MM-dd" of the fixed benchmark today and the first day of the five years.
QString Today();
QString FirstDay();
// The day the back-dated purchase is dated: one year and a day before today, just before the hot
// goods' rows of the last year begin.
QString BackDate();

QString GoodsSn(int index); // 0-based: "20000001", ...
// The goods of the benchmark sale: ten serial-numbered phones and ten others, among them the hot ones.
QStringList SaleGoods();

// Writes a fresh database file at path: master records, and with history the five years of ledger,
// stock, current-account, cash and serial rows. One transaction, prepared inserts.
void Generate(const QString& path, bool history);

} // namespace shopgen
