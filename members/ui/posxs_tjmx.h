#pragma once
// "商品销售明细": the counter's receipt lines of the goods handed over in PickedKey, for a period and
// a cashier; a line's receipt prints again.
#include "statframe.h"
#include <QDate>

namespace Ui {
class TF_Posxs_Tjmx;
}

class TF_Posxs_Tjmx : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tjmx(QWidget* parent = nullptr);
    ~TF_Posxs_Tjmx() override;

    // The period the next opening starts with (set by the statistics window before it opens this one).
    static void setPeriod(const QDate& from, const QDate& to);
    QString goodsSn() const { return m_goodsSn; }
    void btnViewClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    Ui::TF_Posxs_Tjmx* ui;
    QString m_goodsSn;
};
