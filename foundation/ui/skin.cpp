#include "skin.h"
#include "errorhandler.h"
#include "session.h"
#include "skinstore.h"
#include "ui_skin.h"
#include <QApplication>

namespace {
QString& applied() {
    static QString name;
    return name;
}
} // namespace

TF_Skin::TF_Skin(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Skin) {
    ui->setupUi(this);
    ui->comSkin->addItems(SkinNames());
    ConnectGuarded(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Every choice previews; selecting the stored skin on activation is silent (FormActivate).
    ConnectGuarded(ui->comSkin, &QComboBox::currentIndexChanged, this, [this] { comSkinPropertiesChange(); });
}

TF_Skin::~TF_Skin() {
    delete ui;
}

QString TF_Skin::currentSkin() {
    return applied();
}

void TF_Skin::ChangeSkin(const QString& skinName) {
    // Read first: a missing file throws before anything on screen changes.
    const QString sheet = ReadSkinSheet(skinName);
    // The same sheet again (the login's operator skin is mostly the one shown before the login)
    // changes nothing on screen: set anew it would restyle every widget of the program.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && app->styleSheet() != sheet) app->setStyleSheet(sheet);
    applied() = skinName;
}

void TF_Skin::setAdminSkin() {
    ChangeSkin(OperatorSkin(session().CurOperName));
}

void TF_Skin::setStartSkin() {
    const QString skin = FirstSkinName();
    ChangeSkin(skin.isEmpty() ? kDefaultSkin : skin);
}

void TF_Skin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_Skin::FormActivate() {
    const QString skin = OperatorSkin(session().CurOperName);
    QSignalBlocker block(ui->comSkin);
    const int i = ui->comSkin->findText(skin);
    if (i >= 0) ui->comSkin->setCurrentIndex(i);
}

void TF_Skin::comSkinPropertiesChange() {
    ChangeSkin(ui->comSkin->currentText());
}

void TF_Skin::btnOKClick() {
    SaveOperatorSkin(session().CurOperName, ui->comSkin->currentText());
    accept();
}
