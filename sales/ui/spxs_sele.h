#pragma once
// The sales line editor "商品信息(商品销售)".
#include "core/spxs_sele.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Spxs_Sele;
}
class TQuoteList;

class TF_Spxs_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele(QWidget* parent = nullptr);
    ~TF_Spxs_Sele() override;
    // What the next opening edits (set by the opener with ModuleCode and PickedKey).
    void setTarget(const sales::LineTarget& t) { m_target = t; }
    // The price field, as the price chooser fills it.
    void setPrice(Decimal price);

protected:
    void FormActivate() override;
    virtual void btnOKClick();
    // A double-click on a quotation takes its price.
    virtual void takeQuotedPrice(Decimal price) { setPrice(price); }
    Ui::TF_Spxs_Sele* ui;
    sales::LineTarget m_target;
    TQuoteList* m_quotes;

private:
    sales::LineValues values() const;
    void show(const sales::LineValues& v);
    void recompute();
    void totalTyped();
    void btnPriceClick();
    void btnTakeClick();
    ListModel* m_serials;
    ListModel* m_history;
    bool m_opening = false;
};
