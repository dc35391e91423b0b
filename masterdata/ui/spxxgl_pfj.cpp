/*
 * Collects a factor, two price choices and a range, and hands them to SetWholesalePrices in one
 * call. setFocusedClass must run before the dialog opens, since FormActivate shows the class name.
 */
#include "spxxgl_pfj.h"
#include "core/spxxgl_pfj.h"
#include "errorhandler.h"
#include "ui_spxxgl_pfj.h"
#include <QRegularExpressionValidator>

TF_Spxxgl_Pfj::TF_Spxxgl_Pfj(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Spxxgl_Pfj) {
    ui->setupUi(this);
    // Up to eight digits before the point and four after it, with an optional minus: "-12.3456"
    // passes, "1.23456" does not.
    ui->tjgbl->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?\\d{0,8}(\\.\\d{0,4})?$")), ui->tjgbl));
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSave, &TF_Spxxgl_Pfj::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Spxxgl_Pfj::~TF_Spxxgl_Pfj() {
    delete ui;
}

void TF_Spxxgl_Pfj::setFocusedClass(const QString& name, const QString& code) {
    m_className = name;
    m_classCode = code;
}

void TF_Spxxgl_Pfj::FormActivate() {
    ui->comJb->setCurrentIndex(0);
    ui->comJs->setCurrentIndex(0);
    ui->comFw->setCurrentIndex(0);
    ui->lbName->setText(m_className);
    ui->tjgbl->setText(QStringLiteral("1"));
}

void TF_Spxxgl_Pfj::btnSaveClick() {
    // The combo boxes are passed on by index, so the order of their entries matters.
    SetWholesalePrices(ui->comJb->currentIndex(), ui->comJs->currentIndex(),
                       Decimal::fromString(ui->tjgbl->text()).rounded(4), ui->comFw->currentIndex() == 1,
                       m_classCode);
    accept();
}
