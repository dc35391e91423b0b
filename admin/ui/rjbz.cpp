/*
 * Shows the local help page in a text browser and opens related windows by their registered names.
 * The class derives straight from QDialog, so its own showEvent calls FormActivate each time the
 * dialog is shown.
 */
#include "rjbz.h"
#include "desktop.h"
#include "errorhandler.h"
#include "menuregistry.h"
#include "productinfo.h"
#include "programfolder.h"
#include "ui_rjbz.h"
#include <QFileInfo>
#include <QUrl>

TF_Rjbz::TF_Rjbz(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Rjbz) {
    ui->setupUi(this);
    // The casts give the braced list one element type, which the loop needs when the buttons
    // differ in class.
    for (QWidget* hidden : {static_cast<QWidget*>(ui->btnFeedback), static_cast<QWidget*>(ui->btnHelp),
                            static_cast<QWidget*>(ui->btnGuide)})
        hidden->setVisible(false);
    ui->wbOnline->setOpenExternalLinks(true);
    ConnectGuarded(ui->btnSupport, &QPushButton::clicked, this, [this] { btnSupportClick(); });
    ConnectGuarded(ui->btnMryt, &QPushButton::clicked, this,
                   [] { OpenMenuWindow(QStringLiteral("TF_Mryt")); });
    ConnectGuarded(ui->btnAbout, &QPushButton::clicked, this,
                   [] { OpenMenuWindow(QStringLiteral("TF_About")); });
    ConnectGuarded(ui->btnSjtx, &QPushButton::clicked, this,
                   [] { OpenMenuWindow(QStringLiteral("TF_Sjtx")); });
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Rjbz::~TF_Rjbz() {
    delete ui;
}

void TF_Rjbz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Run under Guard because Qt does not support exceptions leaving an event handler.
    Guard([this] { FormActivate(); });
}

void TF_Rjbz::FormActivate() {
    ui->pcHelp->setCurrentIndex(0);
    // The first page is made current before the second tab is hidden, so the hidden one is not the
    // page on show.
    ui->pcHelp->setTabVisible(1, false);
    const QString page = ProgramPath(QStringLiteral("readme.htm"));
    if (QFileInfo::exists(page)) {
        ui->wbOnline->setSource(QUrl::fromLocalFile(page));
        // setSource alone does not read the file again when the address is unchanged; reload picks
        // up a page edited since the last showing.
        ui->wbOnline->reload();
    } else {
        // What a browser shows for a page that is not there.
        ui->wbOnline->setHtml(
            QStringLiteral("<h3>无法显示此页</h3><p>找不到文件：%1</p>").arg(page.toHtmlEscaped()));
    }
}

void TF_Rjbz::btnSupportClick() {
    OpenWithDesktop(QUrl(Product().webAddress));
}
