#pragma once
// The purchase-return window "采购退货": the entry page of one new return to a supplier and the page
// of pending returns.
#include "core/cgth.h"
#include "core/cgth_add.h"
#include "docwindow.h"
#include "pendingpage.h"

namespace Ui {
class TF_Cgth;
}
class QMenu;
class TSupplierPanel;

class TF_Cgth : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget* parent = nullptr);
    ~TF_Cgth() override;

    // The document the picker and the line editor serve: the entry page's (SubModuleCode "cgth") or
    // the pending return selected in the list ("cgthsh").
    purchasing::ReturnContext context();
    // The number the operator's lines went under when the picker had to draw a fresh one.
    void takeDocNo(const QString& no) { setDocNo(no); }
    void openGridViewData() { reloadLines(); }
    void updateBottomJe();
    void searchPending();
    // The lines of the focused pending return read again (the picker added some).
    void setShspList();
    ListModel& pendingList() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    ListModel& suppliers();
    QList<QPair<QString, QString>> entryPrintVariables() const;
    QMenu* entryMenu() const { return m_entryMenu; }
    QMenu* pendingMenu() const { return m_pendingPage->menu(); }

    // ---- whole-document return, staged by the in/return query ----
    // Fills the entry page with what is left of the approved receipt: a fresh entry page first unless
    // this window asked for it (ModuleCode "cgth"), then the receipt's supplier, warehouse, buyer,
    // amounts and lines under this window's number. The next activation keeps the page; the save
    // marks the receipt as returned whole. The refusal is the caller's to show.
    Outcome takeWholeReturn(const QString& receiptNo);

protected:
    void FormActivate() override;
    SourceRows entryLines(const QString& docNo) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FormCloseQuery() override;

private:
    purchasing::PurchaseReturnHeader header() const;
    void build();
    void buildMenus();
    void startDocument();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnPreviewClick();
    void btnWholeClick();
    void btnUserClick();
    void btnDjbzClick();
    void reloadSuppliers();
    // The columns of the entry lines; those of the pending lines carry the number.
    static QList<ColumnSpec> lineColumns(bool withNumber);

    // ---- pending page (cgth_pending.cpp) ----
    void buildPendingPage();
    PendingPageSpec pendingSpec();
    PendingPageHooks pendingHooks();
    void editLine(const QString& moduleCode, qint64 lineId, const QString& goods);

    Ui::TF_Cgth* ui;
    TSupplierPanel* m_supplierPanel = nullptr;
    TSupplierPanel* m_filterPanel = nullptr;
    QMenu* m_entryMenu = nullptr;
    // The whole-document return staged on the entry page.
    QString m_wholeSource;
    bool m_keepStaged = false;
};
