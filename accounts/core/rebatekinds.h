#pragma once
// The four price-protection and rebate documents as kinds of the document registry. They are saved
// and posted at once (no pending state, no approval), carry no warehouse, and stay out of the
// goods, party and operator reference checks. The customer price protection is numbered KB like the
// inventory's bundles and yields that prefix to them: its numbers are told apart by its header table.
#include "rebates.h"
#include <QString>

// The registry's code of a rebate kind.
QString RebateKindCode(RebateKind kind);
// Registers the four kinds (once).
void InstallRebateKinds();
