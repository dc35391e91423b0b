#include "inventory_register.h"
#include "ckxlh.h"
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
}
