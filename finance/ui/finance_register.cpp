#include "finance_register.h"
#include "core/xjyh.h"
#include "menuregistry.h"
#include "spxsph.h"
#include "spxstj.h"
#include "yhzh.h"

void RegisterFinanceWindows() {
    RegisterMenuWindow<TF_Yhzh>();
    RegisterMenuWindow<TF_Yhzh_Add>();
    RegisterMenuWindow<TF_Yhzh_Modi>();
    RegisterMenuWindow<TF_Yhzh_Qcjz>();
    InstallCashDocKinds();
    RegisterMenuWindow<TF_Spxstj>();
    RegisterMenuWindow<TF_Spxstj_Cx>();
    RegisterMenuWindow<TF_Spxstj_Ghs>();
    RegisterMenuWindow<TF_Spxstj_Kh>();
    RegisterMenuWindow<TF_Spxsph>();
}
