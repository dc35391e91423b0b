// Customer types, regions and supplier types: renames and what they rewrite, the delete checks, and
// the hand-back of a choice to the party form that opened the window.
#include "ghsgl.h"
#include "ghsgl_type.h"
#include "khgl.h"
#include "khgl_type.h"
#include "partytest.h"
#include "partyui.h"
#include "zone.h"
#include <QCheckBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QTableView>

class LookupWindows : public PartyTest {};

// Three windows run inside each other: the customer form opens the type list, and the list opens
// the rename dialog. The name goes back the other way, from the dialog to the list's current row,
// and from there to the form's combo box when the list is left with OK.
TEST_F(LookupWindows, CustomerTypeRenameRewritesCustomersAndIsHandedBackToTheForm) {
    // The customer row carries both the type's key and a copy of its name. The copy is what the
    // rename has to rewrite, while kt_sn must still be 1001 afterwards.
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kt_sn, kt_name) values ('100002', 'A', '1001', ?)",
           {QStringLiteral("一级")});
    TF_Khgl_Add& form = WindowRegistry::get<TF_Khgl_Add>();
    modal.expect("TF_Khgl_Add", [](QDialog& d) {
        Drive::click(&d, "btnType");
        // The name is typed with an ASCII comma but stored with the full-width one (U+FF0C), so
        // the expected text is converted the same way.
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comType")->currentText(),
                  QStringLiteral("批发,一级").replace(',', QChar(0xFF0C)));
        EXPECT_EQ(session().OpenerCode, "") << "the form's code is taken back afterwards";
        return int(QDialog::Rejected);
    });
    modal.expect("TF_Khgl_Type", [](QDialog& w) {
        // While the list is open, OpenerCode tells it which form is waiting for the choice. The
        // form's handler above checks that it is empty again once the list has closed.
        EXPECT_EQ(session().OpenerCode, "khgl_add");
        auto& list = static_cast<TF_Khgl_Type&>(w);
        EXPECT_TRUE(list.selectWhere("kt_sn", "1001"));
        Drive::click(&w, "btnModi");
        EXPECT_EQ(list.currentText("kt_name"), QStringLiteral("批发，一级"));
        Drive::click(&w, "btnOK");
        return w.result();
    });
    modal.expect("TF_Khgl_Type_Sele", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tname")->text(), QStringLiteral("一级"));
        // A single blank counts as no name. The message is verified at once, so the refusal is
        // known to come from this first save and not from the second.
        setText(&d, "tname", " ");
        messages.expectInfo(QStringLiteral("级别名称必须填写！"));
        Drive::click(&d, "btnSave");
        messages.verify();
        setText(&d, "tname", QStringLiteral("批发,一级"));
        Drive::click(&d, "btnSave");
        return d.result();
    });
    Modal().run(form);
    EXPECT_EQ(value("select kt_name from jxc_khtype where kt_sn = '1001'"), QStringLiteral("批发，一级"));
    EXPECT_EQ(value("select kt_name from jxc_khxx where kh_sn = '100002'"), QStringLiteral("批发，一级"));
    EXPECT_EQ(value("select kt_sn from jxc_khxx where kh_sn = '100002'"), "1001");

    // The edit form of a retail customer keeps its own choice.
    TF_Khgl_Modi& modi = WindowRegistry::get<TF_Khgl_Modi>();
    modi.setParty("100001");
    session().OpenerCode = "khgl_modi";
    modal.expect("TF_Khgl_Modi", [](QDialog& d) {
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comType")->currentText(), QStringLiteral("零售客户"));
        Drive::click(&d, "btnType");
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comType")->currentText(), QStringLiteral("零售客户"));
        return int(QDialog::Rejected);
    });
    // The list is left with OK on another row this time, yet the combo box must read the same
    // before and after the click.
    modal.expect("TF_Khgl_Type", [](QDialog& w) {
        static_cast<TF_Khgl_Type&>(w).selectWhere("kt_sn", "1003");
        Drive::click(&w, "btnOK");
        return w.result();
    });
    Modal().run(modi);
}

// Covers the panel inside the customer form: typing filters it, F8 opens the region window on top,
// and F5 takes the current region and closes the panel.
TEST_F(LookupWindows, RegionPanelFiltersAddsAndPicks) {
    TF_Khgl_Add& form = WindowRegistry::get<TF_Khgl_Add>();
    modal.expect("TF_Khgl_Add", [this](QDialog& d) {
        auto& f = static_cast<TPartyForm&>(d);
        EXPECT_FALSE(f.zonePanelShown());
        Drive::click(&d, "btnZone");
        EXPECT_TRUE(f.zonePanelShown());
        setText(&d, "tZone", "sh"); // short codes are upper case: the key is too
        auto* grid = Drive::get<QTableView>(&d, "gridZone");
        EXPECT_EQ(grid->model()->rowCount(), 1);
        Drive::key(&d, Qt::Key_F8); // the region window, while the panel is shown
        // The filter SH is still in force when the region window closes. The list is read again by
        // then, and the new region's short code SHT also matches, so the count rises from 1 to 2.
        EXPECT_EQ(grid->model()->rowCount(), 2) << "the new region starts with SH too";
        Drive::key(&d, Qt::Key_F5);
        EXPECT_FALSE(f.zonePanelShown());
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tZone")->text(), QStringLiteral("省会地区"));
        return int(QDialog::Rejected);
    });
    modal.expect("TF_Zone", [this](QDialog& w) {
        EXPECT_EQ(session().OpenerCode, "khgl_add");
        Drive::click(&w, "btnAdd");
        // The edit panel is hidden until a region is added. It stays open after the refused empty
        // name, so the name can be typed, and closes once the save succeeds.
        EXPECT_FALSE(Drive::find(&w, "RzPanel_Operate")->isHidden());
        messages.expectInfo(QStringLiteral("地区名称必须填写！"));
        Drive::click(&w, "btnOK");
        messages.verify();
        setText(&w, "tname", QStringLiteral("上海滩"));
        Drive::get<QCheckBox>(&w, "chkDefault")->setChecked(true);
        Drive::click(&w, "btnOK");
        EXPECT_TRUE(Drive::find(&w, "RzPanel_Operate")->isHidden());
        return int(QDialog::Rejected);
    });
    Modal().run(form);
    // Selecting by z_default = 1 shows that the new region is the single default: had another
    // region kept the mark, a second row would appear. The short code SHT was derived from the
    // name, as the test types none.
    EXPECT_EQ(rows("select z_sn, z_name, z_jm, z_default from jxc_zone where z_default = 1"),
              (QList<QStringList>{{"100004", QStringLiteral("上海滩"), "SHT", "1"}}));
}

TEST_F(LookupWindows, RegionAndSupplierTypeDeletesRefusedWhileAPartyCarriesTheName) {
    // The delete check compares names and not keys, so writing the region's name into a party's
    // row is enough to block its deletion.
    RunSql("update jxc_khxx set z_name = ? where kh_sn = '100001'", {QStringLiteral("省会地区")});
    RunSql("update jxc_ghsxx set gt_name = ? where ghs_sn = '100001'", {QStringLiteral("A级供货商")});
    TF_Zone& zones = WindowRegistry::get<TF_Zone>();
    zones.show();
    ASSERT_TRUE(zones.selectWhere("z_sn", "100001"));
    messages.expectInfo(QStringLiteral("该地区供货商在使用，不能删除！"));
    Drive::click(&zones, "btnDele");
    messages.verify();
    // A rename leaves the parties' copies, so the renamed row may go.
    Drive::click(&zones, "btnModi");
    setText(&zones, "tname", QStringLiteral("省城"));
    Drive::click(&zones, "btnOK");
    EXPECT_EQ(value("select z_name from jxc_khxx where kh_sn = '100001'"), QStringLiteral("省会地区"));
    // The row is picked again by its key, which the rename left unchanged. No party carries the
    // new name, so this time the delete gets as far as the question, and the answer true lets it
    // go through.
    ASSERT_TRUE(zones.selectWhere("z_sn", "100001"));
    messages.expectAsk(QStringLiteral("您确定要删除当前地区吗！"), true);
    Drive::click(&zones, "btnDele");
    EXPECT_EQ(value("select count(*) from jxc_zone where z_sn = '100001'"), "0");
    zones.hide();

    TF_Ghsgl_Type& types = WindowRegistry::get<TF_Ghsgl_Type>();
    types.show();
    ASSERT_TRUE(types.selectWhere("gt_sn", "100001"));
    messages.expectInfo(QStringLiteral("该类型供货商在使用，不能删除！"));
    Drive::click(&types, "btnDele");
    types.hide();
}

// The same window is opened twice and closed in two ways. The two expectations are used up in the
// order they are registered, so the Esc handler has to come before the exit handler.
TEST_F(LookupWindows, SupplierTypeExitHandsTheCurrentTypeBackEscDoesNot) {
    TF_Ghsgl_Add& form = WindowRegistry::get<TF_Ghsgl_Add>();
    modal.expect("TF_Ghsgl_Add", [this](QDialog& d) {
        auto* type = Drive::get<QComboBox>(&d, "comType");
        EXPECT_EQ(type->currentText(), "") << "a blank first item";
        Drive::click(&d, "btnType"); // Esc
        EXPECT_EQ(type->currentText(), "");
        Drive::click(&d, "btnType"); // 退出
        EXPECT_EQ(type->currentText(), QStringLiteral("B级供货商"));
        setText(&d, "ghs_name", QStringLiteral("新供应商"));
        // The note is 70 characters long and is cut to 64 on saving, which the length check at the
        // end confirms. The new supplier gets key 100002, the next after 100001, and zeros in its
        // amount fields.
        Drive::get<QPlainTextEdit>(&d, "ghs_note")->setPlainText(QString(70, QChar('x')));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    modal.expect("TF_Ghsgl_Type", [](QDialog& w) {
        Drive::key(&w, Qt::Key_Escape);
        return w.result();
    });
    modal.expect("TF_Ghsgl_Type", [](QDialog& w) {
        EXPECT_EQ(session().OpenerCode, "ghsgl_add");
        static_cast<TF_Ghsgl_Type&>(w).selectWhere("gt_sn", "100002");
        Drive::click(&w, "btnExit");
        return w.result();
    });
    Modal().run(form);
    EXPECT_EQ(rows("select ghs_sn, gt_name, length(ghs_note), ghs_lwje, ghs_pl from jxc_ghsxx where ghs_sn = "
                   "'100002'"),
              (QList<QStringList>{{"100002", QStringLiteral("B级供货商"), "64", "0", "0"}}));
}

TEST_F(LookupWindows, SalesmenOfTheCustomerAreTickedAndMissingOnesDropped) {
    RunSql("insert into jxc_user (u_sn, u_name) values ('100002', ?)", {QStringLiteral("小王")});
    // kh_uname and kh_usn are parallel lists in which each entry ends with a comma. Key 100009 has
    // no row in jxc_user, so its name cannot be ticked, and saving drops it from both lists.
    RunSql("update jxc_khxx set kh_uname = ?, kh_usn = '100002,100009,100001,' where kh_sn = '100001'",
           {QStringLiteral("小王,离职者,默认员工,")});
    // Makes the warehouse combo box visible, so it is set before the form is fetched. The change
    // is in memory, and the fixture's tear-down resets it.
    SysParams().cs_shtc = "1";
    TF_Khgl_Modi& form = WindowRegistry::get<TF_Khgl_Modi>();
    form.setParty("100001");
    modal.expect("TF_Khgl_Modi", [](QDialog& d) {
        EXPECT_FALSE(Drive::get<QComboBox>(&d, "comCk")->isHidden());
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCk")->currentText(), QStringLiteral("所有仓库"));
        EXPECT_EQ(TickedNames(Drive::get<QTreeWidget>(&d, "chkTree")),
                  (QStringList{QStringLiteral("默认员工"), QStringLiteral("小王")}));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Modal().run(form);
    // The lists are rebuilt from the ticks in tree order and not in their stored order:
    // 100002,100009,100001 becomes 100001,100002.
    EXPECT_EQ(rows("select kh_uname, kh_usn from jxc_khxx where kh_sn = '100001'"),
              (QList<QStringList>{{QStringLiteral("默认员工,小王,"), "100001,100002,"}}));
}
