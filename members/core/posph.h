#pragma once
// The counter's business ranked by goods, by cashier and by goods class. It reads the stock ledger,
// where every counter sale and return was posted with its profit (rows "xs"/"xt" marked gl_fdmc
// "99"), so each figure is net of returns and back-office sales never count.
#include "datasource.h"
#include <QString>
#include <QStringList>

enum class PosRankBy { Goods, Cashier, Class };

// The "all cashiers" item that ends every cashier list; choosing it sets no condition.
inline const QString kAllCashiersText = QStringLiteral("所有收银员");

// The cashiers the counter reports offer: operators with a role and a name, in id order.
QStringList PosCashierNames();

// The ranking of the period (from/to of the parameters). filter is the page's own choice: a goods
// text (code, name or short code contains it), a cashier name (kAllCashiersText: every cashier), or
// a goods class code (the class and the classes under it). Fields: the group's name columns
// (g_sn/g_name, a_sn/a_name, gc_sn/gc_name) and xssl, xsje, xslr, lrl.
DataSource PosRankSource(PosRankBy by, const QString& filter);
