/*
 * Generates one parameterless function per table from lists of table names, so that other code can
 * keep the functions' addresses in arrays. Each function passes its table's name to CreateTable,
 * which looks up the definition at run time. A name may stand in only one of the lists expanded
 * here, since a second entry would define the same function twice.
 */
#pragma once
// One creation routine per table, CreateTable_<table>: drop when present, create, default rows.
#include "createtable.h"
#include "tablelist_params.h"
#include "tablelist_goods.h"
#include "tablelist_parties.h"
#include "tablelist_purchase.h"
#include "tablelist_sales.h"
#include "tablelist_stock.h"
#include "tablelist_ledger.h"
#include "tablelist_accounts.h"
#include "tablelist_pricing.h"
#include "tablelist_finance.h"
#include "tablelist_pos.h"
#include "tablelist_members.h"
#include "tablelist_gifts.h"
#include "tablelist_repair.h"
#include "tablelist_contracts.h"
#include "tablelist_import.h"
#include "tablelist_scratch.h"

// The entries have no separators; the macro passed as X has to bring any comma or semicolon it
// needs.
#define VD_SYSTEM_TABLES(X)                                                                            \
    X(jxc_company) X(jxc_admin) X(jxc_role) X(jxc_log) X(jxc_skin) X(jxc_backup) X(jxc_dbmark) X(jxc_mryt)             \
    X(jxc_txdisp) X(jxc_tx) X(jxc_bqjl) X(jxc_djbz) X(jxc_fd) X(jxc_lsfdxx) X(jxc_nj)

#define VD_CATALOG_TABLES(X) X(jxc_xtzt)

// For jxc_log this yields CreateTable_jxc_log, which calls CreateTable with the text "jxc_log".
#define VD_DECLARE_CREATE(t)                                                                           \
    inline void CreateTable_##t() { CreateTable(QStringLiteral(#t)); }

VD_SYSTEM_TABLES(VD_DECLARE_CREATE)
VD_CATALOG_TABLES(VD_DECLARE_CREATE)
VD_PARAMS_TABLES(VD_DECLARE_CREATE)
VD_GOODS_TABLES(VD_DECLARE_CREATE)
VD_PARTIES_TABLES(VD_DECLARE_CREATE)
VD_PURCHASE_TABLES(VD_DECLARE_CREATE)
VD_SALES_TABLES(VD_DECLARE_CREATE)
VD_STOCK_TABLES(VD_DECLARE_CREATE)
VD_LEDGER_TABLES(VD_DECLARE_CREATE)
VD_ACCOUNTS_TABLES(VD_DECLARE_CREATE)
VD_PRICING_TABLES(VD_DECLARE_CREATE)
VD_FINANCE_TABLES(VD_DECLARE_CREATE)
VD_POS_TABLES(VD_DECLARE_CREATE)
VD_MEMBERS_TABLES(VD_DECLARE_CREATE)
VD_GIFTS_TABLES(VD_DECLARE_CREATE)
VD_REPAIR_TABLES(VD_DECLARE_CREATE)
VD_CONTRACTS_TABLES(VD_DECLARE_CREATE)
VD_IMPORT_TABLES(VD_DECLARE_CREATE)
VD_SCRATCH_TABLES(VD_DECLARE_CREATE)
