// The members' document kinds, registered at start with the other subsystems' kinds: the goods
// movement report lists the gift exchanges, numbering and the goods-in-use test read both.
#include "gifts.h"
#include "memberkinds.h"
#include "posrj.h"

void InstallMemberKinds() {
    InstallGiftExchangeKind();
    InstallSettlementKind();
}
