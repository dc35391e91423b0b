#pragma once
// The purchase window "采购进货": the entry page of one new receipt and the page of pending receipts.
#include "core/cgjh.h"
#include "docwindow.h"
#include "pendingpage.h"

namespace Ui {
class TF_Cgjh;
}
class QMenu;
class FloatPanel;
class TSupplierPanel;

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
    ~TF_Cgjh() override;

    // The context of the page SubModuleCode names.
    PurchaseContext context();
    // The number to write lines under (another operator may hold the shown one).
    QString ownNumber() { return ownDocNo(); }
    void openGridViewData() { reloadLines(); }
    // The number the operator's lines were moved to by a routine that wrote them.
    void takeDocNo(const QString& no) { setDocNo(no); }
    void updateBottomJe();
    ListModel& pendingList() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    QList<QPair<QString, QString>> entryPrintVariables() const;
    // The right-click menus of the entry grid, the pending list and the pending lines, the import and
    // export menu of "添加合同" and the menu of the barcode panel.
    QMenu* entryMenu() const { return m_entryMenu; }
    QMenu* importMenu() const { return m_importMenu; }
    QMenu* pendingMenu() const { return m_pendingPage->menu(); }
    QMenu* pendingLinesMenu() const { return m_pendingPage->linesMenu(); }
    QMenu* barcodeMenu() const { return m_barcodeMenu; }
    // The goods picker for the page SubModuleCode names.
    void show_Add_Form();

protected:
    void FormActivate() override;
    SourceRows entryLines(const QString& docNo) override;
    void scan(const QString& text) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose() override;

private:
    // The columns of both line grids.
    static QList<ColumnSpec> lineColumns();
    purchasing::PurchaseHeader header() const;
    void buildMenus();
    void buildPanels();
    void showRights();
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
    void buildSupplierPanel();
    void reloadSuppliers();
    void toggleBarcodePanel();
    void queueLineLabel();
    void editEntryLine(qint64 lineId, const QString& goods, const QString& moduleCode);

    // ---- pending page (cgjh_pending.cpp) ----
    void buildPendingPage();
    PendingPageSpec pendingSpec() const;
    PendingPageHooks pendingHooks();
    void allSuppliersToggled(bool on);
    void btnShContractClick();

    Ui::TF_Cgjh* ui;
    TSupplierPanel* m_supplierPanel = nullptr;
    TSupplierPanel* m_filterPanel = nullptr;
    FloatPanel* m_barcodePanel = nullptr;
    FloatPanel* m_accountPanel = nullptr;
    QMenu* m_entryMenu = nullptr;
    QMenu* m_importMenu = nullptr;
    QMenu* m_barcodeMenu = nullptr;
    QAction* m_noRepeat = nullptr;
    QAction* m_openEditor = nullptr;
};
