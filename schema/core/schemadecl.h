#pragma once
// The groups of table declarations; each adds its tables to the list in its own order.
#include "tabledef.h"
#include <QList>

using SchemaGroup = void (*)(QList<TableDef>&);
const QList<SchemaGroup>& SchemaGroups();

void DeclareCatalogTables(QList<TableDef>& t);
void DeclareSystemTables(QList<TableDef>& t); // company, operators, roles, log, start-up
void DeclareParamTables(QList<TableDef>& t); // jxc_xtcs, system parameters
void DeclareGoodsTables(QList<TableDef>& t); // goods catalogue
void DeclarePartyTables(QList<TableDef>& t); // parties, warehouses and staff
void DeclarePurchaseTables(QList<TableDef>& t); // purchase documents
void DeclareSalesTables(QList<TableDef>& t); // sales documents
void DeclareStockTables(QList<TableDef>& t); // stock documents
void DeclareLedgerTables(QList<TableDef>& t); // stock ledger and stock balances
void DeclareAccountTables(QList<TableDef>& t); // current accounts, invoices and cash
void DeclarePricingTables(QList<TableDef>& t); // price protection and rebates
void DeclareFinanceTables(QList<TableDef>& t); // expenses, income and fixed assets
void DeclarePosTables(QList<TableDef>& t); // point of sale
void DeclareMemberTables(QList<TableDef>& t); // members
void DeclareGiftTables(QList<TableDef>& t); // gifts and SMS
void DeclareRepairTables(QList<TableDef>& t); // repairs
void DeclareContractTables(QList<TableDef>& t); // contracts, express, labels and online payments
void DeclareImportTables(QList<TableDef>& t); // Excel import mapping
void DeclareScratchTables(QList<TableDef>& t); // scratch and report work tables
