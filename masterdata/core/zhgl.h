#pragma once
// The overview pages of a supplier, a customer and a salesman: the partner's approved documents, the
// lines of one of them, the amounts of the header, and the second tab's note and dated records
// (contacts with suppliers and customers, the salesman's log).
#include "decimal.h"
#include "messages.h"
#include <QString>
#include <QVariantList>

enum class OverviewKind { Supplier, Customer, Salesman };

// The partners of the pick panel: suppliers and customers not disabled and in the operator's
// warehouse scope, employees with a name; by id. Columns sn, name, jm, lxr (or duty), tele, address.
QString OverviewPartnerSql(OverviewKind kind, QVariantList& params);

// The partner's approved documents of the page's kinds, in the order of the kinds: djh, ck_name,
// yfje, sfje, u_name and the type text (zflx; fktype on the customer page). With the warehouse
// restriction on, only documents of the operator's warehouses.
QString OverviewDocumentsSql(OverviewKind kind, const QString& partnerSn, QVariantList& params);
QString OverviewTypeField(OverviewKind kind);
// The lines of a document by the first two letters of its number: g_sn, g_name, dw_name, dj, sl,
// je, tax, taxdj, taxje, zje. "" for a prefix the page does not show.
QString OverviewLinesSql(OverviewKind kind, const QString& docNo, QVariantList& params);
// Whether the page previews the document of that number: a party page only its own kinds.
bool OverviewPreviewsDoc(OverviewKind kind, const QString& docNo);

// The newest running balance of the party's current account; false when it has none.
bool PartyAccountBalance(OverviewKind kind, const QString& partnerSn, Decimal* balance);
// The salesman page's sums over every document of the employee, approved or not, in any warehouse.
struct SalesmanSums {
    Decimal purchase, sales;
};
SalesmanSums SalesmanDocumentSums(const QString& employeeSn);
// An amount as the header shows it: at most two decimals, no thousands separators, no trailing
// zeros and no digit before the point below 1 ("1234.5", ".5", "-.25"); zero gives "0".
QString HeaderAmountText(Decimal value);

// The note kept on the partner's own row (ghs_note, kh_note, u_note).
QString PartnerNote(OverviewKind kind, const QString& partnerSn);
void SavePartnerNote(OverviewKind kind, const QString& partnerSn, const QString& text);

// The dated records of the second tab: id, the date, the content and (contacts) the employee's name
// and code; contacts are listed only with an existing employee.
QString PartnerRecordsSql(OverviewKind kind, const QString& partnerSn, QVariantList& params);
// Adds (id < 0) or changes a contact or log record. Refuses an empty content.
Outcome SavePartnerRecord(OverviewKind kind, qint64 id, const QString& partnerSn, const QString& date,
                          const QString& content, const QString& employeeSn);
// Asks, then deletes the record. True when deleted.
bool DeletePartnerRecordAsked(OverviewKind kind, qint64 id);
