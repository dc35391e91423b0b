/*
 * Prepares a shop database with admin as the current operator, one member holding points and
 * stored value, and the member windows registered. SetUp reads admin's numbers from the database,
 * so the base class has to run first; TearDown removes the windows before the base class finishes.
 * Tests can then add members or change the points rules.
 */
#include "memberfixture.h"
#include "dataaccess.h"
#include "members.h"
#include "members_register.h"
#include "menuregistry.h"
#include "session.h"
#include "settingscache.h"

void MemberTest::SetUp() {
    DbTest::SetUp();
    ResetSystemParams();
    const QList<QStringList> r = rows("select a_sn, r_sn from jxc_admin where a_name = 'admin'");
    // A fatal failure here leaves SetUp before r[0] is read, and GoogleTest then skips the test
    // body.
    ASSERT_EQ(r.size(), 1);
    session().CurOperName = "admin";
    session().CurOperSn = r[0][0];
    session().CurRoleSn = r[0][1];
    // The ranges meet without a gap, 100 to 499 and 500 to 999; the member's 150 points fall in
    // the range of level 100003.
    RunSql("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx) values "
           "('100002', 'B', 0.95, 500, 999), ('100003', 'C', 0.9, 100, 499)");
    RunSql("insert into jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3, hh_zlname, hh_note) values "
           "('100002', 'D', 0, 1.1, 0, 0, '存款优惠', '实际款=所付存款*1.1')");
    RunSql("insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_status, hl_sn, hh_sn, hy_mm, hy_jf, hy_zhje, "
           "hy_ye, hy_zje, hy_cs, hy_sj, hy_qx, hy_mobile, hy_sr) values ('100002', 'C001', 'M', 'M', 1, '100003', "
           "'100002', ?, 150, 200, 0, 0, 0, 1, 0, '13800000001', '1990-12-20')",
           {MemberPasswordRecord("1234")});
    ClearMenuWindows();
    RegisterMembersWindows();
}

void MemberTest::TearDown() {
    ClearMenuWindows();
    WindowRegistry::clear();
    DbTest::TearDown();
}

// The update reaches only the table, so the parameters are loaded again afterwards.
void MemberTest::points(int perPoint, int atTopUp) {
    RunSql("update jxc_jfsz set jf_mfje = ?, jf_jfgz = ?", {perPoint, atTopUp});
    LoadSystemParams();
}

// The name is "N" plus the card, so C002 becomes NC002, which the transfer test expects in its
// message text. The password record is made from an empty password.
void MemberTest::addMember(const QString& sn, const QString& card, int stored, const QString& mobile) {
    RunSql("insert into jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_status, hl_sn, hh_sn, hy_mm, hy_jf, hy_zhje, "
           "hy_ye, hy_zje, hy_cs, hy_sj, hy_qx, hy_mobile) values (?, ?, ?, ?, 1, '100001', '100001', ?, 0, ?, 0, "
           "0, 0, 0, 0, ?)",
           {sn, card, QStringLiteral("N") + card, QStringLiteral("N") + card, MemberPasswordRecord(""), stored,
            mobile});
}
