// The contract windows reached the way operators reach them: 日常管理 → 合同管理 on the main window,
// the list's buttons to the editor, the viewer and the FTP settings, and the viewer's click that
// hands the attachment to the desktop.
#include "core/contracts.h"
#include "dataaccess.h"
#include "listwindow.h"
#include "mainform.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "session.h"
#include "shellfixture.h"
#include "uikit.h"
#include "windowcatalog.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace {
// Takes the place of the file dialog and answers at once with the path set beforehand.
class ChosenFile : public FileChooser {
public:
    QString openFile(QWidget*, const QString&, const QString&) override { return path; }
    QString path;
};

// A QLabel has no click() of its own, so a press and a release are sent to it. sendEvent delivers
// directly, so both have been handled when this returns.
void clickLabel(QWidget* root, const QString& name) {
    auto* label = Drive::get<QLabel>(root, name);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QApplication::sendEvent(label, &release);
}
} // namespace

// Each test starts from the main window with the back office menu registered, one supplier, one
// salesman and a small file ready to attach.
class ContractWindows : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Clearing first keeps windows registered by an earlier test out of this one.
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) values ('200001', ?, 'JGHS', 0)",
               {QStringLiteral("甲供货商")});
        RunSql("insert into jxc_user (u_sn, u_name) values ('200009', ?)", {QStringLiteral("小李")});
        files.path = folder->filePath(QStringLiteral("报价.pdf"));
        QFile f(files.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 offer");
        // The seam points at a member of this fixture, so TearDown() has to replace it before the
        // fixture goes.
        SetUiSeams({nullptr, nullptr, &files});
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
    }
    void TearDown() override {
        // The main window goes first, while the menu windows and the base fixture it was built on
        // are still there.
        form.reset();
        // Static, so the pointer handed over stays valid after this fixture is destroyed.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        ClearMenuWindows();
        ShellTest::TearDown();
    }
    ChosenFile files;
    std::unique_ptr<TF_MainForm> form;
};

// Scripts are nested as the windows are: each is registered before the click that opens its
// window, because that click returns only after the window has closed. The checks right after a
// click therefore see the finished result.
TEST_F(ContractWindows, MenuListEditorViewerAndFtpSettings) {
    modal.expect("TF_Htgl", [&](QDialog& d) -> int {
        auto& list = static_cast<TListWindow&>(d);
        EXPECT_EQ(list.list().rowCount(), 0);
        modal.expect("TF_Htgl_Sele", [&](QDialog& e) -> int {
            EXPECT_EQ(session().ModuleCode, "add");
            EXPECT_EQ(session().ContextCode, "0");
            // The unit comes from the pick panel, found by its short code.
            Drive::click(&e, "btnUnit");
            EXPECT_TRUE(Drive::find(&e, "pnlUnit")->isVisibleTo(&e));
            // Typed in lower case while the supplier is stored as JGHS, so the search must ignore
            // case.
            Drive::type(&e, "tfind", "jghs");
            auto* grid = Drive::get<QTableWidget>(&e, "gridUnit");
            // The filter hides rows instead of removing them, so the row is found by visibility;
            // -1 means nothing matched.
            int row = -1;
            for (int r = 0; r < grid->rowCount(); ++r)
                if (!grid->isRowHidden(r)) row = r;
            EXPECT_GE(row, 0);
            if (row < 0) return int(QDialog::Rejected);
            grid->setCurrentCell(row, 0);
            Drive::key(&e, Qt::Key_F5); // F5 belongs to the panel while it is up
            EXPECT_FALSE(Drive::find(&e, "pnlUnit")->isVisibleTo(&e));
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tunit")->text(), QStringLiteral("甲供货商"));
            Drive::get<QComboBox>(&e, "comUser")->setCurrentText(QStringLiteral("小李"));
            // The name is still empty, so this first OK must bring the message and leave the
            // editor open for the steps below.
            messages.expectInfo(QStringLiteral("合同名称必须填写！"));
            Drive::click(&e, "btnOK");
            Drive::type(&e, "tname", QStringLiteral("年度供货"));
            Drive::click(&e, "btnBrowse");
            EXPECT_EQ(Drive::get<QLineEdit>(&e, "tpath")->text(), files.path);
            // With the panel closed the same key now confirms the editor; no second click on btnOK
            // follows.
            Drive::key(&e, Qt::Key_F5);
            return e.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(list.list().rowCount(), 1);
        // An EXPECT does not stop the script, so this leaves before the later steps work on a row
        // that is not there.
        if (list.list().rowCount() != 1) return int(QDialog::Rejected);
        EXPECT_EQ(list.currentText("ht_name"), QStringLiteral("年度供货"));
        EXPECT_EQ(list.currentText("unit_name"), QStringLiteral("甲供货商"));
        EXPECT_EQ(list.currentText("u_name"), QStringLiteral("小李"));
        EXPECT_EQ(list.footerText("ht_sn"), QStringLiteral("记录数：1"));

        modal.expect("TF_Htgl_Chakan", [&](QDialog& v) {
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblUnit")->text(), QStringLiteral("甲供货商"));
            EXPECT_EQ(Drive::get<QLabel>(&v, "lblFile")->text(), QStringLiteral("报价.pdf"));
            clickLabel(&v, "lblFile");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnView");
        EXPECT_EQ(opened.size(), 1);
        if (!opened.isEmpty()) {
            // Compares sizes only: the file handed to the desktop must have the 14 bytes written
            // in SetUp().
            EXPECT_EQ(QFile(opened[0].toLocalFile()).size(), QFile(files.path).size());
        }

        // The server is entered only after the contract was added, so that save ran without one
        // and kept its attachment in the program folder. No connection to the typed address is
        // needed.
        modal.expect("TF_Htgl_Ftp", [&](QDialog& f) {
            EXPECT_EQ(Drive::get<QLineEdit>(&f, "tport")->text(), "21");
            Drive::type(&f, "tip", "10.0.0.9");
            Drive::type(&f, "tuser", "shop");
            Drive::type(&f, "tpwd", "secret");
            messages.expectInfo(kPlainFtpWarning);
            Drive::click(&f, "btnOK");
            return f.result();
        });
        Drive::click(&d, "btnFtp");
        EXPECT_TRUE(ReadFtpSettings().configured());

        // The true answers yes to the question; the row must then leave the list.
        messages.expectAsk(QStringLiteral("您确定要删除该合同信息吗！"), true);
        Drive::click(&d, "btnDele");
        EXPECT_EQ(list.list().rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu5_Btn2");
    modal.verify();
    messages.verify();
    EXPECT_EQ(value("select count(*) from jxc_htgl"), "0");
    // Deleting must take the local copy along with the row. A folder that does not exist would
    // give an empty list as well.
    EXPECT_TRUE(QDir(ProgramPath("ghsht")).entryList(QDir::Files).isEmpty());
}
