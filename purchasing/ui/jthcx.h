#pragma once
// The purchase in/return query "进退货查询": approved receipts and purchase returns of a period as
// documents, as totals per goods and as ledger detail; viewing, printing and exporting them, the
// cancelling of an approval, the payment of one document, its contract and serials, and the
// whole-document return of a receipt into the purchase return window.
#include "core/jthcx.h"
#include "docsearch.h"
#include "querywindow.h"

namespace Ui {
class TF_Jthcx;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

class TF_Jthcx : public TQueryWindow {
    Q_OBJECT
public:
    explicit TF_Jthcx(QWidget* parent = nullptr);
    ~TF_Jthcx() override;

    // 0 documents, 1 totals per goods, 2 detail.
    int view() const;
    void setView(int v);
    // "", "cj", "ct", "qk"; searches.
    void setKind(const QString& kind);
    QString kind() const { return m_kind; }
    // The number of the current row of the active view; empty without one.
    QString currentNumber() const;
    ListModel& documents() { return page(0); }
    ListModel& documentLines() { return *m_docLines; }
    ListModel& goodsRows() { return *m_sumRows; }
    void search();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void build();
    Ui::TF_Jthcx* ui;
    purchasing::PurchaseQueryFilter filter() const;
    void showDocLines();
    void showGoodsRows();
    void btnViewClick();
    void btnAdvancedClick();
    void btnPrintClick();
    void btnWholeClick();
    void btnExportClick();
    void btnUnapproveClick();
    void btnPayClick();
    void btnContractClick();
    void btnSerialsClick();

    QStackedWidget* m_stack;
    QComboBox* m_view;
    QLineEdit* m_key;
    QLabel *m_docLabel, *m_sumLabel;
    ListModel *m_docLines, *m_sumRows;
    QTableView *m_docGrid, *m_docLinesGrid, *m_sumGrid, *m_sumRowsGrid, *m_detailGrid;
    QPushButton *m_btnPrint, *m_btnWhole, *m_btnUnapprove, *m_btnPay;
    QString m_kind;
    // The advanced search's filters: kept until a confirmed advanced search replaces them.
    DocSearchChoice m_adv;
};
