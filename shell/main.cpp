// The back office's entry: one copy per desktop, the splash, the main window, the data module,
// then the message loop.
#include "dataaccess.h"
#include "datamodule.h"
#include "errorhandler.h"
#include "installkinds.h"
#include "instancelock.h"
#include "loading.h"
#include "login.h"
#include "mainform.h"
#include "skin.h"
#include "tabledef.h"
#include "uikit.h"
#include "upgrade.h"
#include "windowcatalog.h"
#include <memory>

int main(int argc, char** argv) {
    InstanceLock lock(QStringLiteral("mqVendrel"));
    if (!lock.acquire()) return 0; // another copy runs: end silently

    VdApplication app(argc, argv);
    InstallDefaultUiSeams();
    // The document kinds each subsystem's core registers.
    InstallDocKinds();
    RegisterBackOfficeWindows();
    // Texts wider than their columns are refused alike on both engines.
    UseDeclaredTextWidths();
    {
        TF_Loading splash;
        Modal().run(splash);
    }
    TF_MainForm mainForm;
    std::unique_ptr<TF_DataModule> dataModule;
    bool connected = false;
    Guard([&] {
        dataModule = std::make_unique<TF_DataModule>(false);
        ConnectAccountDb(QStringLiteral("jxc.mdb"));
        connected = true;
    });
    // Without its database (a wrong server password, a server not reached) the program ends after
    // that first message: every window behind it would only fail again.
    if (EndRequested() || !connected) return 1;

    LoginHooks hooks;
    // The back office's login brings the database to the current layout, after its log line and
    // before the operator's skin; the counter's login skips it.
    hooks.upgrade = [] { UpgradeSchema(); };
    hooks.applySkin = [] { WindowRegistry::get<TF_Skin>().setAdminSkin(); };
    SetLoginHooks(hooks);

    if (!mainForm.FormShow()) return 0;
    mainForm.showMaximized();
    int rc = app.exec();
    WindowRegistry::clear();
    return rc;
}
