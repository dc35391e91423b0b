#pragma once
// "商品库存明细表": every approved document line that moved one goods item (PickedKey) in a date
// range, beside the item's stock per warehouse. Read only; a row's document opens in the preview.
#include "querywindow.h"

namespace Ui {
class TF_Kccx_Mx;
}

class TF_Kccx_Mx : public TQueryWindow {
    Q_OBJECT
public:
    explicit TF_Kccx_Mx(QWidget* parent = nullptr);
    ~TF_Kccx_Mx() override;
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
    Ui::TF_Kccx_Mx* ui;
    QString m_goods;
    bool m_init = false;
};
