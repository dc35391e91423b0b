#include "admin_register.h"
#include "admin.h"
#include "menuregistry.h"
#include "pwdmodi.h"
#include "rjbz.h"
#include "role.h"
#include "viewlog.h"
#include "xtcs.h"
#include "xtwh.h"

void RegisterAdminWindows() {
    RegisterMenuWindow<TF_Admin>();
    RegisterMenuWindow<TF_PwdModi>();
    RegisterMenuWindow<TF_Role>();
    RegisterMenuWindow<TF_Xtcs>();
    RegisterMenuWindow<TF_ViewLog>();
    RegisterMenuWindow<TF_Xtwh>();
    RegisterMenuWindow<TF_Rjbz>();
    InstallFirstPasswordPrompt();
}
