#pragma once
// A shop for the statistics: two warehouses (主仓库 100001, 配件仓库 100002), two salesmen with their
// commission rates (张三 100002 at 5 %, 李四 100003 at 10 %), two customers and two suppliers, three
// goods in three classes with their commission kinds, and approved and pending purchases, purchase
// returns, sales with gift lines and customer returns in November and December 2026 (the clock stands
// at 2026-12-16). Approved documents go through the approvals, so the ledger rows are the postings'.
#include "datasource.h"
#include "shellfixture.h"

class StatShop : public ShellTest {
public:
    struct Line {
        QString goods;
        double qty;
        double price;
        QString gift = {};
    };

protected:
    void SetUp() override;
    void TearDown() override;
    static void purchase(const QString& no, const QString& date, const QString& supplier,
                         const QString& warehouse, const QString& salesman, const QList<Line>& lines,
                         bool approved);
    static void purchaseReturn(const QString& no, const QString& date, const QString& supplier,
                               const QString& warehouse, const QString& salesman, const QList<Line>& lines);
    static void sale(const QString& no, const QString& date, const QString& customer,
                     const QString& warehouse, const QString& salesman, const QList<Line>& lines, double paid,
                     bool approved);
    static void salesReturn(const QString& no, const QString& date, const QString& customer,
                            const QString& warehouse, const QString& salesman, const QList<Line>& lines);

    // December up to today, for the administrator.
    static SourceParams december();
    // A warehouse keeper (operator 200001, role 200001) bound to 配件仓库 with the restriction on.
    static void bindKeeperToSecondWarehouse();
    // The rows of a source as text, with the fields asked, in the source's order.
    static QList<QStringList> texts(const DataSource& s, const SourceParams& p, const QStringList& fields);
};
