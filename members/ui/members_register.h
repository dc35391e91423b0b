#pragma once
// Registers the member windows that the main window's buttons and other windows open.
void RegisterMembersWindows();
