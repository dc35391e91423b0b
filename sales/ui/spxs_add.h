#pragma once
// The sales goods picker "增加商品(商品销售)".
#include "core/spxs_add.h"
#include "core/spxs_sele.h"
#include "picker.h"
#include <functional>

class GoodsClassTree;
class QMenu;

namespace Ui {
class TF_Spxs_Add;
}
class TF_Spxs_Sele;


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
    // The right-click menus of the goods lists and of the chosen list.
    QMenu* goodsMenu() const { return m_goodsMenu; }
    QMenu* chosenMenu() const { return m_chosenMenu; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    void rowActivated() override { btnPickClick(); }
    // The line editor of the picker's lines (the gift picker's is the gift line editor).
    virtual TF_Spxs_Sele& lineEditor();
    sales::GoodsListFilter m_filter;
    bool m_gifts = false; // gifts: no question about goods picked already

private:
    void btnPickClick();
    void btnModiClick();
    void btnDeleClick();
    void deleteAllClick();
    void btnOKClick();
    void reloadChosen();
    void openEditor(sales::LineMode mode, const QString& goods, qint64 rowId);
    void copy();
    // "商品列表" lists the goods of the class chosen in the tree; "商品清单" those of every class.
    void showPage();
    Ui::TF_Spxs_Add* ui;
    ListModel* m_chosen;
    GoodsClassTree* m_tree;
    QMenu* m_goodsMenu = nullptr;
    QMenu* m_chosenMenu = nullptr;
    QString m_pendingNo;
    bool m_pending = false;
};
