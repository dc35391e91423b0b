#pragma once
// Shows the payment or receipt voucher in the report preview: the entry dialogs of the cash and bank
// documents and the expense and income windows print it from their values.
#include "core/voucher.h"

class QWidget;

void PreviewVoucher(const VoucherInput& in, QWidget* parent);
