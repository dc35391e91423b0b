/*
 * Pairs a list of stock rows with a modal dialog that corrects the cost of one of them. The dialog
 * works on its own copy of a row, given through setRow, and reports the written cost through
 * newCost. Activating a row in the list runs the same slot as the edit button.
 */
#pragma once
// "商品均价修改": the stock rows with their cost price, corrected one at a time.
#include "listwindow.h"
#include "picklists.h"
#include "recorddialog.h"

namespace Ui {
class TF_Spjjxg;
class TF_Spjjxg_Modi;
} // namespace Ui

class TF_Spjjxg_Modi : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Spjjxg_Modi(QWidget* parent = nullptr);
    ~TF_Spjjxg_Modi() override;
    // The cost is text here, whereas newCost gives a Decimal.
    struct Row {
        qint64 id = 0;
        QString goodsSn, goodsName, warehouseName, cost;
    };
    void setRow(const Row& row) { m_row = row; }
    // The cost written by the last confirmation.
    Decimal newCost() const { return m_newCost; }

public slots:
    void FormActivate() override;
    void btnOKClick();

private:
    Ui::TF_Spjjxg_Modi* ui;
    Row m_row;
    Decimal m_newCost;
};

class TF_Spjjxg : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Spjjxg(QWidget* parent = nullptr);
    ~TF_Spjjxg() override;

public slots:
    void FormActivate() override;
    void btnSearch1Click();
    void btn_ModiClick();
    void btn_PrinClick();
    void btn_ExportClick();

protected:
    bool functionKey(int key) override;
    void rowActivated() override { btn_ModiClick(); }

private:
    Ui::TF_Spjjxg* ui;
    ComboItems m_warehouses;
    bool m_initialising = false;
};
