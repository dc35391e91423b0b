#include "startup.h"
#include "clock.h"
#include "login.h"
#include "mainform.h"
#include "menupictures.h"
#include "monthrows.h"
#include "skin.h"
#include "uikit.h"
#include "upgrade.h"
#include <QImage>
#include <QLayout>

namespace {
// A step ahead of its time: what it cannot do now, its own place in the start does and reports.
template <class F> void ahead(F&& step) {
    try {
        step();
    } catch (...) {
    }
}
} // namespace

void PrepareBackOfficeStart() {
    // The main window's pictures are resources of this library, there before any window.
    Q_INIT_RESOURCE(menupictures);
    // Decoded on a worker thread while the steps below run.
    ReadFirstMenuPicturesAhead(1);
    // The look before anyone has logged in: set before any window but the splash exists, so no
    // window of the program is restyled by it (the main window's FormShow finds it on).
    ahead([] { WindowRegistry::get<TF_Skin>().setStartSkin(); });
    // The login dialog, made once for the program and laid out in that look.
    ahead([] {
        TF_Login& login = WindowRegistry::get<TF_Login>();
        login.ensurePolished();
        if (QLayout* l = login.layout()) l->activate();
        // Drawn once aside: its fonts and the glyphs of its texts are loaded before it is shown.
        QImage drawn(login.size(), QImage::Format_ARGB32_Premultiplied);
        login.render(&drawn);
    });
    // The current month's stock rows, which the main window's activation makes sure of again (and
    // then finds there). Not over a database the login's upgrade is still to bring to this layout.
    ahead([] {
        if (!UpgradePending()) InitMonthStockRows(Today().left(7));
    });
    KeepFirstMenuPictures(1);
    TF_MainForm::PrepareFirstPaint();
}
