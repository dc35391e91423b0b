#pragma once
// Registers the inventory windows that the main window's buttons and other windows open.
void RegisterInventoryWindows();
