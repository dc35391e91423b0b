#pragma once
// The sales window "商品销售": the entry page of one new sale and the page of pending sales.
#include "core/spxs.h"
#include "core/spxs_sele.h"
#include "docwindow.h"
#include "entryheader.h"
#include "pendingpage.h"
#include "picklists.h"
#include <QStyledItemDelegate>

namespace Ui {
class TF_Spxs;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;
class QPushButton;
class QTableView;
class TCustomerPanel;

// Where the pickers and line editors of the window put their lines (SubModuleCode "spxs" or "spxssh").
using SalesContext = EntryContext;

// The state text of a sale that still waits for approval.
inline const QString kUnapprovedText = QStringLiteral("未审核");

// Draws a cell of the pending grids in red while it reads as unapproved.
class SaleStateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The colour of the cell's text; invalid for the grid's own.
    QColor textColour(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class TF_Spxs : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Spxs(QWidget* parent = nullptr);
    ~TF_Spxs() override;

    // The context of the page SubModuleCode names.
    SalesContext context();
    // The new number when someone else holds the shown one (pickers before they copy).
    QString ownNumber() { return ownDocNo(); }
    void openGridViewData() { reloadLines(); }
    void updateBottomJe();
    void setShspList();
    void updateCheckShdjYfje();
    qint64 currentPendingId() const;
    ListModel& pendingList() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    // The variables of a print of the sale on the entry page.
    QList<QPair<QString, QString>> entryPrintVariables() const;
    // The right-click menus of the entry grid, the pending list and the pending lines; their
    // entries are enabled as they are about to show.
    QMenu* entryMenu() const { return m_entryMenu; }
    QMenu* pendingMenu() const { return m_pendingPage->menu(); }
    QMenu* pendingLinesMenu() const { return m_pendingPage->linesMenu(); }
    // The menu of "导入、导出".
    QMenu* importExportMenu() const { return m_importMenu; }

protected:
    void FormActivate() override;
    SourceRows entryLines(const QString& docNo) override;
    void scan(const QString& text) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;
    // While the customer panel shows, F5, F2 and Esc act on it instead of the window.
    void keyPressEvent(QKeyEvent* e) override;
    void FormClose() override;

private:
    sales::SaleHeader header() const;
    void fillWarehouses();
    void btnAddClick();
    void btnDjbzClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnPreviewClick();
    void btnExitClick() { close(); }
    void btnKhAddClick();
    void btnKhModiClick();
    void searchPending();
    void buildPendingPage();
    void editLine(sales::LineMode mode, qint64 rowId, const QString& goods);
    void buildMenus();
    void toggleBarcodePanel();
    void queueLineLabel();
    // The doors to the neighbouring dialogs (spxs_links.cpp).
    void buildLinks();
    void activateLinks();
    void btnUserClick();
    void btnHtClick();
    void btnShHtClick();
    // The online payment: "微信收款(F6)" and the payment dialog (spxs_wxfk.cpp).
    void addOnlinePayButton();
    void btnWxfkClick();
    // Gift lines and the workbook import and export of the lines (spxs_more.cpp).
    void installMoreCommands();
    void btnZpClick();
    void btnShZpClick();
    void importLines();
    void exportLines();

    Ui::TF_Spxs* ui;
    TCustomerPanel* m_customerPanel = nullptr;
    QMenu* m_entryMenu = nullptr;
    QLineEdit* m_pendingCustomer = nullptr;
    QLabel* m_lblShKh = nullptr;
    QMenu* m_importMenu = nullptr;
    QString m_printReturn = QStringLiteral("0");
    QPushButton* m_btnUser = nullptr;
    QPushButton* m_btnHt = nullptr;
    QLabel* m_lblHt = nullptr;
    QPushButton* m_btnShHt = nullptr;
    QPushButton* m_btnWxfk = nullptr;
};
