#pragma once
// A small shop for the approval and cancellation tests: the built-in supplier, customer, salesman and
// warehouses (主仓库 100001, 配件仓库 100002), the administrator logged in, invoices kept, negative
// stock allowed, and writers for goods, stock, documents and opening ledger rows. snapshot() takes
// every table a posting touches, so a test can show that a cancellation leaves exactly the state
// before the approval.
#include "testkit.h"
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

class UnapproveTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void loginAs(const QString& name, const QString& sn, const QString& role);
    static void addRole(const QString& roleSn, const QList<QPair<QString, QString>>& columns);
    static void addOperator(const QString& name, const QString& sn, const QString& roleSn);

    static void addGoods(const QString& sn, const QString& name, double avgCost);
    // A stock row (book quantity = shelf quantity unless given) and the goods' total stock with it.
    static void setStock(const QString& goods, const QString& warehouse, double qty, double cost,
                         double bookQty = -1e99, double sold = 0);
    // An opening ("qc") ledger row with its running figures.
    static void openingRow(const QString& goods, const QString& warehouse, const QString& date, double qty,
                           double cost);
    static void addSerial(const QString& goods, const QString& warehouse, const QString& serial, int inStock);
    static void setParty(const QString& kind, double balance); // opening current-account row
    // The month rows of December set to the warehouses' stock, as the postings leave them.
    static void settleMonths();

    struct Line {
        Line(const QString& g, double q, double p, double m = -1, const QString& s = QString(), double c = 0)
            : goods(g), qty(q), price(p), moved(m), serials(s), cost(c) {}
        QString goods;
        double qty;
        double price; // before tax
        double moved; // jh_rksl / ls_cksl; -1: all of it
        QString serials;
        double cost; // sales: ls_cbj / th_cbj
        double movedQty() const { return moved < 0 ? qty : moved; }
    };
    struct Doc {
        QString number, date;
        double due = 0, paid = 0;
        QList<Line> lines;
        QString warehouse = "100001";
        QString account = QStringLiteral("现金");
        QString note = QStringLiteral("备注");
        double freight = 0, packing = 0; // paid by the shop when set
        QString op = "admin";
    };
    static qint64 addPurchase(const Doc& d);
    static qint64 addSale(const Doc& d);
    // Returns: due and paid as the header stores them (negative).
    static qint64 addPurchaseReturn(const Doc& d);
    static qint64 addSalesReturn(const Doc& d);

    // Approves the pending header through the kind's approval; fails the test when it is refused.
    static void approve(const QString& kind, qint64 headerId);

    using Snapshot = QMap<QString, QList<QStringList>>;
    static Snapshot snapshot();
    // Every table of the snapshots alike, naming the first that differs.
    static void expectSame(const Snapshot& before, const Snapshot& after);

    static int logCount() { return value("select count(*) from jxc_log").toInt(); }
    static QString lastLog() { return value("select log_note from jxc_log order by id desc limit 1"); }
    static QString num(const QString& sql, const QVariantList& params = {}); // a number, shortest form
};
