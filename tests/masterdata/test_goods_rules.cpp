// Code proposals and short codes, the goods photo, wholesale price levels in bulk, colours and units.
#include "color.h"
#include "core/spxxgl_add.h"
#include "core/spxxgl_pfj.h"
#include "core/spxxgl_pic.h"
#include "dwgl.h"
#include "mdtest.h"
#include "programfolder.h"
#include "spxxgl_add.h"
#include "spxxgl_pfj.h"
#include "spxxgl_pic.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>

class GoodsRulesTest : public MdTest {};

TEST_F(GoodsRulesTest, CodeProposalsFollowTheTreeId) {
    EXPECT_EQ(ProposeGoodsCode(2), "20000001");
    EXPECT_EQ(ProposeGoodsCode(21), "21000001");
    EXPECT_EQ(ProposeGoodsCode(123), "12300001");
    addGoods("20000007", "a");
    addGoods("2000001X", "not numeric");
    addGoods("200000099", "nine digits");
    addGoods("A0000009", "other prefix");
    // The proposal is one above the highest matching code, 20000007 + 1; the free numbers 20000001
    // to 20000006 are not filled in.
    EXPECT_EQ(ProposeGoodsCode(2), "20000008") << "only eight-digit numeric codes count";
    EXPECT_EQ(ProposeGoodsCode(3), "30000001");

    struct Setting {
        const char* value;
        bool on;
    } settings[] = {{"", true},       {"1", true},      {"0", false},
                    {"False", false}, {"false", false}, {"True", true}};
    // An empty setting counts as on, so numbering is automatic until it is switched off with "0"
    // or "false" in either spelling. TearDown resets the parameters, so the last value does not
    // reach other tests.
    for (const Setting& s : settings) {
        SysParams().cs_spbh = s.value;
        EXPECT_EQ(AutoGoodsNumbering(), s.on) << s.value;
    }
}

TEST_F(GoodsRulesTest, ShortCodesComeFromTheName) {
    // Each Chinese character gives its pinyin initial, Latin letters are raised to capitals,
    // digits stay and blanks drop out: 苹, 果, 6, s become P, G, 6, S.
    EXPECT_EQ(GoodsShortCode(QStringLiteral("苹果6s")), "PG6S");
    EXPECT_EQ(GoodsShortCode(QStringLiteral("华为 Mate 60")), "HWMATE60");
    // Forty characters would give forty initials; the result stops at 32.
    EXPECT_EQ(GoodsShortCode(QString(40, QChar(0x82f9))).size(), 32) << "cut to the column";
    GoodsRecord r;
    r.gcSn = "1000";
    r.gcCid = 2;
    // The outer blanks of code and name must be gone in the stored row, or the query for
    // '20000001' below finds nothing. The short code is not set here, so PG6S has to come from
    // AddGoods.
    r.sn = " 20000001 ";
    r.name = QStringLiteral(" 苹果6s ");
    r.dwName = QStringLiteral("部");
    ASSERT_TRUE(AddGoods(r).ok);
    EXPECT_EQ(rows("select g_sn, g_name, g_jm from jxc_goods where g_sn = '20000001'"),
              (QList<QStringList>{{"20000001", QStringLiteral("苹果6s"), "PG6S"}}));
}

TEST_F(GoodsRulesTest, PhotoPathsStayInsideThePictureFolder) {
    EXPECT_EQ(GoodsPhotoPath("20000001"), QDir::cleanPath(ProgramPath("picture/20000001.jpg")));
    // Both kinds of slash, the parent folder, an empty code, a line break and a drive colon: each
    // must give an empty path instead of a repaired one.
    for (const char* bad : {"../data/jxc", "a/b", "a\\b", "..", "", "x\ny", "C:evil"})
        EXPECT_TRUE(GoodsPhotoPath(QString::fromLatin1(bad)).isEmpty()) << bad;
    // A code that names no photo still reports success, so the return value alone does not tell
    // that a file was deleted.
    EXPECT_TRUE(RemoveGoodsPhoto("../data/jxc.mdb"));
    EXPECT_TRUE(QFileInfo::exists(ProgramPath("data/jxc.mdb"))) << "nothing outside picture/ is touched";
}

TEST_F(GoodsRulesTest, PictureDialogStoresJpegUnderTheCode) {
    // The source is saved as a bitmap so that the JPEG found later can only come from a conversion
    // by the dialog.
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString bmp = folder->filePath("photo.bmp");
    ASSERT_TRUE(img.save(bmp, "BMP"));
    TF_Spxxgl_Pic& dlg = WindowRegistry::get<TF_Spxxgl_Pic>();
    // The goods code goes in through CurContractSn and the photo's path comes back through
    // PictureFile. The same registered window is run four times below, so it must take up the
    // session afresh at each run.
    session().CurContractSn = "20000001";

    // A chosen bitmap is written as JPEG under the goods code.
    files.openAnswers << bmp;
    // The script is set before run(), since its steps act on the dialog while that call is showing
    // it.
    modal.expect("TF_Spxxgl_Pic", [&](QDialog& d) {
        EXPECT_TRUE(Drive::get<QCheckBox>(&d, "chkPp")->isChecked());
        Drive::click(&d, "btnSelect");
        Drive::click(&d, "btnSave");
        return d.result();
    });
    Modal().run(dlg);
    const QString photo = ProgramPath("picture/20000001.jpg");
    EXPECT_EQ(QDir::cleanPath(session().PictureFile), QDir::cleanPath(photo));
    // The reader checks the file's content, so a bitmap merely copied to a .jpg name would not
    // pass.
    EXPECT_EQ(QImageReader(photo).format(), "jpeg");

    // Saving without a choice leaves the file and hands its path back.
    const QDateTime written = QFileInfo(photo).lastModified();
    // Emptied so that the path checked below must come from this run and not from the one before.
    session().PictureFile.clear();
    modal.expect("TF_Spxxgl_Pic", [&](QDialog& d) {
        Drive::click(&d, "btnSave");
        return d.result();
    });
    Modal().run(dlg);
    EXPECT_EQ(QDir::cleanPath(session().PictureFile), QDir::cleanPath(photo));
    EXPECT_EQ(QFileInfo(photo).lastModified(), written);

    // "清除照片" removes the file at once, even when the dialog is left with "退出".
    modal.expect("TF_Spxxgl_Pic", [&](QDialog& d) {
        Drive::click(&d, "lnkClear");
        Drive::click(&d, "btnExit");
        return d.result();
    });
    Modal().run(dlg);
    EXPECT_FALSE(QFileInfo::exists(photo));
    // PictureFile still held the path from the second run, so it is empty only if the dialog
    // cleared it.
    EXPECT_TRUE(session().PictureFile.isEmpty());

    // A code that is no plain file name writes nothing anywhere.
    session().CurContractSn = "../../evil";
    files.openAnswers << bmp;
    modal.expect("TF_Spxxgl_Pic", [&](QDialog& d) {
        Drive::click(&d, "btnSelect");
        // The message appears during the click on btnSave, so it has to be expected before that
        // click.
        messages.expectInfo(kPhotoNameRefusal);
        Drive::click(&d, "btnSave");
        return d.result();
    });
    Modal().run(dlg);
    EXPECT_FALSE(QFileInfo::exists(folder->filePath("evil.jpg")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder->path()).filePath("../evil.jpg")));
}

// The first argument picks the price written (0 is g_sj1, 4 is g_sj5, 5 is g_lsj) and the second
// the price read (0 is g_sj, 1 is g_sj1). The flag after the factor widens the change from the
// given class to all goods.
TEST_F(GoodsRulesTest, WholesaleLevelsInBulk) {
    RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_pid, gc_cid) values ('1000100', 'sub', 2, 3)");
    addGoods("A", "a");
    addGoods("B", "b", "1000100", 3);
    addGoods("C", "c", "1000", 2, 1);
    // Replaces the prices set by addGoods with values whose products are easy to tell apart: 10
    // for level one and 12.34 for the selling price.
    RunSql("update jxc_goods set g_sj1 = 10, g_sj = 12.34");
    // Level one from itself x 1.1, current class only: the sub-class is left alone, disabled goods
    // of the class are not.
    SetWholesalePrices(0, 1, Decimal::fromString("1.1"), false, "1000");
    EXPECT_EQ(rows("select g_sn, g_sj1 from jxc_goods where g_sn in ('A','B','C') order by g_sn"),
              (QList<QStringList>{{"A", "11"}, {"B", "10"}, {"C", "11"}}));
    // Retail price = selling price x 0.3333 for all goods, kept at six places.
    SetWholesalePrices(5, 0, Decimal::fromString("0.3333"), true, QString());
    // 12.34 x 0.3333 is exactly 4.112922, so rounding to fewer places would show. B lies in the
    // sub-class, which proves that the flag for all goods reaches past class 1000.
    EXPECT_EQ(value("select g_lsj from jxc_goods where g_sn = 'B'"), "4.112922");
    SetWholesalePrices(4, 0, Decimal(), true, QString());
    EXPECT_EQ(value("select count(*) from jxc_goods where g_sj5 <> 0"), "0");

    // The dialog: class of the focused row, the chosen lists.
    TF_Spxxgl_Pfj& dlg = WindowRegistry::get<TF_Spxxgl_Pfj>();
    // The dialog takes its class from here, so the change made below must reach B in 1000100 and
    // leave A in 1000 alone.
    dlg.setFocusedClass("sub", "1000100");
    modal.expect("TF_Spxxgl_Pfj", [&](QDialog& d) {
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tjgbl")->text(), "1");
        // List positions match the arguments used above: comJb 1 writes g_sj2 and comJs 0 reads
        // g_sj. With factor 2, B gets 12.34 x 2 = 24.68.
        Drive::get<QComboBox>(&d, "comJb")->setCurrentIndex(1);
        Drive::get<QComboBox>(&d, "comJs")->setCurrentIndex(0);
        Drive::get<QLineEdit>(&d, "tjgbl")->setText("2");
        // F5 in the factor field applies the change and closes the dialog as accepted; no button
        // is clicked.
        Drive::key(Drive::get<QLineEdit>(&d, "tjgbl"), Qt::Key_F5);
        return d.result();
    });
    EXPECT_EQ(Modal().run(dlg), QDialog::Accepted);
    EXPECT_EQ(rows("select g_sn, g_sj2 from jxc_goods where g_sn in ('A','B') order by g_sn"),
              (QList<QStringList>{{"A", ""}, {"B", "24.68"}}));
}

TEST_F(GoodsRulesTest, ColoursAddDeleteAndHandBackToTheGoodsForm) {
    TF_Spxxgl_Add& form = WindowRegistry::get<TF_Spxxgl_Add>();
    (void)form; // registers its hand-back under "spxxgl_add"
    // OpenerCode decides which window receives the chosen colour, so it must be set before the
    // list opens.
    session().OpenerCode = "spxxgl_add";
    modal.expect("TF_Color", [&](QDialog& d) {
        auto& list = static_cast<TF_Color&>(d);
        EXPECT_EQ(list.currentText("color_name"), QStringLiteral("蓝色")) << "newest first";
        // The inner dialog runs inside the click on btnAdd, so its script must be in place before
        // that click.
        modal.expect("TF_Color_Add", [&](QDialog& a) {
            // Saving with an empty name is refused and the dialog stays open, which lets the same
            // script go on and type a name.
            messages.expectInfo(QStringLiteral("颜色名称必须填写！"));
            Drive::key(Drive::get<QLineEdit>(&a, "tname"), Qt::Key_F5);
            Drive::type(&a, "tname", QStringLiteral("红,白"));
            Drive::click(&a, "btnSave");
            return a.result();
        });
        Drive::click(&d, "btnAdd");
        // The comma typed as "," is stored in its full-width form, so later lookups must use
        // "红，白".
        EXPECT_EQ(list.currentText("color_name"), QStringLiteral("红，白"));
        EXPECT_EQ(list.currentText("color_sn"), "100003");
        // The goods form already offers and shows the new colour.
        auto* box = Drive::get<QComboBox>(&form, "comColor");
        EXPECT_EQ(box->itemText(0), QStringLiteral("增加新颜色..."));
        EXPECT_EQ(box->currentText(), QStringLiteral("红，白"));
        // The same name again gives a second row.
        modal.expect("TF_Color_Add", [&](QDialog& a) {
            Drive::type(&a, "tname", QStringLiteral("红,白"));
            Drive::click(&a, "btnSave");
            return a.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(value("select count(*) from jxc_color where color_name = ?", {QStringLiteral("红，白")}),
                  "2");
        // Deleting hands the new current row back, so the form no longer offers the deleted one.
        messages.expectAsk(QStringLiteral("您确定要删除该颜色信息吗！"), true);
        Drive::click(&d, "btnDele");
        EXPECT_EQ(value("select count(*) from jxc_color"), "3");
        // Two colours at the start, two added and one deleted leave three; the entry for adding a
        // new colour at index 0 makes four.
        EXPECT_EQ(box->count(), 4);
        // Moves to a row other than the one last handed back, so the form can show 黑色 only if "确定"
        // passes on the current choice.
        EXPECT_TRUE(list.selectWhere("color_name", QStringLiteral("黑色")));
        Drive::click(&d, "btnOK");
        EXPECT_EQ(box->currentText(), QStringLiteral("黑色"));
        return d.result();
    });
    OpenSmallListWindow(SmallListKind::Colours);

    // Opened by a window that takes nothing back, "确定" only closes.
    session().OpenerCode = "wxdmodi";
    modal.expect("TF_Dwgl", [&](QDialog& d) {
        modal.expect("TF_Dwgl_Add", [&](QDialog& a) {
            Drive::type(&a, "tname", QStringLiteral("箱"));
            Drive::click(&a, "btnSave");
            return a.result();
        });
        Drive::click(&d, "btnAdd");
        Drive::click(&d, "btnOK");
        return d.result();
    });
    OpenSmallListWindow(SmallListKind::Units);
    EXPECT_EQ(rows("select dw_sn, dw_name from jxc_dw order by id desc limit 1"),
              (QList<QStringList>{{"100003", QStringLiteral("箱")}}));
}
