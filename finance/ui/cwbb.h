#pragma once
// "财务报表管理": who owes what with the entries behind one party, the operating statement, the
// balance sheet of one day and the financial charts. The figures come from finance/core/cwbb.
#include "core/cwbb.h"
#include "statframe.h"

namespace Ui {
class TF_Cwbb;
}

class TF_Cwbb : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Cwbb(QWidget* parent = nullptr);
    ~TF_Cwbb() override;

    enum Lists { Parties, Entries, Statement, StatementEntries, Sheet };
    void searchParties();
    void showEntries();
    void runStatement();
    void runSheet();
    void showChart(int entry);
    void runMonthly();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void FormClose() override;

private:
    void tabChanged(int index);
    void statementClicked(const QModelIndex& index);
    void drawMonthly();
    void printCurrent();
    void exportCurrent();
    QString fromText(int which) const;
    Ui::TF_Cwbb* ui;
    bool m_activating = false;
    QString m_partySn, m_partyName;
    bool m_partySupplier = false;
    StatementDetail m_detail;
    QList<MonthFigure> m_months;
    QString m_chartTitle;
};
