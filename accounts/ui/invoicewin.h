#pragma once
// The purchase and sales invoice registers: a pending tab (invoice entries and rows waiting for
// approval) and a statistics tab (the approved register with its opening rows), with the invoice-entry
// and recalculation dialogs.
#include "basewindow.h"
#include "core/invoices.h"
#include "listwindow.h"

class QDateEdit;
class QDoubleSpinBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

class TInvoiceRegister : public TF_Base {
    Q_OBJECT
public:
    explicit TInvoiceRegister(PartySide side, QWidget* parent = nullptr);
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
    struct Tab {
        QLineEdit *party, *key;
        QDateEdit *from, *to;
        QRadioButton *summary, *detail;
        QTableView *detailGrid, *summaryGrid;
    };
    Tab makeTab(QWidget* page, const char* suffix, ListModel* detail, const QList<ColumnSpec>& detailCols,
                ListModel* summary, const QList<ColumnSpec>& summaryCols);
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
    void buildMenus();

    PartySide m_side;
    QString m_partySn;
    QTabWidget* m_tabs;
    Tab m_tab2, m_tab1; // pending, statistics
    QWidget* m_panel;
    QLineEdit* m_panelKey;
    QTableView* m_partyGrid;
    QPushButton* m_btnCheck;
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

// Adds an invoice entry for the picked party, or changes a pending one (id not 0).
class TInvoiceEntryDialog : public TF_Base {
    Q_OBJECT
public:
    TInvoiceEntryDialog(PartySide side, const QString& partySn, qint64 id, QWidget* parent = nullptr);

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    PartySide m_side;
    QString m_partySn;
    qint64 m_id;
    QLabel *m_partyName, *m_balance, *m_number;
    QDateEdit* m_date;
    QDoubleSpinBox* m_amount;
    QComboBox* m_user;
    QLineEdit *m_note, *m_invoiceNo;
};

// Recomputes the running balances of the party (or of every party) from the statistics tab's date.
class TInvoiceRecalcDialog : public TF_Base {
    Q_OBJECT
public:
    TInvoiceRecalcDialog(PartySide side, const QString& partySn, const QString& partyName,
                         const QString& from, QWidget* parent = nullptr);

private:
    void btnOKClick();
    PartySide m_side;
    QString m_partySn, m_from;
};
