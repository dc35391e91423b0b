#pragma once
// "付款": the counter's payment dialog, opened by the sale screen's pay key. One payment kind or a
// combination of kinds, the change and the round-off; confirming pays the sale through the counter
// rules (core/posfk.h) and closes. "抹零操作" is its round-off dialog.
#include "basewindow.h"
#include "core/posfk.h"

namespace Ui {
class TF_Posfk;
class TF_Posml;
} // namespace Ui
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// What the sale screen hands over when it opens the dialog.
struct PosFkSale {
    QString docNo, totalText, cardNo, warehouseSn, salesmanSn, balanceText;
};

class TF_Posfk : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posfk(QWidget* parent = nullptr);
    ~TF_Posfk() override;
    // The opener sets the sale and the paying flag before it shows the dialog, and clears them after.
    void setSale(const PosFkSale& sale, bool paying);
    // The outcome of the last payment (outcome ok only when the sale was paid).
    const PosPaidSale& result() const { return m_result; }
    bool printReceipt() const;
    int copies() const;

public slots:
    void btnOKClick();
    void btnMlClick();
    void btnWxfkClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool enterMovesOn(QWidget* focused) const override;

private:
    Ui::TF_Posfk* ui;
    void kindChosen(QRadioButton* rb);
    void recompute();
    PosPayment payment() const;
    Decimal balance() const;
    void onlinePay(QLineEdit* amount);
    bool combinedShown() const;

    PosFkSale m_sale;
    bool m_paying = false;
    bool m_loading = false;
    Decimal m_due, m_roundOff, m_onlineConfirmed;
    PosPaidSale m_result;

    QRadioButton *m_rbXj, *m_rbCzk, *m_rbYhk, *m_rbDjq, *m_rbLhjz, *m_rbWxzf;
    QWidget *m_single, *m_combined;
    QLabel *m_lblYfje, *m_lblYfje2, *m_lblKind, *m_lblMlje, *m_lblMlje2, *m_lblZlje, *m_lblZlje2, *m_lblYe;
    QLineEdit *m_edtSfje, *m_edtNote, *m_edtXj, *m_edtYhk, *m_edtDjq, *m_edtCzk, *m_edtWxje, *m_edtNote2;
    QCheckBox* m_chkPrint;
    QSpinBox* m_spinCopies;
    QPushButton *m_btnOK, *m_btnCancel, *m_btnMl, *m_btnWxfk;
};

// The counter's small dialogs confirm with Enter as with F5: true when the key was Enter and the
// button was clicked.
bool EnterConfirms(QKeyEvent* e, QAbstractButton* ok);

class TF_Posml : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posml(QWidget* parent = nullptr);
    ~TF_Posml() override;
    void setDue(Decimal due);
    // The accepted round-off.
    Decimal amount() const { return m_amount; }

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Ui::TF_Posml* ui;
    QPushButton* m_btnOK;
    QLabel* m_lblXfje;
    QLineEdit* m_edtMlje;
    Decimal m_amount;
};
