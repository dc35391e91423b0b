#pragma once
// The sales window "商品销售": the entry page of one new sale and the page of pending sales.
#include "core/spxs.h"
#include "core/spxs_sele.h"
#include "docwindow.h"
#include "picklists.h"

namespace Ui {
class TF_Spxs;
}
class QComboBox;
class QTableView;

// Where the pickers and line editors of the window put their lines (SubModuleCode "spxs" or "spxssh").
struct SalesContext {
    QString docNo;
    QString warehouseSn;
    QString customerSn;
    QString date;
    qint64 pendingHeaderId = 0; // the pending sale served; 0 for the entry page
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
    ListModel& pendingList() { return *m_pending; }
    ListModel& pendingLines() { return *m_pendingLines; }
    // The variables of a print of the sale on the entry page.
    QList<QPair<QString, QString>> entryPrintVariables() const;

protected:
    void FormActivate() override;
    QSqlQuery entryLines(const QString& docNo) override;
    void scan(const QString& text) override;
    void linesChanged() override;
    void saveFromClose() override { btnSaveClick(); }
    bool functionKey(int key) override;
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
    void customerEdited();
    void btnKhOKClick();
    void searchPending();
    void btnShAddClick();
    void btnShModiClick();
    void btnShDeleClick();
    void btnShCheckClick();
    void btnShAllClick();
    void btnShViewClick();
    void btnShDelDocClick();
    void btnShModiDateClick();
    void btnShExportClick();
    void editLine(sales::LineMode mode, qint64 rowId, const QString& goods);

    Ui::TF_Spxs* ui;
    ListModel* m_pending;
    ListModel* m_pendingLines;
    ListModel* m_customers;
    QString m_printReturn = QStringLiteral("0");
};
