// The counter's entry: one copy per desktop under its own lock, the splash, the sale screen, the
// data module, then the message loop. It shares the program folder and the database file with the
// back office, which may run beside it.
#include "dataaccess.h"
#include "dhzp.h"
#include "datamodule.h"
#include "errorhandler.h"
#include "installkinds.h"
#include "instancelock.h"
#include "loading.h"
#include "login.h"
#include "posxs.h"
#include "pwdmodi.h"
#include "tabledef.h"
#include "uikit.h"
#include <memory>

int main(int argc, char** argv) {
    InstanceLock lock(QStringLiteral("mqKasselt"));
    if (!lock.acquire()) return 0; // another copy runs: end silently

    VdApplication app(argc, argv);
    InstallDefaultUiSeams();
    // The document kinds each subsystem's core registers.
    InstallDocKinds();
    InstallCounterGiftExchange();
    // Texts wider than their columns are refused alike on both engines.
    UseDeclaredTextWidths();
    // A cashier reads one sentence for a failed statement; the engine's text goes to the log.
    SetPlainErrorTexts(true);
    // An administrator without a password sets one before his login completes, at the till too.
    InstallFirstPasswordPrompt();
    {
        TF_Loading splash;
        Modal().run(splash);
    }
    TF_Posxs saleScreen;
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

    // Only the back office upgrades the schema; the counter keeps the look it started with.
    SetLoginHooks({});

    if (!saleScreen.FormShow()) return 0;
    saleScreen.showMaximized();
    int rc = app.exec();
    WindowRegistry::clear();
    return rc;
}
