#pragma once
// Registers the administration windows that the main window's buttons and the maintenance page
// open, and the login's demand for an administrator's first password.
void RegisterAdminWindows();
