// The sales window's doors to the dialogs of the neighbouring windows: the handler picker, the
// contract editor and viewer, the serial viewer of a pending line, and the export of the entry lines.
// The contract and serial windows are opened by class name, so they are simply skipped while no
// subsystem has registered them.
#include "menuregistry.h"
#include "salescombos.h"
#include "salesgrids.h"
#include "session.h"
#include "settingscache.h"
#include "spxs.h"
#include "ui_spxs.h"
#include "user.h"
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

void TF_Spxs::buildLinks() {
    // The handler button beside the handler list; the picker hands the refilled list back here.
    m_btnUser = makeButton(this, "btnUser", QStringLiteral("..."));
    ui->grid_7->addWidget(m_btnUser, 0, 7);
    onClick(m_btnUser, &TF_Spxs::btnUserClick);
    SetHandlerHandBack(QStringLiteral("xs"), [self = QPointer<TF_Spxs>(this)](const ComboItems& handlers) {
        if (!self) return;
        Ui::TF_Spxs* ui = self->ui;
        FillCombo(ui->comUser, handlers);
        ui->comUser->setCurrentIndex(handlers.current);
    });

    // "添加合同" and the attached contract's number, beside the print buttons.
    m_btnHt = makeButton(this, "btnHt", QStringLiteral("添加合同"));
    m_lblHt = new QLabel(this);
    m_lblHt->setObjectName(QStringLiteral("LHtMsg"));
    const int at = ui->layout_24->indexOf(ui->btnPreview) + 1;
    ui->layout_24->insertWidget(at, m_btnHt);
    ui->layout_24->insertWidget(at + 1, m_lblHt);
    onClick(m_btnHt, &TF_Spxs::btnHtClick);

    // The pending sale's contract (the lines' serials have the form's "查看串号").
    m_btnShHt = makeButton(this, "btnShHt", QStringLiteral("查看合同"));
    QBoxLayout* buttons = m_pendingPage->buttonsBar();
    buttons->insertWidget(buttons->indexOf(m_pendingPage->findChild<QPushButton*>("btnShPrint")), m_btnShHt);
    onClick(m_btnShHt, &TF_Spxs::btnShHtClick);
}

void TF_Spxs::activateLinks() {
    const bool contracts = StrIsTrue(SysParam("cs_ht"));
    m_btnHt->setVisible(contracts);
    m_lblHt->setVisible(contracts);
    m_lblHt->clear();
    m_btnShHt->setVisible(contracts);
}

void TF_Spxs::btnUserClick() {
    PickHandler(QStringLiteral("xs"));
}

void TF_Spxs::btnHtClick() {
    Session& s = session();
    s.ContextCode = QStringLiteral("1");
    if (!s.CurContractSn.isEmpty()) {
        s.ModuleCode = QStringLiteral("modi");
        OpenMenuWindow(QStringLiteral("TF_Htgl_Sele"));
    } else {
        s.ModuleCode = QStringLiteral("spddadd");
        m_lblHt->clear();
        s.HandOverValue = ui->comUser->currentText(); // the new contract's employee
        OpenMenuWindow(QStringLiteral("TF_Htgl_Sele"));
        s.HandOverValue.clear();
        if (!s.CurContractSn.isEmpty()) m_lblHt->setText(QStringLiteral("合同编号：") + s.CurContractSn);
    }
    s.ModuleCode.clear();
}

void TF_Spxs::btnShHtClick() {
    if (currentPendingId() == 0) return;
    const QString contract = m_pendingPage->currentText("ht_sn").trimmed();
    if (contract.isEmpty()) return;
    Session& s = session();
    s.ContextCode = contract;
    OpenMenuWindow(QStringLiteral("TF_Htgl_Chakan"));
    s.ContextCode = QStringLiteral("1");
}
