// The member import from workbooks another program wrote (.xls and .xlsx): the wizard as the member
// window's "导入会员" opens it, and one status per row with the counts.
#include "dataaccess.h"
#include "hygl.h"
#include "hygl_import.h"
#include "listmodel.h"
#include "memberfixture.h"
#include "memberimport.h"
#include "members.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>

namespace {
// The macro must expand to a string literal, because it is joined to the slash at compile time.
QString fixture(const QString& name) {
    return QStringLiteral(VD_MEMBER_FIXTURES "/") + name;
}

// Answers the open dialog with a preset path, which the test sets before it clicks the wizard's
// open button.
class OpeningFile : public FileChooser {
public:
    QString openFile(QWidget*, const QString&, const QString&) override { return path; }
    QString path;
};

class MemberImportTest : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        SetUiSeams({nullptr, nullptr, &files});
    }
    void TearDown() override {
        // Outlives the test on purpose: the seam keeps the address, and the fixture's own chooser
        // is gone once the test object is destroyed.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        MemberTest::TearDown();
    }
    OpeningFile files;
};

// One text per sheet row, in sheet order. Rows 1, 4 and 5 carry a warning and are imported as
// K001, K003 and K004; the texts starting with 导入失败 mark rows that were not written. The join date
// is missing for the other imported rows too, yet they show their own warning instead, so a row
// shows a single status.
const QStringList kStatuses{
    QStringLiteral("加入日期为空，将使用默认日期!"), QStringLiteral("导入失败,会员名称不能为空!"),
    QStringLiteral("导入失败,会员卡号不能重复!"),    QStringLiteral("卡内金额不是数字，已按0导入!"),
    QStringLiteral("性别为空，将使用默认性别!"),     QStringLiteral("导入失败,会员卡号不能重复!")};
// The counts must add up: 3 imported, 3 failed and 0 cancelled make the 6 records, and a row
// imported with a warning counts as imported.
const QString kSummary =
    QStringLiteral("导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入3条\r\n\r\n失败3条\r\n\r\n取消导入0条");
} // namespace

TEST_F(MemberImportTest, TheWizardFromTheMemberWindowImportsAnExcel97Sheet) {
    files.path = fixture("members.xls");
    modal.expect("TF_Hygl", [&](QDialog& d) {
        auto& w = static_cast<TF_Hygl&>(d);
        modal.expect("TF_Hygl_Import", [&](QDialog& i) {
            auto& wiz = static_cast<TF_Hygl_Import&>(i);
            // Level and option are picked by name and apply to the whole import: the stored rows
            // below carry 100003 for C and 100002 for D.
            Drive::get<QComboBox>(&i, "cbLevel")->setCurrentText("C");
            Drive::get<QComboBox>(&i, "cbOption")->setCurrentText("D");
            Drive::click(&i, "btnNext1");
            // The step forward stays closed until a workbook has been opened.
            EXPECT_FALSE(Drive::get<QPushButton>(&i, "btnNext3")->isEnabled());
            Drive::click(&i, "btnOpen");
            EXPECT_EQ(Drive::get<QGroupBox>(&i, "grpFields")->title(),
                      QStringLiteral("请选择要导入的字段（共10个字段）"));
            // Columns named as the fields pair themselves; "备注" stays unpaired.
            QStringList paired;
            for (const ImportPairRow& p : wiz.importer().pairing())
                paired << p.excelField + "=" + p.fieldId;
            EXPECT_EQ(paired,
                      (QStringList{QStringLiteral("会员卡号=hy_bh"), QStringLiteral("会员姓名=hy_name"),
                                   QStringLiteral("会员密码=hy_mm"), QStringLiteral("性别=hy_sex"),
                                   QStringLiteral("出生日期=hy_sr"), QStringLiteral("会员积分=hy_jf"),
                                   QStringLiteral("卡内金额=hy_zhje"), QStringLiteral("移动电话=hy_mobile"),
                                   QStringLiteral("联系地址=hy_address"), QStringLiteral("备注=")}));
            // With automatic numbering off, the card numbers come from the sheet, which is what
            // makes the duplicate card failures possible.
            Drive::get<QCheckBox>(&i, "chkAuto")->setChecked(false);
            Drive::click(&i, "btnNext3");
            EXPECT_EQ(Drive::get<QGroupBox>(&i, "grpRows")->title(),
                      QStringLiteral("选择要导入的 会员资料（共6条记录）"));
            auto* grid = Drive::get<QTableWidget>(&i, "gridRows");
            // The text is the card number in brackets followed by the name. The nameless second
            // row is still staged and fails only when the import runs.
            EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("[K001]张三"));
            EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("[K002]"));
            // Announced before the click, because the summary appears while the click is still
            // being handled.
            messages.expectInfo(kSummary);
            Drive::click(&i, "btnImport");
            QStringList statuses;
            for (int r = 0; r < grid->rowCount(); ++r)
                statuses << grid->item(r, 3)->text();
            EXPECT_EQ(statuses, kStatuses);
            return i.result();
        });
        Drive::click(&d, "btnImport");
        EXPECT_EQ(w.members().rowCount(), 4); // reloaded: C001 and three imported
        return int(QDialog::Rejected);
    });
    WindowRegistry::showModal<TF_Hygl>();
    modal.verify();
    messages.verify();

    EXPECT_EQ(
        rows(
            "select hy_bh, hy_name, hl_sn, hh_sn, hy_sex, hy_sr, hy_jrrq, hy_jf, hy_zhje, hy_zje, hy_mobile, "
            "hy_address, hy_status, hy_sj, hy_qx, hy_dqrq from jxc_hyxx where hy_bh like 'K%' order by id"),
        (QList<QStringList>{
            {"K001", QStringLiteral("张三"), "100003", "100002", QStringLiteral("男"), "1990-05-01",
             "2026-12-16", "120", "50.5", "0", "13811112222", QStringLiteral("人民路1号"), "1", "1", "0",
             "2100-12-31"},
            {"K003", QStringLiteral("王五"), "100003", "100002", QStringLiteral("女"), "1993-03-03",
             "2026-12-16", "0", "0", "0", "13900001111", "", "1", "1", "0", "2100-12-31"},
            {"K004", QStringLiteral("赵六"), "100003", "100002", QStringLiteral("男"), "1996-12-16",
             "2026-12-16", "5", "0", "0", "", "", "1", "1", "0", "2100-12-31"}}));
    // The password is kept as its salted record and checks as typed.
    const QString record = value("select hy_mm from jxc_hyxx where hy_bh = 'K001'");
    EXPECT_NE(record, "8888");
    EXPECT_TRUE(MemberPasswordMatches(record, "8888"));
    EXPECT_EQ(value("select count(*) from jxc_hyxf"), "0"); // no journal for imported stored value
}

TEST_F(MemberImportTest, AutomaticNumbersAndNamesThatMayNotRepeat) {
    // The second run works on the database the first one filled, with a new import object, so the
    // repeated names can only be found in the stored members.
    for (int run = 0; run < 2; ++run) {
        MemberImport m;
        m.records->levelSn = "100001";
        m.records->optionSn = "100001";
        m.import.uniqueNames = true;
        // Automatic numbering is not switched on here, so it is the default; the wizard test has
        // to untick it.
        ASSERT_TRUE(m.import.openWorkbook(fixture("members.xlsx")))
            << m.import.unreadableText().toStdString();
        ASSERT_TRUE(m.import.stage());
        QStringList staged;
        for (const ImportStagedRow& r : m.import.staged())
            staged << r.text;
        if (run == 0) {
            EXPECT_EQ(staged.mid(0, 3),
                      (QStringList{QStringLiteral("[HY100001]张三"), QStringLiteral("[HY100002]"),
                                   QStringLiteral("[HY100003]李四")}));
        }
        const ImportResult r = m.import.run();
        QStringList statuses;
        for (const ImportStagedRow& s : m.import.staged())
            statuses << s.status;
        if (run == 0) {
            // Numbered by the import, the sheet's card numbers do not matter: only the nameless row fails.
            EXPECT_EQ(r.imported, 5);
            EXPECT_EQ(statuses[1], QStringLiteral("导入失败,会员名称不能为空!"));
            EXPECT_EQ(value("select count(*) from jxc_hyxx where hy_bh like 'HY%'"), "5");
            // The preview numbers are not reserved. The nameless row was shown as HY100002, but
            // five rows end at HY100005 and not HY100006, so the failed row used up no number and
            // 李四, previewed as HY100003, moves up by one.
            EXPECT_EQ(value("select max(hy_bh) from jxc_hyxx"), "HY100005");
        } else {
            // The same names again: every row fails, nothing is written.
            EXPECT_EQ(r.imported, 0);
            EXPECT_EQ(r.failed(), 6);
            // Five rows fail on their name; the sixth is the nameless row, which keeps its own
            // failure text.
            EXPECT_EQ(statuses.count(QStringLiteral("导入失败,会员名称已经存在!")), 5);
            EXPECT_EQ(value("select count(*) from jxc_hyxx where hy_bh like 'HY%'"), "5");
        }
    }
}

// Two kinds of plain digits must be told apart: 19900501 is read as year, month and day, while
// 32994 is a spreadsheet's day count, which also falls on 1990-05-01. A time part is dropped, and
// text that is no date gives an empty string, as an empty cell does.
TEST_F(MemberImportTest, DateCells) {
    struct Case {
        const char* cell;
        const char* date;
    } cases[] = {{"1990-05-01", "1990-05-01"},
                 {"1990/5/1", "1990-05-01"},
                 {"19900501", "1990-05-01"},
                 {"32994", "1990-05-01"},
                 {"1990-05-01 00:00:00", "1990-05-01"},
                 {"tomorrow", ""},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ImportDateText(c.cell), QString::fromLatin1(c.date)) << c.cell;
}
