#pragma once
// The invoice-entry dialog of the invoice registers.
#include "basewindow.h"
#include "core/invoices.h"

namespace Ui {
class TInvoiceEntryDialog;
}

// Adds an invoice entry for the picked party, or changes a pending one (id not 0).
class TInvoiceEntryDialog : public TF_Base {
    Q_OBJECT
public:
    TInvoiceEntryDialog(PartySide side, const QString& partySn, qint64 id, QWidget* parent = nullptr);
    ~TInvoiceEntryDialog() override;

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TInvoiceEntryDialog* ui;
    PartySide m_side;
    QString m_partySn;
    qint64 m_id;
};
