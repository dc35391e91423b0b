#include "uikit.h"
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

QString FileChooser::openFile(QWidget* parent, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString FileChooser::saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                              const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString FileChooser::folder(QWidget* parent, const QString& caption) {
    return QFileDialog::getExistingDirectory(parent, caption);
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
