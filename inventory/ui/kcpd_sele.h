#pragma once
// "盘点商品设置": the counted quantity and serials of one goods item, for a new counted row of the
// picker, a counted row, a line of the entry being made or a line of a pending stocktake.
#include "basewindow.h"
#include "core/kcpd.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TF_Kcpd_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kcpd_Sele(QWidget* parent = nullptr);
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
    QLabel *m_goodsSn, *m_goodsName, *m_spec, *m_unit, *m_color, *m_maker, *m_stock, *m_note;
    QLineEdit* m_qty;
    QLineEdit* m_serialKey;
    QPlainTextEdit* m_serials;
    QListWidget* m_available;
    QPushButton *m_ok, *m_exit, *m_take;
};
