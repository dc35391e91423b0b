/*
 * Enters the member windows in the menu registry, so that other windows can open them by form name
 * without including their headers. It also installs the gift exchange and settlement kinds along
 * the way. It has to run before the first OpenMenuWindow call for one of these names.
 */
#include "members_register.h"
#include "dhzp.h"
#include "gifts.h"
#include "hygl.h"
#include "hygl_add.h"
#include "hygl_card.h"
#include "hygl_gjcx.h"
#include "hygl_import.h"
#include "hygl_mobile.h"
#include "hyksz.h"
#include "hyxf.h"
#include "menuregistry.h"
#include "posrj.h"
#include "posxs_crk.h"
#include "posxs_crk_add.h"
#include "posxs_hytj.h"
#include "posxs_lsz.h"
#include "posxs_ph.h"
#include "posxs_rj.h"
#include "posxs_rjmx.h"
#include "posxs_sytj.h"
#include "posxs_tj.h"
#include "posxs_tjmx.h"
#include "sjtx.h"
#include "sms.h"
#include "smscs.h"
#include "zpgl.h"

void RegisterMembersWindows() {
    RegisterMenuWindow<TF_Sms_Cs>();
    RegisterMenuWindow<TF_Sms>();
    RegisterMenuWindow<TF_Hygl_Mobile>();
    RegisterMenuWindow<TF_Hygl_Gjcx>();
    RegisterMenuWindow<TF_Hygl_Import>();
    RegisterMenuWindow<TF_Hygl>();
    RegisterMenuWindow<TF_Hygl_Add>();
    RegisterMenuWindow<TF_Hygl_Modi>();
    RegisterMenuWindow<TF_Hygl_Sf>();
    RegisterMenuWindow<TF_Hyksz>();
    RegisterMenuWindow<TF_Hyxf>();
    RegisterMenuWindow<TF_Hyxf_pl>();
    RegisterMenuWindow<TF_Hygl_Hk>();
    RegisterMenuWindow<TF_Hygl_Pwd>();
    RegisterMenuWindow<TF_Hygl_Zz>();
    RegisterMenuWindow<TF_Hygl_Zz2>();
    RegisterMenuWindow<TF_Dhzp>();
    RegisterMenuWindow<TF_Zpgl>();
    RegisterMenuWindow<TF_Zpgl_Sele>();
    RegisterMenuWindow<TF_Sjtx>();
    RegisterMenuWindow<TF_Sjtx_Tx>();
    RegisterMenuWindow<TF_Sjtxgl_Add>();
    RegisterMenuWindow<TF_Sjtxgl_Modi>();
    InstallGiftExchangeKind();
    RegisterMenuWindow<TF_Posxs_Rj>();
    RegisterMenuWindow<TF_Posxs_Rjmx>();
    RegisterMenuWindow<TF_Posxs_Lsz>();
    // The class name differs from the name this window is opened by, so the name is spelled out
    // and the opener passed as a lambda. The one-argument form would not register it as
    // TF_Posxs_Hy.
    RegisterMenuWindow(QStringLiteral("TF_Posxs_Hy"), [] { return WindowRegistry::showModal<TF_Posxs_Hytj>(); });
    RegisterMenuWindow<TF_Posxs_Tj>();
    RegisterMenuWindow<TF_Posxs_Tjmx>();
    InstallSettlementKind();
    RegisterMenuWindow<TF_Posxs_Ph>();
    RegisterMenuWindow<TF_Posxs_Sytj>();
    RegisterMenuWindow<TF_Posxs_Crk>();
    // TF_Posxs_Crk opens this one through the string "TF_Posxs_Crk_Add"; renaming the class means
    // changing that string too.
    RegisterMenuWindow<TF_Posxs_Crk_Add>();
}
