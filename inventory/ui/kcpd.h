#pragma once
// The stocktaking window "库存盘点": the entry page of a new stocktake, the pending stocktakes and the
// query of approved ones with the cancellations.
#include "core/kcpd.h"
#include "docwindow.h"
#include "pendingpage.h"

namespace Ui {
class TF_Kcpd;
}

// The stocktake the picker and the count editor serve: the entry's, or the pending one selected.
struct StocktakeContext {
    QString docNo, warehouse, date;
    bool pending = false;
};

class TF_Kcpd : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Kcpd(QWidget* parent = nullptr);
    ~TF_Kcpd() override;

    StocktakeContext context();
    // After the picker copied counted rows into the stocktake (the entry page's number may be new).
    void linesCopied(const QString& docNo, bool pending);
    ListModel& pendingList() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    ListModel& queryList(bool detail) { return detail ? *m_detail : *m_docs; }
    ListModel& queryLines() { return *m_queryLines; }

protected:
    void FormActivate() override;
    SourceRows entryLines(const QString& docNo) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;

private:
    void wireEntryPage();
    void buildPendingPage();
    void wireQueryPage();
    inventory::StocktakeHeader header() const;
    void fillHandlers();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSaveClick();
    void btnPrintClick();
    void openPicker(bool pending);
    void editCount(inventory::CountMode mode, qint64 rowId, const QString& goods);

    // The pending list without a search key.
    void searchPendingAnew();

    bool detailView() const;
    // False with a message on the detail table, where approvals are not cancelled.
    bool onDocsTable() const;
    void searchQuery();
    void showQueryLines();
    void btnCxViewClick();
    void btnCxUncheckClick();
    void btnCxBatchClick();
    void btnCxSerialClick();
    void btnCxPrintClick();

    Ui::TF_Kcpd* ui;
    ListModel* m_docs;
    ListModel* m_detail;
    ListModel* m_queryLines;
};
