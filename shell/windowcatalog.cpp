#include "windowcatalog.h"
#include "about.h"
#include "accounts_register.h"
#include "admin_register.h"
#include "bqjl.h"
#include "finance_register.h"
#include "inventory_register.h"
#include "masterdata_register.h"
#include "members_register.h"
#include "menuregistry.h"
#include "menutable.h"
#include "mryt.h"
#include "purchasing_register.h"
#include "sales_register.h"
#include "service_register.h"
#include "rights.h"
#include "skin.h"

namespace {
// Each window that a main-window button opens after a right check needs that right wherever it is
// opened from, refused with the main window's own text.
void AddMenuTableRights() {
    for (const MenuEntry& e : MenuTable())
        if (e.action == MenuAction::Open && e.checksRight())
            AddMenuWindowRight(e.window, {e.column, e.position, MenuNoRightText(e.refusal)});
}
} // namespace

void RegisterShellWindows() {
    RegisterMenuWindow<TF_Bqjl>();
    RegisterMenuWindow<TF_Skin>();
    RegisterMenuWindow<TF_Mryt>();
    RegisterMenuWindow<TF_About>();
}

void RegisterBackOfficeWindows() {
    AddMenuTableRights();
    RegisterShellWindows();
    // The windows of the business subsystems are registered here as each subsystem arrives.
    RegisterMasterdataWindows();
    RegisterAdminWindows();
    RegisterSalesWindows();
    RegisterPurchasingWindows();
    RegisterInventoryWindows();
    RegisterAccountsWindows();
    RegisterMembersWindows();
    RegisterServiceWindows();
    RegisterFinanceWindows();
}
