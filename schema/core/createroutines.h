#pragma once
// One creation routine per table, CreateTable_<table>: drop when present, create, default rows.
#include "createtable.h"

#define VD_SYSTEM_TABLES(X)                                                                            \
    X(jxc_company) X(jxc_admin) X(jxc_role) X(jxc_log) X(jxc_skin) X(jxc_backup) X(jxc_mryt)             \
    X(jxc_txdisp) X(jxc_tx) X(jxc_bqjl) X(jxc_djbz) X(jxc_fd) X(jxc_lsfdxx) X(jxc_nj)

#define VD_CATALOG_TABLES(X) X(jxc_xtzt)

#define VD_DECLARE_CREATE(t)                                                                           \
    inline void CreateTable_##t() { CreateTable(QStringLiteral(#t)); }

VD_SYSTEM_TABLES(VD_DECLARE_CREATE)
VD_CATALOG_TABLES(VD_DECLARE_CREATE)
