/*
 * Runs the five subsystem installers in turn and keeps no guard, so a repeated call reruns them
 * all.
 */
#include "installkinds.h"
#include "accountkinds.h"
#include "inventorykinds.h"
#include "memberkinds.h"
#include "purchasingkinds.h"
#include "saleskinds.h"

void InstallDocKinds() {
    InstallPurchasingKinds();
    InstallSalesKinds();
    InstallInventoryKinds();
    InstallAccountKinds();
    InstallMemberKinds();
}
