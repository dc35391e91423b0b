#pragma once
// "库存成本统计": month by month the recorded stock quantity and cost beside the month's purchases and
// sales, as a table and as a bar chart of the stock cost.
#include "basewindow.h"
#include "listwindow.h"

namespace Ui {
class TF_Kccb;
}
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QChartView;

class TF_Kccb : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kccb(QWidget* parent = nullptr);
    ~TF_Kccb() override;
    ListModel& list() { return *m_model; }
    void btnSearch1Click();
    // The bars as the chart shows them: month and stock cost, and the axis title.
    QList<QPair<QString, double>> chartBars() const;
    QString chartTitle() const;

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void btnPrintClick();
    Ui::TF_Kccb* ui;
    QSpinBox *m_year1, *m_month1, *m_year2, *m_month2;
    QComboBox* m_ck;
    QTabWidget* m_tabs;
    QTableView* m_grid;
    ListModel* m_model;
    QLabel* m_footer;
    QChartView* m_chart;
    QPushButton* m_print;
    bool m_init = false;
};
