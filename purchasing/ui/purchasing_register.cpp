/*
 * Registers five purchasing window types with the menu registry, so they can be opened through it.
 */
#include "purchasing_register.h"
#include "cgjh.h"
#include "cgth.h"
#include "jthcx.h"
#include "instalmentwindow.h"
#include "menuregistry.h"

void RegisterPurchasingWindows() {
    RegisterMenuWindow<TF_Cgjh>();
    RegisterMenuWindow<TF_Cgth>();
    RegisterMenuWindow<TF_Jthcx>();
    RegisterMenuWindow<TF_Cgrk>();
    RegisterMenuWindow<TF_Spck>();
}
