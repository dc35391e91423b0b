#pragma once
#include "datasource.h"
// What customers owe and what is owed to suppliers, read from the current-account ledger jxc_ysyfk:
// the detail list (each party's rows of a period led by its opening balance), the summary (one line
// per party), the parties an operator may see, and the recalculation of the running balances.
// The customer and the supplier side differ only in the party table and the captions.
#include "decimal.h"
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

enum class PartySide { Customer, Supplier };

struct PartyTable {
    QString kind;           // k_type: "kh" / "ghs"
    QString table;          // jxc_khxx / jxc_ghsxx
    QString snCol;          // kh_sn / ghs_sn
    QString nameCol;        // kh_name / ghs_name
    QString jmCol;          // kh_jm / ghs_jm
    QString forbidCol;      // kh_forbid / ghs_forbid
    bool pickerMatchesCode; // the supplier picker also finds the code
};
const PartyTable& PartyOf(PartySide side);

// The name of the party with that code; empty when there is none.
QString PartyNameOf(PartySide side, const QString& partySn);

// "p.<forbid>=0 and <warehouse binding>" for the party table under the alias, with its parameters:
// with cs_shtc on and an operator of another role than the administrator's only parties bound to no
// warehouse ("-1") or to one whose access list holds the operator. notDisabled false leaves disabled
// parties in where the binding is off.
struct SqlPart {
    QString sql;
    QVariantList params;
};
SqlPart AllowedPartyCondition(PartySide side, const QString& alias, bool notDisabled);
// The parties the picker offers: allowed, not disabled, in id order; fields p_sn, p_name, p_jm,
// p_lxr, p_tele, p_address.
SourceRows AllowedParties(PartySide side);

struct LedgerFilter {
    PartySide side = PartySide::Customer;
    QString from, to;        // yyyy-MM-dd
    QString party;           // picked party code; empty: all
    QString handler;         // employee code; "-1" or empty: all handlers
    QString text;            // number or remark contains it (after ReplaceSpecialChars); empty: any
    bool allParties = false; // summary: also parties with an opening balance and no movement
};

// Detail rows: id, k_ghskh, a_name, u_sn, u_name, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje,
// k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh, the party's name (kh_name / ghs_name),
// kh_tele, kh_address (customers) and dsort (1 opening row, 2 ledger row); ordered by party, date,
// dsort, id. Ledger rows whose handler is no longer an employee are listed too, so that the list adds
// up to the balances.
QSqlQuery LedgerDetail(const LedgerFilter& f);
// Summary rows: k_ghskh, the party's name, kh_tele, kh_address (customers), qcje, yfje, sfje, wfje;
// wfje is the party's balance at the end of the period.
QSqlQuery LedgerSummary(const LedgerFilter& f);

// The running balances rebuilt from the date for the party, or for every party of the side (all of
// the table, disabled ones included) when partySn is empty.
void RecalcPartyBalances(PartySide side, const QString& partySn, const QString& fromDate);
