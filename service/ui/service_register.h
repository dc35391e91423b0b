#pragma once
// Registers the windows of the service subsystem with the menu registry (program start).
void RegisterServiceWindows();
