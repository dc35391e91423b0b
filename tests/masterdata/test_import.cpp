// The Excel imports of goods, customers and suppliers, on workbooks written by other programs.
#include "core/spxxgl_import.h"
#include "khgl_import.h"
#include "mdtest.h"
#include "sheets.h"
#include "spxxgl_import.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
// Gives the staged captions in sheet order, so one list comparison checks which rows were staged,
// their order and the code shown in brackets before each goods name.
QStringList stagedTexts(MasterImport& imp) {
    QStringList out;
    for (const ImportStagedRow& r : imp.staged())
        out << r.text;
    return out;
}
// Reads the outcome of each row after run(), at the same index as stagedTexts(). A row that was
// not run keeps an empty status.
QStringList statuses(MasterImport& imp) {
    QStringList out;
    for (const ImportStagedRow& r : imp.staged())
        out << r.status;
    return out;
}
} // namespace

// Each test starts from class 3 (code 1000100) as a child of class 2, and from one existing
// product. The import tests use class 3 as their target, and the window test needs class 2 to have
// a child so that its default choice falls on "sub".
class ImportTest : public MdTest {
protected:
    void SetUp() override {
        MdTest::SetUp();
        RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_pid, gc_cid) values ('1000100', 'sub', 2, 3)");
        // This product clashes with a sheet row in both code and name: with the sheet's own codes
        // the row fails on the code, and with automatic codes and unique names it fails on the
        // name.
        addGoods("EXIST1", QStringLiteral("旧商品"));
    }
};

// Runs the same import once per file format. Goods, stock and ledger rows are cleared at the start
// of each pass, but units, colours and the monthly totals are kept, so the second pass also shows
// what happens when those already exist.
TEST_F(ImportTest, GoodsFromBothFormatsPairStageAndImportRowByRow) {
    for (const char* file : {"goods_import.xls", "goods_import.xlsx"}) {
        SCOPED_TRACE(file);
        RunSql("delete from jxc_goods where g_sn like 'A%'");
        RunSql("delete from jxc_kcsp");
        RunSql("delete from jxc_goodslist");
        MasterImport imp(ImportKind::Goods);
        ASSERT_TRUE(imp.openWorkbook(fixture(file)));
        QStringList paired;
        for (const ImportPairRow& p : imp.pairing())
            paired << p.fieldId;
        EXPECT_EQ(paired, (QStringList{"g_sn", "g_name", "dw_name", "gg_name", "color_name", "g_jj", "g_sj",
                                       "g_kc", "g_bz", ""}))
            << "captions pair by themselves; an unknown header pairs with nothing";
        EXPECT_FALSE(imp.pairing().last().sele);
        // The target class and the numbering mode are set before stage(), because the staged
        // captions already contain the code each row would get.
        imp.setTargetClass(3, "1000100", "sub");
        imp.autoNumber = false;
        ASSERT_TRUE(imp.stage());
        EXPECT_EQ(stagedTexts(imp),
                  (QStringList{QStringLiteral("[A001]苹果手机"), QStringLiteral("[A002]华为手机O‘Neil"),
                               QStringLiteral("[A004]小米手环"), QStringLiteral("[EXIST1]旧商品"),
                               QStringLiteral("[A005]坏价格"), QStringLiteral("[A006]充电器")}))
            << "the row without a name is not staged";
        // Index 5 is A006. Leaving it out makes it count as cancelled, not failed: its status
        // stays empty and its image stays kImportStaged, as checked below.
        imp.staged()[5].sele = false; // the charger is left out by the operator
        const ImportResult r = imp.run();
        EXPECT_TRUE(r.refusal.isEmpty());
        EXPECT_EQ(statuses(imp), (QStringList{QStringLiteral("导入成功"), QStringLiteral("导入成功"),
                                              QStringLiteral("导入失败,单位不能为空!"),
                                              QStringLiteral("导入失败,商品编号已经存在!"),
                                              QStringLiteral("导入失败,预设进价不是数字!"), QString()}));
        EXPECT_EQ(imp.staged()[0].image, kImportDone);
        EXPECT_EQ(imp.staged()[2].image, kImportFailed);
        EXPECT_EQ(imp.staged()[5].image, kImportStaged);
        // For goods the count covers the staged rows only: 2 imported, 1 cancelled, and the
        // remaining 6 - 2 - 1 = 3 failed. The nameless row is in none of these numbers.
        EXPECT_EQ(r.counted, 6);
        EXPECT_EQ(r.imported, 2);
        EXPECT_EQ(r.cancelled, 1);
        EXPECT_EQ(
            r.summary(),
            QStringLiteral("导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入2条\r\n\r\n失败3条\r\n\r\n取消导入1条"));

        // The one purchase price in the sheet fills four price columns, so 3000 appears in g_jj,
        // g_scjj, g_cbj and g_pjjj. The short code drops the quote mark and puts Latin letters in
        // upper case: O‘Neil ends as ONEIL.
        EXPECT_EQ(
            rows(
                "select g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_jj, g_scjj, g_cbj, g_pjjj, g_sj, "
                "g_kc, g_bz, gc_sn, gc_cid, g_jy, ghs_sn from jxc_goods where g_sn like 'A%' order by g_sn"),
            (QList<QStringList>{{"A001", QStringLiteral("苹果手机"), "PGSJ", QStringLiteral("部"), "6S",
                                 QStringLiteral("黑色"), "3000", "3000", "3000", "3000", "3500", "5",
                                 QStringLiteral("首批"), "1000100", "3", "0", "100001"},
                                {"A002", QStringLiteral("华为手机O‘Neil"), "HWSJONEIL", QStringLiteral("台"),
                                 "", QStringLiteral("金色"), "1999.5", "1999.5", "1999.5", "1999.5", "2299",
                                 "0", "", "1000100", "3", "0", "100001"}}));
        // Opening stock in the default warehouse, also for a quantity of 0.
        EXPECT_EQ(rows("select g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn <> '00000000' "
                       "order by g_sn"),
                  (QList<QStringList>{{"A001", "100001", "5", "5", "3000"},
                                      {"A002", "100001", "0", "0", "1999.5"}}));
        // Each imported product also gets one opening ledger row, where the amount is quantity
        // times price: 5 * 3000 = 15000 for A001 and 0 * 1999.5 = 0 for A002. The product's note
        // is copied to gl_note.
        EXPECT_EQ(
            rows("select gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_dj, gl_zje, gl_kc, gl_pjjj, gl_kczje, "
                 "ghs_name, a_name, gl_checker, gl_note from jxc_goodslist order by g_sn"),
            (QList<QStringList>{{"qc", "", "2026-12-16", "A001", "5", "3000", "15000", "5", "3000", "15000",
                                 QStringLiteral("期初建账"), "admin", "admin", QStringLiteral("首批")},
                                {"qc", "", "2026-12-16", "A002", "0", "1999.5", "0", "0", "1999.5", "0",
                                 QStringLiteral("期初建账"), "admin", "admin", ""}}));
        EXPECT_EQ(value("select count(*) from jxc_dw where dw_name = ?", {QStringLiteral("台")}), "1");
        EXPECT_EQ(value("select count(*) from jxc_color where color_name = ?", {QStringLiteral("金色")}),
                  "1");
        // A004 and A005 failed and A006 was unticked; none of them may leave a goods record.
        EXPECT_EQ(value("select count(*) from jxc_goods where g_sn in ('A004', 'A005', 'A006')"), "0");
    }
    EXPECT_EQ(value("select count(*) from jxc_dw where dw_name = ?", {QStringLiteral("台")}), "1")
        << "an existing unit is not added twice";
    // Two passes each brought in 5 pieces, yet the total is 5 and not 10. The stock was deleted
    // between the passes while jxc_kcjs was not, so the month's total has to follow the present
    // stock instead of adding up over imports.
    EXPECT_EQ(rows("select js_sl, js_zje from jxc_kcjs where js_rq = '2026-12' and ck_sn = '100001'"),
              (QList<QStringList>{{"5", "15000"}}))
        << "the month's stock total includes the opening stock";
}

// Compares the codes promised by the preview with the codes really given. The preview simply
// counts up from the highest code in the class, while run() looks for a free code for each row it
// imports, so the two can differ.
TEST_F(ImportTest, AutoNumberingAndUniqueNames) {
    // Class 3 runs from 39999999 on, into a code that class 4 already holds.
    addGoods("39999999", QStringLiteral("边界"), "1000100", 3);
    // Takes the first code after 39999999, in another class. The preview still shows 40000000 for
    // the first row, but run() has to step over it to 40000001.
    addGoods("40000000", QStringLiteral("别的类别"), "9999", 4);
    // Has the name of the first sheet row, so with uniqueNames set that row is refused although
    // its code is new.
    addGoods("X1", QStringLiteral("苹果手机"));
    MasterImport imp(ImportKind::Goods);
    ASSERT_TRUE(imp.openWorkbook(fixture("goods_import.xlsx")));
    imp.setTargetClass(3, "1000100", "sub");
    imp.autoNumber = true;
    imp.uniqueNames = true;
    ASSERT_TRUE(imp.stage());
    // The preview numbers every sheet row, the nameless one too.
    EXPECT_EQ(stagedTexts(imp),
              (QStringList{QStringLiteral("[40000000]苹果手机"), QStringLiteral("[40000001]华为手机O‘Neil"),
                           QStringLiteral("[40000003]小米手环"), QStringLiteral("[40000004]旧商品"),
                           QStringLiteral("[40000005]坏价格"), QStringLiteral("[40000006]充电器")}));
    // The first row fails on its name and uses up no code. The second gets 40000001, three rows
    // fail, and the charger gets 40000002 where the preview said 40000006.
    const ImportResult r = imp.run();
    EXPECT_EQ(
        statuses(imp),
        (QStringList{QStringLiteral("导入失败,商品名称已经存在!"), QStringLiteral("导入成功"),
                     QStringLiteral("导入失败,单位不能为空!"), QStringLiteral("导入失败,商品名称已经存在!"),
                     QStringLiteral("导入失败,预设进价不是数字!"), QStringLiteral("导入成功")}));
    // Codes advance only after an imported row and pass over codes already taken.
    EXPECT_EQ(rows("select g_sn, g_name from jxc_goods where gc_sn = '1000100' and g_sn <> '39999999' order "
                   "by g_sn"),
              (QList<QStringList>{{"40000001", QStringLiteral("华为手机O‘Neil")},
                                  {"40000002", QStringLiteral("充电器")}}));
    // The product of class 4 keeps its name, so the import did not write over the record that held
    // the code.
    EXPECT_EQ(value("select g_name from jxc_goods where g_sn = '40000000'"), QStringLiteral("别的类别"));
    EXPECT_EQ(r.imported, 2);
}

TEST_F(ImportTest, AFailingRowLeavesNothingBehindAndTheFileGoesOn) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    // A database refusal in the middle of a row (after its goods record was written) must not leave
    // that record without its stock.
    RunSql("create trigger no_stock before insert on jxc_kcsp when new.g_sn = 'A002' "
           "begin select raise(abort, 'stock refused'); end");
    MasterImport imp(ImportKind::Goods);
    ASSERT_TRUE(imp.openWorkbook(fixture("goods_import.xls")));
    imp.setTargetClass(3, "1000100", "sub");
    imp.autoNumber = false;
    ASSERT_TRUE(imp.stage());
    const ImportResult r = imp.run();
    // Only the start is compared, so text that the database driver adds after the trigger's
    // message does not matter.
    EXPECT_TRUE(imp.staged()[1].status.startsWith(QStringLiteral("导入失败,stock refused")))
        << imp.staged()[1].status.toStdString();
    EXPECT_EQ(imp.staged()[1].image, kImportFailed);
    EXPECT_EQ(value("select count(*) from jxc_goods where g_sn = 'A002'"), "0");
    // The unit 台 comes from the refused row. Its absence shows that the rollback covers the lookup
    // records added for a row as well as its goods record.
    EXPECT_EQ(value("select count(*) from jxc_dw where dw_name = ?", {QStringLiteral("台")}), "0");
    // A001 stands before the refused row and A006 after it: work already done is kept, and the run
    // continues.
    EXPECT_EQ(value("select count(*) from jxc_goods where g_sn in ('A001', 'A006')"), "2");
    EXPECT_EQ(r.imported, 2);
}

TEST_F(ImportTest, CustomersAndSuppliers) {
    // Serves two checks: its name makes the second staged row a duplicate, and its number makes
    // the next new customer 100003.
    RunSql("insert into jxc_khxx (kh_sn, kh_name) values ('100002', ?)", {QStringLiteral("西城电器")});
    MasterImport customers(ImportKind::Customers);
    ASSERT_TRUE(customers.openWorkbook(fixture("customers.xlsx")));
    ASSERT_TRUE(customers.stage());
    EXPECT_EQ(stagedTexts(customers), (QStringList{QStringLiteral("东方商贸"), QStringLiteral("西城电器"),
                                                   QStringLiteral("东方商贸")}));
    const ImportResult r = customers.run();
    // The third row repeats the first row's name. It was staged without complaint and fails only
    // in run(), after the first one was stored, so duplicates within one file are caught as well
    // as those already in the table.
    EXPECT_EQ(statuses(customers),
              (QStringList{QStringLiteral("导入成功"), QStringLiteral("导入失败,客户已经存在!"),
                           QStringLiteral("导入失败,客户已经存在!")}));
    EXPECT_EQ(r.counted, 4) << "every sheet row counts, the unstaged one as failed";
    // 4 sheet rows - 1 imported - 0 cancelled = 3: the two duplicates and the row that was never
    // staged. This differs from goods, where an unstaged row is not counted.
    EXPECT_EQ(r.failed(), 3);
    EXPECT_EQ(
        rows("select kh_sn, kh_jm, kh_lxr, kh_tele, kt_sn, kt_name, z_name, kh_note, kh_default, kh_forbid, "
             "kh_lwje, ck_sn, ck_name from jxc_khxx where kh_name = ?",
             {QStringLiteral("东方商贸")}),
        (QList<QStringList>{{"100003", "DFSM", QStringLiteral("李四"), "13800000000", "1001",
                             QStringLiteral("一级"), QStringLiteral("新开发区"), QStringLiteral("老客户"),
                             "0", "0", "0", "-1", QStringLiteral("所有仓库")}}));
    // The zone named in the sheet was unknown, so the import adds it with a short code of its own
    // and does not make it the default.
    EXPECT_EQ(rows("select z_jm, z_default from jxc_zone where z_name = ?", {QStringLiteral("新开发区")}),
              (QList<QStringList>{{"XKFQ", "0"}}));

    MasterImport suppliers(ImportKind::Suppliers);
    ASSERT_TRUE(suppliers.openWorkbook(fixture("suppliers.xls")));
    ASSERT_TRUE(suppliers.stage());
    suppliers.run();
    // Unlike a goods row, a supplier row without a name is staged, and is refused with its reason
    // when the import runs.
    EXPECT_EQ(statuses(suppliers),
              (QStringList{QStringLiteral("导入成功"), QStringLiteral("导入失败,供货商名称不能为空!"),
                           QStringLiteral("导入成功")}));
    // A supplier type is stored by name on the supplier and must also stand once in the type
    // table, which the next checks confirm for both types.
    EXPECT_EQ(rows("select gt_name from jxc_ghsxx where ghs_name = ?", {QStringLiteral("华南电子")}),
              (QList<QStringList>{{QStringLiteral("D级供货商")}}));
    EXPECT_EQ(value("select count(*) from jxc_ghstype where gt_name = ?", {QStringLiteral("D级供货商")}),
              "1");
    EXPECT_EQ(value("select count(*) from jxc_ghstype where gt_name = ?", {QStringLiteral("A级供货商")}),
              "1");
    EXPECT_EQ(value("select count(*) from jxc_zone where z_name = ?", {QStringLiteral("省会地区")}), "1");
    // Nothing of either import went through the shared working tables.
    EXPECT_EQ(value("select count(*) from jxc_importdata"), "0");
    EXPECT_EQ(value("select count(*) from jxc_importchk"), "0");
}

// The calls on the two importers are interleaved on purpose: if pairing or staged rows were
// shared, opening or staging the second would change the first one's counts of 10 columns and 6
// rows.
TEST_F(ImportTest, TwoImportsAtOnceKeepTheirOwnRows) {
    MasterImport a(ImportKind::Goods), b(ImportKind::Customers);
    ASSERT_TRUE(a.openWorkbook(fixture("goods_import.xls")));
    a.setTargetClass(3, "1000100", "sub");
    ASSERT_TRUE(b.openWorkbook(fixture("customers.xlsx")));
    ASSERT_TRUE(a.stage());
    ASSERT_TRUE(b.stage());
    EXPECT_EQ(a.staged().size(), 6);
    EXPECT_EQ(b.staged().size(), 3);
    EXPECT_EQ(a.pairing().size(), 10);
    EXPECT_EQ(b.pairing().size(), 6);
}

// Follows the goods window from page to page and checks at each step which button is enabled.
// Answers for the file dialog and expected messages are queued before the click that uses them,
// since the click handles the dialog before it returns.
TEST_F(ImportTest, TheWindowWalksThePagesAndRefusesWhatItCannotRead) {
    TF_Spxxgl_Import& w = WindowRegistry::get<TF_Spxxgl_Import>();
    w.show();
    auto* pages = Drive::get<QStackedWidget>(&w, "pages");
    EXPECT_EQ(pages->currentWidget()->objectName(), "pageIntro");
    Drive::click(&w, "btnStart");
    EXPECT_EQ(pages->currentWidget()->objectName(), "pageClass");
    // The first class without sub-classes is taken: 默认类别 has one, so it is "sub".
    EXPECT_EQ(Drive::get<QLabel>(&w, "lblClassName")->text(), "sub");
    EXPECT_TRUE(Drive::get<QPushButton>(&w, "btnNext2")->isEnabled());
    Drive::click(&w, "btnNext2");
    EXPECT_EQ(pages->currentWidget()->objectName(), "pageFields");
    EXPECT_FALSE(Drive::get<QPushButton>(&w, "btnNext3")->isEnabled());

    // The name ends in .xls but the content is plain text, so the refusal must come from reading
    // the file and not from its extension.
    const QString junk = folder->filePath("junk.xls");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    files.openAnswers << junk;
    messages.expectInfo(kWorkbookUnreadableText, true);
    Drive::click(&w, "btnOpen");
    EXPECT_FALSE(Drive::get<QPushButton>(&w, "btnNext3")->isEnabled());

    files.openAnswers << fixture("goods_import.xls");
    Drive::click(&w, "btnOpen");
    // The 10 columns include the one whose header pairs with no field.
    EXPECT_EQ(Drive::get<QGroupBox>(&w, "grpFields")->title(),
              QStringLiteral("请选择要导入的字段（共10个字段）"));
    auto* grid = Drive::get<QTableWidget>(&w, "gridFields");
    ASSERT_EQ(grid->rowCount(), 10);
    // Unticking a column clears its field.
    grid->item(8, 0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(w.importer().pairing()[8].fieldId.isEmpty());
    // With automatic codes off the sheet's own codes are stored, which the lookup of A001 further
    // down depends on.
    Drive::get<QCheckBox>(&w, "chkAuto")->setChecked(false);
    Drive::click(&w, "btnNext3");
    EXPECT_EQ(pages->currentWidget()->objectName(), "pageRows");
    EXPECT_EQ(Drive::get<QGroupBox>(&w, "grpRows")->title(),
              QStringLiteral("选择要导入的 商品资料（共6条记录）"));
    // Unticking "全选" disables the import even when rows are ticked again.
    Drive::click(&w, "chkAll");
    EXPECT_FALSE(Drive::get<QPushButton>(&w, "btnImport")->isEnabled());
    Drive::get<QTableWidget>(&w, "gridRows")->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(Drive::get<QPushButton>(&w, "btnImport")->isEnabled());
    // Ticks the box again and with it the rows, the charger included. That gives 3 imported (A001,
    // A002, A006), 3 failed and 0 cancelled.
    Drive::click(&w, "chkAll");
    messages.expectInfo(
        QStringLiteral("导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入3条\r\n\r\n失败3条\r\n\r\n取消导入0条"));
    Drive::click(&w, "btnImport");
    EXPECT_EQ(Drive::get<QTableWidget>(&w, "gridRows")->item(0, 3)->text(), QStringLiteral("导入成功"));
    // coalesce lets the check pass whether the missing note was stored as null or as an empty
    // text.
    EXPECT_EQ(value("select coalesce(g_bz, '') from jxc_goods where g_sn = 'A001'"), "")
        << "the note was unpaired";
    // A finished import is not run again on the same rows: the button goes grey, and the importer
    // refuses even when asked directly; nothing more is written.
    const QString goods = value("select count(*) from jxc_goods");
    EXPECT_FALSE(Drive::get<QPushButton>(&w, "btnImport")->isEnabled());
    // Unticking and ticking again enabled the button before the import; after it, the same two
    // clicks must not.
    Drive::click(&w, "chkAll");
    Drive::click(&w, "chkAll");
    EXPECT_FALSE(Drive::get<QPushButton>(&w, "btnImport")->isEnabled());
    EXPECT_EQ(w.importer().run().refusal, kImportFinishedText);
    EXPECT_EQ(value("select count(*) from jxc_goods"), goods);
    // Staging again makes a new import of the file.
    EXPECT_TRUE(w.importer().stage());
    EXPECT_FALSE(w.importer().finished());

    // Customers open on the fields page.
    TF_Khgl_Import& k = WindowRegistry::get<TF_Khgl_Import>();
    k.show();
    EXPECT_EQ(Drive::get<QStackedWidget>(&k, "pages")->currentWidget()->objectName(), "pageFields");
    // No workbook is open yet, so the click must leave the window on the same page.
    Drive::click(&k, "btnNext3");
    EXPECT_EQ(Drive::get<QStackedWidget>(&k, "pages")->currentWidget()->objectName(), "pageFields");
}

// A note wider than its column stops that row with the reason, on both engines alike, and the other
// rows are imported; the goods name, which the import cuts to its column, is stored cut.
TEST_F(ImportTest, ATextWiderThanItsColumnFailsItsRowOnly) {
    SheetTable table;
    QString error;
    ASSERT_TRUE(ReadFirstSheet(fixture("goods_import.xls"), &table, &error)) << error.toStdString();
    // Positions in the sheet's column order, the same order the pairing has. The size check below
    // guards the index of the note column before cells are replaced.
    const int name = 1, note = 8; // after the code; after the stock
    ASSERT_GT(table.header.size(), note);
    SheetData data{table.name, table.header, {}};
    // The row is taken by value, so the edits go into the new workbook's data and leave the table
    // that was read unchanged.
    for (QStringList row : table.rows) {
        // Both texts are one character too long: 65 for a name column of 64, and 201 for a note
        // column of 200.
        if (row.value(0) == "A001") row[name] = QString(65, QChar(0x673A));
        if (row.value(0) == "A002") row[note] = QString(201, 'n');
        QVariantList cells;
        for (const QString& c : row)
            cells << c;
        data.rows << cells;
    }
    // The directory is deleted together with its file when this object goes out of scope, so it
    // has to live until the import has run.
    QTemporaryDir dir;
    const QString file = dir.filePath("wide.xls");
    ASSERT_TRUE(WriteWorkbook(file, {data}, &error)) << error.toStdString();
    MasterImport imp(ImportKind::Goods);
    ASSERT_TRUE(imp.openWorkbook(file));
    imp.setTargetClass(3, "1000100", "sub");
    imp.autoNumber = false;
    ASSERT_TRUE(imp.stage());
    imp.run();
    QString status;
    // The row is found by its code and not by position. If it had not been staged, the status
    // would stay empty and the next check would fail.
    for (const ImportStagedRow& s : imp.staged())
        if (s.text.startsWith("[A002]")) status = s.status;
    EXPECT_TRUE(status.startsWith(QStringLiteral("导入失败"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("此项最多 200 个字符，输入了 201 个字符"))) << status.toStdString();
    EXPECT_EQ(value("select count(*) from jxc_goods where g_sn = 'A002'"), "0");
    // The name lost its last character and the row was still imported, while the note was refused
    // and not shortened.
    EXPECT_EQ(value("select g_name from jxc_goods where g_sn = 'A001'"), QString(64, QChar(0x673A)));
    EXPECT_EQ(value("select count(*) from jxc_goods where g_sn = 'A006'"), "1");
}
