/*
 * Runs cash in and cash out along one path: the supervisor is asked, the kind and supervisor are
 * handed to the shared dialog, and its OK records the amount. setKind has to come before the
 * dialog runs, since activation takes the captions and the number from the kind.
 */
#include "posrk.h"
#include "posfk.h"
#include "posgzsq.h"
#include "session.h"
#include "ui_posrk.h"
#include "uikit.h"
#include <QDoubleValidator>

namespace {
void cashDialog(TillCash kind, const QString& caption) {
    const PosSupervisor who = AskPosSupervisor(caption);
    // No supervisor means no authorisation, and the dialog is not opened.
    if (who.isEmpty()) return;
    auto& dlg = WindowRegistry::get<TF_Posrk>();
    dlg.setKind(kind, who);
    Modal().run(dlg);
    // Drops the supervisor once the dialog closes, so that one authorisation does not serve the
    // next opening.
    dlg.setKind(kind, PosSupervisor());
}
} // namespace

TF_Posrk::TF_Posrk(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posrk) {
    ui->setupUi(this);
    auto* v = new QDoubleValidator(0, 99999999, 2, ui->edtJe);
    // Standard notation keeps out exponents such as 1e5.
    v->setNotation(QDoubleValidator::StandardNotation);
    ui->edtJe->setValidator(v);
    onClick(ui->btnOK, &TF_Posrk::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnCancel);
}

TF_Posrk::~TF_Posrk() {
    delete ui;
}

void TF_Posrk::setKind(TillCash kind, const PosSupervisor& supervisor) {
    m_kind = kind;
    m_supervisor = supervisor;
}

void TF_Posrk::FormActivate() {
    const bool in = m_kind == TillCash::In;
    setWindowTitle(in ? QStringLiteral("入款") : QStringLiteral("出款"));
    ui->lblDjhCaption->setText(in ? QStringLiteral("入款单号：") : QStringLiteral("出款单号："));
    ui->lblJeCaption->setText(in ? QStringLiteral("入款金额：") : QStringLiteral("出款金额："));
    ui->lblSyy->setText(session().CurOperName);
    ui->lblDjh->setText(NextTillCashNo(m_kind));
    ui->edtJe->setText(QStringLiteral("0"));
    ui->edtJe->setFocus();
    ui->edtJe->selectAll();
}

void TF_Posrk::btnOKClick() {
    QString number;
    const Outcome o =
        RecordTillCash(m_kind, Decimal::fromString(ui->edtJe->text().trimmed()), m_supervisor, &number);
    // A refused booking leaves the dialog open with the typed amount.
    if (!refuse(o)) return;
    // The number actually recorded replaces the one shown at activation.
    ui->lblDjh->setText(number);
    accept();
}

void TF_Posrk::keyPressEvent(QKeyEvent* e) {
    if (!EnterConfirms(e, ui->btnOK)) TF_Base::keyPressEvent(e);
}

void PosCashIn() {
    cashDialog(TillCash::In, QStringLiteral("入款-柜长授权"));
}

void PosCashOut() {
    cashDialog(TillCash::Out, QStringLiteral("出款-柜长授权"));
}
