#pragma once
// "现金银行": the pending manual cash documents (receipts in, payments out, transfers) on the document
// base's pending page, the approved journal as a detail list or a summary per account, and the entry
// dialogs 进款, 出款 and 转账. The dialogs take their mode from ModuleCode ("add" or "modi") and hand
// the new number back in it.
#include "basewindow.h"
#include "core/xjyh.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Xjyh;
class TF_Xjyh_Jk;
class TF_Xjyh_Ck;
class TF_Xjyh_Zz;
} // namespace Ui

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TPendingPage;

// The cash and bank accounts, with allText (e.g. "所有账户") first when given; the first chosen.
void FillCashAccountBox(QComboBox* box, const QString& allText = QString());

// The focused pending row a "modi" dialog edits.
struct CashPendingRow {
    qint64 id = 0;
    QString date, account, handler, note;
    Decimal amount; // as stored (a payment's is negative)
};

// What the receipt and payment dialogs share: the same fields, save and voucher.
class TCashEntryDialog : public TRecordDialog {
    Q_OBJECT
public:
    void setPendingRow(const CashPendingRow& row) { m_row = row; }

protected:
    TCashEntryDialog(CashDocKind kind, QWidget* parent);
    void bindFields(QComboBox* account, QDoubleSpinBox* amount, QComboBox* handler, QDateEdit* date,
                    QLineEdit* note, QPushButton* ok, QPushButton* exit, QPushButton* print);
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    CashDocInput input() const;
    void btnOKClick();
    void btnPrintClick();
    CashDocKind m_kind;
    CashPendingRow m_row;
    QComboBox *m_account = nullptr, *m_handler = nullptr;
    QDoubleSpinBox* m_amount = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_note = nullptr;
};

class TF_Xjyh_Jk : public TCashEntryDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Jk(QWidget* parent = nullptr);
    ~TF_Xjyh_Jk() override;

private:
    Ui::TF_Xjyh_Jk* ui;
};

class TF_Xjyh_Ck : public TCashEntryDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Ck(QWidget* parent = nullptr);
    ~TF_Xjyh_Ck() override;

private:
    Ui::TF_Xjyh_Ck* ui;
};

class TF_Xjyh_Zz : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Zz(QWidget* parent = nullptr);
    ~TF_Xjyh_Zz() override;

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Xjyh_Zz* ui;
};

class TF_Xjyh : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Xjyh(QWidget* parent = nullptr);
    ~TF_Xjyh() override;

    TPendingPage& pendingPage() { return *m_pendingPage; }
    ListModel& details() { return *m_details; }
    ListModel& summary() { return *m_summary; }
    QMenu* detailMenu() const { return m_detailMenu; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void hideEvent(QHideEvent* e) override;

private:
    CashJournalFilter pendingFilter(const QString& key) const;
    CashJournalFilter statFilter() const;
    void fillAccounts();
    void searchPending();
    void searchStat();
    bool detailMode() const;
    void enter(CashDocKind kind);
    void enterReceipt();
    void enterPayment();
    void enterTransfer();
    void btnModiClick();
    void btnQcjzClick();
    void btnUnCheckClick();
    void btnRecalcClick();
    void printPending();
    void btnPrintClick();
    void btnExportClick();
    Ui::TF_Xjyh* ui;
    TPendingPage* m_pendingPage = nullptr;
    ListModel *m_details, *m_summary;
    QMenu* m_detailMenu = nullptr;
    QAction* m_unCheckAction = nullptr;
};
