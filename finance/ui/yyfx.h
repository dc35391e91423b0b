#pragma once
// "营业分析": the sheet of a period's business for one warehouse or all, whose section headings open
// the windows behind each figure, and the daily and monthly course of purchases and sales as tables
// or bar charts. Read only; the figures come from finance/core/yyfx.
#include "core/yyfx.h"
#include "statframe.h"

namespace Ui {
class TF_Yyfx;
}
class Report;

class TF_Yyfx : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Yyfx(QWidget* parent = nullptr);
    ~TF_Yyfx() override;

    enum Lists { Daily, Monthly };
    // "统计(F2)" of the sheet, and "今日统计(F3)".
    void runSheet();
    void runToday();
    void runDaily();
    void runMonthly();
    // The sheet as printed: the layout with every label's text handed over.
    Report sheetReport() const;

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void tabChanged(int index);
    void drawChart(bool daily);
    void showChart(bool daily, bool chart);
    void openLink(const QString& windowClass, bool withOpenerCode);
    void printSheet();
    SourceParams dailyParams() const;
    QString fromMonth() const;
    QString toMonth() const;

    Ui::TF_Yyfx* ui;
    bool m_activating = false;
};
