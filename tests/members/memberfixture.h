#pragma once
// A shop with two levels beside the built-in one, an option with a bonus and one member "C001"
// (level 100003, option 100002, points 150, stored value 200, password "1234"), the operator admin
// of the administrator's role, and the member windows registered.
#include "testkit.h"
#include <QString>

class MemberTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void points(int perPoint, int atTopUp);
    // A member row with the given code, card, stored value and mobile (enabled, level 100001).
    void addMember(const QString& sn, const QString& card, int stored = 0, const QString& mobile = {});
};
