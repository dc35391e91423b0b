#pragma once
// "退货": goods taken back at the counter against a paid receipt, opened from the sale screen's
// menu after a supervisor authorised it, and "退货金额", its refund dialog. The return itself is
// the counter rules' (core/posth.h); the window shows its lines and passes every change on.
#include "basewindow.h"
#include "core/posth.h"

namespace Ui {
class TF_Posth;
class TF_Posth_Je;
} // namespace Ui

class TF_Posth_Je : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posth_Je(QWidget* parent = nullptr);
    ~TF_Posth_Je() override;
    // The opener sets the computed refund; the typed amount comes back as text, empty when cancelled.
    void setComputed(Decimal computed);
    QString amountText;

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Posth_Je* ui;
    Decimal m_computed;
};

class TF_Posth : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posth(QWidget* parent = nullptr);
    ~TF_Posth() override;
    void setSupervisor(const PosSupervisor& supervisor) { m_supervisor = supervisor; }
    const PosReturn& current() const { return m_return; }

public slots:
    void saleEntered();
    void btnDeleteClick();
    void btnQuantityClick();
    void btnSlOKClick();
    void btnOKClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void prepare();
    void loadLines();
    void applyFilter();
    qint64 currentLineId() const;
    // The refund asked and the return written; false when the dialog was cancelled or refused.
    bool confirmReturn();

    Ui::TF_Posth* ui;
    PosReturn m_return;
    PosSupervisor m_supervisor;
};

// The menu entry: the authorisation, then the window.
void PosCustomerReturn();
