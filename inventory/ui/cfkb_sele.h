#pragma once
// "商品信息(商品拆分)" / "商品信息(商品捆绑)": cost, quantity and serials of one split or bundle line
// (a split line also its warehouse), for a goods just picked, a staged row, a line of the entry page
// or a line of a pending document.
#include "basewindow.h"
#include "core/cfkb.h"

class ListModel;

namespace Ui {
class TF_Cfkb_Sele;
}

class TF_Cfkb_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Cfkb_Sele(QWidget* parent = nullptr);
    ~TF_Cfkb_Sele() override;
    // warehouse: the picker's warehouse for a bundle's new or staged line; the line's own otherwise.
    void setTarget(inventory::Assembly kind, inventory::LineMode mode, qint64 rowId, const QString& goodsSn,
                   const QString& warehouse);

protected:
    void FormActivate() override;

private:
    void loadSerials();
    void btnTakeClick();
    void btnOKClick();
    void serialsChanged();

    Ui::TF_Cfkb_Sele* ui;
    ListModel* m_history;
    inventory::AssemblyLineEdit m_edit;
};
