#pragma once
// Which window each name of the menu table opens. A window joins the back office by one line in
// RegisterBackOfficeWindows (RegisterMenuWindow<TF_Cgjh>() and so on, or a subsystem's own
// registration routine); a name nobody registered opens nothing.

// The shell's own windows: sticky note, skin dialog, tip of the day, about window.
void RegisterShellWindows();
// Every window of the back office's menu; the program entry runs it once at start.
void RegisterBackOfficeWindows();
