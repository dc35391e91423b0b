/*
 * Edits the FTP server settings used for contract attachments. FormActivate() loads the stored
 * values into the fields, and btnOKClick() collects them and closes the window once they are
 * saved.
 */
#include "core/contracts.h"
#include "htgl.h"
#include "secrets.h"
#include "ui_htgl_ftp.h"
#include <QRegularExpressionValidator>

TF_Htgl_Ftp::TF_Htgl_Ftp(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Htgl_Ftp) {
    ui->setupUi(this);
    ui->tport->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    onClick(ui->btnOK, &TF_Htgl_Ftp::btnOKClick);
    bindKeys(ui->btnOK, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Htgl_Ftp::~TF_Htgl_Ftp() {
    delete ui;
}

void TF_Htgl_Ftp::FormActivate() {
    const FtpSettings f = ReadFtpSettings();
    ui->tip->setText(f.server.host);
    ui->tuser->setText(f.server.user);
    // A password this PC cannot read is left empty here: typing it again stores it anew.
    ui->tpwd->setText(f.server.password);
    ui->tpwd->setPlaceholderText(f.passwordReadable ? QString() : kSecretUnreadableText);
    // An unset port is shown as 21, the standard FTP control port, and is then stored as such on
    // OK.
    ui->tport->setText(f.server.port.isEmpty() ? QStringLiteral("21") : f.server.port);
    ui->tfolder->setText(f.server.folder);
    ui->chkTls->setChecked(f.server.tls);
}

void TF_Htgl_Ftp::btnOKClick() {
    FtpServer s;
    s.host = ui->tip->text();
    s.user = ui->tuser->text();
    s.password = ui->tpwd->text();
    s.port = ui->tport->text();
    s.folder = ui->tfolder->text();
    s.tls = ui->chkTls->isChecked();
    // refuse() returns true for an accepted outcome; after a refusal the window stays open with
    // the typed values.
    if (!refuse(SaveFtpSettings(s))) return;
    // The warning comes after the save and does not undo it.
    if (!s.tls) ShowInfo(kPlainFtpWarning);
    accept();
}
