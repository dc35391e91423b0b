#pragma once
// "拆分/捆绑查询": the warehouse and the employee that narrow the query pages of the split and bundle
// window. Both buttons only close it; the opener reads the choice whichever way it closed.
#include "basewindow.h"

namespace Ui {
class TF_Cfkb_Cx;
}

class TF_Cfkb_Cx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Cfkb_Cx(QWidget* parent = nullptr);
    ~TF_Cfkb_Cx() override;
    void setWarehouseLabel(const QString& text);
    // The chosen codes; "-1" for the "all" items, "" without a choice.
    QString warehouse() const;
    QString user() const;

protected:
    void FormActivate() override;

private:
    Ui::TF_Cfkb_Cx* ui;
};
