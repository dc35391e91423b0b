#pragma once
// The customer-return window "顾客退货": the entry page of one new return and the page of pending
// returns.
#include "core/xsth.h"
#include "docwindow.h"
#include "entryheader.h"
#include "pendingpage.h"

namespace Ui {
class TF_Xsth;
}
class TCustomerPanel;

// Where the picker and the line editor put their lines (SubModuleCode "xsth" or "xsthsh").
using ReturnContext = EntryContext;

class TF_Xsth : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Xsth(QWidget* parent = nullptr);
    ~TF_Xsth() override;

    ReturnContext context();
    QString ownNumber() { return ownDocNo(); }
    ListModel& pendingList() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    // A whole-document return chosen in the query: the header filled from the sale, its lines copied
    // under the shown number.
    void takeWholeReturn(const sales::WholeReturnFill& fill);
    void searchPending();
    // A new entry page for a whole-document return started from the query: lists filled, number drawn.
    void freshDocument();

protected:
    void FormActivate() override;
    SourceRows entryLines(const QString& docNo) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool FormCloseQuery() override;
    // Entering the amounts shows the account panel; entering the other header fields hides it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillLists();
    void btnAddClick();
    void btnWholeClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSaveClick();
    void btnPreviewClick();
    void btnPrintClick();
    // The entry page's return as printed: the header variables of the template.
    QList<QPair<QString, QString>> entryPrintVariables() const;
    // The header as the entry page shows it (the save and the print).
    sales::ReturnHeader header() const;
    void btnKhModiClick();
    void reloadCustomers();
    // The page of pending returns (xsth_pending.cpp).
    void buildPendingPage();
    PendingPageSpec pendingSpec();
    PendingPageHooks pendingHooks();
    void editLine(sales::LineMode mode, qint64 rowId, const QString& goods);

    void pendingCustomerOK();

    Ui::TF_Xsth* ui;
    ListModel* m_pendingCustomers;
    TCustomerPanel* m_customerPanel = nullptr;
    bool m_whole = false; // the header was filled by a whole-document return
};
