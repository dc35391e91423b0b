/*
 * Collects the running balances a posting disturbs and recomputes them on request; the adders
 * share keep(), and run() handles stock first, then accounts, invoices and cash, before emptying
 * the set for reuse.
 */
#include "recalcset.h"
#include "balances.h"
#include "ledger.h"

// Keeps the earliest date per key: 2024-05-17 followed by 2024-05-03 leaves 2024-05-03, so the
// later rows are covered too. Dates compare as text, so they must be stored year first.
void RecalcSet::keep(std::map<Key, QString>& m, const Key& k, const QString& date) {
    auto it = m.find(k);
    if (it == m.end())
        m.emplace(k, date);
    else if (date < it->second)
        it->second = date;
}

void RecalcSet::stock(const QString& goodsSn, const QString& warehouseSn, const QString& date) {
    keep(m_stock, {goodsSn, warehouseSn}, date);
}
void RecalcSet::account(const QString& partySn, const QString& kind, const QString& date) {
    keep(m_accounts, {partySn, kind}, date);
}
void RecalcSet::invoice(const QString& partySn, const QString& kind, const QString& date) {
    keep(m_invoices, {partySn, kind}, date);
}
// Cash needs just the account name; the second half of the shared key type stays empty.
void RecalcSet::cash(const QString& account, const QString& date) {
    keep(m_cash, {account, QString()}, date);
}

bool RecalcSet::isEmpty() const {
    return m_stock.empty() && m_accounts.empty() && m_invoices.empty() && m_cash.empty();
}

void RecalcSet::run() {
    if (!m_stock.empty()) {
        MovingCostWalk walk;
        for (const auto& [k, date] : m_stock)
            walk.run(k.first, k.second, date);
    }
    for (const auto& [k, date] : m_accounts)
        RecalcAccountBalances(k.first, k.second, date);
    for (const auto& [k, date] : m_invoices)
        RecalcInvoiceBalances(k.first, k.second, date);
    for (const auto& [k, date] : m_cash)
        RecalcCashBalances(k.first, date);
    m_stock.clear();
    m_accounts.clear();
    m_invoices.clear();
    m_cash.clear();
}
