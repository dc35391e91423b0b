#pragma once
// Registers the master-data windows that the main window's buttons open.
void RegisterMasterdataWindows();
