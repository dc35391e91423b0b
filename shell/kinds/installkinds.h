#pragma once
// Registers the document kinds of every subsystem's core with the registry (dockinds.h): purchasing,
// sales, inventory, current accounts and members. Each program entry calls it once at start, before
// the first document is read; it may be called again (each install is idempotent).
void InstallDocKinds();
