#pragma once
// "商品信息(商品报损)" / "商品信息(商品报溢)": quantity, note, colour and serials of one loss or overflow
// line, for a new picked line, a picked line, an entry-page line or a line of a pending document,
// beside the goods' latest sales, the customer's quotations of it and its serials in stock.
#include "basewindow.h"
#include "core/bsby.h"

class ListModel;
class QComboBox;
class QTabWidget;
class QTableView;
class TQuoteList;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TF_Bsby_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Bsby_Sele(QWidget* parent = nullptr);
    void setTarget(inventory::Adjust kind, inventory::LineMode mode, qint64 rowId, const QString& goodsSn,
                   const QString& warehouse);

protected:
    void FormActivate() override;

private:
    void loadSerials();
    void btnTakeClick();
    void btnOKClick();
    void serialsChanged();

    inventory::AdjustLineEdit m_edit;
    QLabel *m_goods, *m_name, *m_spec, *m_unit, *m_color, *m_maker, *m_note, *m_stock;
    QLineEdit *m_qty, *m_lineNote, *m_serialKey;
    QComboBox* m_colors;
    QPlainTextEdit* m_serials;
    QListWidget* m_available;
    QTabWidget* m_pages;
    QTableView* m_historyGrid;
    ListModel* m_history;
    TQuoteList* m_quotes;
    QPushButton *m_ok, *m_exit;
};
