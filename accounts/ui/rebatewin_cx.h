#pragma once
// The queries of saved price-protection and rebate documents of one side (supplier or customer), on
// the pending page of the document windows: listed by period, party or number and kind, viewed
// through their templates, printed as a list, exported, and deleted whole with their postings
// reversed. The window adds the period, the kind filter and the party list to the page.
#include "basewindow.h"
#include "core/rebates.h"
#include "listmodel.h"
#include "pendingpage.h"

namespace Ui {
class TRebateQuery;
}

class TRebateQuery : public TF_Base {
    Q_OBJECT
public:
    explicit TRebateQuery(PartySide side, QWidget* parent = nullptr);
    ~TRebateQuery() override;
    ListModel& docs() { return m_page->list(); }
    ListModel& docLines() { return m_page->lines(); }
    ListModel& parties() { return *m_parties; }
    void setKindFilter(const QString& kind);

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;
    // With the party list shown F5 takes the focused party.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PendingPageSpec pageSpec() const;
    PendingPageHooks pageHooks();
    void search();
    void showCaption(int row);
    void viewDoc();
    void printList();
    void btnPartyClick();
    void partyPicked();
    void filterParties();

    Ui::TRebateQuery* ui;
    PartySide m_side;
    QString m_kindFilter;
    TPendingPage* m_page = nullptr;
    ListModel* m_parties;
};

class TF_Ghsjbflcx : public TRebateQuery {
    Q_OBJECT
public:
    TF_Ghsjbflcx() : TRebateQuery(PartySide::Supplier) {}
};
class TF_Khjbflcx : public TRebateQuery {
    Q_OBJECT
public:
    TF_Khjbflcx() : TRebateQuery(PartySide::Customer) {}
};
