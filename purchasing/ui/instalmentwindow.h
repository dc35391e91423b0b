#pragma once
// The window of goods received or shipped in instalments ("商品入库" / "商品出库"): the new document
// staged from an open purchase or sale, the pending documents, the approved ones with the
// cancellation of an approval, and the purchases or sales still open with "整单入库"/"整单出库" and
// the cancellation of their rest. TF_Cgrk and TF_Spck name their side.
//
// The entry page is the document base's (number by date, the operator's lines, the scan box, the
// close question); the pending page is the registry's pending page of the side's kind ("RK"/"CK").
#include "docwindow.h"
#include "instalmentquery.h"
#include "instalments.h"
#include "pendingpage.h"

class FloatPanel;

namespace Ui {
class TInstalmentWindow;
}

class TInstalmentWindow : public TDocumentWindow {
    Q_OBJECT
public:
    TInstalmentWindow(InstalmentSide side, QWidget* parent = nullptr);
    ~TInstalmentWindow() override;

    ListModel& pending() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    ListModel& approved() { return m_query->documents(); }
    ListModel& openSources() { return m_open->sources(); }
    TInstalmentQueryPage& queryPage() { return *m_query; }
    TOpenSourcesPage& openPage() { return *m_open; }
    FloatPanel& scanPanel() { return *m_scanPanel; }
    // Every page's list read again.
    void reload();
    // The new document's lines again, the header locked while it has some, the total.
    void openGridViewData() { reloadLines(); }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    SourceRows entryLines(const QString& docNo) override;
    void scan(const QString& text) override;
    void linesChanged() override;
    void saveFromClose() override { save(); }

private:
    bool inward() const { return m_side == InstalmentSide::Warehousing; }
    QString word() const; // "入库" / "出库"
    QString moduleCode() const { return inward() ? QStringLiteral("cgjh") : QStringLiteral("spck"); }
    QStringList partySearch() const;
    void outboundTexts();
    void wireEntryPage();
    void buildPendingPage();
    PendingPageHooks pendingHooks();
    void resetEntry();
    void wholeSource(const QString& source, const QString& warehouse, const QString& employee);
    void save();
    void addByChooser();
    void editLine();
    void deleteLine();
    void printEntry(bool preview);
    void partyEdited();
    void partyChosen();
    QString entryDate() const { return dateText(); }

    Ui::TInstalmentWindow* ui;
    InstalmentSide m_side;
    TInstalmentQueryPage* m_query = nullptr;
    TOpenSourcesPage* m_open = nullptr;
    ListModel* m_parties;
    FloatPanel* m_scanPanel = nullptr;
    QAction* m_editAfterScan = nullptr; // the panel's tick: the line editor opens on a scanned line
    QString m_partySn;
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
