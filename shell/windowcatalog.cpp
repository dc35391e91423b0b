#include "windowcatalog.h"
#include "about.h"
#include "accounts_register.h"
#include "admin_register.h"
#include "bqjl.h"
#include "inventory_register.h"
#include "masterdata_register.h"
#include "members_register.h"
#include "menuregistry.h"
#include "mryt.h"
#include "purchasing_register.h"
#include "sales_register.h"
#include "skin.h"

void RegisterShellWindows() {
    RegisterMenuWindow<TF_Bqjl>();
    RegisterMenuWindow<TF_Skin>();
    RegisterMenuWindow<TF_Mryt>();
    RegisterMenuWindow<TF_About>();
}

void RegisterBackOfficeWindows() {
    RegisterShellWindows();
    // The windows of the business subsystems are registered here as each subsystem arrives.
    RegisterMasterdataWindows();
    RegisterAdminWindows();
    RegisterSalesWindows();
    RegisterPurchasingWindows();
    RegisterInventoryWindows();
    RegisterAccountsWindows();
    RegisterMembersWindows();
}
