#pragma once
// The sales goods picker "增加商品(商品销售)".
#include "core/spxs_add.h"
#include "picker.h"

class GoodsClassTree;

namespace Ui {
class TF_Spxs_Add;
}

struct SalesPick {
    QString docNo; // the number the lines went under
    int copied = 0;
};

class TF_Spxs_Add : public TPicker<SalesPick> {
    Q_OBJECT
public:
    explicit TF_Spxs_Add(QWidget* parent = nullptr);
    ~TF_Spxs_Add() override;
    ListModel& chosen() { return *m_chosen; }
    GoodsClassTree& classTree() { return *m_tree; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void rowActivated() override { btnPickClick(); }

private:
    void btnPickClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void reloadChosen();
    void copy();
    // "商品列表" lists the goods of the class chosen in the tree; "商品清单" those of every class.
    void showPage();
    Ui::TF_Spxs_Add* ui;
    ListModel* m_chosen;
    GoodsClassTree* m_tree;
    sales::GoodsListFilter m_filter;
    QString m_pendingNo;
    bool m_pending = false;
};
