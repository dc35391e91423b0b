#pragma once
// The purchase-return line editor "商品信息(采购退货)": price, quantity, tax, colour and the serial
// numbers of one line, with the goods' purchase history, the supplier's quotations and the serial
// numbers in stock in the return's warehouse.
#include "core/cgth_sele.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Cgth_Sele;
}

class TF_Cgth_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget* parent = nullptr);
    ~TF_Cgth_Sele() override;
    // What the next opening edits (set by the opener with ModuleCode and PickedKey).
    void setTarget(const purchasing::ReturnLineTarget& t) { m_target = t; }

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool enterMovesOn(QWidget* focused) const override;

private:
    purchasing::LineValues values() const;
    void priceChanged();
    void taxPriceTyped();
    void serialsChanged();
    void loadSerials();
    void btnSerialsClick();
    void historyChosen();
    void quoteChosen();
    void btnOKClick();
    Ui::TF_Cgth_Sele* ui;
    ListModel* m_history;
    ListModel* m_quotes;
    purchasing::ReturnLineTarget m_target;
    bool m_opening = false;
};
