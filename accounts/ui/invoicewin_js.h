#pragma once
// The recalculation dialog of the invoice registers' statistics tab.
#include "basewindow.h"
#include "core/invoices.h"

namespace Ui {
class TInvoiceRecalcDialog;
}

// Recomputes the running balances of the party (or of every party) from the statistics tab's date.
class TInvoiceRecalcDialog : public TF_Base {
    Q_OBJECT
public:
    TInvoiceRecalcDialog(PartySide side, const QString& partySn, const QString& partyName,
                         const QString& from, QWidget* parent = nullptr);
    ~TInvoiceRecalcDialog() override;

private:
    void btnOKClick();
    Ui::TInvoiceRecalcDialog* ui;
    PartySide m_side;
    QString m_partySn, m_from;
};
