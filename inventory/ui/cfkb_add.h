#pragma once
// "增加商品(拆分商品)" / "增加商品(捆绑商品)": the goods a split turns into (any enabled goods) or a
// bundle is made of (goods in stock in the chosen warehouse), listed whole or by class, staged with
// cost, quantity, warehouse and serials in the line dialog, then written as lines of the document.
#include "basewindow.h"
#include "cfkb.h"
#include "listwindow.h"

class QTableView;

namespace Ui {
class TF_Cfkb_Add;
}

class TF_Cfkb_Add : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Cfkb_Add(QWidget* parent = nullptr);
    ~TF_Cfkb_Add() override;
    // The window it serves; the picker takes the name of its kind (TF_Cfkb_Add, TF_Cfkb_Add2).
    void setOwner(TF_Cfkb* owner);
    ListModel& list() { return *m_goods; }
    ListModel& classList() { return *m_classGoods; }
    ListModel& picked() { return *m_picked; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;

private:
    QTableView* activeGrid() const;
    ListModel& activeList() const;
    void search();
    void loadPicked();
    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();
    void save();
    void btnOKClick();

    TF_Cfkb* m_owner = nullptr;
    AssemblyContext m_ctx;
    bool m_filling = false;
    QString m_classSn;
    Ui::TF_Cfkb_Add* ui;
    ListModel *m_goods, *m_classGoods, *m_picked;
};
