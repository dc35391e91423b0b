#pragma once
// The loss and overflow window "商品报损/报溢": the entry page of a new loss or overflow, the pending
// documents of both kinds and the query of approved ones of one kind.
#include "bsby_add.h"
#include "core/bsby.h"
#include "docwindow.h"
#include "pendingpage.h"

namespace Ui {
class TF_Bsby;
}
class QLabel;
class QMenu;
class QRadioButton;
class QTableView;

class TF_Bsby : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Bsby(QWidget* parent = nullptr);
    ~TF_Bsby() override;

    AdjustContext context();
    void linesCopied(const QString& docNo);
    inventory::Adjust kind() const;
    ListModel& pendingList() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    ListModel& queryList(int table) { return *m_query[table]; }
    ListModel& queryLines() { return *m_queryLines; }
    QMenu* pendingMenu() const { return m_pendingPage->menu(); }
    void searchQuery();

protected:
    void FormActivate() override;
    SourceRows entryLines(const QString& docNo) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;

private:
    // The line columns of the pending page and of the query's documents.
    static QList<ColumnSpec> lineColumns();
    void wireEntryPage();
    void buildPendingPage();
    void kindChanged();
    void fillHandlers(const QString& keep);
    void btnUserClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSaveClick();
    void printEntry(bool preview);
    void editLine(inventory::Adjust kind, inventory::LineMode mode, qint64 rowId, const QString& goods,
                  const QString& warehouse);

    void searchPending();

    // ---- query page (bsby_query.cpp) ----
    void wireQueryPage();
    void queryPageShown();
    int queryTable() const;
    void showQueryLines();
    QString currentQueryNo() const;
    void btnCxViewClick();
    void btnCxUncheckClick();
    void btnCxPrintClick();
    void btnCxExportClick();
    void btnCxSerialClick();
    void btnCxFilterClick();
    inventory::AdjustFilter queryFilter() const;

    Ui::TF_Bsby* ui;
    // the query page's views (documents, totals, detail) and their grids
    QRadioButton* m_views[3];
    QTableView* m_queryGrids[3];
    ListModel* m_query[3];
    ListModel* m_queryLines;
    // The query dialog's filters: empty for none; reset whenever the query page is entered.
    QString m_filterWarehouse, m_filterUser;
    bool m_filterStocktake = false;
};
