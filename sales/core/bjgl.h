#pragma once
// The two quotation registers: prices the shop quoted to customers (jxc_khbj) and prices suppliers
// quoted to the shop (jxc_ghsbj). One row per quoted goods item: goods, price, party, date, quoting
// employee, note. Quotations are entered in batches staged in the operator's scratch rows (with a
// discount of 0, so the document pickers never take them for lines), changed one price at a time and
// deleted by id; the line editors of the documents show the party's quotations of a goods item.
#include "decimal.h"
#include "messages.h"
#include <QSqlQuery>
#include <QString>

namespace sales {

enum class QuoteParty { Customer, Supplier };

// The employee every supplier quotation is stored with.
inline const QString kBuiltInEmployee = QStringLiteral("100001");

// The line editors' page: the party's first ten quotations of the goods in entry order, with the
// goods' preset prices and the quoting employee: id, bjrq, bj, g_jj, g_sj, u_name, note.
QSqlQuery PartyQuotes(QuoteParty party, const QString& goodsSn, const QString& partySn);

struct QuoteSearch {
    QString from, to;  // "yyyy-MM-dd", both included
    QString goodsText; // contained in goods code, short code, name or model
    QString partyText; // contained in party code, short code or name; empty for all parties
    QString userSn;    // customers only: that employee's quotations; empty for all
};
// The register's list in entry order: id, party_sn, party_name, g_sn, g_name, dw_name, gg_name,
// color_name, bjrq, bj, g_jj, g_sj, u_name, note. Only quotations whose goods, party and employee
// exist are listed.
QSqlQuery SearchQuotes(QuoteParty party, const QuoteSearch& s);

// ---- batch entry ----
// The entry dialog's goods: every goods item not discontinued but the pseudo goods, by code (or by
// one of its fields: g_sn, g_name, g_jj, g_sj, dw_name, gg_name, color_name); classSn narrows to a
// class. Columns: g_sn, g_name, g_jj, g_sj, dw_name, gg_name, color_name, g_jm.
QSqlQuery QuoteGoodsPage(const QString& classSn, int offset, int limit, const QString& orderField = QString(),
                         bool descending = false);
int QuoteGoodsCount(const QString& classSn);
// Stages a goods item with its quoted price (the same goods may be staged more than once).
void StageQuote(const QString& goodsSn, Decimal price);
// The operator's staged quotations in staging order: id, g_sn, g_name, dw_name, gg_name, color_name,
// ts_dj.
QSqlQuery StagedQuotes();
int StagedQuoteCount();
void ChangeStagedQuote(qint64 id, Decimal price);

struct QuoteBatch {
    QuoteParty party = QuoteParty::Customer;
    QString partyText; // the party box
    QString partySn;   // the party picked from the list; empty when typed only
    QString userSn;    // customers: the quoting employee
    QString note;
};
// OK of the entry dialog: the party checks, then every staged row becomes one quotation dated today,
// in staging order, and the scratch rows go. The number of quotations written.
Outcome SaveQuoteBatch(const QuoteBatch& b, int* written = nullptr);

// ---- stored quotations ----
Decimal StoredQuotePrice(QuoteParty party, qint64 id);
void ChangeQuotePrice(QuoteParty party, qint64 id, Decimal price);
void DeleteQuote(QuoteParty party, qint64 id);

} // namespace sales
