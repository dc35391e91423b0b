#pragma once
// "商品销售统计": sales per line, goods, class (with its chart), supplier and customer over the
// ledger, with the filter dialog, the two advanced queries, the document view and the single-goods
// analysis.
#include "core/spxstj.h"
#include "statframe.h"
#include <QDialog>

namespace Ui {
class TF_Spxstj;
class TF_Spxstj_Cx;
class TF_Spxstj_Ghs;
class TF_Spxstj_Kh;
} // namespace Ui
class QComboBox;
class QLineEdit;
class QTableView;

class TF_Spxstj : public TStatWindow {
    Q_OBJECT
public:
    enum ListIndex {
        Lines,
        Goods,
        Classes,
        Suppliers,
        SupplierLines,
        Customers,
        CustomerLines,
        CustomerGoods
    };
    explicit TF_Spxstj(QWidget* parent = nullptr);
    ~TF_Spxstj() override;

    void btnSearch1Click();
    void btnSearch2Click();
    void btnSearch3Click();
    void setDjList();
    void setSubList();
    void setChartValue();
    void setKhChartValue();
    void prinDj();
    void openAnalysis();
    void exportShown();
    void printShown();
    // The parameters page 1, 2 or 3 asks its lists with.
    SourceParams pageParams(int page) const;
    // The same for the lower list of a party page, which names the party chosen above it.
    SourceParams detailParams(int page) const;
    QString supplierShown() const { return m_supplierDetail; }
    QString customerShown() const { return m_customerDetail; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void applyColumnRights() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int page() const;
    int shownList() const; // the list of the page shown, -1 for a chart
    void pageChanged(int page);
    void enterPartyPage(int page);
    // The pickers (spxstj_panels.cpp).
    void bindPanels();
    void showClassPanel(int page);
    void classChosen();
    void showPartyPanel(int page, bool filter);
    void partyPicked(int page);
    void allPartiesPicked(int page);
    void refillPartyPicker(int page);
    void clearParty(int page); // "全部供货商", "全部客户"
    void openFilter();
    void openAdvanced(int page);
    void searchPage(int page);
    Ui::TF_Spxstj* ui;
    bool m_activating = false;
    spxstj::SalesFilter m_filter;
    QString m_filterCustomer, m_filterWarehouse;
    QString m_classSn[3];
    QString m_supplierSn, m_customerSn;
    QString m_supplierDetail, m_customerDetail;
    spxstj::PartyFilter m_adv[2];
    int m_classPage = 1;
    ListModel* m_supplierPick = nullptr;
    ListModel* m_customerPick = nullptr;
};

// "过滤": warehouse, document kind, salesman and customer of page 1.
class TF_Spxstj_Cx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Spxstj_Cx(QWidget* parent = nullptr);
    ~TF_Spxstj_Cx() override;
    bool confirmed() const { return m_confirmed; }
    QString warehouseSn() const;
    QString warehouseText() const;
    spxstj::SalesFilter filter() const;
    QString customerSn() const { return m_customerSn; }

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pickCustomer();
    Ui::TF_Spxstj_Cx* ui;
    bool m_confirmed = false;
    QString m_customerSn;
    ListModel* m_customers;
};

// "高级查询" of the supplier and customer pages: region and party type.
class TStatAdvancedQuery : public TF_Base {
    Q_OBJECT
public:
    using TF_Base::TF_Base;
    spxstj::PartyFilter filter() const;

protected:
    void setUp(QComboBox* zone, QComboBox* type, QAbstractButton* ok, QAbstractButton* exit, bool suppliers);
    void FormActivate() override;

private:
    QComboBox* m_zone = nullptr;
    QComboBox* m_type = nullptr;
    bool m_suppliers = true;
};

class TF_Spxstj_Ghs : public TStatAdvancedQuery {
    Q_OBJECT
public:
    explicit TF_Spxstj_Ghs(QWidget* parent = nullptr);
    ~TF_Spxstj_Ghs() override;

private:
    Ui::TF_Spxstj_Ghs* ui;
};

class TF_Spxstj_Kh : public TStatAdvancedQuery {
    Q_OBJECT
public:
    explicit TF_Spxstj_Kh(QWidget* parent = nullptr);
    ~TF_Spxstj_Kh() override;

private:
    Ui::TF_Spxstj_Kh* ui;
};
