#pragma once
// The purchase and sales invoice registers: a pending tab (invoice entries and rows waiting for
// approval) and a statistics tab (the approved register with its opening rows), with the invoice-entry
// and recalculation dialogs (invoicewin_add.h, invoicewin_js.h).
#include "basewindow.h"
#include "core/invoices.h"
#include "listwindow.h"

class QAbstractButton;
class QDateEdit;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace Ui {
class TInvoiceRegister;
}

class TInvoiceRegister : public TF_Base {
    Q_OBJECT
public:
    explicit TInvoiceRegister(PartySide side, QWidget* parent = nullptr);
    ~TInvoiceRegister() override;
    ListModel& pending() { return *m_pending; }
    ListModel& pendingSummary() { return *m_pendingSum; }
    ListModel& register_() { return *m_register; }
    ListModel& registerSummary() { return *m_registerSum; }
    QString partySn() const { return m_partySn; }
    QString statsFrom() const;
    // The right-click menus of the pending and the statistics detail grids.
    QMenu* pendingMenu() const { return m_pendingMenu; }
    QMenu* registerMenu() const { return m_registerMenu; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;

private:
    // The widgets of one tab's filter bar and grids.
    struct Tab {
        QLineEdit *party, *key;
        QDateEdit *from, *to;
        QRadioButton *summary, *detail;
        QTableView *detailGrid, *summaryGrid;
    };
    void bindGrids();
    void wireTab(const Tab& t, QAbstractButton* pick, QAbstractButton* search, QToolButton* presets,
                 void (TInvoiceRegister::*query)());
    void buildMenus();
    InvoiceFilter filterOf(const Tab& t) const;
    void btnSearch2Click();
    void btnSearch1Click();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnRChkClick();
    void btn_UnChkClick();
    void btn_CxjsClick();
    void btn_PrinClick();
    void btn_Prin2Click();
    void exportTab(const Tab& t);
    void printList(const Tab& t, const QString& title, const QString& totalsCaption);
    void showPartyPanel();
    void partyPicked();
    void queryActive();
    // The focused row of the pending detail list when it is an invoice entry of the side; -1 otherwise.
    int focusedEntry() const;

    Ui::TInvoiceRegister* ui;
    PartySide m_side;
    QString m_partySn;
    Tab m_tab2, m_tab1; // pending, statistics
    QMenu* m_pendingMenu = nullptr;
    QMenu* m_registerMenu = nullptr;
    ListModel *m_pending, *m_pendingSum, *m_register, *m_registerSum, *m_parties;
};

class TF_Fpcg : public TInvoiceRegister {
    Q_OBJECT
public:
    TF_Fpcg() : TInvoiceRegister(PartySide::Supplier) {}
};
class TF_Fpxs : public TInvoiceRegister {
    Q_OBJECT
public:
    TF_Fpxs() : TInvoiceRegister(PartySide::Customer) {}
};
