#pragma once
// Registers the purchasing windows that the main window's buttons and other windows open.
void RegisterPurchasingWindows();
