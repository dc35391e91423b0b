/*
 * Drives the administrator's windows as a user would: backup, year-end closing, data clearing with
 * its guide, and the branch items. A test opens a window through press, which sends a control name
 * to the maintenance page, and works in it from a handler registered with modal beforehand.
 * Expected messages are queued just before the click or key that raises them, and verify confirms
 * that they came. After the window closes, the tests check database rows and the files in the
 * test's folder.
 */
#include "admin_register.h"
#include "backupfixture.h"
#include "dataaccess.h"
#include "menuregistry.h"
#include "progressticker.h"
#include "session.h"
#include "settingscache.h"
#include "sheets.h"
#include "xtwh.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

namespace {
// A folder chooser that hands back what the test put in.
struct ChosenFiles : FileChooser {
    // Opening and saving share fileChoice, so a test sets it anew before each button that asks for
    // a file.
    QString folderChoice, fileChoice;
    QString openFile(QWidget*, const QString&, const QString&) override { return fileChoice; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return fileChoice; }
    QString folder(QWidget*, const QString&) override { return folderChoice; }
};

// The chooser is a member because SetUiSeams receives its address, which has to stay valid while
// the windows are in use.
class AdminPages : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        SQLITE_ONLY();
        // The registry is shared between tests, so it is emptied before the windows are registered
        // and again in TearDown.
        ClearMenuWindows();
        RegisterAdminWindows();
        SetUiSeams({nullptr, nullptr, &files});
    }
    void TearDown() override {
        ClearMenuWindows();
        BackupTest::TearDown();
    }
    // A button of the maintenance page, with its check.
    void press(const QString& control) { WindowRegistry::get<TF_Xtwh>().buttonClick(control); }
    // Records the windows of other subsystems that the guide opens.
    void stub(const QString& window) {
        // The name is captured by value since the handler runs long after stub has returned. It
        // also holds this, so TearDown must clear the registry before the fixture goes away.
        RegisterMenuWindow(window, [this, window] {
            opened << window;
            return 0;
        });
    }
    ChosenFiles files;
    QStringList opened;
};
} // namespace

TEST_F(AdminPages, BackupWindowShowsStoresBacksUpAndRestores) {
    RunSql("insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values (0, 5, 3, "
           "'old', 1)");
    files.folderChoice = backupFolder();
    modal.expect("TF_Backup", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtPath")->text(), "old");
        EXPECT_EQ(Drive::get<QComboBox>(&d, "cmbDays")->currentText(), "7"); // 3 is not in the list
        // The hours belong to automatic backup: they are locked while back_auto is 0 and open up
        // when the box is ticked.
        EXPECT_FALSE(Drive::get<QSpinBox>(&d, "spnHours")->isEnabled());
        EXPECT_TRUE(Drive::get<QCheckBox>(&d, "chkExit")->isChecked());
        Drive::click(&d, "chkAuto");
        EXPECT_TRUE(Drive::get<QSpinBox>(&d, "spnHours")->isEnabled());
        Drive::click(&d, "btnPath");
        messages.expectInfo(QStringLiteral("备份完成！"));
        Drive::key(&d, Qt::Key_F5);
        // Verified at once, so a missing message is reported at this step and cannot be confused
        // with the ones that follow.
        messages.verify();
        // The bar fills by 20 a tick of its timer after the copy, then the timer stops.
        auto* bar = Drive::get<QProgressBar>(&d, "pbBackup");
        ProgressTicker* ticker = bar->findChild<ProgressTicker*>();
        EXPECT_NE(ticker, nullptr);
        if (ticker) {
            EXPECT_EQ(bar->value(), 0);
            EXPECT_TRUE(ticker->running());
            for (int expected : {20, 40, 60, 80, 100}) {
                ticker->tick();
                EXPECT_EQ(bar->value(), expected);
            }
            EXPECT_FALSE(ticker->running());
        }
        // Restore page: a foreign file is refused, the backup just made comes back.
        Drive::get<QTabWidget>(&d, "pcBackup")->setCurrentIndex(1);
        Drive::get<QLineEdit>(&d, "edtRestoreFile")->setText(backupFolder() + "/none.DAT");
        messages.expectInfo(QStringLiteral("恢复失败："), true);
        Drive::click(&d, "btnOK");
        messages.verify();
        // Added after the backup was made, so a true restore makes it disappear; the count of C9
        // is 0 at the end.
        RunSql("insert into jxc_color (color_sn, color_name) values ('C9', 'later')");
        files.fileChoice = backupFolder() + "/" + QDir(backupFolder()).entryList({"*.DAT"}).value(0);
        Drive::click(&d, "btnRestoreFile");
        messages.expectInfo(QStringLiteral("恢复完成！"));
        Drive::click(&d, "btnOK");
        return int(QDialog::Rejected);
    });
    press("btnBackup");
    EXPECT_EQ(value("select count(*) from jxc_color where color_sn='C9'"), "0");
    // Read after the restore, so the new settings must have survived it. back_auto went from 0 to
    // 1, back_days from 3 to 7 and the path from 'old' to the chosen folder; the hours and the
    // exit mark were not touched.
    EXPECT_EQ(rows("select back_auto, back_sj, back_days, back_path, back_exit from jxc_backup"),
              (QList<QStringList>{{"1", "5", "7", backupFolder(), "1"}}));
}

TEST_F(AdminPages, YearEndClosingIsForTheAdministratorAndAsksFirst) {
    // The role is checked when the button is pressed: another role gets the message and no window
    // opens.
    session().CurRoleSn = "100002";
    messages.expectInfo(QStringLiteral("只有系统管理员才能使用此功能！"));
    press("btnNzjs");
    messages.verify();
    session().CurRoleSn = "100001";
    // A log entry inside the year to be closed. Closing 2025 is expected to remove it.
    RunSql("insert into jxc_log (log_time, a_name, log_note) values ('2025-01-01', 'admin', 'old')");
    modal.expect("TF_Nzjs", [this](QDialog& d) {
        // The year starts at the tests' current one, so the year to be closed has to be set by
        // hand.
        EXPECT_EQ(Drive::get<QSpinBox>(&d, "spnYear")->value(), 2026);
        Drive::get<QSpinBox>(&d, "spnYear")->setValue(2025);
        // Declined first, to show that nothing is written to jxc_nj before the question is
        // answered with yes.
        messages.expectAsk(QStringLiteral("您确定要进行年终结算吗！"), false, true);
        Drive::click(&d, "btn_OK");
        messages.verify();
        EXPECT_EQ(value("select count(*) from jxc_nj"), "0");
        messages.expectAsk(QStringLiteral("您确定要进行年终结算吗！"), true, true);
        messages.expectInfo(QStringLiteral("结算完成！"));
        Drive::click(&d, "btn_OK");
        messages.verify();
        // One closed year fills 15 rows, and the export below must hold the same 15.
        EXPECT_EQ(Drive::get<QTableWidget>(&d, "gridNj")->rowCount(), 15);
        // The button stays enabled after closing; a second run for the same year is stopped by the
        // message.
        EXPECT_TRUE(Drive::get<QPushButton>(&d, "btn_OK")->isEnabled());
        messages.expectInfo(QStringLiteral("2025年已经结算过了，不能重复结算！"));
        Drive::click(&d, "btn_OK");
        messages.verify();
        files.fileChoice = backupFolder() + "/nj.xls";
        Drive::click(&d, "btn_Export");
        SheetTable t;
        QString error;
        // The exported file is read back as a workbook, so its contents are tested and not just
        // its existence.
        EXPECT_TRUE(ReadXls(files.fileChoice, 0, &t, &error)) << error.toStdString();
        EXPECT_EQ(t.rows.size(), 15);
        EXPECT_EQ(t.header.value(2), QStringLiteral("结算项目"));
        return int(QDialog::Rejected);
    });
    press("btnNzjs");
    EXPECT_EQ(value("select count(*) from jxc_log where log_note='old'"), "0");
}

TEST_F(AdminPages, ClearingDirectlyWithF6KeepsTheBaseRecords) {
    // Goods are base records: the row must remain, but its stock g_kc goes from 3 to 0. The sales
    // document below is business data and must go.
    RunSql("insert into jxc_goods (g_sn, g_name, g_kc) values ('G1', 'phone', 3)");
    RunSql("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status) values ('XS1', '2026-12-01', 1)");
    modal.expect("TF_Sjql", [this](QDialog& d) {
        // F6 on the first panel runs the second panel's default choice.
        messages.expectAsk(QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？"), true);
        messages.expectInfo(QStringLiteral("备份成功！备份文件保存在"), true);
        messages.expectAsk(QStringLiteral("是否要删除所有营业数据？"), true);
        messages.expectInfo(QStringLiteral("删除完成！"));
        // This one key raises all four messages queued above: backup offered, backup saved,
        // deletion asked, deletion done.
        Drive::key(&d, Qt::Key_F6);
        return d.result();
    });
    press("btnSjql");
    EXPECT_EQ(rows("select g_sn, g_kc from jxc_goods where g_sn='G1'"), (QList<QStringList>{{"G1", "0"}}));
    EXPECT_EQ(value("select count(*) from jxc_lsxsd"), "0");
    // This backup goes to the test's main folder, not to the backups folder below it.
    EXPECT_EQ(QDir(folder->path()).entryList({"*.DAT"}).size(), 1);
}

TEST_F(AdminPages, GuideWalksThroughItsFiveSteps) {
    for (const char* w : {"TF_Ghsgl", "TF_Khgl", "TF_Ckgl", "TF_Cgjh", "TF_Qcjz"})
        stub(w);
    RunSql("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status) values ('XS1', '2026-12-01', 1)");
    modal.expect("TF_Sjql", [this](QDialog& d) {
        Drive::click(&d, "rbGuide");
        modal.expect("TF_Guide", [this](QDialog& g) {
            auto* steps = Drive::get<QStackedWidget>(&g, "stkSteps");
            // The stack counts its pages from 0, while the steps and the button names count from
            // 1.
            auto step = [steps] { return steps->currentIndex() + 1; };
            EXPECT_EQ(step(), 1);
            Drive::click(&g, "rbFormal");
            EXPECT_EQ(Drive::get<QPushButton>(&g, "btnStep1")->text(), QStringLiteral("下一步"));
            Drive::click(&g, "btnStep1");
            EXPECT_EQ(step(), 2);
            Drive::get<QLineEdit>(&g, "edtName")->setText("  ");
            Drive::click(&g, "btnNext2");
            EXPECT_EQ(step(), 2); // no full name, no next step
            Drive::get<QLineEdit>(&g, "edtName")->setText(QStringLiteral("新店"));
            Drive::click(&g, "btnNext2");
            EXPECT_EQ(step(), 3);
            Drive::click(&g, "rbSkip");
            // Answered with no, so the guide must stay on step 3. Answered with yes below, it
            // moves on and the sales document is still there.
            messages.expectAsk(QStringLiteral("您确定不清除任何数据，准备进行下一步吗？"), false);
            Drive::click(&g, "btnNext3");
            EXPECT_EQ(step(), 3);
            messages.expectAsk(QStringLiteral("您确定不清除任何数据，准备进行下一步吗？"), true);
            Drive::click(&g, "btnNext3");
            EXPECT_EQ(step(), 4);
            EXPECT_EQ(value("select count(*) from jxc_lsxsd"), "1");
            // Back to step 3: this time the documents are cleared.
            Drive::click(&g, "btnPrev4");
            Drive::click(&g, "rbClearDocs");
            messages.expectAsk(QStringLiteral("您确定要进行数据清理操做吗？"), true);
            Drive::click(&g, "btnNext3");
            EXPECT_EQ(step(), 4);
            EXPECT_EQ(value("select count(*) from jxc_lsxsd"), "0");
            for (const char* b : {"btnSupplier", "btnCustomer", "btnWarehouse"})
                Drive::click(&g, b);
            Drive::click(&g, "btnNext4");
            EXPECT_EQ(step(), 5);
            Drive::click(&g, "btnFinish");
            return g.result();
        });
        // Opens the guide from within this handler, so the handler for TF_Guide had to be
        // registered first.
        Drive::click(&d, "btnOK1");
        return d.result();
    });
    press("btnSjql");
    // The first three come from the buttons of step 4, in the order clicked, and TF_Cgjh follows
    // as the guide is completed. TF_Qcjz is registered too but is not opened on this path.
    EXPECT_EQ(opened, (QStringList{"TF_Ghsgl", "TF_Khgl", "TF_Ckgl", "TF_Cgjh"}));
    EXPECT_EQ(value("select c_name from jxc_company"), QStringLiteral("新店"));
}

TEST_F(AdminPages, BranchItemsOfTheMaintenancePage) {
    session().CurRoleSn = "100002";
    messages.expectInfo(QStringLiteral("只有系统管理员才能使用此功能！"));
    press("actFdExport");
    messages.verify();
    session().CurRoleSn = "100001";
    modal.expect("TF_Fdsz", [this](QDialog& d) {
        // Emptied first so that the typed text stands alone. The number is then typed, as setText
        // would bypass the checks on keyboard input.
        Drive::get<QLineEdit>(&d, "edtSn")->setText("");
        Drive::type(&d, "edtSn", "A'1%");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtSn")->text(), "A1"); // typed signs are not taken
        Drive::get<QLineEdit>(&d, "edtName")->setText(QStringLiteral("一店"));
        messages.expectInfo(QStringLiteral("保存成功！"));
        Drive::key(&d, Qt::Key_F5);
        return d.result();
    });
    press("actFdsz");
    files.folderChoice = backupFolder();
    modal.expect("TF_FdExport", [this](QDialog& d) {
        // The title shows the number and name saved in the branch window just before, so the two
        // windows have to be opened in this order.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("数据导出(分店编号:A1分店名称:一店)"));
        Drive::click(&d, "btnBrowse");
        // The bar advances sheet by sheet, full once the workbook is written.
        QList<int> steps;
        auto* bar = Drive::get<QProgressBar>(&d, "pbExport");
        // valueChanged fires only when the value differs from the last one, so the list holds each
        // step of the bar once, in order.
        QObject::connect(bar, &QProgressBar::valueChanged, &d, [&steps](int v) { steps << v; });
        messages.expectInfo(QStringLiteral("备份完成！"));
        Drive::click(&d, "btnOK");
        EXPECT_EQ(steps, (QList<int>{20, 35, 70, 95, 100}));
        return d.result();
    });
    press("actFdExport");
    EXPECT_EQ(QDir(backupFolder()).entryList({"*.xls"}).size(), 1);
}
