#pragma once
// Registers the sales kinds with the document registry: XS, XT, CK, JH, HH.
// Both programs and every test binary call it before the first document is read (idempotent).
void InstallSalesKinds();
