// The goods window driven by its control names: list and filters, adding and editing through the
// forms, disabling, and the refusals of a deletion.
#include "classtree.h"
#include "core/spxxgl.h"
#include "core/spxxgl_modi.h"
#include "listreport.h"
#include "mdtest.h"
#include "report.h"
#include "spxxgl.h"
#include "spxxgl_add.h"
#include "spxxgl_modi.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

namespace {
// The goods window and its add and edit forms are driven by control name, and the outcome is read
// from the list, the widgets and the database. Modal forms, message boxes and printing are
// replaced by recorders or prepared answers, so each expectation is set before the click that
// triggers it. The fixture has one class below another, with two enabled goods and one disabled.
// Tests with special settings put them in SysParams() before the action that reads them.
QStringList shownCodes(TF_Spxxgl& w) {
    QStringList out;
    for (int r = 0; r < w.list().rowCount(); ++r)
        out << w.list().text(r, "g_sn");
    return out;
}
// Menu entries are actions, not widgets. An unknown name gives null, so the name must match the
// window's exactly.
QAction* action(QWidget* w, const char* name) {
    return w->findChild<QAction*>(QString::fromLatin1(name));
}
} // namespace

class GoodsWindowTest : public MdTest {
protected:
    // The inserted class has tree id 3 and parent 2; the root is 1. The tests pass these ids to
    // select().
    void SetUp() override {
        MdTest::SetUp();
        // 1000100 under 默认类别, with goods in both.
        RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values "
               "('1000100', '手机', 'SJ', 2, 3)");
        addGoods("20000001", QStringLiteral("充电器"));
        // The arguments after the name are the class code, its tree id and, in the next call, the
        // disabled flag.
        addGoods("30000001", QStringLiteral("华为手机"), "1000100", 3);
        addGoods("30000002", QStringLiteral("旧手机"), "1000100", 3, 1);
        // Model and colour are filled so that the search can be seen to look beyond code and name.
        // The quantities 4.5 and 2 give the footer's 6.5.
        RunSql("update jxc_goods set g_kc = 4.5, gg_name = 'P60', color_name = ? where g_sn = '30000001'",
               {QStringLiteral("黑色")});
        RunSql("update jxc_goods set g_kc = 2 where g_sn = '20000001'");
    }
};

TEST_F(GoodsWindowTest, ActivationListsEnabledGoodsWithTheirFooterAndRules) {
    // Both settings are in place before the window opens, because its columns are shown or hidden
    // by them.
    SysParams().CanSeeCostPrice = false;
    SysParams().cs_lsj = "1";
    TF_Spxxgl w;
    w.show();
    EXPECT_EQ(shownCodes(w), (QStringList{"20000001", "30000001"}));
    EXPECT_EQ(w.footerText("g_sn"), QStringLiteral("商品合计:"));
    EXPECT_EQ(w.footerText("g_name"), "2");
    EXPECT_EQ(w.footerText("g_kc"), "6.5");
    EXPECT_EQ(Drive::get<QLabel>(&w, "Label1")->text(), QStringLiteral("输入商品相关信息查询商品(F6)："));
    auto* grid = Drive::get<QTableView>(&w, "cxGridView");
    EXPECT_TRUE(grid->isColumnHidden(w.list().columnOf("g_jj"))) << "no cost prices without the right";
    EXPECT_FALSE(grid->isColumnHidden(w.list().columnOf("g_lsj")));
    EXPECT_EQ(w.list().text(0, "gc_name"), QStringLiteral("默认类别"));

    // The disabled goods and the pseudo goods come with the tick.
    Drive::click(&w, "chkDisp");
    EXPECT_EQ(shownCodes(w), (QStringList{"00000000", "20000001", "30000001", "30000002"}));
    Drive::click(&w, "chkDisp");
    EXPECT_EQ(shownCodes(w).size(), 2);

    // A class shows its goods and those of its sub-classes; the root shows everything.
    ASSERT_TRUE(w.classTree().select(3));
    // select() only moves the tree's selection; the click is what filters. The null item shows
    // that the handler takes the class from the tree and not from the signal.
    emit Drive::get<QTreeWidget>(&w, "DBTreeView")->itemClicked(nullptr, 0);
    EXPECT_EQ(shownCodes(w), (QStringList{"30000001"}));
    ASSERT_TRUE(w.classTree().select(2));
    w.DBTreeViewClick();
    // Class 2 holds 20000001 itself and gets 30000001 from its sub-class 3.
    EXPECT_EQ(shownCodes(w), (QStringList{"20000001", "30000001"}));

    // The search drops the class filter and looks in code, name, short code, model (规格),
    // barcode and colour.
    ASSERT_TRUE(w.classTree().select(3));
    w.DBTreeViewClick();
    Drive::type(&w, "tkey", QStringLiteral("充电"));
    // Class 3 is still selected in the tree, yet goods of class 2 are found, so the search ignores
    // the selection.
    EXPECT_EQ(shownCodes(w), (QStringList{"20000001"}));
    // The stored model is P60, so this also shows that case does not matter.
    Drive::get<QLineEdit>(&w, "tkey")->setText("p60");
    EXPECT_EQ(shownCodes(w), (QStringList{"30000001"}));
    Drive::get<QLineEdit>(&w, "tkey")->setText(QStringLiteral("黑"));
    EXPECT_EQ(shownCodes(w), (QStringList{"30000001"}));
    // A class click empties the search box.
    w.DBTreeViewClick();
    EXPECT_TRUE(Drive::get<QLineEdit>(&w, "tkey")->text().isEmpty());
    Drive::key(grid, Qt::Key_F6);
    EXPECT_EQ(w.focusWidget(), Drive::get<QLineEdit>(&w, "tkey"));
}

// With cs_hcj on, neither typing nor a click on btnSearch2 changes the two rows; Return in the box
// runs the search.
TEST_F(GoodsWindowTest, WithEnterSearchTypingDoesNotFilter) {
    SysParams().cs_hcj = "1";
    TF_Spxxgl w;
    w.show();
    EXPECT_EQ(Drive::get<QLabel>(&w, "Label1")->text(), QStringLiteral("输入商品相关信息,回车查询(F6)："));
    Drive::type(&w, "tkey", QStringLiteral("充电"));
    EXPECT_EQ(shownCodes(w).size(), 2);
    Drive::click(&w, "btnSearch2");
    EXPECT_EQ(shownCodes(w).size(), 2);
    Drive::key(Drive::get<QLineEdit>(&w, "tkey"), Qt::Key_Return);
    EXPECT_EQ(shownCodes(w), (QStringList{"20000001"}));
}

// The steps inside the callback run while the form is open, in the middle of the click on btnAdd2.
// Each refusal is provoked with the earlier fields already valid, so the order class, code, name,
// unit, colour, duplicate code is part of what is tested.
TEST_F(GoodsWindowTest, AddFormRefusesInOrderThenSavesAndProposesTheNextCode) {
    TF_Spxxgl w;
    w.show();
    modal.expect("TF_Spxxgl_Add", [&](QDialog& d) {
        auto& form = static_cast<TF_Spxxgl_Add&>(d);
        // The session names the form only while it is open; SubModuleCode is checked to be empty
        // again after the click returns.
        EXPECT_EQ(session().SubModuleCode, "spxxgl");
        EXPECT_EQ(session().OpenerCode, "spxxgl_add");
        EXPECT_EQ(Drive::get<QComboBox>(&d, "ComDw")->currentText(), QStringLiteral("只")) << "newest unit";
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comColor")->currentIndex(), -1);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "g_bzq")->text(), "12");

        messages.expectInfo(QStringLiteral("类别名称必须填写！"));
        Drive::click(&d, "btnSave");
        // The panel: the root cannot be chosen; a class proposes the next code of its tree id.
        Drive::click(&d, "btnClass");
        EXPECT_TRUE(Drive::get<QGroupBox>(&d, "RzPanel_Class")->isVisible());
        EXPECT_TRUE(form.classTree().select(1));
        Drive::click(&d, "btnClassOK");
        // The panel staying open is how the refusal of the root shows; no message is expected.
        EXPECT_TRUE(Drive::get<QGroupBox>(&d, "RzPanel_Class")->isVisible());
        EXPECT_TRUE(form.classTree().select(2));
        Drive::click(&d, "btnClassOK");
        EXPECT_FALSE(Drive::get<QGroupBox>(&d, "RzPanel_Class")->isVisible());
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "gc_name")->text(), QStringLiteral("默认类别"));
        // Tree id 2 is the leading digit, and 20000001 is taken, so 20000002 is next.
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "g_sn")->text(), "20000002");

        Drive::get<QLineEdit>(&d, "g_sn")->clear();
        messages.expectInfo(QStringLiteral("商品编号必须填写！"));
        Drive::click(&d, "btnSave");
        // This code already exists on purpose. The duplicate check comes last, so the value stays
        // unnoticed until the other fields are right.
        Drive::type(&d, "g_sn", "20000001");
        messages.expectInfo(QStringLiteral("商品名称必须填写！"));
        Drive::click(&d, "btnSave");
        Drive::type(&d, "g_name", QStringLiteral("数据线"));
        // The first entry of the unit list does not count as a unit, and the first entry of the
        // colour list is refused in the same way below.
        Drive::get<QComboBox>(&d, "ComDw")->setCurrentIndex(0);
        messages.expectInfo(QStringLiteral("商品单位必须填写！"));
        Drive::click(&d, "btnSave");
        Drive::get<QComboBox>(&d, "ComDw")->setCurrentText(QStringLiteral("部"));
        Drive::get<QComboBox>(&d, "comColor")->setCurrentIndex(0);
        messages.expectInfo(QStringLiteral("商品颜色错误，请重新填写！"));
        Drive::click(&d, "btnSave");
        Drive::get<QComboBox>(&d, "comColor")->setCurrentText(QStringLiteral("蓝色"));
        messages.expectInfo(QStringLiteral("商品编号已经存在，请重新输入！"));
        Drive::click(&d, "btnSave");

        Drive::get<QLineEdit>(&d, "g_sn")->setText("20000002");
        Drive::get<QLineEdit>(&d, "g_jj")->setText("8.5");
        Drive::get<QLineEdit>(&d, "g_sj")->setText("15");
        // The third entry makes the commission a rate: the label changes, and the row is saved
        // with g_tclb 2 and g_tc 5.
        Drive::get<QComboBox>(&d, "comTcbl")->setCurrentIndex(2);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lTctxt")->text(), QStringLiteral("提成比例："));
        Drive::get<QLineEdit>(&d, "tTcbl")->setText("5");
        Drive::key(Drive::get<QLineEdit>(&d, "g_name"), Qt::Key_F5);
        // Saved: the form stays for the next record, with the next code of the class.
        EXPECT_TRUE(d.isVisible());
        // The proposal moves on because 20000002 is now stored. Class and unit stay for the next
        // record, while the name is emptied.
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "g_sn")->text(), "20000003");
        EXPECT_TRUE(Drive::get<QLineEdit>(&d, "g_name")->text().isEmpty());
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "gc_name")->text(), QStringLiteral("默认类别"));
        EXPECT_EQ(Drive::get<QComboBox>(&d, "ComDw")->currentText(), QStringLiteral("部"));
        // The form is still open here, so the reload happens at the save and does not wait for the
        // form to close.
        EXPECT_EQ(shownCodes(w).size(), 3) << "the goods window's list is reloaded at once";
        // Closing as rejected does not undo the saved record, which is read back below.
        return int(QDialog::Rejected);
    });
    Drive::click(&w, "btnAdd2");
    EXPECT_TRUE(session().SubModuleCode.isEmpty());
    // The one purchase price of 8.5 also becomes last purchase price, average and cost, since new
    // goods have no postings yet. The short code SJX comes from the name, and stock starts at 0.
    EXPECT_EQ(
        rows("select g_name, g_jm, gc_sn, gc_cid, dw_name, color_name, g_jj, g_scjj, g_pjjj, g_cbj, g_sj, "
             "g_tclb, g_tc, g_kc, g_jy, g_bzq, ghs_sn from jxc_goods where g_sn = '20000002'"),
        (QList<QStringList>{{QStringLiteral("数据线"), "SJX", "1000", "2", QStringLiteral("部"),
                             QStringLiteral("蓝色"), "8.5", "8.5", "8.5", "8.5", "15", "2", "5", "0", "0",
                             "12", "100001"}}));
}

TEST_F(GoodsWindowTest, AddNeedsAWarehouseAndTheCodeSettingDecides) {
    TF_Spxxgl w;
    w.show();
    // No form is expected for this click: the missing warehouse is reported before one opens.
    RunSql("delete from jxc_ckxx");
    messages.expectInfo(QStringLiteral("请先添加仓库信息！"));
    Drive::click(&w, "btnAdd2");

    RunSql("insert into jxc_ckxx (ck_sn, ck_name, ck_default) values ('100001', 'A', 1)");
    SysParams().cs_spbh = "False";
    modal.expect("TF_Spxxgl_Add", [&](QDialog& d) {
        auto& form = static_cast<TF_Spxxgl_Add&>(d);
        // The code is typed before the class is chosen, so a proposal would overwrite it and be
        // noticed.
        Drive::type(&d, "g_sn", "MY-CODE");
        Drive::click(&d, "btnClass");
        EXPECT_TRUE(form.classTree().select(3));
        Drive::click(&d, "btnClassOK");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "g_sn")->text(), "MY-CODE") << "no proposal with the setting off";
        return int(QDialog::Rejected);
    });
    Drive::click(&w, "btnAdd2");
}

TEST_F(GoodsWindowTest, EditKeepsPostedCostsAndLocksAReferencedCode) {
    // Three different costs, none equal to the 99 entered later, show for each field that the edit
    // left it alone.
    RunSql("update jxc_goods set g_scjj = 7.25, g_pjjj = 6.125, g_cbj = 6.5 where g_sn = '30000001'");
    TF_Spxxgl w;
    w.show();
    // The edit works on the current row, so the row has to be selected first.
    ASSERT_TRUE(w.selectWhere("g_sn", "30000001"));
    modal.expect("TF_Spxxgl_Modi", [&](QDialog& d) {
        auto& form = static_cast<TF_Spxxgl_Modi&>(d);
        EXPECT_EQ(session().ModuleCode, "30000001");
        EXPECT_FALSE(form.codeLocked());
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "gc_name")->text(), QStringLiteral("手机"));
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "g_name")->text(), QStringLiteral("华为手机"));
        EXPECT_EQ(Drive::get<QComboBox>(&d, "ComDw")->currentText(), QStringLiteral("部"));
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comColor")->currentText(), QStringLiteral("黑色"));
        // A code that belongs to other goods is refused, and the form stays open for another try.
        Drive::get<QLineEdit>(&d, "g_sn")->setText("20000001");
        messages.expectInfo(QStringLiteral("商品编号已存在！"));
        Drive::click(&d, "btnSave");
        Drive::get<QLineEdit>(&d, "g_sn")->setText("30000009");
        Drive::get<QLineEdit>(&d, "g_name")->setText(QStringLiteral("华为手机 Pro"));
        // Unlike in the add form, a changed purchase price stays in g_jj and is not copied to the
        // other costs.
        Drive::get<QLineEdit>(&d, "g_jj")->setText("99");
        Drive::click(&d, "btnSave");
        // A successful edit closes the form, whereas the add form stays open.
        EXPECT_FALSE(d.isVisible());
        return int(QDialog::Accepted);
    });
    Drive::click(&w, "btnModi2");
    // The code itself was changed, so the row is found again under its new code.
    EXPECT_EQ(w.currentText("g_sn"), "30000009") << "the list goes back to the edited row";
    EXPECT_TRUE(session().ModuleCode.isEmpty());
    // The short code is built anew from the changed name: the initials HWSJ, then PRO in capitals
    // without the blank.
    EXPECT_EQ(
        rows("select g_name, g_jm, g_jj, g_scjj, g_pjjj, g_cbj from jxc_goods where g_sn = '30000009'"),
        (QList<QStringList>{{QStringLiteral("华为手机 Pro"), "HWSJPRO", "99", "7.25", "6.125", "6.5"}}));

    // Once a sales line refers to the code, it can no longer change: not in the form, not in the rules.
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl) values ('XS261216100001', '30000009', 1)");
    ASSERT_TRUE(w.selectWhere("g_sn", "30000009"));
    modal.expect("TF_Spxxgl_Modi", [&](QDialog& d) {
        EXPECT_TRUE(static_cast<TF_Spxxgl_Modi&>(d).codeLocked());
        return int(QDialog::Rejected);
    });
    Drive::click(&w, "btnModi2");
    const qint64 id = value("select id from jxc_goods where g_sn = '30000009'").toLongLong();
    // UpdateGoods is called without the form, so the refusal must come from the rule itself. It is
    // returned in the Outcome with its text.
    GoodsRecord rec = LoadGoodsRecord(id);
    rec.sn = "30000010";
    const Outcome o = UpdateGoods(id, rec);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, kGoodsCodeLockedText);
    // The old code is put back, so that the name is the only difference left.
    rec.sn = "30000009";
    rec.name = QStringLiteral("改名可以");
    EXPECT_TRUE(UpdateGoods(id, rec).ok) << "the rest of the record may still change";
}

// One table at a time holds the code. The first check of each round proves that the previous table
// was emptied, so a positive answer can come only from the table just filled.
TEST_F(GoodsWindowTest, CodesReferencedByAnyBusinessRecordAreInUse) {
    const char* tables[] = {"jxc_jhsp",   "jxc_lsxssp",  "jxc_thsp",    "jxc_xsthsp",    "jxc_dbsp",
                            "jxc_kcpdsp", "jxc_posxssp", "jxc_posthsp", "jxc_goodslist", "jxc_kcsp",
                            "jxc_tkc",    "jxc_bssp",    "jxc_cfsp",    "jxc_hyxssp"};
    for (const char* t : tables) {
        EXPECT_FALSE(GoodsCodeInUse("20000001")) << t;
        // A table name cannot be a bound parameter, so it is put into the statement text.
        RunSql(QStringLiteral("insert into %1 (g_sn) values ('20000001')").arg(QLatin1String(t)));
        EXPECT_TRUE(GoodsCodeInUse("20000001")) << t;
        RunSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }
}

TEST_F(GoodsWindowTest, DisableFlipsTheMenuMarkAndShowsDisabledGoods) {
    TF_Spxxgl w;
    w.show();
    ASSERT_TRUE(w.selectWhere("g_sn", "20000001"));
    action(&w, "actDisable")->trigger();
    EXPECT_EQ(value("select g_jy from jxc_goods where g_sn = '20000001'"), "1");
    EXPECT_TRUE(Drive::get<QCheckBox>(&w, "chkDisp")->isChecked());
    // Disabling ticks the box by itself, so the pseudo goods and the three normal ones are listed
    // and the disabled row stays in sight.
    EXPECT_EQ(shownCodes(w).size(), 4);
    // The mark is the menu's, not the row's: the second choice enables whatever row is focused.
    ASSERT_TRUE(w.selectWhere("g_sn", "30000002"));
    // 30000002 was disabled from the start, so a 0 afterwards is a real change.
    action(&w, "actDisable")->trigger();
    EXPECT_EQ(value("select g_jy from jxc_goods where g_sn = '30000002'"), "0");
    EXPECT_EQ(value("select g_jy from jxc_goods where g_sn = '20000001'"), "1");
}

// The goods are arranged so that each has its own first reason for refusal: purchase, sale, stock
// row, transfer. The last one has none and can be deleted.
TEST_F(GoodsWindowTest, DeleteRefusalsComeInOrderWithTheirTexts) {
    RunSql("insert into jxc_jhsp (j_sn, g_sn) values ('CJ261201100001', '20000001')");
    // A second purchase and a sale for the same goods show which number is reported: the first
    // purchase, ahead of the sale.
    RunSql("insert into jxc_jhsp (j_sn, g_sn) values ('CJ261202100001', '20000001')");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn) values ('XS261201100001', '20000001')");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn) values ('XS261203100001', '30000001')");
    addGoods("40000001", QStringLiteral("有库存"));
    // The quantity is 0, yet the stock row alone is enough to refuse.
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('40000001', '100001', 0)");
    addGoods("40000002", QStringLiteral("调拨过"));
    RunSql("insert into jxc_dbsp (gl_djh, g_sn) values ('DB261201100001', '40000002')");
    addGoods("40000003", QStringLiteral("干净"));
    // A row in jxc_tkc does not stop the deletion; it is removed together with the goods.
    RunSql("insert into jxc_tkc (g_sn, t_xlh) values ('40000003', 'SN1')");
    TF_Spxxgl w;
    w.show();
    struct Case {
        const char* code;
        QString refusal;
    } cases[] = {
        {"20000001", QStringLiteral("该商品已发生过业务，单据号：CJ261201100001 不能删除！")},
        {"30000001", QStringLiteral("该商品已发生过业务，单据号：XS261203100001 不能删除！")},
        {"40000001", QStringLiteral("该商品已在仓库中存在，不能删除！")},
        {"40000002", QStringLiteral("该商品已发生过业务，单据号：DB261201100001 不能删除！")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(w.selectWhere("g_sn", c.code)) << c.code;
        messages.expectInfo(c.refusal);
        Drive::click(&w, "btnDele2");
        // The row is counted after each refusal, because a message alone would not prove that
        // nothing was deleted.
        EXPECT_EQ(value("select count(*) from jxc_goods where g_sn = ?", {c.code}), "1") << c.code;
    }
    ASSERT_TRUE(w.selectWhere("g_sn", "40000003"));
    // The second argument is the answer given to the question; with false the goods must still be
    // there.
    messages.expectAsk(QStringLiteral("您确定要删除该商品信息吗！"), false);
    Drive::click(&w, "btnDele2");
    EXPECT_EQ(value("select count(*) from jxc_goods where g_sn = '40000003'"), "1");
    messages.expectAsk(QStringLiteral("您确定要删除该商品信息吗！"), true);
    // The menu entry leads to the same question and the same deletion as the button.
    action(&w, "actDele")->trigger();
    EXPECT_EQ(value("select count(*) from jxc_goods where g_sn = '40000003'"), "0");
    EXPECT_EQ(value("select count(*) from jxc_tkc where g_sn = '40000003'"), "0");
    EXPECT_FALSE(w.selectWhere("g_sn", "40000003"));
}

TEST_F(GoodsWindowTest, PricesTagsAndTheGoodsListPrintThroughTheReportLayer) {
    RecordingReportPrinting printing;
    // The recorder is a local object behind a global pointer, so the pointer is reset at the end
    // of the test before the object goes away.
    SetReportPrinting(&printing);
    // QFile::copy does not create directories, so the target directory has to exist first.
    QDir().mkpath(folder->filePath("report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VD_SOURCE_ROOT "/report/goodsprice.vrt"),
                            folder->filePath("report/goodsprice.vrt")));
    SysParams().c_jc = QStringLiteral("小店");
    TF_Spxxgl w;
    w.show();
    ASSERT_TRUE(w.selectWhere("g_sn", "30000001"));
    action(&w, "actPrintTag")->trigger();
    ASSERT_EQ(printing.jobs.size(), 1);
    // The data handed to the report and the finished page are checked separately, so a failure
    // tells whether rows or layout went wrong.
    const ReportDataSet& one = printing.jobs[0].dataSets.value("frxDBDataset1");
    ASSERT_EQ(one.rowCount(), 1);
    EXPECT_EQ(one.value(0, "g_sn").toString(), "30000001");
    EXPECT_EQ(one.value(0, "gc_name").toString(), QStringLiteral("手机"));
    EXPECT_EQ(one.value(0, "company").toString(), QStringLiteral("小店"));
    const QString page = printing.jobs[0].document.plainText();
    EXPECT_TRUE(page.contains(QStringLiteral("华为手机"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("￥12.00"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("小店")));

    // All tags of the selected class: exactly that class code, enabled goods, no pseudo goods.
    ASSERT_TRUE(w.classTree().select(3));
    action(&w, "actPrintAllTags")->trigger();
    ASSERT_EQ(printing.jobs.size(), 2);
    // Class 3 has two goods, but the disabled one gets no tag while the box is not ticked.
    EXPECT_EQ(printing.jobs[1].dataSets.value("frxDBDataset1").rowCount(), 1);
    ASSERT_TRUE(w.classTree().select(1));
    Drive::click(&w, "chkDisp");
    action(&w, "actPrintAllTags")->trigger();
    // At the root with the tick set, the disabled goods count too: three tags, not four, as the
    // pseudo goods stay out.
    EXPECT_EQ(printing.jobs[2].dataSets.value("frxDBDataset1").rowCount(), 3);

    // The list print has the rows the list shows, costs only for those who may see them.
    SysParams().CanSeeCostPrice = false;
    Drive::get<QLineEdit>(&w, "tkey")->setText(QStringLiteral("手机"));
    action(&w, "actPrintList")->trigger();
    ASSERT_EQ(printing.jobs.size(), 4);
    const ReportDataSet& list = printing.jobs[3].dataSets.value(kListSet);
    // The box is still ticked, so both phones match the search, the disabled one included.
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.value(0, "g_sn").toString(), "30000001");
    // The column is still in the data set, but its value is empty.
    EXPECT_TRUE(list.value(0, "g_jj").toString().isEmpty());
    EXPECT_TRUE(printing.jobs[3].document.plainText().contains(QStringLiteral("商品基本信息")));
    EXPECT_TRUE(printing.jobs[3].document.plainText().contains(QStringLiteral("第 1 页  共  1  页")))
        << printing.jobs[3].document.plainText().toStdString();
    SetReportPrinting(nullptr);
}
