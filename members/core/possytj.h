#pragma once
// What each cashier's receipts came to between two moments: the amounts due and taken per cashier,
// and the receipts of one cashier. Returns are receipts with negative amounts and so reduce the sums;
// held sales are no receipts and never count.
#include "datasource.h"
#include <QString>

// The bounds are "yyyy-MM-dd hh:mm:ss" texts, both included. cashier: the chosen name (its receipts
// and those of every cashier whose name contains it), "-1" or empty for all.
// Fields: a_sn, a_name, yfje, sfje.
DataSource PosCashierTotalsSource(const QString& from, const QString& to, const QString& cashier);
// The receipts of the cashiers whose name contains cashier, newest first. Fields: gl_djh, pos_xsrq,
// pos_yfje, pos_sfje, pos_mlje, pos_xj, pos_czk, pos_yhk, pos_djq, pos_wxje.
DataSource PosCashierReceiptsSource(const QString& from, const QString& to, const QString& cashier);
