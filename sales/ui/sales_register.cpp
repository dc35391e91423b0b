#include "sales_register.h"
#include "menuregistry.h"
#include "spxs.h"

void RegisterSalesWindows() {
    RegisterMenuWindow<TF_Spxs>();
}
