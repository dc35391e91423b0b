#pragma once
// The members' document kinds: the gift exchange (DH) and the counter's daily settlement (RJ).
void InstallMemberKinds();
