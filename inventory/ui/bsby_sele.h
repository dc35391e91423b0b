#pragma once
// "商品信息(商品报损)" / "商品信息(商品报溢)": quantity, note, colour and serials of one loss or overflow
// line, for a new picked line, a picked line, an entry-page line or a line of a pending document,
// beside the goods' latest sales, the customer's quotations of it and its serials in stock.
#include "basewindow.h"
#include "core/bsby.h"

class ListModel;
class TQuoteList;

namespace Ui {
class TF_Bsby_Sele;
}

class TF_Bsby_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Bsby_Sele(QWidget* parent = nullptr);
    ~TF_Bsby_Sele() override;
    void setTarget(inventory::Adjust kind, inventory::LineMode mode, qint64 rowId, const QString& goodsSn,
                   const QString& warehouse);

protected:
    void FormActivate() override;

private:
    void loadSerials();
    void btnTakeClick();
    void btnOKClick();
    void serialsChanged();

    Ui::TF_Bsby_Sele* ui;
    ListModel* m_history;
    TQuoteList* m_quotes;
    inventory::AdjustLineEdit m_edit;
};
