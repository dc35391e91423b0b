// The customer and supplier windows driven by their control names, reached from the main window:
// adding, editing with the rename carried into the ledger and cash rows, deletion refused while any
// business record names the party, disabling, short codes, searches and the copy into suppliers.
#include "dockinds.h"
#include "ghsgl.h"
#include "ghsgl_copy.h"
#include "khgl.h"
#include "mainform.h"
#include "partytest.h"
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>

namespace {
// A button that left its form open never set a result, so this returns 0, which is
// QDialog::Rejected. A form closed by its own OK returns what it set itself. Handlers return this
// value so the test sees the window's outcome and not one of its own making.
int accepted(QDialog& d) {
    return d.result();
}
} // namespace

// Both helpers write the tables directly instead of going through SaveParty, so nothing is
// normalised and no short code is computed. Tests can therefore plant exactly the stored form they
// need, even a customer and a supplier with the same code and name.
class PartyWindows : public PartyTest {
protected:
    // A customer and a supplier beside the built-in ones.
    void addCustomer(const QString& sn, const QString& name, const QString& forbid = "0") {
        // The six placeholders bind in column order: code, name, kt_name, kh_forbid, ck_name,
        // z_name. Here forbid comes after the type name although it is the third argument. The
        // warehouse code '-1' goes with 所有仓库, so the customer is bound to no single warehouse
        // until a test updates ck_sn.
        RunSql(
            "insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kt_name, kh_forbid, kh_default, ck_sn, "
            "ck_name, "
            "z_name, kh_lxr, kh_tele, kh_address) values (?, ?, '', '1001', ?, ?, 0, '-1', ?, ?, '', '', '')",
            {sn, name, QStringLiteral("一级"), forbid, QStringLiteral("所有仓库"),
             QStringLiteral("地市区域")});
    }
    void addSupplier(const QString& sn, const QString& name) {
        RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ghs_default, ck_sn, ck_name) "
               "values "
               "(?, ?, '', 0, 0, '-1', ?)",
               {sn, name, QStringLiteral("所有仓库")});
    }
};

TEST_F(PartyWindows, MainWindowOpensEveryListAndPageOfTheseRecords) {
    TF_MainForm form;
    form.FormActivate();
    const char* cases[][2] = {{"btn_Menu6_Btn6", "TF_Khgl"},    {"btn_Menu6_Btn2", "TF_Ghsgl"},
                              {"btn_Menu6_Btn7", "TF_User"},    {"btn_Menu6_Btn5", "TF_Ckgl"},
                              {"btn_Menu5_Btn1", "TF_GhsZhgl"}, {"btn_Menu5_Btn5", "TF_Khzhgl"},
                              {"btn_Menu5_Btn3", "TF_Ywygl"}};
    for (const auto& c : cases) {
        bool opened = false;
        // The expectation has to exist before the click, because the handler runs while
        // MenuButtonClick is still busy with the window. It may hold a reference to opened, since
        // verify() ends its use within the same round.
        modal.expect(c[1], [&opened](QDialog&) {
            opened = true;
            return int(QDialog::Rejected);
        });
        form.MenuButtonClick(QString::fromLatin1(c[0]));
        // Checking in each round ties a window that failed to open to its own button, instead of
        // letting the expectation spill over into the next pair.
        modal.verify();
        EXPECT_TRUE(opened) << c[0];
    }
}

TEST_F(PartyWindows, CustomerAddedFromTheListStoresItsFormAndAddsTheRegion) {
    TF_MainForm form;
    form.FormActivate();
    // The two handlers nest: this one clicks btn_Add, the add form opens and runs its handler to
    // the end, and only then does control return here. That is why the row count can go from 1,
    // the built-in customer, to 2 across a single click.
    modal.expect("TF_Khgl", [](QDialog& w) {
        auto& list = static_cast<TF_Khgl&>(w);
        EXPECT_EQ(list.list().rowCount(), 1);
        Drive::click(&w, "btn_Add");
        EXPECT_EQ(list.list().rowCount(), 2) << "the list shows the new customer";
        EXPECT_EQ(list.footerText("kh_name"), QStringLiteral("合计：2"));
        return int(QDialog::Rejected);
    });
    modal.expect("TF_Khgl_Add", [this](QDialog& d) {
        EXPECT_EQ(session().OpenerCode, "khgl_add");
        EXPECT_TRUE(Drive::get<QComboBox>(&d, "comCk")->isHidden()) << "no warehouse binding without cs_shtc";
        // The typed name covers two normalisations at once: the outer spaces are dropped and the
        // ASCII comma becomes a full-width one. The expected row holds 华强，电子, and its short code
        // HQDZ passes over the comma.
        setText(&d, "kh_name", QStringLiteral(" 华强,电子 "));
        choose(&d, "comType", QStringLiteral("二级"));
        // This region is not in jxc_zone yet. Saving the customer must create it with a code and
        // short code of its own, which the query on jxc_zone checks below.
        setText(&d, "tZone", QStringLiteral("新城区"));
        setText(&d, "kh_tele", "0755-1234");
        Drive::get<QPlainTextEdit>(&d, "kh_note")->setPlainText(QStringLiteral("老客户"));
        Drive::get<QCheckBox>(&d, "chkDefault")->setChecked(true);
        // One tick fills two parallel lists, names in kh_uname and codes in kh_usn. Each entry
        // ends with a comma, even a single one, giving "默认员工," and "100001,".
        tick(&d, "chkTree", QStringLiteral("默认员工"));
        Drive::click(&d, "btnOK");
        return accepted(d);
    });
    form.MenuButtonClick("btn_Menu6_Btn6");

    // Ordering by id puts the built-in customer first and the new one second. The new row shows
    // what the form derives: type 二级 becomes code 1002, the default tick becomes 1, and the
    // untouched warehouse becomes '-1'.
    EXPECT_EQ(
        rows("select kh_sn, kh_name, kh_jm, kt_sn, kt_name, z_name, kh_tele, kh_note, kh_default, kh_forbid, "
             "kh_uname, kh_usn, ck_sn, ck_name, kh_lwje, kh_pl from jxc_khxx order by id"),
        (QList<QStringList>{
            {"100001", QStringLiteral("普通客户"), "PTKH", "1000", QStringLiteral("零售客户"), "", "", "",
             "0", "0", QStringLiteral("默认员工,"), "100001,", "-1", QStringLiteral("所有仓库"), "0", "0"},
            {"100002", QStringLiteral("华强，电子"), "HQDZ", "1002", QStringLiteral("二级"),
             QStringLiteral("新城区"), "0755-1234", QStringLiteral("老客户"), "1", "0",
             QStringLiteral("默认员工,"), "100001,", "-1", QStringLiteral("所有仓库"), "0", "0"}}));
    EXPECT_EQ(rows("select z_sn, z_name, z_jm from jxc_zone where z_name = ?", {QStringLiteral("新城区")}),
              (QList<QStringList>{{"100004", QStringLiteral("新城区"), "XCQ"}}));
    // The opener code was "khgl_add" while the add form was open and must be empty again once both
    // windows are closed, so that a later window does not take it for its own.
    EXPECT_EQ(session().ContextCode, "xs9");
    EXPECT_EQ(session().OpenerCode, "");
}

// Names are compared after normalising, not as typed. Two spaces count as no name, "华强,电子 " meets
// the stored 华强，电子, and the built-in customer's name is taken like any other.
TEST_F(PartyWindows, AddRefusesEmptyAndExistingNamesInTheirStoredForm) {
    addCustomer("100002", QStringLiteral("华强，电子"));
    TF_Khgl_Add& form = WindowRegistry::get<TF_Khgl_Add>();
    struct Case {
        QString typed, refusal;
    } cases[] = {{"  ", QStringLiteral("客户名称必须填写！")},
                 {QStringLiteral("华强,电子 "), QStringLiteral("客户已经存在！")},
                 {QStringLiteral("普通客户"), QStringLiteral("客户已经存在！")}};
    for (const Case& c : cases) {
        modal.expect("TF_Khgl_Add", [&](QDialog& d) {
            setText(&d, "kh_name", c.typed);
            // The message appears during the click, so it has to be announced first.
            messages.expectInfo(c.refusal);
            Drive::click(&d, "btnOK");
            EXPECT_TRUE(d.isVisible()) << "the form stays open with its input";
            return accepted(d);
        });
        // The refused OK leaves the form's result untouched, so the run ends as Rejected.
        EXPECT_EQ(Modal().run(form), QDialog::Rejected);
        messages.verify();
    }
    // The two rows are the built-in customer and the one added above; none of the three attempts
    // inserted anything.
    EXPECT_EQ(value("select count(*) from jxc_khxx"), "2");
}

TEST_F(PartyWindows, RenameFollowsThePartyIntoItsLedgerAndCashRowsOnly) {
    addCustomer("100002", QStringLiteral("老王"));
    addSupplier("100002", QStringLiteral("老王"));
    // Ledger and cash rows of the customer, of the supplier with the same code and name, and of
    // another party with the old name.
    for (const char* t : {"jxc_goodslist", "jxc_xjyh"}) {
        // The row for 100002 carries a sale number, so it belongs to the customer although a
        // supplier has the same code and name. The row for 100005 shares only the name, and a
        // rename that matched by name alone would wrongly change it too.
        RunSql(
            QStringLiteral("insert into %1 (ghs_sn, ghs_name, gl_djh) values ('100002', ?, 'XS26121610001')")
                .arg(t),
            {QStringLiteral("老王")});
        RunSql(
            QStringLiteral("insert into %1 (ghs_sn, ghs_name, gl_djh) values ('100005', ?, 'XS26121610002')")
                .arg(t),
            {QStringLiteral("老王")});
    }
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn) values ('XS26121610001', '100002')");

    TF_Khgl& list = WindowRegistry::get<TF_Khgl>();
    modal.expect("TF_Khgl", [](QDialog& w) {
        auto& l = static_cast<TF_Khgl&>(w);
        // Edit works on the focused row, so the selection must come before the click. Afterwards
        // the list shows the new name with the same row still focused.
        EXPECT_TRUE(l.selectWhere("kh_sn", "100002"));
        Drive::click(&w, "btn_Modi");
        EXPECT_EQ(l.currentText("kh_name"), QStringLiteral("王记，批发"));
        return int(QDialog::Rejected);
    });
    modal.expect("TF_Khgl_Modi", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "kh_name")->text(), QStringLiteral("老王"));
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comType")->currentText(), QStringLiteral("一级"));
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tZone")->text(), QStringLiteral("地市区域"));
        EXPECT_TRUE(Drive::get<QComboBox>(&d, "comType")->isEnabled());
        // The comma is typed in ASCII again. The customer, the ledger and the cash rows must all
        // receive the normalised 王记，批发, or the next rename could not find these rows by their old
        // name.
        setText(&d, "kh_name", QStringLiteral("王记,批发"));
        Drive::click(&d, "btnOK");
        return accepted(d);
    });
    Modal().run(list);

    EXPECT_EQ(value("select kh_name from jxc_khxx where kh_sn = '100002'"), QStringLiteral("王记，批发"));
    for (const char* t : {"jxc_goodslist", "jxc_xjyh"})
        EXPECT_EQ(
            rows(QStringLiteral("select ghs_sn, ghs_name from %1 where ghs_sn <> '' order by id").arg(t)),
            (QList<QStringList>{{"100002", QStringLiteral("王记，批发")},
                                {"100005", QStringLiteral("老王")}}))
            << t;
    // Documents know their customer by code.
    EXPECT_EQ(value("select kh_sn from jxc_lsxsd"), "100002");

    // The supplier's rename finds its rows by its old name and code: the customer of the same code
    // keeps his row.
    RunSql("update jxc_goodslist set ghs_sn = '100009' where ghs_sn = '100005'");
    // This purchase row still bears 老王, which is also still the supplier's name, because the
    // customer's rename did not touch jxc_ghsxx. It is the one row that matches the supplier in
    // both code and name.
    RunSql("insert into jxc_goodslist (ghs_sn, ghs_name, gl_djh) values ('100002', ?, 'CJ26121610001')",
           {QStringLiteral("老王")});
    TF_Ghsgl_Modi& sform = WindowRegistry::get<TF_Ghsgl_Modi>();
    // The form is run without its list here, so it has to be told beforehand which supplier to
    // load.
    sform.setParty("100002");
    modal.expect("TF_Ghsgl_Modi", [this](QDialog& d) {
        setText(&d, "ghs_name", QStringLiteral("王氏供应"));
        Drive::click(&d, "btnOK");
        return accepted(d);
    });
    Modal().run(sform);
    // The first row has the right code but no longer the old name, and the second has the old name
    // but another code, so both stay. Only the third matches on both counts and becomes 王氏供应.
    EXPECT_EQ(rows("select ghs_sn, ghs_name from jxc_goodslist order by id"),
              (QList<QStringList>{{"100002", QStringLiteral("王记，批发")},
                                  {"100009", QStringLiteral("老王")},
                                  {"100002", QStringLiteral("王氏供应")}}));
}

TEST_F(PartyWindows, BuiltInCustomerKeepsTypeAndBindingButCanBeRenamed) {
    // The row is given neither a document number nor a flag. The rename must still reach it
    // through code and old name.
    RunSql("insert into jxc_goodslist (ghs_sn, ghs_name) values ('100001', ?)", {QStringLiteral("普通客户")});
    TF_Khgl_Modi& form = WindowRegistry::get<TF_Khgl_Modi>();
    form.setParty("100001");
    modal.expect("TF_Khgl_Modi", [this](QDialog& d) {
        EXPECT_FALSE(Drive::get<QComboBox>(&d, "comType")->isEnabled());
        EXPECT_FALSE(Drive::get<QComboBox>(&d, "comCk")->isEnabled());
        setText(&d, "kh_name", QStringLiteral("散客"));
        Drive::click(&d, "btnOK");
        return accepted(d);
    });
    Modal().run(form);
    // The short code is computed anew from the new name, PTKH becoming SK, while type 1000 and
    // binding '-1' stay as they were.
    EXPECT_EQ(rows("select kh_name, kh_jm, kt_sn, ck_sn from jxc_khxx where kh_sn = '100001'"),
              (QList<QStringList>{{QStringLiteral("散客"), "SK", "1000", "-1"}}));
    EXPECT_EQ(value("select ghs_name from jxc_goodslist"), QStringLiteral("散客"));
}

TEST_F(PartyWindows, DeleteIsRefusedWhileAnyBusinessRecordNamesTheParty) {
    struct Case {
        const char* setup; // one business record of party 100002, or nothing
        bool customer;
        QString refusal; // "" when the party may go
    };
    const QString customerUsed = QStringLiteral("该客户已发生过业务，不能删除！");
    const QString supplierUsed = QStringLiteral("该供货商已发生过业务，不能删除！");
    // A customer and a supplier with code 100002 both exist in each case, so the answer depends on
    // the side the record belongs to. Sales tables name the customer in kh_sn and purchase tables
    // the supplier in ghs_sn. The account and invoice tables share one code column and tell the
    // sides apart by a type column.
    const Case cases[] = {
        {"insert into jxc_lsxsd (gl_djh, kh_sn) values ('XS1', '100002')", true, customerUsed},
        {"insert into jxc_posxsd (gl_djh, kh_sn) values ('XS2', '100002')", true, customerUsed},
        {"insert into jxc_xsthd (gl_djh, kh_sn) values ('XT1', '100002')", true, customerUsed},
        {"insert into jxc_ysyfk (k_type, k_ghskh, k_ljje) values ('kh', '100002', 5)", true, customerUsed},
        {"insert into jxc_jhd (j_sn, ghs_sn) values ('CJ1', '100002')", false, supplierUsed},
        {"insert into jxc_thd (gl_djh, ghs_sn) values ('CT1', '100002')", false, supplierUsed},
        {"insert into jxc_fpdjb (fp_type, fp_ghskh) values ('ghs', '100002')", false, supplierUsed},
        // A supplier's current account says nothing about the customer of the same code.
        {"insert into jxc_ysyfk (k_type, k_ghskh, k_ljje) values ('ghs', '100002', 5)", true, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        // Each round starts with only the built-in parties and empty business tables. A record
        // left from an earlier case would cause a refusal that the current setup did not.
        RunSql("delete from jxc_khxx where kh_sn <> '100001'");
        RunSql("delete from jxc_ghsxx where ghs_sn <> '100001'");
        for (const char* t :
             {"jxc_lsxsd", "jxc_posxsd", "jxc_xsthd", "jxc_ysyfk", "jxc_jhd", "jxc_thd", "jxc_fpdjb"})
            RunSql(QStringLiteral("delete from %1").arg(t));
        addCustomer("100002", QStringLiteral("甲"));
        addSupplier("100002", QStringLiteral("乙"));
        // The last case has an empty setup, whose first character is the terminating zero, so no
        // statement is run for it.
        if (*c.setup) RunSql(c.setup);
        // The two list classes are siblings, and the conditional operator needs one common type.
        // Casting both branches to the base class provides it, and the rest of the loop then works
        // for either list.
        TPartyList& list = c.customer ? static_cast<TPartyList&>(WindowRegistry::get<TF_Khgl>())
                                      : static_cast<TPartyList&>(WindowRegistry::get<TF_Ghsgl>());
        list.show();
        // The rows were just rewritten by SQL, so the list is reloaded before a row is looked up,
        // whatever it held from the previous round.
        list.FormActivate();
        ASSERT_TRUE(list.selectWhere(c.customer ? "kh_sn" : "ghs_sn", "100002"));
        // An allowed deletion asks first, and the answer given here is yes, so the row must be
        // gone afterwards. A refused one shows only its reason and asks nothing, so the row must
        // remain.
        if (c.refusal.isEmpty())
            messages.expectAsk(c.customer ? QStringLiteral("您确定要删除当前客户吗！")
                                          : QStringLiteral("您确定要删除当前供货商吗！"),
                               true);
        else
            messages.expectInfo(c.refusal);
        Drive::click(&list, "btn_Dele");
        messages.verify();
        const QString left = c.customer ? value("select count(*) from jxc_khxx where kh_sn = '100002'")
                                        : value("select count(*) from jxc_ghsxx where ghs_sn = '100002'");
        EXPECT_EQ(left, c.refusal.isEmpty() ? "0" : "1");
        list.hide();
    }
}

TEST_F(PartyWindows, BuiltInPartyWithBusinessIsRefusedForItsBusinessFirst) {
    TF_Khgl& list = WindowRegistry::get<TF_Khgl>();
    list.show();
    ASSERT_TRUE(list.selectWhere("kh_sn", "100001"));
    messages.expectInfo(QStringLiteral("该客户为系统内置客户，不能删除！"));
    Drive::click(&list, "btn_Dele");
    messages.verify();
    // The same row and button now give another message. The check for business therefore runs
    // ahead of the check for built-in parties, and swapping the two would break this expectation.
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn) values ('XS1', '100001')");
    messages.expectInfo(QStringLiteral("该客户已发生过业务，不能删除！"));
    Drive::click(&list, "btn_Dele");
    list.hide();
}

TEST_F(PartyWindows, DisableShortCodeAndSearchesWorkOnTheFocusedAndLoadedRows) {
    addCustomer("100002", QStringLiteral("深圳．华强"));
    addCustomer("100003", QStringLiteral("广州天河"));
    RunSql("update jxc_khxx set kh_tele = '020-888', z_name = ? where kh_sn = '100003'",
           {QStringLiteral("省会地区")});
    TF_Khgl& list = WindowRegistry::get<TF_Khgl>();
    list.show();
    ASSERT_TRUE(list.selectWhere("kh_sn", "100002"));

    // The menu's tick follows the focused row; choosing it turns the switch round.
    QAction* forbid = list.gridMenu()->findChild<QAction*>("actForbid");
    ASSERT_TRUE(forbid);
    // The menu is never popped up in the test, so the signal that refreshes its tick is sent by
    // hand. Without it the action would keep the state of the last refresh.
    emit list.gridMenu()->aboutToShow();
    EXPECT_FALSE(forbid->isChecked());
    forbid->trigger();
    EXPECT_EQ(value("select kh_forbid from jxc_khxx where kh_sn = '100002'"), "1");
    EXPECT_EQ(list.list().rowCount(), 3) << "a disabled customer stays in this list";
    emit list.gridMenu()->aboutToShow();
    EXPECT_TRUE(forbid->isChecked());

    // Short code: the dialog's text, upper case, normalised.
    modal.expect("TF_Ghsgl_Jm", [this](QDialog& d) {
        // The dialog starts from the stored short code, which addCustomer left empty.
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tjm")->text(), "");
        setText(&d, "tjm", "szhq.1");
        Drive::click(&d, "btnSave");
        return accepted(d);
    });
    // The trigger returns only after the dialog has closed, so the stored value can be read at
    // once. The typed szhq.1 becomes SZHQ．1: capitals, and a full-width stop as in names.
    list.gridMenu()->findChild<QAction*>("actJm")->trigger();
    EXPECT_EQ(value("select kh_jm from jxc_khxx where kh_sn = '100002'"), QStringLiteral("SZHQ．1"));
    EXPECT_EQ(session().PickedKey, "");

    // The quick search finds a name stored with the full-width stop by an ASCII one.
    setText(&list, "tkey", QStringLiteral("深圳.华"));
    Drive::click(&list, "btnSearch2");
    ASSERT_EQ(list.list().rowCount(), 1);
    EXPECT_EQ(list.currentText("kh_sn"), "100002");

    // Find: the given criteria all hold; a region part finds the longer names too.
    modal.expect("TF_Khgl_Search", [this](QDialog& d) {
        choose(&d, "comZone", QStringLiteral("省会地区"));
        // The telephone is matched by a part: 888 finds the stored 020-888. Only customer 100003
        // has this number and the chosen region.
        setText(&d, "ttele", "888");
        Drive::click(&d, "btnOK");
        return accepted(d);
    });
    Drive::click(&list, "btn_Search");
    ASSERT_EQ(list.list().rowCount(), 1);
    EXPECT_EQ(list.currentText("kh_sn"), "100003");
    // This drops the search and brings back all three customers, so printing and export below
    // start from the full list.
    list.gridMenu()->findChild<QAction*>("actAll")->trigger();
    EXPECT_EQ(list.list().rowCount(), 3);

    // Print and export take what the grid shows.
    list.gridMenu()->findChild<QAction*>("actPrint")->trigger();
    ASSERT_EQ(printing.jobs.size(), 1);
    EXPECT_TRUE(printing.jobs[0].document.plainText().contains(QStringLiteral("客户信息")));
    // The file name is queued before the click, since the export asks for it while the click is
    // being handled.
    files.saveAnswers << folder->path() + "/customers.xls";
    Drive::click(&list, "btn_Export");
    EXPECT_TRUE(QFile::exists(folder->path() + "/customers.xls"));
    list.hide();
}

TEST_F(PartyWindows, WarehouseBindingScopesTheListForOperatorsOtherThanTheAdministrator) {
    addCustomer("100002", QStringLiteral("一号店客户"));
    addCustomer("100003", QStringLiteral("二号店客户"));
    // Customer 100002 is bound to warehouse 100001 and customer 100003 to warehouse 100002, while
    // the built-in one keeps '-1'. Only warehouse 100002 is given operator 100007 in its ck_asn
    // list.
    RunSql("update jxc_khxx set ck_sn = '100001' where kh_sn = '100002'");
    RunSql("update jxc_khxx set ck_sn = '100002' where kh_sn = '100003'");
    RunSql("update jxc_ckxx set ck_asn = '100001,100007,' where ck_sn = '100002'");
    addOperator("100007", "li", QString(40, '1'));
    SysParams().cs_shtc = "1";
    TF_Khgl& list = WindowRegistry::get<TF_Khgl>();
    // The list is reloaded on each call, because the operator and the setting change between calls
    // while the window stays open.
    const auto codes = [&list] {
        list.FormActivate();
        QStringList out;
        for (int r = 0; r < list.list().rowCount(); ++r)
            out << list.list().text(r, "kh_sn");
        return out;
    };
    list.show();
    EXPECT_EQ(codes(), (QStringList{"100001", "100002", "100003"}));
    loginAs("li");
    // Operator li keeps the unbound customer and the one of his warehouse; 100002 drops out. The
    // administrator saw all three under the same setting.
    EXPECT_EQ(codes(), (QStringList{"100001", "100003"}));
    // With the setting off, bindings are ignored, so the same operator sees all three customers
    // again.
    SysParams().cs_shtc = "0";
    EXPECT_EQ(codes(), (QStringList{"100001", "100002", "100003"}));
    list.hide();
}

TEST_F(PartyWindows, CopyMakesASupplierOfACustomerOnce) {
    addCustomer("100002", QStringLiteral("两用伙伴"));
    addCustomer("100003", QStringLiteral("停用客户"), "1");
    // HAND is a short code that cannot come from the name. The copy must end up with LYHB,
    // computed from 两用伙伴, while contact and warehouse binding are taken over unchanged.
    RunSql("update jxc_khxx set kh_jm = 'HAND', kh_lxr = ?, ck_sn = '100002', ck_name = ? where kh_sn = "
           "'100002'",
           {QStringLiteral("张三"), QStringLiteral("配件仓库")});
    TF_Ghsgl& list = WindowRegistry::get<TF_Ghsgl>();
    list.show();
    for (int round = 0; round < 2; ++round) {
        modal.expect("TF_Ghsgl_Copy", [&, round](QDialog& d) {
            auto& copy = static_cast<TF_Ghsgl_Copy&>(d);
            // Clearing the key first makes the count independent of text left from the previous
            // round. The two rows are the built-in customer and 100002; each change of the text
            // filters the list without a button.
            setText(&d, "tkey", "");
            EXPECT_EQ(copy.list().rowCount(), 2) << "disabled customers are not offered";
            setText(&d, "tkey", QStringLiteral("两用"));
            EXPECT_EQ(copy.list().rowCount(), 1);
            // The first round created the supplier, so the second must be refused by name and add
            // no further row.
            if (round == 1) messages.expectInfo(QStringLiteral("供货商已经存在！"));
            Drive::click(&d, "btnOK");
            return accepted(d);
        });
        Drive::click(&list, "btn_Copy");
        messages.verify();
    }
    EXPECT_EQ(
        rows("select ghs_sn, ghs_name, ghs_jm, ghs_lxr, gt_name, z_name, ghs_default, ghs_forbid, ghs_lwje, "
             "ghs_pl, ck_sn, ck_name from jxc_ghsxx where ghs_sn <> '100001'"),
        (QList<QStringList>{{"100002", QStringLiteral("两用伙伴"), "LYHB", QStringLiteral("张三"),
                             QStringLiteral("一级"), QStringLiteral("地市区域"), "0", "0", "0", "0", "100002",
                             QStringLiteral("配件仓库")}}));
    EXPECT_EQ(list.list().rowCount(), 2) << "the supplier list shows the copy";
    list.hide();
}

TEST_F(PartyWindows, AKindRegisteredLaterKeepsItsPartiesFromBeingDeleted) {
    addCustomer("100002", QStringLiteral("报价客户"));
    // The quotation row exists from the start, yet the first check passes. What blocks a deletion
    // is a registered kind that points to the table, not the row alone.
    RunSql("insert into jxc_khbj (kh_sn) values ('100002')");
    EXPECT_TRUE(CheckPartyDelete(PartyKind::Customer, "100002").ok) << "no kind knows quotations yet";
    DocKindDef quote;
    quote.code = quote.prefix = "BJ";
    quote.headerTable = "jxc_khbj";
    quote.numberCol = "gl_djh";
    quote.partyCol = "kh_sn";
    quote.partyTable = "jxc_khxx";
    // The party kind decides whose deletion this document blocks. Together with the header table
    // and party column it lets the check find the row without any code written for quotations.
    quote.partyKind = "kh";
    quote.warehouseCol.clear();
    RegisterDocKind(quote);
    // The outcome is kept and the kind removed before anything is asserted, because the
    // registration is shared and would otherwise carry over into other tests.
    const Outcome o = CheckPartyDelete(PartyKind::Customer, "100002");
    UnregisterDocKind("BJ");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, QStringLiteral("该客户已发生过业务，不能删除！"));
}

// The current-account entries are kinds of one table: a supplier's payment keeps the supplier of
// its code from being deleted, never the customer that shares the code.
TEST_F(PartyWindows, AnEntryKeepsOnlyThePartyOfItsOwnSide) {
    addCustomer("100004", QStringLiteral("同号客户"));
    addSupplier("100004", QStringLiteral("同号供货商"));
    // The entry is stored with k_check 0 and still blocks the supplier's deletion.
    RunSql("insert into jxc_ysyfk_dj (gl_djh, k_type, k_djlx, k_ghskh, k_check) values "
           "('FK26121610001', 'ghs', 'FK', '100004', 0)");
    EXPECT_TRUE(CheckPartyDelete(PartyKind::Customer, "100004").ok);
    EXPECT_FALSE(CheckPartyDelete(PartyKind::Supplier, "100004").ok);
    // Turning the same row over to the customer's side reverses both answers, so the side and not
    // the shared code decides.
    RunSql("update jxc_ysyfk_dj set k_type='kh', k_djlx='SK'");
    EXPECT_FALSE(CheckPartyDelete(PartyKind::Customer, "100004").ok);
    EXPECT_TRUE(CheckPartyDelete(PartyKind::Supplier, "100004").ok);
}

// A customer and a supplier that share code and name: renaming the customer rewrites the rows of the
// sales documents and collections only, the supplier's purchase, return and payment rows keep the name.
TEST_F(PartyWindows, RenameOfACustomerLeavesTheSupplierOfTheSameCodeAndName) {
    addCustomer("100003", QStringLiteral("同名"));
    addSupplier("100003", QStringLiteral("同名"));
    // Each ledger row carries its side twice, in the flag and in the number made from it: "xs"
    // gives XS26121610001. Sales and their returns are xs and xt, purchases and theirs cj and ct.
    for (const char* flag : {"xs", "cj", "xt", "ct"})
        RunSql("insert into jxc_goodslist (gl_flag, ghs_sn, ghs_name, gl_djh) values (?, '100003', ?, ?)",
               {flag, QStringLiteral("同名"), QString::fromLatin1(flag).toUpper() + "26121610001"});
    // The cash rows are given no flag, so their side can be read only from the number's prefix: XS
    // and SK for the customer, CJ and FK for the supplier.
    for (const char* no : {"XS26121610001", "CJ26121610001", "SK26121610001", "FK26121610001"})
        RunSql("insert into jxc_xjyh (ghs_sn, ghs_name, gl_djh) values ('100003', ?, ?)",
               {QStringLiteral("同名"), QString::fromLatin1(no)});
    PartyInput in;
    in.name = QStringLiteral("新名");
    // This is the type addCustomer already gave, so the save changes only the name.
    in.typeSn = "1001";
    // The save is called without a window, so the rule is tested on the function itself. If it
    // failed, the comparisons below would mean nothing, hence the assertion that stops the test.
    ASSERT_TRUE(SaveParty(PartyKind::Customer, "100003", in).ok);
    EXPECT_EQ(rows("select gl_flag, ghs_name from jxc_goodslist where ghs_sn='100003' order by id"),
              (QList<QStringList>{{"xs", QStringLiteral("新名")},
                                  {"cj", QStringLiteral("同名")},
                                  {"xt", QStringLiteral("新名")},
                                  {"ct", QStringLiteral("同名")}}));
    EXPECT_EQ(rows("select gl_djh, ghs_name from jxc_xjyh where ghs_sn='100003' order by id"),
              (QList<QStringList>{{"XS26121610001", QStringLiteral("新名")},
                                  {"CJ26121610001", QStringLiteral("同名")},
                                  {"SK26121610001", QStringLiteral("新名")},
                                  {"FK26121610001", QStringLiteral("同名")}}));
}
