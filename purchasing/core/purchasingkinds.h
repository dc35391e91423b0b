#pragma once
// Registers the purchasing kinds with the document registry: CJ, CT, RK.
// Both programs and every test binary call it before the first document is read (idempotent).
void InstallPurchasingKinds();
