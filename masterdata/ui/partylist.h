#pragma once
// The customer and supplier windows are one family: the list, its find dialog and the add and edit
// forms. The bases here hold the family's behaviour; TF_Khgl*, TF_Ghsgl* only bring their form and
// their kind.
#include "core/party.h"
#include "listwindow.h"
#include "recorddialog.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QFrame;

// Criteria of the find dialog, as typed (trimmed); empty texts are no criterion.
struct PartyCriteria {
    QString name, lxr, tele, address, type, zone;
    bool empty() const;
};

class TPartyList : public TListWindow {
    Q_OBJECT
public:
    TPartyList(PartyKind kind, QWidget* parent);
    PartyKind kind() const { return m_kind; }
    QMenu* gridMenu() const { return m_menu; }
    PartyCriteria criteria;

public slots:
    void FormActivate() override;
    void searchKeys();
    void filterData();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnPrinClick();
    void btnExportClick();
    void btnImportClick();
    void btnCopyClick();
    void forbidClick();
    void jmClick();
    void allClick();
    // The list query again, keeping the grid's filter and the focused party.
    void reload();

protected:
    // Binds the controls of the form (after setupUi).
    void bindWindow();
    void rowActivated() override { btnModiClick(); }
    bool functionKey(int key) override;
    virtual int openAddForm() = 0;
    virtual int openModiForm(const QString& sn) = 0;
    virtual int openSearch() = 0;

private:
    PartyKind m_kind;
    QMenu* m_menu = nullptr;
    QAction* m_actForbid = nullptr;
};

class TPartySearch : public TRecordDialog {
    Q_OBJECT
public:
    TPartySearch(PartyKind kind, QWidget* parent);
    // The list window whose criteria the dialog fills.
    void setList(TPartyList* list) { m_list = list; }

public slots:
    void FormActivate() override;
    void btnOKClick();

protected:
    void bindDialog();

private:
    PartyKind m_kind;
    TPartyList* m_list = nullptr;
};

// The add and edit forms of both kinds. An edit form works on the party set by setParty.
class TPartyForm : public TRecordDialog {
    Q_OBJECT
public:
    TPartyForm(PartyKind kind, bool edit, QWidget* parent);
    void setParty(const QString& sn) { m_sn = sn; }
    const QString& partySn() const { return m_sn; }
    // The form's code as the type and region windows read it from OpenerCode.
    QString formCode() const;
    // Refills the type list (the type windows hand their choice back through it) and selects the
    // item with that text.
    void refillTypes(const QString& select);
    bool zonePanelShown() const;

public slots:
    void FormActivate() override;
    void btnOKClick();
    void btnTypeClick();
    void btnZoneClick();
    void btnZAddClick();
    void btnZOKClick();
    void btnZExitClick();
    void tZoneChange();

protected:
    void bindForm();
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void loadZones();
    PartyInput input() const;
    PartyKind m_kind;
    bool m_edit;
    QString m_sn;
    ComboItems m_types, m_warehouses;
    ListModel* m_zones = nullptr;
    QString p(const char* suffix) const; // the kind's control name: "kh_name", "ghs_name"
};

// The short-code dialog: shows the party's name and short code; "保存(F5)" sets PickedKey to "1".
namespace Ui {
class TF_Ghsgl_Jm;
}
class TF_Ghsgl_Jm : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Jm(QWidget* parent = nullptr);
    ~TF_Ghsgl_Jm() override;
    void setParty(const QString& name, const QString& jm);
    QString typedCode() const;

public slots:
    void btnSaveClick();

private:
    Ui::TF_Ghsgl_Jm* ui;
};
