/*
 * Makes the service windows known to the menu registry by class, then installs the repair document
 * kinds. It has to run before a window is opened by name, as the carrier list does when it calls
 * OpenMenuWindow with "TF_Kdgs_Add".
 */
#include "service_register.h"
#include "bbsj.h"
#include "htgl.h"
#include "kdddy.h"
#include "menuregistry.h"
#include "tmdy.h"
#include "wxgl.h"

void RegisterServiceWindows() {
    RegisterMenuWindow<TF_Htgl>();
    RegisterMenuWindow<TF_Htgl_Sele>();
    RegisterMenuWindow<TF_Htgl_Chakan>();
    RegisterMenuWindow<TF_Htgl_Ftp>();
    RegisterMenuWindow<TF_Kdddy>();
    RegisterMenuWindow<TF_Kdddy_Sele>();
    RegisterMenuWindow<TF_Kdgs>();
    RegisterMenuWindow<TF_Kdgs_Add>();
    RegisterMenuWindow<TF_Tmdy>();
    RegisterMenuWindow<TF_Tmdy_Modi>();
    RegisterMenuWindow<TF_Bbsj>();
    RegisterMenuWindow<TF_Wxgl>();
    RegisterMenuWindow<TF_Wxgl_WxSele>();
    RegisterMenuWindow<TF_Wxgl_BxSele>();
    RegisterMenuWindow<TF_Wxgl_WxdModi>();
    RegisterMenuWindow<TF_Wxgl_Cs>();
    RegisterMenuWindow<TF_Wxgl_Add>();
    RegisterMenuWindow<TF_Wxgl_Add2>();
    RegisterMenuWindow<TF_Wxgl_Sele>();
    RegisterMenuWindow<TF_Sjwx>();
    repair::InstallRepairDocKinds();
}
