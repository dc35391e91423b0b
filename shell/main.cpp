// The back office's entry: one copy per desktop, the splash (the data module connects and the start
// is prepared meanwhile), the main window, then the message loop.
#include "dataaccess.h"
#include "datamodule.h"
#include "errorhandler.h"
#include "installkinds.h"
#include "instancelock.h"
#include "loading.h"
#include "login.h"
#include "mainform.h"
#include "skin.h"
#include "startup.h"
#include "tabledef.h"
#include "uikit.h"
#include "upgrade.h"
#include "windowcatalog.h"
#include <exception>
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
    // The database is connected while the splash is up, and what every start prepares once is done
    // there too (PrepareBackOfficeStart). A failure to connect is reported once the splash is gone.
    std::unique_ptr<TF_DataModule> dataModule;
    std::exception_ptr connectFailure;
    {
        TF_Loading splash;
        splash.setStartUpWork([&] {
            try {
                dataModule = std::make_unique<TF_DataModule>(false);
                ConnectAccountDb(QStringLiteral("jxc.mdb"));
            } catch (...) {
                connectFailure = std::current_exception();
                splash.accept(); // nothing to wait for: the program ends after the message
                return;
            }
            PrepareBackOfficeStart();
        });
        Modal().run(splash);
    }
    // Without its database (a wrong server password, a server not reached) the program ends after
    // that first message: every window behind it would only fail again.
    if (connectFailure || !dataModule) {
        Guard([&] {
            if (connectFailure) std::rethrow_exception(connectFailure);
        });
        return 1;
    }
    if (EndRequested()) return 1;
    TF_MainForm mainForm;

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
