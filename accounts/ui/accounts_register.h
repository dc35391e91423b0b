#pragma once
// Registers the accounts windows that the main window's buttons and other windows open.
void RegisterAccountsWindows();
