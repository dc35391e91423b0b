#pragma once
// "商品信息(库存调拨)": quantity, unit price, colour and serials of one transfer line, for a new picked
// line, a picked line, an entry-page line or a line of a pending transfer.
#include "basewindow.h"
#include "core/kcdb.h"

namespace Ui {
class TF_Kcdb_Sele;
}

class TF_Kcdb_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kcdb_Sele(QWidget* parent = nullptr);
    ~TF_Kcdb_Sele() override;
    // The row to edit (0 for a new picked line), its goods and the out-warehouse its serials leave.
    void setTarget(inventory::LineMode mode, qint64 rowId, const QString& goodsSn, const QString& outWarehouse);

protected:
    void FormActivate() override;
    bool enterMovesOn(QWidget* focused) const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void loadSerials();
    void btnTakeClick();
    void btnOKClick();
    void serialsChanged();

    Ui::TF_Kcdb_Sele* ui;
    inventory::LineEdit m_edit;
};
