#include "posgift.h"
#include "dhzp.h"
#include "messages.h"
#include "rights.h"
#include "uikit.h"

void PosGiftExchange() {
    // Points are the member's money: the counter spends them only for a cashier with the right.
    if (!HasRight(QStringLiteral("qtcz"), 18)) {
        ShowInfo(RightRefusalText(QStringLiteral("qtcz"), 18, false));
        return;
    }
    WindowRegistry::get<TF_Dhzp>().setCounterMode(true);
    WindowRegistry::showModal<TF_Dhzp>();
}
