/*
 * Makes the accounts windows known to the menu registry, one RegisterMenuWindow call for each
 * window class.
 */
#include "accounts_register.h"
#include "docsettle.h"
#include "invoicewin.h"
#include "menuregistry.h"
#include "rebatewin.h"
#include "rebatewin_cx.h"
#include "yskdj.h"
#include "yskgl.h"
#include "wlzwghs.h"
#include "wlzwkh.h"

// The class is passed as a template argument, so its header must be included above. Another
// accounts window needs its own line here to be registered with the rest.
void RegisterAccountsWindows() {
    RegisterMenuWindow<TF_Yskgl>();
    RegisterMenuWindow<TF_Yfkgl>();
    RegisterMenuWindow<TF_Yskdj>();
    RegisterMenuWindow<TF_Yfkdj>();
    RegisterMenuWindow<TF_Ysksk>();
    RegisterMenuWindow<TF_Yfkfk>();
    RegisterMenuWindow<TF_Yskgl_Sk>();
    RegisterMenuWindow<TF_Yfkgl_Fk>();
    RegisterMenuWindow<TF_WlzwKh>();
    RegisterMenuWindow<TF_WlzwGhs>();
    RegisterMenuWindow<TF_Ghsjb>();
    RegisterMenuWindow<TF_Ghsfl>();
    RegisterMenuWindow<TF_Khjb>();
    RegisterMenuWindow<TF_Khfl>();
    RegisterMenuWindow<TF_Ghsjbflcx>();
    RegisterMenuWindow<TF_Khjbflcx>();
    RegisterMenuWindow<TF_Fpcg>();
    RegisterMenuWindow<TF_Fpxs>();
}
