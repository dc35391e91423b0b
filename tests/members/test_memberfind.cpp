// The member window's mobile export and advanced search, each reached as the window opens it: the
// export read back from its code page with iconv, the conditions as a table of cases.
#include "dataaccess.h"
#include "hygl.h"
#include "hygl_gjcx.h"
#include "listmodel.h"
#include "memberfixture.h"
#include "memberlist.h"
#include "mobilelist.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
// Stands in for the save dialog: the export gets whatever path holds at the moment it asks, so a
// test must set it before triggering the menu entry.
class SavingTo : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    QString path;
};

// Prepares members on both sides of the conditions under test: C002 with no points and a birthday
// on 16 December, C003 with 300 points and a disabled card. C004 gets no phone number and is
// missing from the expected exports.
class MemberFind : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        addMember("100003", "C002", 0, "13900000002");
        addMember("100004", "C003", 50, "13700000003");
        addMember("100005", "C004");
        RunSql("update jxc_hyxx set hy_name = ?, hy_jf = 0, hy_zje = 800, hy_sr = '1988-12-16', hy_jrrq = "
               "'2026-12-01', hy_address = ?, hy_tele = '0571-1' where hy_sn = '100003'",
               {QStringLiteral("王小二"), QStringLiteral("西湖路8号")});
        RunSql(
            "update jxc_hyxx set hy_jf = 300, hy_zje = 200, hy_zjhm = '330101199001011234', hy_status = 0, "
            "hy_jrrq = '2025-06-01', hh_sn = '100002', hy_qx = 1, hy_dqrq = '2026-12-18' where hy_sn = "
            "'100004'");
        // The chooser is handed over by address and belongs to this fixture, so TearDown must
        // replace it before the fixture is destroyed.
        SetUiSeams({nullptr, nullptr, &files});
    }
    void TearDown() override {
        // Static, because the seam still holds this address after TearDown has returned.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        MemberTest::TearDown();
    }
    // Needs iconv on the search path. A missing file or bytes that are not valid GB18030 make
    // iconv exit with an error, so a wrong encoding fails here and not just in the text
    // comparison.
    static QString readGb18030(const QString& path) {
        QProcess p;
        p.start("iconv", {"-f", "GB18030", "-t", "UTF-8", path});
        EXPECT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    SavingTo files;
    QTemporaryDir dir;
};
} // namespace

TEST_F(MemberFind, MobileExportFromTheMemberMenuInTheChineseCodePage) {
    files.path = dir.filePath(QStringLiteral("手机号"));
    // The handlers run while their dialogs are open. An inner dialog or message must therefore be
    // announced before the trigger or click that brings it up, since that call does not return
    // until the dialog is closed.
    modal.expect("TF_Hygl", [&](QDialog& d) {
        modal.expect("TF_Hygl_Mobile", [&](QDialog& m) {
            EXPECT_TRUE(Drive::get<QRadioButton>(&m, "rbAll")->isChecked());
            EXPECT_FALSE(Drive::get<QLineEdit>(&m, "edtPoints")->isEnabled());
            Drive::get<QRadioButton>(&m, "rbPoints")->setChecked(true);
            Drive::get<QLineEdit>(&m, "edtPoints")->setText("150");
            messages.expectInfo(QStringLiteral("导出成功！"));
            Drive::click(&m, "btnOK");
            return m.result();
        });
        auto& w = static_cast<TF_Hygl&>(d);
        // The entry is found by its exact text, mnemonic included. If the caption changes nothing
        // is triggered, and the file read at the end does not exist.
        for (QAction* a : w.memberMenu()->actions())
            if (a->text() == QStringLiteral("导出会员手机号(&E)")) a->trigger();
        return int(QDialog::Rejected);
    });
    WindowRegistry::showModal<TF_Hygl>();
    modal.verify();
    messages.verify();
    // Points exactly at the number count; one line each, CR LF, the file named .txt.
    EXPECT_EQ(readGb18030(dir.filePath(QStringLiteral("手机号.txt"))),
              QStringLiteral("C001 M 13800000001\r\nC003 NC003 13700000003\r\n"));
}

TEST_F(MemberFind, MobileExportChoicesAndWhatIsReported) {
    // The day is passed in, so the birthday case does not depend on the clock. C002 was born on
    // 1988-12-16 and matches 2026-12-16, so month and day count and the year does not.
    const QDate today(2026, 12, 16);
    struct Case {
        MobileChoice choice;
        int points;
        QStringList lines;
    } cases[] = {
        {MobileChoice::All,
         0,
         {"C001 M 13800000001", QStringLiteral("C002 王小二 13900000002"), "C003 NC003 13700000003"}},
        {MobileChoice::PointsAtLeast, 151, {"C003 NC003 13700000003"}},
        {MobileChoice::NoPoints, 0, {QStringLiteral("C002 王小二 13900000002")}},
        {MobileChoice::BirthdayToday, 0, {QStringLiteral("C002 王小二 13900000002")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MobileExportLines(c.choice, c.points, today), c.lines) << int(c.choice);

    // Nobody matched: said so, and no file.
    const QString none = dir.filePath("none.txt");
    // The highest number of points in the fixture is 300, so a threshold of 100000 leaves no line
    // to write.
    EXPECT_EQ(ExportMobiles(MobileChoice::PointsAtLeast, 100000, none).text, kNoMobileMatchedText);
    EXPECT_FALSE(QFile::exists(none));
    // A file that cannot be written is reported, not taken for done.
    const Outcome bad = ExportMobiles(MobileChoice::All, 0, dir.filePath("missing/folder/x.txt"));
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.text.startsWith(QStringLiteral("导出失败："))) << bad.text.toStdString();
    // An ending already there is kept in its own case, whereas the name without one in the menu
    // test gains .txt.
    EXPECT_EQ(MobileExportPath("a.TXT"), "a.TXT");
}

TEST_F(MemberFind, AdvancedSearchFromTheMemberWindow) {
    modal.expect("TF_Hygl", [&](QDialog& d) {
        auto& w = static_cast<TF_Hygl&>(d);
        modal.expect("TF_Hygl_Gjcx", [&](QDialog& g) {
            EXPECT_FALSE(Drive::get<QComboBox>(&g, "cbPoints")->isEnabled());
            Drive::get<QCheckBox>(&g, "chkPoints")->setChecked(true);
            Drive::get<QComboBox>(&g, "cbPoints")->setCurrentText(">");
            Drive::get<QLineEdit>(&g, "edtPoints")->setText("100");
            Drive::get<QCheckBox>(&g, "chkSpent")->setChecked(true);
            Drive::get<QComboBox>(&g, "cbSpent")->setCurrentText("<");
            Drive::get<QLineEdit>(&g, "edtSpent")->setText("500");
            Drive::click(&g, "btnOK");
            return g.result();
        });
        Drive::click(&d, "btnAdvanced");
        QStringList got;
        for (int r = 0; r < w.members().rowCount(); ++r)
            got << w.members().text(r, "hy_bh");
        // Both conditions must hold: C003 has 300 points and 200 spent, while C002 with 0 points
        // and 800 spent fails both. The later card comes first.
        EXPECT_EQ(got, (QStringList{"C003", "C001"}));
        // Cancelled: the list stays as it is.
        modal.expect("TF_Hygl_Gjcx", [&](QDialog& g) {
            Drive::get<QCheckBox>(&g, "chkIdNo")->setChecked(true);
            Drive::click(&g, "btnCancel");
            return g.result();
        });
        Drive::click(&d, "btnAdvanced");
        EXPECT_EQ(w.members().rowCount(), 2);
        // The next search of the filter row is its own again.
        Drive::click(&d, "btnSearch");
        // All four cards of the fixture are back, the disabled C003 among them, so neither the
        // advanced conditions nor a status filter remains.
        EXPECT_EQ(w.members().rowCount(), 4);
        return int(QDialog::Rejected);
    });
    WindowRegistry::showModal<TF_Hygl>();
    modal.verify();
}

// Runs conditions one at a time through the list's SQL, without a window. The variable c is reset
// to C() before each case, otherwise the previous condition would still narrow the next one.
TEST_F(MemberFind, EachConditionOfTheAdvancedSearch) {
    using C = MemberConditions;
    const auto cmp = [](C::Compare op, int v) { return C::Comparison{op, Decimal(v)}; };
    struct Case {
        const char* what;
        C conditions;
        QStringList cards;
    };
    QList<Case> cases;
    C c;
    c.optionSn = "100002";
    cases << Case{"option", c, {"C003", "C001"}};
    c = C();
    c.points = cmp(C::Equal, 0);
    cases << Case{"points =", c, {"C004", "C002"}};
    c = C();
    c.stored = cmp(C::Greater, 49);
    cases << Case{"stored >", c, {"C003", "C001"}};
    c = C();
    c.birthday = C::Days{"1988-01-01", "1988-12-31"};
    cases << Case{"birthday", c, {"C002"}};
    c = C();
    // C002 joined on 2026-12-01, the first day of the range, so the lower bound is included.
    c.joined = C::Days{"2026-12-01", "2026-12-16"};
    cases << Case{"joined", c, {"C002"}};
    c = C();
    c.expiry = C::Days{"2026-12-16", "2026-12-19"};
    cases << Case{"expiry", c, {"C003"}};
    c = C();
    c.idNumber = "1990";
    cases << Case{"id number", c, {"C003"}};
    c = C();
    c.address = QStringLiteral("西湖");
    cases << Case{"address is the address, not the landline", c, {"C002"}};
    c = C();
    c.address = "0571";
    cases << Case{"landline", c, {}};
    c = C();
    // The value 2 finds C003, whose stored hy_status is 0: the condition's numbering is not the
    // column's.
    c.status = 2;
    cases << Case{"status replaces the list's", c, {"C003"}};
    c = C();
    c.idNumber = "%";
    cases << Case{"a percent sign typed is no wildcard", c, {}};
    for (const Case& k : cases) {
        MemberFilter f;
        // With a status of its own the list's filter (enabled cards) gives way.
        f.status = k.conditions.status != 0 ? 1 : 0;
        f.advanced = k.conditions;
        QVariantList params;
        // Fills params in the order of the placeholders, so it must run before the query; the card
        // number is read from the third column of the result.
        const QString sql = MemberListSql(f, params);
        QStringList got;
        for (const QStringList& r : rows(sql, params))
            got << r[2];
        EXPECT_EQ(got, k.cards) << k.what;
    }
}
