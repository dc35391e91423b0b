#pragma once
// The purchase-return line editor "商品信息(采购退货)": price, quantity, tax, colour and the serial
// numbers of one line, with the goods' purchase history, the supplier's quotations and the serial
// numbers in stock in the return's warehouse.
#include "core/cgth_sele.h"
#include "listwindow.h"
#include "recorddialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class TF_Cgth_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget* parent = nullptr);
    // What the next opening edits (set by the opener with ModuleCode and PickedKey).
    void setTarget(const purchasing::ReturnLineTarget& t) { m_target = t; }

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool enterMovesOn(QWidget* focused) const override;

private:
    purchasing::LineValues values() const;
    void priceChanged();
    void taxPriceTyped();
    void serialsChanged();
    void loadSerials();
    void btnSerialsClick();
    void historyChosen();
    void quoteChosen();
    void btnOKClick();
    QLabel *m_sn, *m_name, *m_model, *m_unit, *m_maker, *m_colorLabel, *m_stock, *m_note;
    QLineEdit *m_price, *m_qty, *m_tax, *m_taxPrice, *m_serialKey;
    QLabel* m_percent;
    QComboBox* m_color;
    QPlainTextEdit* m_serials;
    QListWidget* m_stockSerials;
    QTabWidget* m_tabs;
    QTableView *m_historyGrid, *m_quoteGrid;
    ListModel* m_history;
    ListModel* m_quotes;
    purchasing::ReturnLineTarget m_target;
    bool m_opening = false;
};
