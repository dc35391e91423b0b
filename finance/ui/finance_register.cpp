#include "finance_register.h"
#include "core/xjyh.h"
#include "menuregistry.h"
#include "spxsph.h"
#include "spxstj.h"
#include "yhzh.h"
#include "rkrbyb.h"
#include "spcgtj.h"
#include "spxstj_fx.h"
#include "ywycgtj.h"
#include "ywyxstj.h"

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
    RegisterMenuWindow<TF_Spcgtj>();
    RegisterMenuWindow<TF_Ywyxstj>();
    RegisterMenuWindow<TF_Ywycgtj>();
    RegisterMenuWindow<TF_Spxstj_Fx>();
    RegisterMenuWindow<TF_Rkrbyb>();
    RegisterMenuWindow<TF_Ckrbyb>();
}
