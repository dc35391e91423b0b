#pragma once
// The price chooser "商品售价选择": the preset sale price and the five wholesale levels.
#include "decimal.h"
#include "recorddialog.h"

namespace Ui {
class TF_Price;
}

class TF_Price : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Price(QWidget* parent = nullptr);
    ~TF_Price() override;
    void setGoods(const QString& goodsSn, const QString& name);
    Decimal chosen() const { return m_chosen; }

protected:
    void FormActivate() override;

private:
    void choose(int level);
    Ui::TF_Price* ui;
    QString m_goods, m_name;
    QList<Decimal> m_levels;
    Decimal m_chosen;
};
