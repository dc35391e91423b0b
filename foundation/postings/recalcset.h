#pragma once
// What one posting (or one cancellation) has to recompute: each goods-and-warehouse pair, party
// account, invoice party and cash account it touched, each with the earliest date it touched. run()
// recomputes each of them once, from that date, however many rows of it the posting wrote.
#include <QString>
#include <map>
#include <utility>

class RecalcSet {
public:
    void stock(const QString& goodsSn, const QString& warehouseSn, const QString& date);
    void account(const QString& partySn, const QString& kind, const QString& date);
    void invoice(const QString& partySn, const QString& kind, const QString& date);
    void cash(const QString& account, const QString& date);

    // Runs every recomputation collected so far and forgets them.
    void run();
    bool isEmpty() const;

private:
    using Key = std::pair<QString, QString>;
    static void keep(std::map<Key, QString>& m, const Key& k, const QString& date);
    std::map<Key, QString> m_stock, m_accounts, m_invoices, m_cash;
};
