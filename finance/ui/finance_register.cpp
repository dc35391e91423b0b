#include "finance_register.h"
#include "core/fyjsr.h"
#include "core/xjyh.h"
#include "fyjsr.h"
#include "fylx.h"
#include "menuregistry.h"
#include "yhzh.h"

void RegisterFinanceWindows() {
    RegisterMenuWindow<TF_Yhzh>();
    RegisterMenuWindow<TF_Yhzh_Add>();
    RegisterMenuWindow<TF_Yhzh_Modi>();
    RegisterMenuWindow<TF_Yhzh_Qcjz>();
    InstallCashDocKinds();
    RegisterMenuWindow<TF_Fyjsr>();
    RegisterMenuWindow<TF_Fyjsr_Add>();
    RegisterMenuWindow<TF_Fyjsr_Add1>();
    RegisterMenuWindow<TF_Fylx>();
    RegisterMenuWindow<TF_Fylx_Sele>();
    InstallEntryKinds();
}
