#pragma once
// "盘点商品添加": goods with a stock row in the counted warehouse, counted one by one through the count
// editor into the operator's scratch rows and copied into the stocktake on "确定(F5)".
#include "picker.h"

namespace Ui {
class TF_Kcpd_Add;
}
class TF_Kcpd;

class TF_Kcpd_Add : public TPickerBase {
    Q_OBJECT
public:
    explicit TF_Kcpd_Add(QWidget* parent = nullptr);
    ~TF_Kcpd_Add() override;
    void setOwner(TF_Kcpd* owner) { m_owner = owner; }
    ListModel& staged() { return *m_staged; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void rowActivated() override { btnAddSelClick(); }
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reloadStaged();
    void btnAddSelClick();
    void btnModiClick();
    void btnDeleClick();
    void btnDeleAllClick();
    void btnOKClick();
    void copy();

    Ui::TF_Kcpd_Add* ui;
    TF_Kcpd* m_owner = nullptr;
    ListModel* m_staged;
    // "商品列表": the goods of the class selected in the tree.
    bool byClass() const;
    QString m_warehouse, m_classSn;
};
