#pragma once
// Registers the sales windows that the main window's buttons open.
void RegisterSalesWindows();
