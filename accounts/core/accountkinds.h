#pragma once
// Registers the current-account entries with the document registry: YS, YF, SK, FK.
// Both programs and every test binary call it before the first document is read (idempotent).
void InstallAccountKinds();
