#include "finance_register.h"
#include "cwbb.h"
#include "core/xjyh.h"
#include "gdzc.h"
#include "menuregistry.h"
#include "xjyh.h"
#include "yhzh.h"

void RegisterFinanceWindows() {
    RegisterMenuWindow<TF_Yhzh>();
    RegisterMenuWindow<TF_Yhzh_Add>();
    RegisterMenuWindow<TF_Yhzh_Modi>();
    RegisterMenuWindow<TF_Yhzh_Qcjz>();
    InstallCashDocKinds();
    RegisterMenuWindow<TF_Xjyh>();
    RegisterMenuWindow<TF_Xjyh_Jk>();
    RegisterMenuWindow<TF_Xjyh_Ck>();
    RegisterMenuWindow<TF_Xjyh_Zz>();
    RegisterMenuWindow<TF_Gdzc>();
    RegisterMenuWindow<TF_Gdzc_Qc>();
    RegisterMenuWindow<TF_Gdzc_Zj>();
    RegisterMenuWindow<TF_Gdzc_Js>();
    RegisterMenuWindow<TF_Cwbb>();
}
