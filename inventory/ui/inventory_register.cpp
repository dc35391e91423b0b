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

namespace {
// The rights that open a window, checked by whoever opens it (the main window's buttons check one
// of them before; other windows reach it only through here).
int openWithRight(const QList<QPair<QString, int>>& rights, const QString& operation,
                  const std::function<int()>& open) {
    for (const auto& r : rights)
        if (HasRight(r.first, r.second)) return open();
    ShowInfo(MenuNoRightText(operation));
    return QDialog::Rejected;
}
} // namespace

void RegisterInventoryWindows() {
    RegisterMenuWindow<TF_Ckxlh>();
    RegisterMenuWindow(QStringLiteral("TF_Kccx"), [] {
        return openWithRight({{"cggl", 5}, {"xsgl", 5}, {"kcgl", 6}, {"tjgl", 7}, {"rcgl", 11}, {"jbfl", 7}},
                             QStringLiteral("当前库存查询！"), [] { return WindowRegistry::showModal<TF_Kccx>(); });
    });
    RegisterMenuWindow(QStringLiteral("TF_Kcdb"), [] {
        return openWithRight({{"kcgl", 1}}, QStringLiteral("库存调拨！"),
                             [] { return WindowRegistry::showModal<TF_Kcdb>(); });
    });
    RegisterMenuWindow(QStringLiteral("TF_Kcpd"), [] {
        return openWithRight({{"kcgl", 2}}, QStringLiteral("库存盘点！"),
                             [] { return WindowRegistry::showModal<TF_Kcpd>(); });
    });
    RegisterMenuWindow<TF_Kccx_Mx>();
    // The repairs belong to the administrator role, the average cost to operators who see costs.
    const auto adminOnly = [](const QString& operation, const std::function<int()>& open) {
        if (session().CurRoleSn == kAdminRoleSn) return open();
        ShowInfo(MenuNoRightText(operation));
        return int(QDialog::Rejected);
    };
    RegisterMenuWindow(QStringLiteral("TF_kccx_Hd"), [adminOnly] {
        return adminOnly(QStringLiteral("库存核对！"), [] { return WindowRegistry::showModal<TF_kccx_Hd>(); });
    });
    RegisterMenuWindow(QStringLiteral("TF_Kccx_Ch"), [adminOnly] {
        return adminOnly(QStringLiteral("串号设置！"), [] { return WindowRegistry::showModal<TF_Kccx_Ch>(); });
    });
    RegisterMenuWindow(QStringLiteral("TF_Kccx_Jj"), [] {
        if (SysParams().CanSeeCostPrice) return WindowRegistry::showModal<TF_Kccx_Jj>();
        ShowInfo(MenuNoRightText(QStringLiteral("修改当前库存均价！")));
        return int(QDialog::Rejected);
    });
    RegisterMenuWindow(QStringLiteral("TF_Chwh"), [] {
        return openWithRight({{"kcgl", 8}}, QStringLiteral("串号更换！"),
                             [] { return WindowRegistry::showModal<TF_Chwh>(); });
    });
    RegisterMenuWindow(QStringLiteral("TF_Kcbj"), [] {
        return openWithRight({{"kcgl", 4}}, QStringLiteral("库存报警查询！"),
                             [] { return WindowRegistry::showModal<TF_Kcbj>(); });
    });
    RegisterMenuWindow(QStringLiteral("TF_Kccb"), [] {
        return openWithRight({{"kcgl", 7}, {"tjgl", 8}}, QStringLiteral("库存成本统计！"),
                             [] { return WindowRegistry::showModal<TF_Kccb>(); });
    });
    // The loss and overflow steps join the kind registry before anything approves or cancels them.
    inventory::InstallAdjustSteps();
    inventory::InstallAssemblySteps();
    RegisterMenuWindow(QStringLiteral("TF_Bsby"), [] {
        return openWithRight({{"kcgl", 3}}, QStringLiteral("报损报溢！"),
                             [] { return WindowRegistry::showModal<TF_Bsby>(); });
    });
    RegisterMenuWindow(QStringLiteral("TF_Cfkb"), [] {
        return openWithRight({{"kcgl", 5}}, QStringLiteral("拆分、捆绑！"),
                             [] { return WindowRegistry::showModal<TF_Cfkb>(); });
    });
}
