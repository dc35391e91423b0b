#pragma once
// Customers (jxc_khxx) and suppliers (jxc_ghsxx): their lists, the add and edit rules with the
// rename that follows a party into the ledger and cash rows, deletion, disabling, short codes and
// the copy of a customer into the suppliers. The two kinds are one family; PartyDef holds what
// differs.
#include "messages.h"
#include "picklists.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

enum class PartyKind { Customer, Supplier };

struct PartyDef {
    PartyKind kind;
    QString table, sn, name, jm, lxr, tele, address, note, balance, isDefault, forbid, pl;
    QString typeName;    // kt_name / gt_name
    QString accountKind; // k_type of the current accounts: "kh" / "ghs"
    // Texts of the windows' refusals and questions.
    QString inUseText, builtInText, deleteQuestion, requiredText, existsText;
};
const PartyDef& PartyOf(PartyKind kind);

// With cs_shtc on and a role other than the administrator's, only parties bound to all warehouses or
// to a warehouse whose access list holds the operator; a clause on the party row (alias given) and
// its one value, or "" when no restriction applies.
QString PartyScopeClause(const QString& alias, QVariantList& params);
// The list window's statement: customers joined with their type's name as ktname (a customer whose
// type is missing is not listed); suppliers as stored; both by id, disabled ones too.
QString PartyListSql(PartyKind kind, QVariantList& params);
// The copy dialog's customers: those not disabled, in the same scope.
QString CopyCustomerListSql(QVariantList& params);

// The refusals of a deletion, in their order: a party that any document, current account or
// invoice register names, then the built-in party 100001.
Outcome CheckPartyDelete(PartyKind kind, const QString& sn);
// Checks, asks, deletes. True when deleted.
bool DeletePartyAsked(PartyKind kind, const QString& sn);

void SetPartyDisabled(PartyKind kind, const QString& sn, bool disabled);
// The short code typed in the short-code dialog, stored trimmed, upper case and normalised.
void SetPartyShortCode(PartyKind kind, const QString& sn, const QString& typed);

// What the add and edit forms hand over, as typed.
struct PartyInput {
    QString name, lxr, tele, address, note, zone;
    bool isDefault = false, forbid = false;
    QString typeSn, typeName; // customers: code and name of the chosen type; suppliers: the text
    QString warehouseSn = QStringLiteral("-1"), warehouseName = QStringLiteral("所有仓库");
    QStringList salesmen; // customers: the ticked employees' names in tree order
};

// The warehouse pick list of the forms: "所有仓库" ("-1") and every warehouse, or, with cs_cgyh on
// and a role other than the administrator's, the operator's warehouses followed by "所有仓库".
void FillPartyWarehouses(ComboItems& combo);
// The salesman lists of a customer row: names and codes, each followed by a comma.
struct SalesmanLists {
    QString names, codes;
};
SalesmanLists CollectSalesmen(const QStringList& tickedNames);
// The entries of a stored list (split at commas only, empty entries dropped).
QStringList ListEntries(const QString& stored);

// A stored party as the edit forms show it: the typed fields, the stored balance and, for customers,
// the name of the type row it points at (empty when the type is missing).
struct PartyRow {
    bool found = false;
    PartyInput values;
    QVariant balance;
    QString typeRowName;
};
PartyRow ReadParty(PartyKind kind, const QString& sn);
// The type code a customer is stored with.
QString CustomerTypeOf(const QString& customerSn);

// Adds the party; the refusals of an empty or an existing name. *newSn receives the code.
Outcome AddParty(PartyKind kind, const PartyInput& in, QString* newSn = nullptr);
// Saves the party with that code; a new name is carried into the ledger and cash rows of the party.
Outcome SaveParty(PartyKind kind, const QString& sn, const PartyInput& in);

// A new supplier made of the customer with that code; refused when a supplier of that name exists.
Outcome CopyCustomerToSupplier(const QString& customerSn, QString* newSn = nullptr);
