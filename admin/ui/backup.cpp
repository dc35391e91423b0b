/*
 * Drives the two backup windows: the full one with a backup and a restore page, and a smaller one
 * that makes a backup before data is cleared. Both fill their inputs from the stored settings on
 * activation, pass what the operator entered to the core routines and show the resulting text.
 * Escape closes an open note panel before it can reach the window itself.
 */
#include "backup.h"
#include "progressticker.h"
#include "core/backup.h"
#include "ui_backup.h"
#include "ui_backup2.h"
#include "uikit.h"

namespace {
// The outcome's text, success or refusal.
void tell(const Outcome& o) {
    // An outcome without text shows no message.
    if (!o.text.isEmpty()) ShowInfo(o.text, o.caption);
}
} // namespace
#include <QKeyEvent>

TF_Backup::TF_Backup(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Backup) {
    ui->setupUi(this);
    m_backupProgress = new ProgressTicker(ui->pbBackup);
    m_restoreProgress = new ProgressTicker(ui->pbRestore);
    // The compress-and-repair page is not offered.
    ui->pcBackup->setTabVisible(ui->pcBackup->indexOf(ui->tabCompress), false);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Backup::btnOKClick);
    onClick(ui->btnPath, &TF_Backup::btnPathClick);
    onClick(ui->btnRestoreFile, &TF_Backup::btnRestoreFileClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    // The hours can be edited only while the automatic backup is ticked.
    connect(ui->chkAuto, &QCheckBox::toggled, ui->spnHours, &QWidget::setEnabled);
    connect(ui->btnInfo, &QToolButton::clicked, ui->pnlNote, &QWidget::show);
    connect(ui->btnNoteClose, &QPushButton::clicked, ui->pnlNote, &QWidget::hide);
    connect(ui->pcBackup, &QTabWidget::currentChanged, this, [this](int index) {
        // Each switch to the restore page clears the chosen file and its bar, so a file picked
        // earlier must be picked again. Switching to another page changes nothing.
        if (ui->pcBackup->widget(index) != ui->tabRestore) return;
        ui->edtRestoreFile->clear();
        m_restoreProgress->reset();
    });
}

TF_Backup::~TF_Backup() {
    delete ui;
}

// Sets the defaults first and lays the stored settings over them when there are any. Without
// stored settings the path is blank, both boxes are clear and the days read 7.
void TF_Backup::FormActivate() {
    ui->pcBackup->setCurrentWidget(ui->tabBackup);
    ui->pnlNote->hide();
    ui->edtPath->clear();
    ui->chkAuto->setChecked(false);
    ui->chkExit->setChecked(false);
    ui->spnHours->setEnabled(false);
    m_backupProgress->reset();
    ui->cmbDays->setCurrentText(QStringLiteral("7"));
    const BackupSettings s = LoadBackupSettings();
    if (s.present) {
        ui->edtPath->setText(s.path);
        ui->chkAuto->setChecked(s.autoOn);
        ui->chkExit->setChecked(s.exitOn);
        ui->spnHours->setValue(s.hours);
        ui->cmbDays->setCurrentText(s.days);
    }
    // toggled is emitted only when the tick really changes, so the state of the hours box is set
    // here explicitly.
    ui->spnHours->setEnabled(ui->chkAuto->isChecked());
}

// The first Escape hides the note and is used up there; with no note open, the key goes on to the
// base window.
void TF_Backup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && ui->pnlNote->isVisible()) {
        ui->pnlNote->hide();
        return;
    }
    TF_Base::keyPressEvent(e);
}

void TF_Backup::btnPathClick() {
    const QString f = Files().folder(this, QStringLiteral("选择备份目录"));
    // A cancelled choice returns an empty string and keeps the path already entered.
    if (!f.isEmpty()) ui->edtPath->setText(f);
}

void TF_Backup::btnRestoreFileClick() {
    const QString f = Files().openFile(this, QStringLiteral("恢复文件"),
                                       QStringLiteral("备份文件 (*.DAT *.dat);;所有文件 (*)"));
    if (!f.isEmpty()) ui->edtRestoreFile->setText(f);
}

// The page in front decides what OK does: restore the chosen file, or back up with the settings on
// the page.
void TF_Backup::btnOKClick() {
    if (ui->pcBackup->currentWidget() == ui->tabRestore) {
        m_restoreProgress->reset();
        const Outcome o = RestoreNow(ui->edtRestoreFile->text());
        // The bar starts only after RestoreNow has returned success; after a refusal it stays
        // reset and only the text appears.
        if (o) m_restoreProgress->start();
        tell(o);
        return;
    }
    // Collects the settings from the page as they stand now, including changes made since
    // activation, and hands them to BackupNow as one record.
    BackupSettings s;
    s.path = ui->edtPath->text();
    s.autoOn = ui->chkAuto->isChecked();
    s.hours = ui->spnHours->value();
    s.days = ui->cmbDays->currentText();
    s.exitOn = ui->chkExit->isChecked();
    m_backupProgress->reset();
    const Outcome o = BackupNow(s);
    if (o) m_backupProgress->start();
    tell(o);
}

// This window has no restore page, no schedule and no progress bar, so its wiring covers only the
// path, the note and the two buttons.
TF_Backup2::TF_Backup2(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Backup2) {
    ui->setupUi(this);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Backup2::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->btnPath, &QPushButton::clicked, this, [this] {
        const QString f = Files().folder(this, QStringLiteral("选择备份目录"));
        if (!f.isEmpty()) ui->edtPath->setText(f);
    });
    connect(ui->btnInfo, &QToolButton::clicked, ui->pnlNote, &QWidget::show);
    connect(ui->btnNoteClose, &QPushButton::clicked, ui->pnlNote, &QWidget::hide);
}

TF_Backup2::~TF_Backup2() {
    delete ui;
}

// Missing settings give a blank path and a clear box, which also removes what an earlier showing
// left behind.
void TF_Backup2::FormActivate() {
    ui->pnlNote->hide();
    const BackupSettings s = LoadBackupSettings();
    ui->edtPath->setText(s.present ? s.path : QString());
    ui->chkExit->setChecked(s.present && s.exitOn);
}

void TF_Backup2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && ui->pnlNote->isVisible()) {
        ui->pnlNote->hide();
        return;
    }
    TF_Base::keyPressEvent(e);
}

// Passes only the path and the exit choice; the hours and days of the stored settings are not
// shown or edited here.
void TF_Backup2::btnOKClick() {
    tell(BackupBeforeClearing(ui->edtPath->text(), ui->chkExit->isChecked()));
}
