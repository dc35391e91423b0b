#pragma once
// "当前库存查询": stock per goods item, stock at the end of a past day, the goods catalogue and the
// serials in stock. Read only; the tools it opens (movement detail, stock check, average cost,
// serial settings) are windows of their own.
#include "core/kccx.h"
#include "querywindow.h"

namespace Ui {
class TF_Kccx;
}
class QTreeWidget;
class GoodsClassTree;

class TF_Kccx : public TQueryWindow {
    Q_OBJECT
public:
    explicit TF_Kccx(QWidget* parent = nullptr);
    ~TF_Kccx() override;

    // The stock page's query ("查询(F2)").
    void btnCx1Click();
    // The find dialog's result replaces the stock page's rows.
    void showFindResult(const inventory::StockRows& rows, const QString& warehouseSn);
    // Whether the stock page draws the row red (stock below the minimum, all warehouses only).
    bool rowBelowMinimum(int row) const;

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void btnAllClick();
    void btnFindClick();
    void btnDetailClick();
    void btnCheckClick();
    void btnAvgClick();
    void btnPrintClick();
    void btnSearch1Click();
    void btnSearch4Click();
    void reloadCatalogue();
    void pageChanged(int page);
    void classChosen();
    void applyRights();
    QString currentStockText(const QString& field) const;

    Ui::TF_Kccx* ui;
    bool m_init = false;
    QString m_classSn;        // the class panel's choice for pages 1 and 2
    GoodsClassTree* m_classTree = nullptr;     // the class panel
    GoodsClassTree* m_catalogueTree = nullptr; // the class tree of page 3
    QString m_catalogueClass; // the class clicked on page 3
};
