#pragma once
// The sales document query "销售退货查询": approved sales and returns as documents, goods summary,
// detail and a daily chart, and the serial search; un-approval, whole-document return, collection
// against one document, waybill and contract.
#include "core/xsdjcx.h"
#include "docsearch.h"
#include "querywindow.h"

class QChartView;

namespace Ui {
class TF_Xsdjcx;
}

class TF_Xsdjcx : public TQueryWindow {
    Q_OBJECT
public:
    explicit TF_Xsdjcx(QWidget* parent = nullptr);
    ~TF_Xsdjcx() override;

    // 0 documents, 1 summary, 2 detail, 3 chart.
    int view() const;
    void setView(int v);
    void setKind(const QString& kind); // "", "xs", "xt", "qk"; searches
    static QString kind();
    ListModel& docLines() { return *m_docLines; }
    ListModel& summaryRows() { return *m_sumRows; }
    ListModel& daily() { return *m_daily; }
    ListModel& serials() { return *m_serials; }
    QChartView* chart() const;
    // The chart's goods panel: the goods list and the goods taken (empty: all sales of the days).
    ListModel& chartGoods() { return *m_goods; }
    QString chartGoodsSn() const { return m_chartGoods; }
    void takeChartGoods();
    void search();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The pages over their column specs, the menus and the handlers (xsdjcx.cpp).
    void build();
    void bindPages();
    void bindMenus();
    sales::SalesQueryFilter filter() const;
    void showDocLines();
    void showSummaryRows();
    void rebuildChart();
    void viewChanged(int v);
    void serialTabShown(int tab);
    // The commands (xsdjcx_actions.cpp).
    // The number of the current row of the active list; empty without one.
    QString currentNumber() const;
    void btnViewClick();
    void btnPrintClick();
    void btnWholeClick();
    void btnExportClick();
    void btnUnapproveClick();
    void btnCollectClick();
    void btnExpressClick();
    void btnContractClick();
    void btnSerialsClick();
    void btnSerialPrintClick();
    void btnSerialExportClick();
    void searchSerials();
    void btnAdvancedClick();

    Ui::TF_Xsdjcx* ui;
    ListModel *m_docLines, *m_sumRows, *m_daily, *m_serials, *m_goods;
    QString m_chartGoods;
    // The advanced search's filters, cleared each time the window is shown.
    DocSearchChoice m_adv;
};
