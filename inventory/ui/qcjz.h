#pragma once
// "库存商品期初建帐": the goods not yet opened in the chosen warehouse (by list or by class) beside
// the goods opened there, and the entry dialog that adds or changes an opening entry.
#include "basewindow.h"
#include "core/qcjz.h"
#include "statframe.h"

namespace Ui {
class TF_Qcjz;
class TF_Qcjz_Add;
} // namespace Ui

class TF_Qcjz_Add : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Qcjz_Add(QWidget* parent = nullptr);
    ~TF_Qcjz_Add() override;
    // Mode "1" adds, "2" changes; the form is what the dialog shows.
    void start(bool change, const inventory::OpeningForm& form);
    const inventory::OpeningForm& form() const { return m_form; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Qcjz_Add* ui;
    bool m_change = false;
    inventory::OpeningForm m_form;
};

class TF_Qcjz : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Qcjz(QWidget* parent = nullptr);
    ~TF_Qcjz() override;
    enum List { Goods = 0, ClassGoods = 1, Stock = 2 };
    // How the menu opens it: without any warehouse the warehouse window instead.
    static int openForMenu();

    // "增加到仓库(F2)" on the focused goods of the visible tab.
    void btnAddClick();
    // "修改数量或成本价(F3)" on the focused stock row.
    void btnModiClick();
    // "删除该商品(&Y)".
    void deleteClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    QString warehouseSn() const;
    void reloadGoods();
    void reloadStock();
    void filterGoods();
    Ui::TF_Qcjz* ui;
    bool m_init = false;
};
