/*
 * Fixes the order in which the groups append their tables, and so the order of AllTableDefs. A
 * group that schemadecl.h declares but this list leaves out adds no table there.
 */
#include "schemadecl.h"

const QList<SchemaGroup>& SchemaGroups() {
    static const QList<SchemaGroup> groups{
        DeclareCatalogTables,
        DeclareSystemTables,
        DeclareParamTables,
        DeclareGoodsTables,
        DeclarePartyTables,
        DeclarePurchaseTables,
        DeclareSalesTables,
        DeclareStockTables,
        DeclareLedgerTables,
        DeclareAccountTables,
        DeclarePricingTables,
        DeclareFinanceTables,
        DeclarePosTables,
        DeclareMemberTables,
        DeclareGiftTables,
        DeclareRepairTables,
        DeclareContractTables,
        DeclareImportTables,
        DeclareScratchTables,
    };
    return groups;
}
