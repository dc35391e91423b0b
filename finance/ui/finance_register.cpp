/*
 * Names the finance window classes one by one to RegisterMenuWindow and installs the cash document
 * and entry kinds in between. The windows come from the headers beside this one, while headers of
 * the same name under core/ belong to the calculations, so fyjsr.h and xjyh.h are included in both
 * forms.
 */
#include "finance_register.h"
#include "core/fyjsr.h"
#include "core/xjyh.h"
#include "cwbb.h"
#include "fyjsr.h"
#include "fylx.h"
#include "gdzc.h"
#include "menuregistry.h"
#include "rkrbyb.h"
#include "spcgtj.h"
#include "spxsph.h"
#include "spxstj.h"
#include "spxstj_fx.h"
#include "wxcx.h"
#include "xjyh.h"
#include "yhzh.h"
#include "yyfx.h"
#include "ywycgtj.h"
#include "ywyxstj.h"

// The classes are passed as template arguments, so each has to be a complete type here and its
// header included above.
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
    // The constructor of TF_Fyjsr makes this call too, so it has to bear being repeated.
    InstallEntryKinds();
    RegisterMenuWindow<TF_Xjyh>();
    RegisterMenuWindow<TF_Xjyh_Jk>();
    RegisterMenuWindow<TF_Xjyh_Ck>();
    RegisterMenuWindow<TF_Xjyh_Zz>();
    RegisterMenuWindow<TF_Gdzc>();
    RegisterMenuWindow<TF_Gdzc_Qc>();
    RegisterMenuWindow<TF_Gdzc_Zj>();
    RegisterMenuWindow<TF_Gdzc_Js>();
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
    RegisterMenuWindow<TF_Wxcx>();
    RegisterMenuWindow<TF_Cwbb>();
    RegisterMenuWindow<TF_Yyfx>();
}
