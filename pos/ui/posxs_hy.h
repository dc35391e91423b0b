#pragma once
// "选择会员": the cashier attaches a member to the open sale by card number or phone and the
// member's password, or removes the member with an empty card field. The sale screen hands its open
// sale over before it shows the dialog; on confirming, the sale's lines are priced for the member.
#include <QDialog>

namespace Ui {
class TF_Posxs_Hy;
}
class OpenSale;

class TF_Posxs_Hy : public QDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Hy(QWidget* parent = nullptr);
    ~TF_Posxs_Hy() override;
    void setSale(OpenSale* sale) { m_sale = sale; }

public slots:
    void FormActivate();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool FormKeyDown(QObject* target, int key);
    Ui::TF_Posxs_Hy* ui;
    OpenSale* m_sale = nullptr;
};
