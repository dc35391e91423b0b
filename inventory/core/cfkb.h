#pragma once
// Splits (kind CF, jxc_cfd / jxc_cfsp: one goods item of the header warehouse becomes the line goods,
// each into its line warehouse) and bundles (kind KB, jxc_kbd / jxc_kbsp: the line goods, each from
// its line warehouse, become the header goods in the header warehouse). Their approval runs through
// ApproveDoc of the kind registry, their cancellation through CancelApproval. Nothing here shows a
// box; questions go through the message seam.
#include "approval.h"
#include "docregistry.h"
#include <QString>

namespace inventory {

enum class Assembly { Split, Bundle };

// The approval's and cancellation's steps join the kind registry (idempotent).
void InstallAssemblySteps();

// Approves the pending header. Goods leaving a warehouse with less stock than the document takes
// are refused, or asked about when negative stock is allowed (cs_kc). An already approved document
// gives an outcome without text.
ApprovalOutcome ApproveAssembly(Assembly kind, qint64 headerId, const DocAsker& ask = {});

} // namespace inventory
