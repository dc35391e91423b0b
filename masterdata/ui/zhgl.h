/*
 * Declares the shared overview page, its three concrete windows, and the add and edit dialogs for
 * a partner's dated records. The page holds the data and the behaviour, while each concrete window
 * supplies its form, its kind and the two dialogs through addDialog and modiDialog. The page hands
 * a dialog the partner and record id with setRecord, runs it, and reloads the records when it is
 * accepted.
 */
#pragma once
// The overview pages "供货商管理", "客户管理" and "业务员管理": one partner with his approved
// documents, their lines, the amounts, and on the second tab his note and dated records. The three
// pages are one class family; TF_GhsZhgl, TF_Khzhgl and TF_Ywygl bring their form and kind.
#include "core/zhgl.h"
#include "listwindow.h"
#include "picklists.h"
#include "recorddialog.h"

class QMenu;

// The contact and log dialogs: add or edit one record of the page's current partner.
class TPartnerRecordDialog : public TRecordDialog {
    Q_OBJECT
public:
    TPartnerRecordDialog(OverviewKind kind, bool edit, QWidget* parent);
    // The partner (add) and, when editing, the record.
    void setRecord(const QString& partnerSn, qint64 id);

public slots:
    void FormActivate() override;
    void btnOKClick();

protected:
    void bindDialog();

private:
    OverviewKind m_kind;
    bool m_edit;
    QString m_partner;
    // -1 means that no record is chosen, which is also what the page passes when adding.
    qint64 m_id = -1;
    ComboItems m_users;
};

// Abstract base of the overview windows. A derived constructor passes its kind, runs setupUi and
// then calls bindPage; before that the models and menus below are null and none of the slots may
// run.
class TOverviewPage : public TListWindow {
    Q_OBJECT
public:
    TOverviewPage(OverviewKind kind, QWidget* parent);
    OverviewKind kind() const { return m_kind; }
    // The partner shown ("" when none).
    QString currentPartner() const;
    // This accessor and the next two dereference their model directly, so they are valid only
    // after bindPage.
    ListModel& pickList() { return *m_pick; }
    ListModel& lines() { return *m_lines; }
    ListModel& records() { return *m_records; }
    QMenu* docsMenu() const { return m_docsMenu; }

public slots:
    void FormActivate() override;
    void searchKeyReleased();
    void btnQueryClick();
    void pickCurrent();
    void hidePick();
    void showLines();
    void previewDoc();
    void btnListClick();
    void btnLinkClick();
    void tabChanged(int index);
    void btnSaveNoteClick();
    void btnRecAddClick();
    void btnRecModiClick();
    void btnRecDeleClick();

protected:
    // To be called once per window: a second call would connect every button again and run each
    // action twice.
    void bindPage();
    // Activating a document row does the same as the context menu's view action.
    void rowActivated() override { previewDoc(); }
    void keyPressEvent(QKeyEvent* e) override;
    // Returned by reference and not owned by the page. Called when a record is added, so it must
    // not be needed in the constructor.
    virtual TPartnerRecordDialog& addDialog() = 0;
    virtual TPartnerRecordDialog& modiDialog() = 0;

private:
    void openPartnerList();
    // The row counts within the pick list as filtered, not within all loaded partners.
    void pick(int row);
    void loadDocuments();
    void loadRecords();
    void applyPriceColumns();
    bool pickShown() const;
    // Writes to the session and not to a member, so windows of one kind share their current
    // partner.
    void setPartnerSn(const QString& sn);
    // Fixed at construction; it selects the queries, captions, rights and target windows.
    OverviewKind m_kind;
    ListModel* m_pick = nullptr;
    ListModel* m_lines = nullptr;
    ListModel* m_records = nullptr;
    QMenu* m_docsMenu = nullptr;
    // Created for the salesman kind only, null otherwise.
    QMenu* m_statsMenu = nullptr;
    // Kept beside the number because the account and statistics windows are handed the name. Set
    // by pick() and cleared on activation.
    QString m_partnerName;
};

namespace Ui {
class TF_Ghslx_Add;
}
// The six dialogs from here on come in pairs per kind, one to add and one to edit, so that each
// can have its own form.
class TF_Ghslx_Add : public TPartnerRecordDialog {
    Q_OBJECT
public:
    explicit TF_Ghslx_Add(QWidget* parent = nullptr);
    ~TF_Ghslx_Add() override;

private:
    Ui::TF_Ghslx_Add* ui;
};

namespace Ui {
class TF_Ghslx_Modi;
}
class TF_Ghslx_Modi : public TPartnerRecordDialog {
    Q_OBJECT
public:
    explicit TF_Ghslx_Modi(QWidget* parent = nullptr);
    ~TF_Ghslx_Modi() override;

private:
    Ui::TF_Ghslx_Modi* ui;
};

namespace Ui {
class TF_Khlx_Add;
}
class TF_Khlx_Add : public TPartnerRecordDialog {
    Q_OBJECT
public:
    explicit TF_Khlx_Add(QWidget* parent = nullptr);
    ~TF_Khlx_Add() override;

private:
    Ui::TF_Khlx_Add* ui;
};

namespace Ui {
class TF_Khlx_Modi;
}
class TF_Khlx_Modi : public TPartnerRecordDialog {
    Q_OBJECT
public:
    explicit TF_Khlx_Modi(QWidget* parent = nullptr);
    ~TF_Khlx_Modi() override;

private:
    Ui::TF_Khlx_Modi* ui;
};

namespace Ui {
class TF_Ywyrz_Add;
}
class TF_Ywyrz_Add : public TPartnerRecordDialog {
    Q_OBJECT
public:
    explicit TF_Ywyrz_Add(QWidget* parent = nullptr);
    ~TF_Ywyrz_Add() override;

private:
    Ui::TF_Ywyrz_Add* ui;
};

namespace Ui {
class TF_Ywyrz_Modi;
}
class TF_Ywyrz_Modi : public TPartnerRecordDialog {
    Q_OBJECT
public:
    explicit TF_Ywyrz_Modi(QWidget* parent = nullptr);
    ~TF_Ywyrz_Modi() override;

private:
    Ui::TF_Ywyrz_Modi* ui;
};

namespace Ui {
class TF_GhsZhgl;
}
// Supplier page, paired with the TF_Ghslx dialogs.
class TF_GhsZhgl : public TOverviewPage {
    Q_OBJECT
public:
    explicit TF_GhsZhgl(QWidget* parent = nullptr);
    ~TF_GhsZhgl() override;

protected:
    TPartnerRecordDialog& addDialog() override;
    TPartnerRecordDialog& modiDialog() override;

private:
    // Owned by the window and deleted in its destructor.
    Ui::TF_GhsZhgl* ui;
};

namespace Ui {
class TF_Khzhgl;
}
// Customer page, paired with the TF_Khlx dialogs.
class TF_Khzhgl : public TOverviewPage {
    Q_OBJECT
public:
    explicit TF_Khzhgl(QWidget* parent = nullptr);
    ~TF_Khzhgl() override;

protected:
    TPartnerRecordDialog& addDialog() override;
    TPartnerRecordDialog& modiDialog() override;

private:
    Ui::TF_Khzhgl* ui;
};

namespace Ui {
class TF_Ywygl;
}
// Salesman page, paired with the TF_Ywyrz dialogs; its link button opens a menu of statistics
// instead of an account window.
class TF_Ywygl : public TOverviewPage {
    Q_OBJECT
public:
    explicit TF_Ywygl(QWidget* parent = nullptr);
    ~TF_Ywygl() override;

protected:
    TPartnerRecordDialog& addDialog() override;
    TPartnerRecordDialog& modiDialog() override;

private:
    Ui::TF_Ywygl* ui;
};
