/*
 * Makes the administration windows known to the menu registry and attaches the rights of the
 * maintenance page to the windows its buttons open. The rights come from the same button table the
 * page checks, so both ways of opening a window ask for the same right.
 */
#include "admin_register.h"
#include "admin.h"
#include "backup.h"
#include "fdgl.h"
#include "guide.h"
#include "nzjs.h"
#include "sjql.h"
#include "core/xtwh.h"
#include "menuregistry.h"
#include "pwdmodi.h"
#include "rjbz.h"
#include "role.h"
#include "viewlog.h"
#include "xtcs.h"
#include "xtwh.h"
#include "rights.h"
#include "ztgl.h"

namespace {
// The maintenance page's buttons check before they open; the windows check the same wherever they
// are opened from.
void AddMaintenanceRights() {
    // Hidden buttons are included, so TF_Spjjxg gets its right although no button shows it.
    // Entries with no check, such as TF_PwdModi, add nothing.
    for (const MaintenanceButton& b : MaintenanceButtons()) {
        if (b.check == MaintenanceCheck::AdminOnly)
            AddMenuWindowRight(b.window, {QString(), 0, kAdminOnlyText});
        else if (b.check == MaintenanceCheck::Right)
            AddMenuWindowRight(b.window, {b.column, b.position, NoRightText(b.operation)});
    }
}
} // namespace

void RegisterAdminWindows() {
    AddMaintenanceRights();
    RegisterMenuWindow<TF_Admin>();
    RegisterMenuWindow<TF_PwdModi>();
    RegisterMenuWindow<TF_Role>();
    RegisterMenuWindow<TF_Xtcs>();
    RegisterMenuWindow<TF_ViewLog>();
    RegisterMenuWindow<TF_Xtwh>();
    RegisterMenuWindow<TF_Rjbz>();
    RegisterMenuWindow<TF_Backup>();
    RegisterMenuWindow<TF_Backup2>();
    RegisterMenuWindow<TF_Nzjs>();
    RegisterMenuWindow<TF_Sjql>();
    RegisterMenuWindow<TF_Guide>();
    RegisterMenuWindow<TF_Fdsz>();
    RegisterMenuWindow<TF_FdExport>();
    RegisterMenuWindow<TF_Ztgl>();
    InstallFirstPasswordPrompt();
}
