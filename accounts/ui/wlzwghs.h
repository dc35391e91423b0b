#pragma once
// "往来账务(供货商)": the supplier's documents and statement (page 1), what a supplier delivered per
// goods and per ledger row (page 2) and how the goods whose default supplier it is sold (page 3). It
// writes nothing; a payment against one document is the single-document dialog's.
#include "wlzwbase.h"

namespace Ui {
class TF_WlzwGhs;
}

class TF_WlzwGhs : public TCurrentAccounts {
    Q_OBJECT
public:
    explicit TF_WlzwGhs(QWidget* parent = nullptr);
    ~TF_WlzwGhs() override;

    void search2();
    void search3();
    void advancedQuery(int page);
    void printPage(int page);
    void exportPage(int page);
    QueryGrid& summary(int page) { return page == 1 ? m_summary2 : m_summary3; }
    QueryGrid& flow(int page) { return page == 1 ? m_flow2 : m_flow3; }
    QString goodsKeyword() const { return m_goodsKeyword; }

protected:
    void searchPage(int page) override;
    void partyPicked(int page, const QString& name) override;
    void applyColumnRights() override;

private:
    void enterPage(int page);
    void showPage(int page);
    SupplyQuery query(int page) const;
    Ui::TF_WlzwGhs* ui;
    QueryGrid m_summary2, m_flow2, m_summary3, m_flow3;
};
