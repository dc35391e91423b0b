#pragma once
// The stocktaking window "库存盘点": the entry page of a new stocktake, the pending stocktakes and the
// query of approved ones with the cancellations.
#include "core/kcpd.h"
#include "docwindow.h"
#include "pendingpage.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

// The stocktake the picker and the count editor serve: the entry's, or the pending one selected.
struct StocktakeContext {
    QString docNo, warehouse, date;
    bool pending = false;
};

class TF_Kcpd : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Kcpd(QWidget* parent = nullptr);

    StocktakeContext context();
    // After the picker copied counted rows into the stocktake (the entry page's number may be new).
    void linesCopied(const QString& docNo, bool pending);
    ListModel& pendingList() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    ListModel& queryList(bool detail) { return detail ? *m_detail : *m_docs; }
    ListModel& queryLines() { return *m_queryLines; }

protected:
    void FormActivate() override;
    QSqlQuery entryLines(const QString& docNo) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;

private:
    QWidget* buildEntryPage();
    QWidget* buildPendingPage();
    QWidget* buildQueryPage();
    inventory::StocktakeHeader header() const;
    void fillHandlers();
    void btnUserClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSaveClick();
    void btnPrintClick();
    void openPicker(bool pending);
    void editCount(inventory::CountMode mode, qint64 rowId, const QString& goods);

    void searchPending();

    bool detailView() const;
    void searchQuery();
    void showQueryLines();
    void btnCxViewClick();
    void btnCxUncheckClick();
    void btnCxBatchClick();
    void btnCxSerialClick();
    void btnCxPrintClick();

    QTabWidget* m_pages;
    // entry page
    QDateEdit* m_date;
    QLabel *m_number, *m_footer1, *m_heldTotal, *m_countedTotal;
    QComboBox *m_warehouse, *m_user;
    QLineEdit* m_note;
    QTableView* m_entryGrid;
    QPushButton *m_add, *m_modi, *m_dele, *m_print, *m_save, *m_exit, *m_userButton;
    // pending page
    TPendingPage* m_pendingPage = nullptr;
    // query page
    ListModel* m_docs;
    ListModel* m_detail;
    ListModel* m_queryLines;
    QTableView *m_docsGrid, *m_detailGrid, *m_queryLinesGrid;
    QDateEdit *m_from, *m_to;
    QLineEdit* m_cxKey;
    QLabel *m_cxKeyLabel, *m_footerCx;
    QRadioButton *m_rbDocs, *m_rbDetail;
    QPushButton *m_uncheck, *m_batch;
};
