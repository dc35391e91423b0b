#pragma once
// "往来账务(客户)": the customer's documents and statement (page 1), what customers bought per goods,
// per ledger row and per month (page 2) and consumption by customer type, region and lost customers
// (page 3). It writes nothing; a collection against one document is the single-document dialog's.
#include "recorddialog.h"
#include "wlzwbase.h"

namespace Ui {
class TF_WlzwKh;
class TF_WlzwKh_Cx;
} // namespace Ui

class TF_WlzwKh : public TCurrentAccounts {
    Q_OBJECT
public:
    explicit TF_WlzwKh(QWidget* parent = nullptr);
    ~TF_WlzwKh() override;

    // Page 2.
    void search2();
    void showGoodsRows();
    void advancedQuery();
    void print2();
    void export2();
    QString goodsKeyword() const { return m_goodsKeyword; }
    QueryGrid& goods2() { return m_goods; }
    QueryGrid& goodsRows2() { return m_goodsRows; }
    QueryGrid& flow2() { return m_flow; }
    void drawMonthlyChart();
    // Page 3.
    void searchType();
    void searchZone();
    void searchLost();
    void showTypeCustomers();
    void showZoneCustomers();
    void showLostRows();
    void print3();
    void export3();
    QueryGrid& typeGroups() { return m_type; }
    QueryGrid& typeCustomers() { return m_typeCustomers; }
    QueryGrid& zoneGroups() { return m_zone; }
    QueryGrid& zoneCustomers() { return m_zoneCustomers; }
    QueryGrid& lost() { return m_lost; }
    QueryGrid& lostRows() { return m_lostRows; }
    void drawGroupChart(bool zone);

protected:
    void searchPage(int page) override;
    void partyPicked(int page, const QString& name) override;
    void allPartiesPicked(int page) override;
    void applyColumnRights() override;

private:
    void enterPage(int page);
    void enterSubPage(int page);
    ConsumptionQuery consumption() const;
    Ui::TF_WlzwKh* ui;
    QueryGrid m_goods, m_goodsRows, m_flow;
    QueryGrid m_type, m_typeCustomers, m_zone, m_zoneCustomers, m_lost, m_lostRows;
};

// "客户消费情况高级查询" / "供货商供货情况高级查询": the goods keyword of the consumption pages.
class TAdvancedGoodsQuery : public TRecordDialog {
    Q_OBJECT
public:
    TAdvancedGoodsQuery(const QString& partyCaption, QWidget* parent);
    ~TAdvancedGoodsQuery() override;
    void prepare(const QString& from, const QString& to, const QString& party);
    QString goodsText() const;

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_WlzwKh_Cx* ui;
};

class TF_WlzwKh_Cx : public TAdvancedGoodsQuery {
    Q_OBJECT
public:
    explicit TF_WlzwKh_Cx(QWidget* parent = nullptr)
        : TAdvancedGoodsQuery(QStringLiteral("客户名称："), parent) {}
};

class TF_WlzwGhs_GhsGh : public TAdvancedGoodsQuery {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_GhsGh(QWidget* parent = nullptr)
        : TAdvancedGoodsQuery(QStringLiteral("供货商名称："), parent) {
        setObjectName(QStringLiteral("TF_WlzwGhs_GhsGh"));
        setWindowTitle(QStringLiteral("供货商供货情况高级查询"));
    }
};
