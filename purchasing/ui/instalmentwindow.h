#pragma once
// The window of goods received or shipped in instalments ("商品入库" / "商品出库"): the new document
// staged from an open purchase or sale, the pending documents, the approved ones with the
// cancellation of an approval, and the purchases or sales still open with "整单入库"/"整单出库" and
// the cancellation of their rest. TF_Cgrk and TF_Spck name their side.
#include "basewindow.h"
#include "instalmentquery.h"
#include "instalments.h"

class FloatPanel;
class ListModel;
class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

class TInstalmentWindow : public TF_Base {
    Q_OBJECT
public:
    TInstalmentWindow(InstalmentSide side, QWidget* parent = nullptr);

    QString docNo() const;
    ListModel& lines() { return *m_lines; }
    ListModel& pending() { return *m_pending; }
    ListModel& approved() { return m_query->documents(); }
    ListModel& openSources() { return m_open->sources(); }
    ListModel& pendingLines() { return *m_pendingLines; }
    TInstalmentQueryPage& queryPage() { return *m_query; }
    TOpenSourcesPage& openPage() { return *m_open; }
    FloatPanel& scanPanel() { return *m_scanPanel; }
    void reload();
    // The new document's lines again, the header locked while it has some, the total.
    void openGridViewData();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;

private:
    void wholeSource(const QString& source, const QString& warehouse, const QString& employee);
    void save();
    void deleteLine();
    void approveSelected();
    void approveAll();
    void approveShow(const ApprovalOutcome& a);
    QString word() const; // "入库" / "出库"

    // The new document's page and the pending page (instalmententry.cpp).
    QWidget* buildEntryPage();
    QWidget* buildPendingPage();
    void resetEntry();
    void updateBottomJe();
    void addByChooser();
    void editLine();
    void scanBarcode();
    void dateChanged();
    void printEntry(bool preview);
    void partyEdited();
    void partyChosen();
    void searchPending();
    void setShspList();
    void pendingAddLines();
    void pendingEditLine();
    void pendingDeleteLine();
    void pendingSerials();
    void viewPending();
    void deletePending();
    void printPendingList();
    void exportPending();
    QString pendingNo() const;
    QString entryDate() const;

    InstalmentSide m_side;
    QTabWidget* m_pages = nullptr;
    QLabel* m_no = nullptr;
    QComboBox* m_warehouse = nullptr;
    QComboBox* m_user = nullptr;
    QLineEdit* m_note = nullptr;
    QTableView *m_lineGrid = nullptr, *m_pendingGrid = nullptr;
    ListModel *m_lines = nullptr, *m_pending = nullptr;
    TInstalmentQueryPage* m_query = nullptr;
    TOpenSourcesPage* m_open = nullptr;
    QString m_partySn;

    QDateEdit* m_date = nullptr;
    QLineEdit *m_party = nullptr, *m_partyKey = nullptr, *m_barcode = nullptr, *m_pendingKey = nullptr;
    QLineEdit* m_total = nullptr;
    QLabel* m_pendingWarehouse = nullptr;
    QWidget* m_partyPanel = nullptr;
    QTableView *m_partyGrid = nullptr, *m_pendingLinesGrid = nullptr;
    ListModel *m_parties = nullptr, *m_pendingLines = nullptr;
    FloatPanel* m_scanPanel = nullptr;
    QAction* m_editAfterScan = nullptr; // the panel's tick: the line editor opens on a scanned line
    QString m_redatedFor; // the date the number was last drawn for
    bool m_resetting = false;
};

class TF_Cgrk : public TInstalmentWindow {
    Q_OBJECT
public:
    explicit TF_Cgrk(QWidget* parent = nullptr) : TInstalmentWindow(InstalmentSide::Warehousing, parent) {}
};

class TF_Spck : public TInstalmentWindow {
    Q_OBJECT
public:
    explicit TF_Spck(QWidget* parent = nullptr) : TInstalmentWindow(InstalmentSide::Outbound, parent) {}
};
