#pragma once
// The line editor of the customer return "商品信息(销售退货)".
#include "core/xsth.h"
#include "listwindow.h"
#include "recorddialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

class TF_Xsth_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Sele(QWidget* parent = nullptr);
    void setTarget(const sales::LineTarget& t) { m_target = t; }

protected:
    void FormActivate() override;

private:
    sales::LineValues values() const;
    void recompute();
    void taxPriceTyped();
    void btnOKClick();
    void btnTakeClick();
    sales::LineTarget m_target;
    ListModel* m_serials;
    ListModel* m_history;
    ListModel* m_quotes;
    QLabel *m_goods, *m_stock;
    QLineEdit *m_price, *m_qty, *m_tax, *m_taxPrice, *m_retail, *m_serialKey;
    QComboBox* m_color;
    QPlainTextEdit* m_memo;
    QTableView* m_serialGrid;
    bool m_opening = false;
};
