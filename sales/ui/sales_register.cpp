#include "sales_register.h"
#include "bjgl.h"
#include "khjhgl.h"
#include "menuregistry.h"
#include "spxs.h"

void RegisterSalesWindows() {
    RegisterMenuWindow<TF_Spxs>();
    RegisterMenuWindow<TF_Khjhgl>();
    RegisterMenuWindow<TF_Bjgl>();
}
