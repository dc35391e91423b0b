#pragma once
// The expense and income window "费用及收入": the pending entries on the document base's pending page,
// the approved ones in detail or summed per type and department on the statistics page; and the
// entry dialogs "费用信息" and "收入信息".
#include "core/fyjsr.h"
#include "recorddialog.h"
#include "statframe.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TPendingPage;

namespace Ui {
class TF_Fyjsr;
class TF_Fyjsr_Add;
class TF_Fyjsr_Add1;
} // namespace Ui

// What the two entry dialogs share; each gives its own form. The mode comes from ModuleCode:
// "fy_add" a new entry, "fy_modi" the entry set with setEntry.
class TFyjsrDialog : public TRecordDialog {
    Q_OBJECT
public:
    void setEntry(qint64 id) { m_id = id; }
    // The number saved by the last "确定(F5)"; empty when the dialog was left without saving.
    QString savedNo() const { return m_savedNo; }
    bool savedApproved() const { return m_approved; }
    // The voucher of the values shown.
    VoucherInput voucher() const;

protected:
    struct Fields {
        QComboBox* type;
        QToolButton* typeButton;
        QDoubleSpinBox* amount;
        QComboBox *user, *account, *dept;
        QDateEdit* date;
        QLineEdit* note;
        QPushButton *ok, *print, *exit;
    };
    TFyjsrDialog(EntryKind kind, QWidget* parent);
    ~TFyjsrDialog() override;
    void bindFields(const Fields& f);
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    QString openerCode() const;
    EntryInput input() const;
    void btnOKClick();
    void btnPrintClick();
    void btnLxClick();
    void deptChosen(int index);
    void fillTypes();

    EntryKind m_kind;
    Fields m_f{};
    qint64 m_id = 0;
    bool m_modi = false;
    QString m_savedNo;
    bool m_approved = false;
};

class TF_Fyjsr_Add : public TFyjsrDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add(QWidget* parent = nullptr);
    ~TF_Fyjsr_Add() override;

private:
    Ui::TF_Fyjsr_Add* ui;
};

class TF_Fyjsr_Add1 : public TFyjsrDialog {
    Q_OBJECT
public:
    explicit TF_Fyjsr_Add1(QWidget* parent = nullptr);
    ~TF_Fyjsr_Add1() override;

private:
    Ui::TF_Fyjsr_Add1* ui;
};

class TF_Fyjsr : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Fyjsr(QWidget* parent = nullptr);
    ~TF_Fyjsr() override;

    TPendingPage& pendingPage() const { return *m_pending; }
    ListModel& pendingList();
    ListModel& detailList() { return list(0); }
    ListModel& summaryList() { return list(1); }
    bool summaryShown() const;
    // The statistics page's rows in its current mode.
    void statSearch();
    void pendingSearch();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    EntryFilter pendingFilter(const QString& key) const;
    EntryFilter statFilter() const;
    void buildPendingPage();
    void addEntry(EntryKind kind);
    void btnAddFyClick();
    void btnAddSrClick();
    void btnModiClick();
    void btnDeleClick();
    void btnUnCheckClick();
    void btnView2Click();
    void btnPrint2Click();
    void btnExport2Click();
    void printPending();
    void modeChanged();

    Ui::TF_Fyjsr* ui;
    TPendingPage* m_pending = nullptr;
    QMenu* m_statMenu = nullptr;
};
