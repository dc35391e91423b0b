// The sale screen's "系统功能" menu: its entries (captions in the window's layout) and what each opens.
#include "posfk.h"
#include "posgift.h"
#include "posjb.h"
#include "poskx.h"
#include "posprinset.h"
#include "posrk.h"
#include "posth.h"
#include "posxp.h"
#include "posxs.h"
#include "posxsws.h"
#include "pwdmodi.h"
#include "ui_posxs.h"
#include "uikit.h"
#include <QMenu>

void TF_Posxs::buildMenu() {
    // The window owns the menu through its parent; setMenu at the end takes no ownership.
    m_menu = new QMenu(this);
    m_menu->setObjectName("menuSystem");
    // Entries appear in the order of this list. Those that capture this work on the screen itself;
    // the others open windows or run functions that are given nothing of it.
    const QList<std::pair<QAction*, std::function<void()>>> entries{
        {ui->mnuFont, [this] { menuFontClick(); }},
        {ui->mnuSyymx, [] { WindowRegistry::showModal<TF_Possyymx>(); }},
        {ui->mnuHotKey, [this] { menuHotKeyClick(); }},
        {ui->mnuPrintSet, [] { ShowPosPrintSettings(); }},
        {ui->mnuXsws, [] { WindowRegistry::showModal<TF_Posxsws>(); }},
        {ui->mnuPwd, [] { WindowRegistry::showModal<TF_PwdModi>(); }},
        {ui->mnuReprint, [] { WindowRegistry::showModal<TF_Posxp_Bd>(); }},
        {ui->mnuHeld, [this] { posJG(); }},
        {ui->mnuGift, [] { PosGiftExchange(); }},
        {ui->mnuCashIn, [] { PosCashIn(); }},
        {ui->mnuCashOut, [] { PosCashOut(); }},
        {ui->mnuReturn, [] { PosCustomerReturn(); }},
        {ui->mnuShift, [this] { PosShiftHandover(*this); }},
        {ui->mnuKx, [] { WindowRegistry::showModal<TF_Poskx>(); }},
        {ui->mnuExit, [this] { close(); }},
    };
    // The actions come from the layout; here each is moved under the menu, added and tied to its
    // function, so a new entry needs both an action in the layout and a row above.
    for (const auto& [action, run] : entries) {
        // The menu owns its entries: they are found under it.
        action->setParent(m_menu);
        m_menu->addAction(action);
        onTriggered(action, run);
    }
    ui->btnMenu->setMenu(m_menu);
}
