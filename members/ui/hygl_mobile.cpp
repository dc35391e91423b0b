/*
 * One of four member groups is chosen by radio button, and ExportMobiles writes their mobile
 * numbers to a file the operator names. The points box counts for one of the groups and is locked
 * at 0 for the others.
 */
#include "hygl_mobile.h"
#include "listwindow.h"
#include "mobilelist.h"
#include "ui_hygl_mobile.h"
#include "uikit.h"
#include <QIntValidator>

TF_Hygl_Mobile::TF_Hygl_Mobile(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Hygl_Mobile) {
    ui->setupUi(this);
    ui->edtPoints->setValidator(new QIntValidator(0, 999999, this));
    // Each switch fires toggled twice, for the button released and the one pressed; the handler
    // reads the current state, so repeating it does no harm.
    for (QRadioButton* r : {ui->rbAll, ui->rbPoints, ui->rbNoPoints, ui->rbBirthday})
        connect(r, &QRadioButton::toggled, this, [this] {
            const bool points = ui->rbPoints->isChecked();
            ui->edtPoints->setEnabled(points);
            if (!points) ui->edtPoints->setText(QStringLiteral("0"));
        });
    onClick(ui->btnOK, &TF_Hygl_Mobile::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnCancel);
}

TF_Hygl_Mobile::~TF_Hygl_Mobile() {
    delete ui;
}

void TF_Hygl_Mobile::FormActivate() {
    ui->rbAll->setChecked(true);
    ui->edtPoints->setText(QStringLiteral("0"));
}

void TF_Hygl_Mobile::btnOKClick() {
    const QString path =
        Files().saveFile(this, QStringLiteral("导出手机号"), QStringLiteral("会员手机号.txt"),
                         ChooserFilter(QStringLiteral("(*.txt)|*.txt")));
    // An empty path means the file chooser was cancelled; the dialog stays open.
    if (path.isEmpty()) return;
    const MobileChoice choice = ui->rbPoints->isChecked()     ? MobileChoice::PointsAtLeast
                                : ui->rbNoPoints->isChecked() ? MobileChoice::NoPoints
                                : ui->rbBirthday->isChecked() ? MobileChoice::BirthdayToday
                                                              : MobileChoice::All;
    const Outcome o = ExportMobiles(choice, ui->edtPoints->text().toInt(), path);
    ShowInfo(o.text, o.caption);
    // The message appears for success and failure alike, but a failed export leaves the dialog
    // open for another try.
    if (o) accept();
}
