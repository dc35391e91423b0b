#pragma once
// "库存调拨高级查询": out-warehouse, in-warehouse and handler filters of the transfer query page.
#include "basewindow.h"

namespace Ui {
class TF_Kcdb_Cx;
}

class TF_Kcdb_Cx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kcdb_Cx(QWidget* parent = nullptr);
    ~TF_Kcdb_Cx() override;
    // The chosen codes; "-1" for no filter.
    QString outCode() const;
    QString inCode() const;
    QString userCode() const;

protected:
    void FormActivate() override;

private:
    Ui::TF_Kcdb_Cx* ui;
};
