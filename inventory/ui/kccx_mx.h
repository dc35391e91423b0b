#pragma once
// "商品库存明细表": every approved document line that moved one goods item (PickedKey) in a date
// range, beside the item's stock per warehouse. Read only; a row's document opens in the preview.
#include "querywindow.h"

class QComboBox;
class QLabel;
class QPushButton;

class TF_Kccx_Mx : public TQueryWindow {
    Q_OBJECT
public:
    explicit TF_Kccx_Mx(QWidget* parent = nullptr);
    ListModel& moves() { return page(0); }
    ListModel& stock() { return page(1); }
    // "单据过滤": rows whose number holds the prefix; "" shows all again.
    void filterByPrefix(const QString& prefix);
    void btnSearch1Click();

protected:
    void FormActivate() override;

private:
    void btnViewClick();
    void showFooters();
    QComboBox* m_ck;
    QLabel* m_footer;
    QLabel* m_stockFooter;
    QPushButton* m_view;
    QString m_goods;
    bool m_init = false;
};
