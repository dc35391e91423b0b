/*
 * Covers creating, editing, deleting, backing up and restoring account sets, first by direct calls
 * and then through the window. A set is a row of the catalogue table jxc_xtzt, reached over
 * kCatalogConn, and names a database file in the data folder. The direct tests work between
 * BeginCatalogWork and EndCatalogWork; after that the main connection can be queried again. The
 * last test is for a database server, where the file operations must be refused.
 */
#include "admin_register.h"
#include "backupfiles.h"
#include "backupfixture.h"
#include "core/ztgl.h"
#include "createtable.h"
#include "dataaccess.h"
#include "menuregistry.h"
#include "progressticker.h"
#include "programfolder.h"
#include "session.h"
#include "xtwh.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>

namespace {
// Returns the same prepared path for files and folders, so that no real dialog opens during a
// test.
struct Chooser : FileChooser {
    QString choice;
    QString openFile(QWidget*, const QString&, const QString&) override { return choice; }
    QString folder(QWidget*, const QString&) override { return choice; }
};

// The catalogue with its built-in set, as an installation has it; the tests work on it as the
// account-set window does, with the main connection closed.
class AccountSets : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        SQLITE_ONLY();
        // The catalogue is a database in spite of its .dll name. The file is created first, then
        // connected, and only then given its tables.
        ASSERT_TRUE(CreateEmptyDatabaseFile(ProgramPath("data/codeinfo.dll")));
        ConnectCatalogDb();
        CreateCatalogTables();
        // A marker in the working database. Tests read it over the main connection at the end, to
        // show that the connection is back and the data is unchanged.
        RunSql("insert into jxc_color (color_sn, color_name) values ('C1', 'in the working set')");
    }
    void TearDown() override {
        CloseCatalogDb();
        BackupTest::TearDown();
    }
    // Reads the catalogue again on each call, so it shows the latest edits; an AccountSet fetched
    // earlier does not. An unknown number gives a default-constructed set.
    AccountSet set(const QString& sn) {
        for (const AccountSet& s : LoadAccountSets())
            if (s.sn == sn) return s;
        return {};
    }
    // Turns the sets into plain strings, in the order they are loaded, so that one comparison
    // covers numbers, names, marks and file names.
    QList<QStringList> catalogue() {
        QList<QStringList> out;
        for (const AccountSet& s : LoadAccountSets())
            out << QStringList{s.sn, s.name, s.isDefault ? "1" : "0", s.forbidden ? "1" : "0", s.dbName};
        return out;
    }
};
} // namespace

TEST_F(AccountSets, CreateEditDeleteKeepOneDefault) {
    BeginCatalogWork();
    EXPECT_EQ(AddAccountSet("  ", "", false, false).text, QStringLiteral("帐套名称必须填写！"));
    // The name is trimmed and the quote in the note must not break the SQL. The third argument is
    // the default mark, which the new set takes away from the built-in one.
    ASSERT_TRUE(AddAccountSet(QStringLiteral(" 分店A "), "n'1", true, false).ok);
    EXPECT_EQ(catalogue(),
              (QList<QStringList>{{"100001", QStringLiteral("默认帐套"), "0", "0", "jxc.mdb"},
                                  {"100002", QStringLiteral("分店A"), "1", "0", "jxc_100002.mdb"}}));
    // The new set is a sound copy of the working database.
    const QString file = ProgramPath("data/jxc_100002.mdb");
    QString error;
    EXPECT_TRUE(VerifyBackupFile(file, &error)) << error.toStdString();
    // Editing the default set without its mark makes the built-in set the default again.
    ASSERT_TRUE(ModifyAccountSet(set("100002").id, QStringLiteral("分店A"), "", false, true).ok);
    EXPECT_TRUE(set("100001").isDefault);
    EXPECT_TRUE(set("100002").forbidden);
    ASSERT_TRUE(ModifyAccountSet(set("100001").id, QStringLiteral("总店"), "", true, true).ok);
    EXPECT_FALSE(set("100001").forbidden); // the built-in set cannot be disabled

    // The default check comes before the built-in check. 100001 is both at this point and gets the
    // default text; once the mark has moved to 100002, the built-in refusal shows.
    EXPECT_EQ(CheckDeleteAccountSet(set("100001")).text, QStringLiteral("默认帐套不能删除！"));
    ASSERT_TRUE(ModifyAccountSet(set("100002").id, QStringLiteral("分店A"), "", true, false).ok);
    EXPECT_FALSE(set("100001").isDefault);
    EXPECT_EQ(CheckDeleteAccountSet(set("100001")).text, QStringLiteral("系统内置帐套不能删除！"));
    EXPECT_EQ(CheckDeleteAccountSet(set("100002")).text, QStringLiteral("默认帐套不能删除！"));
    // Moving the mark back leaves 100002 neither default nor built-in, so it may be deleted, its
    // file along with it.
    ASSERT_TRUE(ModifyAccountSet(set("100001").id, QStringLiteral("总店"), "", true, false).ok);
    ASSERT_TRUE(CheckDeleteAccountSet(set("100002")).ok);
    DeleteAccountSet(set("100002"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(catalogue().size(), 1);
    EndCatalogWork();
    EXPECT_EQ(value("select color_name from jxc_color where color_sn='C1'"), "in the working set");
}

TEST_F(AccountSets, FileNamesFromTheCatalogueStayInTheDataFolder) {
    BeginCatalogWork();
    // A catalogue row naming a file outside the data folder, or the working file, deletes nothing.
    const QString outside = folder->path() + "/keep.mdb";
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(outside).open(QIODevice::WriteOnly);
    // Inserted by SQL because AddAccountSet forms the file name from the set's number and would
    // not produce such a row.
    ExecSql("insert into jxc_xtzt (zt_sn, zt_name, zt_default, zt_dbname) values ('100003', 'x', 0, "
            "'../keep.mdb')",
            {}, kCatalogConn);
    // On a file system that ignores case this is the working file jxc.mdb, so a comparison of
    // exact spelling would miss it.
    ExecSql(
        "insert into jxc_xtzt (zt_sn, zt_name, zt_default, zt_dbname) values ('100004', 'y', 0, 'JXC.MDB')",
        {}, kCatalogConn);
    DeleteAccountSet(set("100003"));
    DeleteAccountSet(set("100004"));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(ProgramPath("data/jxc.mdb")));
    // A set's name leads its backup file, inside the chosen folder whatever the name holds.
    ASSERT_TRUE(AddAccountSet("../../up", "", false, false).ok);
    EXPECT_EQ(BackupAccountSet(set("100002"), "  ").text, QStringLiteral("备份路径必须填写！"));
    const Outcome o = BackupAccountSet(set("100002"), backupFolder());
    ASSERT_TRUE(o.ok) << o.text.toStdString();
    // Finding the file here shows that "../../up" did not lead the backup out of the chosen
    // folder.
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files).size(), 1);
    // The name ends in a time stamp of two-digit parts, so this check relies on the fixed clock of
    // the tests.
    EXPECT_TRUE(QDir(backupFolder()).entryList(QDir::Files).value(0).endsWith("26_12_16_10_00_00.DAT"));
    EndCatalogWork();
}

TEST_F(AccountSets, RestoreRefusesTheSetInUseAndForeignFiles) {
    BeginCatalogWork();
    ASSERT_TRUE(AddAccountSet("B", "", false, false).ok);
    EXPECT_TRUE(
        CheckRestoreAccountSet(set("100001")).text.startsWith(QStringLiteral("该帐套为当前正在使用帐套")));
    EXPECT_EQ(RestoreAccountSet(set("100002"), " ").text, QStringLiteral("恢复路径必须填写！"));
    const QString junk = backupFolder() + "/junk.DAT";
    {
        // The block closes the file, so its bytes are on disk before the restore reads them.
        QFile f(junk);
        f.open(QIODevice::WriteOnly);
        f.write("junk");
    }
    EXPECT_FALSE(RestoreAccountSet(set("100002"), junk).ok);
    ASSERT_TRUE(BackupAccountSet(set("100002"), backupFolder()).ok);
    // The pattern picks the real backup, named after set B, and passes over junk.DAT in the same
    // folder.
    const QString backup = backupFolder() + "/" + QDir(backupFolder()).entryList({"B*.DAT"}).value(0);
    const Outcome o = RestoreAccountSet(set("100002"), backup);
    EXPECT_EQ(o.text, QStringLiteral("恢复完成！"));
    // A restore first saves the set's present state to the data folder. There is one such file
    // after two attempts, so the refused junk file left none.
    EXPECT_EQ(QDir(ProgramPath("data")).entryList({QStringLiteral("B恢复前*.DAT")}).size(), 1);
    EndCatalogWork();
}

TEST_F(AccountSets, WindowFromTheMaintenancePageClosesAndReopensTheMainConnection) {
    ClearMenuWindows();
    RegisterAdminWindows();
    Chooser files;
    SetUiSeams({nullptr, nullptr, &files});
    files.choice = backupFolder();
    // Handlers are registered before the click that opens their window, and run while it is open.
    // That is why the handlers for the inner windows sit inside this one.
    modal.expect("TF_Ztgl", [this](QDialog& d) {
        // The main connection stays closed as long as this window is open.
        EXPECT_FALSE(dm->database().isOpen());
        auto* grid = Drive::get<QTableWidget>(&d, "gridZt");
        EXPECT_EQ(grid->rowCount(), 1);
        modal.expect("TF_Ztgl_Add", [](QDialog& a) {
            Drive::get<QLineEdit>(&a, "edtName")->setText(QStringLiteral("新帐套"));
            Drive::click(&a, "chkDefault");
            Drive::click(&a, "chkForbid");
            // Ticking the second box clears the first: a set cannot be both default and disabled.
            EXPECT_FALSE(Drive::get<QCheckBox>(&a, "chkDefault")->isChecked());
            Drive::key(&a, Qt::Key_F5);
            return a.result();
        });
        Drive::click(&d, "btn_Add");
        EXPECT_EQ(grid->rowCount(), 2);
        grid->setCurrentCell(1, 0);
        modal.expect("TF_Ztgl_BackUp", [this](QDialog& b) {
            Drive::click(&b, "btnPath");
            messages.expectInfo(QStringLiteral("备份完成！"));
            Drive::click(&b, "btnOK");
            auto* bar = Drive::get<QProgressBar>(&b, "pbProgress");
            ProgressTicker* ticker = bar->findChild<ProgressTicker*>();
            EXPECT_TRUE(ticker && ticker->running());
            // The timer is driven by hand instead of waiting for it. The null test keeps a missing
            // ticker a plain failure and not a crash.
            for (int i = 0; ticker && i < 5; ++i)
                ticker->tick();
            EXPECT_EQ(bar->value(), 100);
            return b.result();
        });
        d.findChild<QAction*>("actBackUp")->trigger();
        // Row 0 is the built-in set, which is in use, so its restore is refused; row 1 is the set
        // added above.
        grid->setCurrentCell(0, 0);
        messages.expectInfo(QStringLiteral("该帐套为当前正在使用帐套"), true);
        d.findChild<QAction*>("actRestore")->trigger();
        grid->setCurrentCell(1, 0);
        messages.expectAsk(QStringLiteral("确定要删除所选的帐套信息吗？"), true, true);
        Drive::click(&d, "btn_Dele");
        EXPECT_EQ(grid->rowCount(), 1);
        Drive::click(&d, "btn_Exit");
        return d.result();
    });
    // Returns only after the window has closed, so the checks below see the reopened connection.
    WindowRegistry::get<TF_Xtwh>().buttonClick("btnZtgl");
    EXPECT_TRUE(dm->database().isOpen());
    EXPECT_EQ(value("select color_name from jxc_color where color_sn='C1'"), "in the working set");
    EXPECT_EQ(QDir(backupFolder()).entryList({QStringLiteral("新帐套*.DAT")}).size(), 1);
    ClearMenuWindows();
}

// On a database server the sets are the server administrator's work, and the window says so.
TEST_F(BackupTest, AccountSetFilesAreRefusedOnTheServer) {
    // Uses BackupTest directly, since the AccountSets fixture builds a catalogue file that has no
    // place on a server. For the same reason the set below is filled in by hand.
    if (!OnServer()) GTEST_SKIP() << "about the database server";
    AccountSet s;
    s.sn = "100002";
    s.name = "B";
    s.dbName = "jxc_100002.mdb";
    EXPECT_EQ(AddAccountSet("B", "", false, false).text, kServerSetsText);
    EXPECT_EQ(BackupAccountSet(s, backupFolder()).text, kServerSetsText);
    EXPECT_EQ(RestoreAccountSet(s, backupFolder() + "/x.DAT").text, kServerSetsText);
    // The refusal comes before any file is written.
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files).size(), 0);
}
