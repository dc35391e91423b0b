#include "inventory_register.h"
#include "bsby.h"
#include "cfkb.h"
#include "chwh.h"
#include "core/cfkb.h"
#include "ckxlh.h"
#include "kcbj.h"
#include "kccb.h"
#include "kccx_mx.h"
#include "stocktools.h"
#include "session.h"
#include "settingscache.h"
#include "kccx.h"
#include "kcdb.h"
#include "kcpd.h"
#include "menuregistry.h"
#include "messages.h"
#include "rights.h"
#include "djcx.h"
#include "jxctj.h"
#include "qcjz.h"

void RegisterInventoryWindows() {
    RegisterMenuWindow<TF_Ckxlh>();
    RegisterMenuWindow<TF_Kccx>();
    RegisterMenuWindow<TF_Kcdb>();
    RegisterMenuWindow<TF_Kcpd>();
    RegisterMenuWindow<TF_Kccx_Mx>();
    // The repairs belong to the administrator role, the average cost to operators who see costs.
    // The stock windows' own rights come with the main window's buttons that open them.
    RegisterMenuWindow<TF_kccx_Hd>();
    AddMenuWindowRight(QStringLiteral("TF_kccx_Hd"), {QString(), 0, MenuNoRightText(QStringLiteral("库存核对！"))});
    RegisterMenuWindow<TF_Kccx_Ch>();
    AddMenuWindowRight(QStringLiteral("TF_Kccx_Ch"), {QString(), 0, MenuNoRightText(QStringLiteral("串号设置！"))});
    RegisterMenuWindow(QStringLiteral("TF_Kccx_Jj"), [] {
        if (SysParams().CanSeeCostPrice) return WindowRegistry::showModal<TF_Kccx_Jj>();
        ShowInfo(MenuNoRightText(QStringLiteral("修改当前库存均价！")));
        return int(QDialog::Rejected);
    });
    RegisterMenuWindow<TF_Chwh>();
    RegisterMenuWindow<TF_Kcbj>();
    RegisterMenuWindow<TF_Kccb>();
    // The loss and overflow steps join the kind registry before anything approves or cancels them.
    inventory::InstallAdjustSteps();
    inventory::InstallAssemblySteps();
    RegisterMenuWindow<TF_Bsby>();
    RegisterMenuWindow<TF_Cfkb>();
    RegisterMenuWindow(QStringLiteral("TF_Qcjz"), &TF_Qcjz::openForMenu);
    RegisterMenuWindow<TF_Djcx>();
    RegisterMenuWindow<TF_Jxctj>();
}
