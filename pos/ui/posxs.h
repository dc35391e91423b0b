#pragma once
// Kasselt's main window "POS终端" is the sale screen: the cashier scans goods into the open sale,
// edits quantity, price and discount on the focused line, attaches a member and works every counter
// function from the configured keys or the "系统功能" menu. The open sale lives in the database
// (posxs core); the window shows it and passes every change on. Its parts: the scan and the key
// dispatch (posxs.cpp), the line grid and its panels (posxs_lines.cpp), the member panel
// (posxs_member.cpp), the system menu (posxs_menu.cpp), held sales (posxs_gd.cpp) and the key
// settings (posxs_kjj.cpp).
#include "core/posxs.h"
#include "errorhandler.h"
#include "hotkeys.h"
#include "picklists.h"
#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QTimer>

namespace Ui {
class TF_Posxs;
}
class QMenu;

class TF_Posxs : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_Posxs(QWidget* parent = nullptr);
    ~TF_Posxs() override;

    // The counter login and the first activation, before the window is used. False when the
    // program is to end.
    bool FormShow();
    OpenSale& sale() { return m_sale; }
    QMenu* systemMenu() const { return m_menu; }
    QString ShiftStartTime;
    // The member's stored-value balance as handed to the payment.
    QString balanceText() const { return m_balanceText; }

public slots:
    void FormActivate();
    void setInitValue(const QString& number = QString());
    void setFilterGoods(const QString& key);
    void selectGoods(int row);
    void posYxsp();
    void posXgdj();
    void delCurrRec();
    void delAllRec();
    // The total, the status and the warehouse box after the grid shows the sale's lines.
    void updateBottomHjje();
    void posFk();
    void posHy();
    void posGD();
    void posJG();
    void openQx();
    void dispPic();
    void suoJi();
    void btnSlOKClick();
    void btnDjOKClick();
    void btnHideMemberClick();
    void menuFontClick();
    void menuHotKeyClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Handlers run inside the error guard, as a dialog's through TF_Base.
    template <class F> void onClick(QAbstractButton* b, F f) {
        ConnectGuarded(b, &QAbstractButton::clicked, this, [f = std::move(f)] { f(); });
    }
    template <class F> void onTriggered(QAction* a, F f) {
        ConnectGuarded(a, &QAction::triggered, this, [f = std::move(f)] { f(); });
    }
    template <class Sender, class Signal, class F> void onSignal(const Sender* s, Signal signal, F f) {
        ConnectGuarded(s, signal, this, std::move(f));
    }

    bool FormKeyDown(int key, bool keypad);
    bool runFunction(const QString& function);
    bool FormClose();
    void buildMenu();
    void setUpLinePanels();
    void loadLines();
    void showMember();
    void clearMemberPanel();
    void fillLegend();
    void placePanel(QWidget* panel, QWidget* besideOf);
    void showPanelTotal();
    // After a line panel's save: the refusal, or the grid and total again and the panel closed.
    void lineSaved(QWidget* panel, const Outcome& o);
    void djPriceOrDiscountEdited(bool fromDiscount);
    void djAmountEdited();

    Ui::TF_Posxs* ui;
    QMenu* m_menu = nullptr;
    OpenSale m_sale;
    HotKeys m_keys;
    ComboItems m_salesmen, m_warehouses;
    QList<PosGoodsRow> m_choices;
    QString m_balanceText;
    QTimer m_clock;
    bool m_legendChosen = true;
    bool m_discountFromAmount = false;
    Decimal m_amountDiscount;
};
