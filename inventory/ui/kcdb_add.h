#pragma once
// "增加商品(库存调拨)": goods in stock in the out-warehouse, picked one by one through the line editor
// into the operator's scratch rows and copied into the transfer on "确定(F5)".
#include "picker.h"

namespace Ui {
class TF_Kcdb_Add;
}
class TF_Kcdb;

class TF_Kcdb_Add : public TPickerBase {
    Q_OBJECT
public:
    explicit TF_Kcdb_Add(QWidget* parent = nullptr);
    ~TF_Kcdb_Add() override;
    void setOwner(TF_Kcdb* owner) { m_owner = owner; }
    ListModel& picked() { return *m_picked; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void rowActivated() override { btnAddSelClick(); }
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void reloadPicked();
    void btnAddSelClick();
    void btnModiClick();
    void btnDeleClick();
    void btnDeleAllClick();
    void btnOKClick();
    void fillTree();
    bool confirm();

    Ui::TF_Kcdb_Add* ui;
    TF_Kcdb* m_owner = nullptr;
    ListModel* m_picked;
    QString m_outWarehouse, m_classSn;
    bool m_copied = false;
};
