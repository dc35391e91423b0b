/*
 * Fills the voucher template with the variables made from the input and previews it.
 */
#include "voucherprint.h"
#include "report.h"

void PreviewVoucher(const VoucherInput& in, QWidget* parent) {
    Report r;
    r.loadTemplate(kVoucherTemplate);
    for (const auto& [name, value] : VoucherVariables(in))
        r.setVariable(name, value);
    r.preview(parent);
}
