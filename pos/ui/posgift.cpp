#include "posgift.h"
#include "messages.h"
#include "rights.h"
#include "uikit.h"
#include "windowopeners.h"

void PosGiftExchange() {
    // Points are the member's money: the counter spends them only for a cashier with the right.
    if (!HasRight(QStringLiteral("qtcz"), 18)) {
        ShowInfo(RightRefusalText(QStringLiteral("qtcz"), 18, false));
        return;
    }
    // The members' gift exchange window, installed by the program (InstallCounterGiftExchange).
    OpenInstalledWindow(QStringLiteral("counter gift exchange"));
}
