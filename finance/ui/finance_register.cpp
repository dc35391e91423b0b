#include "finance_register.h"
#include "core/xjyh.h"
#include "menuregistry.h"
#include "wxcx.h"
#include "yhzh.h"

void RegisterFinanceWindows() {
    RegisterMenuWindow<TF_Yhzh>();
    RegisterMenuWindow<TF_Yhzh_Add>();
    RegisterMenuWindow<TF_Yhzh_Modi>();
    RegisterMenuWindow<TF_Yhzh_Qcjz>();
    InstallCashDocKinds();
    RegisterMenuWindow<TF_Wxcx>();
}
