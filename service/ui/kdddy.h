#pragma once
// The express waybill windows: the list "快递单打印", the entry "快递单信息设置" (also opened by the
// sales document query for a sale), the carrier list "快递公司管理" and "增加快递公司".
#include "basewindow.h"
#include "core/kdddy.h"
#include "listwindow.h"

namespace Ui {
class TF_Kdddy;
class TF_Kdddy_Sele;
class TF_Kdgs;
class TF_Kdgs_Add;
} // namespace Ui
class QComboBox;
class QTableWidget;

// The entry's modes, handed over in ModuleCode.
inline const QString kWaybillAddMode = QStringLiteral("kdddy_add");
inline const QString kWaybillModiMode = QStringLiteral("kdddy_modi");

class TF_Kdddy : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Kdddy(QWidget* parent = nullptr);
    ~TF_Kdddy() override;
    // The focused waybill of the list (the entry's "修改" reads it); id 0 when none.
    qint64 currentId() const;

public slots:
    void btnSearchClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnViewClick();
    void btnDesignClick();
    void btnExportClick();

protected:
    void FormActivate() override;
    void rowActivated() override;
    bool functionKey(int key) override;

private:
    bool summaryView() const;
    void applyView();
    void fillCarriers();
    Ui::TF_Kdddy* ui;
};

class TF_Kdddy_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kdddy_Sele(QWidget* parent = nullptr);
    ~TF_Kdddy_Sele() override;
    // The entry while it exists (the carrier list's "确定" refills its carriers), else null.
    static TF_Kdddy_Sele* shownEntry();
    // Refills the carrier list and selects the carrier (the carrier list's "确定").
    void fillCarriers(const QString& selectSn = QString());

public slots:
    void btnOKClick();
    void btnPrintClick();
    void btnRecentClick();
    void btnCustomerClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool enterMovesOn(QWidget* focused) const override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Waybill readFields() const;
    void showWaybill(const Waybill& w);
    void carrierChosen(int index);
    void filterRecent();
    void filterCustomers();
    void takeRecent();
    void takeCustomer();
    // The receiver's fields from a picked row.
    void showReceiver(const Receiver& x, const QString& zip);
    bool save();
    Ui::TF_Kdddy_Sele* ui;
    bool m_loading = false;
    bool m_printing = false;
    qint64 m_id = 0;
    QList<Receiver> m_recent, m_customers;
};

class TF_Kdgs : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Kdgs(QWidget* parent = nullptr);
    ~TF_Kdgs() override;

public slots:
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void btnDesignClick();

protected:
    void FormActivate() override;
    void rowActivated() override;

private:
    void load();
    Ui::TF_Kdgs* ui;
};

class TF_Kdgs_Add : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kdgs_Add(QWidget* parent = nullptr);
    ~TF_Kdgs_Add() override;

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Kdgs_Add* ui;
};
