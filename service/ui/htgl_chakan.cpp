/*
 * Shows one contract read-only, chosen by the number the opener left in the session's ContextCode.
 * A click on the file label fetches the attachment and opens it.
 */
#include "core/contracts.h"
#include "htgl.h"
#include "session.h"
#include "ui_htgl_chakan.h"
#include <QMouseEvent>

TF_Htgl_Chakan::TF_Htgl_Chakan(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Htgl_Chakan) {
    ui->setupUi(this);
    // A label has no clicked signal, so its mouse release is caught in eventFilter().
    ui->lblFile->installEventFilter(this);
    bindKeys(nullptr, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Htgl_Chakan::~TF_Htgl_Chakan() {
    delete ui;
}

void TF_Htgl_Chakan::FormActivate() {
    const ContractRow c = ReadContract(session().ContextCode);
    m_sn = c.sn;
    ui->lblUnit->setText(c.partyName);
    ui->lblUser->setText(c.userName);
    ui->lblDate->setText(c.date);
    ui->lblName->setText(c.name);
    ui->lblFile->setText(c.fileName);
    ui->mnote->setPlainText(c.note);
}

bool TF_Htgl_Chakan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->lblFile && event->type() == QEvent::MouseButtonRelease) {
        Guard([this] { fileClick(); });
        return true;
    }
    return TF_Base::eventFilter(watched, event);
}

void TF_Htgl_Chakan::fileClick() {
    if (m_sn.isEmpty() || ui->lblFile->text().isEmpty()) return;
    Outcome refusal;
    // A failed launch fills in no refusal, so a message appears just for a refused fetch.
    if (!OpenContractAttachment(m_sn, &refusal) && !refusal.ok) refuse(refusal);
}
