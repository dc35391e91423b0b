#pragma once
// "查找" of the stock query: stock by warehouse, supplier of the goods and a comparison of the stock
// with a whole number; its result replaces the stock page's rows.
#include "basewindow.h"
#include "core/kccx.h"
#include "listwindow.h"

namespace Ui {
class TF_Kccx_Cx;
}

class TF_Kccx_Cx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kccx_Cx(QWidget* parent = nullptr);
    ~TF_Kccx_Cx() override;
    const inventory::StockRows& result() const { return m_result; }
    QString warehouseCode() const;
    ListModel& suppliers() { return *m_suppliers; }

protected:
    void FormActivate() override;

private:
    void supplierPicked();
    void btnOKClick();

    Ui::TF_Kccx_Cx* ui;
    ListModel* m_suppliers;
    QString m_supplierSn;
    inventory::StockRows m_result;
};
