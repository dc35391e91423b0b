#pragma once
// The sets of tables that the first-use guide and data clearing rebuild. Each routine drops and
// creates its tables with their default rows, so the rows they held are gone; each runs as one unit
// of work: a failure rolls the whole set back and leaves the database as it was.
#include <QStringList>

// Deletes the current operator's scratch lines of document entry.
void ClearTempLines();
// Sets every goods item's book stock to 0, then recreates the document, journal, ledger,
// point-of-sale, member-activity, settings and scratch tables. Keeps the goods catalogue, the parties,
// the warehouses and their stock rows, the staff, the operators and roles, the company and the
// system parameters.
void RecreateDocumentTables();
// RecreateDocumentTables, then stock rows, suppliers, supplier types, regions, customers, customer
// types and members.
void RecreateBusinessTables();
// Creates every table of a new shop database with its default rows. The new parameters row carries
// the current layout version, so the dated upgrade leaves the fresh tables alone.
void CreateAllTables();

// The tables each routine recreates, in the order it does.
QStringList DocumentTablesOrder();
QStringList BusinessTablesOrder(); // the tables recreated after the document tables
QStringList AllTablesOrder();
