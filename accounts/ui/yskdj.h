#pragma once
// The registration windows of receivables ("应收款登记"), payables ("应付款登记"), collections
// ("收款登记") and payments ("付款登记"), with their entry dialogs. The four share one form and one
// dialog; each kind is a window class of its own.
#include "core/yskdj.h"
#include "docwindow.h"
#include "listframe.h"
#include "pendingpage.h"
#include "recorddialog.h"

class QAction;
class QMenu;

namespace Ui {
class TF_Yskdj;
class TF_Yskdj_Sele;
} // namespace Ui

class TEntryDialog;

// A document window of the entry's kind without an entry page: its list is the kind's pending page,
// approved entries shown beside pending ones (its approval item cancels on an approved entry, through
// the registry). What is its own: the party and period filter with the party picker, 增加/修改 through
// the entry dialog, and the list print with the period.
class TEntryWindow : public TDocumentWindow {
    Q_OBJECT
public:
    TEntryWindow(EntryKind kind, QWidget* parent);
    ~TEntryWindow() override;

    void search();
    ListFrame& frame() { return *m_frame; }
    TPendingPage& page() { return *m_pendingPage; }
    // The listed entries, the footer under a column and a field of the focused entry.
    ListModel& list() { return m_pendingPage->list(); }
    QString footerText(const QString& field) const;
    QString currentText(const QString& field) const { return m_pendingPage->currentText(field); }
    // The context menu's actions (actAdd, actModi, actDelDoc, actCheck) as they stand for the focused
    // entry.
    void updateMenu();
    QMenu* contextMenu() const { return m_pendingPage->menu(); }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    virtual TEntryDialog& dialog() = 0;

private:
    PendingPageHooks hooks();
    bool hasCurrent() const { return m_pendingPage->currentRow() >= 0; }
    void add();
    void modify();
    void print();
    EntryKind m_kind;
    Ui::TF_Yskdj* ui;
    ListFrame* m_frame = nullptr;
    QAction *m_actAdd, *m_actModi;
};

class TEntryDialog : public TRecordDialog {
    Q_OBJECT
public:
    TEntryDialog(EntryKind kind, QWidget* parent);
    ~TEntryDialog() override;
    // Add mode ("add" in ModuleCode): the picked party; edit mode ("modi"): the entry's id.
    void prepare(const QString& partyCode, const QString& partyName, qint64 entryId);

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    void dateChanged();
    EntryKind m_kind;
    Ui::TF_Yskdj_Sele* ui;
    QString m_party, m_partyName, m_number;
    qint64 m_id = 0;
    bool m_edit = false;
};

class TF_Yskdj_Sele : public TEntryDialog {
    Q_OBJECT
public:
    explicit TF_Yskdj_Sele(QWidget* parent = nullptr) : TEntryDialog(EntryKind::Receivable, parent) {}
};

class TF_Yskdj : public TEntryWindow {
    Q_OBJECT
public:
    explicit TF_Yskdj(QWidget* parent = nullptr) : TEntryWindow(EntryKind::Receivable, parent) {}

protected:
    TEntryDialog& dialog() override;
};

class TF_Yfkdj_Sele : public TEntryDialog {
    Q_OBJECT
public:
    explicit TF_Yfkdj_Sele(QWidget* parent = nullptr) : TEntryDialog(EntryKind::Payable, parent) {}
};

class TF_Yfkdj : public TEntryWindow {
    Q_OBJECT
public:
    explicit TF_Yfkdj(QWidget* parent = nullptr) : TEntryWindow(EntryKind::Payable, parent) {}

protected:
    TEntryDialog& dialog() override;
};

class TF_Ysksk_Sele : public TEntryDialog {
    Q_OBJECT
public:
    explicit TF_Ysksk_Sele(QWidget* parent = nullptr) : TEntryDialog(EntryKind::Collection, parent) {}
};

class TF_Ysksk : public TEntryWindow {
    Q_OBJECT
public:
    explicit TF_Ysksk(QWidget* parent = nullptr) : TEntryWindow(EntryKind::Collection, parent) {}

protected:
    TEntryDialog& dialog() override;
};

class TF_Yfkfk_Sele : public TEntryDialog {
    Q_OBJECT
public:
    explicit TF_Yfkfk_Sele(QWidget* parent = nullptr) : TEntryDialog(EntryKind::Payment, parent) {}
};

class TF_Yfkfk : public TEntryWindow {
    Q_OBJECT
public:
    explicit TF_Yfkfk(QWidget* parent = nullptr) : TEntryWindow(EntryKind::Payment, parent) {}

protected:
    TEntryDialog& dialog() override;
};
