/*
 * Carries the receipt settings between their store and the form. Activation loads them into the
 * widgets, and a save builds a new PosPrintSettings from the widgets and writes it whole. Print
 * mode, printer and paper width travel as list positions, so the order of those lists' entries is
 * part of the stored meaning.
 */
#include "posprinset.h"
#include "core/posprint.h"
#include "session.h"
#include "ui_posprinset.h"
#include "uikit.h"
#include <QPrinterInfo>
#include <QRegularExpressionValidator>

TF_PosPrinSet::TF_PosPrinSet(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_PosPrinSet) {
    ui->setupUi(this);
    // Digits or nothing: both values stay text, so an emptied field is saved as an empty string,
    // not as 0.
    for (QLineEdit* e : {ui->edtKhs, ui->edtFs})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    onClick(ui->btnSave, &TF_PosPrinSet::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnSave, ui->btnExit);
}

TF_PosPrinSet::~TF_PosPrinSet() {
    delete ui;
}

void TF_PosPrinSet::FormActivate() {
    ui->comDyfs->setCurrentIndex(0);
    ui->comKd->setCurrentIndex(0);
    ui->comDyj->clear();
    ui->comDyj->addItems(QPrinterInfo::availablePrinterNames());
    // Only the widget is locked; its state is still loaded and saved, so a save under another
    // opener writes the stored value back.
    ui->chkZjdy->setEnabled(session().OpenerCode == QLatin1String("posxs"));
    const PosPrintSettings s = LoadPosPrintSettings();
    ui->chkZjdy->setChecked(s.printAfterPay);
    ui->chkDkqx->setChecked(s.openDrawer);
    ui->chkZdqz->setChecked(s.autoCut);
    ui->comDyfs->setCurrentIndex(s.printMode);
    // With two printers installed, a stored 1 selects the second, while a stored 2 selects
    // nothing.
    ui->comDyj->setCurrentIndex(s.printer < ui->comDyj->count() ? s.printer : -1);
    // An unset width shows the list's first entry; only a save stores it.
    if (s.paperWidth == 0 || s.paperWidth == 1) ui->comKd->setCurrentIndex(s.paperWidth);
    ui->edtBt1->setText(s.title1);
    ui->edtBt2->setText(s.title2);
    ui->edtJz1->setText(s.footer1);
    ui->edtJz2->setText(s.footer2);
    ui->edtKhs->setText(s.blankLines);
    ui->edtFs->setText(s.copies);
    ui->chkXfjf->setChecked(s.memberInfo);
    ui->chkFkfs->setChecked(s.payInfo);
    ui->chkJedx->setChecked(s.amountInWords);
    ui->chkBzxx->setChecked(s.noteInfo);
    ui->edtBt1->setFocus();
}

void TF_PosPrinSet::btnSaveClick() {
    PosPrintSettings s;
    s.printAfterPay = ui->chkZjdy->isChecked();
    s.openDrawer = ui->chkDkqx->isChecked();
    s.autoCut = ui->chkZdqz->isChecked();
    // A list with nothing selected reports -1; it is stored as 0, the first entry.
    s.printMode = qMax(0, ui->comDyfs->currentIndex());
    s.printer = qMax(0, ui->comDyj->currentIndex());
    s.paperWidth = qMax(0, ui->comKd->currentIndex());
    s.title1 = ui->edtBt1->text();
    s.title2 = ui->edtBt2->text();
    s.footer1 = ui->edtJz1->text();
    s.footer2 = ui->edtJz2->text();
    s.blankLines = ui->edtKhs->text();
    s.copies = ui->edtFs->text();
    s.memberInfo = ui->chkXfjf->isChecked();
    s.payInfo = ui->chkFkfs->isChecked();
    s.amountInWords = ui->chkJedx->isChecked();
    s.noteInfo = ui->chkBzxx->isChecked();
    SavePosPrintSettings(s);
    ShowInfo(QStringLiteral("保存成功！"));
    accept();
}

void ShowPosPrintSettings() {
    // The code has to be set before the window is shown, because FormActivate reads it; clearing
    // it afterwards keeps the permission from reaching a later opening.
    session().OpenerCode = QStringLiteral("posxs");
    WindowRegistry::showModal<TF_PosPrinSet>();
    session().OpenerCode.clear();
}
