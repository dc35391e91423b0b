#pragma once
// "库存报损查询" / "库存报溢查询": the warehouse, handler and stocktake-only filters of the loss and
// overflow query page.
#include "basewindow.h"
#include "core/bsby.h"

namespace Ui {
class TF_Bsby_Cx;
}

class TF_Bsby_Cx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Bsby_Cx(QWidget* parent = nullptr);
    ~TF_Bsby_Cx() override;
    // The query page's kind, set before each showing: it names the captions.
    void setKind(inventory::Adjust kind);
    // The chosen codes; "-1" for no filter.
    QString warehouseCode() const;
    QString userCode() const;
    bool stocktakeOnly() const;

protected:
    void FormActivate() override;

private:
    Ui::TF_Bsby_Cx* ui;
    inventory::Adjust m_kind = inventory::Adjust::Loss;
};
