#pragma once
// "客户借货管理": the entry page of a new borrowing, the page of pending borrowings and the borrowing
// query, from which lent lines are returned or turned into a sale.
#include "core/khjh.h"
#include "docwindow.h"
#include "listwindow.h"

namespace Ui {
class TF_Khjhgl;
class TF_Khjhgl_Query;
}
class QLabel;
class QMenu;
class TCustomerPanel;
class TPendingPage;
class QTableView;

// Where the picker and the line dialog put their lines (SubModuleCode "khjh" or "khjhsh").
struct BorrowContext {
    QString docNo;
    QString warehouseSn;
    QString customerSn;
    QString date;
    qint64 pendingHeaderId = 0; // the pending borrowing served; 0 for the entry page
};

class TF_Khjhgl : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Khjhgl(QWidget* parent = nullptr);
    ~TF_Khjhgl() override;

    BorrowContext context();
    QString ownNumber() { return ownDocNo(); }
    void openGridViewData() { reloadLines(); }
    void setShspList();
    ListModel& pendingList();
    ListModel& pendingLines();
    ListModel& documents() { return *m_docs; }
    ListModel& documentLines() { return *m_docLines; }
    ListModel& details() { return *m_details; }
    QMenu* pendingMenu() const;
    QMenu* presetMenu() const { return m_presetMenu; }
    // The query page's customer (apart from the entry page's CurCustomerSn); empty: all customers.
    QString queryCustomer() const { return m_queryCustomer; }

protected:
    void FormActivate() override;
    SourceRows entryLines(const QString& docNo) override {
        return RowsOfQuery(sales::BorrowEntryLines(docNo));
    }
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    sales::BorrowHeader header() const;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPrintClick();
    void btnSaveClick();
    void editLine(sales::BorrowLineTarget target, qint64 rowId, const QString& goods);
    // pending page
    void buildPendingPage(const QList<ColumnSpec>& columns, const QList<ColumnSpec>& lineColumns);
    void searchPending();
    // query page
    void wireQueryPage();
    void resetQuery();
    void searchQuery();
    void viewChanged();
    bool detailView() const;
    void cxCustomerEdited();
    void btnCxKhOKClick();
    void allCustomersToggled(bool on);
    void loadDocumentLines();
    void btnCxUnCheckClick();
    void btnCxHhClick();
    void btnCxXsClick();
    void btnCxViewClick();
    void btnCxPrintClick();
    void btnCxExportClick();
    void btnCxXlhClick();
    void settleLine(bool sale);
    void previewStored(const QString& docNo);
    void refreshFooters();
    Ui::TF_Khjhgl* ui;
    // The page "借货查询", a form of its own (khjhgl_query.ui).
    Ui::TF_Khjhgl_Query* uiQuery;
    TCustomerPanel* m_customerPanel = nullptr;
    ListModel *m_docs, *m_docLines, *m_details, *m_cxCustomers;
    QLabel* m_lblShKh = nullptr;
    QMenu* m_presetMenu = nullptr;
    QString m_queryCustomer;
};
