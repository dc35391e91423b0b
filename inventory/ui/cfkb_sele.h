#pragma once
// "商品信息(商品拆分)" / "商品信息(商品捆绑)": cost, quantity and serials of one split or bundle line
// (a split line also its warehouse), for a goods just picked, a staged row, a line of the entry page
// or a line of a pending document.
#include "basewindow.h"
#include "core/cfkb.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class ListModel;
class QWidget;

class TF_Cfkb_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Cfkb_Sele(QWidget* parent = nullptr);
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

    inventory::AssemblyLineEdit m_edit;
    QLabel *m_goods, *m_name, *m_spec, *m_unit, *m_maker, *m_color, *m_stock, *m_note, *m_preset,
        *m_presetCaption, *m_costCaption, *m_whCaption;
    QLineEdit *m_cost, *m_qty, *m_serialKey;
    QComboBox* m_warehouse;
    QPlainTextEdit* m_serials;
    QWidget* m_pickBox;
    QListWidget* m_available;
    QTableView* m_historyGrid;
    ListModel* m_history;
    QPushButton *m_ok, *m_exit;
};
