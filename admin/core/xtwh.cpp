/*
 * Holds the table of the maintenance page's functions and decides whether the current operator may
 * open one. A caller looks a button up by its control name and passes the entry to the check,
 * which answers with success or with a refusal that carries its text. The table is constant and
 * shared, so the pointers handed out stay valid.
 */
#include "xtwh.h"
#include "rights.h"

// Built on the first call and kept until the program ends. Entries that leave out the last value
// are shown; the hidden ones carry an explicit false but can still be found and checked.
const QList<MaintenanceButton>& MaintenanceButtons() {
    using C = MaintenanceCheck;
    static const QList<MaintenanceButton> buttons{
        {"btnBackup", "备份/恢复数据", C::Right, "qtcz", 12, "备份/恢复数据库！", "TF_Backup"},
        {"btnSjql", "软件数据清理", C::AdminOnly, {}, 0, {}, "TF_Sjql"},
        {"btnPwdModi", "修改密码", C::None, {}, 0, {}, "TF_PwdModi"},
        {"btnBbsj", "报表设计", C::Right, "qtcz", 16, "报表设计！", "TF_Bbsj"},
        {"btnViewLog", "查看日志", C::Right, "qtcz", 13, "查看日志！", "TF_ViewLog"},
        {"btnNzjs", "年终结算", C::AdminOnly, {}, 0, {}, "TF_Nzjs"},
        {"btnQcjz", "期初建账", C::Right, "qtcz", 15, "期初建账！", "TF_Qcjz"},
        {"btnSkin", "更换皮肤", C::None, {}, 0, {}, "TF_Skin"},
        {"btnTmdy", "条码打印", C::Right, "qtcz", 17, "条码打印！", "TF_Tmdy"},
        {"btnRole", "角色管理", C::AdminOnly, {}, 0, {}, "TF_Role"},
        // Held by the page, shown by nothing.
        {"btnZtgl", "帐套管理", C::Right, "qtcz", 19, "帐套管理！", "TF_Ztgl", false},
        {"btnSpjjxg", "商品均价修改", C::Right, "qtcz", 7, "均价修改！", "TF_Spjjxg", false},
        {"actFdsz", "分店名设置(&Y)", C::AdminOnly, {}, 0, {}, "TF_Fdsz", false},
        {"actFdExport", "本店数据导出(&Z)", C::AdminOnly, {}, 0, {}, "TF_FdExport", false},
        {"btnZpgl", "赠品管理", C::None, {}, 0, {}, "TF_Zpgl2", false},
    };
    return buttons;
}

// The name must match exactly, including case; an unknown one gives nullptr, which the caller has
// to test.
const MaintenanceButton* FindMaintenanceButton(const QString& control) {
    for (const MaintenanceButton& b : MaintenanceButtons())
        if (b.control == control) return &b;
    return nullptr;
}

Outcome CheckMaintenanceButton(const MaintenanceButton& button) {
    switch (button.check) {
    case MaintenanceCheck::None:
        return Outcome::success();
    case MaintenanceCheck::AdminOnly:
        return IsSystemAdmin() ? Outcome::success() : Outcome::refuse(kAdminOnlyText);
    case MaintenanceCheck::Right:
        // For btnViewLog this asks for position 13 of qtcz, and a refusal names that entry's
        // operation text.
        return HasRight(button.column, button.position) ? Outcome::success()
                                                        : Outcome::refuse(NoRightText(button.operation));
    }
    return Outcome::success();
}
