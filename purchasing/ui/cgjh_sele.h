#pragma once
// The purchase line editor "商品信息(采购进货)" and the aids the purchase line editors share.
#include "core/cgjh_sele.h"
#include "core/purchasehistory.h"
#include "gridcolumns.h"
#include "recorddialog.h"

class ListModel;
class QLabel;
class QLineEdit;
class QTableView;

namespace Ui {
class TF_Cgjh_Sele;
}

// The purchase line editors' aids: a double-clicked purchase-history row gives price and quantity,
// a quotation the price; either sets the tax rate to 0. False when no row is current.
bool TakeHistoryRow(const QTableView* grid, const ListModel& history, QLineEdit* price, QLineEdit* qty,
                    QLineEdit* tax);
bool TakeQuoteRow(const QTableView* grid, const ListModel& quotes, QLineEdit* price, QLineEdit* tax);
// Their goods facts: code, name, model, unit, maker, colour, note and the stock in the
// warehouse, into the labels in that order.
void ShowGoodsFacts(const GoodsFacts& g, const QList<QLabel*>& labels);
// Their grids: the goods' last purchase lines (core/purchasehistory.h) and the supplier's quotations.
QList<ColumnSpec> SupplierQuoteColumns();

class TF_Cgjh_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget* parent = nullptr);
    ~TF_Cgjh_Sele() override;
    // What the next opening edits (set by the opener with ModuleCode and PickedKey).
    void setTarget(const purchasing::LineTarget& t) { m_target = t; }
    // The row a new line or staged row went into; 0 when nothing was written.
    qint64 writtenRow() const { return m_written; }

protected:
    void FormActivate() override;

private:
    purchasing::LineValues values() const;
    void show(const purchasing::LineValues& v);
    void taxRule();
    void quantityChanged();
    void totalTyped();
    void taxPriceTyped();
    void serialsChanged();
    void historyChosen();
    void quoteChosen();
    void btnOKClick();
    void btnColorClick();
    void refillColours(const QString& select);
    Ui::TF_Cgjh_Sele* ui;
    ListModel* m_history;
    ListModel* m_quotes;
    purchasing::LineTarget m_target;
    purchasing::LineValues m_last_values;
    qint64 m_written = 0;
    bool m_opening = false;
    bool m_skipPriceOnce = false;
};
