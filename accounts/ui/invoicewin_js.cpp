/*
 * Asks for confirmation and then recomputes the register's balances for one party or all of them,
 * from a date fixed by the opener.
 */
#include "invoicewin_js.h"
#include "messages.h"
#include "ui_invoicewin_js.h"

TInvoiceRecalcDialog::TInvoiceRecalcDialog(PartySide side, const QString& partySn, const QString& partyName,
                                           const QString& from, QWidget* parent)
    : TF_Base(parent), ui(new Ui::TInvoiceRecalcDialog), m_side(side), m_partySn(partySn), m_from(from) {
    ui->setupUi(this);
    const bool supplier = side == PartySide::Supplier;
    setObjectName(supplier ? QStringLiteral("TF_Fpcg_Js") : QStringLiteral("TF_Fpxs_Js"));
    ui->lFrom->setText(QStringLiteral("开始计算日期：") + from);
    const QString all = supplier ? QStringLiteral("所有供货商") : QStringLiteral("所有客户");
    // An empty name reads as all parties; the opener passes an empty code along with it.
    ui->lParty->setText((supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称：")) +
                        (partyName.isEmpty() ? all : partyName));
    onClick(ui->btnOK, &TInvoiceRecalcDialog::btnOKClick);
    onClick(ui->btnExit, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnExit);
}

TInvoiceRecalcDialog::~TInvoiceRecalcDialog() {
    delete ui;
}

void TInvoiceRecalcDialog::btnOKClick() {
    // Answering no closes the dialog as cancelled, before anything is recalculated.
    if (!AskYesNo(
            QStringLiteral("重新计算可能会修改期末应开发票金额，\r\n\r\n并且不可恢复。现在是否重新计算？"))) {
        reject();
        return;
    }
    const Outcome o = RecalcInvoiceRegister(m_side, m_partySn, m_from);
    // After a refusal the dialog stays open; on success the outcome's own text is shown before
    // closing.
    if (!refuse(o)) return;
    ShowInfo(o.text);
    accept();
}
