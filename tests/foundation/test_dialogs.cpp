// Qt's own dialogs as a user meets them: in Chinese, opening where the program or the last choice is.
#include "programfolder.h"
#include "uikit.h"
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(QtDialogs, FileDialogSpeaksChineseFromTheStart) {
    // The application object of both programs installed the translation (the tests use it too).
    QFileDialog dlg(nullptr, QStringLiteral("打开"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    auto* box = dlg.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_NE(box->button(QDialogButtonBox::Open), nullptr);
    QStringList labels;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_FALSE(labels.join('|').contains(QLatin1String("Look in"))) << labels.join('|').toStdString();
    EXPECT_FALSE(labels.join('|').contains(QLatin1String("File name"))) << labels.join('|').toStdString();
    // Installing again finds the file again.
    EXPECT_TRUE(InstallQtTranslations());
}

TEST(QtDialogs, FileDialogsOpenInTheProgramFolderThenTheLastFolderUsed) {
    QTemporaryDir program, other;
    const QString previous = ProgramFolder();
    SetProgramFolder(program.path());
    RememberFileDialogFolder(QString()); // a cancelled dialog leaves no mark
    // (no folder remembered yet in this process, or one that was removed)
    RememberFileDialogFolder(program.path() + "/gone/x.xls");
    EXPECT_EQ(QDir(FileDialogStartPath()).canonicalPath(), QDir(program.path()).canonicalPath());
    EXPECT_EQ(QFileInfo(FileDialogStartPath("商品.xls")).dir().canonicalPath(),
              QDir(program.path()).canonicalPath());

    RememberFileDialogFolder(other.filePath("book.xlsx"));
    EXPECT_EQ(FileDialogStartPath(), other.path());
    EXPECT_EQ(FileDialogStartPath(QStringLiteral("商品.xls")), other.filePath(QStringLiteral("商品.xls")));
    EXPECT_EQ(FileDialogStartPath("/tmp/x.pdf"), "/tmp/x.pdf"); // a full path stays as given
    RememberFileDialogFolder(other.path());                     // a chosen folder is itself the next start
    EXPECT_EQ(FileDialogStartPath(), other.path());
    SetProgramFolder(previous);
}
