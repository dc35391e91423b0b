#pragma once
// The window of goods received or shipped in instalments ("商品入库" / "商品出库"): the new document
// staged from an open purchase or sale, the pending documents, the approved ones with the
// cancellation of an approval, and the purchases or sales still open with "整单入库"/"整单出库" and
// the cancellation of their rest. TF_Cgrk and TF_Spck name their side.
#include "basewindow.h"
#include "instalmentquery.h"
#include "instalments.h"

class ListModel;
class QComboBox;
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
    TInstalmentQueryPage& queryPage() { return *m_query; }
    TOpenSourcesPage& openPage() { return *m_open; }
    void reload();

protected:
    void FormActivate() override;

private:
    void wholeSource(const QString& source, const QString& warehouse, const QString& employee);
    void save();
    void deleteLine();
    void approveSelected();
    void approveAll();
    void approveShow(const ApprovalOutcome& a);
    QString word() const; // "入库" / "出库"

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
