#pragma once
// The stock maintenance tools opened from the current stock query: the stock check with its
// recalculation and synchronisation dialogs, the average-cost edit and the serial settings.
#include "basewindow.h"
#include "core/stocktools.h"
#include "listwindow.h"

namespace Ui {
class TF_kccx_Hd;
class TF_Kccx_Js;
class TF_Kccx_Tb;
class TF_Kccx_Jj;
class TF_Kccx_Ch;
} // namespace Ui
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "库存核对": the stock rows whose figure differs from the ledger balance.
class TF_kccx_Hd : public TF_Base {
    Q_OBJECT
public:
    explicit TF_kccx_Hd(QWidget* parent = nullptr);
    ~TF_kccx_Hd() override;
    ListModel& list() { return *m_model; }
    void btnSearchClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    Ui::TF_kccx_Hd* ui;
    void btnRecalcClick();
    void btnSyncClick();
    ListModel* m_model;
    QTableView* m_grid;
    QLineEdit* m_key;
    QComboBox* m_ck;
    QLabel* m_footer;
    QPushButton* m_sync;
    QPushButton* m_export;
};

// "重新计算结存数据".
class TF_Kccx_Js : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kccx_Js(QWidget* parent = nullptr);
    ~TF_Kccx_Js() override;

protected:
    void FormActivate() override;

private:
    Ui::TF_Kccx_Js* ui;
    void btnOKClick();
    QDateEdit* m_date;
    QComboBox* m_ck;
};

// "库存同步" over the stock check's list as it is filtered.
class TF_Kccx_Tb : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kccx_Tb(QWidget* parent = nullptr);
    ~TF_Kccx_Tb() override;
    void setFilter(const QString& warehouseSn, const QString& keyword);

protected:
    void FormActivate() override;

private:
    Ui::TF_Kccx_Tb* ui;
    void btnOKClick();
    QComboBox* m_way;
    QString m_warehouse, m_keyword;
};

// "修改当前库存均价": PickedKey the goods, ContextCode the warehouse ("-1" all), HandOverValue the
// average shown.
class TF_Kccx_Jj : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kccx_Jj(QWidget* parent = nullptr);
    ~TF_Kccx_Jj() override;

protected:
    void FormActivate() override;

private:
    Ui::TF_Kccx_Jj* ui;
    void btnOKClick();
    QLabel *m_sn, *m_name, *m_ck, *m_avg;
    QLineEdit* m_price;
    QString m_goods, m_warehouse;
};

// "串号设置": PickedKey the serial row's id.
class TF_Kccx_Ch : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kccx_Ch(QWidget* parent = nullptr);
    ~TF_Kccx_Ch() override;

protected:
    void FormActivate() override;

private:
    Ui::TF_Kccx_Ch* ui;
    void btnOKClick();
    QList<QLabel*> m_info;
    QComboBox* m_choice;
    QString m_rowId;
};
