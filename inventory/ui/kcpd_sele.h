#pragma once
// "盘点商品设置": the counted quantity and serials of one goods item, for a new counted row of the
// picker, a counted row, a line of the entry being made or a line of a pending stocktake.
#include "basewindow.h"
#include "core/kcpd.h"

namespace Ui {
class TF_Kcpd_Sele;
}

class TF_Kcpd_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kcpd_Sele(QWidget* parent = nullptr);
    ~TF_Kcpd_Sele() override;
    // The row to edit (0 for a new counted row), its goods and the counted warehouse.
    void setTarget(inventory::CountMode mode, qint64 rowId, const QString& goodsSn, const QString& warehouse);

protected:
    void FormActivate() override;
    bool enterMovesOn(QWidget*) const override { return true; }

private:
    void loadSerials();
    void btnTakeClick();
    void btnOKClick();
    void serialsChanged();

    inventory::CountEdit m_edit;
    Ui::TF_Kcpd_Sele* ui;
};
