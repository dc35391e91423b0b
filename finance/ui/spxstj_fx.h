#pragma once
// "单品分析": one goods item's year, month and day figures (into the operator's scratch rows, gone
// again when the window closes) and its sold quantity per day or month as a line chart. The goods
// comes in PickedKey, its name in HandOverValue (or from the goods record).
#include "core/spxstjfx.h"
#include "statframe.h"

namespace Ui {
class TF_Spxstj_Fx;
}
class QLabel;

class TF_Spxstj_Fx : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Spxstj_Fx(QWidget* parent = nullptr);
    ~TF_Spxstj_Fx() override;
    // The opener writes the goods name here.
    QLabel* nameLabel() const;
    // Draws the chart of the mode chosen ("查询").
    void drawChart();
    bool monthly() const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void dailyMode();
    void monthlyMode();

    Ui::TF_Spxstj_Fx* ui;
    QString m_goods;
};
