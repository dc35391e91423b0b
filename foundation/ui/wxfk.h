#pragma once
// The scan-code payment dialog "微信支付宝付款", opened by the back office's sale window and the
// counter's payment form. In: session().OnlinePayDocNo (the order number), HandOverAmount (the
// amount text) and HandOverFlag (the caller's code). Out: HandOverAmount holds the amount the
// gateway confirmed while the dialog was open; when nothing was confirmed it keeps the caller's
// text, so the caller's field is left as it was. The caller clears the three values afterwards.
#include "basewindow.h"
#include "onlinepay.h"

namespace Ui {
class TF_Wxfk;
}

class TF_Wxfk : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Wxfk(QWidget* parent = nullptr);
    ~TF_Wxfk() override;

    onlinepay::OnlinePayment& payment() { return m_payment; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool enterMovesOn(QWidget* focused) const override;
    void FormClose() override;

private:
    void btnFkClick();
    void btnCxClick();
    void showStep(const onlinepay::Step& step);

    Ui::TF_Wxfk* ui;
    onlinepay::OnlinePayment m_payment;
};
