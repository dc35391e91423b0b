#include "uikit.h"
#include "programfolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace {
ModalRunner*& runner() {
    static ModalRunner* r = nullptr;
    return r;
}
FileChooser*& chooser() {
    static FileChooser* c = nullptr;
    return c;
}
} // namespace

void QtMessages::info(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool QtMessages::ask(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}

MessageSeam::Answer QtMessages::askYesNoCancel(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    const int r = box.exec();
    return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

void QtMessages::error(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

namespace {
QString& lastDialogFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString FileDialogStartPath(const QString& suggested) {
    QString folder = lastDialogFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = ProgramFolder();
    if (suggested.isEmpty()) return folder;
    if (QFileInfo(suggested).isAbsolute()) return suggested;
    return QDir(folder).filePath(suggested);
}

void RememberFileDialogFolder(const QString& chosenPath) {
    if (chosenPath.isEmpty()) return;
    const QFileInfo fi(chosenPath);
    lastDialogFolder() = fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath();
}

bool InstallQtTranslations() {
    auto* t = new QTranslator(QCoreApplication::instance());
    for (const QString& folder :
         {ProgramPath(QStringLiteral("translations")), QLibraryInfo::path(QLibraryInfo::TranslationsPath)})
        if (t->load(QStringLiteral("qtbase_zh_CN"), folder) && QCoreApplication::installTranslator(t))
            return true;
    delete t;
    return false;
}

QString FileChooser::openFile(QWidget* parent, const QString& caption, const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(parent, caption, FileDialogStartPath(), filter);
    RememberFileDialogFolder(path);
    return path;
}

QString FileChooser::saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                              const QString& filter) {
    const QString path =
        QFileDialog::getSaveFileName(parent, caption, FileDialogStartPath(suggested), filter);
    RememberFileDialogFolder(path);
    return path;
}

QString FileChooser::folder(QWidget* parent, const QString& caption) {
    const QString path = QFileDialog::getExistingDirectory(parent, caption, FileDialogStartPath());
    RememberFileDialogFolder(path);
    return path;
}

void InstallDefaultUiSeams() {
    static QtMessages messages;
    static ModalRunner modal;
    static FileChooser files;
    SetUiSeams({&messages, &modal, &files});
}

void SetUiSeams(const UiSeams& seams) {
    if (seams.messages) SetMessages(seams.messages);
    if (seams.modal) runner() = seams.modal;
    if (seams.files) chooser() = seams.files;
}

ModalRunner& Modal() {
    static ModalRunner fallback;
    return runner() ? *runner() : fallback;
}

FileChooser& Files() {
    static FileChooser fallback;
    return chooser() ? *chooser() : fallback;
}

QHash<std::type_index, std::shared_ptr<WindowRegistry::HolderBase>>& WindowRegistry::windows() {
    static QHash<std::type_index, std::shared_ptr<HolderBase>> w;
    return w;
}
