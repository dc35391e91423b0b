// The rights of the registered windows, checked by the registry on every opening: without the right
// a window opens from nowhere, with it from anywhere, and the main window's buttons still open each
// window for an operator who holds the button's right.
#include "core/xtwh.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "menutable.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "shellfixture.h"
#include "windowcatalog.h"
#include "xtwh.h"

namespace {
const QString kRefusalTail = QStringLiteral("\r\n\r\n或者没有可用的仓库。");
} // namespace

class WindowRights : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterBackOfficeWindows();
        addOperator("100002", "clerk", "", "");
        loginAs("clerk");
        LoadSystemParams();
    }
    // The clerk's role holds exactly this right (none for an empty column).
    void grant(const QString& column, int position) {
        const QString none(32, QLatin1Char('0'));
        for (const RightGroup& g : RoleRightGroups())
            RunSql(QStringLiteral("update jxc_role set %1=? where r_sn='100002'").arg(g.column), {none});
        if (column.isEmpty()) return;
        QString rights = none;
        rights[position - 1] = QLatin1Char('1');
        RunSql(QStringLiteral("update jxc_role set %1=? where r_sn='100002'").arg(column), {rights});
    }
    // Every registered window replaced by a counter; the rights stay with the window classes.
    void countOpenings() {
        for (const QString& w : RegisteredMenuWindows())
            RegisterMenuWindow(w, [this, w] {
                ++opened[w];
                return int(QDialog::Rejected);
            });
    }
    QHash<QString, int> opened;
};

// Each guarded window, asked for by name as any window may ask for it: refused with its text for an
// operator without any of its rights, opened for one who holds any one of them (the administrator's
// role for the administrator's windows).
TEST_F(WindowRights, EveryGuardedWindowIsRefusedWithoutItsRightAndOpensWithIt) {
    const QStringList guarded = GuardedMenuWindows();
    for (const char* w : {"TF_Role", "TF_Sjql", "TF_Nzjs", "TF_Admin", "TF_Backup", "TF_Xsdjcx", "TF_Xtcs",
                          "TF_Kccx", "TF_kccx_Hd", "TF_Fdsz", "TF_FdExport"})
        EXPECT_TRUE(guarded.contains(QString::fromLatin1(w))) << w;
    countOpenings();
    int checked = 0;
    for (const QString& w : guarded) {
        if (!IsMenuWindowRegistered(w)) continue; // a window of a subsystem still to come
        SCOPED_TRACE(w.toStdString());
        ++checked;
        const QList<WindowRight> rights = MenuWindowRights(w);
        ASSERT_FALSE(rights.isEmpty());
        loginAs("clerk");
        grant({}, 0);
        messages.expectInfo(rights.first().refusal);
        int result = -1;
        EXPECT_FALSE(OpenMenuWindow(w, &result));
        messages.verify();
        EXPECT_EQ(result, int(QDialog::Rejected));
        EXPECT_EQ(opened.value(w), 0);
        for (const WindowRight& r : rights) {
            if (r.column.isEmpty()) {
                loginAs("admin");
            } else {
                loginAs("clerk");
                grant(r.column, r.position);
            }
            const int before = opened.value(w);
            EXPECT_TRUE(OpenMenuWindow(w)) << r.column.toStdString() << r.position;
            EXPECT_EQ(opened.value(w), before + 1);
        }
    }
    EXPECT_GT(checked, 20); // the loop saw the windows, not an empty registry
}

// The refusal texts: the main window's for its windows, the maintenance page's for the page's own.
TEST_F(WindowRights, RefusalsAreTheTextsOfThePlacesThatOpenTheWindows) {
    struct Case {
        const char* window;
        QString text;
    };
    const Case cases[] = {
        {"TF_Xsdjcx", QStringLiteral("您没有权限进行销售退货查询！") + kRefusalTail},
        {"TF_Admin", QStringLiteral("您没有权限进行操作员设置！") + kRefusalTail},
        {"TF_Kccx", QStringLiteral("您没有权限进行当前库存查询！") + kRefusalTail},
        {"TF_Backup", QStringLiteral("您没有权限进行备份/恢复数据库！")},
        {"TF_Role", kAdminOnlyText},
        {"TF_Nzjs", kAdminOnlyText},
    };
    countOpenings();
    for (const Case& c : cases) {
        messages.expectInfo(c.text);
        EXPECT_FALSE(OpenMenuWindow(QString::fromLatin1(c.window))) << c.window;
        messages.verify();
    }
    EXPECT_TRUE(opened.isEmpty());
}

// Every main-window button that opens a window still opens it for an operator who holds just the
// button's right; and every button of the maintenance page likewise.
TEST_F(WindowRights, EachButtonOpensItsWindowForAnOperatorWithItsRight) {
    TF_MainForm form; // registers the shell's own windows again
    countOpenings();
    for (const MenuEntry& e : MenuTable()) {
        if (e.action != MenuAction::Open || !IsMenuWindowRegistered(e.window)) continue;
        SCOPED_TRACE(e.name.toStdString());
        grant(e.column, e.position);
        const int before = opened.value(e.window);
        form.MenuButtonClick(e.name);
        EXPECT_EQ(opened.value(e.window), before + 1);
    }
    // The maintenance page itself needs no right.
    RegisterMenuWindow<TF_Xtwh>();
    for (const MaintenanceButton& b : MaintenanceButtons()) {
        if (!b.shown || !IsMenuWindowRegistered(b.window)) continue;
        SCOPED_TRACE(b.control.toStdString());
        if (b.check == MaintenanceCheck::AdminOnly) {
            loginAs("admin");
        } else {
            loginAs("clerk");
            grant(b.column, b.position);
        }
        const int before = opened.value(b.window);
        modal.expect("TF_Xtwh", [&b](QDialog& page) {
            Drive::click(&page, b.control);
            return int(QDialog::Rejected);
        });
        form.MenuButtonClick("btn_Menu6_Btn9");
        EXPECT_EQ(opened.value(b.window), before + 1);
    }
}
