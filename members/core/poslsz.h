#pragma once
// "POS销售流水账": the counter's receipts of a period with their payment split, and their goods lines.
// Returns are negative receipts and so subtract; held sales are no receipts and are left out. A
// receipt without a salesman is listed all the same, so the journal adds up to the settlements.
#include "datasource.h"
#include "picklists.h"
#include <QString>

// The cashiers a counter report filters by: operators with a role and a name, in id order, then
// "所有收银员" (code "-1"). An item's code is the cashier's name.
ComboItems PosCashierChoices();
// The salesmen: jxc_user rows marked for sales with a name, in id order, then "所有经办人" ("-1").
ComboItems PosSalesmanChoices();

// The receipts of the period, newest first; a salesman code and a cashier name ("" or "-1": any)
// narrow them (the cashier's name is contained in the receipt's).
DataSource PosJournalSource(const QString& salesmanSn, const QString& cashier);
// The goods lines of the period's receipts whose number, member card number or member name contains
// the key, newest first. The price columns need the sales-price right.
DataSource PosJournalLinesSource();
