#pragma once
// "商品销售排行": goods ranked by quantity sold, by class, the buyers of one goods, goods and
// customers, and slow movers, each page with its own period, goods field, print and export.
#include "core/spxsph.h"
#include "statframe.h"

namespace Ui {
class TF_Spxsph;
}

class TF_Spxsph : public TStatWindow {
    Q_OBJECT
public:
    enum ListIndex { Basic, ByClass, ByType, ByRegion, ByCustomer, GoodsCustomers, SlowMovers };
    explicit TF_Spxsph(QWidget* parent = nullptr);
    ~TF_Spxsph() override;

    void search(); // the page shown
    void searchPage(int page);
    SourceParams pageParams(int page) const;
    int shownList() const;
    void drawChart1();
    void drawChart4();
    void exportShown();
    void printShown();
    // The goods of the picker's current row into the page shown (its "确定(F5)").
    void goodsPicked();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void applyColumnRights() override;

private:
    int page() const;
    void pageChanged(int index);
    void setDates(int page);
    void showGoodsPanel(bool filter);
    Ui::TF_Spxsph* ui;
    bool m_activating = false;
    ListModel* m_goods = nullptr;
};
