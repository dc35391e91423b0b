#pragma once
// The repair windows: the professional repair window "手机专业维修管理" with its registration
// dialogs, the after-sales window "手机售后维修管理", the charges dialog "添加维修费用及配件", the
// parts picker "选择维修配件" and the parts line dialog. Every rule lives in core/wxgl.h.
#include "basewindow.h"
#include "core/sjwx.h"
#include "core/wxgl.h"
#include "listmodel.h"
#include "statframe.h"

namespace Ui {
class TF_Wxgl;
class TF_Wxgl_WxSele;
class TF_Wxgl_BxSele;
class TF_Wxgl_WxdModi;
class TF_Wxgl_Cs;
class TF_Wxgl_Add;
class TF_Wxgl_Add2;
class TF_Wxgl_Sele;
class TF_Sjwx;
} // namespace Ui
class QComboBox;
class QLineEdit;
class QCheckBox;
class QTableView;
class Report;
class GoodsClassTree;

// Who opened the charges dialog, and the phone it shows.
struct RepairCaller {
    bool afterSales = false;
    QString orderNo;
    repair::SoldPhone sale; // the after-sales window's panel
};

// An amount typed or shown in a fee field, without its "¥".
Decimal RepairAmount(const QLineEdit* e);

// The repair-order print of an order with the unit of its warranty ("(天)" / "(月)").
Report RepairOrderReport(const QString& orderNo, const QString& unit);
void PreviewRepairOrder(QWidget* parent, const QString& orderNo, const QString& unit);

// The order commands both windows share; each asks its question and shows its refusal. True when
// the order changed.
bool RepairChargeOrder(const RepairCaller& caller);
bool RepairNotifyOrder(const QString& orderNo);
bool RepairPickUpOrder(const QString& orderNo);
bool RepairDeleteOrder(const QString& orderNo);

class TF_Wxgl : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Wxgl(QWidget* parent = nullptr);
    ~TF_Wxgl() override;
    // The order list of the current registration.
    void setWxd2();
    void queryRegistrations();
    QString currentRegistration() const;
    QString currentOrder() const;

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void tabChanged(int index);
    void queryDone();
    void setWxd4();
    void queryStat();
    void setHzbList();
    int statList() const;
    QString statOrder() const;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnCsClick();
    void btnWxClick();
    void btnOrderDeleClick();
    void btnNotifyClick();
    void btnPickUpClick();
    SourceParams tabParams(int tab) const;
    Ui::TF_Wxgl* ui;
    bool m_activating = false;
    int m_reg = 0, m_orders = 0, m_done = 0, m_parts = 0, m_statOrders = 0, m_summary = 0, m_detail = 0,
        m_statParts = 0;
};

// What the two registration dialogs share: the customer's contact, the phrase boxes, the appearance
// ticks, the fees, the shop, the handler.
class TRepairRegister : public TF_Base {
    Q_OBJECT
public:
    using TF_Base::TF_Base;

protected:
    struct Fields {
        QLineEdit *lxr, *tele, *address, *fdpj, *wgsm, *sn, *pjfy, *wxfy, *zje, *note;
        QComboBox *bx, *ck, *user, *bysj, *bjpz, *khsm, *gzms;
        QList<QCheckBox*> ticks;
    };
    void bindFields(const Fields& f);
    // Fills the lists; false (with the message shown) when there is no handler.
    bool fillLists(const QString& warrantyChoice);
    void takeCustomerContact(const QString& customerSn);
    repair::OrderInput orderInput(const QString& road, const QString& customerSn) const;
    bool enterMovesOn(QWidget*) const override { return true; }
    Fields m_f{};
};

class TF_Wxgl_WxSele : public TRepairRegister {
    Q_OBJECT
public:
    explicit TF_Wxgl_WxSele(QWidget* parent = nullptr);
    ~TF_Wxgl_WxSele() override;
    void btnSaveClick();

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showCustomers();
    void filterCustomers();
    void takeCustomer();
    Ui::TF_Wxgl_WxSele* ui;
    ListModel m_customers;
    QString m_customerSn;
};

class TF_Wxgl_BxSele : public TRepairRegister {
    Q_OBJECT
public:
    explicit TF_Wxgl_BxSele(QWidget* parent = nullptr);
    ~TF_Wxgl_BxSele() override;
    void btnSaveClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Wxgl_BxSele* ui;
};

class TF_Wxgl_WxdModi : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Wxgl_WxdModi(QWidget* parent = nullptr);
    ~TF_Wxgl_WxdModi() override;
    void btnSaveClick();

protected:
    void FormActivate() override;
    bool enterMovesOn(QWidget*) const override { return true; }

private:
    void fillColors();
    void fillUnits();
    Ui::TF_Wxgl_WxdModi* ui;
    QString m_no;
};

class TF_Wxgl_Cs : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Wxgl_Cs(QWidget* parent = nullptr);
    ~TF_Wxgl_Cs() override;

protected:
    void FormActivate() override;

private:
    void load();
    void btnDeleClick();
    Ui::TF_Wxgl_Cs* ui;
    ListModel m_rows;
};

class TF_Wxgl_Add : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Wxgl_Add(QWidget* parent = nullptr);
    ~TF_Wxgl_Add() override;
    // The parts list and the fees again (the picker calls it).
    void openGridViewData();
    bool saved() const { return m_saved; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;

private:
    bool save(bool ask);
    void barcodeEntered();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void recomputeParts();
    void recomputeTotal();
    QString currentLineId() const;
    Report report() const;
    Ui::TF_Wxgl_Add* ui;
    ListModel m_parts;
    bool m_saved = false;
    bool m_loading = false;
};

class TF_Wxgl_Add2 : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Wxgl_Add2(QWidget* parent = nullptr);
    ~TF_Wxgl_Add2() override;
    void btnOKClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool FormCloseQuery() override;

private:
    void loadGoods();
    void loadClassGoods();
    void loadSelected();
    void btnJoinClick();
    void btnModiClick();
    void btnDeleClick();
    Ui::TF_Wxgl_Add2* ui;
    GoodsClassTree* m_tree = nullptr;
    ListModel m_goods, m_classGoods, m_selected;
    bool m_confirmed = false;
};

class TF_Wxgl_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Wxgl_Sele(QWidget* parent = nullptr);
    ~TF_Wxgl_Sele() override;
    void btnOKClick();

protected:
    void FormActivate() override;
    bool enterMovesOn(QWidget* w) const override;

private:
    void recompute();
    void totalTyped();
    void filterSerials();
    void takeSerials();
    Ui::TF_Wxgl_Sele* ui;
    ListModel m_history, m_quotes;
    repair::LineEntry m_entry;
    bool m_shown = false;
};

class TF_Sjwx : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Sjwx(QWidget* parent = nullptr);
    ~TF_Sjwx() override;
    const repair::SoldPhone& sale() const { return m_sale; }
    void searchValue();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void serialSearch();
    void showSale();
    void queryDone();
    void setWxd4();
    QString currentOrder() const;
    Ui::TF_Sjwx* ui;
    repair::SoldPhone m_sale;
    QString m_listedSerial;
    int m_orders = 0, m_done = 0, m_parts = 0;
};
