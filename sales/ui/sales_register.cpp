/*
 * Hands the window types to the menu registry by template argument; a further sales window needs
 * its own line here.
 */
#include "sales_register.h"
#include "bjgl.h"
#include "khjhgl.h"
#include "menuregistry.h"
#include "spxs.h"
#include "xsdjcx.h"
#include "xsth.h"

void RegisterSalesWindows() {
    RegisterMenuWindow<TF_Spxs>();
    RegisterMenuWindow<TF_Khjhgl>();
    RegisterMenuWindow<TF_Bjgl>();
    RegisterMenuWindow<TF_Xsth>();
    RegisterMenuWindow<TF_Xsdjcx>();
}
