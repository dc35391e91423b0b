#pragma once
// Registers the stock kinds with the document registry: DB, PD, CF, KB, BS, BY.
// Both programs and every test binary call it before the first document is read (idempotent).
void InstallInventoryKinds();
