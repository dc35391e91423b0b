/*
 * Declares the picker and its result; m_filter is shared by both goods pages, and the staged lines
 * live in the database rather than in a member.
 */
#pragma once
// The borrowing goods picker "增加借货商品".
#include "core/khjh.h"
#include "picker.h"

namespace Ui {
class TF_Khjhgl_Add;
}
class GoodsClassTree;

struct BorrowPick {
    QString docNo; // the number the lines went under
    int copied = 0;
};

class TF_Khjhgl_Add : public TPicker<BorrowPick> {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Add(QWidget* parent = nullptr);
    ~TF_Khjhgl_Add() override;
    ListModel& chosen() { return *m_chosen; }
    GoodsClassTree& classTree() { return *m_tree; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    void rowActivated() override { btnPickClick(); }

private:
    void showPage();
    void btnPickClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void reloadChosen();
    void copy();
    // Deleted in the destructor; m_chosen is freed by Qt through its parent, the dialog.
    Ui::TF_Khjhgl_Add* ui;
    ListModel* m_chosen;
    GoodsClassTree* m_tree;
    sales::BorrowGoodsFilter m_filter;
    // Empty unless m_pending is set; both are fixed in FormActivate() and used by copy().
    QString m_pendingNo;
    bool m_pending = false;
};
