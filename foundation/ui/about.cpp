/*
 * Shows a frameless box of fixed size with a picture and a web link. On each showing it is centred
 * on its screen and the link is rebuilt from the product's address. Releasing a mouse button over
 * the picture, caught by an event filter, closes it.
 */
#include "about.h"
#include "desktop.h"
#include "errorhandler.h"
#include "pictures.h"
#include "productinfo.h"
#include "ui_about.h"
#include <QMouseEvent>
#include <QScreen>

TF_About::TF_About(QWidget* parent) : QDialog(parent), ui(new Ui::TF_About) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(size());
    ui->Image1->setPixmap(AboutPicture(ui->Image1->size()));
    ui->Image1->installEventFilter(this);
    ConnectGuarded(ui->homeUrl, &QLabel::linkActivated, this, [this] { homeUrlClick(); });
}

TF_About::~TF_About() {
    delete ui;
}

void TF_About::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_About::FormActivate() {
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    const QString url = Product().webAddress;
    // Escaping keeps an ampersand or quote in the address from breaking the markup.
    ui->homeUrl->setText(
        QStringLiteral("<a style=\"color:#ffffff\" href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
}

void TF_About::Image1Click() {
    accept();
}

void TF_About::homeUrlClick() {
    OpenWithDesktop(QUrl(Product().webAddress));
}

bool TF_About::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->Image1 && e->type() == QEvent::MouseButtonRelease) {
        Guard([this] { Image1Click(); });
        // The release is used up here and does not reach the picture.
        return true;
    }
    return QDialog::eventFilter(o, e);
}
