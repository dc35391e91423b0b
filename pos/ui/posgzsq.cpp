/*
 * Asks a supervisor for name and password and returns the result through the dialog's public
 * supervisor field. A failed check keeps the dialog open with the password emptied for another
 * try; success accepts it. The helper function runs the dialog modally and clears the field before
 * and after.
 */
#include "posgzsq.h"
#include "posfk.h"
#include "ui_posgzsq.h"
#include "uikit.h"

TF_Posgzsq::TF_Posgzsq(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posgzsq) {
    ui->setupUi(this);
    onClick(ui->btnOK, &TF_Posgzsq::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnCancel);
}

TF_Posgzsq::~TF_Posgzsq() {
    delete ui;
}

void TF_Posgzsq::FormActivate() {
    ui->comAdmin->clear();
    ui->comAdmin->addItems(PosSupervisorNames());
    ui->comAdmin->setCurrentIndex(ui->comAdmin->count() > 0 ? 0 : -1);
    ui->edtPwd->clear();
    ui->edtPwd->setFocus();
}

void TF_Posgzsq::btnOKClick() {
    const Outcome o = AuthorisePosSupervisor(ui->comAdmin->currentText(), ui->edtPwd->text(), &supervisor);
    if (!o) {
        refuse(o);
        ui->edtPwd->clear();
        ui->edtPwd->setFocus();
        return;
    }
    accept();
}

void TF_Posgzsq::keyPressEvent(QKeyEvent* e) {
    if (!EnterConfirms(e, ui->btnOK)) TF_Base::keyPressEvent(e);
}

PosSupervisor AskPosSupervisor(const QString& caption) {
    auto& dlg = WindowRegistry::get<TF_Posgzsq>();
    dlg.supervisor = PosSupervisor();
    dlg.setWindowTitle(caption);
    Modal().run(dlg);
    // Copied out ahead of the reset, so the next request does not start with this supervisor still
    // set.
    const PosSupervisor who = dlg.supervisor;
    dlg.supervisor = PosSupervisor();
    return who;
}
