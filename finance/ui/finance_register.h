#pragma once
// Registers the windows of the finance subsystem with the menu registry (program start).
void RegisterFinanceWindows();
