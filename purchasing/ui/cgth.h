#pragma once
// The purchase-return window "采购退货": the entry page of one new return to a supplier and the page
// of pending returns.
#include "core/cgth.h"
#include "docwindow.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

class TF_Cgth : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget* parent = nullptr);

    void openGridViewData() { reloadLines(); }
    void updateBottomJe();
    void searchPending();
    ListModel& pendingList() { return *m_pending; }
    ListModel& pendingLines() { return *m_pendingLines; }

    // ---- whole-document return, staged by the in/return query ----
    // Fills the entry page with what is left of the approved receipt: a fresh entry page first unless
    // this window asked for it (ModuleCode "cgth"), then the receipt's supplier, warehouse, buyer,
    // amounts and lines under this window's number. The next activation keeps the page; the save
    // marks the receipt as returned whole. The refusal is the caller's to show.
    Outcome takeWholeReturn(const QString& receiptNo);

protected:
    void FormActivate() override;
    QSqlQuery entryLines(const QString& docNo) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;

private:
    purchasing::PurchaseReturnHeader header() const;
    void build();
    void btnAddClick();
    void btnDeleClick();
    void btnSaveClick();
    void supplierEdited();
    void btnGhsOKClick();
    void setShspList();
    qint64 currentPendingId() const;
    void btnShDeleClick();
    void btnShAllClick();
    void btnShCheckClick();
    void btnShDelDocClick();

    QTabWidget* m_page;
    QLabel* m_number;
    QDateEdit* m_date;
    QLineEdit *m_supplier, *m_due, *m_received, *m_note, *m_invoiceNo, *m_invoiceAmount, *m_pendingSupplier,
        *m_pendingKey;
    QComboBox *m_warehouse, *m_user, *m_account;
    QWidget* m_supplierPanel;
    QTableView *m_grid, *m_supplierGrid, *m_pendingGrid, *m_pendingLinesGrid;
    QLabel *m_footer, *m_pendingParty;
    QPushButton *m_btnSave, *m_btnDele, *m_btnGhs, *m_btnShAll, *m_btnShCheck, *m_btnShDele;
    ListModel* m_suppliers;
    ListModel* m_pending;
    ListModel* m_pendingLines;
    // The whole-document return staged on the entry page.
    QString m_wholeSource;
    bool m_keepStaged = false;
};
