#pragma once
// "兑换赠品": a member trades points for gifts of one warehouse. The member window hands over a card
// number in SubModuleCode; the gift management window and the counter open it without one. At the
// counter the member confirms with the card's password.
#include "basewindow.h"

class ListModel;

namespace Ui {
class TF_Dhzp;
}

class TF_Dhzp : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Dhzp(QWidget* parent = nullptr);
    ~TF_Dhzp() override;
    ListModel& lines() { return *m_lines; }
    ListModel& gifts() { return *m_gifts; }
    QString docNo() const { return m_docNo; }
    // The counter's opening: the member's password is asked with the exchange.
    void setCounterMode(bool on);

public slots:
    void btnOKClick();
    void btnExitClick();
    void btnPickClick();
    void btnPickOKClick();
    void btnDeleClick();
    void btnQtyClick();
    void btnQtyOKClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;

private:
    void reset();
    void lookupMember();
    void clearMember();
    void loadLines();
    void loadGifts();
    void addGift();
    // The confirmation; true when the exchange was written.
    bool confirm();
    qint64 currentLine() const;

    Ui::TF_Dhzp* ui;
    ListModel* m_lines;
    ListModel* m_gifts;
    QString m_docNo, m_pickedSn;
    bool m_counter = false;
};

// Lets the counter open this window in its counter mode (password asked, cashier's name) by the
// name "counter gift exchange"; the counter program calls it at start.
void InstallCounterGiftExchange();
