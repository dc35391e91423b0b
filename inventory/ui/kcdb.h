#pragma once
// The transfer window "库存调拨": the entry page of a new transfer, the pending transfers and the query
// of approved ones.
#include "core/kcdb.h"
#include "docwindow.h"
#include "pendingpage.h"

namespace Ui {
class TF_Kcdb;
}
class FloatPanel;
class QAction;
class QComboBox;
class QMenu;
class QTableView;

// The document the picker and the line editor serve (SubModuleCode "kcdb" or "kcdbsh").
struct TransferContext {
    QString docNo, outWarehouse, date;
    bool pending = false;
};

class TF_Kcdb : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Kcdb(QWidget* parent = nullptr);
    ~TF_Kcdb() override;

    TransferContext context();
    void openGridViewData() { reloadLines(); }
    // After the picker copied lines onto the entry page.
    void linesCopied(const QString& docNo);
    ListModel& pendingList() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    ListModel& queryList(int table) { return *m_query[table]; }
    ListModel& queryLines() { return *m_queryLines; }
    FloatPanel& scanPanel() { return *m_scanPanel; }
    QMenu* pendingMenu() const { return m_pendingPage->menu(); }
    // The advanced query's filters (empty: none).
    void setQueryFilter(const QString& out, const QString& in, const QString& user);
    void searchQuery();

protected:
    void FormActivate() override;
    SourceRows entryLines(const QString& docNo) override;
    void scan(const QString& text) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;

private:
    inventory::TransferHeader header() const;
    void fillHandlers(const QString& keep);
    void btnUserClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSaveClick();
    void printEntry(bool preview);
    void toggleBarcodePanel();
    void editLine(inventory::LineMode mode, qint64 rowId, const QString& goods);

    // ---- the columns, the pending page and the query page (kcdb_pages.cpp) ----
    static QList<ColumnSpec> entryColumns();
    void searchPending();
    void buildPendingPage();
    void buildQueryPage();
    void queryPageShown();

    int queryTable() const;
    void tableChosen();
    void showQueryLines();
    QString currentQueryNo() const;
    void btnCxAdvClick();
    void btnCxViewClick();
    void btnCxUncheckClick();
    void btnCxPrintClick();
    void btnCxExportClick();
    void btnCxSerialClick();
    inventory::QueryFilter queryFilter() const;

    Ui::TF_Kcdb* ui;
    ListModel* m_query[3];
    ListModel* m_queryLines;
    QTableView* m_queryGrids[3];
    FloatPanel* m_scanPanel = nullptr;
    QAction* m_openEditor = nullptr; // the panel's tick: the line editor opens on a scanned line
    QString m_filterOut, m_filterIn, m_filterUser;
};
