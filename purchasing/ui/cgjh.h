#pragma once
// The purchase window "采购进货": the entry page of one new receipt and the page of pending receipts.
#include "core/cgjh.h"
#include "docwindow.h"
#include <QHash>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

// Where the picker and line editor of the window put their lines (SubModuleCode "cgjh" or "cgjhsh").
struct PurchaseContext {
    QString docNo;
    QString warehouseSn;
    QString supplierSn;
    QString date;
    qint64 pendingHeaderId = 0; // the pending receipt served; 0 for the entry page
};

class TF_Cgjh : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget* parent = nullptr);

    // The context of the page SubModuleCode names.
    PurchaseContext context();
    // The number to write lines under (another operator may hold the shown one).
    QString ownNumber() { return ownDocNo(); }
    void openGridViewData() { reloadLines(); }
    // The number the operator's lines were moved to by a routine that wrote them.
    void takeDocNo(const QString& no) { setDocNo(no); }
    void updateBottomJe();
    void setShspList();
    void searchPending();
    void updateCheckShdjYfje();
    qint64 currentPendingId() const;
    ListModel& pendingList() { return *m_pending; }
    ListModel& pendingLines() { return *m_pendingLines; }
    QList<QPair<QString, QString>> entryPrintVariables() const;
    QMenu* entryMenu() const { return m_entryMenu; }
    QMenu* importMenu() const { return m_importMenu; }
    QMenu* pendingMenu() const { return m_pendingMenu; }
    QMenu* pendingLinesMenu() const { return m_pendingLinesMenu; }
    // The goods picker for the page SubModuleCode names.
    void show_Add_Form();

protected:
    void FormActivate() override;
    QSqlQuery entryLines(const QString& docNo) override;
    void scan(const QString& text) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    void FormClose() override;

private:
    purchasing::PurchaseHeader header() const;
    void buildPages();
    void buildMenus();
    void btnAddClick();
    void btnNewClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnPreviewClick();
    void btnContractClick();
    void btnImportClick();
    void btnExportClick();
    void btnDjbzClick();
    void btnUserClick();
    void supplierEdited();
    void btnGhsOKClick();
    void btnGhsAddClick();
    void btnGhsModiClick();
    void reloadSuppliers();
    void pendingSupplierEdited();
    void btnShGhsOKClick();
    void allSuppliersToggled(bool on);
    void btnShAddClick();
    void btnShModiClick();
    void btnShDeleClick();
    void btnShCheckClick();
    void btnShAllClick();
    void btnShViewClick();
    void btnShDelDocClick();
    void btnShModiDateClick();
    void btnShExportClick();
    void btnShPrintClick();
    void btnShContractClick();
    void btnShSerialsClick();
    void toggleBarcodePanel();
    void queueLineLabel();
    void refreshPendingFooters();
    void editEntryLine(qint64 lineId, const QString& goods, const QString& moduleCode);

    QTabWidget* m_page;
    QLabel* m_number;
    QDateEdit* m_date;
    QLineEdit *m_supplier, *m_supplierKey, *m_barcode, *m_payable, *m_paid, *m_number2, *m_note, *m_invoiceNo,
        *m_invoiceAmount, *m_freight, *m_packing, *m_pendingSupplier, *m_pendingKey;
    QComboBox *m_warehouse, *m_user, *m_settle, *m_account;
    QCheckBox *m_noRepeat, *m_openEditor, *m_shopPays, *m_directIn;
    QWidget* m_supplierPanel;
    QWidget* m_pendingSupplierPanel;
    QTableView* m_pendingSupplierGrid;
    QCheckBox* m_allSuppliers;
    ListModel* m_pendingSuppliers;
    QWidget* m_barcodePanel;
    QTableView *m_grid, *m_supplierGrid, *m_pendingGrid, *m_pendingLinesGrid;
    QLabel *m_footer, *m_pendingFooter, *m_pendingLinesFooter, *m_contractLabel, *m_pendingParty;
    QHash<QString, QWidget*> m_named;
    ListModel* m_pending;
    ListModel* m_pendingLines;
    ListModel* m_suppliers;
    QMenu* m_entryMenu = nullptr;
    QMenu* m_importMenu = nullptr;
    QMenu* m_pendingMenu = nullptr;
    QMenu* m_pendingLinesMenu = nullptr;
};
