#pragma once
// "POS 销售排行": the counter's business of a period ranked by goods, by cashier and by goods class,
// as a table and as a bar or pie chart. Each page keeps its own period and filter.
#include "statframe.h"

namespace Ui {
class TF_Posxs_Ph;
}
class QChartView;

class TF_Posxs_Ph : public TStatWindow {
    Q_OBJECT
public:
    enum Page { Goods = 0, Cashier = 1, Class = 2 };
    explicit TF_Posxs_Ph(QWidget* parent = nullptr);
    ~TF_Posxs_Ph() override;

    // The page's search ("查询(F2)").
    void search(int page);
    // The page's chart as drawn now (null before the first drawing).
    QChartView* chartView(int page) const;
    // The class panel's choice ("确定" or a double click).
    void chooseClass();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void applyColumnRights() override;

private:
    void resetPage(int page);
    void drawChart(int page);
    void print(int page);
    QString pageFilter(int page) const;
    QStringList periodLines(int page) const;
    QString from(int page) const;
    QString to(int page) const;

    Ui::TF_Posxs_Ph* ui;
    bool m_init = false;
    QString m_classSn; // the class chosen in the panel; empty: every class
};
