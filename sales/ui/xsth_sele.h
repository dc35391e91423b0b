/*
 * Declares the dialog for one return line; setTarget chooses the line before the dialog is shown,
 * and FormActivate loads it.
 */
#pragma once
// The line editor of the customer return "商品信息(销售退货)".
#include "core/xsth.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Xsth_Sele;
}

class TF_Xsth_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Sele(QWidget* parent = nullptr);
    ~TF_Xsth_Sele() override;
    void setTarget(const sales::LineTarget& t) { m_target = t; }

protected:
    void FormActivate() override;

private:
    sales::LineValues values() const;
    void recompute();
    void taxPriceTyped();
    void serialsTyped();
    void btnOKClick();
    void btnPriceClick();
    void btnTakeClick();
    Ui::TF_Xsth_Sele* ui;
    sales::LineTarget m_target;
    ListModel* m_serials;
    ListModel* m_history;
    ListModel* m_quotes;
    // True while FormActivate fills the fields; recompute, taxPriceTyped and serialsTyped then
    // return without acting.
    bool m_opening = false;
};
