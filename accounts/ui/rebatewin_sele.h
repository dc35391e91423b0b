#pragma once
// The line dialog of the price-protection and rebate windows: a staged line to add or change in the
// chooser, or a line of the document being entered to change. Price protection takes the unit
// amount, the quantity (or the serial numbers it counts) and the goods' new preset prices; rebates
// take the unit rebate and the quantity.
#include "basewindow.h"
#include "core/rebates.h"

namespace Ui {
class TRebateLineDialog;
}

class TRebateLineDialog : public TF_Base {
    Q_OBJECT
public:
    enum class Mode { AddStaged, ModiStaged, ModiDoc };
    TRebateLineDialog(RebateKind kind, Mode mode, const QString& goods, qint64 id, QWidget* parent = nullptr);
    ~TRebateLineDialog() override;
    // Adding: the earlier unit price and (rebates) the quantity and base proposed by the chooser.
    void propose(const QString& earlier, const QString& quantity, const QString& base);

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    void serialsChanged();
    void amountChanged();
    void setSerials(const QString& text);

    Ui::TRebateLineDialog* ui;
    RebateKind m_kind;
    Mode m_mode;
    QString m_goods;
    qint64 m_id;
    Decimal m_base, m_buyPrice;
    QString m_earlier, m_proposedQty, m_proposedBase;
};
