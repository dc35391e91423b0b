/*
 * Hands the window classes of this module to the menu registry in one call, which has to run
 * before the main window's buttons can open them.
 */
#include "masterdata_register.h"

#include "ckgl.h"
#include "ghsgl.h"
#include "khgl.h"
#include "menuregistry.h"
#include "spjjxg.h"
#include "spxxgl.h"
#include "user.h"
#include "zhgl.h"

void RegisterMasterdataWindows() {
    RegisterMenuWindow<TF_Spxxgl>();
    RegisterMenuWindow<TF_Spjjxg>();
    RegisterMenuWindow<TF_Khgl>();
    RegisterMenuWindow<TF_Ghsgl>();
    RegisterMenuWindow<TF_User>();
    RegisterMenuWindow<TF_Ckgl>();
    RegisterMenuWindow<TF_GhsZhgl>();
    RegisterMenuWindow<TF_Khzhgl>();
    RegisterMenuWindow<TF_Ywygl>();
}
