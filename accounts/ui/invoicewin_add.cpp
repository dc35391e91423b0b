/*
 * Adds or edits one invoice entry, depending on whether m_id is 0. FormActivate prepares empty
 * fields or loads the stored entry, and btnOKClick sends the fields to the matching core function,
 * closing the dialog when it is accepted. The party is fixed by the opener and can't be changed
 * here.
 */
#include "invoicewin_add.h"
#include "clock.h"
#include "ui_invoicewin_add.h"

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

TInvoiceEntryDialog::TInvoiceEntryDialog(PartySide side, const QString& partySn, qint64 id, QWidget* parent)
    : TF_Base(parent), ui(new Ui::TInvoiceEntryDialog), m_side(side), m_partySn(partySn), m_id(id) {
    ui->setupUi(this);
    const bool supplier = side == PartySide::Supplier;
    setObjectName(supplier ? QStringLiteral("TF_Fpcg_Sele") : QStringLiteral("TF_Fpxs_Sele"));
    ui->lblParty->setText(supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："));
    onClick(ui->btnOK, &TInvoiceEntryDialog::btnOKClick);
    onClick(ui->btnExit, [this] { reject(); });
    // A new entry's number follows its date.
    onSignal(ui->dateEntry, &QDateEdit::dateChanged, [this] {
        // An existing entry keeps its number, also when FormActivate loads its date and thereby
        // fires this signal.
        if (m_id == 0)
            ui->lNo->setText(NextInvoiceEntryNo(m_side, ui->dateEntry->date().toString(kDateFormat)));
    });
    bindKeys(ui->btnOK, ui->btnExit);
}

TInvoiceEntryDialog::~TInvoiceEntryDialog() {
    delete ui;
}

void TInvoiceEntryDialog::FormActivate() {
    const bool supplier = m_side == PartySide::Supplier;
    ui->comUser->clear();
    for (const auto& [name, sn] : InvoiceHandlers())
        ui->comUser->addItem(name, sn);
    // No handler is preselected, so a new entry starts without one.
    ui->comUser->setCurrentIndex(-1);
    ui->lBalance->setText(InvoiceBalance(m_side, m_partySn));
    if (m_id == 0) {
        setWindowTitle(supplier ? QStringLiteral("增加进货发票") : QStringLiteral("增加销售发票"));
        ui->lPartyName->setText(PartyNameOf(m_side, m_partySn));
        ui->edtNote->clear();
        ui->edtInvoiceNo->clear();
        ui->edtAmount->setValue(0);
        ui->dateEntry->setDate(QDate::fromString(Today(), kDateFormat));
        // Set directly as well, because dateChanged stays silent when the picker already shows
        // today.
        ui->lNo->setText(NextInvoiceEntryNo(m_side, Today()));
        ui->edtInvoiceNo->setFocus();
        return;
    }
    setWindowTitle(supplier ? QStringLiteral("修改进货发票") : QStringLiteral("修改销售发票"));
    const InvoiceEntryView v = LoadInvoiceEntry(m_id);
    ui->lPartyName->setText(v.partyName);
    ui->lNo->setText(v.number);
    ui->dateEntry->setDate(QDate::fromString(v.date, kDateFormat));
    // A handler no longer listed gives -1 and leaves the choice empty.
    ui->comUser->setCurrentIndex(ui->comUser->findText(v.handlerName));
    ui->edtNote->setText(v.note);
    ui->edtInvoiceNo->setText(v.invoiceNo);
    ui->edtAmount->setValue(v.amount.toString().toDouble());
}

void TInvoiceEntryDialog::btnOKClick() {
    InvoiceEntryInput in;
    in.party = m_partySn;
    in.date = ui->dateEntry->date().toString(kDateFormat);
    // Formatted to two decimals first, so the double's binary remainder never reaches Decimal:
    // 19.9 goes over as "19.90".
    in.amount = Decimal::fromString(QString::number(ui->edtAmount->value(), 'f', 2));
    in.handler = ui->comUser->currentIndex() >= 0 ? ui->comUser->currentData().toString() : QString();
    in.note = ui->edtNote->text();
    in.invoiceNo = ui->edtInvoiceNo->text();
    // The number on show is not part of the input. A refusal keeps the dialog open for correction.
    if (!refuse(m_id == 0 ? AddInvoiceEntry(m_side, in) : EditInvoiceEntry(m_side, m_id, in))) return;
    accept();
}
