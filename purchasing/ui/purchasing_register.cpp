#include "purchasing_register.h"
#include "cgjh.h"
#include "menuregistry.h"

void RegisterPurchasingWindows() {
    RegisterMenuWindow<TF_Cgjh>();
}
