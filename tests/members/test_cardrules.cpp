// The card settings window as the member window opens it: levels, options and points rules.
#include "cardrules.h"
#include "dataaccess.h"
#include "hygl.h"
#include "hyksz.h"
#include "listwindow.h"
#include "memberfixture.h"
#include "members.h"
#include "settingscache.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

namespace {
// Adds C002 on level 100001 and option 100001, so that C001 stays the only holder of level 100003
// and option 100002.
class CardSettings : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        addMember("100003", "C002", 10, "13900000002");
    }
};
} // namespace

// The dialogs are nested: each expectation is placed before the click that opens its window, and
// its body runs while that click is still waiting. After the windows have closed, the rows they
// wrote are compared.
TEST_F(CardSettings, OpenedFromTheMemberWindow) {
    // C001 is the only member of level 100003, so once it is disabled the refusal to delete that
    // level can come only from a disabled member.
    RunSql("update jxc_hyxx set hy_status = 0 where hy_sn = '100002'");
    modal.expect("TF_Hygl", [&](QDialog& w) {
        modal.expect("TF_Hyksz", [&](QDialog& s) {
            auto* levels = Drive::get<QTableView>(&s, "gridLevels");
            // The built-in level and the two from the fixture.
            EXPECT_EQ(levels->model()->rowCount(), 3);
            // A level held only by a disabled member still cannot go.
            levels->setCurrentIndex(levels->model()->index(2, 0));
            // The message is announced before the click because the box appears while the click is
            // being handled.
            messages.expectInfo(QStringLiteral("该等级已存在会员信息，不能删除！"));
            Drive::click(&s, "btnLevelDele");
            // Row 0 is the built-in level, which may not be edited.
            levels->setCurrentIndex(levels->model()->index(0, 0));
            messages.expectInfo(QStringLiteral("该会员等级是系统默认，不能修改！"));
            Drive::click(&s, "btnLevelModi");
            modal.expect("TF_Hyfl_Add", [&](QDialog& d) {
                EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtFactor")->text(), "1");
                // The empty name is refused and the dialog stays open, so the same window is
                // filled in and saved below.
                messages.expectInfo(QStringLiteral("分类名称必须填写！"));
                Drive::key(Drive::find(&d, "edtName"), Qt::Key_F5);
                Drive::type(&d, "edtName", "VIP");
                Drive::get<QLineEdit>(&d, "edtFactor")->setText("0.8");
                // 400 lies inside C's range of 100 to 499, and the upper limit of 2000 also takes
                // in all of B's 500 to 999.
                Drive::get<QSpinBox>(&d, "spnLower")->setValue(400); // overlaps C: accepted
                Drive::get<QSpinBox>(&d, "spnUpper")->setValue(2000);
                Drive::key(Drive::find(&d, "edtName"), Qt::Key_F5);
                // The dialog's own result is passed on, so the opener learns whether the save was
                // accepted.
                return d.result();
            });
            Drive::click(&s, "btnLevelAdd");
            EXPECT_EQ(levels->model()->rowCount(), 4);
            // An option: switching the kind back and forth resets its values.
            modal.expect("TF_Hyyh_Add", [&](QDialog& d) {
                auto* kind = Drive::get<QComboBox>(&d, "cbKind");
                Drive::get<QLineEdit>(&d, "edtFactor")->setText("1.2");
                kind->setCurrentIndex(1);
                // setCurrentIndex does not emit activated, which Qt sends only for a choice made
                // by the user, so the test emits it itself.
                emit kind->activated(1);
                EXPECT_TRUE(Drive::get<QGroupBox>(&d, "grpDeposit")->isHidden());
                Drive::get<QLineEdit>(&d, "edtStep")->setText("100");
                kind->setCurrentIndex(0);
                emit kind->activated(0);
                // Neither entry survives the switch: the factor typed as 1.2 is back at 1 and the
                // step typed as 100 is back at 0.
                EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtFactor")->text(), "1");
                EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtStep")->text(), "0");
                // A factor of 0 is the border value that is refused; the same dialog then saves
                // with 1.2.
                Drive::get<QLineEdit>(&d, "edtFactor")->setText("0");
                Drive::type(&d, "edtName", QStringLiteral("金卡"));
                messages.expectInfo(QStringLiteral("实际存款=所存金额的系数必须大于0！"));
                Drive::click(&d, "btnSave");
                Drive::get<QLineEdit>(&d, "edtFactor")->setText("1.2");
                Drive::click(&d, "btnSave");
                return d.result();
            });
            Drive::click(&s, "btnOptionAdd");
            // Points rules: a multiplier of 0 empties both period dates.
            Drive::get<QComboBox>(&s, "cbEarnAt")->setCurrentIndex(0);
            Drive::get<QSpinBox>(&s, "spnPerPoint")->setValue(10);
            Drive::get<QSpinBox>(&s, "spnMultiple")->setValue(0);
            messages.expectInfo(QStringLiteral("保存成功！"));
            Drive::click(&s, "btnPointsSave");
            return int(QDialog::Rejected);
        });
        Drive::click(&w, "btnSettings");
        return int(QDialog::Rejected);
    });
    // Nothing above has run until this call; it returns once the member window's body has
    // finished.
    WindowRegistry::showModal<TF_Hygl>();
    // The new level takes the number after the highest one, 100003.
    EXPECT_EQ(rows("select hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_sn from jxc_hyfl where hl_name = 'VIP'"),
              (QList<QStringList>{{"VIP", "0.8", "400", "2000", "100004"}}));
    // The note is built from the factor: 1.2 appears in it as the multiplier.
    EXPECT_EQ(rows("select hh_name, hh_zl, hh_yh1, hh_zlname, hh_note from jxc_hyyh where hh_sn = '100003'"),
              (QList<QStringList>{{QStringLiteral("金卡"), "0", "1.2", QStringLiteral("存款优惠"),
                                   QStringLiteral("实际款=所付存款*1.2")}}));
    EXPECT_EQ(rows("select jf_jfgz, jf_mfje, jf_dbjf, jf_dbrq1, jf_dbrq2 from jxc_jfsz"),
              (QList<QStringList>{{"0", "10", "0", "", ""}}));
    // The test never reloads the parameters itself, so the new value shows that saving the rules
    // also refreshed them.
    EXPECT_EQ(SysParam("jf_mfje"), "10");
    // The remaining refusals are checked by calling the functions directly, without a window. Here
    // a step of -1 is enough to refuse an option of kind 1.
    OptionInput spend;
    spend.name = "S";
    spend.kind = 1;
    spend.step = Decimal(-1);
    EXPECT_EQ(SaveOption({}, spend).text, QStringLiteral("累计消费 和 转换现金不能为负数！"));
    // Option 100002 is still held by C001, which was disabled at the start, so a disabled member
    // blocks this deletion too.
    EXPECT_EQ(CanDeleteOption("100002").text, QStringLiteral("该优惠选项已存在会员信息，不能删除！"));
    EXPECT_EQ(CanDeleteOption(kBuiltInOptionSn).text, QStringLiteral("该优惠选项是系统默认，不能删除！"));
    messages.verify();
}
