#pragma once
// "业务员销售统计": a salesman's sales and customer-return documents with their lines, the goods he
// sold with their lines, the sale lines, and his performance (with the amounts per customer, or as a
// chart). Read only.
#include "core/ywyxstj.h"
#include "statframe.h"

namespace Ui {
class TF_Ywyxstj;
class TF_Ywyxstj_Cx;
} // namespace Ui
class PartyPanel;

class TF_Ywyxstj_Cx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Ywyxstj_Cx(QWidget* parent = nullptr);
    ~TF_Ywyxstj_Cx() override;
    // The warehouse ("" for all), kind ("" for all) and customer chosen.
    QString warehouseSn() const;
    QString kind() const;
    QString customerSn() const;

protected:
    void FormActivate() override;

private:
    Ui::TF_Ywyxstj_Cx* ui;
    PartyPanel* m_party;
};

class TF_Ywyxstj : public TStatWindow {
    Q_OBJECT
public:
    enum ListNo { Docs = 0, DocLines, Goods, GoodsLines, Lines, Performance, Customers };
    explicit TF_Ywyxstj(QWidget* parent = nullptr);
    ~TF_Ywyxstj() override;

    // "统计(F2)" of the page shown.
    void search();
    void applyColumnRights() override;

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    SourceParams perfParams() const;
    QString salesman(bool performancePage) const;
    void enterPerformance();
    void showDocLines();
    void showGoodsLines();
    void showCustomers();
    void showPerformanceView();
    void btnFindClick();
    void btnViewClick();
    void btnPrintClick();
    void btnPrint2Click();

    Ui::TF_Ywyxstj* ui;
    bool m_init = false;
    ywyxstj::Filter m_filter;
};
