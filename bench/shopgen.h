#pragma once
// Generates the shop databases the benchmarks run on: an empty shop (master records only) and a
// five-year, three-warehouse phone shop with a busy history: purchase, sales and customer-return
// documents with their lines behind every ledger row, serial-numbered phones whose serial rows
// follow the ledger, month totals, current accounts, the cash journal and the operation log.
#include <QString>
#include <QStringList>
#include <functional>

namespace shopgen {

inline constexpr int kHotGoods = 10; // goods with kHotRows ledger rows in the last year
inline constexpr int kHotRows = 10000;
inline constexpr int kSerialGoodsFrom = 10, kSerialGoodsTo = 100; // phones: goods 10..99

struct Sizes {
    int goods = 3000;
    int ledgerRows = 1000000;
    int accountRows = 300000; // mostly the walk-in customer 100001
    int cashRows = 300000;
};

// "yyyy-MM-dd" of the fixed benchmark today and the first day of the five years.
QString Today();
QString FirstDay();
// The day the back-dated purchase is dated: one year and a day before today, just before the hot
// goods' rows of the last year begin.
QString BackDate();

QString GoodsSn(int index); // 0-based: "20000001", ...
// The goods of the benchmark sale: ten serial-numbered phones and ten others, among them the hot ones.
QStringList SaleGoods();

// Writes a fresh database file at path: master records, and with history the five years. One
// transaction, prepared inserts.
// The document kinds, as the programs install them at start (Generate does too).
void InstallKinds();
void Generate(const QString& path, bool history, const Sizes& sizes = Sizes());

// The options every benchmark takes: --data=<folder> (default ./bench-data) and --rounds=N. False
// after naming an unknown option.
struct BenchArgs {
    QString dataDir;
    int rounds = 9;
};
bool ParseBenchArgs(int argc, char** argv, BenchArgs& args);
// Makes <dataDir>/<name> the program folder with a fresh copy of the five-year shop as its jxc.mdb,
// generating the shop first when <dataDir>/big.pristine.mdb is missing; connected on return. The
// caller's data module exists.
void OpenShopCopy(const QString& dataDir, const QString& name);
// Empties the folder's database files and makes it the program folder; before the data module.
void PrepareShopFolder(const QString& dataDir, const QString& name);
// Puts a fresh copy of the pristine shop at folder/data/jxc.mdb and connects to it. Without a pristine
// copy yet, fill makes the shop in place on the connected database (starting from the copy of
// fromShop, or from nothing when it is empty), and its result is kept as the pristine copy.
void OpenShopCopy(const QString& folder, const QString& pristine, const QString& fromShop,
                  const std::function<void()>& fill);

// One figure of a benchmark as bench/run.sh gathers them: its ratio to the floor measured in the same
// run, cold (the first time in a fresh process) and warm (the median of the later rounds), each
// against the target. Printed as a line starting "figure|" that run.sh lists at the end; a ratio of
// zero or less means not measured.
// Opens the shop's connection again before a cold round's leg: its page cache empty and the schema
// not read yet, as the program's first read finds them (the file's pages stay in the system's cache).
// Run one after the other on one connection, the second leg would read what the first brought in.
void ReopenForColdLeg();
// Closes the shop's connection as the program closes it (the data module first drops what it keeps
// on it and stops its log's checkpoint worker), before its file is copied, replaced or removed.
void CloseShop();
void PrintFigure(const QString& what, double cold, double warm, double target);

} // namespace shopgen
