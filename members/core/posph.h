#pragma once
// The counter's business ranked by goods, by cashier and by goods class. It reads the stock ledger,
// where every counter sale and return was posted with its profit (rows "xs"/"xt" marked gl_fdmc
// "99"), so each figure is net of returns and back-office sales never count.
#include "datasource.h"
#include <QString>

enum class PosRankBy { Goods, Cashier, Class };

// Whether a cashier choice of the counter reports (PosCashierChoices' code) means every cashier:
// empty or "-1" ("所有收银员").
bool AnyPosCashier(const QString& cashier);

// The ranking of the period (from/to of the parameters). filter is the page's own choice: a goods
// text (code, name or short code contains it), a cashier name (AnyPosCashier: every cashier), or
// a goods class code (the class and the classes under it). Fields: the group's name columns
// (g_sn/g_name, a_sn/a_name, gc_sn/gc_name) and xssl, xsje, xslr, lrl.
DataSource PosRankSource(PosRankBy by, const QString& filter);
